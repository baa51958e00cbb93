// Right answers at every honest scale, over every capability. Each worked
// form, near-degenerate variants of it (every number one double up, ties,
// equal values, a count at its lower bound, a number at zero) and requests
// that once had their answers withheld are solved with groups of their
// inputs (all of them, the single numbers, the lists and tables, each input
// alone, and a few groups named below) scaled by 1e-9 ... 1e9, the written
// digits kept and the exponent shifted, as a user would type them:
//  - no request ends in INTERNAL_ERROR;
//  - a group under which the answer is homogeneous (each output scales as a
//    fixed power of the factor, read off at 0.1 and 10) must still be
//    answered at factors 1e-6 to 1e6, where the scaled answer exists;
//  - every SOLVED answer of such a group is recomputed from the unscaled one:
//    each output is its unscaled value times the factor to that power, to a
//    few units in the last place where the capability computes in exact
//    fractions and within 1e-9 of the outputs' size otherwise (another
//    choice among tied optima keeps only the primary output to compare).
// One test per capability, so that a failing run names the keys. With
// QZ_SCAN_FINDINGS naming a file, each failure is appended to it as a JSON
// line {"request", "outcome", "message", "why"}.
#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <limits>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "core/engine.h"
#include "core/records.h"
#include "json/json.h"
#include "model.h"

namespace qz::opt {
namespace {

using json::Value;

// Every number inside v (in arrays and in edge texts) written as text(x).
Value map_number_texts(const Value& v, const std::function<std::string(double)>& text) {
    if (v.is_number()) {
        const auto d = v.as_double();
        return d ? Value::number_text(text(*d)) : v;
    }
    if (v.is_array()) {
        Value out = Value::array();
        for (const Value& item : v.items()) out.push_back(map_number_texts(item, text));
        return out;
    }
    if (v.is_string()) {
        // Weights written as text: "A-B 4, B-C -2".
        static const std::regex number(R"((^|[\s,;\[])(-?\d+(?:\.\d+)?(?:[eE][-+]?\d+)?)(?=$|[\s,;\]]))");
        const std::string& s = v.str();
        std::string out;
        size_t at = 0;
        for (auto it = std::sregex_iterator(s.begin(), s.end(), number); it != std::sregex_iterator(); ++it) {
            const std::smatch& m = *it;
            const size_t start = static_cast<size_t>(m.position(2));
            out += s.substr(at, start - at);
            out += text(std::stod(m.str(2)));
            at = start + static_cast<size_t>(m.length(2));
        }
        out += s.substr(at);
        return Value::string(out);
    }
    return v;
}

// Every number inside v through f.
Value map_numbers(const Value& v, const std::function<double(double)>& f) {
    return map_number_texts(v, [&f](double x) { return json::write_json(Value::number(f(x))); });
}

// The first nonzero number inside v, if any.
std::optional<double> first_nonzero(const Value& v) {
    std::optional<double> found;
    map_numbers(v, [&](double x) {
        if (!found && x != 0.0) found = x;
        return x;
    });
    return found;
}

// x times 10 to the `power`, as a user would write the same number at
// another scale: its shortest decimal digits with the exponent shifted (1e-06
// at 10 is 1e-05, not the product 9.999999999999999e-06), so that ties and
// sums that are exact in the written decimals stay exact.
std::string shifted(double x, int power) {
    if (x == 0.0 || !std::isfinite(x)) return json::write_json(Value::number(x));
    char buf[64];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::scientific);
    std::string text(buf, end);
    const size_t e = text.find('e');
    return text.substr(0, e) + "e" + std::to_string(std::stoi(text.substr(e + 1)) + power);
}

// Whether the double read from `text` keeps its digits: its own shortest
// text is the same decimal number. Seventeen digits do not always survive
// (1.0000000000000002e-5 reads as the double written 1.0000000000000003e-5),
// and a request with such a number asks the program another question than
// the one written: a sum that ties in the written digits no longer ties.
bool keeps_digits(const std::string& text) {
    const double x = std::strtod(text.c_str(), nullptr);
    char buf[64];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::scientific);
    const std::string own(buf, end);
    const auto split = [](const std::string& t) {
        const size_t e = t.find_first_of("eE");
        const std::string mantissa = e == std::string::npos ? t : t.substr(0, e);
        const int exponent = e == std::string::npos ? 0 : std::stoi(t.substr(e + 1));
        return std::pair(mantissa, exponent);
    };
    return split(own) == split(text);
}

