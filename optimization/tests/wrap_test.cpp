#include "wrap.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>

#include "json/json.h"
#include "kit/exact.h"
#include "runtime/text.h"

namespace qz::opt {
namespace {

using core::NativeOutcome;
using rt::PyError;
using rt::Value;

int check_calls = 0;
Value seen_inputs;
Value check_answer;

rt::PyResult answering_check(const Value& inputs, const Value&) {
    ++check_calls;
    seen_inputs = inputs;
    return check_answer;
}
rt::PyResult raising_check(const Value&, const Value&) { return PyError::key("'s'"); }
rt::PyResult throwing_check(const Value&, const Value&) { throw rt::PyException{PyError::zero_division()}; }

// The error the two checks below return or throw.
PyError check_error = PyError::zero_division();
rt::PyResult returns_error(const Value&, const Value&) { return check_error; }
rt::PyResult throws_error(const Value&, const Value&) { throw rt::PyException{check_error}; }

Value dict(std::vector<std::pair<std::string, Value>> pairs) {
    std::vector<std::pair<Value, Value>> items;
    for (auto& [k, v] : pairs) items.emplace_back(rt::new_str(k), std::move(v));
    return rt::new_dict(std::move(items));
}

class WrapTest : public ::testing::Test {
protected:
    void SetUp() override {
        check_calls = 0;
        seen_inputs = Value();
        check_answer = Value::flt(0.0);
        unsetenv("QZ_DEBUG");
        inputs["p"] = core::CoercedInput{core::CoercedInput::Number{2.5}};
        inputs["edges"] = core::CoercedInput{core::CoercedInput::Edges{{{"A", "B", 4.0}}}};
    }
    void TearDown() override { unsetenv("QZ_DEBUG"); }

    // Wraps with QZ_DEBUG set (to the empty text) and returns what was
    // reported on standard error.
    std::string reports(rt::PyResult result, Check check, NativeOutcome* out = nullptr) {
        setenv("QZ_DEBUG", "", 1);
        clear_range_flags();  // as the dispatcher does before each body
        ::testing::internal::CaptureStderr();
        NativeOutcome o = wrap_result(std::move(result), inputs, check);
        std::string text = ::testing::internal::GetCapturedStderr();
        if (out) *out = std::move(o);
        return text;
    }

