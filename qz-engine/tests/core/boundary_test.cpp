/*
 * Checks both directions of the boundary between runtime values and the outside world. The outward
 * tests turn a runtime value into a JSON value and compare the written text, so they cover
 * conversion and writer together. They pin which values have no JSON form and become null, and how
 * containers, cycles and symbolic expressions come out. The inward test wraps already coerced
 * inputs, converts them to runtime values and compares their display text, which shows the
 * difference between 2.0 and 2.
 */
#include "core/boundary.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "runtime/text.h"
#include "symbolic/sym.h"

using namespace qz::rt;
using qz::core::input_to_value;
using qz::core::value_to_json;
using qz::core::float_list;
namespace core = qz::core;

namespace {

std::string js(const Value& v) { return qz::json::write_json(value_to_json(v)); }

}  // namespace

TEST(Boundary, ScalarsToJson) {
    const double inf = std::numeric_limits<double>::infinity();
    mpz_class p100 = mpz_class(1) << 100;
    mpz_class e4300;
    // Ten to the power 4300 has 4301 digits. It must come out as null, while the 31 digits of two
    // to the power 100 are written in full.
    mpz_ui_pow_ui(e4300.get_mpz_t(), 10, 4300);
    struct Case {
        Value v;
        const char* want;
    } cases[] = {
        {Value::none(), "null"},
        {Value::boolean(true), "true"},
        {Value::integer(-7), "-7"},
        {Value::from_mpz(p100), "1267650600228229401496703205376"},
        {Value::from_mpz(e4300), "null"},
        {Value::flt(-0.0), "0.0"},
        {Value::flt(2.5), "2.5"},
        {Value::flt(std::nan("")), "null"},
        {Value::flt(-inf), "null"},
        {Value::complex(1, -0.0), "{\"re\":1.0,\"im\":0.0}"},
        {Value::complex(0, inf), "{\"re\":0.0,\"im\":null}"},
        {Value::fraction(Rational(1, 3)), "0.3333333333333333"},
        {new_str("é\"x"), "\"é\\\"x\""},
        {make_function([](std::span<const Value>) -> PyResult { return Value::none(); }), "null"},
    };
    // The negative zeros in the table, alone or as an imaginary part, must lose their sign. A
    // non-finite part of a complex value becomes null without dropping the other part.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.want);
        EXPECT_EQ(js(c.v), c.want);
    }
}

TEST(Boundary, ContainersToJson) {
    EXPECT_EQ(js(new_tuple({Value::integer(1), new_str("a")})), "[1,\"a\"]");
    // The set is written in insertion order, 3 before 1, not sorted.
    EXPECT_EQ(js(new_set({Value::integer(3), Value::integer(1)})), "[3,1]");
    // JSON keys are text, so the integer key 1 and the string key "1" collide. One member is left
    // and it holds the later value.
    EXPECT_EQ(js(new_dict({{Value::integer(1), new_str("x")}, {new_str("1"), new_str("y")}})), "{\"1\":\"y\"}");
    EXPECT_EQ(js(new_dict({{new_str("b"), new_list({})}, {Value::flt(0.5), Value::none()}})),
              "{\"b\":[],\"0.5\":null}");
    // A list that contains itself has no JSON form at the repeated place.
    Value self = new_list({Value::integer(1)});
    // The list now holds a reference to itself, so a conversion that did not watch for cycles
    // would never end.
    self.as_list().items.push_back(self);
    EXPECT_EQ(js(self), "[1,null]");
    self.as_list().items.clear();  // break the cycle so the list is freed
    // The same list twice side by side is not a cycle.
    Value inner = new_list({Value::integer(2)});
    EXPECT_EQ(js(new_list({inner, inner})), "[[2],[2]]");
}

TEST(Boundary, SymbolicToJson) {
    using namespace qz::sym;
    Value two_pi = expr_to_value(make_mul({make_number(Rational(2)), make_constant(SymKind::Pi)}));
    EXPECT_EQ(js(two_pi), "6.283185307179586");
    Value x1 = expr_to_value(make_add({make_symbol("x"), make_number(Rational(1))}));
    qz::json::Value j = value_to_json(x1);
    ASSERT_TRUE(j.is_string());
    // An expression with a free symbol has no numeric value, so it is written as its printed text,
    // whereas 2 pi above is evaluated to a double.
    EXPECT_EQ(j.str(), "x + 1");
    EXPECT_EQ(j.str(), print_expression(expr_of(x1)));
}

TEST(Boundary, InputsToValues) {
    using CI = core::CoercedInput;
    // The tag only labels the call for the reader. The type of the data picks the alternative
    // inside CoercedInput.
    auto v = [](CI::Tag, auto data) { return input_to_value(CI{data}); };
    EXPECT_EQ(display_value(v(CI::Tag::Number, CI::Number{2.0})), "2.0");
    Value seven = v(CI::Tag::Integer, CI::Integer{7});
    EXPECT_TRUE(seven.is(Kind::Int));
    EXPECT_EQ(seven.as_int(), 7);
    EXPECT_EQ(display_value(v(CI::Tag::Text, CI::Text{"hi"})), "'hi'");
    EXPECT_EQ(display_value(v(CI::Tag::Boolean, CI::Boolean{false})), "False");
    EXPECT_EQ(display_value(v(CI::Tag::Vector, CI::Vector{{}})), "[]");
    EXPECT_EQ(display_value(v(CI::Tag::Vector, CI::Vector{{1, 2.5}})), "[1.0, 2.5]");
    Value m = v(CI::Tag::Matrix, CI::Matrix{{{1, 2}, {3, 4}}});
    EXPECT_EQ(display_value(m), "[[1.0, 2.0], [3.0, 4.0]]");
    // Each row must be a list object of its own, or changing one row would change the other.
    EXPECT_NE(m.as_list().items[0].object(), m.as_list().items[1].object());
    Value e = v(CI::Tag::Edges, CI::Edges{{core::Edge{"A", "B", 4.0}, core::Edge{"B", "C", std::nullopt}}});
    EXPECT_EQ(display_value(e), "[('A', 'B', 4.0), ('B', 'C')]");
}
