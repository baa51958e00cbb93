// Every capability fragment (assets/capabilities/<key>.json), checked by one
// table: the fragments are exactly the capabilities of the dispatch table;
// each descriptor entry agrees with its record (name, outputs, conditions,
// first question, example inputs, template placeholders, equation runs, one
// condition formula per condition); and every worked form, check variant and
// descriptor example answers through solve, except the check variants that
// the table lists as refused on purpose, which are refused for the stated
// reason. The formula trees themselves are checked when the documents are
// assembled.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "core/engine.h"
#include "core/explain.h"
#include "core/outcome.h"
#include "core/records.h"
#include "dispatch.h"
#include "json/json.h"
#include "model.h"

namespace qz::opt {
namespace {

// Check variants that their capability refuses on purpose: how many, and
// the reason its message gives.
struct Refused {
    size_t count;
    const char* reason;
};

const std::map<std::string, Refused> kRefused = {
    // A 2 in place of a 1 of the incidence matrix.
    {"set_cover", {6, "the incidence matrix must contain only 0 and 1"}},
    // The arrival rate raised to the service rate.
    {"mm1_queue", {1, "the queue is unstable"}},
    // Three servers with room for two.
    {"mmck_finite_queue", {1, "need 1 <= servers <= system capacity"}},
    // A mean service time of 2 at the arrival rate 0.5.
    {"mg1_pollaczek_khinchine", {2, "the queue is unstable"}},
    // One probability changed, so that they no longer sum to 1.
    {"newsvendor_discrete", {4, "the probabilities must be >= 0 and sum to 1"}},
    // The demand-raising variants ask for more than the sources hold.
    {"transportation_problem", {6, "total supply is less than total demand: the demand cannot be met"}},
    // A transition row changed so that it sums to 2.
    {"mdp_discounted", {8, "every transition row must be probabilities summing to 1"}},
    // One off-diagonal entry of Q changed, so that Q is not symmetric.
    {"unconstrained_quadratic_min", {2, "Q must be symmetric"}},
    {"steepest_descent_step", {2, "Q must be symmetric"}},
    {"equality_constrained_qp", {2, "Q must be symmetric"}},
};

std::string read_text(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    EXPECT_TRUE(in) << path;
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// The texts of a list, or of one member of each of its objects.
std::vector<std::string> texts(const json::Value* list, const char* member = nullptr) {
    std::vector<std::string> out;
    if (!list || !list->is_array()) {
        ADD_FAILURE() << "not a list";
        return out;
    }
    for (const json::Value& x : list->items()) {
        const json::Value* t = member ? x.find(member) : &x;
        EXPECT_TRUE(t && t->is_string()) << json::write_json(x);
        if (t && t->is_string()) out.push_back(t->str());
    }
    return out;
}

bool contains(const std::vector<std::string>& list, const std::string& s) {
    return std::find(list.begin(), list.end(), s) != list.end();
}

// The outcome name and message of solving `key` on JSON inputs, as a request
// gives them.
std::pair<std::string, std::string> solve_with(const std::string& key, const json::Value& inputs) {
    json::Value req = json::Value::object();
    req.add("key", json::Value::string(key));
    req.add("inputs", inputs);
    auto request = core::parse_solve_request(json::write_json(req), core::RequestStep::Compute);
    if (!request) return {"unreadable request", request.error()};
    const core::SolveResult r = core::solve(model_pack(), request->key, request->inputs, request->target);
    return {std::string(core::outcome_name(r.outcome)), r.message};
}

// The descriptor entry against the record of the same fragment.
void check_descriptor(const json::Value& proc, const json::Value& descriptor) {
    const std::vector<std::string> inputs = texts(proc.find("inputs"), "symbol");
    const std::vector<std::string> outputs = texts(proc.find("outputs"), "symbol");
    // Outputs a template may name: the declared ones and the names their
    // meanings give for the answer's other form ("... otherwise path_example)").
    std::vector<std::string> answer_names = outputs;
    for (const std::string& meaning : texts(proc.find("outputs"), "meaning")) {
        const size_t at = meaning.find("otherwise ");
        if (at == std::string::npos) continue;
        const size_t from = at + 10, to = meaning.find_first_of(") ,;", from);
        answer_names.push_back(meaning.substr(from, to == std::string::npos ? std::string::npos : to - from));
    }
    const json::Value* cap = descriptor.find("cap");
    ASSERT_TRUE(cap && cap->is_object());
    EXPECT_EQ(cap->find("name")->str(), proc.find("name")->str());
    EXPECT_EQ(texts(cap->find("outputs"), "symbol"), outputs);
    EXPECT_EQ(texts(cap->find("conditions")), texts(proc.find("assumptions")));
    EXPECT_EQ(cap->find("question")->str(), texts(proc.find("questions")).at(0));
    for (const json::Value& run : cap->find("eq")->items()) {
        ASSERT_TRUE(run.is_array() && run.items().size() == 2) << json::write_json(run);
        EXPECT_TRUE(run.items()[0].is_string());
        const auto style = run.items()[1].as_int64();
        EXPECT_TRUE(style && *style >= 0 && *style <= 2) << json::write_json(run);
    }
    if (const json::Value* cm = cap->find("cond_math")) {
        EXPECT_EQ(cm->items().size(), cap->find("conditions")->items().size());
    }
    for (const auto& [symbol, pair] : cap->find("example")->members()) {
        EXPECT_TRUE(contains(inputs, symbol)) << symbol;
        EXPECT_EQ(texts(&pair).size(), 2u) << symbol;
    }

    // Placeholders: {in:x} an input, {out:x} an answer name, {val:x} either; the
    // choices {if:x|..} and {one:x|..} look x up as {val:x} does. A "{" that
    // starts neither is a fault in a built-in template.
    const json::Value* explain = descriptor.find("explain");
    if (!explain || explain->is_null()) return;
    for (const char* which : {"short", "standard"}) {
        const json::Value* t = explain->find(which);
        ASSERT_TRUE(t && t->is_string() && !t->str().empty()) << which;
        const std::string& text = t->str();
        const auto names = core::template_names(text);
        EXPECT_EQ(names.size(), size_t(std::count(text.begin(), text.end(), '{'))) << which << ": " << text;
        for (const auto& [kind, symbol] : names) {
            const bool known = kind == "in"    ? contains(inputs, symbol)
                               : kind == "out" ? contains(answer_names, symbol)
                               : kind == "val" || kind == "if" || kind == "one"
                                   ? contains(inputs, symbol) || contains(answer_names, symbol)
                                   : false;
            EXPECT_TRUE(known) << which << ": {" << kind << ":" << symbol << "}";
        }
    }
}

// Every form: keyless forms carry a question and an outcome other than
// SOLVED; keyed forms answer, and so do their check variants but the ones
// refused on purpose.
void check_forms(const std::string& key, const json::Value& proc, const json::Value& forms) {
    const std::vector<std::string> inputs = texts(proc.find("inputs"), "symbol");
    const auto refused_here = kRefused.find(key);
    size_t refused = 0;
    for (const json::Value& form : forms.items()) {
        const std::string& q = form.find("q")->str();
        SCOPED_TRACE(q);
        const std::string& outcome = form.find("outcome")->str();
        if (!form.find("key")) {
            EXPECT_NE(outcome, "SOLVED");
            EXPECT_EQ(form.find("inputs"), nullptr);
            continue;
        }
        EXPECT_EQ(form.find("key")->str(), key);
        ASSERT_EQ(outcome, "SOLVED");
        std::vector<const json::Value*> variants = {&form};
        for (const json::Value& chk : form.find("checks")->items()) variants.push_back(&chk);
        for (const json::Value* variant : variants) {
            const json::Value* given = variant->find("inputs");
            ASSERT_TRUE(given && given->is_object());
            for (const auto& [symbol, v] : given->members()) EXPECT_TRUE(contains(inputs, symbol)) << symbol;
            const auto [got, message] = solve_with(key, *given);
            if (got == "SOLVED") continue;
            const bool on_purpose = variant != &form && refused_here != kRefused.end() && got == "INVALID_INPUT" &&
                                    message.find(refused_here->second.reason) != std::string::npos;
            EXPECT_TRUE(on_purpose) << got << ": " << message << " <- " << variant->find("q")->str();
            refused += on_purpose;
        }
    }
    EXPECT_EQ(refused, refused_here == kRefused.end() ? 0 : refused_here->second.count);
}

// The descriptor's example values, as the window fills the fields with them.
void check_example(const std::string& key, const json::Value& descriptor) {
    json::Value inputs = json::Value::object();
    for (const auto& [symbol, pair] : descriptor.find("cap")->find("example")->members())
        inputs.add(symbol, pair.items().at(0));
    const auto [got, message] = solve_with(key, inputs);
    EXPECT_EQ(got, "SOLVED") << "the example: " << message;
}

TEST(Fragments, EveryFragmentAgreesWithItsRecordAndAnswers) {
    std::set<std::string> files, rows;
    for (const auto& entry : std::filesystem::directory_iterator(QZ_SOURCE_DIR "/assets/capabilities"))
        if (entry.path().extension() == ".json") files.insert(entry.path().stem().string());
    for (const DispatchRow& row : dispatch_table()) rows.insert(std::string(row.key));
    EXPECT_EQ(files, rows);
    for (const auto& [key, refused] : kRefused) EXPECT_TRUE(files.count(key)) << key;

    for (const std::string& key : files) {
        SCOPED_TRACE(key);
        auto doc = json::parse_json_text(read_text(QZ_SOURCE_DIR "/assets/capabilities/" + key + ".json"));
        ASSERT_TRUE(doc.ok()) << doc.error();
        const json::Value* proc = doc->find("procedure");
        ASSERT_TRUE(proc && proc->is_object());
        for (const char* f : {"name", "topic", "method", "primary", "structured_example"}) {
            const json::Value* v = proc->find(f);
            EXPECT_TRUE(v && v->is_string() && !v->str().empty()) << f;
        }
        EXPECT_TRUE(contains(texts(proc->find("outputs"), "symbol"), proc->find("primary")->str()));
        const json::Value* descriptor = doc->find("descriptor");
        ASSERT_TRUE(descriptor);
        check_descriptor(*proc, *descriptor);
        const json::Value* forms = doc->find("forms");
        ASSERT_TRUE(forms && forms->is_array());
        check_forms(key, *proc, *forms);
        check_example(key, *descriptor);
    }
}

}  // namespace
}  // namespace qz::opt