bool scalable(const core::InputSpec& spec) {
    return spec.type == "number" || spec.type == "vector" || spec.type == "matrix" || spec.type == "edges";
}

struct Answer {
    std::string outcome, message;
    std::optional<double> value;  // the primary output
    std::vector<double> numbers;  // every number of every output, in order
    std::string shape;            // the outputs' names and everything that is not a number
};

void flatten(const Value& v, Answer& a) {
    if (v.is_number()) {
        const auto d = v.as_double();
        if (d) {
            a.numbers.push_back(*d);
            a.shape += '#';
            return;
        }
    }
    if (v.is_array()) {
        a.shape += '[';
        for (const Value& item : v.items()) flatten(item, a);
        a.shape += ']';
        return;
    }
    if (v.is_object()) {
        a.shape += '{';
        for (const auto& [name, item] : v.members()) {
            a.shape += name + ':';
            flatten(item, a);
        }
        a.shape += '}';
        return;
    }
    a.shape += json::write_json(v);
}

Answer solve_line(const std::string& line) {
    const core::Pack& pack = model_pack();
    Answer a;
    auto parsed = core::parse_solve_request(line, core::RequestStep::Compute, &pack);
    if (!parsed) {
        a.outcome = "UNPARSED";
        return a;
    }
    const auto record = json::parse_json_text(
        core::solve_result_to_json(core::solve(pack, parsed->key, parsed->inputs, parsed->target)));
    if (!record) {
        a.outcome = "UNREADABLE";
        return a;
    }
    a.outcome = record->find("outcome")->str();
    a.message = record->find("message")->str();
    if (a.outcome != "SOLVED") return a;
    const Value* value = record->find("value");
    if (value && value->is_number()) a.value = value->as_double();
    for (const Value& entry : record->find("values")->items()) {
        a.shape += entry.items()[0].str() + '=';
        flatten(entry.items()[1], a);
        a.shape += ';';
    }
    return a;
}

struct Finding {
    std::string request, outcome, message, why;
};

class Scan {
public:
    explicit Scan(std::string key) : key_(std::move(key)) {}

    std::vector<Finding> run();

private:
    // A request of this capability with the given inputs.
    std::string request(const Value& inputs) const {
        Value r = Value::object();
        r.set("key", Value::string(key_));
        r.set("inputs", inputs);
        return json::write_json(r);
    }
    // The inputs with the group's numbers times 10 to the `power`; `kept`
    // (when given) tells whether every shifted number keeps its digits.
    Value scaled(const Value& inputs, const std::vector<std::string>& group, int power, bool* kept = nullptr) const {
        Value out = inputs;
        bool all_kept = true;
        for (const std::string& name : group)
            if (const Value* v = inputs.find(name))
                out.set(name, map_number_texts(*v, [power, &all_kept](double x) {
                    std::string t = shifted(x, power);
                    if (x != 0.0 && std::isfinite(x) && !keeps_digits(t)) all_kept = false;
                    return t;
                }));
        if (kept) *kept = all_kept;
        return out;
    }
    void find(const std::string& line, const Answer& a, const std::string& why) {
        findings_.push_back({line, a.outcome, a.message, why});
    }
    Answer solve(const std::string& line) {
        ++requests_;
        Answer a = solve_line(line);
        if (a.outcome == "INTERNAL_ERROR") find(line, a, "internal error");
        return a;
    }
    double tolerance() const;
    void scan_base(const Value& inputs, bool all_groups);
    void scan_group(const Value& inputs, const Answer& base, const std::vector<std::string>& group);
    std::vector<Value> variants(const Value& inputs) const;

    std::string key_;
    const core::Procedure* procedure_ = nullptr;
    std::vector<Finding> findings_;

public:
    size_t requests_ = 0, judged_groups_ = 0, compared_ = 0, unkept_ = 0;
    double largest_gap_ = 0.0;  // the largest relative gap to a scaled answer
};

