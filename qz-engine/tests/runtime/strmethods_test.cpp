/*
 * Runs the runtime's string methods by name and compares each outcome with a literal. Most tests
 * are tables: a row's text, method name and arguments go through `run` to `call`, which flattens
 * success and failure into one string, so a table can mix results and errors. The expected text is
 * therefore a repr, with its quotes and escapes, and not the raw string. The last test skips that
 * path and compares the error object itself, because its results must be refused before they are
 * built.
 */
#include "runtime/strmethods.h"

#include <gtest/gtest.h>

#include <vector>

#include "runtime/text.h"

using namespace qz::rt;

namespace {

Value S(const char* s) { return new_str(s); }
Value I(int64_t i) { return Value::integer(i); }

// The repr of the result, or "!" and the error's debug text.
std::string call(const char* text, const char* name, std::vector<Value> args = {}) {
    PyResult r = call_str_method(text, name, args);
    if (!r.ok()) return "!" + r.error().debug_text();
    return display_value(r.value());
}

struct Case {
    const char* text;
    const char* name;
    std::vector<Value> args;
    const char* want;
};

// The checks are EXPECT and not ASSERT, so a row that fails doesn't hide the rows after it. The
// trace names the method and the text, since every failure is reported from the same line.
void run(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " on '" + c.text + "'");
        EXPECT_EQ(call(c.text, c.name, c.args), c.want);
    }
}

}  // namespace

// Positions count characters, not bytes: in "aéb€xb" a search for "b" from 3 gives 5, where a byte
// offset would be 8. A negative start counts from the end, so -1 in "abcb" starts at 3. None
// stands for an omitted bound and True for 1.
TEST(StrMethods, SearchAndCount) {
    // An empty needle matches at every position up to and including the end: it is found from
    // start 3 in "abc" but not from 4, and is counted 4 times, or 3 from start 1. Matches counted
    // don't overlap, so "aa" occurs twice in "aaaa".
    run({
        {"abcb", "find", {S("b")}, "1"},
        {"abcb", "find", {S("b"), I(2)}, "3"},
        {"abcb", "find", {S("b"), I(-1)}, "3"},
        {"abcb", "find", {S("b"), I(5)}, "-1"},
        {"abcb", "find", {S("b"), I(0), I(1)}, "-1"},
        {"abc", "find", {S(""), I(3)}, "3"},
        {"abc", "find", {S(""), I(4)}, "-1"},
        {"abc", "find", {S("c"), Value::none()}, "2"},
        {"abc", "find", {S("c"), Value::boolean(true)}, "2"},
        {"abc", "find", {S("b"), Value::flt(1.5)}, "!Type(\"an integer is required\")"},
        {"abc", "find", {S("b"), Value::from_mpz(mpz_class("100000000000000000000"))},
         "!Unsupported(\"an integer beyond 64 bits\")"},
        {"abc", "find", {}, "!Type(\"missing argument\")"},
        {"abc", "find", {I(1)}, "!Type(\"a str is required\")"},
        {"abc", "index", {S("z")}, "!Value(\"substring not found\")"},
        {"abc", "index", {S("a"), I(2), I(1)}, "!Value(\"substring not found\")"},
        {"aéb", "index", {S("b")}, "2"},
        {"aéb", "index", {S("é")}, "1"},
        {"aéb€xb", "find", {S("b"), I(3)}, "5"},
        {"aaaa", "count", {S("aa")}, "2"},
        {"abc", "count", {S("")}, "4"},
        {"abc", "count", {S(""), I(1)}, "3"},
        {"abc", "count", {S("a"), I(5)}, "0"},
    });
}

// Tuple candidates are checked as they are reached: (5, "a") fails on the 5 although "a" would
// match. A start equal to the length still leaves an empty range that "" matches, while a start
// past the length gives False even for "".
TEST(StrMethods, PrefixAndSuffix) {
    run({
        {"abc", "startswith", {new_tuple({S("x"), S("ab")})}, "True"},
        {"abc", "startswith", {new_tuple({S("x"), I(5)})}, "!Type(\"a str is required\")"},
        {"abc", "startswith", {new_tuple({I(5), S("a")})}, "!Type(\"a str is required\")"},
        {"abc", "startswith", {S("b"), I(1)}, "True"},
        {"abc", "startswith", {I(5)}, "!Type(\"a str is required\")"},
        {"abc", "startswith", {}, "!Type(\"missing argument\")"},
        {"abc", "endswith", {S(""), I(4)}, "False"},
        {"abc", "endswith", {S(""), I(3)}, "True"},
        {"abc", "endswith", {S("b"), I(0), I(2)}, "True"},
        // An empty range answers False before the candidate is looked at.
        {"abc", "endswith", {I(5), I(4)}, "False"},
    });
}

