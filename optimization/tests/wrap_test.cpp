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
// floating-point flags saw an overflow or underflow, on inputs of extreme
// size (here a tiny p); on ordinary inputs it stays no answer.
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

    const core::InputMap ordinary = inputs;
    inputs["p"] = core::CoercedInput{core::CoercedInput::Number{2.5e-200}};
    clear_range_flags();
    EXPECT_EQ(wrap_result(PyError::zero_division(), inputs, answering_check).tag, NativeOutcome::Tag::NoAnswer);
    volatile double tiny = 1e-200;
    volatile double product = tiny * tiny;  // underflows to 0
    EXPECT_EQ(product, 0.0);
    o = wrap_result(PyError::zero_division(), inputs, answering_check);
    EXPECT_EQ(o.tag, NativeOutcome::Tag::InvalidInput);
    EXPECT_EQ(o.message, kOutOfRangeStep);
    EXPECT_EQ(wrap_result(PyError::zero_division(), ordinary, answering_check).tag, NativeOutcome::Tag::NoAnswer);
    clear_range_flags();
    volatile double big = 1e308;
    volatile double twice = big * 10;  // overflows to inf
    EXPECT_TRUE(std::isinf(twice));
    EXPECT_EQ(wrap_result(PyError::zero_division(), inputs, answering_check).tag, NativeOutcome::Tag::InvalidInput);
    EXPECT_EQ(wrap_result(PyError::zero_division(), ordinary, answering_check).tag, NativeOutcome::Tag::NoAnswer);
    clear_range_flags();
    inputs = ordinary;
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

// The range rule, as a table: a range flag raised on the way (by the body
// or by the check) or none, inputs of ordinary or of extreme size, and a
// check that passes, fails or throws. A passed check is the answer whatever
// the flags say. On extreme inputs a failed or thrown check is refused in
// plain words: a step left the range when a flag was raised, else rounding
// defeated the check. On ordinary inputs the flags prove nothing (ordinary
// work underflows harmlessly), so a failed or thrown check stays a failed
// check for the engine to withhold, and the debug report names the signs
// seen. A body's ZeroDivision counts as the range only after an overflow or
// underflow on extreme inputs.
volatile double range_operand = 0.0;
enum class Sign { None, Overflow, Underflow, Invalid };
void raise_sign(Sign sign) {
    switch (sign) {
        case Sign::None: break;
        case Sign::Overflow:
            range_operand = 1e308;
            range_operand = range_operand * 10.0;
            break;
        case Sign::Underflow:
            range_operand = 1e-200;
            range_operand = range_operand * 1e-200;
            break;
        case Sign::Invalid:
            range_operand = -1.0;
            range_operand = std::sqrt(range_operand);
            break;
    }
}
Sign check_sign = Sign::None;
rt::PyResult passing_check(const Value&, const Value&) {
    raise_sign(check_sign);
    return Value::flt(0.0);
}
rt::PyResult failing_check(const Value&, const Value&) {
    raise_sign(check_sign);
    return Value::flt(0.25);
}
rt::PyResult thrown_check(const Value&, const Value&) {
    raise_sign(check_sign);
    throw rt::PyException{PyError::zero_division()};
}
rt::PyResult infinite_check(const Value&, const Value&) { return Value::flt(HUGE_VAL); }
rt::PyResult overflow_error_check(const Value&, const Value&) { return PyError::overflow(); }