// Powers are read as multiples of 1/6 (square and cube roots).
std::optional<double> power_of(double ratio_up, double ratio_down) {
    if (!(ratio_up > 0.0) || !(ratio_down > 0.0)) return std::nullopt;
    const double up = std::log10(ratio_up), down = -std::log10(ratio_down);
    const double k = std::round(up * 6.0) / 6.0;
    if (std::fabs(up - k) > 1e-6 || std::fabs(down - k) > 1e-6) return std::nullopt;
    return k;
}

// Each output's power of the factor, when the answer is homogeneous in the
// group (read from the answers at 10 and 0.1); NaN marks an output that is 0.
std::optional<std::vector<double>> powers(const Answer& base, const Answer& up, const Answer& down) {
    if (up.outcome != "SOLVED" || down.outcome != "SOLVED") return std::nullopt;
    if (up.shape != base.shape || down.shape != base.shape) return std::nullopt;
    std::vector<double> k(base.numbers.size());
    double largest = 0.0;
    for (double x : base.numbers) largest = std::max(largest, std::fabs(x));
    for (size_t i = 0; i < k.size(); ++i) {
        const double b = base.numbers[i];
        if (b == 0.0 || std::fabs(b) <= 1e-12 * largest) {
            if (std::fabs(up.numbers[i]) > 1e-9 * largest * 1e3 || std::fabs(down.numbers[i]) > 1e-9 * largest * 1e3)
                return std::nullopt;
            k[i] = NAN;
            continue;
        }
        auto p = power_of(up.numbers[i] / b, down.numbers[i] / b);
        if (!p) return std::nullopt;
        k[i] = *p;
    }
    return k;
}

// Whether the answer at `factor` is the base answer scaled by the powers:
// each output within 1e-9 of the largest expected output of the same power
// (outputs that are 0 against the largest expected output of all). Returns
// the first difference.
struct Mismatch {
    std::string first;
};
Mismatch mismatch(const Answer& base, const std::vector<double>& k, double factor, const Answer& got, double tolerance,
                  double& largest_gap) {
    std::map<double, double> size_of_power;
    double largest = 0.0;
    for (size_t i = 0; i < k.size(); ++i) {
        if (std::isnan(k[i])) continue;
        const double e = std::fabs(base.numbers[i]) * std::pow(factor, k[i]);
        size_of_power[k[i]] = std::max(size_of_power[k[i]], e);
        largest = std::max(largest, e);
    }
    Mismatch m;
    for (size_t i = 0; i < k.size(); ++i) {
        const double expected = std::isnan(k[i]) ? 0.0 : base.numbers[i] * std::pow(factor, k[i]);
        const double size = std::isnan(k[i]) ? largest : size_of_power[k[i]];
        const double gap = std::fabs(got.numbers[i] - expected);
        if (size > 0.0) largest_gap = std::max(largest_gap, gap / size);
        if (gap <= tolerance * size) continue;
        if (m.first.empty()) {
            char buf[200];
            std::snprintf(buf, sizeof buf, "number %zu of the outputs is %.17g, expected %.17g (unscaled %.17g, power %g)",
                          i + 1, got.numbers[i], expected, base.numbers[i], k[i]);
            m.first = buf;
        }
    }
    return m;
}

// Inputs measured in the units of an output that no scaled group scales
// with them: a group holding one is judged by its outcomes only, since the
// answer cannot be homogeneous in it (order-quantity breaks beside the rates
// that set the order quantity).
const std::map<std::string, std::set<std::string>> kTiedToTheAnswer = {
    {"eoq_quantity_discount", {"breaks"}},
};

// A capability whose method (in the built-in documents) computes in exact
// fractions gives, for inputs whose written digits are shifted, outputs
// scaled exactly: the recomputed answer may differ only by the roundings of
// the two outputs and of the comparison, a few units in the last place.
// Floating-point procedures get 1e-9 of the outputs' size.
double Scan::tolerance() const {
    const std::string& method = procedure_->method;
    for (const char* exact : {"exact arithmetic", "exact fractions", "rational", "solved exactly", "exact depth-first"})
        if (method.find(exact) != std::string::npos) return 1e-15;
    return 1e-9;
}

