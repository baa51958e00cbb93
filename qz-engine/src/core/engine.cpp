/*
 * Answers a request by looking its key up among the procedures and then the relations. A procedure
 * run on validated inputs either evaluates the output formulas or calls the pack's native hook,
 * and both ways end in the same check, which weighs a residual against a fixed limit before any
 * value is released. Failures travel in the outcome of the returned record. Nothing is kept
 * between calls: the pack, the procedure and the inputs are only read.
 */
#include "core/engine.h"

#include "text/utf8.h"
#include <cmath>

#include "core/magnitude.h"
#include "core/relation.h"
#include "core/validate.h"

namespace qz::core {
namespace {

// The first output with the symbol wins, and null means none has it. The pointer leads into the
// procedure's own list, so it lasts only as long as that list.
const OutputSpec* find_output(const Procedure& p, std::string_view symbol) {
    for (const OutputSpec& o : p.outputs)
        if (o.symbol == symbol) return &o;
    return nullptr;
}

const InputSpec* find_input(const Procedure& p, std::string_view symbol) {
    for (const InputSpec& s : p.inputs)
        if (s.symbol == symbol) return &s;
    return nullptr;
}

// The double of a JSON number whose text reads as a finite one.
std::optional<double> finite_number(const json::Value& v) {
    if (!v.is_number()) return std::nullopt;
    // A number written as 1e400 has no finite double, so it ends up as nothing, just like a value
    // that is not a number.
    auto d = v.as_double();
    if (!d || !std::isfinite(*d)) return std::nullopt;
    return d;
}

// An exponent rounded to the nearest integer, halves away from zero,
// written without a fraction part ("-320").
std::string rounded_exponent(double m) {
    double r = std::round(m);
    // Casting a double outside the range of long long is undefined, so only magnitudes below 1e15
    // take the integer path: -320.4 becomes "-320". Larger ones, and NaN, for which the comparison
    // is false, go to double_repr.
    if (std::fabs(r) < 1e15) return std::to_string(static_cast<long long>(r));
    return json::double_repr(r);
}

// Outputs of a capability answered by formulas, and the residual of its
// equations.
SolveResult run_formulas(const Pack& pack, const Procedure& proc, const ValidatedInputs& in) {
    std::vector<ValueEntry> entries;
    for (const OutputSpec& out : proc.outputs) {
        // A procedure answered by formulas needs one for each output; a single missing formula
        // ends the whole run.
        if (!out.expr) return internal_error_result();
        // The formulas see only the validated inputs, not each other's results, so the order of
        // the outputs does not change their values.
        auto v = evaluate_formula(*out.expr, in.numbers_by_name);
        // This must come before the tolerance test below, where a NaN would compare as false and
        // pass as real.
        if (!v || !std::isfinite(v->first) || !std::isfinite(v->second)) return internal_error_result();
        auto [re, im] = *v;
        // The tolerance is relative to the real part but not below 1e-12. With re = 5 an imaginary
        // part up to 5e-12 counts as rounding noise and is dropped.
        if (std::fabs(im) > 1e-12 * std::max(std::fabs(re), 1.0))
            return invalid_input_result(proc, in.si, out.symbol + " has no real value for these inputs");
        // A zero or subnormal value may be an underflow: its order of
        // magnitude tells. (The sentence gets its full stop from
        // invalid_input_result, so it is not written here twice.)
        if (std::fpclassify(re) == FP_ZERO || std::fpclassify(re) == FP_SUBNORMAL) {
            Magnitude m = log10_magnitude(*out.expr, in.numbers_by_name);
            // A value of magnitude -320.4 is refused with "about 1e-320". When the magnitude is
            // unknown, not finite or at least -307, the zero or subnormal value stands as the
            // answer.
            if (m.known && std::isfinite(m.m) && m.m < -307)
                return invalid_input_result(proc, in.si,
                                            "with these inputs, " + out.symbol + " comes out at about 1e" +
                                                rounded_exponent(m.m) +
                                                ", smaller than the smallest number this program can represent "
                                                "(about 1e-308): it is effectively zero");
        }
        // Adding 0.0 turns a negative zero into plain zero and leaves other values unchanged.
        entries.push_back({out.symbol, json::Value::number(re + 0.0), kind_unit(pack, out.kind)});
    }
    // The equations may name inputs and outputs alike, so the outputs are added to a copy of the
    // inputs; an output replaces an input of the same name.
    NumbersByName bound = in.numbers_by_name;
    for (const ValueEntry& e : entries) bound[e.name] = finite_number(e.value).value_or(std::nan(""));
    double residual = 0;
    for (const Equation& eq : proc.equations) {
        auto l = evaluate_formula(eq.lhs, bound);
        auto r = evaluate_formula(eq.rhs, bound);
        // An equation with a side that cannot be evaluated keeps this infinite term, which makes
        // the check fail.
        double term = INFINITY;
        if (l && r) {
            double diff = std::hypot(l->first - r->first, l->second - r->second);
            double scale = std::hypot(l->first, l->second) + std::hypot(r->first, r->second);
            // The error is relative for large sides and absolute when their sizes add up to less
            // than 1. Sides of 100 and 100.0000001 differ by 1e-7 over a scale of about 200,
            // giving 5e-10, which is within the limit of 1e-9.
            term = diff / std::max(scale, 1.0);
        }
        if (std::isnan(term)) continue;
        // The worst equation decides; a procedure without equations keeps a residual of 0.
        residual = std::max(residual, term);
    }
    return check_result(proc, std::move(entries), residual, in, pack);
}

}  // namespace

std::optional<std::pair<double, double>> evaluate_formula(const ExprNode& node, const NumbersByName& numbers) {
    auto v = eval_expr(node, numbers);
    if (!v) return std::nullopt;
    return std::pair{v->re, v->im};
}

std::string kind_unit(const Pack& pack, std::string_view kind) {
    // Tested before the lookup, so a pack cannot give this kind a unit by declaring it.
    if (kind == "number") return {};
    if (const Kind* k = pack.find_kind(kind)) return k->unit;
    return {};
}

// The full stop is added here, so callers pass the message without one.
SolveResult invalid_input_result(const Procedure& procedure, const SiList& si, std::string_view message) {
    SolveResult r = outcome_result(Outcome::InvalidInput, procedure.name + ": " + std::string(message) + ".");
    r.solved_for = procedure.primary;
    r.si = si;
    return r;
}

SolveResult internal_error_result() { return outcome_result(Outcome::InternalError, kInternalErrorMessage); }

std::vector<ValueEntry> answer_entries(const Procedure& procedure, const Pack& pack,
                                       std::vector<std::pair<std::string, json::Value>> pairs) {
    std::vector<ValueEntry> entries;
    entries.reserve(pairs.size());
    for (auto& [name, value] : pairs) {
        // The lookup has to come before the name is moved into the entry. A name that matches no
        // declared output keeps its entry, with an empty unit.
        const OutputSpec* out = find_output(procedure, name);
        std::string unit = out ? kind_unit(pack, out->kind) : std::string();
        entries.push_back({std::move(name), std::move(value), std::move(unit)});
    }
    return entries;
}

SolveResult check_result(const Procedure& procedure, std::vector<ValueEntry> entries, double residual,
                         const ValidatedInputs& in, const Pack& pack) {
    bool solved = residual <= kResidualLimit;  // false for NaN
    SolveResult r = outcome_result(solved ? Outcome::Solved : Outcome::InternalError, solved ? "" : kCheckFailedMessage);
    for (const ValueEntry& e : entries) {
        if (e.name != procedure.primary) continue;
        // A primary answer that is a text or a list leaves this field empty and appears only among
        // the values.
        if (solved) r.value = finite_number(e.value);
        break;
    }
    const OutputSpec* primary = find_output(procedure, procedure.primary);
    r.unit = primary ? kind_unit(pack, primary->kind) : std::string();
    r.solved_for = procedure.primary;
    r.target = procedure.primary;
    r.si = in.si;
    // The entries are moved away here, so the search for the primary value has to come first. When
    // the check fails they are dropped and the record carries no values.
    if (solved) r.values = std::move(entries);
    if (!procedure.outputs.empty()) r.phrase = procedure.outputs.front().meaning;
    r.name = procedure.name;
    r.equation = procedure.method;
    r.assumptions = procedure.assumptions;
    // Walking the list of names rather than the unordered map keeps the inputs in first-seen
    // order.
    for (const std::string& name : in.numeric_names) {
        const InputSpec* decl = find_input(procedure, name);
        auto it = in.numbers_by_name.find(name);
        r.input_entries.push_back({name, decl ? kind_unit(pack, decl->kind) : std::string(),
                                   it != in.numbers_by_name.end() ? it->second : std::nan(""), {}});
    }
    // A text input has NaN in the number field and its text in the last one, the reverse of a
    // number input, whose text stays empty.
    for (const auto& [name, text] : in.texts_by_name) r.input_entries.push_back({name, {}, std::nan(""), text});
    return r;
}

SolveResult run_procedure(const Pack& pack, const Procedure& procedure, std::string_view key,
                          const ValidatedInputs& in) {
    if (!procedure.native) return run_formulas(pack, procedure, in);
    // A native procedure in a pack without a hook cannot be run, which counts as an engine defect
    // and not as bad input.
    if (!pack.native_hook) return internal_error_result();
    NativeOutcome outcome = pack.native_hook(key, in.map);
    switch (outcome.tag) {
        case NativeOutcome::Tag::NoAnswer: return internal_error_result();
        case NativeOutcome::Tag::InvalidInput: return invalid_input_result(procedure, in.si, outcome.message);
        case NativeOutcome::Tag::Answer: break;
    }
    // Native answers pass the same residual limit as formulas, but with the residual that the hook
    // itself reports.
    return check_result(procedure, answer_entries(procedure, pack, std::move(outcome.answer)), outcome.residual,
                        in, pack);
}

SolveResult solve(const Pack& pack, std::string_view key, const NamedInputs& inputs,
                  const std::optional<std::string>& target) {
    // Procedures first; the target plays no part on their path.
    if (const Procedure* proc = find_procedure(pack.procedures, key)) return validate_inputs(pack, *proc, key, inputs);
    // Then the relations between quantities, answered for the asked one.
    for (const Relation& r : pack.relations)
        if (r.key == key) return bind_relation(pack, r, key, inputs, target);
    // Reached when neither a procedure nor a relation has the key.
    return outcome_result(Outcome::InvalidInput, "unknown capability '" + utf8::echo_text(key) + "'");
}

}  // namespace qz::core
