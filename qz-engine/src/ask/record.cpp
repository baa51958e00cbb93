// Building answer records.
#include "ask/record.h"

#include <algorithm>

#include "ask/forms.h"
#include "core/engine.h"
#include "text/count.h"
#include "text/join.h"

namespace qz::ask {

// Turns a reading into the JSON record that answers a question, solving it on the way when nothing
// stands against that. The main builder looks up the capability, writes the fields that every
// record shares, then takes one of three ends: a request for input, an ambiguity message, or a
// solved result. Only the last calls the engine, and a solved point that contradicts the goal
// asked is reported in place of the answer. The smaller writers supply the nested lists and
// objects.
json::Value new_ask_record(core::Outcome outcome, std::string message) {
    json::Value r = json::Value::object();
    r.add("outcome", core::outcome_json(outcome));
    r.add("capability", json::Value());
    r.add("inputs", json::Value::object());
    r.add("target", json::Value());
    r.add("message", json::Value::string(std::move(message)));
    return r;
}

json::Value text_list(const std::vector<std::string>& texts) {
    json::Value a = json::Value::array();
    for (const auto& t : texts) a.push_back(json::Value::string(t));
    return a;
}

json::Value solve_result_json(const core::SolveResult& r) {
    json::Value o = json::Value::object();
    o.add("outcome", core::outcome_json(r.outcome));
    o.add("message", json::Value::string(r.message));
    // Value and unit are written even when absent, as null, while the optional entries after them
    // are left out altogether, so a consumer has to test for those keys.
    o.add("value", r.value ? json::Value::number(*r.value) : json::Value());
    o.add("unit", r.unit ? json::Value::string(*r.unit) : json::Value());
    if (r.solved_for) o.add("solved_for", json::Value::string(*r.solved_for));
    // Each entry is a [name, number] pair in an array rather than an object member, which keeps
    // the order and allows a name to repeat.
    if (!r.si.empty()) {
        json::Value a = json::Value::array();
        for (const auto& [name, number] : r.si)
            a.push_back(json::Value::array({json::Value::string(name), json::Value::number(number)}));
        o.add("si", std::move(a));
    }
    if (!r.values.empty()) {
        json::Value a = json::Value::array();
        // These are triples of name, value and unit; the value is already JSON and goes in as it
        // is, so it may be text as well as a number.
        for (const auto& v : r.values)
            a.push_back(json::Value::array({json::Value::string(v.name), v.value, json::Value::string(v.unit)}));
        o.add("values", std::move(a));
    }
    if (r.target) o.add("target", json::Value::string(*r.target));
    if (!r.phrase.empty()) o.add("phrase", json::Value::string(r.phrase));
    if (!r.assumptions.empty()) o.add("assumptions", text_list(r.assumptions));
    if (!r.name.empty()) o.add("name", json::Value::string(r.name));
    if (!r.equation.empty()) o.add("equation", json::Value::string(r.equation));
    return o;
}

json::Array list_alternatives(const core::Pack& pack, const std::vector<std::string>& keys) {
    json::Array out;
    for (const auto& key : keys) {
        json::Value o = json::Value::object();
        o.add("capability", json::Value::string(key));
        o.add("name", json::Value::string(lookup_capability(pack, key).first));
        out.push_back(std::move(o));
    }
    return out;
}

namespace {

using text::join;

// Where a solved answer classifies its point (an output "type" saying local
// minimum, local maximum or saddle point) and that is not the goal asked:
// why the asked optimum does not exist.
std::optional<std::string> goal_conflict(const core::SolveResult& result, const std::string& goal) {
    // Only the first entry called "type" decides. Without one, or when its value is not text,
    // there is no conflict and the answer stands.
    for (const auto& entry : result.values) {
        if (entry.name != "type") continue;
        const std::string* text = entry.value.if_string();
        if (!text) return std::nullopt;
        const bool saddle = text->find("saddle") != std::string::npos;
        const bool max = text->find("maximum") != std::string::npos;
        const bool min = text->find("minimum") != std::string::npos;
        // A saddle contradicts either goal, so it is settled before the two extremes are compared.
        if (saddle) return "the critical point is a saddle point, so the function has no " + goal;
        // The conditional splits on the goal: for "minimum", a text of "local maximum" is a
        // conflict; for "maximum", "local minimum" is. A text that holds both words is never one.
        if (goal == "minimum" ? max && !min : goal == "maximum" && min && !max)
            return "the critical point is a " + *text + ", so the function has no " + goal;
    }
    return std::nullopt;
}

}  // namespace

json::Value build_answer_record(const core::Pack& pack, const Reading& r, std::string_view way,
                                json::Array alternatives, const std::optional<std::string>& ambiguous) {
    // An unknown key gives an empty name and kind, and is then handled like a procedure, since
    // only "formula" sets the flag.
    auto [name, kind] = lookup_capability(pack, r.key);
    const bool formula = kind == "formula";

    json::Value inputs = json::Value::object();
    for (const auto& [symbol, value] : r.inputs) inputs.set(symbol, input_value_to_json(value));

    json::Value request = json::Value::object();
    request.add("key", json::Value::string(r.key));
    // The inputs are copied here and moved into the record further down; moving them first would
    // leave the request without its values.
    request.add("inputs", inputs);
    // Only a formula's request carries the target, matching what the solve call below passes. The
    // record's own target is written for either kind.
    request.add("target", formula && r.target ? json::Value::string(*r.target) : json::Value());

    json::Value rec = json::Value::object();
    rec.add("capability", json::Value::string(r.key));
    rec.add("name", json::Value::string(name));
    rec.add("kind", json::Value::string(kind));
    rec.add("inputs", std::move(inputs));
    rec.add("target", r.target ? json::Value::string(*r.target) : json::Value());
    rec.add("request", std::move(request));
    rec.add("reading", json::Value::string(std::string(way)));
    if (!alternatives.empty()) rec.add("alternatives", json::Value::array(std::move(alternatives)));

    // Doubts alone are enough to enter this branch, in which case "needs" is still written, as an
    // empty list.
    if (!r.complete()) {
        std::vector<std::string> notes;
        if (!r.needs.empty()) notes.push_back("it needs: " + join(r.needs, ", "));
        if (r.unread > 0) {
            std::string note = text::counted(r.unread, "stated value", "stated values") + " could not be placed";
            // Quotes the unplaced values first, then those unread numbers not quoted yet. With
            // unread = 3, unplaced "$25" and unread_said "$25" and "7", two are quoted, and as 2 <
            // 3 the note ends in "(among them '$25', '7')".
            std::vector<std::string> quoted;
            for (const std::string& v : r.unplaced) quoted.push_back("'" + v + "'");
            for (const std::string& v : r.unread_said)
                if (std::string q = "'" + v + "'"; std::find(quoted.begin(), quoted.end(), q) == quoted.end())
                    quoted.push_back(std::move(q));
            // The values placed nowhere, as written; an unread number is
            // quoted by its own note.
            if (!quoted.empty())
                note += (quoted.size() < r.unread ? " (among them " : " (") + join(quoted, ", ") + ")";
            notes.push_back(std::move(note));
        }
        notes.insert(notes.end(), r.doubts.begin(), r.doubts.end());
        rec.set("outcome", core::outcome_json(core::Outcome::NeedsInput));
        rec.set("needs", text_list(r.needs));
        rec.set("message",
                json::Value::string("This looks like " + name + ", but the question could not be read completely (" +
                                    join(notes, "; ") + "). Check the inputs and solve it from the form."));
    }
    // This comes after the incomplete branch so that its outcome and message win when both apply;
    // the "needs" list written there remains.
    if (ambiguous) {
        rec.set("outcome", core::outcome_json(core::Outcome::Ambiguous));
        rec.set("message", json::Value::string(*ambiguous));
    }
    // Nothing past this point runs for a reading with gaps, so the engine is handed only complete
    // inputs.
    if (!r.complete() || ambiguous) return rec;
    core::SolveResult result = core::solve(pack, r.key, r.inputs, formula ? r.target : std::nullopt);
    // An answer whose point is of another kind than the goal the question
    // says ("the minimum of" a function whose critical point is a maximum or
    // a saddle) answers another question: the capability's finding is said
    // instead.
    if (result.outcome == core::Outcome::Solved && r.goal)
        if (auto conflict = goal_conflict(result, *r.goal)) {
            // The record ends here without an "answer" entry, so the values of the wrong kind of
            // point are not shown.
            rec.set("outcome", core::outcome_json(core::Outcome::InvalidInput));
            rec.set("message", json::Value::string(name + ": " + *conflict));
            return rec;
        }
    rec.set("outcome", core::outcome_json(result.outcome));
    rec.set("message", json::Value::string(result.outcome == core::Outcome::Solved ? name + "." : result.message));
    // The full result is attached whether or not solving succeeded, so a failed solve has its
    // message both here and at the top level.
    rec.set("answer", solve_result_json(result));
    return rec;
}

}  // namespace qz::ask
