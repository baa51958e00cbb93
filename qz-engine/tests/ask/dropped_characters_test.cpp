// The reader drops the characters of text::is_dropped, the definition the
// window shares, and no others.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "ask/tokens.h"
#include "text/dropped.h"
#include "text/utf8.h"

namespace {

using namespace qz;

// Over every code point: a character between two letters vanishes exactly
// when the shared definition drops it (a substituted character such as the
// minus sign or a no-break space leaves something in its place).
TEST(AskDroppedCharacters, TheReaderDropsExactlyTheSharedSet) {
    std::string wrong;
    for (char32_t c = 0; c <= 0x10FFFF; ++c) {
        if (c >= 0xD800 && c <= 0xDFFF) continue;
        std::string text = "a";
        utf8::append(text, c);
        text += "b";
        const bool gone = ask::substitute_characters(text) == U"ab";
        if (gone != text::is_dropped(c)) {
            char buf[16];
            std::snprintf(buf, sizeof buf, "U+%04X ", static_cast<unsigned>(c));
            wrong += buf;
        }
    }
    EXPECT_EQ(wrong, "");
}

// A prepended concatenation mark inside a number no longer splits it.
TEST(AskDroppedCharacters, APrependedMarkInsideANumber) {
    const ask::Tokens toks = ask::tokenize_question("1\xD8\x80" "200 and 3\xDB\x9D" "5");
    ASSERT_EQ(toks.size(), 3u);
    EXPECT_EQ(toks[0].text, "1200");
    EXPECT_EQ(toks[0].value, 1200.0);
    EXPECT_EQ(toks[2].text, "35");
}

}  // namespace
