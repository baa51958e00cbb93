// Script sizes and the combination of boxes.
#include "math/box.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace qz::desktop {

// At size and base 21 the first script level is 14.91 and the next about 10.59; a third would be
// 7.52 and is held at 10.5.
float script_size(const MathStyle& st) {
    const float half = 0.5f * st.base;
    if (std::isnan(half)) return 0.71f * st.size;
    return std::max(0.71f * st.size, half);
}

MathStyle script_style(const MathStyle& st) { return {script_size(st), st.base, false}; }

namespace {

MathPoint moved(MathPoint p, float dx, float dy) { return {p.x + dx, p.y + dy}; }

// Has one overload for each alternative of MathItem, as std::visit requires; a new kind of item
// needs one too. Only positions change, while radii and line widths stay.
struct Mover {
    float dx, dy;
    void operator()(GlyphRun& g) const { g.pos = moved(g.pos, dx, dy); }
    void operator()(Rule& r) const {
        r.min = moved(r.min, dx, dy);
        r.max = moved(r.max, dx, dy);
    }
    void operator()(Path& p) const {
        for (MathPoint& q : p.points) q = moved(q, dx, dy);
    }
    void operator()(Dot& d) const { d.centre = moved(d.centre, dx, dy); }
    void operator()(Ring& r) const { r.centre = moved(r.centre, dx, dy); }
};

}  // namespace

void place_box(MathBox& target, MathBox&& source, float dx, float dy) {
    const Mover mover{dx, dy};
    target.items.reserve(target.items.size() + source.items.size());
    for (MathItem& item : source.items) {
        std::visit(mover, item);
        target.items.push_back(std::move(item));
    }
    // The items left behind are moved-from, so they are removed; the source keeps its measures.
    source.items.clear();
    // A candidate that is not a number leaves the target's measure.
    auto grow = [](float& m, float candidate) {
        if (!std::isnan(candidate) && (std::isnan(m) || candidate > m)) m = candidate;
    };
    // Since y grows downward, a positive dy lowers the source: height 10 and depth 2 moved by 3
    // count as 7 and 5. Smaller values never shrink the target.
    grow(target.height, source.height - dy);
    grow(target.depth, source.depth + dy);
}

}  // namespace qz::desktop
