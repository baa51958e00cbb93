// The re module: pattern translation, the four variants, the cache, the
// successive-match walk, the Pattern and Match methods and the templates.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "runtime/re.h"

using namespace qz::rt;

namespace {

Value S(std::string_view s) { return new_str(s); }
Value I(int64_t i) { return Value::integer(i); }

// A Python-like rendering of results, so expectations read as Python.
std::string show(const Value& v) {
    // Joins the elements by calling show on each one, so nested containers are rendered to any
    // depth. The flag tuple selects the trailing comma of a one-element tuple.
    auto seq = [](const std::vector<Value>& items, const char* open, const char* close, bool tuple) {
        std::string out = open;
        for (size_t i = 0; i < items.size(); ++i) {
            if (i) out += ", ";
            out += show(items[i]);
        }
        if (tuple && items.size() == 1) out += ",";
        return out + close;
    };
    switch (v.kind()) {
        case Kind::None: return "None";
        case Kind::Bool: return v.as_bool() ? "True" : "False";
        case Kind::Int: return std::to_string(v.as_int());
        // The text is inserted raw, without escapes. A str holding one backslash therefore renders
        // as that backslash between quotes, and line feeds appear as themselves in the expected
        // strings.
        case Kind::Str: return "'" + std::string(v.as_str()) + "'";
        case Kind::List: return seq(v.as_list().items, "[", "]", false);
        case Kind::Tuple: return seq(v.as_tuple().items, "(", ")", true);
        // Entries appear in their stored order, so an expected string also fixes the order of the
        // keys.
        case Kind::Dict: {
            std::string out = "{";
            for (size_t i = 0; i < v.as_dict().items.size(); ++i) {
                if (i) out += ", ";
                out += show(v.as_dict().items[i].first) + ": " + show(v.as_dict().items[i].second);
            }
            return out + "}";
        }
        case Kind::Match: {
            // The span is in characters, not bytes, which is what the expected numbers after
            // accented letters rely on.
            auto [s, e] = match_char_span(v);
            return "<Match " + std::to_string(s) + ".." + std::to_string(e) + " '" + std::string(match_text(v)) + "'>";
        }
        default: return "<" + std::string(kind_name(v.kind())) + ">";
    }
}

// Errors are turned into text too, so one string comparison can cover success and failure, and a
// table can mix both.
std::string show(const PyResult& r) {
    if (r.ok()) return show(r.value());
    return "error " + r.error().debug_text();
}

Value pat(std::string_view p) {
    PyResult r = re_compile(p);
    // The streamed message is evaluated only when the expectation fails, so error() is not asked
    // of a successful result.
    EXPECT_TRUE(r.ok()) << p << ": " << r.error().debug_text();
    return r.ok() ? r.value() : Value();
}

PyResult call(const Value& recv, std::string_view name, std::vector<Value> args = {}) {
    return re_call_method(recv, name, args);
}

// The Match of pattern.<mode>(text, extra args...), which must succeed.
Value match_of(std::string_view p, std::string_view text, const char* mode = "search") {
    PyResult r = call(pat(p), mode, {S(text)});
    EXPECT_TRUE(r.ok() && r.value().is(Kind::Match)) << p << " over " << text << ": " << show(r);
    return r.ok() ? r.value() : Value();
}

// Returns the span of group 0 for each match as byte offsets, unlike the Match methods, which
// report characters. It bypasses the method layer and so tests the walk alone.
std::vector<std::pair<ptrdiff_t, ptrdiff_t>> walk(std::string_view p, std::string_view text) {
    auto obj = re_compile_obj(p);
    EXPECT_TRUE(obj.ok());
    auto ms = find_all_matches(*obj.value(), text);
    EXPECT_TRUE(ms.ok());
    std::vector<std::pair<ptrdiff_t, ptrdiff_t>> out;
    for (const auto& cs : ms.value()) out.emplace_back(cs[0].start, cs[0].end);
    return out;
}

}  // namespace