// Groups no automatic group forms: the demand and its spread, which set a
// stock level in their own unit while the service level and lead time stay;
// the two rates of a queue, which leave its staffing unchanged.
// Rates that only scale together: the answer depends on their ratio, and a
// group that scales some of them but not all is not homogeneous, though far
// from saturation it can look so between 0.1 and 10 (an M/M/c/K queue's L
// with mu a millionth of lam stays 3 to 1e-12 there and drifts by 1e-6 at
// 1e9). Such a group is judged by its outcomes only.
const std::map<std::string, std::vector<std::string>> kScaledTogether = {
    {"mm1_queue", {"lam", "mu"}},
    {"mmc_queue", {"lam", "mu"}},
    {"mmc_staffing", {"lam", "mu"}},
    {"mmck_finite_queue", {"lam", "mu"}},
    {"machine_repair_queue", {"lam", "mu"}},
};

const std::map<std::string, std::vector<std::vector<std::string>>> kMoreGroups = {
    {"reorder_point", {{"d", "sigma"}}},
    {"order_up_to_level", {{"d", "sigma"}}},
    {"mmc_staffing", {{"lam", "mu"}}},
    {"newsvendor_normal", {{"mu", "sigma"}, {"p", "c", "s"}}},
    {"newsvendor_uniform", {{"lo", "hi"}, {"p", "c", "s"}}},
    {"newsvendor_discrete", {{"p", "c", "s"}}},
    {"littlewood_protection", {{"mu", "sigma", "capacity"}, {"p1", "p2"}}},
    {"eoq_quantity_discount", {{"S", "prices"}}},
};

void Scan::scan_group(const Value& inputs, const Answer& base, const std::vector<std::string>& group) {
    const Answer up = solve(request(scaled(inputs, group, 1)));
    const Answer down = solve(request(scaled(inputs, group, -1)));
    auto k = powers(base, up, down);
    if (auto it = kTiedToTheAnswer.find(key_); it != kTiedToTheAnswer.end())
        for (const std::string& name : group)
            if (it->second.count(name)) k.reset();
    // The primary output's own power, for answers whose discrete choices flip
    // between tied optima.
    std::optional<double> k_value;
    if (base.value && up.value && down.value) {
        if (*base.value == 0.0) {
            if (*up.value == 0.0 && *down.value == 0.0) k_value = NAN;
        } else {
            k_value = power_of(*up.value / *base.value, *down.value / *base.value);
        }
    }
    if (auto it = kScaledTogether.find(key_); it != kScaledTogether.end()) {
        size_t held = 0;
        for (const std::string& name : it->second) held += std::count(group.begin(), group.end(), name);
        if (held != 0 && held != it->second.size()) k.reset();
    }
    for (int power : {-9, -6, -3, 3, 6, 9}) {
        bool kept = true;
        const std::string line = request(scaled(inputs, group, power, &kept));
        const Answer got = solve(line);
        if (!k) continue;  // not homogeneous in this group: only the outcome is judged
        // Numbers that the double does not keep as written ask another
        // question than the scaled one, one unit in the last place apart: an
        // exact capability's answer or a refusal at a tie can change with
        // it, so there only the outcome is judged; floating-point answers
        // still compare.
        if (!kept && (tolerance() < 1e-12 || got.outcome != "SOLVED")) {
            ++unkept_;
            continue;
        }
        if (power == -9) ++judged_groups_;
        const double factor = std::pow(10.0, power);
        const bool moderate = power >= -6 && power <= 6;
        if (got.outcome != "SOLVED") {
            if (moderate && got.outcome != "INTERNAL_ERROR") find(line, got, "refused, though the scaled answer exists");
            continue;
        }
        ++compared_;
        Mismatch m;
        if (got.shape == base.shape) {
            m = mismatch(base, *k, factor, got, tolerance(), largest_gap_);
            if (m.first.empty()) continue;
        }
        // Another choice among tied optima (an LP's objective parallel to a
        // constraint, jobs of equal length): only the primary output
        // compares; the capability's own check vouched for the rest.
        if (!k_value || !got.value) {
            find(line, got, "a different answer, with no primary output to compare" +
                                (m.first.empty() ? std::string() : ": " + m.first));
        } else {
            const double expected = std::isnan(*k_value) ? 0.0 : *base.value * std::pow(factor, *k_value);
            const double size = std::isnan(*k_value) ? 0.0 : std::fabs(expected);
            if (!(std::fabs(*got.value - expected) <= tolerance() * size)) {
                char buf[160];
                std::snprintf(buf, sizeof buf, "a different answer whose primary output %.17g is not %.17g", *got.value,
                              expected);
                find(line, got, buf);
            }
        }
    }
}

