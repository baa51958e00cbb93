// Figures of text inputs: the answer for growing prefixes of one or two
// texts, and how far each letter of a text input moves in a text answer;
// see text_figures.h.
#include "figures/text_figures.h"

#include <unicode/uchar.h>

#include <algorithm>
#include <cmath>
#include <optional>

#include "figures/answer.h"
#include "figures/bars.h"
#include "figures/chars.h"
#include "figures/heatmap.h"
#include "figures/kind_helpers.h"
#include "figures/kinds.h"
#include "figures/plot.h"
#include "runtime/num.h"

namespace qz::figures {

// Draws how an answer builds up along a text and how letters move between a text input and a text
// answer. prefix_figure solves the request again with shortened texts: one suitable text gives a
// curve over the prefix length, two give a heat map of prefix pairs, with the SweepBudget limiting
// the solves. letter_shift_figure solves nothing and compares texts already in the context. The
// test here admits texts of 3 to 400 letters and spaces, and prefix lengths are counted in
// characters, not bytes.
bool is_prefix_text(std::string_view text) {
    size_t n = 0;
    size_t len = 0;
    for (size_t i = 0; i < text.size(); i += len) {
        const uint32_t cp = chars::decode(text, i, len);
        // Setting bit 0x20 folds ASCII capitals onto small letters, so 'A' (0x41) tests as 'a'
        // (0x61). From 0xAA on, ICU decides what is alphabetic; a digit or punctuation mark
        // refuses the text.
        const bool ok = (cp < 0x80 && ((cp | 0x20) >= 'a' && (cp | 0x20) <= 'z')) || cp == ' ' ||
                        (cp >= 0xAA && u_hasBinaryProperty(static_cast<UChar32>(cp), UCHAR_ALPHABETIC));
        if (!ok) return false;
        if (++n > 400) return false;
    }
    return n >= 3;
}

// Gives up to k lengths from 1 to a, spread evenly and ending at a, which prefix_figure relies on
// to place the full input. With a = 12 and k = 5 they are 1, 3, 6, 9 and 12. If k reaches a, no
// length is left out; if k is below 2 and a is larger, a alone remains.
std::vector<size_t> prefix_lengths(size_t a, size_t k) {
    std::vector<size_t> out;
    if (k >= a) {
        for (size_t i = 1; i <= a; ++i) out.push_back(i);
        return out;
    }
    if (k <= 1) return {a};
    for (size_t i = 0; i < k; ++i) {
        const size_t v = i * (a - 1) / (k - 1) + 1;
        if (out.empty() || out.back() != v) out.push_back(v);
    }
    return out;
}

std::string text_prefix(std::string_view text, size_t length) {
    const std::vector<size_t> at = chars::boundaries(text);
    // The list holds one offset more than there are characters, so at[length] is the byte where
    // the prefix ends and no multi-byte character is cut in two.
    const size_t count = at.size() - 1;
    if (length >= count) return std::string(text);
    return std::string(text.substr(0, at[length]));
}

std::vector<std::string> prefix_labels(std::string_view text, const std::vector<size_t>& lengths) {
    std::vector<std::string> out;
    // Keeps the end of a long prefix, since prefixes of one text share their beginning and would
    // otherwise get the same label.
    for (size_t L : lengths) out.push_back(cut_text_left(text_prefix(text, L), 6));
    return out;
}

std::string ascii_letters(std::string_view text) {
    std::string out;
    for (char c : text)
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) out += c;
    return out;
}

// Compares by position, ignoring case, up to the end of the shorter text or kMaxShiftBars. Both
// arguments must hold ASCII letters only, as ascii_letters returns them.
std::vector<LetterShift> letter_shifts(std::string_view in_letters, std::string_view out_letters) {
    std::vector<LetterShift> out;
    const auto up = [](char c) { return c >= 'a' && c <= 'z' ? c - 'a' : c - 'A'; };
    for (size_t i = 0; i < in_letters.size() && i < out_letters.size() && out.size() < kMaxShiftBars; ++i) {
        // C++ keeps the sign of a negative remainder, so 26 is added before the second reduction
        // to land in 0 to 25: X to A is 0 - 23 = -23, which becomes 3.
        const int d = ((up(out_letters[i]) - up(in_letters[i])) % 26 + 26) % 26;
        out.push_back({std::string{in_letters[i], out_letters[i]}, static_cast<double>(d)});
    }
    return out;
}

