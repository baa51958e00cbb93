/*
 * Checks the small string helpers that join parts, replace substrings and put a count before its
 * noun. Each test stands alone and compares whole results, with the edge cases as table rows or
 * single checks.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "text/count.h"
#include "text/join.h"
#include "text/replace.h"

namespace qz::text {
namespace {

// An empty part still gets its separators, so {"a", "", "c"} gives "a, , c".
TEST(TextJoin, SeparatorsOnlyBetweenParts) {
    struct Case {
        std::vector<std::string> parts;
        const char* sep;
        const char* joined;
    } cases[] = {
        {{}, ", ", ""},
        {{"a"}, ", ", "a"},
        {{"a", "", "c"}, ", ", "a, , c"},
        {{"x", "y"}, "", "xy"},
    };
    for (const Case& c : cases) EXPECT_EQ(join(c.parts, c.sep), c.joined);
}

// The search resumes after each match: in "aaa" the first "aa" becomes "b" and the single "a" left
// over stays.
TEST(TextReplace, LeftToRightWithoutOverlaps) {
    struct Case {
        const char* text;
        const char* what;
        const char* with;
        const char* out;
    } cases[] = {
        {"aaa", "aa", "b", "ba"},
        {"a\u2212b\u2212", "\u2212", "-", "a-b-"},
        {"abc", "", "x", "abc"},  // nothing to look for: unchanged, no endless loop
        {"", "a", "b", ""},
        {"abab", "ab", "abab", "abababab"},  // the replacement is not searched again
    };
    for (const Case& c : cases) EXPECT_EQ(replace_all(c.text, c.what, c.with), c.out) << c.text;
}

TEST(TextCount, NounTakesTheCountsNumber) {
    EXPECT_EQ(entries(0), "0 entries");
    EXPECT_EQ(entries(1), "1 entry");
    EXPECT_EQ(entries(2), "2 entries");
    EXPECT_EQ(counted(1, "coefficient", "coefficients"), "1 coefficient");
    // The largest 64-bit unsigned value would show a count passed through a signed or narrower
    // type.
    EXPECT_EQ(counted(18446744073709551615u, "row", "rows"), "18446744073709551615 rows");
}

}  // namespace
}  // namespace qz::text
