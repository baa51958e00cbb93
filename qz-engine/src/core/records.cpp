/*
 * Converts JSON requests into SolveRequest records and SolveResult records into JSON, and keeps
 * the last solved result of each thread. parse_solve_request reads a text whole when it is small
 * or names no known procedure; otherwise it parses twice, first to find the key and then with a
 * filter that drops list entries which cannot change the answer. Both ways end in
 * read_solve_request, which also makes the cache key. store_last_solve and take_last_solve match
 * by such a key and have to run on the same thread to see each other's result.
 */
#include "core/records.h"

#include <cmath>
#include <map>

#include "core/pack.h"

namespace qz::core {

using json::Value;

InputValue json_to_input_value(const Value& v) {
    InputValue out;
    switch (v.type()) {
        case json::Type::Number: {
            // Integers stay integers where they fit in 64 bits; other numbers become doubles.
            if (auto i = v.as_int64()) {
                out.data = *i;
            } else {
                auto d = v.as_double();
                out.data = d && std::isfinite(*d) ? *d : std::nan("");
                // A number without a finite double is stored as NaN, so its text is kept beside
                // it; otherwise which number was given would be lost.
                if (!d || !std::isfinite(*d)) out.written = v.number_text();
            }
            break;
        }
        case json::Type::String:
            out.data = v.str();
            break;
        default:
            // Null, booleans, lists and objects are carried on as JSON for later steps to judge.
            out.data = v;
            break;
    }
    return out;
}

SolveRequest read_solve_request(const Value& request, RequestStep step) {
    SolveRequest req;
    size_t limit = step == RequestStep::Figure ? kFigureStepMaxInputs : SIZE_MAX;
    if (const Value* k = request.find("key"); k && k->is_string()) req.key = k->str();
    if (const Value* in = request.find("inputs")) {
        if (const json::Object* o = in->if_object()) {
            for (const auto& [name, v] : *o) {
                // Inputs past the limit are left out without an error; steps other than Figure
                // have no practical limit.
                if (req.inputs.size() >= limit) break;
                req.inputs.emplace_back(name, json_to_input_value(v));
            }
        } else if (const json::Array* a = in->if_array()) {
            for (const Value& e : *a) {
                if (req.inputs.size() >= limit) break;
                std::string name;
                Value value;
                // The list form holds [name, value] pairs. A malformed entry is still added and
                // counts towards the limit: ["x"] gives x with a default value, and [5, 2] gives
                // an empty name with 2.
                if (const json::Array* pair = e.if_array()) {
                    if (!pair->empty() && (*pair)[0].is_string()) name = (*pair)[0].str();
                    if (pair->size() >= 2) value = (*pair)[1];
                }
                req.inputs.emplace_back(std::move(name), json_to_input_value(value));
            }
        }
    }
    if (const Value* t = request.find("target"); t && t->is_string()) req.target = t->str();
    if (step == RequestStep::Figure) {
        if (const Value* b = request.find("budget")) req.budget = b->as_count();
        if (const Value* ms = request.find("ms")) {
            auto d = ms->as_double();
            // A value that is zero, negative or not finite leaves req.ms as it was.
            if (d && std::isfinite(*d) && *d > 0) req.ms = *d;
        }
    }
    // Made from the request document and not from req, so inputs cut off by the limit still tell
    // two requests apart.
    req.cache_key = solve_cache_key(request);
    return req;
}

namespace {

// Texts below this size are read whole: the saving would not pay for the
// second pass.
constexpr size_t kWholeReadBytes = 64 * 1024;

// First pass over a large request: keeps no array item on a member path, so
// that "key" can be found with memory bounded by the largest single item.
struct KeyOnly final : json::ReadFilter {
    bool keep(std::span<const std::string>, size_t, const Value&) override { return false; }
    void done(std::span<const std::string>, size_t, size_t) override {}
};

// A list item that can never be the reason a list input is refused: a JSON
// number with a finite reading.
bool always_a_number(const Value& item) {
    if (!item.is_number()) return false;
    if (item.as_int64()) return true;
    auto d = item.as_double();
    return d && std::isfinite(*d);
}

// Second pass: object-form inputs of a vector type with a maximum length keep
// their first `max` entries; past that (the input is then refused in any
// case) only the first entry that may fail on its own is kept. Every input
// written after a refused one is let go: validation reads inputs in request
// order and stops at the first problem.
struct RecordBounds final : json::ReadFilter {
    // Held by reference, so the procedure must outlive the parse.
    const Procedure& proc;
    bool refused = false;           // an earlier input can only be refused
    bool refusing_item_kept = false;
    // Input name to the number of its entries that were dropped; parse_solve_request copies these
    // counts into the request.
    std::map<std::string, uint64_t> not_kept;

