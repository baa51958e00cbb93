// Points and vectors in the plane: the rows of a two-column matrix input as
// dots (with further point sets, stars and the line w.x + b = 0), or the
// two-entry vectors of the inputs and the answer as arrows from the origin.
// Equal scales on both axes; no solve.
#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "core/explain.h"
#include "figures/answer.h"
#include "figures/kind_helpers.h"
#include "figures/kinds.h"
#include "figures/plane.h"
#include "figures/placement.h"
#include "figures/plot.h"
#include "figures/readers.h"
#include "figures/svg.h"
#include "figures/text_width.h"
#include "runtime/num.h"
#include "text/count.h"
#include "text/join.h"

namespace qz::figures {

namespace {

constexpr size_t kMaxPointRows = 400;
constexpr size_t kMaxSquareRows = 20;
constexpr size_t kMaxSquaresDrawn = 40;
constexpr size_t kMaxVectors = 5;

using Points = std::vector<std::pair<double, double>>;

Points as_points(const std::vector<std::vector<double>>& rows) {
    Points out;
    for (const auto& row : rows) out.emplace_back(row.size() > 0 ? row[0] : NAN, row.size() > 1 ? row[1] : NAN);
    return out;
}

struct Ranges {
    double xlo, xhi, ylo, yhi;
    double X(double x) const { return 96 + 408 * (x - xlo) / (xhi - xlo); }
    double Y(double y) const { return 278 - 234 * (y - ylo) / (yhi - ylo); }
};

void widen(double& lo, double& hi) {
    if (hi <= lo || !std::isfinite(hi - lo)) {
        const double d = lo == 0 ? 1 : 0.1 * std::fabs(lo);
        lo -= d;
        hi += d;
    }
}

// Equal-scale ranges around the given coordinates (NaN passed over).
Ranges equal_scale(const std::vector<double>& xs, const std::vector<double>& ys) {
    const auto span_of = [](const std::vector<double>& v, double& lo, double& hi) {
        lo = INFINITY;
        hi = -INFINITY;
        for (double d : v) {
            if (std::isnan(d)) continue;
            lo = std::min(lo, d);
            hi = std::max(hi, d);
        }
    };
    double xlo, xhi, ylo, yhi;
    span_of(xs, xlo, xhi);
    span_of(ys, ylo, yhi);
    const double xs_span = xhi - xlo;
    const double ys_span = yhi - ylo;
    double span = std::isnan(ys_span) ? xs_span : std::max(xs_span, ys_span);
    if (!(span >= 1e-300)) span = std::isnan(span) ? span : 1e-300;
    const double cx = (xlo + xhi) / 2;
    const double cy = (ylo + yhi) / 2;
    const double half = 0.58 * span;
    const double xhalf = half * 408 / 234;
    Ranges r{cx - xhalf, cx + xhalf, cy - half, cy + half};
    widen(r.xlo, r.xhi);
    widen(r.ylo, r.yhi);
    return r;
}

std::string vector_unit(const FigureContext& context, const PlaneVector& v) {
    if (v.from_answer) {
        for (const AnswerValue& a : context.values)
            if (a.name == v.name) return a.unit;
        return "";
    }
    const FigureInput* in = find_figure_input(context.inputs, v.name);
    return in ? in->unit : "";
}

}  // namespace

bool same_unit(const FigureContext& context, const PlaneVector& vector, std::string_view unit) {
    return vector_unit(context, vector) == unit;
}

std::optional<FigureContent> plane_figure(const FigureContext& context) {
    // From the request: the first matrix of 3 or more two-column rows is the
    // point set; every vector of two entries is kept as a plane vector.
    std::optional<Points> P;
    std::string N;
    std::vector<PlaneVector> vectors;
    if (!context.request.empty() && !context.inputs.empty()) {
        for (const auto& [name, value] : context.request) {
            const std::optional<core::CoercedInput> c = coerced_value(find_figure_input(context.inputs, name), value);
            if (!c) continue;
            if (c->tag() == core::CoercedInput::Tag::Matrix) {
                const auto& rows = std::get<core::CoercedInput::Matrix>(c->data).rows;
                if (!P && rows.size() >= 3 && rows.size() <= kMaxPointRows && rows.front().size() == 2) {
                    P = as_points(rows);
                    N = name;
                }
            } else if (c->tag() == core::CoercedInput::Tag::Vector) {
                const auto& v = std::get<core::CoercedInput::Vector>(c->data).v;
                if (v.size() == 2) vectors.push_back({name, v[0], v[1], false});
            }
        }
    }
    // A request with an edge list gets the network figure instead: no plane.
    for (const auto& [name, value] : context.request)
        for (const FigureInput& in : context.inputs)
            if (in.name == name && in.type == "edges") return std::nullopt;

    std::string body;
    FigureContent out;
    if (P) {
        const size_t np = P->size();
        // Point labels: the first answer list (numbers or texts) with one entry
        // per point, else the first request vector of that length.
        std::optional<std::vector<std::string>> labels;
        std::string label_name;
        for (const AnswerValue& a : context.values) {
            const json::Array* items = a.value.if_array();
            if (!items || items->size() != np) continue;
            if (!std::all_of(items->begin(), items->end(),
                             [](const json::Value& i) { return i.is_number() || i.is_string(); }))
                continue;
            labels.emplace();
            for (const json::Value& i : *items) {
                if (const std::string* s = i.if_string()) {
                    labels->push_back(*s);
                } else {
                    const std::optional<double> d = i.as_double();
                    labels->push_back(sig4(d && std::isfinite(*d) ? *d : 0));
                }
            }
            label_name = a.name;
            break;
        }
        if (!labels) {
            for (const auto& [name, value] : context.request) {
                const std::optional<core::CoercedInput> c =
                    coerced_value(find_figure_input(context.inputs, name), value);
                if (!c || c->tag() != core::CoercedInput::Tag::Vector) continue;
                const auto& v = std::get<core::CoercedInput::Vector>(c->data).v;
                if (v.size() != np) continue;
                labels.emplace();
                for (double d : v) labels->push_back(sig4(d));
                label_name = name;
                break;
            }
        }
        // Points with the same label form a group, numbered in order of first
        // appearance; the group picks the dot colour.
        std::vector<std::string> groups;
        std::vector<size_t> group_of(np, 0);
        if (labels) {
            for (size_t i = 0; i < np; ++i) {
                const std::string& l = (*labels)[i];
                auto it = std::find(groups.begin(), groups.end(), l);
                if (it == groups.end()) {
                    groups.push_back(l);
                    it = groups.end() - 1;
                }
                group_of[i] = static_cast<size_t>(it - groups.begin());
            }
        }
        // Point sets drawn as squares: every two-column answer matrix, and the
        // request's other two-column matrices up to kMaxSquareRows rows.
        std::vector<std::pair<std::string, Points>> squares;
        for (const AnswerValue& a : context.values) {
            const auto m = json_matrix(a.value);
            if (m && m->front().size() == 2) squares.emplace_back(a.name, as_points(*m));
        }
        for (const auto& [name, value] : context.request) {
            if (name == N) continue;
            const std::optional<core::CoercedInput> c = coerced_value(find_figure_input(context.inputs, name), value);
            if (!c || c->tag() != core::CoercedInput::Tag::Matrix) continue;
            const auto& rows = std::get<core::CoercedInput::Matrix>(c->data).rows;
            if (!rows.empty() && rows.front().size() == 2 && rows.size() <= kMaxSquareRows)
                squares.emplace_back(name, as_points(rows));
        }
        // The separating line w.x + b = 0 when the request gives a vector w and
        // a number b; every other two-entry request vector is drawn as a star.
        std::optional<std::pair<double, double>> w;
        std::vector<PlaneVector> stars;
        for (const PlaneVector& v : vectors) {
            if (v.name == "w") {
                if (!w) w = std::make_pair(v.x, v.y);
            } else {
                stars.push_back(v);
            }
        }
        std::optional<double> b;
        for (const auto& [name, value] : context.request) {
            if (name != "b") continue;
            if (const std::optional<std::string> t = input_text(value))
                if (const auto nu = parse_number_unit(*t)) b = nu->first;
            break;
        }
        const bool has_line = w && b;

        // Axis ranges on one scale for both axes, covering the points, the
        // squares and the stars.
        std::vector<double> xs, ys;
        for (auto [x, y] : *P) xs.push_back(x), ys.push_back(y);
        for (const auto& [name, pts] : squares)
            for (auto [x, y] : pts) xs.push_back(x), ys.push_back(y);
        for (const PlaneVector& s : stars) xs.push_back(s.x), ys.push_back(s.y);
        const Ranges r = equal_scale(xs, ys);

        // The drawing: axes, then inside the clipped plot area the line, the
        // dots, the squares and the stars; a legend when there are 1 to 4 groups.
        draw_axes(body, AxisScale{r.xlo, r.xhi, 96, 504, false}, AxisScale{r.ylo, r.yhi, 278, 44, false},
                  "First column", "Second column", context.answer_line);
        body += "<clipPath id=\"CLIPID\"><rect x=\"96\" y=\"44\" width=\"408\" height=\"234\"/></clipPath>"
                "<g clip-path=\"url(#CLIPID)\">";
        if (has_line) {
            const auto [w0, w1] = *w;
            std::optional<std::array<double, 4>> ends;
            if (std::fabs(w1) > 1e-300) {
                ends = std::array<double, 4>{r.xlo, -(w0 * r.xlo + *b) / w1, r.xhi, -(w0 * r.xhi + *b) / w1};
            } else if (std::fabs(w0) > 1e-300) {
                ends = std::array<double, 4>{-*b / w0, r.ylo, -*b / w0, r.yhi};
            }
            if (ends) {
                body += "<line class=\"qzp-c4\" stroke-dasharray=\"6 4\" x1=\"" + fixed1(r.X((*ends)[0])) + "\" y1=\"" +
                        fixed1(r.Y((*ends)[1])) + "\" x2=\"" + fixed1(r.X((*ends)[2])) + "\" y2=\"" +
                        fixed1(r.Y((*ends)[3])) + "\"/>";
            }
        }
        static const char* const kDots[] = {"qzp-d", "qzp-d2", "qzp-d3", "qzp-d4"};
        for (size_t i = 0; i < np; ++i) {
            const auto [x, y] = (*P)[i];
            body += std::string("<circle class=\"") + kDots[labels ? group_of[i] % 4 : 0] + "\" cx=\"" +
                    fixed1(r.X(x)) + "\" cy=\"" + fixed1(r.Y(y)) + "\" r=\"5\"/>";
        }
        for (const auto& [name, pts] : squares) {
            for (size_t i = 0; i < pts.size() && i < kMaxSquaresDrawn; ++i) {
                body += "<rect class=\"qzp-k\" x=\"" + fixed1(r.X(pts[i].first) - 6) + "\" y=\"" +
                        fixed1(r.Y(pts[i].second) - 6) + "\" width=\"12\" height=\"12\"/>";
            }
        }
        for (const PlaneVector& s : stars) {
            const double X = r.X(s.x);
            const double Y = r.Y(s.y);
            body += "<path class=\"qzp-m\" d=\"M" + fixed1(X) + "," + fixed1(Y - 9) + " L" + fixed1(X + 8) + "," +
                    fixed1(Y + 6) + " L" + fixed1(X - 8) + "," + fixed1(Y - 3) + " L" + fixed1(X + 8) + "," +
                    fixed1(Y - 3) + " L" + fixed1(X - 8) + "," + fixed1(Y + 6) + " Z\"/>";
        }
        body += "</g>";
        if (labels && groups.size() <= 4) {
            std::vector<std::pair<std::string, std::string>> entries;
            for (size_t g = 0; g < groups.size(); ++g) entries.emplace_back(label_name + " " + groups[g], kDots[g % 4]);
            draw_legend(body, entries);
        }

        out.title = "The points of " + N + " in the plane";
        out.caption = "The " + text::counted(np, "row", "rows") + " of " + N +
                      " as points (first column across, second up)";
        if (labels) out.caption += ", coloured by " + label_name;
        out.caption += ".";
        for (const auto& [name, pts] : squares)
            out.caption += " Squares: " + name + " (" + text::counted(pts.size(), "point", "points") + ").";
        for (const PlaneVector& s : stars) out.caption += " Star: " + s.name + " = (" + sig4(s.x) + ", " + sig4(s.y) + ").";
        if (has_line) out.caption += " Line: where w.x + b = 0.";
        out.body = std::move(body);
        return out;
    }

    // No point set: the vectors figure. The answer's two-number lists join
    // the request's two-entry vectors; vectors in another unit than the first
    // answer vector are left out, zero vectors are only named, and at least
    // two others, one of them from the answer, are drawn from the origin.
    for (const AnswerValue& a : context.values) {
        const json::Array* items = a.value.if_array();
        if (!items || items->empty() || items->size() > 400) continue;
        const auto nums = json_number_list(*items);
        if (nums && nums->size() == 2) vectors.push_back({a.name, (*nums)[0], (*nums)[1], true});
    }
    const auto first_answer =
        std::find_if(vectors.begin(), vectors.end(), [](const PlaneVector& v) { return v.from_answer; });
    if (first_answer != vectors.end()) {
        std::string U;
        for (const AnswerValue& a : context.values) {
            if (a.name == first_answer->name) {
                U = a.unit;
                break;
            }
        }
        std::erase_if(vectors, [&](const PlaneVector& v) { return vector_unit(context, v) != U; });
    }
    std::vector<std::string> zeros;
    std::vector<PlaneVector> used;
    for (const PlaneVector& v : vectors) {
        if (v.x == 0 && v.y == 0) {
            zeros.push_back(v.name);
        } else {
            used.push_back(v);
        }
    }
    if (used.size() < 2 || std::none_of(used.begin(), used.end(), [](const PlaneVector& v) { return v.from_answer; }))
        return std::nullopt;
    if (used.size() > kMaxVectors) used.resize(kMaxVectors);

    std::vector<double> xs{0}, ys{0};
    for (const PlaneVector& v : used) xs.push_back(v.x), ys.push_back(v.y);
    const Ranges r = equal_scale(xs, ys);
    draw_axes(body, AxisScale{r.xlo, r.xhi, 96, 504, false}, AxisScale{r.ylo, r.yhi, 278, 44, false}, "First entry",
              "Second entry", context.answer_line);
    static const char* const kLines[] = {"qzp-c", "qzp-c2", "qzp-c3"};
    static const char* const kTips[] = {"qzp-d", "qzp-d2", "qzp-d3"};
    std::vector<std::string> listed;
    // The arrows and their tips first, then each label beside its tip in the
    // first place that stays inside the plot and covers no tip or other
    // label (two vectors may end on one spot).
    LabelLayout layout(LabelBox{kPlotLeft + 2, kPlotTop + 2, kPlotRight - 2, kPlotBottom - 2});
    for (size_t k = 0; k < used.size(); ++k) {
        const PlaneVector& v = used[k];
        const std::string lc = v.from_answer ? kLines[k % 3] : "qzp-c4";
        const std::string dc = v.from_answer ? kTips[k % 3] : "qzp-d4";
        const std::string X = fixed1(r.X(v.x));
        const std::string Y = fixed1(r.Y(v.y));
        body += "<line class=\"" + lc + "\" x1=\"" + fixed1(r.X(0)) + "\" y1=\"" + fixed1(r.Y(0)) + "\" x2=\"" + X +
                "\" y2=\"" + Y + "\"/><circle class=\"" + dc + "\" cx=\"" + X + "\" cy=\"" + Y + "\" r=\"4.5\"/>";
        layout.take_disc(r.X(v.x), r.Y(v.y), 4.5);
        listed.push_back(v.name + " = (" + sig4(v.x) + ", " + sig4(v.y) + ")");
    }
    for (const PlaneVector& v : used) {
        const std::string label = v.name + " (" + sig4(v.x) + ", " + sig4(v.y) + ")";
        const double w = text_width(label, TextFace::Bold, 13);
        const double x = r.X(v.x), y = r.Y(v.y);
        const double centred = std::clamp(x, kPlotLeft + 2 + w / 2, kPlotRight - 2 - w / 2);
        std::vector<LabelSpot> spots;
        for (const double dy : {-7.0, 17.0, -23.0, 33.0, -39.0, 49.0}) {
            spots.push_back({x + 7, y + dy, "start"});
            spots.push_back({x - 7, y + dy, "end"});
            spots.push_back({centred, y + dy - (dy < 0 ? 3 : -3), "middle"});
        }
        const LabelSpot at = layout.place(spots, w, 13);
        body += "<text class=\"qzp-bt\" x=\"" + fixed1(at.x) + "\" y=\"" + fixed1(at.y) + "\"" +
                (at.anchor == "start" ? std::string() : " text-anchor=\"" + std::string(at.anchor) + "\"") + ">" +
                xml_escape(label) + "</text>";
    }
    out.title = "The vectors in the plane";
    out.caption = "Each vector drawn from the origin: " + text::join(listed, ", ") + " (answers drawn bold).";
    if (!zeros.empty()) out.caption += " Zero (not drawn): " + text::join(zeros, ", ") + ".";
    out.body = std::move(body);
    return out;
}

}  // namespace qz::figures