// ---- the figures of text inputs ---------------------------------------------

std::vector<PrefixTextInput> prefix_text_inputs(const core::NamedInputs& request, const std::vector<FigureInput>& inputs,
                                                size_t n) {
    std::vector<PrefixTextInput> out;
    // Order follows the request, not the list of declared inputs, so the first suitable text
    // becomes the curve or the rows and the second the columns.
    for (const auto& [name, value] : request) {
        if (out.size() >= n) break;
        const FigureInput* in = find_figure_input(inputs, name);
        if (!in || in->type != "text") continue;
        std::optional<std::string> t = input_text(value);
        if (t && is_prefix_text(*t)) out.push_back({name, std::move(*t)});
    }
    return out;
}

std::optional<FigureContent> prefix_figure(SweepBudget& budget, const FigureContext& context) {
    if (context.series.empty()) return std::nullopt;
    const std::vector<PrefixTextInput> P = prefix_text_inputs(context.request, context.inputs, 2);
    if (P.empty()) return std::nullopt;
    const SeriesRef& s0 = context.series.front();
    const std::optional<double> b = has_finite_value(context.values, s0);
    const std::string y_label = series_label(context.values, s0);
    const auto value_in = [&](const std::optional<core::SolveResult>& r) -> std::optional<double> {
        if (!r) return std::nullopt;
        return has_finite_value(answer_values(*budget.pack, budget.key, *r), s0);
    };

    if (P.size() == 1) {
        const PrefixTextInput& A = P.front();
        const size_t a = char_count(A.text);
        const std::vector<size_t> lengths = prefix_lengths(a, std::min<uint64_t>(points_left(budget), 40));
        PlotSeries series{"", {}};
        double lo = INFINITY, hi = -INFINITY, largest = 0;
        size_t present = 0;
        for (size_t L : lengths) {
            // The last length is the full text, whose answer is already known, so it costs no
            // solve.
            const std::optional<double> v =
                L == a ? b : value_in(budgeted_solve(budget, with_input_text(context.request, A.name, text_prefix(A.text, L))));
            // An absent value keeps its place on the axis with present set to false; the 0 is only
            // a filler.
            series.points.push_back({v.has_value(), static_cast<double>(L), v.value_or(0)});
            if (v) {
                ++present;
                lo = std::min(lo, *v);
                hi = std::max(hi, *v);
                largest = std::max({largest, std::fabs(*v)});
            }
        }
        // Drops curves with under three values and flat ones: the spread must exceed 1e-12 of the
        // largest magnitude, so rounding noise does not pass for a change. The test on b guards *b
        // in the marker and the caption.
        if (present < 3 || !b || hi - lo <= 1e-12 * largest) return std::nullopt;
        CurvePlot plot;
        plot.series.push_back(std::move(series));
        plot.x_label = "Length of the prefix of " + A.name;
        plot.x_min = 1;
        plot.x_max = static_cast<double>(a);
        plot.y_label = y_label;
        plot.marker = {true, static_cast<double>(a), *b};
        plot.marker_label = "your full input";
        plot.subtitle = context.answer_line;
        plot.discrete = true;
        plot.logarithmic = false;
        FigureContent out;
        out.body = axes_and_ticks(plot);
        out.title = cut_text(strip_unit_suffix(y_label), 50) + " for growing prefixes of " + A.name;
        out.caption = capitalize_first(strip_unit_suffix(y_label)) + " for the first 1, 2, ... letters of " + A.name +
                      "; the last point is your full input (" + series_name(s0) + " = " +
                      rt::format_sig_digits(*b, 4) + ").";
        return out;
    }

    const PrefixTextInput& A = P[0];
    const PrefixTextInput& B = P[1];
    // A grid of r by r cells takes up to r² solves, hence the square root: with 50 points left r
    // is 7, for at most 49 cells. The cap of 10 below limits the grid to 100 cells.
    const size_t r = static_cast<size_t>(std::floor(std::sqrt(static_cast<double>(points_left(budget)))));
    if (r < 3) return std::nullopt;
    const size_t k = std::min<size_t>(r, 10);
    const size_t a = char_count(A.text);
    const size_t c = char_count(B.text);
    const std::vector<size_t> rows = prefix_lengths(a, k);
    const std::vector<size_t> cols = prefix_lengths(c, k);
    // Cells start as NAN so that a failed solve leaves a mark of absence instead of a zero that
    // would look like a result.
    std::vector<std::vector<double>> cells(rows.size(), std::vector<double>(cols.size(), NAN));
    size_t finite = 0;
    for (size_t i = 0; i < rows.size(); ++i) {
        for (size_t j = 0; j < cols.size(); ++j) {
            std::optional<double> v;
            if (rows[i] == a && cols[j] == c) {
                v = b;
            } else {
                core::NamedInputs in = with_input_text(context.request, A.name, text_prefix(A.text, rows[i]));
                in = with_input_text(in, B.name, text_prefix(B.text, cols[j]));
                v = value_in(budgeted_solve(budget, in));
            }
            if (v) {
                cells[i][j] = *v;
                ++finite;
            }
        }
    }
    if (finite < 4) return std::nullopt;
    FigureContent out;
    out.body = heat_map(cells, prefix_labels(A.text, rows), prefix_labels(B.text, cols), context.answer_line);
    out.title = cut_text(strip_unit_suffix(y_label), 50) + " for the prefixes of " + A.name + " and " + B.name;
    out.caption = "Each cell: " + lower_first(strip_unit_suffix(y_label)) + " for the first letters of " + A.name +
                  " (row, its last letters shown) and of " + B.name +
                  " (column); the bottom-right cell is your full input.";
    return out;
}

