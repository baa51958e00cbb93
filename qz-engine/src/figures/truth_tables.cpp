// Truth tables of an answer: the answer recomputed for every assignment of
// truth values to the variables of a text input, either an assignment list
// ("p = true, q = 0") or logic formulas ("a & !b"), drawn as a table (up to
// 4 variables) or a Karnaugh map (5 or 6).
#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "core/explain.h"
#include "figures/answer.h"
#include "figures/kind_helpers.h"
#include "figures/kinds.h"
#include "figures/logic_table.h"
#include "figures/readers.h"
#include "runtime/num.h"
#include "text/count.h"
#include "text/join.h"

namespace qz::figures {

namespace {

// Formula inputs past this many are left out of the figure, and their texts then stay as entered
// in each solve. The cap matters because every accepted formula adds a column of 2^m solves, m
// being the number of variables.
constexpr size_t kMaxFormulaInputs = 3;

struct TextInput {
    std::string name;
    std::string text;
};

struct FormulaInput {
    std::string name;
    std::string text;
    LogicFormula formula;
};

// Puts truth values and numbers on one scale, so that true equals 1 and the callers can compare
// readings with ==. A string, list, object or null has no reading, and neither has a number whose
// text overflows to infinity.
std::optional<double> truth_reading(const json::Value& v) {
    if (const bool* b = v.if_bool()) return *b ? 1.0 : 0.0;
    if (v.is_number()) {
        const std::optional<double> d = v.as_double();
        if (d && std::isfinite(*d)) return d;
    }
    return std::nullopt;
}

// The reading of the first value of that name.
std::optional<double> value_of(const std::vector<AnswerValue>& values, std::string_view name) {
    // The search stops at the first match even when that value has no reading; a later value of
    // the same name is not tried.
    for (const AnswerValue& v : values)
        if (v.name == name) return truth_reading(v.value);
    return std::nullopt;
}

// The pointer refers into `values`, so it holds only as long as that vector is neither changed nor
// destroyed.
const AnswerValue* first_named(const std::vector<AnswerValue>& values, std::string_view name) {
    for (const AnswerValue& v : values)
        if (v.name == name) return &v;
    return nullptr;
}

// Collects the inputs in the order of the request, which later decides which assignment list wins
// and which formulas fall under the cap. A name without a declared figure input, or one whose type
// is not "text", is skipped.
std::vector<TextInput> text_inputs(const FigureContext& context) {
    std::vector<TextInput> out;
    for (const auto& [name, value] : context.request) {
        const FigureInput* in = find_figure_input(context.inputs, name);
        if (!in || in->type != "text") continue;
        if (std::optional<std::string> t = input_text(value)) out.push_back({name, std::move(*t)});
    }
    return out;
}

// A text that does not scan as a formula does not count towards the cap. The order of the texts is
// kept, so the columns come out in request order.
std::vector<FormulaInput> formula_inputs(const std::vector<TextInput>& texts) {
    std::vector<FormulaInput> out;
    for (const TextInput& t : texts) {
        if (out.size() >= kMaxFormulaInputs) break;
        if (std::optional<LogicFormula> f = scan_logic_formula(t.text)) out.push_back({t.name, t.text, std::move(*f)});
    }
    return out;
}

// The first variable takes the highest bit, so counting r upwards changes the last variable
// fastest. For r = 5 and n = 4 the bits are 0, 1, 0, 1. The row numbers u and ring below are built
// with the same order and must stay in step with it.
std::vector<bool> bits_of(uint64_t r, size_t n) {
    std::vector<bool> bits(n);
    for (size_t i = 0; i < n; ++i) bits[i] = (r >> (n - 1 - i)) & 1u;
    return bits;
}

// The output the table shows: the primary output when it reads as a
// truth value or number, else the first value that does.
const AnswerValue* table_output(const FigureContext& context) {
    if (const AnswerValue* p = first_named(context.values, context.primary); p && truth_reading(p->value))
        return p;
    // Both lookups go by name and stop at the first match, so the value returned is the very one
    // whose reading was tested.
    for (const AnswerValue& v : context.values)
        if (value_of(context.values, v.name)) return first_named(context.values, v.name);
    return nullptr;
}

std::optional<FigureContent> assignment_table(SweepBudget& budget, const FigureContext& context,
                                              const AnswerValue& O, const TextInput& I,
                                              const std::vector<Assignment>& as) {
    const size_t n = as.size();
    const uint64_t R = uint64_t{1} << n;
    // The entered row is free, hence the + 1: with 3 variables there are 8 rows, and 7 points left
    // are enough.
    if (points_left(budget) + 1 < R) return std::nullopt;
    // u is the number of the row that the entered text stands for. The words true, 1 and t, in any
    // case, set a bit and any other word leaves it 0, so "p = true, q = 0" gives binary 10, which
    // is row 2.
    uint64_t u = 0;
    for (size_t i = 0; i < n; ++i) {
        std::string w(I.text.substr(as[i].value_start, as[i].value_end - as[i].value_start));
        // The cast to unsigned char is required because std::tolower is undefined for negative
        // values, which a signed char holds for non-ASCII bytes.
        for (char& ch : w) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        if (w == "true" || w == "1" || w == "t") u |= uint64_t{1} << (n - 1 - i);
    }
    TableColumn column{O.name, {}};
    size_t answered = 0;
    size_t nonzero = 0;
    const std::optional<double> own = value_of(context.values, O.name);
    for (uint64_t r = 0; r < R; ++r) {
        std::optional<double> v;
        if (r == u) {
            v = own;
        } else {
            const std::optional<core::SolveResult> res =
                budgeted_solve(budget, with_input_text(context.request, I.name, rewrite_assignments(I.text, as, r)));
            if (res) v = value_of(answer_values(*budget.pack, budget.key, *res), O.name);
        }
        // An unanswered row is stored with value 0, so readers of the column must test the
        // answered flag before they use the value.
        column.rows.push_back({v.has_value(), v.value_or(0)});
        if (v) {
            ++answered;
            if (*v != 0) ++nonzero;
        }
    }
    // table_output picks only an output that has a reading, so the entered row counts as one
    // answered row. This test therefore asks for at least one solved row besides it.
    if (answered < 2) return std::nullopt;
    std::vector<std::string> vars;
    for (const Assignment& a : as) vars.push_back(a.name);
    FigureContent out;
    out.body = n <= 4 ? truth_table_body(vars, {column}, u, context.answer_line)
                      : karnaugh_body(vars, column.rows, u, context.answer_line);
    out.title = "Truth table: " + O.name + " for every value of " + cut_text(text::join(vars, ", "), 40);
    const std::string label = value_label(context.values, O.name);
    out.caption = capitalize_first(strip_unit_suffix(label)) + " for each of the " +
                  text::counted(R, "assignment", "assignments") + " of 0 and 1 to " + text::join(vars, ", ") +
                  (n >= 5 ? " (cells ordered as a Karnaugh map)" : "") + ", each computed with that assignment as " +
                  I.name + " and your other inputs as entered; " + std::to_string(nonzero) + " of " +
                  std::to_string(R) + " give a nonzero value. " + (n <= 4 ? "Ringed row" : "Ringed cell") +
                  ": your " + I.name + " (" + cut_text(I.text, 40) + ") gives " + O.name + " = " +
                  (own ? sig4(*own) : std::string()) + ".";
    return out;
}

// Finds out by trial what the formulas do to a yes/no answer. It first fixes a reference answer
// with all formulas true, then keeps the formulas whose falsehood changes that answer, and then
// solves once per row for each column. The steps share one budget, so their order decides which
// columns can still be afforded.
std::optional<FigureContent> formula_table(SweepBudget& budget, const FigureContext& context,
                                           const std::vector<TextInput>& texts) {
    // The yes/no answer B the table is about: the primary output when it is a
    // truth value, else the first truth value of the answer.
    const AnswerValue* B = nullptr;
    if (const AnswerValue* p = first_named(context.values, context.primary); p && p->value.is_bool()) B = p;
    if (!B)
        for (const AnswerValue& v : context.values)
            if (v.value.is_bool()) {
                B = &v;
                break;
            }
    if (!B) return std::nullopt;
    const std::string bname = B->name;
    // Reads the answer B from a new solve by its name. The result is empty both when the solve
    // gave nothing and when B has no reading there, and the callers treat the two alike.
    const auto b_of = [&](const std::optional<core::SolveResult>& res) -> std::optional<double> {
        if (!res) return std::nullopt;
        return value_of(answer_values(*budget.pack, budget.key, *res), bname);
    };

    const std::vector<FormulaInput> F = formula_inputs(texts);
    if (F.empty()) return std::nullopt;
    std::vector<std::string> V;
    for (const FormulaInput& f : F)
        for (const std::string& v : f.formula.variables) V.push_back(v);
    // Sorting and removing repeats gives each variable one fixed bit position shared by all
    // formulas. "a & b" with "b | c" gives a, b, c, so m is 3 and R is 8.
    std::sort(V.begin(), V.end());
    V.erase(std::unique(V.begin(), V.end()), V.end());
    const size_t m = V.size();
    if (m > 6) return std::nullopt;
    const uint64_t R = uint64_t{1} << m;
    // The least useful run is one reference solve plus one column of R solves. Stopping here
    // avoids spending budget on a figure that cannot be finished.
    if (points_left(budget) < R + 1) return std::nullopt;

    const auto with_all = [&](const core::NamedInputs& base, std::string_view text) {
        core::NamedInputs in = base;
        for (const FormulaInput& f : F) in = with_input_text(in, f.name, text);
        return in;
    };
    // The constants the capability reads as true and false: 1 and 0 when a
    // solve with every formula set to 1 is answered, else true and false.
    std::string t_text = "1", f_text = "0";
    // z is the reference that later solves are compared with. It may be 0 as well as 1, since only
    // a change from it counts.
    std::optional<double> z = b_of(budgeted_solve(budget, with_all(context.request, "1")));
    if (!z) {
        t_text = "true";
        f_text = "false";
        z = b_of(budgeted_solve(budget, with_all(context.request, "true")));
        if (!z) return std::nullopt;
    }
    const core::NamedInputs base_true = with_all(context.request, t_text);

    // The formulas that matter: with every formula true, setting this one
    // false changes B. Each accepted formula needs R more solves, so one is
    // taken only while the budget has room for its column and the answer's.
    std::vector<bool> accepted(F.size(), false);
    uint64_t c = 0;
    for (size_t i = 0; i < F.size(); ++i) {
        const uint64_t left = points_left(budget);
        // One point is set aside for the probe itself, and (c + 2) * R covers the c columns
        // already accepted, this one and the answer's. With R = 4 and c = 0 at least 9 points must
        // be left. The test for left > 0 keeps the unsigned subtraction from wrapping round.
        if ((left > 0 ? left - 1 : 0) < (c + 2) * R) continue;
        const std::optional<double> v = b_of(budgeted_solve(budget, with_input_text(base_true, F[i].name, f_text)));
        // A probe without an answer shows no change, so its formula gets no column.
        if (v && *v != *z) {
            accepted[i] = true;
            ++c;
        }
    }
    // One column per accepted formula: for each assignment of the variables,
    // the formula with them substituted (the others left true) gives 1 when
    // B keeps its all-true value, 0 when it changes.
    std::vector<TableColumn> columns;
    for (size_t i = 0; i < F.size(); ++i) {
        if (!accepted[i]) continue;
        TableColumn col{F[i].name, {}};
        for (uint64_t r = 0; r < R; ++r) {
            const std::string text = substitute_variables(F[i].text, F[i].formula, V, bits_of(r, m), t_text, f_text);
            const std::optional<double> v = b_of(budgeted_solve(budget, with_input_text(base_true, F[i].name, text)));
            col.rows.push_back({v.has_value(), v ? (*v == *z ? 1.0 : 0.0) : 0.0});
        }
        columns.push_back(std::move(col));
    }
    // The answer column: B with every formula substituted for each
    // assignment, unless a single accepted formula already shows it.
    if (!(F.size() == 1 && accepted[0])) {
        // When no formula was accepted this branch still runs, so `columns` holds at least one
        // entry and the call to back() further down is valid.
        TableColumn col{bname, {}};
        for (uint64_t r = 0; r < R; ++r) {
            core::NamedInputs in = context.request;  // a deep copy: the inputs are values
            // All formulas take the values of the same row here, including those that were not
            // accepted, because together they make up the question being answered.
            for (const FormulaInput& f : F)
                in = with_input_text(in, f.name, substitute_variables(f.text, f.formula, V, bits_of(r, m), t_text, f_text));
            const std::optional<double> v = b_of(budgeted_solve(budget, in));
            col.rows.push_back({v.has_value(), v.value_or(0)});
        }
        columns.push_back(std::move(col));
    }
    // No table unless some column has at least two answered rows.
    const auto answered = [](const TableColumn& col) {
        return static_cast<size_t>(std::count_if(col.rows.begin(), col.rows.end(), [](const TableRow& r) { return r.answered; }));
    };
    if (std::none_of(columns.begin(), columns.end(), [&](const TableColumn& col) { return answered(col) >= 2; }))
        return std::nullopt;

    // The ringed row: an answer value that assigns the variables.
    std::optional<uint64_t> ring;
    std::string ring_name;
    for (const AnswerValue& v : context.values) {
        const json::Object* obj = v.value.if_object();
        if (!obj || obj->empty() || obj->size() > m) continue;
        bool ok = true;
        uint64_t row = 0;
        for (const auto& [key, entry] : *obj) {
            const auto at = std::find(V.begin(), V.end(), key);
            if (at == V.end()) {
                ok = false;
                break;
            }
            bool bit = false;
            if (const bool* b = entry.if_bool()) {
                bit = *b;
            } else if (entry.is_number()) {
                const std::optional<double> d = entry.as_double();
                if (!d || !std::isfinite(*d)) {
                    ok = false;
                    break;
                }
                bit = *d != 0;
            } else {
                ok = false;
                break;
            }
            if (bit) row |= uint64_t{1} << (m - 1 - static_cast<size_t>(at - V.begin()));
        }
        if (!ok) continue;
        ring = row;
        ring_name = v.name;
        break;
    }

    // The last column is the answer's, or the single formula's when the answer column was left
    // out. A Karnaugh map shows this column alone, and the count in the caption is taken from it
    // too.
    const TableColumn& last = columns.back();
    const size_t k = static_cast<size_t>(
        std::count_if(last.rows.begin(), last.rows.end(), [](const TableRow& r) { return r.answered && r.value != 0; }));
    std::vector<std::string> fnames;
    for (const FormulaInput& f : F) fnames.push_back(f.name);

    FigureContent out;
    out.body = m <= 4 ? truth_table_body(V, columns, ring, context.answer_line)
                      : karnaugh_body(V, last.rows, ring, context.answer_line);
    out.title = "Truth table of " + cut_text(text::join(fnames, " and "), 30) + " over " +
                cut_text(text::join(V, ", "), 30);
    out.caption = "Every assignment of true (1) and false (0) to " + text::join(V, ", ") + " (" +
                  (m <= 4 ? text::counted(R, "row", "rows")
                          : text::counted(R, "cell", "cells") + ", ordered as a Karnaugh map") +
                  "), each computed with the variables of " + text::join(fnames, " and ") +
                  " replaced by those values. ";
    std::vector<std::string> G;
    for (const TableColumn& col : columns)
        if (col.name != bname) G.push_back(col.name);
    if (G.size() != 1 || last.name == bname) {
        // The formula columns are described only for the table form, because the map receives just
        // the cells of the last column.
        if (m <= 4 && !G.empty()) out.caption += "Columns " + text::join(G, ", ") + ": each formula's value in that row; ";
        out.caption += "column " + bname + " (" + lower_first(value_label(context.values, bname)) +
                       "): the answer for that row's values alone; " + std::to_string(k) + " of " +
                       text::counted(R, "row", "rows") + " give true.";
    } else {
        out.caption += "Column " + G.front() + ": the formula's value in that row; " + std::to_string(k) + " of " +
                       text::counted(R, "row", "rows") + " make it true.";
    }
    if (ring) {
        std::vector<std::string> parts;
        // Unpacks the row number with the first variable as the highest bit, the order in which
        // the ring was packed.
        for (size_t i = 0; i < m; ++i)
            parts.push_back(V[i] + " = " + (((*ring >> (m - 1 - i)) & 1u) ? "1" : "0"));
        out.caption += " Ringed: " + ring_name + " (" + text::join(parts, ", ") + ").";
    }
    return out;
}

}  // namespace

// The first text that parses as an assignment list settles the figure: when its table cannot be
// made the result is empty, and the formulas are not tried. Formulas are considered only when no
// text input is such a list.
std::optional<FigureContent> table_figure(SweepBudget& budget, const FigureContext& context) {
    const AnswerValue* O = table_output(context);
    if (!O) return std::nullopt;
    const std::vector<TextInput> texts = text_inputs(context);
    for (const TextInput& t : texts) {
        if (const std::optional<std::vector<Assignment>> as = parse_assignments(t.text))
            return assignment_table(budget, context, *O, t, *as);
    }
    return formula_table(budget, context, texts);
}

}  // namespace qz::figures
