// The capability fragments of the integer-programming group: records that
// match their dispatch rows, descriptor entries the window can show, and
// worked forms that answer (every variant included) and pass their checks.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>

#include "capability_test_util.h"
#include "checked.h"
#include "dispatch.h"
#include "ip_test_util.h"
#include "json/json.h"

namespace qz::opt {
namespace {

using namespace iptest;
using captest::input_value;
using captest::read_fragment;

// Checks the shape of a markup tree by recursion: a node is an array whose first item is a string
// tag, and the tag fixes what must follow. An unknown tag or a wrong operand fails its node, and
// the failure travels up to the root. For ["^", ["i", "x"], ["s", 2]] n is 2, both operands pass
// as nodes of their own, and the whole is accepted.
bool markup(const json::Value& v) {
    if (!v.is_array() || v.items().empty() || !v.items()[0].is_string()) return false;
    const std::string& k = v.items()[0].str();
    const auto& a = v.items();
    // The tag is not counted. The test for an empty array above keeps this unsigned subtraction
    // from wrapping.
    const size_t n = a.size() - 1;
    if (k == "g") {
        if (n < 1 || !a[1].is_array()) return false;
        for (const json::Value& c : a[1].items())
            if (!markup(c)) return false;
        return true;
    }
    if (k == "i" || k == "n" || k == "o" || k == "p" || k == "r") return n == 1 && a[1].is_string();
    if (k == "s") return n == 1 && a[1].is_number();
    if (k == "^" || k == "_") return n == 2 && markup(a[1]) && markup(a[2]);
    if (k == "^_") return n == 3 && markup(a[1]) && markup(a[2]) && markup(a[3]);
    if (k == "d") return n == 3 && a[1].is_string() && a[2].is_string() && markup(a[3]);
    // Either of the last two operands may be null, but its place must still be filled, since n has
    // to be 3.
    if (k == "L") return n == 3 && a[1].is_string() && (a[2].is_null() || markup(a[2])) && (a[3].is_null() || markup(a[3]));
    return false;
}

// Runs the row's body and check on one set of form inputs; the refusal
// message, or "" for a certified answer.
std::string solve(const DispatchRow& row, const json::Value& inputs) {
    // Two views of the same inputs are built: args holds a value for every declared input in row
    // order, while given holds just the ones the form supplied, under their symbols, for the
    // check.
    std::vector<Value> args;
    std::vector<std::pair<Value, Value>> given;
    for (const DispatchArg& a : row.inputs()) {
        const json::Value* v = inputs.find(std::string(a.symbol));
        args.push_back(v ? input_value(*v) : default_value(a));
        if (v) given.emplace_back(rt::new_str(a.symbol), input_value(*v));
    }
    // The fixed flag goes in after the loop because the body takes its arguments by position, with
    // the flag behind the declared inputs.
    if (row.fixed != FixedArg::Nothing) args.push_back(Value::boolean(row.fixed == FixedArg::True));
    const rt::PyResult r = row.body(args);
    if (!r.ok()) return refusal(r);
    const double res = residual(checked(row.check, rt::new_dict(std::move(given)), r.value()));
    // A NaN residual fails this comparison too, so it comes back as text and not as a certified
    // answer.
    return res <= 1e-9 ? "" : "residual " + std::to_string(res);
}

// Whether a matrix input holds the number 2 (absent: no).
bool contains_two(const json::Value* m) {
    if (!m) return false;
    for (const json::Value& row : m->items())
        for (const json::Value& e : row.items())
            if (e.is_number() && *e.as_double() == 2.0) return true;
    return false;
}

// A failed ASSERT leaves the whole test, so the remaining keys are not tried, while a failed
// EXPECT lets the loop go on. The asserts therefore stand before pointers that later steps
// dereference.
TEST(IpFragments, RecordsDescriptorsAndWorkedForms) {
    const char* keys[] = {"knapsack_01", "knapsack_unbounded", "set_cover", "integer_program",
                          "bin_packing", "facility_location", "graph_coloring", "minimum_vertex_cover"};
    for (const char* key : keys) {
        SCOPED_TRACE(key);
        const json::Value doc = read_fragment(key);
        ASSERT_TRUE(doc.is_object());
        const json::Value* proc = doc.find("procedure");
        ASSERT_TRUE(proc);
        EXPECT_EQ(proc->find("key")->str(), key);
        const DispatchRow* row = find_dispatch_row(key);
        ASSERT_TRUE(row && row->body && row->check);
        std::vector<std::string> symbols, declared;
        for (const json::Value& in : proc->find("inputs")->items()) symbols.push_back(in.find("symbol")->str());
        for (const DispatchArg& a : row->inputs()) declared.emplace_back(a.symbol);
        // Order counts here as well as spelling, because solve hands the body its arguments in the
        // row's order.
        EXPECT_EQ(symbols, declared);
        std::vector<std::string> outputs;
        for (const json::Value& o : proc->find("outputs")->items()) outputs.push_back(o.find("symbol")->str());
        EXPECT_NE(std::find(outputs.begin(), outputs.end(), proc->find("primary")->str()), outputs.end());

        const json::Value* cap = doc.find("descriptor")->find("cap");
        ASSERT_TRUE(cap);
        EXPECT_EQ(cap->find("name")->str(), proc->find("name")->str());
        std::vector<std::string> shown_outputs;
        for (const json::Value& o : cap->find("outputs")->items()) shown_outputs.push_back(o.find("symbol")->str());
        EXPECT_EQ(shown_outputs, outputs);
        EXPECT_TRUE(markup(*cap->find("math")));
        for (const json::Value& run : cap->find("eq")->items()) EXPECT_LE(*run.items()[1].as_int64(), 2);
        // The cond_math list is optional. When present it runs parallel to conditions, and a null
        // entry holds the place of a condition without markup.
        if (const json::Value* cm = cap->find("cond_math")) {
            ASSERT_TRUE(cm->is_array());
            ASSERT_EQ(cm->items().size(), cap->find("conditions")->items().size());
            for (const json::Value& m : cm->items()) EXPECT_TRUE(m.is_null() || markup(m));
        }
        // The example may leave inputs out, but it may not name one the row does not declare.
        for (const auto& [sym, pair] : cap->find("example")->members())
            EXPECT_NE(std::find(declared.begin(), declared.end(), sym), declared.end()) << sym;
        const json::Value* explain = doc.find("descriptor")->find("explain");
        for (const char* t : {"short", "standard"}) {
            const std::string& text = explain->find(t)->str();
            // The marker "{out:" is five characters long, so the symbol starts at p + 5 and ends
            // before the brace. In "{out:x}" with p = 0 the brace is at 6, the length is 6 - 0 - 5
            // = 1, and the symbol is "x".
            for (size_t p = text.find("{out:"); p != std::string::npos; p = text.find("{out:", p + 1))
                EXPECT_NE(std::find(outputs.begin(), outputs.end(), text.substr(p + 5, text.find('}', p) - p - 5)), outputs.end());
        }

        for (const json::Value& form : doc.find("forms")->items()) {
            SCOPED_TRACE(form.find("q")->str());
            // A form with another outcome must carry no key, and it is skipped before its inputs
            // are read.
            if (form.find("outcome")->str() != "SOLVED") {
                EXPECT_EQ(form.find("key"), nullptr);
                continue;
            }
            EXPECT_EQ(form.find("key")->str(), key);
            EXPECT_EQ(solve(*row, *form.find("inputs")), "");
            // Each variant is solved afresh from its own inputs, so a form passes only if its
            // variants do too.
            for (const json::Value& chk : form.find("checks")->items()) {
                const std::string got = solve(*row, *chk.find("inputs"));
                // The set-cover variants with a 2 in the matrix are refused.
                if (contains_two(chk.find("inputs")->find("sets")))
                    EXPECT_EQ(got, "the incidence matrix must contain only 0 and 1");
                else
                    EXPECT_EQ(got, "") << chk.find("q")->str();
            }
        }
    }
}

}  // namespace
}  // namespace qz::opt