void Scan::scan_base(const Value& inputs, bool all_groups) {
    const Answer base = solve(request(inputs));
    if (base.outcome != "SOLVED") return;
    std::vector<std::string> all, numbers, arrays;
    for (const core::InputSpec& spec : procedure_->inputs) {
        if (!scalable(spec) || !inputs.find(spec.symbol)) continue;
        all.push_back(spec.symbol);
        (spec.type == "number" ? numbers : arrays).push_back(spec.symbol);
    }
    if (all.empty()) return;
    std::set<std::vector<std::string>> groups = {all};
    if (all_groups) {
        if (!numbers.empty()) groups.insert(numbers);
        if (!arrays.empty()) groups.insert(arrays);
        for (const std::string& name : all) groups.insert({name});
        if (auto it = kMoreGroups.find(key_); it != kMoreGroups.end())
            for (const auto& group : it->second) groups.insert(group);
    }
    for (const auto& group : groups) scan_group(inputs, base, group);
}

// Near-degenerate variants of a worked form's inputs.
std::vector<Value> Scan::variants(const Value& inputs) const {
    std::vector<Value> out;
    const auto spec_of = [&](const std::string& name) -> const core::InputSpec* {
        for (const core::InputSpec& s : procedure_->inputs)
            if (s.symbol == name) return &s;
        return nullptr;
    };
    // Every number one double up, written with all the digits it needs (a
    // zero stays zero: one double up from it is a subnormal, no longer a
    // number of ordinary size).
    Value up = inputs;
    for (const auto& [name, v] : inputs.members()) {
        const core::InputSpec* spec = spec_of(name);
        if (spec && scalable(*spec))
            up.set(name, map_numbers(v, [](double x) { return x == 0.0 ? x : std::nextafter(x, INFINITY); }));
    }
    out.push_back(up);
    // Ties: every list, table and set of weights with all its numbers equal.
    Value ties = inputs;
    bool any_ties = false;
    for (const auto& [name, v] : inputs.members()) {
        const core::InputSpec* spec = spec_of(name);
        if (!spec || !scalable(*spec) || spec->type == "number") continue;
        if (auto first = first_nonzero(v)) {
            ties.set(name, map_numbers(v, [&](double) { return *first; }));
            any_ties = true;
        }
    }
    if (any_ties) out.push_back(ties);
    // Equal values: every single number equal to the first one.
    Value equal = inputs;
    std::optional<double> first;
    int singles = 0;
    for (const auto& [name, v] : inputs.members()) {
        const core::InputSpec* spec = spec_of(name);
        if (!spec || spec->type != "number" || !v.is_number()) continue;
        if (!first) first = v.as_double();
        equal.set(name, Value::number(*first));
        ++singles;
    }
    if (singles > 1) out.push_back(equal);
    // A count at its lower bound; a single number at zero.
    for (const auto& [name, v] : inputs.members()) {
        const core::InputSpec* spec = spec_of(name);
        if (!spec) continue;
        if (spec->type == "integer" && spec->min) {
            Value at = inputs;
            at.set(name, Value::number(spec->min->value));
            out.push_back(at);
        } else if (spec->type == "number" && v.is_number()) {
            Value at = inputs;
            at.set(name, Value::number(0.0));
            out.push_back(at);
        }
    }
    return out;
}

