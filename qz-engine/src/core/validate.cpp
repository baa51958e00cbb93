/*
 * Turns the raw inputs of one request into checked, typed values and then runs the procedure they
 * belong to. Each input is matched to its declaration and read as a plain number, as a number
 * whose unit is converted to base units, or through the coercion for its type. The results gather
 * in one ValidatedInputs record, which the later checks read, so those checks see converted values
 * and have to follow the reading loop. A failed step returns at once with an outcome and a
 * message, and the procedure runs only when no step has failed.
 */
#include "core/validate.h"

#include "text/utf8.h"
#include <cmath>

#include "core/coerce.h"
#include "core/engine.h"
#include "runtime/floatparse.h"

namespace qz::core {
namespace {

const InputSpec* find_input(const Procedure& p, std::string_view name) {
    for (const InputSpec& s : p.inputs)
        if (s.symbol == name) return &s;
    return nullptr;
}

// Used for messages only; lookups and comparisons keep the underscored name.
std::string kind_display_name(std::string_view name) {
    std::string out(name);
    for (char& c : out)
        if (c == '_') c = ' ';
    return out;
}

bool is_ascii_digit(char c) { return c >= '0' && c <= '9'; }

// One number text with the standard float syntax: optional sign, digits,
// point, exponent; "inf", "infinity" and "nan" in any case. No digit
// separators.
std::optional<double> read_number_text(std::string_view t) {
    if (t.empty() || t.find('_') != std::string_view::npos) return std::nullopt;
    return rt::parse_float_text(t);
}

// Works by whole code points, so a multi-byte space is dropped as a unit and other characters keep
// their bytes: "1 000" becomes "1000".
std::string without_spaces(std::string_view s) {
    std::string out;
    for (size_t i = 0; i < s.size();) {
        size_t b = i;
        if (!rt::is_unicode_space(next_code_point(s, i))) out.append(s.substr(b, i - b));
    }
    return out;
}

bool condition_holds(const Condition& c, const NumbersByName& numbers) {
    // NaN stands for "no usable value". Each comparison below is false for NaN, so a formula that
    // cannot be evaluated makes its condition fail rather than pass.
    double x = std::nan("");
    if (auto v = evaluate_formula(c.diff, numbers)) {
        // The second part of the result must be negligible beside the first. The limit is relative
        // for large values and absolute below 1: a first part of 5000 allows 5e-9, while 0.001
        // still allows 1e-12.
        if (std::fabs(v->second) <= 1e-12 * std::max(std::fabs(v->first), 1.0)) x = v->first;
    }
    if (c.op == ">") return x > 0;
    if (c.op == "<") return x < 0;
    if (c.op == ">=") return x >= 0;
    if (c.op == "<=") return x <= 0;
    // A difference within 1e-12 of zero counts as equal, so rounding noise does not satisfy "!=".
    if (c.op == "!=") return std::fabs(x) > 1e-12;
    return false;
}

}  // namespace

std::optional<double> read_plain_number(const InputValue& value) {
    if (const int64_t* i = value.int_value()) return static_cast<double>(*i);
    if (const double* d = value.float_value()) return *d;
    if (const json::Value* j = value.json()) {
        if (j->is_bool()) return j->as_bool() ? 1.0 : 0.0;
        return std::nullopt;
    }
    // Integers, floats and JSON values have returned by now, so the value holds a text and str()
    // can be dereferenced.
    std::string t = without_spaces(*value.str());
    // Splits at the first slash only: "3/4" gives 0.75, while "1/2/3" leaves "2/3" on the right,
    // which is not a number text. A zero divisor gives nothing instead of an infinity.
    if (size_t slash = t.find('/'); slash != std::string::npos) {
        auto left = read_number_text(std::string_view(t).substr(0, slash));
        auto right = read_number_text(std::string_view(t).substr(slash + 1));
        if (!left || !right || *right == 0) return std::nullopt;
        return *left / *right;
    }
    if (t.empty()) return std::nullopt;
    for (size_t i = 0; i < t.size();) {
        uint32_t cp = next_code_point(t, i);
        // Letters other than the exponent's e are refused before the float reader sees the text,
        // because that reader would accept words such as "inf" and "nan".
        bool ascii_letter = (cp >= 'a' && cp <= 'z') || (cp >= 'A' && cp <= 'Z');
        // Non-ASCII text never reads as a number below, alphabetic or not.
        if ((ascii_letter && cp != 'e' && cp != 'E') || cp >= 0x80) return std::nullopt;
    }
    return read_number_text(t);
}

std::optional<std::pair<double, std::string>> split_number_unit(const InputValue& value,
                                                                std::string_view default_unit) {
    if (const int64_t* i = value.int_value()) return std::pair{static_cast<double>(*i), std::string(default_unit)};
    if (const double* d = value.float_value()) return std::pair{*d, std::string(default_unit)};
    const std::string* s = value.str();
    // A JSON value has no text here, so a JSON boolean, which read_plain_number accepts, is
    // refused for an input with a unit.
    if (!s) return std::nullopt;
    std::string_view t = *s;
    size_t i = 0;
    // k runs ahead over one code point while i stays at its start, so on the break i points at the
    // first character that is not a space.
    for (size_t k = 0; i < t.size(); i = k) {
        k = i;
        if (!rt::is_unicode_space(next_code_point(t, k))) break;
    }
    if (i == t.size()) return std::nullopt;
    size_t start = i;
    if (t[i] == '+' || t[i] == '-') ++i;
    if (i < t.size() && is_ascii_digit(t[i])) {
        while (i < t.size() && is_ascii_digit(t[i])) ++i;
        if (i < t.size() && t[i] == '.') {
            ++i;
            while (i < t.size() && is_ascii_digit(t[i])) ++i;
        }
    } else if (i + 1 < t.size() && t[i] == '.' && is_ascii_digit(t[i + 1])) {
        ++i;
        while (i < t.size() && is_ascii_digit(t[i])) ++i;
    } else {
        return std::nullopt;
    }
    // The e belongs to the number only when digits follow it, with or without a sign. "3e5 m"
    // gives 3e5 and "m", but in "3eV" the V stops the look-ahead, i stays put and the unit is
    // "eV".
    if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
        size_t k = i + 1;
        if (k < t.size() && (t[k] == '+' || t[k] == '-')) ++k;
        if (k < t.size() && is_ascii_digit(t[k])) {
            while (k < t.size() && is_ascii_digit(t[k])) ++k;
            i = k;
        }
    }
    auto number = read_number_text(t.substr(start, i - start));
    if (!number) return std::nullopt;
    std::string unit(rt::trim_unicode_space(t.substr(i)));
    if (unit.empty()) unit = default_unit;
    return std::pair{*number, std::move(unit)};
}

