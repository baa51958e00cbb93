// The text helpers of the genotype and text-input figures.
#include <gtest/gtest.h>

#include "figures/genotype.h"
#include "figures/text_figures.h"

namespace qz::figures::testing {
namespace {

using Sizes = std::vector<size_t>;
using Strings = std::vector<std::string>;

TEST(FigureGenotypeText, WhatIsAGenotype) {
    const auto a = read_genotype("p", " Aa ");
    ASSERT_TRUE(a);
    EXPECT_EQ(a->text, "Aa");
    EXPECT_EQ(gene_letters(*a), "a");
    const auto ab = read_genotype("p", "AaBb");
    ASSERT_TRUE(ab);
    EXPECT_EQ(gene_letters(*ab), "ab");
    // The letters keep the order in which the genes are written, so AaBb and BbAa do not count as
    // the same set of genes.
    EXPECT_NE(gene_letters(*ab), gene_letters(*read_genotype("q", "BbAa")));
    // In turn: an odd length, a lone letter, nine genes, a pair of different letters, a digit,
    // empty text, blanks alone, and a blank between genes.
    for (std::string_view bad : {"AaB", "A", "AaBbCcDdEeFfGgHhIi", "Ab", "A1", "", "  ", "Aa Bb"})
        EXPECT_FALSE(read_genotype("p", bad)) << bad;
    EXPECT_TRUE(read_genotype("p", "AaBbCcDdEeFfGgHh")) << "16 letters";
    // A no-break space is trimmed like a plain one. The literal is split because a hex escape
    // would otherwise take in the following "aA" as further digits.
    EXPECT_TRUE(read_genotype("p", "\xC2\xA0" "aA\t"));
}

TEST(FigureGenotypeText, GenotypesOfAGeneAndReplacement) {
    EXPECT_EQ(genotypes_of_gene('A', 'a'), (Strings{"AA", "Aa", "aa"}));
    // The mixed genotype keeps the order of the arguments; when both letters are equal it is built
    // with the capital first.
    EXPECT_EQ(genotypes_of_gene('a', 'A'), (Strings{"AA", "aA", "aa"}));
    EXPECT_EQ(genotypes_of_gene('a', 'a'), (Strings{"AA", "Aa", "aa"}));
    EXPECT_EQ(genotypes_of_gene('B', 'B'), (Strings{"BB", "Bb", "bb"}));
    const auto g = read_genotype("p", "AaBbCc");
    EXPECT_EQ(genotype_with_gene(g->genes, 1, "bb"), "AabbCc");
    EXPECT_EQ(genotype_with_gene(g->genes, 0, "AA"), "AABbCc");
}

TEST(FigureTextInputs, PrefixLengthsAndLabels) {
    // The lengths run evenly from 1 to the full length: (10 - 1) / 3 gives steps of 3. A text
    // shorter than the number of points gives each length once.
    EXPECT_EQ(prefix_lengths(10, 4), (Sizes{1, 4, 7, 10}));
    EXPECT_EQ(prefix_lengths(3, 5), (Sizes{1, 2, 3}));
    EXPECT_EQ(prefix_lengths(2, 3), (Sizes{1, 2}));
    EXPECT_EQ(prefix_lengths(7, 1), (Sizes{7}));
    EXPECT_EQ(prefix_lengths(7, 0), (Sizes{7}));
    EXPECT_EQ(prefix_lengths(400, 40).size(), 40u);
    EXPECT_EQ(prefix_lengths(400, 40).back(), 400u);
    // Lengths count characters, not bytes, so length 2 includes both bytes of the accented letter.
    // The 11-character prefix is shortened to its last four characters behind two dots.
    EXPECT_EQ(prefix_labels("h\xC3\xA9llo world", {1, 2, 6, 11}), (Strings{"h", "h\xC3\xA9", "h\xC3\xA9llo ", "..orld"}));
    EXPECT_EQ(text_prefix("\xC3\xA9t\xC3\xA9", 2), "\xC3\xA9t");
}

TEST(FigureTextInputs, WhichTextsArePrefixTexts) {
    EXPECT_TRUE(is_prefix_text("abc"));
    EXPECT_TRUE(is_prefix_text("Hello world"));
    EXPECT_TRUE(is_prefix_text("\xC3\xA9t\xC3\xA9"));  // été
    // Three letters are the least and, below, 400 characters the most.
    EXPECT_FALSE(is_prefix_text("ab"));
    EXPECT_FALSE(is_prefix_text("abc1"));
    EXPECT_FALSE(is_prefix_text("ab-c"));
    EXPECT_FALSE(is_prefix_text("ab\xC2\xA9"));  // the copyright sign is no letter
    EXPECT_TRUE(is_prefix_text(std::string(400, 'a')));
    EXPECT_FALSE(is_prefix_text(std::string(401, 'a')));
}

TEST(FigureTextInputs, LetterShifts) {
    const std::vector<LetterShift> s = letter_shifts("HAL", "IBM");
    ASSERT_EQ(s.size(), 3u);
    EXPECT_EQ(s[0].category, "HI");
    for (const LetterShift& x : s) EXPECT_EQ(x.shift, 1);
    const std::vector<LetterShift> wrap = letter_shifts("zA", "aZ");
    EXPECT_EQ(wrap[0].shift, 1);
    // Shifts count forward in the alphabet modulo 26, so going back by one from A to Z is 25, not
    // -1.
    EXPECT_EQ(wrap[1].shift, 25);
    // At most 40 letters are compared, which keeps the chart readable for long texts.
    EXPECT_EQ(letter_shifts(std::string(50, 'a'), std::string(50, 'c')).size(), 40u);
    EXPECT_EQ(ascii_letters("a-b c\xC3\xA9" "9d"), "abcd");
}

}  // namespace
}  // namespace qz::figures::testing
