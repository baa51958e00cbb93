// The characters that say nothing: which ones are dropped, which are kept,
// and the text without them.
#include <gtest/gtest.h>

#include <unicode/uchar.h>

#include <cstdio>
#include <string>

#include "text/dropped.h"
#include "text/utf8.h"

namespace qz::text {
namespace {

std::string hex(char32_t c) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "U+%04X", static_cast<unsigned>(c));
    return buf;
}

TEST(TextDropped, FormatCharactersAndTheObjectReplacementAreDropped) {
    struct Case {
        char32_t c;
        bool dropped;
        const char* what;
    } cases[] = {
        {0x200B, true, "zero-width space"},
        {0x200D, true, "zero-width joiner"},
        {0x200E, true, "left-to-right mark"},
        {0x2060, true, "word joiner"},
        {0xFEFF, true, "byte-order mark"},
        {0x00AD, true, "soft hyphen"},
        {0x0600, true, "prepended concatenation mark (Arabic number sign)"},
        {0x06DD, true, "prepended concatenation mark (end of ayah)"},
        {0x08E2, true, "prepended concatenation mark (disputed end of ayah)"},
        {0xFFF9, true, "interlinear annotation anchor"},
        {0xFFFB, true, "interlinear annotation terminator"},
        {0xFFFC, true, "object replacement character"},
        {0xE0001, true, "language tag"},
        {'a', false, "letter"},
        {'Z', false, "letter"},
        {0x00E9, false, "letter with accent"},
        {0x03BB, false, "Greek letter"},
        {'0', false, "digit"},
        {0x0661, false, "Arabic-Indic digit"},
        {' ', false, "space"},
        {0x00A0, false, "no-break space"},
        {0x3000, false, "ideographic space"},
        {'\t', false, "tab"},
        {0x0301, false, "combining acute accent"},
        {0x20D7, false, "combining arrow above"},
        {0x00AC, false, "not sign, right before the soft hyphen"},
        {0xFFFD, false, "replacement character"},
        {0xFFFE, false, "noncharacter"},
        {0x2212, false, "minus sign"},
        {0x001F, false, "control character"},
    };
    for (const Case& c : cases) EXPECT_EQ(is_dropped(c.c), c.dropped) << hex(c.c) << " " << c.what;
}

// Exactly the format characters (general category Cf) and U+FFFC, over every
// code point: the prepended concatenation marks, which fonts draw as signs
// over the digits after them, are no exception.
TEST(TextDropped, ExactlyCategoryCfAndTheObjectReplacement) {
    std::string wrong;
    size_t dropped = 0;
    for (char32_t c = 0; c <= 0x10FFFF; ++c) {
        const bool want = c == 0xFFFC || u_charType(static_cast<UChar32>(c)) == U_FORMAT_CHAR;
        if (is_dropped(c) != want) wrong += hex(c) + " ";
        dropped += want ? 1 : 0;
    }
    EXPECT_EQ(wrong, "");
    EXPECT_GT(dropped, 150u);
}

TEST(TextDropped, TextWithoutThem) {
    struct Case {
        const char* text;
        const char* without;
    } cases[] = {
        {"", ""},
        {"plain ASCII, kept as is", "plain ASCII, kept as is"},
        {"1\xD8\x80" "200", "1200"},                                    // U+0600 inside a number
        {"\xEF\xBB\xBF" "Find the EOQ", "Find the EOQ"},                // a leading byte-order mark
        {"or\xC2\xAD" "der\xE2\x80\x8B", "order"},                      // soft hyphen, zero-width space
        {"a\xEF\xBF\xBC" "b\xEF\xBF\xB9" "c\xEF\xBF\xBB", "abc"},       // U+FFFC, U+FFF9, U+FFFB
        {"x\xF3\xA0\x80\x81" "y", "xy"},                                // a tag character beyond the BMP
        {"\xE2\x80\x8B\xE2\x80\x8C\xE2\x80\x8D", ""},                   // nothing but dropped characters
        {"e\xCC\x81 \xC3\xA9\xC2\xA0\xE3\x80\x80\xCE\xBB", "e\xCC\x81 \xC3\xA9\xC2\xA0\xE3\x80\x80\xCE\xBB"},  // marks, spaces, letters
        {"\xFF" "a\xC2\xAD\xE2\x80", "\xFF" "a\xE2\x80"},               // bytes that are not UTF-8 stay
        {"\xC2", "\xC2"},                                               // a cut-off sequence alone
        {"\xE2\x80\x8B\xC2", "\xC2"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(without_dropped(c.text), c.without) << c.text;
        EXPECT_EQ(holds_dropped(c.text), std::string(c.text) != c.without) << c.text;
    }
}

}  // namespace
}  // namespace qz::text