// "$" must become an explicit group because it also matches before a final line feed, while "\\Z"
// means the very end only. Inside a class both are left alone. A brace stays a repeat count only
// when it has a valid form, with {,3} given its missing 0; otherwise it is escaped so that it
// matches itself.
TEST(ReTranslate, RewritesOnlyWhereTheDialectsDiffer) {
    const std::pair<const char*, const char*> cases[] = {
        {"a$", "a(?:\\z|(?=\\n\\z))"},
        {"a\\Z", "a\\z"},
        {"[\\Z]", "[\\Z]"},
        {"[$]", "[$]"},
        {"\\$", "\\$"},
        {"[]a]", "[\\]a]"},
        {"[^]a]", "[^\\]a]"},
        {"[[]", "[\\[]"},
        {"x{2}", "x{2}"},
        {"x{2,}", "x{2,}"},
        {"x{2,3}", "x{2,3}"},
        {"x{,3}", "x{0,3}"},
        {"x{007}", "x{007}"},
        {"x{}", "x\\{\\}"},
        {"x{,}", "x\\{,\\}"},
        {"x{ 2}", "x\\{ 2\\}"},
        {"x{2,3,4}", "x\\{2,3,4\\}"},
        {"x{a}", "x\\{a\\}"},
        {"x{2", "x\\{2"},
        {"}", "\\}"},
        {"\\{\\}", "\\{\\}"},
        {"(?P<n>é)(?P=n)^", "(?P<n>é)(?P=n)^"},
    };
    for (auto [in, out] : cases) {
        auto t = translate_pattern(in);
        ASSERT_TRUE(t.ok()) << in;
        EXPECT_EQ(t.value(), out) << in;
    }
    // A lone backslash at the end has nothing to escape, whether outside or inside a class.
    // Translation detects it, and re_compile must pass on the identical error.
    for (const char* bad : {"ab\\", "[a\\"}) {
        auto t = translate_pattern(bad);
        ASSERT_FALSE(t.ok());
        EXPECT_EQ(t.error(), PyError::other("re.error: bad escape (end of pattern)"));
        EXPECT_EQ(re_compile(bad).error(), PyError::other("re.error: bad escape (end of pattern)"));
    }
}

// pattern, method, args..., expected rendering
struct MethodCase {
    const char* pattern;
    const char* method;
    std::vector<Value> args;
    std::string expected;
};

