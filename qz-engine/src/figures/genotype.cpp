// Genotype figures: the answer for every genotype of each gene of the last
// genotype input (bars) and for the 3 x 3 genotypes of the first gene of the
// first two (heat map); see genotype.h.
#include "figures/genotype.h"

#include <algorithm>
#include <cmath>

#include "figures/answer.h"
#include "figures/bars.h"
#include "figures/heatmap.h"
#include "figures/kind_helpers.h"
#include "figures/kinds.h"
#include "runtime/num.h"
#include "text/trim.h"

namespace qz::figures {

namespace {

// Compares with the ASCII ranges directly, so the result does not depend on the locale, and a byte
// outside ASCII, negative where char is signed, is simply not a letter.
bool is_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }
char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

std::optional<GenotypeInput> read_genotype(std::string_view name, std::string_view text) {
    const std::string_view t = text::trim_white(text);
    // The lower bound ensures that a genotype that is read has at least one gene, which bar_figure
    // relies on when it takes genes[0]. The even length lets the loop below read t[i + 1] without
    // a further check. Sixteen letters means at most eight genes.
    if (t.size() < 2 || t.size() > 16 || t.size() % 2 != 0) return std::nullopt;
    GenotypeInput g{std::string(name), std::string(t), {}};
    for (size_t i = 0; i < t.size(); i += 2) {
        // Both letters of a pair must agree apart from case: "AaBb" passes as (A, a) and (B, b),
        // while "ABab" fails at its first pair. One bad pair rejects the whole text.
        if (!is_letter(t[i]) || !is_letter(t[i + 1]) || lower(t[i]) != lower(t[i + 1])) return std::nullopt;
        g.genes.emplace_back(t[i], t[i + 1]);
    }
    return g;
}

std::string gene_letters(const GenotypeInput& input) {
    std::string out;
    // Either letter of the pair would do, since read_genotype has checked that they differ in case
    // at most.
    for (const auto& [a, b] : input.genes) out += lower(a);
    return out;
}

std::vector<std::string> genotypes_of_gene(char first, char second) {
    const char U = upper(first);
    const char L = lower(first);
    // A mixed pair keeps its written order, so "aA" stays "aA" and the comparison with the text as
    // written in bar_figure still finds it. A pure pair such as "AA" or "aa" has no mixed form of
    // its own and gets "Aa".
    std::string mixed = first != second ? std::string{first, second} : std::string{U, L};
    return {std::string{U, U}, std::move(mixed), std::string{L, L}};
}

std::string genotype_with_gene(const std::vector<std::pair<char, char>>& genes, size_t i, std::string_view replacement) {
    std::string out;
    for (size_t k = 0; k < genes.size(); ++k) {
        // The replacement goes in whole: for "AaBb", i = 1 and "bb" the result is "Aabb". An index
        // past the last gene leaves the genotype as it was.
        if (k == i) {
            out += replacement;
        } else {
            out += genes[k].first;
            out += genes[k].second;
        }
    }
    return out;
}

// ---- the genotype figures ----------------------------------------------------

std::vector<GenotypeInput> genotype_inputs(const core::NamedInputs& request, const std::vector<FigureInput>& inputs) {
    // Keeps the entries that are declared as text, have a readable text value and pass
    // read_genotype. The others are skipped without failing the figure, and request order is kept
    // because bar_figure chooses its inputs by position.
    std::vector<GenotypeInput> out;
    for (const auto& [name, value] : request) {
        const FigureInput* in = find_figure_input(inputs, name);
        if (!in || in->type != "text") continue;
        const std::optional<std::string> t = input_text(value);
        if (!t) continue;
        if (std::optional<GenotypeInput> g = read_genotype(name, *t)) out.push_back(std::move(*g));
    }
    return out;
}

// Builds up to two figures from one budget, bars first and then the heat map. Each part checks the
// points left for itself, so one can appear without the other. Without a series, or with fewer
// than two genotype inputs, the result is empty.
std::vector<FigureContent> bar_figure(SweepBudget& budget, const FigureContext& context) {
    std::vector<FigureContent> out;
    if (context.series.empty()) return out;
    const SeriesRef& S = context.series.front();
    const std::vector<GenotypeInput> G = genotype_inputs(context.request, context.inputs);
    if (G.size() < 2) return out;
    // The inputs must list the same genes in the same order: "AaBb" and "aabb" both give "ab", but
    // "BbAa" gives "ba" and ends the figure.
    const std::string letters = gene_letters(G.front());
    for (const GenotypeInput& g : G)
        if (gene_letters(g) != letters) return out;

    // The answer to the request as entered. It is reused below wherever a combination equals the
    // user's own, so no solve is spent on it.
    const std::optional<double> base = has_finite_value(context.values, S);
    const std::string label = series_label(context.values, S);
    const std::string short_label = strip_unit_suffix(label);
    const std::string base_text = base ? rt::format_sig_digits(*base, 4) : std::string();
    // A solve that gave no result and an answer without a finite value for the series both come
    // out as absent, which the bars and cells below carry on as a gap.
    const auto value_in = [&](const std::optional<core::SolveResult>& r) -> std::optional<double> {
        if (!r) return std::nullopt;
        return has_finite_value(answer_values(*budget.pack, budget.key, *r), S);
    };

    // Bars: every genotype of each gene of the last genotype input.
    const GenotypeInput& P = G.back();
    // Each gene has three genotypes, exactly one of which is the written one and takes its value
    // from base, so two solves per gene are enough: two genes make six bars from four solves.
    if (points_left(budget) >= 2 * P.genes.size()) {
        std::vector<std::string> categories;
        std::vector<size_t> highlights;
        BarSeries series{"", {}};
        for (size_t i = 0; i < P.genes.size(); ++i) {
            const auto [a, b] = P.genes[i];
            const std::string as_written{a, b};
            for (const std::string& t : genotypes_of_gene(a, b)) {
                categories.push_back(t);
                if (t == as_written) {
                    // The highlight is the index of the category just added, one per gene. For
                    // "AaBB" the categories are AA, Aa, aa, BB, Bb, bb and the highlights are 1
                    // and 3.
                    highlights.push_back(categories.size() - 1);
                    series.values.push_back(base);
                } else {
                    series.values.push_back(value_in(budgeted_solve(
                        budget, with_input_text(context.request, P.name, genotype_with_gene(P.genes, i, t)))));
                }
            }
        }
        // Absent values stay in the series so that values and categories keep the same positions;
        // only the count of those present decides whether the chart is worth drawing.
        const size_t present = static_cast<size_t>(
            std::count_if(series.values.begin(), series.values.end(), [](const auto& v) { return v.has_value(); }));
        if (present >= 2) {
            FigureContent f;
            f.body = bar_chart(categories, {series}, highlights, "Genotype of one gene of " + P.name, label,
                               context.answer_line);
            f.title = cut_text(capitalize_first(short_label), 50) + " for each genotype of each gene of " + P.name;
            f.caption = "Each bar: " + lower_first(short_label) + " with one gene of " + P.name +
                        " changed to the genotype under it, every other gene and input as you entered them. "
                        "Highlighted: your " + P.name + " = " + P.text + ", which gives " + series_name(S) + " = " +
                        base_text + ".";
            out.push_back(std::move(f));
        }
    }

    // Heat map: the first gene of the first two genotype inputs.
    const GenotypeInput& A = G[0];
    // The check for two genotype inputs at the top makes this index valid. With exactly two
    // inputs, B is also the input the bars vary; with three or more, the bars use the last one and
    // the map the first two.
    const GenotypeInput& B = G[1];
    // Nine cells less the user's own, which takes base, leave eight solves.
    if (points_left(budget) >= 8) {
        const std::vector<std::string> rows = genotypes_of_gene(A.genes[0].first, A.genes[0].second);
        const std::vector<std::string> cols = genotypes_of_gene(B.genes[0].first, B.genes[0].second);
        const std::string a_written{A.genes[0].first, A.genes[0].second};
        const std::string b_written{B.genes[0].first, B.genes[0].second};
        // Cells start as NaN, which heat_map draws as an empty frame, so a combination without an
        // answer needs no further handling.
        std::vector<std::vector<double>> cells(3, std::vector<double>(3, NAN));
        size_t finite = 0;
        for (size_t r = 0; r < 3; ++r) {
            for (size_t c = 0; c < 3; ++c) {
                std::optional<double> v;
                if (rows[r] == a_written && cols[c] == b_written) {
                    v = base;
                } else {
                    // The second replacement starts from the result of the first, so both changes
                    // reach the solver together. The genes after the first keep their written
                    // letters in both inputs.
                    core::NamedInputs in =
                        with_input_text(context.request, A.name, genotype_with_gene(A.genes, 0, rows[r]));
                    in = with_input_text(in, B.name, genotype_with_gene(B.genes, 0, cols[c]));
                    v = value_in(budgeted_solve(budget, in));
                }
                if (v) {
                    cells[r][c] = *v;
                    ++finite;
                }
            }
        }
        if (finite >= 4) {
            std::vector<std::string> row_labels, col_labels;
            for (const std::string& t : rows) row_labels.push_back(A.name + " " + t);
            for (const std::string& t : cols) col_labels.push_back(B.name + " " + t);
            FigureContent f;
            f.body = heat_map(cells, row_labels, col_labels, context.answer_line);
            f.title = cut_text(capitalize_first(short_label), 40) + " for every genotype of the first gene of " +
                      A.name + " and " + B.name;
            f.caption = "Each cell: " + lower_first(short_label) + " with the first gene of " + A.name +
                        " (row) and of " + B.name +
                        " (column) as labelled, every other gene and input as you entered them (your " + A.name +
                        " = " + A.text + ", " + B.name + " = " + B.text + "; " + series_name(S) + " = " + base_text +
                        ").";
            out.push_back(std::move(f));
        }
    }
    return out;
}

}  // namespace qz::figures
