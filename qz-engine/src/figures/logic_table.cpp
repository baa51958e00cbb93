// Truth-table and Karnaugh-map drawing and the rewriting of logic inputs;
// see logic_table.h.
#include "figures/logic_table.h"

#include <algorithm>
#include <cmath>

#include "figures/svg.h"
#include "runtime/num.h"
#include "text/join.h"

namespace qz::figures {

namespace {

// Draws tables of logic values as SVG text and rewrites logic inputs for one assignment of truth
// values. An assignment is a number whose highest used bit belongs to the first variable; the
// truth table, the Karnaugh map and rewrite_assignments share this numbering, so a row, a ring and
// a rewritten input refer to the same case. The drawing functions append to a body string in paint
// order, with value_cell and ring_rect for the shared shapes. The rewriting functions copy the
// text between replaced ranges and insert new words.
std::string size_text(double f) { return fixed(f, 0); }

// The value cell: a shaded rectangle and the value on it.
void value_cell(std::string& body, double v, double rx, double ry, double rw, double rh, double tx, double ty,
                double f) {
    body += "<rect class=\"";
    // Exactly zero takes one class and every other value the other, so negative and fractional
    // values are shaded like 1.
    body += v == 0 ? "qzp-b4" : "qzp-b";
    body += "\" x=\"" + fixed1(rx) + "\" y=\"" + fixed1(ry) + "\" width=\"" + fixed1(rw) + "\" height=\"" +
            fixed1(rh) + "\"/><text class=\"qzp-bt\" x=\"" + fixed1(tx) + "\" y=\"" + fixed1(ty) +
            "\" text-anchor=\"middle\" font-size=\"" + size_text(f) + "\">" + xml_escape(rt::format_sig_digits(v, 4)) +
            "</text>";
}

void ring_rect(std::string& body, double x, double y, double w, double h) {
    body += "<rect class=\"qzp-k\" x=\"" + fixed1(x) + "\" y=\"" + fixed1(y) + "\" width=\"" + fixed1(w) +
            "\" height=\"" + fixed1(h) + "\"/>";
}

using text::join;

// An empty word gives false, and so does a word with a digit or a lower-case letter.
bool all_upper_letters(std::string_view w) {
    return !w.empty() && std::all_of(w.begin(), w.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
}

}  // namespace

// Writes plain binary digits and does no Gray coding itself; karnaugh_body passes codes that are
// already Gray-coded. Code 6 with count 4 gives "0110".
std::string gray_label(uint64_t code, unsigned count) {
    std::string out;
    // Shifting a 64-bit value by 64 or more is undefined in C++, so positions past bit 63 are
    // written as 0 without shifting.
    for (unsigned k = count; k-- > 0;) out += (k < 64 && ((code >> k) & 1u)) ? '1' : '0';
    return out;
}

std::string truth_table_body(const std::vector<std::string>& variables, const std::vector<TableColumn>& columns,
                             std::optional<uint64_t> ring, std::string_view subtitle) {
    const size_t n = variables.size();
    // There are 2^n assignments, 8 for three variables. From 63 variables on, R is 0 and just the
    // header is drawn, which also keeps the shift in range.
    const uint64_t R = n < 63 ? (uint64_t{1} << n) : 0;
    const size_t K = n + columns.size();
    const double Rd = static_cast<double>(R);
    // The header and R rows share a height of 300, with a cap of 24 per row. Three variables give
    // 300 / 9 = 33.3, capped to 24; four give 300 / 17, about 17.6.
    const double h = std::min(300.0 / (Rd + 1), 24.0);
    // The lower bound of 1 avoids dividing by zero when there are neither variables nor columns.
    const double w = std::min(440.0 / static_cast<double>(std::max<size_t>(K, 1)), 72.0);
    const double f = std::min(std::max(0.72 * h, 8.0), 14.0);
    // Centres the table in the 300 high band that starts at y = 34. With three variables the table
    // is 216 high, so top is 42 + 34 = 76.
    const double top = (300 - h * (Rd + 1)) / 2 + 34;
    const double left = (520 - static_cast<double>(K) * w) / 2;
    // The header's character limit follows the column width: at w = 72 it is floor(10.58) = 10,
    // and it does not drop below 3.
    const size_t L = static_cast<size_t>(std::max(std::floor(w / 6.8), 3.0));

    std::string body;
    append_subtitle(body, subtitle);
    for (size_t j = 0; j < K; ++j) {
        const std::string& label = j < n ? variables[j] : columns[j - n].name;
        body += "<text class=\"qzp-bt\" x=\"" + fixed1(left + (static_cast<double>(j) + 0.5) * w) + "\" y=\"" +
                fixed1(top + 0.72 * h) + "\" text-anchor=\"middle\" font-size=\"" + size_text(f) + "\">" +
                xml_escape(cut_text(label, L)) + "</text>";
    }
    const double split = left + static_cast<double>(n) * w;
    body += "<line class=\"qzp-g\" x1=\"" + fixed1(split) + "\" y1=\"" + fixed1(top) + "\" x2=\"" + fixed1(split) +
            "\" y2=\"" + fixed1(top + h * (Rd + 1)) + "\"/><line class=\"qzp-g\" x1=\"" + fixed1(left) + "\" y1=\"" +
            fixed1(top + h) + "\" x2=\"" + fixed1(left + static_cast<double>(K) * w) + "\" y2=\"" + fixed1(top + h) +
            "\"/>";
    for (uint64_t r = 0; r < R; ++r) {
        const double y0 = top + (static_cast<double>(r) + 1) * h;
        for (size_t i = 0; i < n; ++i) {
            // For r = 5 and three variables the cells read 1, 0, 1.
            const bool bit = (r >> (n - 1 - i)) & 1u;
            body += "<text class=\"qzp-t\" x=\"" + fixed1(left + (static_cast<double>(i) + 0.5) * w) + "\" y=\"" +
                    fixed1(y0 + 0.72 * h) + "\" text-anchor=\"middle\" font-size=\"" + size_text(f) + "\">" +
                    (bit ? "1" : "0") + "</text>";
        }
        for (size_t c = 0; c < columns.size(); ++c) {
            const double x0 = left + static_cast<double>(n + c) * w;
            const std::vector<TableRow>& rows = columns[c].rows;
            // A column may have fewer rows than the table; a row beyond its end shows a dash, as
            // an unanswered one does.
            if (r < rows.size() && rows[r].answered) {
                value_cell(body, rows[r].value, x0 + 3, y0 + 1, w - 6, h - 2, x0 + w / 2, y0 + 0.72 * h, f);
            } else {
                body += "<text class=\"qzp-t\" x=\"" + fixed1(x0 + w / 2) + "\" y=\"" + fixed1(y0 + 0.72 * h) +
                        "\" text-anchor=\"middle\" font-size=\"" + size_text(f) + "\">-</text>";
            }
        }
        if (ring && *ring == r) ring_rect(body, left - 2, y0, static_cast<double>(K) * w + 4, h);
    }
    return body;
}

std::string karnaugh_body(const std::vector<std::string>& variables, const std::vector<TableRow>& rows,
                          std::optional<uint64_t> ring, std::string_view subtitle) {
    const size_t n = variables.size();
    // The first half of the variables labels the rows and the rest the columns, which get the
    // extra one when n is odd. Three variables give one row variable and two column variables, a
    // map of 2 rows by 4 columns.
    const size_t g = n / 2;
    const size_t c = n - g;
    const uint64_t map_rows = uint64_t{1} << g;
    const uint64_t map_cols = uint64_t{1} << c;
    // Cells are square, so the tightest of the width, the height and the cap of 48 decides. A map
    // of 2 by 4 has 95, 120 and 48 to choose from and uses 48.
    const double s = std::min({380.0 / static_cast<double>(map_cols), 240.0 / static_cast<double>(map_rows), 48.0});
    const double f = std::min(std::max(0.4 * s, 8.0), 14.0);
    const double X0 = (380 - static_cast<double>(map_cols) * s) / 2 + 120;

    std::string body;
    append_subtitle(body, subtitle);
    const std::vector<std::string> row_vars(variables.begin(), variables.begin() + static_cast<std::ptrdiff_t>(g));
    const std::vector<std::string> col_vars(variables.begin() + static_cast<std::ptrdiff_t>(g), variables.end());
    body += "<text class=\"qzp-l\" x=\"" + fixed1(X0 + static_cast<double>(map_cols) * s / 2) +
            "\" y=\"48\" text-anchor=\"middle\">" + xml_escape(join(col_vars, " ")) + "</text><text class=\"qzp-l\" x=\"" +
            fixed1(X0 - 40) + "\" y=\"" + fixed1(68) + "\" text-anchor=\"end\">" + xml_escape(join(row_vars, " ")) +
            "</text>";
    // i ^ (i / 2) is the Gray code of i. Four columns read 00, 01, 11, 10, so neighbouring cells
    // differ in one variable.
    for (uint64_t i = 0; i < map_cols; ++i) {
        body += "<text class=\"qzp-lt\" x=\"" + fixed1(X0 + (static_cast<double>(i) + 0.5) * s) + "\" y=\"" +
                fixed1(68) + "\" text-anchor=\"middle\">" + gray_label(i ^ (i / 2), static_cast<unsigned>(c)) +
                "</text>";
    }
    for (uint64_t F = 0; F < map_rows; ++F) {
        const double y0 = 74 + static_cast<double>(F) * s;
        const uint64_t code = F ^ (F / 2);
        body += "<text class=\"qzp-lt\" x=\"" + fixed1(X0 - 6) + "\" y=\"" + fixed1(y0 + s / 2 + 4) +
                "\" text-anchor=\"end\">" + gray_label(code, static_cast<unsigned>(g)) + "</text>";
        for (uint64_t j = 0; j < map_cols; ++j) {
            const double x0 = X0 + static_cast<double>(j) * s;
            // Turns the cell back into an assignment number: the row code supplies the high bits,
            // because the row variables come first, and the column code the low bits. In a map of
            // 2 by 4, row 1 and column 2 give 1 * 4 + 3 = 7.
            const uint64_t a = code * map_cols + (j ^ (j / 2));
            if (a < rows.size() && rows[a].answered) {
                value_cell(body, rows[a].value, x0, y0, s - 2, s - 2, x0 + s / 2 - 1, y0 + s / 2 + 0.35 * f, f);
            } else {
                body += "<rect class=\"qzp-f\" x=\"" + fixed1(x0) + "\" y=\"" + fixed1(y0) + "\" width=\"" +
                        fixed1(s - 2) + "\" height=\"" + fixed1(s - 2) + "\"/>";
            }
            // The ring ends at x0 + s, just where the next cell starts, so cells painted later do
            // not cover it.
            if (ring && *ring == a) ring_rect(body, x0 - 2, y0 - 2, s + 2, s + 2);
        }
    }
    return body;
}

// The assignments must be in text order, without overlap and with non-empty value words inside the
// text, since `at` moves forward from one range to the next.
std::string rewrite_assignments(std::string_view text, const std::vector<Assignment>& assignments, uint64_t r) {
    const size_t n = assignments.size();
    std::string out;
    size_t at = 0;
    for (size_t i = 0; i < n; ++i) {
        const Assignment& a = assignments[i];
        out.append(text.substr(at, a.value_start - at));
        const std::string_view word = text.substr(a.value_start, a.value_end - a.value_start);
        const bool bit = (r >> (n - 1 - i)) & 1u;
        std::string repl;
        if (word == "0" || word == "1") {
            repl = bit ? "1" : "0";
        } else {
            const bool single = word.size() == 1;
            repl = single ? (bit ? "t" : "f") : (bit ? "true" : "false");
            // "TRUE" turns into "FALSE", "T" into "F" and "True" into "False". The replacement
            // holds just lower-case letters here, so the shift from 'a' to 'A' is valid.
            if (all_upper_letters(word)) {
                for (char& ch : repl) ch = static_cast<char>(ch - 'a' + 'A');
            } else if (word[0] >= 'A' && word[0] <= 'Z') {
                repl[0] = static_cast<char>(repl[0] - 'a' + 'A');
            }
        }
        out += repl;
        at = a.value_end;
    }
    out.append(text.substr(at));
    return out;
}

// Occurrences must be in text order and must not overlap. With a = 1, b = 0 and the texts "1" and
// "0", "a & b" becomes "1 & 0".
std::string substitute_variables(std::string_view text, const LogicFormula& formula,
                                 const std::vector<std::string>& variables, const std::vector<bool>& bits,
                                 std::string_view true_text, std::string_view false_text) {
    std::string out;
    size_t at = 0;
    for (const FormulaOccurrence& o : formula.occurrences) {
        out.append(text.substr(at, o.start - at));
        // A name that is not among the variables, or has no entry in `bits`, is written as false.
        bool bit = false;
        for (size_t i = 0; i < variables.size() && i < bits.size(); ++i) {
            if (variables[i] == o.name) {
                bit = bits[i];
                break;
            }
        }
        out += bit ? true_text : false_text;
        at = o.end;
    }
    out.append(text.substr(at));
    return out;
}

}  // namespace qz::figures