// pos and endpos are not treated alike. With pos 1, "^" and "\\A" still mean the true start of the
// text and a lookbehind can see the character before pos, whereas endpos acts as the end of the
// text: "b$" over "abc" with endpos 2 matches. Values outside the text are clamped, so -5 acts as
// 0 and 10 as the length.
TEST(RePattern, MethodsFollowPython) {
    const std::string nl = "a\n";
    // In the sub rows the replacement is examined only when something matches: pattern "q" over
    // "banana" accepts the number 5 and the bad reference "\\9", while pattern "a" rejects the
    // number 5. A negative count sets no limit for split or sub. True is accepted as position 1,
    // and None is accepted for endpos but not for pos.
    const MethodCase cases[] = {
        // "$" is the end or before a final line feed, and ignores (?m).
        {"a$", "search", {S("a")}, "<Match 0..1 'a'>"},
        {"a$", "search", {S(nl)}, "<Match 0..1 'a'>"},
        {"a$", "search", {S("ab")}, "None"},
        {"a$", "search", {S("a\nb")}, "None"},
        {"(?m)a$", "search", {S("a\nb")}, "None"},
        {"a\\Z", "search", {S("ba")}, "<Match 1..2 'a'>"},
        {"a\\Z", "search", {S(nl)}, "None"},
        // Classes with a leading "]" and a "[" inside.
        {"[]a]", "findall", {S("]xa")}, "[']', 'a']"},
        {"[^]a]", "findall", {S("]ab")}, "['b']"},
        {"[[]", "findall", {S("a[")}, "['[']"},
        // Repeat counts, and braces that are literal.
        {"x{2,}", "findall", {S("x xx xxx")}, "['xx', 'xxx']"},
        {"x{,2}y", "fullmatch", {S("xxy")}, "<Match 0..3 'xxy'>"},
        {"x{a}", "fullmatch", {S("x{a}")}, "<Match 0..4 'x{a}'>"},
        {"x{2,3,4}", "fullmatch", {S("x{2,3,4}")}, "<Match 0..8 'x{2,3,4}'>"},
        {"}", "search", {S("a}")}, "<Match 1..2 '}'>"},
        {"\\\\", "search", {S("a\\b")}, "<Match 1..2 '\\'>"},
        // match / search / fullmatch with pos and endpos.
        {"b", "match", {S("ab")}, "None"},
        {"b", "match", {S("ab"), I(1)}, "<Match 1..2 'b'>"},
        {"b", "search", {S("ab")}, "<Match 1..2 'b'>"},
        {"^b", "search", {S("ab"), I(1)}, "None"},
        {"\\Ab", "search", {S("ab"), I(1)}, "None"},
        {"ab", "fullmatch", {S("abc")}, "None"},
        {"ab", "fullmatch", {S("abc"), I(0), I(2)}, "<Match 0..2 'ab'>"},
        {"ab", "fullmatch", {S("xab"), I(1)}, "<Match 1..3 'ab'>"},
        {"ab", "fullmatch", {S("xabab"), I(1)}, "None"},
        {"a", "match", {S("xba"), I(1)}, "None"},
        {"a", "search", {S("abc"), I(2), I(1)}, "None"},
        {"a", "match", {S("abc"), I(2), I(1)}, "None"},
        {"a", "search", {S("ba"), I(-5)}, "<Match 1..2 'a'>"},
        {"", "search", {S("ab"), I(10)}, "<Match 2..2 ''>"},
        {"b$", "search", {S("abc"), I(0), I(2)}, "<Match 1..2 'b'>"},
        {"(?<=a)b", "search", {S("ab"), I(1)}, "<Match 1..2 'b'>"},
        {"a", "search", {S("aa"), Value::boolean(true), Value::none()}, "<Match 1..2 'a'>"},
        // Positions count characters.
        {"b", "search", {S("éb")}, "<Match 1..2 'b'>"},
        {"b", "search", {S("ébéb"), I(2)}, "<Match 3..4 'b'>"},
        {"é", "fullmatch", {S("aéb"), I(1), I(2)}, "<Match 1..2 'é'>"},
        {"\\w+", "findall", {S("日本語 テキスト"), I(1), I(6)}, "['本語', 'テキ']"},
        // Unicode classes.
        {"\\d+", "findall", {S("x١٢3y")}, "['١٢3']"},
        {"\\w+", "findall", {S("héllo wörld")}, "['héllo', 'wörld']"},
        {"\\bé", "findall", {S("é xé")}, "['é']"},
        {"\\s+", "split", {S("a\u00a0b")}, "['a', 'b']"},
        {"[-–]", "split", {S("a–b-c")}, "['a', 'b', 'c']"},
        {"(?i)straße", "search", {S("STRAßE")}, "<Match 0..6 'STRAßE'>"},
        // Python syntax passed through.
        {"(?P<q>[ab])(?P=q)", "findall", {S("aabba")}, "['a', 'b']"},
        {"(?<=-)\\w+", "findall", {S("a-b c-d")}, "['b', 'd']"},
        {"(?<!-)\\b\\w", "findall", {S("a-b c-d")}, "['a', 'c']"},
        {"\\w(?=\\d)", "findall", {S("a1bc2")}, "['a', 'c']"},
        {"\\w(?!\\d)", "findall", {S("a1b")}, "['1', 'b']"},
        {"(?x) a  b # comment", "search", {S("ab")}, "<Match 0..2 'ab'>"},
        {"(?x) a  b # comment", "fullmatch", {S("ab")}, "<Match 0..2 'ab'>"},
        {"(?x) a  b # comment", "fullmatch", {S("xab"), I(1)}, "<Match 1..3 'ab'>"},
        {"a|ab", "fullmatch", {S("ab")}, "<Match 0..2 'ab'>"},
        {"a|ab", "fullmatch", {S("xab"), I(1)}, "<Match 1..3 'ab'>"},
        {"(?s)a.b", "search", {S("a\nb")}, "<Match 0..3 'a\nb'>"},
        {"a.b", "search", {S("a\nb")}, "None"},
        {"(?:ab)+?", "search", {S("abab")}, "<Match 0..2 'ab'>"},
        // findall and the successive-match walk.
        {"a*", "findall", {S("baa")}, "['', 'aa']"},
        {"a*", "findall", {S("baa"), I(1)}, "['aa', '']"},
        {"", "findall", {S("ab")}, "['', '', '']"},
        {"\\d", "findall", {S("a1b2")}, "['1', '2']"},
        {"(\\d)(\\w)", "findall", {S("1a2b")}, "[('1', 'a'), ('2', 'b')]"},
        {"(a)(b)?", "findall", {S("a")}, "[('a', '')]"},
        {"(a)|b", "findall", {S("ab")}, "['a', '']"},
        {"x*", "findall", {S("éx")}, "['', 'x']"},
        // split.
        {",", "split", {S("a,b,c")}, "['a', 'b', 'c']"},
        {",", "split", {S("a,b,c"), I(1)}, "['a', 'b,c']"},
        {",", "split", {S("a,b,c"), I(-1)}, "['a', 'b', 'c']"},
        {"(,)", "split", {S("a,b")}, "['a', ',', 'b']"},
        {"(,)|(;)", "split", {S("a;b")}, "['a', None, ';', 'b']"},
        {"x*", "split", {S("axb")}, "['', 'a', 'b', '']"},
        {",", "split", {S("")}, "['']"},
        // sub with counts.
        {"a", "sub", {S("-"), S("banana")}, "'b-n-n-'"},
        {"a", "sub", {S("-"), S("banana"), I(2)}, "'b-n-na'"},
        {"a", "sub", {S("-"), S("banana"), I(-1)}, "'b-n-n-'"},
        {"a*", "sub", {S("-"), S("baa")}, "'-b-'"},
        {"q", "sub", {I(5), S("banana")}, "'banana'"},
        {"a", "sub", {I(5), S("banana")}, "error Type(\"repl must be a str or a function\")"},
        {"q", "sub", {S("\\9"), S("banana")}, "'banana'"},
        // Argument checks.
        {"a", "search", {}, "error Type(\"search()\")"},
        {"a", "sub", {S("x")}, "error Type(\"sub()\")"},
        {"a", "findall", {I(1)}, "error Type(\"a str is required\")"},
        {"a", "sub", {S("x"), I(1)}, "error Type(\"a str is required\")"},
        {"a", "search", {S("a"), Value::flt(1.0)}, "error Type(\"an integer is required\")"},
        {"a", "search", {S("a"), Value::none()}, "error Type(\"an integer is required\")"},
        {"a", "split", {S("a"), Value::none()}, "error Type(\"an integer is required\")"},
        {"a", "search", {S("a"), I(0), S("1")}, "error Type(\"an integer is required\")"},
        {"a", "search", {S("a"), Value::from_mpz(mpz_class("100000000000000000000"))},
         "error Unsupported(\"an integer beyond 64 bits\")"},
        {"a", "finditer", {S("a")}, "error Unsupported(\"re.finditer\")"},
    };
    for (const MethodCase& c : cases) {
        Value p = pat(c.pattern);
        // The label gives the pattern and method, but not the arguments; rows that share both are
        // told apart by the expected text.
        EXPECT_EQ(show(call(p, c.method, c.args)), c.expected) << c.pattern << " ." << c.method;
    }
}