    explicit RecordBounds(const Procedure& p) : proc(p) {}

    const InputSpec* bounded_vector(std::span<const std::string> path) const {
        // Matches lists directly under a named input; lists at other depths are not bounded and
        // are kept whole.
        if (path.size() != 2 || path[0] != "inputs") return nullptr;
        for (const InputSpec& s : proc.inputs)
            if (s.symbol == path[1]) return s.type == "vector" && s.max_length ? &s : nullptr;
        return nullptr;
    }
    bool keep(std::span<const std::string> path, size_t index, const Value& item) override {
        if (path.size() != 2 || path[0] != "inputs") return true;
        if (refused) return false;
        const InputSpec* decl = bounded_vector(path);
        // With a maximum of 3, the list 1, 2, 3, 4, "a", 5 keeps indexes 0 to 2, drops 4, keeps
        // "a" as the first entry that may fail on its own, and drops 5. That is 6 read, 4 kept and
        // 2 counted in not_kept.
        if (!decl || index < *decl->max_length) return true;
        if (refusing_item_kept || always_a_number(item)) return false;
        refusing_item_kept = true;
        return true;
    }
    void done(std::span<const std::string> path, size_t read, size_t kept) override {
        if (path.size() != 2 || path[0] != "inputs") return;
        // Adds to the count instead of setting it, so a name written twice in the request keeps
        // both losses.
        if (read > kept) not_kept[path[1]] += read - kept;
        const InputSpec* decl = bounded_vector(path);
        // Decided at the end of the list, when its full length is known. A list of exactly
        // max_length entries is not refused.
        if (decl && read > *decl->max_length) refused = true;
        // Cleared for the next list, which may keep a refusing entry of its own.
        refusing_item_kept = false;
    }
};

}  // namespace

json::Expected<SolveRequest> parse_solve_request(std::string_view text, RequestStep step, const Pack* pack) {
    const Procedure* proc = nullptr;
    // Without a pack there are no declared limits to filter by, so the text is read whole whatever
    // its size.
    if (pack && text.size() >= kWholeReadBytes) {
        KeyOnly first;
        auto scanned = json::parse_json_text(text, first);
        if (!scanned) return json::Expected<SolveRequest>::failure(scanned.error());
        if (const Value* k = scanned->find("key"); k && k->is_string()) proc = find_procedure(pack->procedures, k->str());
    }
    // Reached for small texts, a null pack and a key that is missing or matches no procedure.
    if (!proc) {
        auto parsed = json::parse_json_text(text);
        if (!parsed) return json::Expected<SolveRequest>::failure(parsed.error());
        return read_solve_request(*parsed, step);
    }
    RecordBounds bounds(*proc);
    auto parsed = json::parse_json_text(text, bounds);
    if (!parsed) return json::Expected<SolveRequest>::failure(parsed.error());
    SolveRequest req = read_solve_request(*parsed, step);
    if (!bounds.not_kept.empty()) {
        // The reduced request must never share a cache key with a whole one.
        for (auto& [name, value] : req.inputs) {
            auto it = bounds.not_kept.find(name);
            if (it == bounds.not_kept.end()) continue;
            // A list of 5 numbers cut to a maximum of 3 looks like one within the limit; this
            // count is what still shows that it was longer.
            value.entries_not_kept = it->second;
            // Two dropped entries of x add a new line with "x +2" to the key.
            req.cache_key += "\n" + name + " +" + std::to_string(it->second);
        }
    }
    return req;
}

std::string unrecognized_request_json(std::string_view reader_error) {
    Value v = Value::object();
    v.add("outcome", outcome_json(Outcome::UnrecognizedFormat));
    v.add("message", Value::string("not a JSON request: " + std::string(reader_error)));
    return json::write_json(v);
}

SolveResult outcome_result(Outcome outcome, std::string message) {
    SolveResult r;
    r.outcome = outcome;
    r.message = std::move(message);
    return r;
}

SolveResult clone_solve_result(const SolveResult& r) { return r; }

// Outcome, message, value and unit are written for each result, with null for a missing value or
// unit; the other members appear when they are set or not empty. The text is put together by hand,
// so the order of these blocks is the order of the members.
std::string solve_result_to_json(const SolveResult& r) {
    using json::write_json_string;
    std::string out = "{\"outcome\":";
    write_json_string(outcome_name(r.outcome), out);
    out += ",\"message\":";
    write_json_string(r.message, out);
    out += ",\"value\":";
    // JSON has no notation for NaN or infinity, so a value that is not finite is written as null,
    // as are such numbers in "si" below.
    if (r.value && std::isfinite(*r.value))
        out += json::double_repr(*r.value);
    else
        out += "null";
    out += ",\"unit\":";
    if (r.unit)
        write_json_string(*r.unit, out);
    else
        out += "null";
    if (r.solved_for) {
        out += ",\"solved_for\":";
        write_json_string(*r.solved_for, out);
    }
    if (!r.si.empty()) {
        out += ",\"si\":[";
        for (size_t i = 0; i < r.si.size(); ++i) {
            if (i) out += ',';
            out += '[';
            write_json_string(r.si[i].first, out);
            out += ',';
            out += std::isfinite(r.si[i].second) ? json::double_repr(r.si[i].second) : "null";
            out += ']';
        }
        out += ']';
    }
    if (!r.values.empty()) {
        out += ",\"values\":[";
        for (size_t i = 0; i < r.values.size(); ++i) {
            if (i) out += ',';
            out += '[';
            write_json_string(r.values[i].name, out);
            out += ',';
            json::write_json(r.values[i].value, out);
            out += ',';
            write_json_string(r.values[i].unit, out);
            out += ']';
        }
        out += ']';
    }
    if (r.target) {
        out += ",\"target\":";
        write_json_string(*r.target, out);
    }
    if (!r.phrase.empty()) {
        out += ",\"phrase\":";
        write_json_string(r.phrase, out);
    }
    if (!r.assumptions.empty()) {
        out += ",\"assumptions\":[";
        for (size_t i = 0; i < r.assumptions.size(); ++i) {
            if (i) out += ',';
            write_json_string(r.assumptions[i], out);
        }
        out += ']';
    }
    if (!r.name.empty()) {
        out += ",\"name\":";
        write_json_string(r.name, out);
    }
    if (!r.equation.empty()) {
        out += ",\"equation\":";
        write_json_string(r.equation, out);
    }
    out += '}';
    return out;
}

// Covers the key, inputs and target alone, so requests that differ in "budget" or "ms" share a
// key. A missing member holds its place as a default Value, which keeps a key from being mistaken
// for a target.
std::string solve_cache_key(const Value& request) {
    auto member = [&](std::string_view k) {
        const Value* v = request.find(k);
        return v ? *v : Value();
    };
    Value key = Value::array({member("key"), member("inputs"), member("target")});
    return json::write_json(key);
}

namespace {

// One slot per thread, so no lock is needed, and a result stored on one thread is not found from
// another.
thread_local std::optional<CachedSolve> t_last_solve;

}  // namespace

void store_last_solve(const SolveResult& result, std::string key, uint64_t steps) {
    if (result.outcome == Outcome::Solved)
        t_last_solve = CachedSolve{clone_solve_result(result), std::move(key), steps};
    else
        t_last_solve.reset();
}

std::optional<std::pair<SolveResult, uint64_t>> take_last_solve(std::string_view key) {
    // The slot stays filled after a match as well as after a mismatch: the caller gets a copy and
    // can ask again with the same key.
    if (!t_last_solve || t_last_solve->key != key) return std::nullopt;
    return std::make_pair(clone_solve_result(t_last_solve->result), t_last_solve->steps);
}

}  // namespace qz::core