// Shared by two failures, a text with no leading number and a unit that parse_unit refuses, so
// both show the same example in the kind's own unit.
SolveResult unit_error_result(std::string_view name, const InputValue& value, const Kind& kind) {
    return outcome_result(Outcome::InvalidInput, "cannot read " + utf8::echo_text(name) + "=" + raw_input_text(value) +
                                               ": give a number and a unit of " + kind_display_name(kind.name) +
                                               " (e.g. '3 " + kind.unit + "').");
}

SolveResult validate_inputs(const Pack& pack, std::string_view key, const NamedInputs& inputs) {
    const Procedure* proc = find_procedure(pack.procedures, key);
    if (!proc) return outcome_result(Outcome::InvalidInput, "unknown capability '" + utf8::echo_text(key) + "'");
    return validate_inputs(pack, *proc, key, inputs);
}

SolveResult validate_inputs(const Pack& pack, const Procedure& procedure, std::string_view key,
                            const NamedInputs& inputs) {
    const Procedure* proc = &procedure;
    ValidatedInputs in;

    // Step 1: each request input, in request order; the first problem wins.
    for (const auto& [name, value] : inputs) {
        const InputSpec* decl = find_input(*proc, name);
        // An unknown name ends the validation, and the message lists each declared input with its
        // meaning so that the caller can correct the request.
        if (!decl) {
            std::string takes;
            for (const InputSpec& s : proc->inputs) {
                if (!takes.empty()) takes += ", ";
                takes += s.symbol + " (" + s.meaning + ")";
            }
            return outcome_result(Outcome::InvalidInput, "'" + utf8::echo_text(name) + "' is not an input of " + std::string(key) +
                                                       ". It takes: " + takes + ".");
        }
        if (decl->type.empty() || decl->type == "number") {
            // Step 2: the number reading.
            const Kind* kind = decl->kind != "number" && !pack.kinds.empty() ? pack.find_kind(decl->kind) : nullptr;
            // With no kind found the input takes a bare number, so "3 km" fails there on its
            // letters. With a kind, a bare 3 is taken to be in the kind's unit.
            double number = 0;
            if (!kind) {
                auto read = read_plain_number(value);
                if (!read)
                    return outcome_result(Outcome::InvalidInput, utf8::echo_text(name) + "=" + raw_input_text(value) + " is not a number.");
                number = *read;
            } else {
                auto split = split_number_unit(value, kind->unit);
                if (!split) return unit_error_result(name, value, *kind);
                auto unit = parse_unit(split->second);
                if (!unit) return unit_error_result(name, value, *kind);
                // Only the dimensions have to agree, not the scale, so "km" and "m" both suit a
                // length. The exponents are exact reduced fractions, which makes plain equality
                // reliable.
                if (unit->dims != kind->dim)
                    return outcome_result(Outcome::InvalidInput, name + " is a " + kind_display_name(kind->name) +
                                                               ": its unit must be like " + kind->unit + ", not '" +
                                                               split->second + "'.");
                // "3 km" becomes 3 * 1000 + 0 = 3000. The offset is left out for a difference:
                // with scale 1 and offset 273.15, 20 is read as 293.15 for a temperature but stays
                // 20 for a temperature difference.
                number = split->first * unit->scale + (kind->difference ? 0.0 : unit->offset);
            }
            // A name given twice keeps its first position here, while the two maps below take the
            // later value, so the name is listed once.
            if (std::find(in.numeric_names.begin(), in.numeric_names.end(), name) == in.numeric_names.end())
                in.numeric_names.push_back(name);
            in.numbers_by_name[name] = number;
            in.map.insert_or_assign(name, CoercedInput{CoercedInput::Number{number}});
            continue;
        }
        // Without a native procedure, only number and choice inputs are accepted.
        if (decl->type != "choice" && !proc->native)
            return outcome_result(Outcome::InvalidInput,
                                  name + ": a " + decl->type + " input is not supported by this build.");
        CoerceResult coerced = coerce_input(*decl, value);
        if (!coerced) {
            // The error holds either a finished message or a mismatch whose wording still has to
            // be built from the declaration and the value. Both lack the final full stop.
            if (const std::string* message = std::get_if<std::string>(&coerced.error()))
                return outcome_result(Outcome::InvalidInput, *message + ".");
            return outcome_result(Outcome::InvalidInput, mismatch_message(*decl, value) + ".");
        }
        CoercedInput& input = *coerced;
        // The text is copied out first because the next line moves from the object it lives in.
        if (auto* text = std::get_if<CoercedInput::Text>(&input.data)) in.texts_by_name[name] = text->v;
        in.map.insert_or_assign(name, std::move(input));
    }

    // Step 3: required inputs.
    std::string missing, meanings;
    for (const InputSpec& s : proc->inputs) {
        // Optional inputs may stay absent, so the steps below cannot count on finding each
        // declared name.
        if (!s.required || in.map.count(s.symbol)) continue;
        if (!missing.empty()) {
            missing += ", ";
            meanings += "; ";
        }
        missing += s.symbol;
        meanings += s.meaning;
    }
    if (!missing.empty())
        return outcome_result(Outcome::NeedsInput, std::string(key) + " needs " + missing + " (" + meanings +
                                                 "). Example: " + proc->structured_example + ".");

    // Step 4: the numbers as used, in first-seen order.
    for (const std::string& name : in.numeric_names) in.si.emplace_back(name, in.numbers_by_name[name]);

    // Step 5: whole numbers of integer kinds (an infinity passes, NaN fails).
    for (const InputSpec& s : proc->inputs) {
        if (s.kind != "integer") continue;
        auto it = in.numbers_by_name.find(s.symbol);
        if (it == in.numbers_by_name.end()) continue;
        // This result carries the numbers in in.si, so step 4 has to fill that list before any
        // check that reports through it.
        if (!(it->second == std::trunc(it->second)))
            return invalid_input_result(*proc, in.si, s.symbol + " must be a whole number");
    }

    // Step 6: conditions, in declaration order.
    for (const Condition& c : proc->conditions) {
        if (!condition_holds(c, in.numbers_by_name))
            return invalid_input_result(*proc, in.si, "the condition " + c.text + " does not hold for these inputs");
    }

    // Step 7: the run.
    return run_procedure(pack, *proc, key, in);
}

}  // namespace qz::core