// Without a separator, runs of whitespace split the text and leave no empty pieces at the ends.
// The no-break space and U+2003 count as whitespace, \x1f doesn't. With a separator, "a,,b" keeps
// its empty middle piece. Lines end at \n or \r\n but not at a lone \r or U+2028, and a final
// newline adds no extra line. `join` walks any iterable, so a str supplies its characters, and
// `replace` with an empty pattern inserts before each character and at the end.
TEST(StrMethods, SplitLinesJoinReplace) {
    run({
        {"  a  b ", "split", {}, "['a', 'b']"},
        {" \t\n ", "split", {}, "[]"},
        {"a\u00a0b\u2003c\x1f", "split", {}, "['a', 'b', 'c\\x1f']"},
        {"a,,b", "split", {S(",")}, "['a', '', 'b']"},
        {"a,b,c", "split", {S(","), I(1)}, "['a', 'b', 'c']"},
        {"abc", "split", {S("")}, "['', 'a', 'b', 'c', '']"},
        {"a b", "split", {Value::none()}, "!Type(\"a str is required\")"},
        {"a\r\nb\n", "splitlines", {}, "['a', 'b']"},
        {"a\rb", "splitlines", {}, "['a\\rb']"},
        {"\n", "splitlines", {}, "['']"},
        {"", "splitlines", {}, "[]"},
        {"a\u2028b", "splitlines", {}, "['a\u2028b']"},
        {"-", "join", {S("abc")}, "'a-b-c'"},
        {"-", "join", {new_list({I(1), I(2)})}, "!Type(\"a str is required\")"},
        {"-", "join", {}, "!Type(\"join\")"},
        {"-", "join", {I(3)}, "!Type(\"object is not iterable\")"},
        {", ", "join", {new_list({})}, "''"},
        {"aaa", "replace", {S("aa"), S("b")}, "'ba'"},
        {"ab", "replace", {S(""), S("-")}, "'-a-b-'"},
        {"ab", "replace", {S("a")}, "!Type(\"missing argument\")"},
    });
}

// The argument of `strip` is a set of characters, so an empty one removes nothing. `zfill` puts
// its zeros after the sign, and widths count characters: "é" at width 3 gets two zeros. When
// `center` has an odd amount of padding, the spare place goes left for the odd width 5 (2 left, 1
// right) and right for the even width 6 (1 left, 2 right). Padding uses just the first character
// of the fill, or a space if the fill is empty.
TEST(StrMethods, StripAndPadding) {
    run({
        {"xxhixx", "strip", {S("x")}, "'hi'"},
        {"  hi ", "lstrip", {}, "'hi '"},
        {"  hi ", "rstrip", {}, "'  hi'"},
        {"\u3000hi\x1f", "strip", {}, "'hi\\x1f'"},
        {"éhié", "strip", {S("é")}, "'hi'"},
        {"xhix", "strip", {S("")}, "'xhix'"},
        {"xhix", "strip", {I(1)}, "!Type(\"a str is required\")"},
        {"-42", "zfill", {I(5)}, "'-0042'"},
        {"42", "zfill", {I(1)}, "'42'"},
        {"42", "zfill", {I(-3)}, "'42'"},
        {"é", "zfill", {I(3)}, "'00é'"},
        {"42", "zfill", {}, "!Type(\"zfill\")"},
        {"42", "zfill", {Value::flt(3.0)}, "!Type(\"an integer is required\")"},
        {"ab", "center", {I(5)}, "'  ab '"},
        {"abc", "center", {I(6)}, "' abc  '"},
        {"a", "ljust", {I(3), S("*-")}, "'a**'"},
        {"a", "ljust", {I(3), S("")}, "'a  '"},
        {"a", "rjust", {I(3), S("é")}, "'ééa'"},
        {"a", "rjust", {}, "!Type(\"width\")"},
        {"a", "rjust", {I(3), I(0)}, "!Type(\"a str is required\")"},
    });
}

