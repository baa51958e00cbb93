/*
 * Fits formulas and conditions into a column by laying them out, measuring the width and trying
 * again. A formula that is too wide is cut at its wide spaces by pieces_of, packed into lines by
 * equation_lines and laid out line by line in equation_boxes, which shrinks lines that are still
 * too wide. Conditions are only shrunk, never broken. Shrinking has a lower limit in both cases,
 * so a returned box can still be wider than the column.
 */
#include "math/fit.h"

#include <algorithm>

#include "math/layout.h"
#include "markup/markup.h"

namespace qz::desktop {

namespace {

constexpr float kFormulaSize = 21.0f;
constexpr float kConditionSize = 15.5f;
const MathStyle kFormulaStyle{kFormulaSize, kFormulaSize, true};

// The top row's pieces between its spaces of at least 0.99 em.
std::vector<json::Value> pieces_of(const json::Value& root) {
    const std::string* kind = markup::node_kind(root);
    // A root that is not a "g" node with an array of children cannot be split and comes back as
    // the only piece.
    if (!kind || *kind != "g" || root.items().size() < 2 || !root.items()[1].is_array()) return {root};
    std::vector<json::Value> pieces;
    json::Array current;
    for (const json::Value& c : root.items()[1].items()) {
        const std::string* k = markup::node_kind(c);
        // A space splits only when something precedes it in the piece. Of two wide spaces in a row
        // the first is dropped and the second stays at the start of the next piece.
        if (k && *k == "s" && !current.empty()) {
            std::optional<double> em = c.items().size() > 1 ? c.items()[1].as_double() : std::nullopt;
            if (em && *em >= 0.99) {
                pieces.push_back(markup::wrap_in_group(std::move(current)));
                current = {};
                continue;
            }
        }
        current.push_back(c);
    }
    // Nothing is left over after a trailing wide space, so no empty piece is added.
    if (!current.empty()) pieces.push_back(markup::wrap_in_group(std::move(current)));
    return pieces;
}

}  // namespace

std::vector<json::Value> equation_lines(const LayoutContext& ctx, const json::Value& math, float avail) {
    if (layout_node(ctx, math, kFormulaStyle).width <= avail) return {math};
    std::vector<json::Value> lines;
    json::Array line;
    float line_w = 0;
    for (json::Value& piece : pieces_of(math)) {
        const float w = layout_node(ctx, piece, kFormulaStyle).width;
        if (line.empty()) {
            line.push_back(std::move(piece));
            line_w = w;
        } else if (kFormulaSize + line_w + w <= avail) {
            // The 21 counted for this space is 1 em at kFormulaSize. With avail 200 and pieces of
            // 80, 70 and 60, the first two take 171 and share a line; the third would need 252 and
            // starts another.
            line.push_back(json::Value::array({json::Value::string("s"), json::Value::number(1.0)}));
            line.push_back(std::move(piece));
            line_w += kFormulaSize + w;
        } else {
            lines.push_back(markup::wrap_in_group(std::move(line)));
            line = {};
            // A piece wider than avail still gets its line here; equation_boxes deals with the
            // excess.
            line.push_back(std::move(piece));
            line_w = w;
        }
    }
    if (!line.empty()) lines.push_back(markup::wrap_in_group(std::move(line)));
    return lines;
}

std::vector<MathBox> equation_boxes(const LayoutContext& ctx, const json::Value& math, float avail) {
    std::vector<MathBox> boxes;
    MathBox whole = layout_node(ctx, math, kFormulaStyle);
    // The same test opens equation_lines; making it here lets the box already laid out be
    // returned.
    if (whole.width <= avail) {
        boxes.push_back(std::move(whole));
        return boxes;
    }
    for (const json::Value& line : equation_lines(ctx, math, avail)) {
        MathBox box = layout_node(ctx, line, kFormulaStyle);
        if (box.width > avail) {
            // A line of 200 in a column of 180 is laid out at 18.9; in a column of 100 the factor
            // 0.5 is raised to 0.7, giving 14.7.
            const float c = std::max(avail / box.width, 0.7f) * kFormulaSize;
            // The base shrinks with the size, so the lower limit for scripts becomes half of c
            // rather than half of 21.
            box = layout_node(ctx, line, MathStyle{c, c, true});
        }
        boxes.push_back(std::move(box));
    }
    return boxes;
}

MathBox condition_box(const LayoutContext& ctx, const json::Value& markup, float avail) {
    MathBox box = layout_node(ctx, markup, MathStyle{kConditionSize, kConditionSize, false});
    if (box.width > avail) {
        // A width of 120 in a column of 100 gives about 12.92; in a column of 60 the result 7.75
        // is raised to 11.625.
        const float c = std::max(kConditionSize * avail / box.width, 0.75f * kConditionSize);
        box = layout_node(ctx, markup, MathStyle{c, c, false});
    }
    return box;
}

}  // namespace qz::desktop
