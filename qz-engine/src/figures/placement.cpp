// Label placement; see placement.h.
#include "figures/placement.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace qz::figures {

namespace {

// How far the glyphs of DejaVu reach above and below the baseline (digits,
// letters, brackets and minus signs), as fractions of the font size, and the
// clear space kept around a label.
constexpr double kInkAscent = 0.8, kInkDescent = 0.22, kClearance = 1.5;

// The comparisons are strict, so boxes that merely share an edge do not overlap.
bool overlap(const LabelBox& a, const LabelBox& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// Whether the segment meets the box (Liang and Barsky's clipping).
bool segment_meets(double x1, double y1, double x2, double y2, const LabelBox& b) {
    // The part of the segment inside the box is the range t0..t1 of its parameter, 0 at the first
    // end and 1 at the second. For the box 0..10 both ways and a segment from (-10, 5) to (10, 5),
    // the left side gives t0 = -10 / -20 = 0.5 and the right side t1 = 20 / 20 = 1, so they meet.
    const double dx = x2 - x1, dy = y2 - y1;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {x1 - b.left, b.right - x1, y1 - b.top, b.bottom - y1};
    double t0 = 0, t1 = 1;
    for (int i = 0; i < 4; ++i) {
        // Parallel to this side: there is no crossing to divide for, and a negative q puts the
        // whole segment outside.
        if (p[i] == 0) {
            if (q[i] < 0) return false;
            continue;
        }
        const double t = q[i] / p[i];
        if (p[i] < 0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
        if (t0 > t1) return false;
    }
    return true;
}

}  // namespace

LabelBox text_ink_box(double x, double y, double width, double size, std::string_view anchor) {
    // Any anchor other than "middle" and "end" counts as "start".
    const double left = anchor == "middle" ? x - width / 2 : anchor == "end" ? x - width : x;
    return LabelBox{left, y - kInkAscent * size, left + width, y + kInkDescent * size};
}

size_t LabelLayout::conflicts(const LabelBox& box, std::optional<size_t> own) const {
    // Only the candidate is grown, so two labels need a gap of 1.5 between them, not 3.
    const LabelBox grown{box.left - kClearance, box.top - kClearance, box.right + kClearance,
                         box.bottom + kClearance};
    size_t n = 0;
    for (const LabelBox& b : boxes_)
        if (overlap(grown, b)) ++n;
    for (const Disc& d : discs_) {
        // The point of the grown box nearest the centre; it is the centre itself when that lies
        // inside, giving distance 0.
        const double nx = std::clamp(d.cx, grown.left, grown.right);
        const double ny = std::clamp(d.cy, grown.top, grown.bottom);
        if (std::hypot(nx - d.cx, ny - d.cy) < d.r) ++n;
    }
    for (size_t i = 0; i < segments_.size(); ++i) {
        const Segment& l = segments_[i];
        // An empty `own` equals no index, so then every segment counts.
        if (own != i && segment_meets(l.x1, l.y1, l.x2, l.y2, grown)) ++n;
    }
    return n;
}

bool LabelLayout::is_free(const LabelBox& box, std::optional<size_t> own) const {
    // The area is tested without the clearance, so a label may touch its border.
    const bool inside =
        box.left >= area_.left && box.right <= area_.right && box.top >= area_.top && box.bottom <= area_.bottom;
    return inside && conflicts(box, own) == 0;
}

LabelSpot LabelLayout::place(const std::vector<LabelSpot>& candidates, double width, double size,
                             std::optional<size_t> own) {
    if (candidates.empty()) return {};
    std::optional<size_t> best;
    size_t best_conflicts = std::numeric_limits<size_t>::max();
    bool best_inside = false;
    for (size_t i = 0; i < candidates.size(); ++i) {
        const LabelSpot& c = candidates[i];
        const LabelBox box = text_ink_box(c.x, c.y, width, size, c.anchor);
        if (is_free(box, own)) {
            boxes_.push_back(box);
            return c;
        }
        const bool inside =
            box.left >= area_.left && box.right <= area_.right && box.top >= area_.top && box.bottom <= area_.bottom;
        const size_t n = conflicts(box, own);
        // Being inside outranks the count: an inside place with 3 conflicts replaces an outside
        // one with 1. Ties keep the earlier candidate.
        if (!best || (inside && !best_inside) || (inside == best_inside && n < best_conflicts)) {
            best = i;
            best_conflicts = n;
            best_inside = inside;
        }
    }
    // The first candidate that is not free always sets `best`, so it holds a value here.
    const LabelSpot& c = candidates[*best];
    boxes_.push_back(text_ink_box(c.x, c.y, width, size, c.anchor));
    return c;
}

}  // namespace qz::figures