// Templates are parsed by sub for a match that has two groups, so reference 2 is the highest valid
// one. Both numbered and named forms must reach the same groups, and group 0 stands for the whole
// match.
TEST(RePattern, TemplatesExpandGroupsAndEscapes) {
    struct Case {
        const char* pattern;
        const char* repl;
        const char* expected;
    };
    // "\\10" is read as group 10, not as group 1 followed by a zero. 18446744073709551616 is 2**64
    // and must be refused instead of wrapping round to group 0. An unknown ASCII letter after a
    // backslash is an error, but "\\é", "\\-" and a final backslash stay as written. A group that
    // took no part is empty: in "ab c" the a gives "[]" and the b gives "[b]".
    const Case cases[] = {
        {"(\\w+) (\\w+)", "\\2 \\1", "'cd ab'"},
        {"(\\w+) (\\w+)", "\\g<2> \\g<1>", "'cd ab'"},
        {"(\\w+) (\\w+)", "\\g<+2> \\g<1>", "'cd ab'"},
        {"(\\w+) (\\w+)", "[\\0]", "'[ab cd]'"},
        {"(\\w+) (\\w+)", "[\\g<0>]", "'[ab cd]'"},
        {"(\\w+) (\\w+)", "\\-\\\\", "'\\-\\'"},
        {"(\\w+) (\\w+)", "x\\", "'x\\'"},
        {"(\\w+) (\\w+)", "\\t\\n|\\a\\f\\r\\v", "'\t\n|\a\f\r\v'"},
        {"(\\w+) (\\w+)", "\\é", "'\\é'"},
        {"(\\w+) (\\w+)", "\\9", "error Other(\"re.error: invalid group reference 9\")"},
        {"(\\w+) (\\w+)", "\\10", "error Other(\"re.error: invalid group reference 10\")"},
        {"(\\w+) (\\w+)", "\\g<3>", "error Other(\"re.error: invalid group reference 3\")"},
        {"(\\w+) (\\w+)", "\\q", "error Other(\"re.error: bad escape \\\\q\")"},
        {"(\\w+) (\\w+)", "\\g<name", "error Other(\"re.error: missing >\")"},
        {"(\\w+) (\\w+)", "\\g<>", "error Other(\"re.error: unknown group name ''\")"},
        {"(\\w+) (\\w+)", "\\g<zz>", "error Other(\"re.error: unknown group name 'zz'\")"},
        {"(\\w+) (\\w+)", "\\g<-1>", "error Other(\"re.error: unknown group name '-1'\")"},
        {"(\\w+) (\\w+)", "\\g<18446744073709551616>",
         "error Other(\"re.error: unknown group name '18446744073709551616'\")"},
        {"(?P<w>\\w+) (\\w+)", "\\g<w>!", "'ab!'"},
        {"(a)|(b)", "[\\2]", "'[][b] c'"},
    };
    for (const Case& c : cases) {
        // Over 'ab cd' for the two-word patterns; '(a)|(b)' also meets texts
        // between its matches.
        const char* subject = std::string_view(c.pattern) == "(a)|(b)" ? "ab c" : "ab cd";
        PyResult r = call(pat(c.pattern), "sub", {S(c.repl), S(subject)});
        EXPECT_EQ(show(r), c.expected) << c.pattern << " / " << c.repl;
    }
    // "\g" directly followed by ">" has no name: an re.error of its own.
    PyResult r = call(pat("a"), "sub", {S("\\g>"), S("a")});
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.error().kind, ErrKind::Other);
    // Searching backwards from position 0 can only succeed at index 0, so this is a test for the
    // prefix. The rest of the message is left open.
    EXPECT_EQ(r.error().message.rfind("re.error: ", 0), 0u);
}