TEST_F(WrapTest, RangeRuleTable) {
    using CI = core::CoercedInput;
    struct Sizes {
        const char* name;
        CI input;
        bool extreme;
    };
    const Sizes sizes[] = {{"ordinary", CI{CI::Vector{{1e14, 1.0, 2.5}}}, false},
                           {"extreme", CI{CI::Vector{{2e100, 1.0}}}, true}};
    const std::pair<Sign, const char*> signs[] = {{Sign::None, ""},
                                                  {Sign::Overflow, "overflow"},
                                                  {Sign::Underflow, "underflow"},
                                                  {Sign::Invalid, "invalid operation"}};
    enum class By { Body, Check };
    for (const Sizes& size : sizes) {
        inputs["x"] = size.input;
        for (const auto& [sign, sign_name] : signs) {
            for (By by : {By::Body, By::Check}) {
                for (Check check : {passing_check, failing_check, thrown_check}) {
                    const bool passed = check == passing_check;
                    SCOPED_TRACE(std::string(size.name) + ", " + (sign_name[0] ? sign_name : "no flag") +
                                 (by == By::Body ? " by the body" : " by the check") +
                                 (passed ? ", passed" : check == failing_check ? ", failed" : ", thrown"));
                    setenv("QZ_DEBUG", "", 1);
                    clear_range_flags();
                    check_sign = by == By::Check ? sign : Sign::None;
                    if (by == By::Body) raise_sign(sign);
                    ::testing::internal::CaptureStderr();
                    NativeOutcome o = wrap_result(dict({{"v", Value::integer(1)}}), inputs, check);
                    const std::string text = ::testing::internal::GetCapturedStderr();
                    const bool signs_reported = text.find("range signs on ordinary inputs: ") != std::string::npos;
                    if (passed) {
                        ASSERT_EQ(o.tag, NativeOutcome::Tag::Answer);
                        EXPECT_EQ(o.residual, 0.0);
                        EXPECT_EQ(text, "");
                    } else if (!size.extreme) {
                        ASSERT_EQ(o.tag, NativeOutcome::Tag::Answer);
                        EXPECT_FALSE(o.residual <= 1e-9);
                        EXPECT_EQ(o.answer.size(), 1u);
                        EXPECT_EQ(signs_reported, sign != Sign::None) << text;
                        EXPECT_NE(text.find(sign_name), std::string::npos) << text;
                    } else {
                        EXPECT_EQ(o.tag, NativeOutcome::Tag::InvalidInput);
                        EXPECT_EQ(o.message, sign == Sign::None ? kPrecisionLimit : kOutOfRangeStep);
                        EXPECT_NE(text.find(sign == Sign::None
                                                ? "out of range: the check failed on inputs of extreme size or spread\n"
                                                : "out of range: the check failed after a step left the range\n"),
                                  std::string::npos)
                            << text;
                        EXPECT_FALSE(signs_reported) << text;
                    }
                }
            }
            // A body that raised ZeroDivision after the flag.
            SCOPED_TRACE(std::string(size.name) + ", " + sign_name + ", body ZeroDivision");
            clear_range_flags();
            raise_sign(sign);
            NativeOutcome o = wrap_result(PyError::zero_division(), inputs, passing_check);
            const bool range = size.extreme && (sign == Sign::Overflow || sign == Sign::Underflow);
            EXPECT_EQ(o.tag, range ? NativeOutcome::Tag::InvalidInput : NativeOutcome::Tag::NoAnswer);
            EXPECT_EQ(o.message, range ? kOutOfRangeStep : "");
        }
        // A check that overflows (an infinite residual, an Overflow error):
        // the range on extreme inputs, a failed check on ordinary ones.
        for (Check check : {infinite_check, overflow_error_check}) {
            NativeOutcome o;
            const std::string text = reports(dict({{"v", Value::integer(1)}}), check, &o);
            if (size.extreme) {
                EXPECT_EQ(o.tag, NativeOutcome::Tag::InvalidInput) << text;
                EXPECT_EQ(o.message, kOutOfRangeStep);
            } else {
                ASSERT_EQ(o.tag, NativeOutcome::Tag::Answer) << text;
                EXPECT_FALSE(o.residual <= 1e-9);
                EXPECT_NE(text.find("range signs on ordinary inputs: the check overflowed"), std::string::npos) << text;
            }
        }
    }
    clear_range_flags();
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
// exactly as the same error returned does (on these ordinary inputs, a failed
// check even for Overflow).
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
