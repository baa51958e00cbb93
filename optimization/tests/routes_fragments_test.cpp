// The fragments of the network capabilities: each record matches its
// descriptor entry, the markup is what the typesetter takes, and every
// worked form and check variant answers and passes its check.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "capability_test_util.h"
#include "json/json.h"
#include "routes_test_util.h"
#include "topics/routes.h"

namespace qz::opt {
namespace {

using namespace routes_test;
using captest::read_fragment;
using captest::valid_math;
using rt::Value;

// A form's JSON input as the engine hands it to a body: edges as Tuples with
// Float weights, matrices as Lists of Float rows.
Value form_value(const std::string& type, const json::Value& v) {
    // Booleans and text come back as scalars. Any other type falls through to the nested loops
    // below, which read an array of arrays.
    if (type == "boolean") return boolean(v.as_bool());
    if (type == "text") return str(v.str());
    std::vector<Value> items;
    for (const json::Value& x : v.items()) {
        std::vector<Value> inner;
        // String cells stay Str and other cells are read as doubles, so the JSON edge ["A", "B",
        // 4] becomes the Tuple ('A', 'B', 4.0). An edge without a weight keeps two items.
        for (const json::Value& y : x.items()) inner.push_back(y.is_string() ? str(y.str()) : fl(*y.as_double()));
        items.push_back(type == "edges" ? rt::new_tuple(std::move(inner)) : rt::new_list(std::move(inner)));
    }
    return rt::new_list(std::move(items));
}

// Collecting into a set lets the record and the descriptor list their outputs in different orders
// and still compare equal.
std::set<std::string> symbols(const json::Value* arr) {
    std::set<std::string> out;
    for (const json::Value& x : arr->items()) out.insert(x.find("symbol")->str());
    return out;
}

TEST(RoutesFragments, RecordsFormsAndDescriptorEntries) {
    const struct {
        const char* key;
        Body body;
        Check check;
        int solved_forms;
    } caps[] = {
        {"shortest_path", shortest_path, check_shortest_path, 1},
        {"bellman_ford_shortest_path", bellman_ford_shortest_path, check_bellman_ford_shortest_path, 1},
        {"all_pairs_shortest_paths", all_pairs_shortest_paths, check_all_pairs_shortest_paths, 1},
        {"minimum_spanning_tree", minimum_spanning_tree, check_minimum_spanning_tree, 1},
        {"bipartite_matching", bipartite_matching, check_bipartite_matching, 1},
        {"max_weight_matching", max_weight_matching, check_max_weight_matching, 1},
        {"traveling_salesman", traveling_salesman, check_traveling_salesman, 1},
    };
    for (const auto& c : caps) {
        SCOPED_TRACE(c.key);
        const json::Value doc = read_fragment(c.key);
        ASSERT_TRUE(doc.is_object());
        const json::Value* proc = doc.find("procedure");
        ASSERT_TRUE(proc);
        EXPECT_EQ(proc->find("key")->str(), c.key);
        const std::set<std::string> outputs = symbols(proc->find("outputs"));
        // The primary output has to be one of the declared outputs.
        EXPECT_TRUE(outputs.count(proc->find("primary")->str()));
        const json::Value* cap = doc.find("descriptor")->find("cap");
        EXPECT_EQ(cap->find("name")->str(), proc->find("name")->str());
        EXPECT_EQ(symbols(cap->find("outputs")), outputs);
        EXPECT_TRUE(valid_math(*cap->find("math")));
        // The two lists are parallel: a condition without markup holds a null in its place, so the
        // lengths must agree.
        EXPECT_EQ(cap->find("cond_math")->items().size(), cap->find("conditions")->items().size());
        for (const json::Value& m : cap->find("cond_math")->items()) EXPECT_TRUE(m.is_null() || valid_math(m));
        for (const json::Value& run : cap->find("eq")->items()) EXPECT_LE(*run.items()[1].as_int64(), 2);

        // Bodies take their arguments by position, so this order decides which value lands in
        // which parameter.
        std::vector<std::pair<std::string, std::string>> inputs;  // symbol, type, in record order
        for (const json::Value& in : proc->find("inputs")->items())
            inputs.emplace_back(in.find("symbol")->str(), in.find("type")->str());
        for (const auto& [sym, pair] : cap->find("example")->members()) {
            bool declared = false;
            for (const auto& in : inputs) declared = declared || in.first == sym;
            EXPECT_TRUE(declared) << sym;
        }

        int solved = 0;
        for (const json::Value& form : doc.find("forms")->items()) {
            SCOPED_TRACE(form.find("q")->str());
            // A form with another outcome must carry no key, and neither the body nor the check
            // runs for it.
            if (form.find("outcome")->str() != "SOLVED") {
                EXPECT_EQ(form.find("key"), nullptr);
                continue;
            }
            ++solved;
            // The form's own inputs and those of its check variants go through the same run below.
            std::vector<const json::Value*> variants = {form.find("inputs")};
            for (const json::Value& chk : form.find("checks")->items()) variants.push_back(chk.find("inputs"));
            for (const json::Value* ins : variants) {
                std::vector<Value> args;
                std::vector<std::pair<Value, Value>> given;
                // One loop fills both the positional arguments for the body and the named Dict for
                // the check, so the two see the same values. Each variant has to give all the
                // declared inputs, because the lookup is dereferenced directly.
                for (const auto& [sym, type] : inputs) {
                    Value v = form_value(type, *ins->find(sym));
                    args.push_back(v);
                    given.emplace_back(str(sym), v);
                }
                rt::PyResult r = c.body(args);
                ASSERT_TRUE(r.ok()) << r.error().message;
                // An error of the check arrives here as NaN, which compares false with the bound
                // and so fails the test too.
                EXPECT_LE(residual(c.check, rt::new_dict(std::move(given)), r.value()), 1e-9);
            }
        }
        // Without this count, a record whose forms had all lost the SOLVED outcome would pass with
        // nothing run.
        EXPECT_EQ(solved, c.solved_forms);
    }
}

}  // namespace
}  // namespace qz::opt