// Mapping can lengthen the text: "ß" becomes "SS" and "İ" becomes "i" plus a combining dot. A
// sigma at the end of a word lowercases to "ς", which needs the letters around it and not just the
// character alone. For `title` a hyphen doesn't start a new word, and "ǆ" gets its uppercase form
// "Ǆ", not the separate titlecase letter.
TEST(StrMethods, CaseMapping) {
    run({
        {"straße", "upper", {}, "'STRASSE'"},
        {"ΟΔΟΣ ΟΔΟΣ", "lower", {}, "'οδος οδος'"},
        {"İ", "lower", {}, "'i̇'"},
        {"hELLO", "capitalize", {}, "'Hello'"},
        {"", "capitalize", {}, "''"},
        {"ßa", "capitalize", {}, "'SSa'"},
        // The final sigma sees the first letter before it.
        {"ΑΣ", "capitalize", {}, "'Ας'"},
        {"hello  wORLD", "title", {}, "'Hello  World'"},
        {"a-b", "title", {}, "'A-b'"},
        {"ǆemal", "title", {}, "'Ǆemal'"},
        {" x", "title", {}, "' X'"},
    });
}

// The empty string is False for `isdigit`, `isspace` and `isalpha` but True for `isascii`.
// `isupper` and `islower` ignore characters without case but need at least one that has it, so
// "ABC1" passes and "1" doesn't. In "abcdefghé" the non-ASCII character follows eight ASCII bytes,
// so a check of the first 8-byte word alone would miss it.
TEST(StrMethods, CharacterClasses) {
    run({
        {"²", "isdigit", {}, "False"},
        {"", "isdigit", {}, "False"},
        {"0129", "isdigit", {}, "True"},
        {"", "isspace", {}, "False"},
        {" \u2029\u3000", "isspace", {}, "True"},
        {"\x1c", "isspace", {}, "False"},
        {"", "isascii", {}, "True"},
        {"abcdefghé", "isascii", {}, "False"},
        {"ABC1", "isupper", {}, "True"},
        {"1", "isupper", {}, "False"},
        {"ÀB", "isupper", {}, "True"},
        {"abc1", "islower", {}, "True"},
        {"aB", "islower", {}, "False"},
        {"héllo", "isalpha", {}, "True"},
        {"ab1", "isalpha", {}, "False"},
        {"", "isalpha", {}, "False"},
    });
}

TEST(StrMethods, UnknownNames) {
    EXPECT_EQ(call("abc", "rfind", {S("a")}), "!Unsupported(\"str.rfind\")");
    EXPECT_EQ(call("abc", "translate", {}), "!Unsupported(\"str.translate\")");
}

// Results that would need gigabytes fail with a message instead.
TEST(StrMethods, HugeResultsAreRefused) {
    // The whole error is compared, so a failure for another reason, such as a wrong argument type,
    // doesn't pass as a refusal.
    auto refused = [](std::string_view text, const char* name, std::vector<Value> args) {
        PyResult r = call_str_method(text, name, args);
        return !r.ok() && r.error() == PyError::other("a string too long to build");
    };
    EXPECT_TRUE(refused("a", "ljust", {I(int64_t(1) << 40)}));
    EXPECT_TRUE(refused("-1", "zfill", {I(INT64_MAX)}));
    std::string many(1 << 16, 'a');
    std::string rep((1 << 15) + 1, 'b');
    // 65536 matches times 32769 characters make 2147549184, just past 2**31, from two small
    // inputs. The size has to be worked out before anything is allocated.
    EXPECT_TRUE(refused(many, "replace", {S("a"), new_str(rep)}));
    // The empty pattern matches at 65537 places, one more than there are characters, and the
    // original text is kept as well.
    EXPECT_TRUE(refused(many, "replace", {S(""), new_str(rep)}));
    std::vector<Value> parts(1 << 15, S("x"));
    // 32768 parts need 32767 separators of 32769 characters, which with the parts comes to 2**30 +
    // 32767. A limit raised beyond that would make this line build the string.
    EXPECT_TRUE(refused(rep, "join", {new_list(parts)}));
}