// A replacement function gets the Match as its only argument, and what it returns is turned into
// text: the integer 5 becomes "5" and None becomes "None". An error it returns ends sub and comes
// back unchanged.
TEST(RePattern, FunctionReplacementsGetTheMatch) {
    Value five = make_function([](std::span<const Value>) -> PyResult { return Value::integer(5); });
    EXPECT_EQ(show(call(pat("a"), "sub", {five, S("banana")})), "'b5n5n5'");

    // Uses both routes into a Match, the direct match_group and the method call by name, and hands
    // on an error from either before touching its value.
    Value wrap = make_function([](std::span<const Value> a) -> PyResult {
        auto g = match_group(a[0], Value::integer(1));
        if (!g.ok()) return g;
        auto st = call_match_method(a[0], "start", {});
        if (!st.ok()) return st;
        return new_str("<" + std::string(g.value().as_str()) + "@" + std::to_string(st.value().as_int()) + ">");
    });
    // The second match starts at character 3 but at byte 4, since é takes two bytes. Passing byte
    // offsets to the function would give a@4.
    EXPECT_EQ(show(call(pat("(\\w)b"), "sub", {wrap, S("éb ab")})), "'<é@0> <a@3>'");

    Value none = make_function([](std::span<const Value>) -> PyResult { return Value::none(); });
    EXPECT_EQ(show(call(pat("a"), "sub", {none, S("ab")})), "'Noneb'");

    Value fails = make_function([](std::span<const Value>) -> PyResult { return PyError::value("no"); });
    EXPECT_EQ(show(call(pat("a"), "sub", {fails, S("a")})), "error Value(\"no\")");
}

