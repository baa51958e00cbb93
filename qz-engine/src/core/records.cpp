#include "core/records.h"

#include <cmath>

namespace qz::core {

using json::Value;

InputValue json_to_input_value(const Value& v) {
    InputValue out;
    switch (v.type()) {
        case json::Type::Number: {
            if (auto i = v.as_int64()) {
                out.data = *i;
            } else {
                auto d = v.as_double();
                out.data = d && std::isfinite(*d) ? *d : std::nan("");
            }
            break;
        }
        case json::Type::String:
            out.data = v.str();
            break;
        default:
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
                if (req.inputs.size() >= limit) break;
                req.inputs.emplace_back(name, json_to_input_value(v));
            }
        } else if (const json::Array* a = in->if_array()) {
            for (const Value& e : *a) {
                if (req.inputs.size() >= limit) break;
                std::string name;
                Value value;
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
            if (d && std::isfinite(*d) && *d > 0) req.ms = *d;
        }
    }
    req.cache_key = solve_cache_key(request);
    return req;
}

json::Expected<SolveRequest> parse_solve_request(std::string_view text, RequestStep step) {
    auto parsed = json::parse_json_text(text);
    if (!parsed) return json::Expected<SolveRequest>::failure(parsed.error());
    return read_solve_request(*parsed, step);
}

std::string unrecognized_request_json(std::string_view reader_error) {
    Value v = Value::object();
    v.add("outcome", Value::string("UNRECOGNIZED_FORMAT"));
    v.add("message", Value::string("not a JSON request: " + std::string(reader_error)));
    return json::write_json(v);
}

SolveResult outcome_result(std::string outcome, std::string message) {
    SolveResult r;
    r.outcome = std::move(outcome);
    r.message = std::move(message);
    return r;
}

SolveResult clone_solve_result(const SolveResult& r) { return r; }

std::string solve_result_to_json(const SolveResult& r) {
    using json::write_json_string;
    std::string out = "{\"outcome\":";
    write_json_string(r.outcome, out);
    out += ",\"message\":";
    write_json_string(r.message, out);
    out += ",\"value\":";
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

std::string solve_cache_key(const Value& request) {
    auto member = [&](std::string_view k) {
        const Value* v = request.find(k);
        return v ? *v : Value();
    };
    Value key = Value::array({member("key"), member("inputs"), member("target")});
    return json::write_json(key);
}

namespace {

thread_local std::optional<CachedSolve> t_last_solve;

}  // namespace

void store_last_solve(const SolveResult& result, std::string key, uint64_t steps) {
    if (result.outcome == "SOLVED")
        t_last_solve = CachedSolve{clone_solve_result(result), std::move(key), steps};
    else
        t_last_solve.reset();
}

std::optional<std::pair<SolveResult, uint64_t>> take_last_solve(std::string_view key) {
    if (!t_last_solve || t_last_solve->key != key) return std::nullopt;
    return std::make_pair(clone_solve_result(t_last_solve->result), t_last_solve->steps);
}

}  // namespace qz::core
