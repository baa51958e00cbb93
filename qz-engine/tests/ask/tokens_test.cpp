// Tokenizer, word normalisation and content words of the question reader.
#include <gtest/gtest.h>

#include <cmath>

#include "ask/tokens.h"

namespace {

using namespace qz::ask;

std::string kinds_and_texts(const Tokens& toks) {
    std::string out;
    for (const auto& t : toks) {
        static const char* names[] = {"W", "N", "G", "S"};
        if (!out.empty()) out += " ";
        out += names[static_cast<int>(t.kind)];
        out += ":" + t.text;
    }
    return out;
}

TEST(AskTokenize, CutsWordsNumbersGroupsAndSymbols) {
    struct Case {
        const char* text;
        const char* expected;
    } cases[] = {
        {"3x", "N:3 W:x"},
        {"x-2", "W:x S:- N:2"},
        {"x = -2", "W:x S:= N:-2"},
        {"2e5", "N:2e5"},
        {"2e5kg", "S:2e5kg"},
        // A number that runs on is kept whole and not read in part.
        {"1.5.2", "S:1.5.2"},
        {"1_000 0x1F 2x10 1,00 1000,000", "S:1_000 S:0x1F S:2x10 S:1,00 S:1000,000"},
        // Digit groups read as one number; runs of numbers keep their reading.
        {"1,000 $12,000 -1,200,000.5", "N:1000 S:$ N:12000 N:-1200000.5"},
        {"10, 20 1,2,3 (1,000)", "N:10 S:, N:20 N:1 S:, N:2 S:, N:3 G:(1, 000)"},
        {"95 percent, a percent", "N:95 S:% S:, W:a W:percent"},
        {"\ufeff12\u200b00", "N:1200"},
        {"1\u00ad2\ufffc0\u200e0", "N:1200"},
        {"1.", "N:1 S:."},
        {"(1,2 , 3)", "G:(1, 2, 3)"},
        {"(1,\u2003 2\u3000)", "G:(1, 2)"},  // Unicode spaces around a piece
        {"(5)", "S:( N:5 S:)"},
        {"(a, b)", "S:( W:a S:, W:b S:)"},
        {"[1, [2, 3]] and", "G:[1, [2, 3]] W:and"},
        {"[1, 2", "S:[ N:1 S:, N:2"},
        {"x \u2264 4", "W:x S:< S:= N:4"},
        {"A\u2013B", "W:A-B"},
        {"What's", "W:What's"},
        {"cost\u00d72 \u22123", "W:cost S:* N:2 N:-3"},
        {"(+3)", "S:( N:+3 S:)"},
        {"+.5 and 1e-3", "N:+.5 W:and N:1e-3"},
        {"well-", "W:well S:-"},
        {"", ""},
        {" \u3000\u00a0", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(kinds_and_texts(tokenize_question(c.text)), c.expected) << c.text;
}

// Numbers are read whole or not at all: each rule over a class of number
// texts, with the neighbours it must leave as they read.
TEST(AskTokenize, NumbersAreReadWholeOrNotAtAll) {
    struct Case {
        const char* text;
        const char* expected;
    } cases[] = {
        // Letters glued to a number: one unread token, magnitudes, units and
        // exponents that run into letters alike.
        {"2k 15k 1.5k 10K 3M 5bn", "S:2k S:15k S:1.5k S:10K S:3M S:5bn"},
        {"2e3x 30e-1x 1e5x 5kg 10s 2D", "S:2e3x S:30e-1x S:1e5x S:5kg S:10s S:2D"},
        {"$2k, 100_units, 5\u00b5s 1980s", "S:$ S:2k S:, S:100_units S:, S:5\u00b5s S:1980s"},
        // ... except a formula term, whose letters are variables.
        {"3x + 2y", "N:3 W:x S:+ N:2 W:y"},
        {"-x^2 + 4x + 1", "S:- W:x S:^ N:2 S:+ N:4 W:x S:+ N:1"},
        {"q = 1000 - 20p, 0.5q, 2xy, 3y1, 3X", "W:q S:= N:1000 S:- N:20 W:p S:, N:0.5 W:q S:, N:2 W:xy S:, N:3 W:y1 S:, N:3 W:X"},
        {"3x1 + 2x2", "S:3x1 S:+ S:2x2"},  // "x" before a digit runs on, as before
        // ... and an ordinal, which is a word, after digits alone.
        {"1st 2nd 3rd 4th 21ST", "W:1st W:2nd W:3rd W:4th W:21ST"},
        {"1.5th -2nd", "S:1.5th S:-2nd"},
        // ... and a word of time the reader knows: a duration, as before.
        {"5min 3h 2hrs 10sec 4days", "N:5 W:min N:3 W:h N:2 W:hrs N:10 W:sec N:4 W:days"},
        // Numbers next to other characters read as before.
        {"24/7 M/M/1 0/1 $25 25% 5 kg", "N:24 S:/ N:7 W:M S:/ W:M S:/ N:1 N:0 S:/ N:1 S:$ N:25 N:25 S:% N:5 W:kg"},
        // Two or more stacked signs: one unread token; a single sign as before.
        {"+-1000 -+5 ---1 --3 +-.5", "S:+-1000 S:-+5 S:---1 S:--3 S:+-.5"},
        {"x +-3, 5--10", "W:x S:+-3 S:, N:5 S:--10"},
        {"-5 (+3) x - 3 5 - -3", "N:-5 S:( N:+3 S:) W:x S:- N:3 N:5 S:- N:-3"},
        // Digits in groups of three after single spaces: one unread token.
        {"1 000 12 345 678 -1 000", "S:1 000 S:12 345 678 S:-1 000"},
        {"2 500.5 1,000 000 1 000,000", "S:2 500.5 S:1,000 000 S:1 000,000"},
        {"3 200 units, 7 100 and 3", "S:3 200 W:units S:, S:7 100 W:and N:3"},
        {"capacity 50 and 3 machines", "W:capacity N:50 W:and N:3 W:machines"},
        {"0 500 1 2 3 10 20 1 0000", "N:0 N:500 N:1 N:2 N:3 N:10 N:20 N:1 N:0000"},
        // A group opening with "0" goes on writing the number past a line
        // break; another number on the next line is a number of its own.
        {"12\n000 12,\r\n050 units\n12\n500", "S:12\n000 S:12,\r\n050 W:units N:12 N:500"},
        // So does any group of three digits where the sentence runs on around
        // the line break.
        {"is 4\n500 units\n4\n500", "W:is S:4\n500 W:units N:4 N:500"},
        // A word of magnitude after the number: one unread token.
        {"3 million, 15 Thousand 2 dozens 1.5 billion", "S:3 million S:, S:15 Thousand S:2 dozens S:1.5 billion"},
        {"5 hundredths 3 millionaires", "N:5 W:hundredths N:3 W:millionaires"},
        // A doubled dot inside: one unread token; a sentence's dots as before.
        {"3..5 1001..5 3...5 3.5..7 ..5", "S:3..5 S:1001..5 S:3...5 S:3.5..7 S:..5"},
        {"50. Then 50... 1... 2", "N:50 S:. W:Then N:50 S:. S:. S:. N:1 S:. S:. S:. N:2"},
        // Beyond the double range: never read as an infinity.
        {"1e400 -1e999 1e300 1e-300", "S:1e400 S:-1e999 N:1e300 N:1e-300"},
        // Fractions and mixed numbers read whole, never as their whole part.
        {"2\u00bd weeks, 3 1/2 kg, 1\u00bc, 4 \u00be", "N:2.5 W:weeks S:, N:3.5 W:kg S:, N:1.25 S:, N:4.75"},
        {"1/2, 3/4 and 1\u20443", "N:0.5 S:, N:0.75 W:and N:0.3333333333333333"},
        // ... but not inside a run of numbers written with spaces alone.
        {"2 3 1/2 | 3 1/2 5", "N:2 N:3 N:0.5 S:| N:3 N:0.5 N:5"},
        // Names and dates joined by "/" read as before.
        {"24/7 0/1 3/3 12/25/2024", "N:24 S:/ N:7 N:0 S:/ N:1 N:3 S:/ N:3 N:12 S:/ N:25 S:/ N:2024"},
        {"2\u00bdx 2\u00bd3", "S:2\u00bdx S:2\u00bd3"},
        // Digits of any script, an exponent after a point, groups after any
        // space or an apostrophe.
        {"1\uff10 \uff11\uff12 \u0661\u0662", "N:10 N:12 N:12"},
        {"10.e3 2.E-1 10.Each", "N:10e3 N:2E-1 N:10 S:. W:Each"},
        {"1'000'005 1\u2007000 2\u00a0500 5'10", "S:1'000'005 S:1\u2007000 S:2 500 S:5'10"},
        // Other forms of digit and marks glued inside a number: one unread
        // token, never its first part.
        {"25\u00b2\u2044\u2083 3\u2032020 6.27.e1 1~6 10^3 1200\u00b150 3\u00b75 1\u034f000",
         "S:25\u00b2/\u2083 S:3\u2032020 S:6.27.e1 S:1~6 S:10^3 S:1200\u00b150 S:3\u00b75 S:1\u034f000"},
        // A number times a power of ten, in its written forms.
        {"4\u00d710\u00b3 0.4 \u00d7 10^1 2.5 x 10^-3 10 ^ 3", "S:4*10\u00b3 S:0.4 * 10^1 S:2.5 x 10^-3 S:10^3"},
        // Letters of magnitude after a space; "M" of a queue's notation is none.
        {"8 k units, 3 M. 7 M/M/1 5 m", "S:8 k W:units S:, S:3 M S:. N:7 W:M S:/ W:M S:/ N:1 N:5 W:m"},
        // A mixed number with a hyphen, padded digit groups, a decimal comma,
        // an item's code; minus signs of other widths are "-".
        {"2-1/2 1,2,00 1.200,50 #7731-204 \ufe634 \uff0d3 \u20105",
         "S:2-1/2 S:1,2,00 S:1.200,50 W:#7731-204 N:-4 N:-3 N:-5"},
    };
    for (const auto& c : cases) EXPECT_EQ(kinds_and_texts(tokenize_question(c.text)), c.expected) << c.text;

    struct Note {
        const char* text;
        const char* note;
    } notes[] = {
        {"2k", "the number '2k' is not read"},
        {"+-1000", "the number '+-1000' is not read"},
        {"1 000", "the number '1 000' is not read"},
        {"12\n000", "the number '12 000' is not read"},
        {"3..5", "the number '3..5' is not read"},
        {"..5", "the number '..5' is not read"},
        {"30e-1x", "the number '30e-1x' is not read"},
        {"1e400", "the number '1e400' is too large to read"},
        {"3 million", "the number '3 million' is not read"},
        // Quoted as the question writes it, not as the reader substitutes it.
        {"4\u00d710\u00b3", "the number '4\u00d710\u00b3' is not read"},
        {"25\u00b2\u2044\u2083", "the number '25\u00b2\u2044\u2083' is not read"},
        {"12345678901234567", "the number '12345678901234567' has more digits than this program computes with "
                              "(about 16 significant digits)"},
    };
    for (const auto& n : notes) {
        const Tokens t = tokenize_question(n.text);
        ASSERT_EQ(t.size(), 1u) << n.text;
        EXPECT_TRUE(is_unread_number(t[0])) << n.text;
        EXPECT_EQ(unread_number_note(t[0]), n.note);
    }
    // A word, a single sign or a mark is no unread number.
    for (const char* text : {"1st", "-", "%", "k2"}) EXPECT_FALSE(is_unread_number(tokenize_question(text)[0])) << text;
}

TEST(AskTokenize, RecordsValuesLowerTextsAndSpaces) {
    Tokens t = tokenize_question("x = -2");
    ASSERT_EQ(t.size(), 3u);
    EXPECT_EQ(t[2].value, -2.0);
    EXPECT_TRUE(std::isnan(t[0].value));
    EXPECT_TRUE(t[0].after_space);
    EXPECT_TRUE(t[2].after_space);

    t = tokenize_question("2e5 1,500.25 5e-400 1e-320 0e-400");
    EXPECT_EQ(t[0].value, 200000.0);
    EXPECT_EQ(t[1].value, 1500.25);
    // Below the double range: kept whole, never read as 0.
    EXPECT_TRUE(is_unread_number(t[2]));
    EXPECT_EQ(unread_number_note(t[2]), "the number '5e-400' is too small to read");
    EXPECT_EQ(t[3].kind, TokenKind::Number);  // a subnormal is still a number
    EXPECT_GT(t[3].value, 0.0);
    EXPECT_EQ(t[4].value, 0.0);
    t = tokenize_question("1_000");
    EXPECT_EQ(unread_number_note(t[0]), "the number '1_000' is not read");

    // More digits than a double keeps: not read as a neighbouring number.
    // Long texts whose value the double holds are read.
    t = tokenize_question("376267253807700001 376267253807700000 1200.0000000000000 3.14159265358979323846 "
                          "0.1000000000000000055511151231257827");
    ASSERT_EQ(t.size(), 5u);
    EXPECT_TRUE(is_unread_number(t[0]));
    EXPECT_EQ(unread_number_note(t[0]), "the number '376267253807700001' has more digits than this program "
                                        "computes with (about 16 significant digits)");
    EXPECT_EQ(t[1].value, 376267253807700000.0);
    EXPECT_EQ(t[2].value, 1200.0);
    EXPECT_TRUE(is_unread_number(t[3]));
    EXPECT_TRUE(is_unread_number(t[4]));

    t = tokenize_question("x \u2264 4");
    ASSERT_EQ(t.size(), 4u);
    EXPECT_FALSE(t[2].after_space);
    EXPECT_TRUE(t[3].after_space);

    t = tokenize_question("A\u2013B \u00c9TAT What's");
    EXPECT_EQ(t[0].lower, "a-b");
    EXPECT_EQ(t[1].lower, "\u00e9tat");
    EXPECT_EQ(t[2].lower, "what's");

    t = tokenize_question("[A] (1, 2)");
    EXPECT_EQ(t[0].lower, "[a]");
    EXPECT_EQ(t[1].kind, TokenKind::Group);
    EXPECT_EQ(t[1].lower, "(1, 2)");

    // A number keeps the characters the question writes it with, for the
    // notes that quote it; one written as its text keeps none.
    struct Written {
        const char* text;
        const char* as_written;
        double value;
    } written[] = {
        {"2,400", "2,400", 2400},
        {"1/3", "1/3", 1.0 / 3.0},
        {"3\u00bd", "3\u00bd", 3.5},
        {"\uff11\uff12", "\uff11\uff12", 12},
        {"2400", "2400", 2400},
    };
    for (const auto& w : written) {
        SCOPED_TRACE(w.text);
        t = tokenize_question(w.text);
        ASSERT_EQ(t.size(), 1u);
        EXPECT_EQ(t[0].value, w.value);
        EXPECT_EQ(as_written(t[0]), w.as_written);
    }
    EXPECT_TRUE(tokenize_question("2400")[0].written.empty());
    // A currency sign stays its own token's.
    t = tokenize_question("$1,250.50");
    EXPECT_EQ(as_written(t.back()), "1,250.50");
}

TEST(AskTokenize, ReadsAtMost2000CharactersAnd400Tokens) {
    std::string long_text(1999, 'a');
    long_text += " bcd";
    Tokens t = tokenize_question(long_text);
    ASSERT_EQ(t.size(), 1u);  // the text is cut before "bcd"
    EXPECT_EQ(t[0].text.size(), 1999u);

    t = tokenize_question(std::string(2500, 'a'));
    ASSERT_EQ(t.size(), 1u);
    EXPECT_EQ(t[0].text.size(), 2000u);

    std::string many;
    for (int i = 0; i < 450; ++i) many += "a ";
    EXPECT_EQ(tokenize_question(many).size(), 400u);

    // Characters count, not bytes: 1995 two-byte letters, a space and "tail"
    // make exactly 2000 characters.
    std::string wide;
    for (int i = 0; i < 1995; ++i) wide += "\u00e9";
    t = tokenize_question(wide + " tail");
    ASSERT_EQ(t.size(), 2u);
    EXPECT_EQ(t[1].text, "tail");
    EXPECT_EQ(tokenize_question(wide + " tails").back().text, "tail");
}

TEST(AskTokenize, InvalidUtf8DoesNotBreakTheTokenizer) {
    Tokens t = tokenize_question("ab\xff" "cd 3");
    ASSERT_EQ(t.size(), 4u);
    EXPECT_EQ(t[0].text, "ab");
    EXPECT_EQ(t[1].kind, TokenKind::Symbol);
    EXPECT_EQ(t[3].value, 3.0);
}

TEST(AskWords, NormaliseWord) {
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {
        {"queries", "query"}, {"ties", "tie"},         {"costs", "cost"},   {"glass", "glass"},
        {"status", "status"}, {"analysis", "analysis"}, {"bus", "bus"},     {"times", "times"},
        {"\u03bc", "mu"},     {"\u00b5", "mu"},         {"\u0394", "delta"}, {"\u03c3", "sigma"},
        {"lies", "lie"},      {"its", "its"},           {"readings", "reading"},
    };
    for (const auto& c : cases) EXPECT_EQ(normalise_word(c.in), c.out) << c.in;
}

TEST(AskWords, ContentWords) {
    using V = std::vector<std::string>;
    EXPECT_EQ(content_words("break-even"), (V{"break-even", "break", "even"}));
    EXPECT_EQ(content_words("What's the EOQ with planned backorders?"), (V{"eoq", "planned", "backorder"}));
    EXPECT_EQ(content_words("costs, costs"), (V{"cost", "cost"}));
    EXPECT_EQ(content_words("out-of-stock"), (V{"out-of-stock", "stock"}));
    EXPECT_TRUE(content_words("").empty());
    EXPECT_TRUE(is_stop_word("what's"));
    EXPECT_FALSE(is_stop_word("What"));
}

}  // namespace