std::optional<FigureContent> letter_shift_figure(const FigureContext& context) {
    for (const auto& [name, value] : context.request) {
        const FigureInput* in = find_figure_input(context.inputs, name);
        if (!in || in->type != "text") continue;
        const std::optional<std::string> t = input_text(value);
        if (!t) return std::nullopt;
        const std::string in_letters = ascii_letters(*t);
        const size_t n = in_letters.size();
        for (const AnswerValue& v : context.values) {
            const std::string* s = v.value.if_string();
            if (!s) continue;
            const std::string out_letters = ascii_letters(*s);
            // Letters can be paired by position only if both texts have the same number of them;
            // spaces, digits and punctuation do not count. An answer that does not fit is passed
            // over, and so is an input for which none fits.
            if (out_letters.size() != n || n < 2 || n > 400) continue;
            const std::vector<LetterShift> shifts = letter_shifts(in_letters, out_letters);
            if (shifts.size() < 2) return std::nullopt;
            std::vector<std::string> categories;
            BarSeries series{"", {}};
            for (const LetterShift& s : shifts) {
                categories.push_back(s.category);
                series.values.push_back(s.shift);
            }
            FigureContent out;
            out.body = bar_chart(categories, {series}, {}, "Letter (in, out)", "Shift in the alphabet",
                                 context.answer_line);
            out.title = "How far each letter of " + name + " moves";
            // The limits 41 and 40 written out in this caption have to agree with kMaxShiftBars,
            // which is what cuts the list of bars.
            out.caption = "For each letter of " + name + " and the same position of " + v.name +
                          ": how many places along the alphabet (A to Z, wrapping round) it moved" +
                          (n >= 41 ? " (first 40 letters)" : "") + ".";
            return out;
        }
    }
    return std::nullopt;
}

}  // namespace qz::figures
