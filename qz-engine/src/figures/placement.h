// Placing figure labels so that they stay legible: a label takes the first of
// its candidate places whose box stays inside the allowed area and meets no
// box or disc already taken (another label, a node, a dot, a marker, a
// legend).
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "figures/text_width.h"

namespace qz::figures {

struct LabelBox {
    double left = 0, top = 0, right = 0, bottom = 0;
};

// The box that the glyphs of a one-line text cover: `width` wide, anchored
// "start", "middle" or "end" at x, its baseline at y, drawn at `size`.
LabelBox text_ink_box(double x, double y, double width, double size, std::string_view anchor);

// A candidate place of a label: the anchor point and the anchor.
struct LabelSpot {
    double x = 0, y = 0;
    std::string_view anchor = "middle";
};

class LabelLayout {
public:
    explicit LabelLayout(LabelBox area) : area_(area) {}

    void take(const LabelBox& box) { boxes_.push_back(box); }
    void take_disc(double cx, double cy, double r) { discs_.push_back(Disc{cx, cy, r}); }
    // A line that labels keep off (an edge of a network); returns its number.
    size_t take_segment(double x1, double y1, double x2, double y2) {
        segments_.push_back(Segment{x1, y1, x2, y2});
        return segments_.size() - 1;
    }

    // The box is inside the area and meets nothing taken.
    bool is_free(const LabelBox& box, std::optional<size_t> own = std::nullopt) const;

    // The first candidate whose text box is free, which is then taken; when
    // none is, the first candidate inside the area (else the first one) that
    // meets the fewest taken boxes and discs, also taken.
    // Segment `own` (the label's own edge), when given, does not count.
    LabelSpot place(const std::vector<LabelSpot>& candidates, double width, double size,
                    std::optional<size_t> own = std::nullopt);

private:
    struct Disc {
        double cx, cy, r;
    };
    struct Segment {
        double x1, y1, x2, y2;
    };
    size_t conflicts(const LabelBox& box, std::optional<size_t> own = std::nullopt) const;

    LabelBox area_;
    std::vector<LabelBox> boxes_;
    std::vector<Disc> discs_;
    std::vector<Segment> segments_;
};

}  // namespace qz::figures