// Requests that once ended in a withheld answer although they have one (or
// should be refused in plain words): payoffs far from the game's value,
// flows and judgments written with every digit, rates far apart.
const std::map<std::string, std::vector<std::string>> kKnownHard = {
    {"zero_sum_2x2",
     {R"({"A":[[50000000,-50000000],[-70000000,70000000]]})", R"({"A":[[5,3],[4,1e15]]})",
      R"({"A":[[3,-1e15],[-2,5]]})"}},
    {"mixed_nash_2x2",
     {R"({"A":[[1000000,-8000000],[-5000000,40000000]],"B":[[-1000000,8000000],[5000000,-40000000]]})",
      R"({"A":[[4,-1],[-2,1]],"B":[[-1,2],[1000000000,-1]]})", R"({"A":[[4,-1],[-2,1]],"B":[[-1,2],[2147483647,-1]]})"}},
    {"max_flow",
     {R"({"edges":[["S","A",1.0000000000000002],["A","T",0.30000000000000004],["A","B",5],["B","T",5]],"source":"S","target":"T"})",
      R"({"edges":[["S","A",1.0000000000000002e-14],["S","B",6.0000000000000005e-15],["A","B",1.5000000000000002e-14],["A","T",5.000000000000001e-15],["B","T",1.0000000000000002e-14]],"source":"S","target":"T"})"}},
    {"ahp_priority_vector", {R"({"judgments":[2e-15,4e-15,2e-15]})", R"({"judgments":[2,5,2000000000000000.0]})"}},
    {"ahp_consistency_ratio", {R"({"judgments":[2e-15,4e-15,2e-15]})", R"({"judgments":[2,5,2000000000000000.0]})"}},
    {"machine_repair_queue", {R"({"N":5,"c":1,"lam":370000000000000.0,"mu":1.0})"}},
    {"mmck_finite_queue",
     {R"({"K":3,"c":1,"lam":2.0,"mu":3.0000000000000002e-15})", R"({"K":1200,"c":1,"lam":2.0,"mu":1.0})"}},
};

std::vector<Finding> Scan::run() {
    const core::Pack& pack = model_pack();
    procedure_ = core::find_procedure(pack.procedures, key_);
    if (!procedure_) return {{key_, "", "", "no such capability"}};
    for (const Value& form : pack.forms) {
        const Value* key = form.find("key");
        if (!key || !key->is_string() || key->str() != key_) continue;
        const Value* outcome = form.find("outcome");
        if (!outcome || outcome->str() != "SOLVED") continue;
        const Value& inputs = *form.find("inputs");
        scan_base(inputs, true);
        for (const Value& v : variants(inputs)) scan_base(v, false);
    }
    if (auto it = kKnownHard.find(key_); it != kKnownHard.end())
        for (const std::string& text : it->second) scan_base(*json::parse_json_text(text), true);
    return findings_;
}

std::vector<std::string> capability_keys() {
    std::vector<std::string> keys;
    for (const core::Procedure& p : model_pack().procedures) keys.push_back(p.key);
    return keys;
}

class ScaleScan : public ::testing::TestWithParam<std::string> {};

TEST_P(ScaleScan, AnsweredAndScaledAtEveryHonestScale) {
    Scan scan(GetParam());
    const std::vector<Finding> findings = scan.run();
    std::printf("%s: %zu requests, %zu groups judged by scaling, %zu answers compared (%zu not, their digits not "
                "kept), largest gap %.3g\n",
                GetParam().c_str(), scan.requests_, scan.judged_groups_, scan.compared_, scan.unkept_,
                scan.largest_gap_);
    const char* path = std::getenv("QZ_SCAN_FINDINGS");
    std::FILE* out = path && *path ? std::fopen(path, "a") : nullptr;
    for (const Finding& f : findings) {
        ADD_FAILURE() << f.why << "\n  " << f.request << "\n  -> " << f.outcome << ": " << f.message;
        if (out) {
            Value line = Value::object();
            line.set("request", Value::string(f.request));
            line.set("outcome", Value::string(f.outcome));
            line.set("message", Value::string(f.message));
            line.set("why", Value::string(f.why));
            std::fprintf(out, "%s\n", json::write_json(line).c_str());
        }
    }
    if (out) std::fclose(out);
}

INSTANTIATE_TEST_SUITE_P(EveryCapability, ScaleScan, ::testing::ValuesIn(capability_keys()),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

}  // namespace
}  // namespace qz::opt
