/*
 * Checks the JSON reader, the Value type and the writers against exact texts. A parsed number
 * keeps the text it was written with, and conversion happens only when a reading such as as_int64
 * or as_double is asked for, so range and form are judged there and not while parsing. Errors
 * carry the line and column where parsing stopped.
 */
#include "json/json.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

using qz::json::parse_json_text;
using qz::json::Value;
using qz::json::write_json;

// Folds success and failure into one string so that tables can compare either. The "ERR " prefix
// keeps a message from being mistaken for written JSON.
std::string round_trip(const std::string& text) {
    auto r = parse_json_text(text);
    return r ? write_json(*r) : "ERR " + r.error();
}

// Numbers and key order survive unchanged, even 1e999, which no double can hold. String escapes
// are decoded and written anew: "\/" becomes a plain slash and a surrogate pair becomes four UTF-8
// bytes, while control characters are escaped again.
TEST(Json, RoundTripKeepsTextOrderAndNumbers) {
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {
        {R"({"a":1.50})", R"({"a":1.50})"},
        {R"( { "b" : 1 , "a" : [ true , false , null ] } )", R"({"b":1,"a":[true,false,null]})"},
        {"[1e999]", "[1e999]"},
        {"[-0, 0.0, 1E+2, -1.5e-3]", "[-0,0.0,1E+2,-1.5e-3]"},
        {"1267650600228229401496703205376", "1267650600228229401496703205376"},
        {R"("a\"b\\c\/d\n\t\u0001\u00e9\ud83d\ude00")", "\"a\\\"b\\\\c/d\\n\\t\\u0001\xc3\xa9\xf0\x9f\x98\x80\""},
        {"{}", "{}"},
        {"[]", "[]"},
        {" \r\n\t7 \r\n\t", "7"},
    };
    for (const auto& c : cases) EXPECT_EQ(round_trip(c.in), c.out) << c.in;
}

// Columns count from 1 and start again after a line feed; empty input reports column 0. A
// duplicate key is reported at the opening quote of its second use, column 8 in the example.
TEST(Json, ErrorsNamePlace) {
    struct Case {
        const char* in;
        const char* err;
    } cases[] = {
        {"[1] x", "trailing characters at line 1 column 5"},
        {"", "EOF while parsing a value at line 1 column 0"},
        {"[1,]", "trailing comma at line 1 column 4"},
        {"{\"a\":1,\"a\":2}", "duplicate key \"a\" at line 1 column 8"},
        {"{\n 1:2}", "key must be a string at line 2 column 2"},
        {"[01]", "invalid number at line 1 column 3"},
        {"[1.]", "invalid number at line 1 column 4"},
        {"[nul]", "expected ident at line 1 column 5"},
        {"\"a\nb\"", "control character (\\u0000-\\u001F) found while parsing a string at line 1 column 3"},
        {"\"\\x\"", "invalid escape at line 1 column 3"},
        {"\"\\udc00\"", "lone trailing surrogate in hex escape at line 1 column 7"},
        {"\"\\ud800x\"", "unexpected end of hex escape at line 1 column 8"},
        {"\"\xff\"", "invalid unicode code point at line 1 column 2"},
        {"[1 2]", "expected `,` or `]` at line 1 column 4"},
        {"{\"a\" 1}", "expected `:` at line 1 column 6"},
        {"[", "EOF while parsing a list at line 1 column 1"},
        {"+1", "expected value at line 1 column 1"},
        {"NaN", "expected value at line 1 column 1"},
    };
    for (const auto& c : cases) EXPECT_EQ(round_trip(c.in), std::string("ERR ") + c.err) << c.in;
}

TEST(Json, NestingLimitIs128) {
    auto nested = [](int n) { return std::string(n, '[') + std::string(n, ']'); };
    EXPECT_TRUE(parse_json_text(nested(128)).ok());
    // The 129th opening bracket is the one refused, hence column 129. Objects count towards the
    // limit as arrays do.
    auto deep = parse_json_text(nested(129));
    ASSERT_FALSE(deep.ok());
    EXPECT_EQ(deep.error(), "recursion limit exceeded at line 1 column 129");
    std::string objects;
    for (int i = 0; i < 129; ++i) objects += "{\"a\":";
    objects += "1" + std::string(129, '}');
    EXPECT_FALSE(parse_json_text(objects).ok());
    // Far deeper input is refused without exhausting the stack.
    EXPECT_FALSE(parse_json_text(nested(1000000)).ok());
}

