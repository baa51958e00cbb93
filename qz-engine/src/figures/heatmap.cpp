// The heat map of a matrix; see heatmap.h.
#include "figures/heatmap.h"

#include <algorithm>
#include <cmath>

#include "figures/answer.h"
#include "figures/svg.h"
#include "figures/text_width.h"
#include "runtime/num.h"

namespace qz::figures {

namespace {

// The cells are fitted into a box 394 wide and 254 high and centred across its width; row labels
// go to the left of the cells and column labels below them.
constexpr double kGridLeft = 110;
constexpr double kGridWidth = 394;
constexpr double kGridHeight = 254;
constexpr double kTop = 52;
constexpr double kMaxCell = 70;
constexpr size_t kMaxValueCells = 144;
constexpr size_t kMaxLabels = 16;
// The labels' class sets 13 px in the style sheet, which outranks their
// font-size attribute: they are drawn, and measured, at 13.
constexpr double kLabelDrawnSize = 13;

// Rounds up, so that at most 16 labels are drawn: 16 entries give step 1, 17 give 2 and 40 give 3.
// The minimum of 1 keeps a loop that advances by this step from standing still.
size_t label_step(size_t count) { return std::max<size_t>((count + kMaxLabels - 1) / kMaxLabels, 1); }

}  // namespace

std::string heat_map(const std::vector<std::vector<double>>& rows, const std::vector<std::string>& row_labels,
                     const std::vector<std::string>& column_labels, std::string_view subtitle) {
    std::string body;
    append_subtitle(body, subtitle);
    const size_t nrows = rows.size();
    // The first row sets the column count for the cell size, the centring and the column labels,
    // so the other rows should have the same length.
    const size_t ncols = rows.empty() ? 0 : rows.front().size();
    // Leaves only the subtitle, and must come before the divisions by the two counts.
    if (nrows == 0 || ncols == 0) return body;

    // One size for both directions keeps the cells square. A 3 x 3 matrix allows 131.3 by width
    // and 84.7 by height, so the cap of 70 applies and x0 becomes (394 - 210) / 2 + 110 = 202.
    const double h = std::min({kGridWidth / static_cast<double>(ncols), kGridHeight / static_cast<double>(nrows),
                               kMaxCell});
    const double x0 = (kGridWidth - h * static_cast<double>(ncols)) * 0.5 + kGridLeft;
    const double fv = std::min(std::max(0.32 * h, 8.0), 14.0);
    const double fl = std::min(std::max(0.6 * h, 8.0), 12.0);

    // Entries that are not finite are left out, since an infinite maximum would press every other
    // cell down to the lowest opacity.
    double largest = 0;
    for (const auto& row : rows)
        for (double u : row)
            if (std::isfinite(u)) largest = std::max(largest, std::fabs(u));
    const bool with_values = ncols * nrows <= kMaxValueCells;

    for (size_t r = 0; r < nrows; ++r) {
        const double y = kTop + static_cast<double>(r) * h;
        for (size_t k = 0; k < rows[r].size(); ++k) {
            const double u = rows[r][k];
            const double x = x0 + static_cast<double>(k) * h;
            if (!std::isfinite(u)) {
                body += "<rect class=\"qzp-f\" x=\"" + fixed1(x) + "\" y=\"" + fixed1(y) + "\" width=\"" +
                        fixed1(h) + "\" height=\"" + fixed1(h) + "\"/>";
                continue;
            }
            // Opacity runs from 0.12 to 0.90, so small entries remain visible; an entry half the
            // size of the largest gets 0.51. A matrix of zeros takes the fixed 0.12, which avoids
            // dividing zero by zero.
            const double opacity = largest > 0 ? std::fabs(u) * 0.78 / largest + 0.12 : 0.12;
            body += "<rect class=\"";
            body += u < 0 ? "qzp-hn" : "qzp-hp";
            // One unit less than the cell pitch leaves a thin gap between neighbours.
            body += "\" x=\"" + fixed1(x) + "\" y=\"" + fixed1(y) + "\" width=\"" + fixed1(h - 1) + "\" height=\"" +
                    fixed1(h - 1) + "\" fill-opacity=\"" + fixed(opacity, 2) + "\"/>";
            if (with_values) {
                // SVG places text by its baseline, so it is moved down by about a third of the
                // font size to look centred in the cell.
                body += "<text class=\"qzp-ht\" x=\"" + fixed1(x + h / 2) + "\" y=\"" +
                        fixed1(y + h / 2 + 0.35 * fv) + "\" text-anchor=\"middle\" font-size=\"" + fixed(fv, 0) +
                        "\">" + xml_escape(rt::format_sig_digits(u, 3)) + "</text>";
            }
        }
    }

    const size_t s = label_step(nrows);
    // The step thins out the labels of a tall matrix, and the second bound allows a label list
    // shorter than the rows.
    for (size_t r = 0; r < nrows && r < row_labels.size(); r += s) {
        body += "<text class=\"qzp-lt\" x=\"" + fixed1(x0 - 5) + "\" y=\"" +
                fixed1(kTop + (static_cast<double>(r) + 0.5) * h + 4) + "\" text-anchor=\"end\" font-size=\"" +
                fixed(fl, 0) + "\">" +
                xml_escape(fit_text(cut_text(row_labels[r], 10), TextFace::Sans, kLabelDrawnSize, x0 - 5 - kFrameMargin)) +
                "</text>";
    }
    const size_t t = label_step(ncols);
    // The characters that fit a column label, at 7.5 units each over the columns one label stands
    // for, held between 2 and 8. Twenty columns give cells 19.7 wide and step 2, so 39.4 / 7.5
    // allows 5 characters.
    const size_t w = static_cast<size_t>(std::min(std::max(std::floor(h * static_cast<double>(t) / 7.5), 2.0), 8.0));
    for (size_t c = 0; c < ncols && c < column_labels.size(); c += t) {
        body += "<text class=\"qzp-lt\" x=\"" + fixed1(x0 + (static_cast<double>(c) + 0.5) * h) + "\" y=\"" +
                fixed1(kTop + static_cast<double>(nrows) * h + 15) + "\" text-anchor=\"middle\" font-size=\"" +
                fixed(fl, 0) + "\">" + xml_escape(cut_text_left(column_labels[c], w)) + "</text>";
    }
    return body;
}

}  // namespace qz::figures