    core::InputMap inputs;
};

TEST_F(WrapTest, BodyErrors) {
    NativeOutcome o = wrap_result(PyError::value("give at least one edge"), inputs, answering_check);
    EXPECT_EQ(o.tag, NativeOutcome::Tag::InvalidInput);
    EXPECT_EQ(o.message, "give at least one edge");
    EXPECT_EQ(check_calls, 0);

    EXPECT_EQ(reports(PyError::value("bad"), answering_check), "");
    EXPECT_EQ(reports(PyError::zero_division(), answering_check, &o), "internal error: ZeroDivision\n");
    EXPECT_EQ(o.tag, NativeOutcome::Tag::NoAnswer);
    EXPECT_EQ(reports(PyError::type("a number is required"), answering_check),
              "internal error: Type(\"a number is required\")\n");
    EXPECT_EQ(reports(rt::new_list({}), answering_check, &o), "");
    EXPECT_EQ(o.tag, NativeOutcome::Tag::NoAnswer);
    EXPECT_EQ(check_calls, 0);
}

// Numbers beyond the double range are the inputs' size: refused in plain
// words, with no check run. A ZeroDivision counts as such only after the
// floating-point flags saw an overflow or underflow.
TEST_F(WrapTest, NumbersBeyondTheRangeAreRefusedInPlainWords) {
    const double inf = std::numeric_limits<double>::infinity();
    rt::Rational huge(1);
    huge <<= 1100;
    const Value beyond[] = {
        Value::flt(inf), Value::flt(-inf), Value::flt(std::nan("")), Value::fraction(huge),
        rt::new_list({Value::flt(1.0), Value::flt(inf)}), rt::new_tuple({Value::complex(1.0, inf)}),
        dict({{"inner", Value::flt(-inf)}}),
    };
    for (const Value& v : beyond) {
        SCOPED_TRACE(static_cast<int>(v.kind()));
        NativeOutcome o = wrap_result(dict({{"x", Value::flt(1.0)}, {"y", v}}), inputs, answering_check);
        EXPECT_EQ(o.tag, NativeOutcome::Tag::InvalidInput);
        EXPECT_EQ(o.message, kit::kOutOfRange);
    }
    EXPECT_EQ(check_calls, 0);

    NativeOutcome o = wrap_result(PyError::overflow(), inputs, answering_check);
    EXPECT_EQ(o.tag, NativeOutcome::Tag::InvalidInput);
    EXPECT_EQ(o.message, kit::kOutOfRange);

    clear_range_flags();
    EXPECT_EQ(wrap_result(PyError::zero_division(), inputs, answering_check).tag, NativeOutcome::Tag::NoAnswer);
    volatile double tiny = 1e-200;
    volatile double product = tiny * tiny;  // underflows to 0
    EXPECT_EQ(product, 0.0);
    o = wrap_result(PyError::zero_division(), inputs, answering_check);
    EXPECT_EQ(o.tag, NativeOutcome::Tag::InvalidInput);
    EXPECT_EQ(o.message, kOutOfRangeStep);
    clear_range_flags();
    volatile double big = 1e308;
    volatile double twice = big * 10;  // overflows to inf
    EXPECT_TRUE(std::isinf(twice));
    EXPECT_EQ(wrap_result(PyError::zero_division(), inputs, answering_check).tag, NativeOutcome::Tag::InvalidInput);
    clear_range_flags();
    // Large but finite numbers, big integers included, are answers.
    rt::Rational large(1);
    large <<= 1000;
    o = wrap_result(dict({{"x", Value::flt(1.7976931348623157e308)}, {"n", Value::fraction(large)}}), inputs,
                    answering_check);
    EXPECT_EQ(o.tag, NativeOutcome::Tag::Answer);
    EXPECT_EQ(check_calls, 1);
}

TEST_F(WrapTest, AnswerPairsInInsertionOrderAndFreshInputs) {
    Value result = dict({{"x", rt::new_list({Value::flt(-0.0), Value::integer(3)})}, {"optimal_value", Value::flt(36.0)}});
    NativeOutcome o = wrap_result(result, inputs, answering_check);
    ASSERT_EQ(o.tag, NativeOutcome::Tag::Answer);
    ASSERT_EQ(o.answer.size(), 2u);
    EXPECT_EQ(o.answer[0].first, "x");
    EXPECT_EQ(json::write_json(o.answer[0].second), "[0.0,3]");
    EXPECT_EQ(o.answer[1].first, "optimal_value");
    EXPECT_EQ(o.residual, 0.0);
    EXPECT_EQ(check_calls, 1);
    // Exactly the given inputs, converted afresh.
    EXPECT_EQ(rt::display_value(seen_inputs), "{'edges': [('A', 'B', 4.0)], 'p': 2.5}");

    o = wrap_result(dict({}), inputs, answering_check);
    EXPECT_EQ(o.tag, NativeOutcome::Tag::Answer);
    EXPECT_TRUE(o.answer.empty());
    EXPECT_EQ(check_calls, 2);
}

TEST_F(WrapTest, ResidualsAndReports) {
    struct Case {
        Value answer;
        double residual;
        const char* reported;
    } cases[] = {
        {Value::boolean(true), 1.0, "check failed: residual 1\n"},
        {Value::none(), NAN, "check error: Type(\"a number is required\")\ncheck failed: residual NaN\n"},
        {Value::flt(1e-9), 1e-9, ""},
        {Value::flt(1.5e-9), 1.5e-9, "check failed: residual 0.0000000015\n"},
        {Value::integer(0), 0.0, ""},
        {[] {
             rt::Rational q(1, 3);
             return Value::fraction(q);
         }(),
         0.3333333333333333, "check failed: residual 0.3333333333333333\n"},
    };
    for (const Case& c : cases) {
        check_answer = c.answer;
        NativeOutcome o;
        EXPECT_EQ(reports(dict({{"v", Value::integer(1)}}), answering_check, &o), c.reported);
        ASSERT_EQ(o.tag, NativeOutcome::Tag::Answer);
        if (std::isnan(c.residual)) EXPECT_TRUE(std::isnan(o.residual));
        else EXPECT_EQ(o.residual, c.residual);
    }
    NativeOutcome o;
    EXPECT_EQ(reports(dict({}), raising_check, &o), "check error: Key(\"'s'\")\ncheck failed: residual NaN\n");
    EXPECT_TRUE(std::isnan(o.residual));
    EXPECT_EQ(reports(dict({}), throwing_check, &o), "check error: ZeroDivision\ncheck failed: residual NaN\n");
    EXPECT_TRUE(std::isnan(o.residual));

    // Without QZ_DEBUG nothing is written.
    unsetenv("QZ_DEBUG");
    ::testing::internal::CaptureStderr();
    o = wrap_result(PyError::zero_division(), inputs, answering_check);
    o = wrap_result(dict({}), inputs, raising_check);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
}

// A check that fails, or errors, after the body or the check itself left the
// double range (an overflow, underflow or invalid operation on the thread's
// flags, an infinite or NaN residual, an Overflow error) refuses in plain
// words; with no such sign a failed check stays an answer whose residual the
// engine withholds as a failed check, and a passed check is shown whatever
// the flags say.
volatile double range_operand = 0.0;
rt::PyResult overflowing_check(const Value&, const Value&) {
    range_operand = 1e308;
    range_operand = range_operand * 10.0;
    return Value::flt(1.0);
}
rt::PyResult underflowing_check(const Value&, const Value&) {
    range_operand = 1e-200;
    range_operand = range_operand * 1e-200;
    return Value::flt(0.5);
}
rt::PyResult invalid_check(const Value&, const Value&) {
    range_operand = std::numeric_limits<double>::infinity();
    return Value::flt(range_operand - range_operand);
}
rt::PyResult infinite_check(const Value&, const Value&) { return Value::flt(HUGE_VAL); }
rt::PyResult overflow_error_check(const Value&, const Value&) { return PyError::overflow(); }
rt::PyResult underflowing_passed_check(const Value&, const Value&) {
    range_operand = 1e-200;
    range_operand = range_operand * 1e-200;
    return Value::flt(0.0);
}

TEST_F(WrapTest, FailedChecksAfterTheRangeWasLeftAreRefusedInPlainWords) {
    const Check refused[] = {overflowing_check, underflowing_check, invalid_check, infinite_check,
                             overflow_error_check};
    for (Check check : refused) {
        NativeOutcome o;
        const std::string text = reports(dict({{"v", Value::integer(1)}}), check, &o);
        EXPECT_EQ(o.tag, NativeOutcome::Tag::InvalidInput) << text;
        EXPECT_EQ(o.message, kOutOfRangeStep);
        EXPECT_NE(text.find("out of range: the check failed after a step left the range\n"), std::string::npos) << text;
    }
    // The body's own range flags count as well: each flag on its own.
    check_answer = Value::flt(0.25);
    for (double operand : {1e308, 1e-200, -1.0}) {
        clear_range_flags();
        range_operand = operand;
        if (operand > 1.0) range_operand = range_operand * 10.0;
        else if (operand > 0.0) range_operand = range_operand * operand;
        else range_operand = std::sqrt(range_operand);
        NativeOutcome o = wrap_result(dict({{"v", Value::integer(1)}}), inputs, answering_check);
        EXPECT_EQ(o.tag, NativeOutcome::Tag::InvalidInput) << operand;
        EXPECT_EQ(o.message, kOutOfRangeStep);
    }
    // A passed check is an answer whatever the flags say.
    NativeOutcome o;
    reports(dict({{"v", Value::integer(1)}}), underflowing_passed_check, &o);
    ASSERT_EQ(o.tag, NativeOutcome::Tag::Answer);
    EXPECT_EQ(o.residual, 0.0);
    // Ordinary failures stay failed checks: a residual above the bound, an
    // error other than Overflow, no number.
    const Check failing[] = {answering_check, raising_check, throwing_check};
    for (Check check : failing) {
        reports(dict({{"v", Value::integer(1)}}), check, &o);
        ASSERT_EQ(o.tag, NativeOutcome::Tag::Answer);
        EXPECT_FALSE(o.residual <= 1e-9);
    }
    EXPECT_EQ(o.answer.size(), 1u);
}

// A failed check on inputs of extreme size or spread is a limit of the number
// format: refused in plain words. Ordinary inputs keep the failed check, and a
// passed check on extreme inputs is still the answer.
TEST_F(WrapTest, FailedChecksOnInputsOfExtremeSizeOrSpreadAreRefused) {
    using CI = core::CoercedInput;
    struct Case {
        const char* name;
        CI input;
        bool extreme;
    } cases[] = {
        {"large number", CI{CI::Number{2e100}}, true},
        {"tiny number", CI{CI::Number{-1e-101}}, true},
        {"subnormal weight", CI{CI::Edges{{{"A", "B", 1e-309}}}}, true},
        {"spread in a vector", CI{CI::Vector{{2e16, 1.0, 0.0}}}, true},
        {"spread in a matrix", CI{CI::Matrix{{{1.0, 3.0}, {1e-15, 1.0}}}}, true},
        {"large integer", CI{CI::Integer{INT64_MAX}}, true},
        {"ordinary sizes", CI{CI::Vector{{1e14, 1.0, 0.0, -5.0}}}, false},
        {"zeros only", CI{CI::Matrix{{{0.0, 0.0}}}}, false},
        {"unweighted edges", CI{CI::Edges{{{"A", "B", std::nullopt}}}}, false},
    };
    for (const Case& c : cases) {
        inputs.erase("edges");
        inputs["x"] = c.input;
        EXPECT_EQ(extreme_inputs(inputs), c.extreme) << c.name;
        check_answer = Value::flt(0.25);
        NativeOutcome o;
        reports(dict({{"v", Value::integer(1)}}), answering_check, &o);
        if (c.extreme) {
            EXPECT_EQ(o.tag, NativeOutcome::Tag::InvalidInput) << c.name;
            EXPECT_EQ(o.message, kPrecisionLimit) << c.name;
        } else {
            ASSERT_EQ(o.tag, NativeOutcome::Tag::Answer) << c.name;
            EXPECT_EQ(o.residual, 0.25) << c.name;
        }
        check_answer = Value::flt(0.0);
        reports(dict({{"v", Value::integer(1)}}), answering_check, &o);
        ASSERT_EQ(o.tag, NativeOutcome::Tag::Answer) << c.name;
        EXPECT_EQ(o.residual, 0.0) << c.name;
    }
}

// Checks need not guard themselves: an error a check throws leaves the answer
// exactly as the same error returned does.
TEST_F(WrapTest, ThrownCheckErrorsActAsReturnedOnes) {
    const PyError errors[] = {PyError::value("math domain error"), PyError::zero_division(), PyError::overflow(),
                              PyError::key("'x'"), PyError::type("a number is required")};
    for (const PyError& error : errors) {
        check_error = error;
        NativeOutcome returned, thrown;
        const std::string returned_report = reports(dict({{"v", Value::integer(1)}}), returns_error, &returned);
        const std::string thrown_report = reports(dict({{"v", Value::integer(1)}}), throws_error, &thrown);
        EXPECT_EQ(thrown_report, returned_report);
        ASSERT_EQ(thrown.tag, returned.tag);
        EXPECT_EQ(thrown.message, returned.message);
        if (error.kind == rt::ErrKind::Overflow) {
            EXPECT_EQ(returned.tag, NativeOutcome::Tag::InvalidInput);
            EXPECT_EQ(returned.message, kOutOfRangeStep);
            continue;
        }
        ASSERT_EQ(returned.tag, NativeOutcome::Tag::Answer);
        EXPECT_TRUE(std::isnan(returned.residual) && std::isnan(thrown.residual));
        ASSERT_EQ(thrown.answer.size(), 1u);
        EXPECT_EQ(returned.answer.size(), 1u);
    }
}

TEST(ResidualText, PlainDecimal) {
    struct Case {
        double x;
        const char* text;
    } cases[] = {{1.0, "1"},          {0.0, "0"},     {1.5e-9, "0.0000000015"},
                 {1e20, "100000000000000000000"},   {123.456, "123.456"},
                 {0.3333333333333333, "0.3333333333333333"}, {NAN, "NaN"},
                 {INFINITY, "inf"},   {-INFINITY, "-inf"},   {-2.5, "-2.5"}};
    for (const Case& c : cases) EXPECT_EQ(residual_text(c.x), c.text);
}

}  // namespace
}  // namespace qz::opt