TEST(Json, NumberReadings) {
    auto num = [](const char* t) { return parse_json_text(t).value(); };
    EXPECT_EQ(num("9223372036854775807").as_int64(), INT64_MAX);
    EXPECT_EQ(num("-9223372036854775808").as_int64(), INT64_MIN);
    // One more than the largest signed value is refused, not clamped. 3.0 and 1e3 are refused too,
    // although their values are whole, because the text must be a plain integer.
    EXPECT_FALSE(num("9223372036854775808").as_int64());
    EXPECT_FALSE(num("3.0").as_int64());
    EXPECT_FALSE(num("1e3").as_int64());
    EXPECT_EQ(num("18446744073709551615").as_count(), UINT64_MAX);
    EXPECT_FALSE(num("18446744073709551616").as_count());
    EXPECT_FALSE(num("-1").as_count());
    EXPECT_FALSE(num("2.0").as_count());
    EXPECT_EQ(Value::number_text("+7").as_count(), std::nullopt);  // not JSON text: null
    EXPECT_EQ(num("0.1").as_double(), 0.1);
    // Too large an exponent reads as infinity, not as a missing value, so callers that need a
    // finite number must check for it.
    EXPECT_EQ(num("1e999").as_double(), INFINITY);
    EXPECT_EQ(num("-1e999").as_double(), -INFINITY);
    // A zero mantissa stays zero whatever the exponent is.
    EXPECT_EQ(num("0.0000e99999").as_double(), 0.0);
    auto tiny = num("-1e-999").as_double();
    ASSERT_TRUE(tiny);
    EXPECT_EQ(*tiny, 0.0);
    // Negative zero compares equal to 0.0, so only the sign bit shows that the minus survived the
    // underflow.
    EXPECT_TRUE(std::signbit(*tiny));
    EXPECT_EQ(num("4.9406564584124654e-324").as_double(), 4.9406564584124654e-324);
    // integer_text has no 64-bit limit: this is 2 to the power 100.
    EXPECT_EQ(num("1267650600228229401496703205376").integer_text(), "1267650600228229401496703205376");
    EXPECT_FALSE(num("1.0").integer_text());
    EXPECT_FALSE(Value::string("1").as_double());
}

// The text is short yet reads back as the same double. It keeps a ".0" on whole values and changes
// to an exponent of at least two digits at 1e16 and for small values such as 1.5e-07.
TEST(Json, DoubleRepr) {
    struct Case {
        double d;
        const char* text;
    } cases[] = {
        {0.1, "0.1"},          {100.0, "100.0"},     {1e16, "1e+16"},
        {1e15, "1000000000000000.0"}, {1.5e-7, "1.5e-07"}, {0.0001, "0.0001"},
        {-0.0, "-0.0"},        {0.30000000000000004, "0.30000000000000004"},
        {1.7976931348623157e308, "1.7976931348623157e+308"}, {5e-324, "5e-324"},
        {123456789.125, "123456789.125"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(qz::json::double_repr(c.d), c.text);
        EXPECT_EQ(write_json(Value::number(c.d)), c.text);
    }
    // JSON has no text for these values, so the builder yields null.
    EXPECT_TRUE(Value::number(NAN).is_null());
    EXPECT_TRUE(Value::number(-INFINITY).is_null());
    // The integer overload writes no ".0", unlike the double one.
    EXPECT_EQ(write_json(Value::number(int64_t{-5})), "-5");
    EXPECT_TRUE(Value::number_text("1.").is_null());
}

TEST(Json, BuildersAndLookup) {
    Value o = Value::object();
    o.add("b", Value::number(1));
    o.add("a", Value::array({Value::string("x\x7f"), Value()}));
    // Setting an existing key replaces its value in place, so "b" stays first; a new key such as
    // "c" goes to the end.
    o.set("b", Value::boolean(true));
    // The explicit length keeps the zero byte, which would otherwise end the string at once.
    o.set("c", Value::string(std::string("\0", 1)));
    EXPECT_EQ(write_json(o), "{\"b\":true,\"a\":[\"x\x7f\",null],\"c\":\"\\u0000\"}");
    ASSERT_NE(o.find("a"), nullptr);
    EXPECT_EQ(o.find("zz"), nullptr);
    // Looking up a key in a value that is not an object gives null too, so callers need not test
    // the type first.
    EXPECT_EQ(Value::number(1).find("a"), nullptr);
    EXPECT_EQ(qz::json::write_json_pretty(parse_json_text("{\"a\":[1,{}],\"b\":[]}").value()),
              "{\n  \"a\": [\n    1,\n    {}\n  ],\n  \"b\": []\n}");
    // Numbers compare by their text.
    EXPECT_NE(parse_json_text("1.5").value(), parse_json_text("1.50").value());
}

}  // namespace