TEST(ReMatch, GroupsSpansAndKeys) {
    // Group 2 is optional and takes no part in this match. The calls below show its forms: None as
    // text, -1 as a position, and the supplied default in groups.
    Value m = match_of("(a)(b)?", "a");
    EXPECT_EQ(show(call(m, "group", {I(2)})), "None");
    EXPECT_EQ(show(call(m, "group")), "'a'");
    // One argument, or none, gives a plain value; several give a tuple in the order asked for.
    EXPECT_EQ(show(call(m, "group", {I(0), I(1), I(2)})), "('a', 'a', None)");
    EXPECT_EQ(show(call(m, "groups")), "('a', None)");
    EXPECT_EQ(show(call(m, "groups", {S("")})), "('a', '')");
    EXPECT_EQ(show(call(m, "span", {I(2)})), "(-1, -1)");
    EXPECT_EQ(show(call(m, "start", {I(2)})), "-1");
    EXPECT_EQ(show(call(m, "end", {I(1)})), "1");
    // Groups without a name are left out, so a pattern that has only numbered groups yields an
    // empty dict.
    EXPECT_EQ(show(call(m, "groupdict")), "{}");

    Value n = match_of("(?P<x>a)(?P<y>b)?", "a");
    EXPECT_EQ(show(call(n, "group", {S("x")})), "'a'");
    EXPECT_EQ(show(call(n, "group", {I(1)})), "'a'");
    EXPECT_EQ(show(call(n, "groupdict")), "{'x': 'a', 'y': None}");
    EXPECT_EQ(show(call(n, "groupdict", {I(0)})), "{'x': 'a', 'y': 0}");
    // An undefined name, a number out of range, a negative number, a bool and a float all give the
    // same index error. True does not stand for group 1 here, although it is accepted as a
    // position argument by search.
    for (const Value& bad : {S("z"), I(3), I(-1), Value::boolean(true), Value::flt(0.0)}) {
        EXPECT_EQ(show(call(n, "group", {bad})), "error Index") << show(bad);
        EXPECT_EQ(show(call(n, "span", {bad})), "error Index") << show(bad);
        EXPECT_EQ(show(match_group(n, bad)), "error Index") << show(bad);
    }
    // One bad index fails the whole call; the valid group 1 is not returned in part.
    EXPECT_EQ(show(call(n, "group", {I(1), I(7)})), "error Index");
    Value x = match_of("(?P<x>a)", "a");
    EXPECT_EQ(show(call(x, "group", {S("x")})), "'a'");
    // Repeats the check on a pattern with a single group, where 2 is already out of range.
    for (const Value& bad : {S("y"), I(2), I(-1)}) EXPECT_EQ(show(call(x, "group", {bad})), "error Index") << show(bad);
    EXPECT_EQ(show(call(x, "groupdict")), "{'x': 'a'}");
    EXPECT_EQ(show(call(n, "expand", {S("x")})), "error Unsupported(\"Match.expand\")");

    // Character positions after a two-byte character.
    Value u = match_of("b", "éb");
    // The b lies at byte 2 of the text, so 1 shows that the offset was converted to characters.
    EXPECT_EQ(show(call(u, "start")), "1");
    EXPECT_EQ(show(call(u, "end")), "2");
    EXPECT_EQ(show(call(u, "span", {I(0)})), "(1, 2)");

    // '(a)|(b)' has two groups; in the match of 'b' group 1 took no part.
    Value ab = match_of("(a)|(b)", "b");
    EXPECT_EQ(show(call(ab, "groups")), "(None, 'b')");
    // The whole match, group 0, is not included in the count.
    EXPECT_EQ(re_compile_obj("(a)|(b)").value()->group_count, 2);
}

TEST(ReModule, SplitByPatternText) {
    // The arguments are the subject and the maximum number of splits, where 0 means no limit.
    std::vector<Value> args{S("a  b c"), I(0)};
    EXPECT_EQ(show(re_split(S("\\s+"), args)), "['a', 'b', 'c']");
    // The first parameter may be a compiled pattern or its source text. Any other kind is a type
    // error, and source text that does not compile passes on its compile error.
    EXPECT_EQ(show(re_split(pat(","), std::vector<Value>{S("a,b"), I(0)})), "['a', 'b']");
    EXPECT_EQ(show(re_split(I(1), args)), "error Type(\"a str is required\")");
    EXPECT_EQ(show(re_split(S("("), args)).rfind("error Other(\"re.error: ", 0), 0u);
}

