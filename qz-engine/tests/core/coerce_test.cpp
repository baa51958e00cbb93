/*
 * Checks how a raw input, given as text, an integer, a double or parsed JSON, is turned into the
 * type its InputSpec declares. Each test builds a spec, passes values through coerce_input and
 * compares either the typed result or the exact refusal text. A refusal comes in two forms: a
 * finished message, or a mismatch that mismatch_message words in a separate call from the same
 * spec and value. Limits on range and length are set and reset on the same spec during a test, so
 * the order of the statements matters. The helpers for single items, float text and literal text
 * are tested directly as well.
 */
#include "core/coerce.h"

#include <gtest/gtest.h>

#include <cmath>

#include "runtime/floatparse.h"

namespace qz::core {
namespace {

InputValue S(std::string s) { return InputValue{std::move(s)}; }
InputValue I(int64_t i) { return InputValue{i}; }
InputValue F(double d) { return InputValue{d}; }
// The value() call expects the text to parse, so a case must hold valid JSON even when it is meant
// to be refused later.
InputValue J(std::string_view text) { return InputValue{json::parse_json_text(text).value()}; }

InputSpec decl(std::string symbol, std::string type) {
    InputSpec s;
    s.symbol = std::move(symbol);
    s.type = std::move(type);
    return s;
}

// Folds the three possible results into one string so that tables can compare them: "<ok>" for
// success, the message itself, or "<mismatch>" when the error holds something other than a string.
std::string message_of(const CoerceResult& r) {
    if (r) return "<ok>";
    if (auto* m = std::get_if<std::string>(&r.error())) return *m;
    return "<mismatch>";
}

template <class T>
T value_of(const CoerceResult& r) {
    // A failure is recorded here without stopping the test. The default T returned below keeps the
    // caller from reading a missing result, and message_of puts the refusal in the log.
    EXPECT_TRUE(r) << message_of(r);
    if (!r) return T{};
    const auto* v = std::get_if<T>(&r->data);
    EXPECT_NE(v, nullptr);
    return v ? *v : T{};
}

TEST(CoerceInteger, ReadsWholeNumbersAndRefusesTheRest) {
    InputSpec n = decl("n", "integer");
    n.min = Bound{1, "1"};
    n.max = Bound{5000, "5000"};
    struct Case {
        InputValue value;
        int64_t expected;
    } ok[] = {{S("1,000"), 1000}, {S("1_000"), 1000}, {S("\u22125"), -5}, {S(" +7 "), 7},
              {F(2.0), 2},       {I(3), 3},         {J("12"), 12},      {S("2.0"), 2}};
    // The accepted cases include -5, which the minimum of 1 would refuse, so the lower bound is
    // lifted for this loop and put back before the refusals.
    n.min.reset();
    // Thousands commas, underscores, the Unicode minus sign, a leading plus and outer blanks are
    // all read. A double or decimal text passes when it is whole, so 2.0 gives 2 and "2.5" is
    // refused below.
    for (const Case& c : ok) EXPECT_EQ(value_of<CoercedInput::Integer>(coerce_input(n, c.value)).v, c.expected);

    n.min = Bound{1, "1"};
    struct Bad {
        InputValue value;
        const char* message;
    } bad[] = {
        {S("2.5"), "n: expected a whole number written exactly, got '2.5'"},
        {F(2.5), "n: expected a whole number written exactly, got 2.5"},
        {F(1e20), "n: expected a whole number written exactly, got 1e+20"},
        {S("99999999999999999999"), "n: expected a whole number written exactly, got '99999999999999999999'"},
        {J("true"), "n: expected a whole number, got True"},
        {I(5001), "n: must be at most 5000, got 5001"},
        {I(0), "n: must be at least 1, got 0"},
        {S("abc"), "n: 'abc' is not a number"},
    };
    // The refusals quote text but not numbers: '2.5' came as text, 2.5 as a double. The twenty
    // nines do not fit 64 bits and are refused as not exact instead of being rounded or wrapped.
    // JSON true is not taken as 1.
    for (const Bad& c : bad) EXPECT_EQ(message_of(coerce_input(n, c.value)), c.message);

    n.max = Bound{5, "5"};
    // The refused value is shown in a short float format, so 10000000 appears as 1e+07 while 5001
    // above stays plain.
    EXPECT_EQ(message_of(coerce_input(n, I(10000000))), "n: must be at most 5, got 1e+07");
}

TEST(CoerceScalars, TextChoiceBoolean) {
    InputSpec t = decl("name", "text");
    // The limit counts characters, not bytes: "äöü" takes six bytes in UTF-8 and still passes a
    // limit of 3.
    t.max_length = 3;
    // Text is kept exactly as given, blanks included, unlike a choice, which is trimmed before it
    // is compared.
    EXPECT_EQ(value_of<CoercedInput::Text>(coerce_input(t, S(" a "))).v, " a ");
    EXPECT_EQ(value_of<CoercedInput::Text>(coerce_input(t, S("äöü"))).v, "äöü");  // three characters
    EXPECT_EQ(message_of(coerce_input(t, S("abcd"))), "name: allows at most 3 entries, got 4");
    EXPECT_EQ(message_of(coerce_input(t, I(5))), "name: expected text, got 5");

    InputSpec c = decl("sense", "choice");
    c.choices = {"maximize", "minimize"};
    // The match ignores case and outer blanks, and the result is the spelling declared in the
    // spec, so later code can compare it exactly.
    EXPECT_EQ(value_of<CoercedInput::Text>(coerce_input(c, S("  MAXIMIZE "))).v, "maximize");
    EXPECT_EQ(message_of(coerce_input(c, I(1))), "sense: one of maximize, minimize; got 1");

    InputSpec b = decl("wall", "boolean");
    // The words are matched without regard to case. The integer 1 counts as true, but the double
    // 1.0 and the text "1.0" are refused further down.
    for (auto v : {S("Yes"), S("TRUE"), S("1"), J("true"), I(1)})
        EXPECT_TRUE(value_of<CoercedInput::Boolean>(coerce_input(b, v)).v);
    for (auto v : {S("NO"), S("0"), J("false")}) EXPECT_FALSE(value_of<CoercedInput::Boolean>(coerce_input(b, v)).v);
    for (const char* word : {"on", "y", "1.0"})
        EXPECT_EQ(message_of(coerce_input(b, S(word))), std::string("wall: expected true or false, got '") + word + "'");
    EXPECT_EQ(message_of(coerce_input(b, F(1.0))), "wall: expected true or false, got 1.0");

    // A declared type that coerce_input does not know is reported as a message that names it,
    // whatever the value is.
    EXPECT_EQ(message_of(coerce_input(decl("x", "number"), I(1))), "x: unknown input type 'number'");
}

TEST(CoerceItemNumber, ReadsEntries) {
    // A single item is not split at commas, so here the comma is a thousands separator and the
    // result is one number.
    EXPECT_EQ(*item_number(S("1,234.5"), "v"), 1234.5);
    EXPECT_EQ(*item_number(S("\u22123"), "v"), -3.0);
    EXPECT_EQ(item_number(S("inf"), "v").error(), "v: 'inf' is not a finite number");
    // A NaN with no written form is called "the value", so the word nan does not reach the user.
    EXPECT_EQ(item_number(F(std::nan("")), "v").error(), "v: the value is not a finite number");
    EXPECT_EQ(item_number(J("true"), "v").error(), "v: expected a number, got True");
    // JSON null and lists are shown in Python spelling, as None and with single quotes.
    EXPECT_EQ(item_number(J("null"), "v").error(), "v: None is not a number");
    EXPECT_EQ(item_number(J("[1, \"a\"]"), "v").error(), "v: [1, 'a'] is not a number");
}

TEST(CoerceItemNumber, FloatTextFollowsFloatOfPython) {
    struct Case {
        const char* text;
        std::optional<double> want;
    } cases[] = {
        {"1_000.5", 1000.5}, {"1e5", 100000.0}, {" -inf ", -INFINITY}, {"+Infinity", INFINITY},
        {"_1", std::nullopt}, {"1_", std::nullopt}, {"1__0", std::nullopt}, {"--5", std::nullopt},
        {"+-5", std::nullopt}, {"e5", std::nullopt}, {"", std::nullopt}, {"1e", std::nullopt},
    };
    // Both sides are optionals, so one comparison covers the parsed cases and the refused ones. An
    // underscore must stand between two digits: "1_000.5" is read, while "_1", "1_" and "1__0" are
    // not.
    for (const auto& c : cases) EXPECT_EQ(rt::parse_float_text(c.text), c.want) << c.text;
    // NaN is unequal to itself, so it cannot go in the table above and needs isnan.
    EXPECT_TRUE(std::isnan(*rt::parse_float_text("-NaN")));
}

TEST(CoerceVector, TextAndJsonForms) {
    InputSpec v = decl("v", "vector");
    using Vec = std::vector<double>;
    EXPECT_EQ(value_of<CoercedInput::Vector>(coerce_input(v, S("[1, 2, 3]"))).v, (Vec{1, 2, 3}));
    EXPECT_EQ(value_of<CoercedInput::Vector>(coerce_input(v, S("1 2 3"))).v, (Vec{1, 2, 3}));
    EXPECT_EQ(value_of<CoercedInput::Vector>(coerce_input(v, S("1;2;3"))).v, (Vec{1, 2, 3}));
    EXPECT_EQ(value_of<CoercedInput::Vector>(coerce_input(v, S("1, \u22122"))).v, (Vec{1, -2}));
    // Vector text is split at commas before any number is read, so "1,000" gives the two entries 1
    // and 0. The JSON string in the next case is already one entry, and its comma is read as a
    // thousands separator.
    EXPECT_EQ(value_of<CoercedInput::Vector>(coerce_input(v, S("1,000"))).v, (Vec{1, 0}));
    EXPECT_EQ(value_of<CoercedInput::Vector>(coerce_input(v, J(R"(["1,000"])"))).v, (Vec{1000}));
    // Empty text is a vector with no entries, not an error, as long as no minimum length is
    // declared.
    EXPECT_EQ(value_of<CoercedInput::Vector>(coerce_input(v, S(""))).v, Vec{});
    // Only the outer pair of brackets is removed. "[[1, 2]]" becomes "[1, 2]", which splits into
    // "[1" and "2]", and the first piece is refused.
    EXPECT_EQ(message_of(coerce_input(v, S("[[1, 2]]"))), "v: '[1' is not a number");
    // A lone number has the wrong shape for a vector, so the result is a mismatch. A bad entry
    // inside a list, as in the next case, gives a finished message.
    EXPECT_EQ(message_of(coerce_input(v, I(5))), "<mismatch>");
    EXPECT_EQ(message_of(coerce_input(v, J("[true]"))), "v: expected a number, got True");
    v.min_length = 2;
    v.max_length = 3;
    EXPECT_EQ(message_of(coerce_input(v, S("1"))), "v: needs at least 2 entries, got 1");
    EXPECT_EQ(message_of(coerce_input(v, S("1 2 3 4"))), "v: allows at most 3 entries, got 4");
}

TEST(CoerceMatrix, RowsMustBeRectangular) {
    InputSpec m = decl("M", "matrix");
    using Rows = std::vector<std::vector<double>>;
    const Rows two_by_two{{1, 2}, {3, 4}};
    // A JSON row given as a string is read one character at a time, so ["12", "34"] yields the
    // rows 1, 2 and 3, 4, not the numbers 12 and 34.
    for (auto v : {S("1 2; 3 4"), S("[[1, 2], [3, 4]]"), S(" [[1,2] ,[3,4]] "), J(R"(["12", "34"])"),
                   J("[[1, 2], [3, 4]]")})
        EXPECT_EQ(value_of<CoercedInput::Matrix>(coerce_input(m, v)).rows, two_by_two);
    const char* rect = "M: expected a rectangular matrix (rows of equal length)";
    // A matrix needs at least one row and one column, so empty text, a lone separator and [[]] get
    // the same refusal as rows of unequal length.
    for (auto v : {S("1 2; 3"), S(""), S(";"), J("[]"), J("[[]]")}) EXPECT_EQ(message_of(coerce_input(m, v)), rect);
    // A flat list has numbers where rows are expected. That is a wrong shape, not a ragged matrix,
    // so it is reported as a mismatch.
    EXPECT_EQ(message_of(coerce_input(m, J("[1, 2]"))), "<mismatch>");
    EXPECT_EQ(message_of(coerce_input(m, F(1))), "<mismatch>");
    EXPECT_EQ(message_of(coerce_input(m, S("1 x; 3 4"))), "M: 'x' is not a number");
}

TEST(CoerceEdges, TextAndJsonForms) {
    InputSpec e = decl("edges", "edges");
    using Edges = std::vector<Edge>;
    // A hyphen or a blank may join the two nodes, and a comma or a semicolon may part the edges.
    // An edge without a weight holds nullopt, not zero.
    EXPECT_EQ(value_of<CoercedInput::Edges>(coerce_input(e, S("A-B 4, B-C 2"))).v,
              (Edges{{"A", "B", 4.0}, {"B", "C", 2.0}}));
    EXPECT_EQ(value_of<CoercedInput::Edges>(coerce_input(e, S("A B; B C"))).v,
              (Edges{{"A", "B", std::nullopt}, {"B", "C", std::nullopt}}));
    // The en dash joins two nodes like a hyphen, while the Unicode minus sign in the next case
    // belongs to the weight.
    EXPECT_EQ(value_of<CoercedInput::Edges>(coerce_input(e, S("A\u2013B"))).v, (Edges{{"A", "B", std::nullopt}}));
    EXPECT_EQ(value_of<CoercedInput::Edges>(coerce_input(e, S("A-B \u22123"))).v, (Edges{{"A", "B", -3.0}}));
    EXPECT_EQ(value_of<CoercedInput::Edges>(coerce_input(e, J(R"([["A", "B", 4]])"))).v, (Edges{{"A", "B", 4.0}}));
    // A two-character string counts as a pair of one-character node names, in the same way that a
    // string serves as a matrix row.
    EXPECT_EQ(value_of<CoercedInput::Edges>(coerce_input(e, J(R"(["AB"])"))).v, (Edges{{"A", "B", std::nullopt}}));

    // Weights are all or nothing across the list, so an edge without one is not silently given a
    // default.
    EXPECT_EQ(message_of(coerce_input(e, S("A-B 4, B-C"))), "edges: give a weight for every edge or for none");
    EXPECT_EQ(message_of(coerce_input(e, S("A-B-C"))), "edges: cannot read the edge 'A-B-C'; write 'A-B 4' or 'A B 4'");
    EXPECT_EQ(message_of(coerce_input(e, J(R"([["A", "B", "x"]])"))), "edges: 'x' is not a number");
    EXPECT_EQ(message_of(coerce_input(e, J(R"([["A"]])"))), "edges: each edge is (u, v) or (u, v, weight); got ['A']");
    // A name made only of blanks counts as empty. The message shows the entry as it was given so
    // that the blank can be seen.
    EXPECT_EQ(message_of(coerce_input(e, J(R"([[" ", "B"]])"))), "edges: an edge needs two node names; got [' ', 'B']");
    // An entry that is not a sequence at all is a mismatch, unlike ['A'], which is a sequence of
    // the wrong length and gets its own message.
    EXPECT_EQ(message_of(coerce_input(e, J(R"([1])"))), "<mismatch>");
    e.min_length = 2;
    EXPECT_EQ(message_of(coerce_input(e, S("A-B"))), "edges: needs at least 2 entries, got 1");
}

// A number is never called nan in a message: one that overflowed is shown as
// written, a weight that is not finite is refused as a weight, and counts
// take the noun's number.
TEST(CoerceMessages, NumbersOutOfRangeAndCounts) {
    InputSpec v = decl("p", "vector");
    InputSpec e = decl("edges", "edges");
    InputSpec m = decl("A", "matrix");
    InputValue overflowed = F(std::nan(""));
    // The double alone cannot say what was typed, so the original text travels beside it and is
    // what the message shows.
    overflowed.written = "1e400";
    InputValue one_entry_max = S("1 2");
    struct Case {
        const InputSpec* spec;
        InputValue value;
        const char* message;
    } cases[] = {
        {&v, J("[1, 1e400]"), "p: 1e400 is not a finite number"},
        {&v, J("[-1e999]"), "p: -1e999 is not a finite number"},
        {&v, S("2, 1e999"), "p: '1e999' is not a finite number"},
        {&v, J(R"(["inf"])"), "p: 'inf' is not a finite number"},
        {&m, J("[[1, 2], [3, 1e400]]"), "A: 1e400 is not a finite number"},
        {&e, S("A-B inf"), "edges: the weight 'inf' is not a finite number"},
        {&e, S("A-B NaN, B-C 2"), "edges: the weight 'NaN' is not a finite number"},
        {&e, S("A - B -Infinity"), "edges: the weight '-Infinity' is not a finite number"},
        {&e, S("A B inf"), "edges: the weight 'inf' is not a finite number"},
        {&e, S("A-B 1e999"), "edges: the weight '1e999' is not a finite number"},
        {&e, S("A-B 2, B-C 1e999"), "edges: the weight '1e999' is not a finite number"},
        {&e, J(R"([["A", "B", 1e400]])"), "edges: the weight 1e400 is not a finite number"},
        {&e, J(R"([["A", "B", "nan"]])"), "edges: the weight 'nan' is not a finite number"},
        {&e, S("A B x"), "edges: cannot read the edge 'A B x'; write 'A-B 4' or 'A B 4'"},
    };
    // In these cases a weight sent as text is quoted and a JSON number is not, so 'inf' and 1e400
    // show how the user wrote them.
    for (const Case& c : cases) EXPECT_EQ(message_of(coerce_input(*c.spec, c.value)), c.message) << c.message;

    // Node names that only look like numbers stay names when no weight is read.
    using Edges = std::vector<Edge>;
    // Since x is not a number, "A-B x" is not read as an edge with a weight. It falls back to two
    // names split at the blank. "A B x" above has three parts, so no such reading is left and it
    // is refused.
    EXPECT_EQ(value_of<CoercedInput::Edges>(coerce_input(e, S("A-B x"))).v, (Edges{{"A-B", "x", std::nullopt}}));
    EXPECT_EQ(value_of<CoercedInput::Edges>(coerce_input(e, S("1e3 7"))).v, (Edges{{"1e3", "7", std::nullopt}}));

    // A whole input that overflowed, and values of the wrong shape.
    struct Mismatch {
        const InputSpec* spec;
        InputValue value;
        const char* message;
    } mismatches[] = {
        {&e, overflowed, "edges: 1e400 is not a finite number"},
        {&v, F(std::nan("")), "p: the value is not a finite number"},
        {&v, F(-INFINITY), "p: -inf is not a finite number"},
        {&e, I(7), "edges: expected an edge list, got 7"},
        {&v, I(5), "p: expected a vector, got 5"},
        {&m, J("true"), "A: expected a matrix, got True"},
    };
    // Two steps are checked for each case: coerce_input reports only the mismatch, and
    // mismatch_message then words it from the same spec and value. A number that is not finite is
    // reported as such before its shape is considered.
    for (const Mismatch& c : mismatches) {
        EXPECT_EQ(message_of(coerce_input(*c.spec, c.value)), "<mismatch>") << c.message;
        EXPECT_EQ(mismatch_message(*c.spec, c.value), c.message);
    }

    InputSpec counted = decl("p", "vector");
    counted.min_length = 1;
    // The noun follows the limit, not the count received: a limit of 1 gives "entry" even with 0
    // received, and a limit of 2 gives "entries" even with 1 received.
    EXPECT_EQ(message_of(coerce_input(counted, S(""))), "p: needs at least 1 entry, got 0");
    counted.min_length = 2;
    EXPECT_EQ(message_of(coerce_input(counted, S("1"))), "p: needs at least 2 entries, got 1");
    counted.min_length.reset();
    counted.max_length = 1;
    EXPECT_EQ(message_of(coerce_input(counted, one_entry_max)), "p: allows at most 1 entry, got 2");
    InputSpec named = decl("edges", "edges");
    named.max_length = 1;
    EXPECT_EQ(message_of(coerce_input(named, S("A-B, B-C"))), "edges: allows at most 1 entry, got 2");
}

TEST(CoerceTexts, LiteralForms) {
    EXPECT_EQ(raw_input_text(S("abc")), "'abc'");
    EXPECT_EQ(raw_input_text(I(-4)), "-4");
    EXPECT_EQ(raw_input_text(F(2.5)), "2.5");
    // JSON is shown as a Python literal. The number 2.50 is shortened to 2.5, but 1e999 does not
    // fit a double and keeps its written form.
    EXPECT_EQ(raw_input_text(J(R"({"a": [1, 2.50, null, true, 1e999]})")), "{'a': [1, 2.5, None, True, 1e999]}");
    EXPECT_EQ(plain_input_text(S("abc")), "abc");
    // Commas, semicolons, blanks and the no-break space all separate entries. A run of them counts
    // as one break, so ", " leaves no empty entry between 1 and 2.
    EXPECT_EQ(split_list_text("  [1, 2;3\u00a04]  "), (std::vector<std::string>{"1", "2", "3", "4"}));
    EXPECT_EQ(items_text({S("A"), S("-"), S("B")}), "['A', '-', 'B']");
}

}  // namespace
}  // namespace qz::core
