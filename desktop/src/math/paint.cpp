/*
 * Hands laid-out items to the toolkit's draw list one by one, in vector order, so a later item
 * covers an earlier one where they overlap. std::visit picks the Painter overload for each item's
 * type, and every overload shifts its coordinates by the shared origin.
 */
#include "math/paint.h"

#include <imgui.h>

namespace qz::desktop {

namespace {

struct Painter {
    ImDrawList& dl;
    ImU32 colour;
    ImVec2 o;
    ImVec2 at(MathPoint p) const { return ImVec2(o.x + p.x, o.y + p.y); }

    void operator()(const GlyphRun& g) const {
        const LaidText* t = g.text.get();
        if (!t || t->text.empty() || !t->font) return;
        dl.AddText(t->font, t->size, at(g.pos), t->colour, t->text.data(), t->text.data() + t->text.size());
    }
    void operator()(const Rule& r) const { dl.AddRectFilled(at(r.min), at(r.max), colour); }
    void operator()(const Path& p) const {
        // Written as a negated test so that a NaN width is skipped along with zero and negative
        // ones.
        if (!(p.width > 0) || p.points.size() < 2) return;
        std::vector<ImVec2> pts;
        pts.reserve(p.points.size());
        for (MathPoint q : p.points) pts.push_back(at(q));
        dl.AddPolyline(pts.data(), static_cast<int>(pts.size()), colour, ImDrawFlags_None, p.width);
    }
    void operator()(const Dot& d) const { dl.AddCircleFilled(at(d.centre), d.radius, colour); }
    void operator()(const Ring& r) const {
        if (!(r.width > 0)) return;
        // A segment count of 0 lets the toolkit choose one from the radius.
        dl.AddCircle(at(r.centre), r.radius, colour, 0, r.width);
    }
};

}  // namespace

void paint_formula(ImDrawList& painter, const std::vector<MathItem>& items, uint32_t colour, float origin_x,
                   float origin_y) {
    const Painter p{painter, colour, ImVec2(origin_x, origin_y)};
    for (const MathItem& item : items) std::visit(p, item);
}

}  // namespace qz::desktop