TEST(ReModule, SuccessiveMatchWalk) {
    using Spans = std::vector<std::pair<ptrdiff_t, ptrdiff_t>>;
    // An empty match does not move the position by itself, so the walk has to step forward one
    // character after it. The end of the text is a position too, which gives three matches for two
    // characters.
    EXPECT_EQ(walk("", "ab"), (Spans{{0, 0}, {1, 1}, {2, 2}}));
    // The empty match at 0 is followed by 1..3, and no further empty match is reported at 3, where
    // the previous one ended.
    EXPECT_EQ(walk("a*", "baa"), (Spans{{0, 0}, {1, 3}}));
    // The step after an empty match covers a whole character: from 0 it goes to 2, as offset 1
    // lies inside é.
    EXPECT_EQ(walk("", "é"), (Spans{{0, 0}, {2, 2}}));  // byte offsets
}

// Offsets here are bytes. In "éb" the é fills bytes 0 and 1, so 1 is refused as an error and 2 is
// where b starts. An offset past the end is not an error but simply finds nothing.
TEST(ReModule, FindFromRefusesAnOffsetInsideACharacter) {
    auto obj = re_compile_obj("b");
    ASSERT_TRUE(obj.ok());
    auto inside = re_find_from(*obj.value(), "éb", 1);
    ASSERT_FALSE(inside.ok());
    EXPECT_EQ(inside.error().message.rfind("re.error: ", 0), 0u);
    auto at = re_find_from(*obj.value(), "éb", 2);
    // The result has two layers: ok() tells that the search ran, and has_value() that it found a
    // match. Both must hold before the captures are read.
    ASSERT_TRUE(at.ok() && at.value().has_value());
    EXPECT_EQ((*at.value())[0].start, 2);
    auto past = re_find_from(*obj.value(), "b", 5);
    ASSERT_TRUE(past.ok());
    EXPECT_FALSE(past.value().has_value());
}

TEST(ReModule, CompileCacheIsPerThread) {
    auto a = re_compile_obj("x+y");
    auto b = re_compile_obj("x+y");
    ASSERT_TRUE(a.ok() && b.ok());
    // Comparing addresses, not contents, shows that the second call returned the cached object and
    // did not compile again.
    EXPECT_EQ(a.value().get(), b.value().get());
    // Used only as an address to compare. It must not be dereferenced after the thread has ended.
    PatternObj* other = nullptr;
    std::thread t([&] {
        auto c = re_compile_obj("x+y");
        other = c.ok() ? c.value().get() : nullptr;
        // The object dies with that thread's cache; only its address is kept.
    });
    // The join must come before other is read: it orders the thread's write before the checks
    // below.
    t.join();
    EXPECT_NE(other, nullptr);
    // a still owns its object, so that address could not have been reused by the other thread.
    // Different addresses therefore mean separate objects.
    EXPECT_NE(other, a.value().get());
    EXPECT_EQ(pattern_source(re_compile("x+y").value()), "x+y");
}

TEST(ReModule, CompileFailuresAreReErrorsAndNotCached) {
    // The list covers unbalanced brackets, a repeat with nothing to repeat, a group name that
    // starts with a digit and a repeat whose bounds are reversed, among others. Each must fail as
    // a re.error and not under another error kind.
    for (const char* bad : {"(", "a)", "[a", "*a", "(?P<1>a)", "a{3,2}", "\\C"}) {
        PyResult r1 = re_compile(bad);
        ASSERT_FALSE(r1.ok()) << bad;
        EXPECT_EQ(r1.error().kind, ErrKind::Other) << bad;
        EXPECT_EQ(r1.error().message.rfind("re.error: ", 0), 0u) << bad << ": " << r1.error().message;
        // Compiling the same text again must fail in the same way. An entry left behind by the
        // first attempt could turn this call into a success.
        PyResult r2 = re_compile(bad);
        ASSERT_FALSE(r2.ok());
        EXPECT_EQ(r1.error(), r2.error());
    }
}

