// Request writing, the JSON solve entry and the answer built from a result.
#include "compute/answer.h"

#include <chrono>
#include <cmath>

#include "shell/identity.h"
#include "core/engine.h"
#include "core/explain.h"
#include "core/records.h"
#include "runtime/value.h"
#include "text/trim.h"

namespace qz::desktop {

namespace {

using json::Value;

bool ascii_digit(char c) { return c >= '0' && c <= '9'; }

// Folds ASCII A-Z only and leaves every other byte as it is, so the comparison with "true" and
// "false" does not depend on the locale.
std::string lower(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

// The result's entry as a row: (name, value, unit).
struct RawRow {
    std::string name;
    Value value;
    std::string unit;
};

// Number text comes first so a number is copied exactly as the value holds it. A string is copied
// without JSON quotes, and everything else falls back to compact JSON.
std::string copy_text(const Value& v) {
    if (const std::string* t = v.if_number_text()) return *t;
    if (const std::string* s = v.if_string()) return *s;
    return json::write_json(v);
}

// Null and booleans are answered before the number formatter is asked. Whatever the formatter
// declines, such as a value it has no display form for, is shown as JSON instead of being dropped.
std::string display_text(const Value& v) {
    if (v.is_null()) return "none";
    if (const bool* b = v.if_bool()) return *b ? "true" : "false";
    if (auto t = core::format_answer_value(v)) return *t;
    return json::write_json(v);
}

}  // namespace

// Tries the readings from strictest to loosest: boolean, integer, finite decimal, then plain
// string. A "boolean" field holding something other than true or false, say "1", is not rejected
// but goes on to the number tests.
Value typed_value(std::string_view text, std::string_view type) {
    if (type == "boolean") {
        std::string l = lower(text);
        if (l == "true") return Value::boolean(true);
        if (l == "false") return Value::boolean(false);
    }
    // The sign is split off only for the tests below; `text` keeps it, which the decimal branch
    // relies on when it parses the whole text.
    std::string_view body = text;
    bool negative = false;
    if (!body.empty() && (body[0] == '+' || body[0] == '-')) {
        negative = body[0] == '-';
        body.remove_prefix(1);
    }
    if (!body.empty()) {
        bool digits = true;
        for (char c : body) digits = digits && ascii_digit(c);
        if (digits) {
            // Integers stay text from end to end, so a long one never passes through a double and
            // loses digits. "+007" has its first nonzero digit at index 2 of "007" and gives "7";
            // "000" has none and gives "0".
            size_t nz = body.find_first_not_of('0');
            std::string n = nz == std::string_view::npos ? std::string("0") : std::string(body.substr(nz));
            return Value::number_text(negative ? "-" + n : n);
        }
        // The first character must be a digit or a point, which keeps words such as "inf" or "e5"
        // out. The character test alone would still let "1-2" through, so read_double has the
        // final say.
        bool decimal = ascii_digit(body[0]) || body[0] == '.';
        for (char c : body)
            decimal = decimal && (ascii_digit(c) || c == '+' || c == '-' || c == '.' || c == 'e' || c == 'E');
        if (decimal) {
            // An infinite result is refused here, and the text then falls through to the string
            // case, because JSON has no number for infinity.
            if (auto d = json::read_double(text); d && std::isfinite(*d))
                return Value::number_text(json::double_repr(*d));
        }
    }
    return Value::string(std::string(text));
}

// Each field is written twice: as one string in the request for the engine, and as a typed value
// with a separate unit for the explanation template. Both are filled in the same pass, so they
// cover the same symbols.
FormRequest write_request(const CapabilityForm& form) {
    FormRequest out;
    Value inputs = Value::object();
    for (const InputField& f : form.inputs) {
        // The target is what the engine solves for, so a value still standing in its field must
        // not be sent as a known input.
        if (form.target && f.symbol == *form.target) continue;
        const std::string value(text::trim_white(f.value));
        if (value.empty()) continue;
        std::string unit;
        if (!f.unit.empty() && f.unit != "1") unit = text::trim_white(f.value_unit);
        // Value and unit travel as one string: "5" with unit "m" is sent as "5 m", and without a
        // unit as "5".
        inputs.add(f.symbol, Value::string(unit.empty() ? value : value + " " + unit));
        Value entry = Value::object();
        entry.add("value", typed_value(value, f.type));
        entry.add("unit", Value::string(unit));
        out.explain_inputs.add(f.symbol, std::move(entry));
    }
    Value request = Value::object();
    request.add("key", Value::string(form.key));
    request.add("inputs", std::move(inputs));
    // A form without a target still writes the member, with the default Value in it, so the
    // request has the same three members every time.
    request.add("target", form.target ? Value::string(*form.target) : Value());
    out.text = json::write_json(request);
    return out;
}

std::string solve_json(const core::Pack& pack, std::string_view request_text) {
    auto parsed = json::parse_json_text(request_text);
    if (!parsed) return core::unrecognized_request_json(parsed.error());
    core::SolveRequest req = core::read_solve_request(*parsed, core::RequestStep::Compute);
    // The counter is read right before and right after the solve and the difference is taken, so
    // parsing the request and writing the result are not counted in the stored steps.
    const uint64_t before = rt::work_steps();
    core::SolveResult result = core::solve(pack, req.key, req.inputs, req.target);
    const uint64_t steps = rt::work_steps() - before;
    core::store_last_solve(result, req.cache_key, steps);
    return core::solve_result_to_json(result);
}

AnswerView internal_error_answer() {
    AnswerView a;
    a.outcome = core::outcome_name(core::Outcome::InternalError);
    a.message = kStoppedMessage;
    return a;
}

// Goes through the JSON entry instead of calling the solver directly, then reads the result text
// back. That call also fills this thread's last-solve slot, so the figure step must follow on the
// same thread to find it.
std::pair<AnswerView, std::string> compute_answer(const opt::ModelEntry& model, const CapabilityForm& form) {
    const core::Pack& pack = model.get_pack();
    FormRequest request = write_request(form);

    // The measured span covers the whole JSON entry, including reading the request and writing the
    // result, but not write_request or the parsing of the result below.
    const auto t0 = std::chrono::steady_clock::now();
    const std::string result_text = solve_json(pack, request.text);
    const auto t1 = std::chrono::steady_clock::now();

    AnswerView a;
    a.elapsed_ms = t1 < t0 ? 0.0 : std::chrono::duration<double, std::milli>(t1 - t0).count();
    auto parsed = json::parse_json_text(result_text);
    const Value result = parsed ? *parsed : Value();
    const Value* outcome = result.find("outcome");
    const Value* message = result.find("message");
    // A result without a string outcome counts as an internal error, so it can never be taken for
    // a solved one.
    a.outcome = outcome && outcome->is_string() ? outcome->str() : std::string(core::outcome_name(core::Outcome::InternalError));
    a.message = message && message->is_string() ? message->str() : "";
    a.solved = a.outcome == core::outcome_name(core::Outcome::Solved);
    // An unsolved answer leaves with only outcome, message and time set. The request text is still
    // returned with it.
    if (!a.solved) return {std::move(a), std::move(request.text)};

    // Only the model with kModelId has a descriptor loaded. For other models `descriptor` and
    // `cap` stay null, so output meanings and the explanation are left blank.
    const ModelDescriptor* descriptor = model.id == kModelId ? load_model(model.id) : nullptr;
    const CapData* cap = nullptr;
    if (descriptor) {
        auto it = descriptor->caps.find(form.key);
        if (it != descriptor->caps.end()) cap = &it->second;
    }

    std::vector<RawRow> raw;
    const Value* values = result.find("values");
    const Value* value = result.find("value");
    // A non-empty "values" list wins over the single "value"; an empty list falls through to it.
    // Both shapes end up in `raw`, so the code below handles one form only.
    if (values && values->is_array() && !values->items().empty()) {
        for (const Value& e : values->items()) {
            RawRow r;
            // Entries are positional: name, value, unit. Each part is checked on its own, so a
            // short or mistyped entry still yields a row with the absent parts left at their
            // defaults.
            if (const json::Array* t = e.if_array()) {
                if (!t->empty() && (*t)[0].is_string()) r.name = (*t)[0].str();
                if (t->size() >= 2) r.value = (*t)[1];
                if (t->size() >= 3 && (*t)[2].is_string()) r.unit = (*t)[2].str();
            }
            raw.push_back(std::move(r));
        }
    } else if (value && !value->is_null()) {
        RawRow r;
        const Value* target = result.find("target");
        // The row is named by the result's own target first, then the form's, and by the word
        // "value" when neither is given.
        if (target && target->is_string()) r.name = target->str();
        else if (form.target) r.name = *form.target;
        else r.name = "value";
        r.value = *value;
        const Value* unit = result.find("unit");
        if (unit && unit->is_string()) r.unit = unit->str();
        raw.push_back(std::move(r));
    }

    for (const RawRow& r : raw) {
        AnswerRow row;
        row.symbol = r.name;
        for (const InputField& f : form.inputs) {
            if (f.symbol == r.name) {
                row.meaning = f.meaning;
                break;
            }
        }
        // A name that belongs to an input field never borrows an output's meaning, even when the
        // field's own meaning is empty.
        if (row.meaning.empty() && cap) {
            bool from_input = false;
            for (const InputField& f : form.inputs) from_input = from_input || f.symbol == r.name;
            if (!from_input) {
                for (const OutputInfo& o : cap->outputs) {
                    if (o.symbol == r.name) {
                        row.meaning = o.meaning;
                        break;
                    }
                }
            }
        }
        row.shown = display_text(r.value);
        row.full = copy_text(r.value);
        // Unit "1" is blanked for the page only. `raw` keeps it, and the explanation data below is
        // built from `raw`.
        row.unit = r.unit == "1" ? "" : r.unit;
        a.rows.push_back(std::move(row));
    }

    const Value* name = result.find("name");
    const Value* equation = result.find("equation");
    std::string n = name && name->is_string() ? name->str() : "";
    std::string eq = equation && equation->is_string() ? equation->str() : "";
    // The equation is appended only when it adds something: if it is empty or equal to the name,
    // the name stands alone.
    a.name_line = !eq.empty() && eq != n ? n + ": " + eq : n;

    if (const Value* as = result.find("assumptions"); as && as->is_array())
        for (const Value& v : as->items())
            if (v.is_string()) a.assumptions.push_back(v.str());

    if (descriptor) {
        auto it = descriptor->explain.find(form.key);
        if (it != descriptor->explain.end()) {
            Value outputs = Value::object();
            for (const RawRow& r : raw) {
                Value entry = Value::object();
                entry.add("value", r.value);
                entry.add("unit", Value::string(r.unit));
                outputs.set(r.name, std::move(entry));
            }
            Value data = Value::object();
            data.add("inputs", request.explain_inputs);
            data.add("outputs", std::move(outputs));
            // The standard text is tried first and the short one is the fallback, used when the
            // standard is absent, empty or cannot be filled. If neither works the explanation
            // stays as it was.
            for (const auto* t : {&it->second.standard, &it->second.short_text}) {
                if (!*t || (*t)->empty()) continue;
                if (auto filled = core::fill_template(**t, data)) {
                    a.explanation = std::move(*filled);
                    break;
                }
            }
        }
    }
    return {std::move(a), std::move(request.text)};
}

}  // namespace qz::desktop
