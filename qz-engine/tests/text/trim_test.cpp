// The one white-space trim: which characters it removes, and what it keeps.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "text/trim.h"
#include "text/utf8.h"

namespace qz::text {
namespace {

// Exactly the 25 characters of Unicode White_Space are trimmed, nothing
// else: not the ASCII-only set, and not Python's isspace, which adds the
// separators U+001C to U+001F.
TEST(TextTrim, TrimsExactlyTheWhiteSpaceCharacters) {
    const std::vector<char32_t> white = {0x09,   0x0A,   0x0B,   0x0C,   0x0D,   0x20,   0x85,   0xA0,   0x1680,
                                         0x2000, 0x2001, 0x2002, 0x2003, 0x2004, 0x2005, 0x2006, 0x2007, 0x2008,
                                         0x2009, 0x200A, 0x2028, 0x2029, 0x202F, 0x205F, 0x3000};
    std::vector<char32_t> trimmed;
    for (char32_t c = 0; c <= 0x10FFFF; ++c) {
        if (c >= 0xD800 && c <= 0xDFFF) continue;
        std::string one;
        utf8::append(one, c);
        const std::string text = one + "x" + one;
        const std::string_view t = trim_white(text);
        if (t == "x")
            trimmed.push_back(c);
        else if (t != text)
            ADD_FAILURE() << "U+" << std::hex << static_cast<uint32_t>(c) << " half trimmed";
        if (is_white_space(c) != (t == "x")) ADD_FAILURE() << "U+" << std::hex << static_cast<uint32_t>(c);
    }
    EXPECT_EQ(trimmed, white);
}

TEST(TextTrim, KeepsTheInsideAndAnyByteThatIsNotWhiteSpace) {
    struct Case {
        const char* text;
        const char* trimmed;
    } cases[] = {
        {"", ""},
        {"\xC2\xA0\xC2\xA0", ""},                              // only no-break spaces
        {" \t\xE3\x80\x80\xE2\x80\xA8\n", ""},                 // ideographic space, line separator
        {"\xE2\x80\x83 eoq  of 3\xC2\xA0kg \xE2\x80\xAF", "eoq  of 3\xC2\xA0kg"},  // inner spaces stay
        {"\xE2\x80\x8B a \xEF\xBB\xBF", "\xE2\x80\x8B a \xEF\xBB\xBF"},  // zero-width space, byte-order mark
        {"\x1C" "a\x1F", "\x1C" "a\x1F"},
        {" \xFF a\xC2", "\xFF a\xC2"},                          // bytes that are not UTF-8 stay as they are
        {"a \xE2\x80", "a \xE2\x80"},                           // a cut-off sequence at the end
        {"\xC2 \xA0", "\xC2 \xA0"},                             // the bytes of a no-break space apart
    };
    for (const Case& c : cases) EXPECT_EQ(trim_white(c.text), c.trimmed) << c.text;
    const std::string s = "  kept  ";
    EXPECT_EQ(trim_white(s).data(), s.data() + 2) << "a view into the text";
}

}  // namespace
}  // namespace qz::text