TEST(ReModule, InvalidUtf8SubjectIsAnError) {
    Value p = pat("a");
    // The byte 0xff cannot occur in UTF-8. The a before it would match, yet the call must return
    // an error and not a partial list.
    PyResult r = call(p, "findall", {S("a\xff")});
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.error().kind, ErrKind::Other);
    EXPECT_EQ(r.error().message.rfind("re.error: ", 0), 0u);
}

TEST(ReModule, CatastrophicBacktrackingEndsWithAnError) {
    // Exponential in the run of a's: the engine's limits stop it.
    std::string text(40, 'a');
    // The text does hold a b, so its absence cannot settle the question early. The "!" keeps it
    // apart from the run of a's, so no match exists and the engine has to try the ways of dividing
    // the run.
    text += "!b";
    Value p = pat("(a+)+b");
    auto t0 = std::chrono::steady_clock::now();
    // The three methods reach the engine by different routes, and each has to report the engine's
    // failure instead of treating it as "no match".
    for (const char* method : {"search", "findall", "split"}) {
        PyResult r = call(p, method, {S(text)});
        ASSERT_FALSE(r.ok()) << method;
        EXPECT_EQ(r.error().kind, ErrKind::Other);
        EXPECT_EQ(r.error().message.rfind("re.error: ", 0), 0u) << r.error().message;
    }
    // The engine failure comes before a faulty template, and a replacement
    // function is never called when the walk fails.
    int calls = 0;
    // The counter is captured by reference, so it has to outlive the function value, which it does
    // as a local declared earlier in the same test.
    Value counting = make_function([&calls](std::span<const Value>) -> PyResult {
        ++calls;
        return new_str("");
    });
    // The added "|x" and the leading x give the walk one good match before it fails on the run of
    // a's. A sub that replaced while walking would already have used the replacement by then.
    Value p2 = pat("(a+)+b|x");
    std::string text2 = "x" + text;
    // The invalid reference and the number would each produce an error of their own once a match
    // was replaced. Getting the re.error prefix for the number, and no call of the function, shows
    // that all matches are collected before any replacement.
    for (const Value& repl : {S("x"), S("\\9"), I(1), counting}) {
        PyResult r = call(p2, "sub", {repl, S(text2)});
        ASSERT_FALSE(r.ok());
        EXPECT_EQ(r.error().message.rfind("re.error: ", 0), 0u) << r.error().debug_text();
    }
    EXPECT_EQ(calls, 0);
    // Not a timing test: only a guard against a hang.
    EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::seconds(30));
}

TEST(ReModule, EdgeListPatterns) {
    // Two names joined by a hyphen or an en dash, then an optional number. The names exclude
    // blanks and both dashes, so the separator cannot be swallowed by a name. The sign may be "+",
    // "-" or the longer minus character.
    Value dash = pat("\\s*([^\\s\\-–]+)\\s*[-–]\\s*([^\\s\\-–]+)(?:\\s+([-+−]?[\\d.]+(?:[eE][-+]?\\d+)?))?\\s*");
    // In the second row the outer blanks are consumed outside the groups, and the minus character
    // stays in the captured text as it was written. The last row leaves the optional number out,
    // so its group is None.
    const std::pair<const char*, const char*> cases[] = {
        {"A-B 4", "('A', 'B', '4')"},
        {" Köln – Bonn −2.5e3 ", "('Köln', 'Bonn', '−2.5e3')"},
        {"A-B", "('A', 'B', None)"},
    };
    for (auto [text, groups] : cases) {
        PyResult m = call(dash, "fullmatch", {S(text)});
        ASSERT_TRUE(m.ok() && m.value().is(Kind::Match)) << text;
        EXPECT_EQ(show(call(m.value(), "groups")), groups) << text;
    }
    // Without a dash between the names the pattern cannot cover the text, and fullmatch returns
    // None instead of an error.
    EXPECT_EQ(show(call(dash, "fullmatch", {S("A B 4")})), "None");
    // Blanks after a separator belong to the separator, so "B–C" carries no leading space, while
    // the blank inside "A-B 4" is kept.
    EXPECT_EQ(show(call(pat("[;,]\\s*"), "split", {S("A-B 4; B–C,C-D")})), "['A-B 4', 'B–C', 'C-D']");
}
