// The figure kinds that solve again: truth tables of an answer, genotype
// figures, prefix and letter-shift figures, complex roots and the grid of
// two inputs, each against a small fake capability.
#include <gtest/gtest.h>

#include <cmath>

#include "figures/kinds.h"
#include "kinds_fixture.h"

namespace qz::figures::testing {
namespace {

using Strings = std::vector<std::string>;

// ---- truth tables over assignments -----------------------------------------

TEST(FigureTruthTables, AssignmentListWithANumericAnswer) {
    FakeCapability cap;
    cap.input("setting", "text", "truth values");
    cap.output("score", "Score (pts)");
    cap.proc().primary = "score";
    // score = 2 p + q + 1
    cap.answer = [](const core::NamedInputs& in) -> Answer {
        const std::string t = text_of(in, "setting");
        const auto as = parse_assignments(t);
        if (!as) return {};
        // `i` counts the assignments in written order: 0 is p and 1 is q. The value is cut out of
        // the text by its start and end positions, so it is read in the form the rewriting gave
        // it.
        const auto bit = [&](size_t i) {
            const std::string w = t.substr((*as)[i].value_start, (*as)[i].value_end - (*as)[i].value_start);
            return w == "true" || w == "1" || w == "t" ? 1 : 0;
        };
        return {{"score", std::to_string(2 * bit(0) + bit(1) + 1)}};
    };
    const core::NamedInputs request{{"setting", text_value("p = true, q = false")}};
    // The budget has no solve limit here, so only the number of rows decides how many requests are
    // made.
    SweepBudget budget = cap.budget();
    const auto f = table_figure(budget, cap.context(request, {{"score", "3"}}, "score = 3"));
    ASSERT_TRUE(f);
    // The request p = true, q = false is row 2, whose score 3 is already known. Rows 0, 1 and 3
    // are solved, so the last entry, index 2, is the assignment true, true.
    EXPECT_EQ(cap.solved.size(), 3u) << "the user's row is taken from the answer";
    EXPECT_EQ(text_of(cap.solved[0], "setting"), "p = false, q = false");
    EXPECT_EQ(text_of(cap.solved[2], "setting"), "p = true, q = true");
    EXPECT_EQ(f->title, "Truth table: score for every value of p, q");
    EXPECT_EQ(f->caption,
              "Score for each of the 4 assignments of 0 and 1 to p, q, each computed with that assignment as setting "
              "and your other inputs as entered; 4 of 4 give a nonzero value. Ringed row: your setting "
              "(p = true, q = false) gives score = 3.");
    // Row 2 is ringed; values 1 2 3 4 in assignment order.
    EXPECT_NE(f->body.find("<rect class=\"qzp-k\" x=\"150.0\" y=\"196.0\""), std::string::npos);
    EXPECT_NE(f->body.find(">1</text>"), std::string::npos);
    EXPECT_NE(f->body.find(">4</text>"), std::string::npos);
}

TEST(FigureTruthTables, FiveAssignmentsMakeAKarnaughMapAndSevenNone) {
    FakeCapability cap;
    cap.input("s", "text");
    cap.output("ok");
    cap.answer = [](const core::NamedInputs&) -> Answer { return {{"ok", "true"}}; };
    SweepBudget budget = cap.budget();
    const auto f = table_figure(budget, cap.context({{"s", text_value("a=1 b=0 c=1 d=0 e=1")}}, {{"ok", "false"}}));
    // Five variables give 32 rows, too many for a plain table, so they are laid out as a map with
    // 8 column labels such as 000.
    ASSERT_TRUE(f);
    // The user's row comes from the given answer, which leaves 31 to solve. That answer is false
    // and the fake returns true for the others, hence 31 of 32.
    EXPECT_EQ(cap.solved.size(), 31u);
    EXPECT_NE(f->caption.find(" (cells ordered as a Karnaugh map)"), std::string::npos);
    EXPECT_NE(f->caption.find("Ringed cell"), std::string::npos);
    EXPECT_NE(f->caption.find("31 of 32 give a nonzero value"), std::string::npos);
    EXPECT_NE(f->body.find(">000</text>"), std::string::npos);

    // Seven variables would need 128 rows, and no figure is made.
    SweepBudget b2 = cap.budget();
    EXPECT_FALSE(table_figure(b2, cap.context({{"s", text_value("a=1 b=0 c=1 d=0 e=1 f=1 g=0")}}, {{"ok", "false"}})));
}

TEST(FigureTruthTables, NoTableWithoutAnswersOrRoom) {
    FakeCapability cap;
    cap.input("s", "text");
    cap.output("ok");
    // No answer function is set yet, so each solve in this part fails.
    SweepBudget budget = cap.budget();
    // No solve is answered: only the user's row.
    EXPECT_FALSE(table_figure(budget, cap.context({{"s", text_value("p=1, q=0")}}, {{"ok", "1"}})));
    // An answer that is only a text has nothing to tabulate.
    SweepBudget b2 = cap.budget();
    EXPECT_FALSE(table_figure(b2, cap.context({{"s", text_value("p=1, q=0")}}, {{"ok", "\"fine\""}})));
    // The budgets above recorded their requests in the same list. It is emptied so that the last
    // check sees only what the small budget did.
    cap.solved.clear();
    // 2 points left cannot cover the 3 other rows.
    cap.answer = [](const core::NamedInputs&) -> Answer { return {{"ok", "1"}}; };
    SweepBudget small = cap.budget(2);
    EXPECT_FALSE(table_figure(small, cap.context({{"s", text_value("p=1, q=0")}}, {{"ok", "1"}})));
    // The room is checked before the first solve, so a table that cannot be finished costs
    // nothing.
    EXPECT_TRUE(cap.solved.empty());
}

// ---- truth tables over formulas ---------------------------------------------

// A fake that evaluates formulas made of variables replaced by 0/1 (or
// true/false), "|", "&", "!" and parentheses, returning a JSON boolean.
struct Evaluator {
    // A recursive descent parser: expr() reads terms joined by "|", conj() reads factors joined by
    // "&", and atom() reads a constant, a negation or a group. This nesting makes "&" bind tighter
    // than "|". All three share the position `i`.
    std::string_view s;
    size_t i = 0;
    // Only whether it holds a value matters: atom() sets it once and eval() tests for its
    // presence.
    std::optional<bool> failed;
    void skip() {
        while (i < s.size() && s[i] == ' ') ++i;
    }
    bool atom() {
        skip();
        if (i < s.size() && s[i] == '!') {
            ++i;
            return !atom();
        }
        if (i < s.size() && s[i] == '(') {
            ++i;
            const bool v = expr();
            skip();
            ++i;
            return v;
        }
        // A constant is recognised by its beginning at the current position. Variable names are
        // unknown here, so a formula whose variables were not replaced fails.
        for (std::string_view w : {"true", "false", "1", "0"}) {
            if (s.substr(i, w.size()) == w) {
                i += w.size();
                return w == "true" || w == "1";
            }
        }
        failed = true;
        // Stepping over the unknown character keeps the parse moving; the failure is already
        // noted.
        ++i;
        return false;
    }
    bool conj() {
        bool v = atom();
        for (skip(); i < s.size() && s[i] == '&'; skip()) {
            ++i;
            // The atom must stand on the left. With "v && atom()" a false v would skip the call
            // and leave the operand unread: in "0 & 1" the parse would stop before the 1, and
            // eval() would refuse the text as unfinished.
            v = atom() && v;
        }
        return v;
    }
    bool expr() {
        bool v = conj();
        for (skip(); i < s.size() && s[i] == '|'; skip()) {
            ++i;
            // The call stands first for the same reason: once v is true, "v || conj()" would not
            // read the rest of the formula.
            v = conj() || v;
        }
        return v;
    }
    static std::optional<bool> eval(std::string_view text, bool words) {
        // The text must use the kind of constant this fake reads. With `words` false "true" is
        // refused, and with `words` true a bare "1" is, which is how the tests make the figure try
        // its second pair of constants.
        if (words != (text.find("true") != std::string::npos || text.find("false") != std::string::npos))
            return std::nullopt;
        Evaluator e{text, 0, std::nullopt};
        const bool v = e.expr();
        // Text left over after a full expression, as in "1 0", also counts as unreadable.
        if (e.failed || e.i < text.size()) return std::nullopt;
        return v;
    }
};

struct FigureFormulaTables : ::testing::Test {
    FakeCapability cap;
    bool words = false;  // reads only true/false
    FigureFormulaTables() {
        cap.input("f", "text", "formula");
        cap.input("g", "text", "second formula");
        cap.output("sat", "Satisfied");
        cap.output("model");
        cap.proc().primary = "sat";
        // The lambda keeps a pointer to the fixture and reads `words` at each solve, so a test may
        // set it after construction.
        cap.answer = [this](const core::NamedInputs& in) -> Answer {
            bool all = true;
            for (const auto& [name, v] : in) {
                const auto r = Evaluator::eval(input_text(v).value_or(""), words);
                if (!r) return {};
                // The answer is the conjunction of all formulas in the request. A request with one
                // formula therefore returns that formula's own value.
                all = all && *r;
            }
            return {{"sat", all ? "true" : "false"}};
        };
    }
};

TEST_F(FigureFormulaTables, OneFormulaGivesASingleColumn) {
    SweepBudget budget = cap.budget();
    // The model mixes true and 0; both forms are read, and the ringed row is shown as a = 1, b =
    // 0.
    const auto f = table_figure(budget, cap.context({{"f", text_value("a | b")}}, {{"sat", "true"}, {"model", R"({"a": true, "b": 0})"}}));
    ASSERT_TRUE(f);
    EXPECT_EQ(f->title, "Truth table of f over a, b");
    EXPECT_EQ(f->caption,
              "Every assignment of true (1) and false (0) to a, b (4 rows), each computed with the variables of f "
              "replaced by those values. Column f: the formula's value in that row; 3 of 4 rows make it true. "
              "Ringed: model (a = 1, b = 0).");
    // The first two solves try the bare constants 1 and 0 in place of the formula. They show that
    // digits are read and that the answer changes with the formula's value. The rows start at
    // index 2.
    EXPECT_EQ(text_of(cap.solved[0], "f"), "1");
    EXPECT_EQ(text_of(cap.solved[1], "f"), "0");
    EXPECT_EQ(text_of(cap.solved[2], "f"), "0 | 0");
    // Two trials and four rows. No row is saved, because the given answer belongs to the formula
    // with its variables and not to one assignment.
    EXPECT_EQ(cap.solved.size(), 6u);
    EXPECT_EQ(count_of(f->body, "class=\"qzp-bt\""), 3u + 4u) << "a, b, f headers and 4 values";
}

TEST_F(FigureFormulaTables, WordConstantsWhenDigitsAreNotRead) {
    words = true;
    SweepBudget budget = cap.budget();
    const auto f = table_figure(budget, cap.context({{"f", text_value("a & b")}}, {{"sat", "true"}}));
    ASSERT_TRUE(f);
    // Index 0 holds the trial with digits, which this fake refuses but still records. The trials
    // with "true" and "false" follow, and then the rows use words as well.
    EXPECT_EQ(text_of(cap.solved[1], "f"), "true");
    EXPECT_EQ(text_of(cap.solved[2], "f"), "false");
    EXPECT_EQ(text_of(cap.solved[3], "f"), "false & false");
    EXPECT_NE(f->caption.find("1 of 4 rows make it true."), std::string::npos);
}

TEST_F(FigureFormulaTables, TwoFormulasShareTheSortedVariables) {
    SweepBudget budget = cap.budget();
    // The formulas name c, a, b in that order, while the table sorts them into a, b, c and uses
    // one set of rows for both.
    const auto f = table_figure(budget, cap.context({{"f", text_value("c | a")}, {"g", text_value("b & !c")}}, {{"sat", "false"}}));
    ASSERT_TRUE(f);
    EXPECT_EQ(f->title, "Truth table of f and g over a, b, c");
    EXPECT_NE(f->caption.find("(8 rows)"), std::string::npos);
    EXPECT_NE(f->caption.find("Columns f, g: each formula's value in that row; column sat (satisfied): the answer "
                              "for that row's values alone; "),
              std::string::npos);
    // Headers a b c f g sat.
    EXPECT_NE(f->body.find(">sat</text>"), std::string::npos);
    // Three solves come before the rows. Each of the 8 rows then takes three, one for each of the
    // columns f, g and sat: 27 in all.
    EXPECT_EQ(cap.solved.size(), 1u + 2u + 8u * 3u);
}

TEST_F(FigureFormulaTables, AFormulaThatDoesNotMatterGetsNoColumn) {
    // The answer is true whatever the formula says, so its value cannot be read from the answer
    // and no column f is made. The fake ignores its input, so it need not understand the arrow.
    cap.answer = [](const core::NamedInputs&) -> Answer { return {{"sat", "true"}}; };
    SweepBudget budget = cap.budget();
    const auto f = table_figure(budget, cap.context({{"f", text_value("p -> q")}}, {{"sat", "true"}}));
    ASSERT_TRUE(f);
    EXPECT_NE(f->caption.find("replaced by those values. column sat (satisfied): the answer for that row's values "
                              "alone; 4 of 4 rows give true."),
              std::string::npos);
}

// ---- genotypes ---------------------------------------------------------------

struct FigureGenotypes : ::testing::Test {
    FakeCapability cap;
    FigureGenotypes() {
        cap.input("mother", "text");
        cap.input("father", "text");
        cap.output("p", "Probability of the trait");
        cap.proc().primary = "p";
        // p = number of lower-case letters in both texts / 10
        cap.answer = [](const core::NamedInputs& in) -> Answer {
            int n = 0;
            for (const auto& [name, v] : in)
                for (char c : input_text(v).value_or(""))
                    if (c >= 'a' && c <= 'z') ++n;
            return {{"p", std::to_string(n / 10.0)}};
        };
    }
    FigureContext context(const core::NamedInputs& request) {
        // The base answer comes from calling the function directly, so it leaves no entry in
        // `solved`.
        FigureContext c = cap.context(request, cap.answer(request), "p = 0.3");
        // The series names the output to plot; the tests for text inputs set theirs in the same
        // way.
        c.series = {SeriesRef{"p", std::nullopt}};
        return c;
    }
};

TEST_F(FigureGenotypes, BarsAndHeatMap) {
    const core::NamedInputs request{{"mother", text_value(" Aa ")}, {"father", text_value("aa")}};
    SweepBudget budget = cap.budget();
    const std::vector<FigureContent> fs = bar_figure(budget, context(request));
    ASSERT_EQ(fs.size(), 2u);
    EXPECT_EQ(fs[0].title, "Probability of the trait for each genotype of each gene of father");
    EXPECT_EQ(fs[0].caption,
              "Each bar: probability of the trait with one gene of father changed to the genotype under it, every "
              "other gene and input as you entered them. Highlighted: your father = aa, which gives p = 0.3.");
    EXPECT_NE(fs[0].body.find(">AA</text>"), std::string::npos);
    EXPECT_NE(fs[0].body.find(">aa</text>"), std::string::npos);
    // The bars stand in the order AA, Aa, aa, so the highlighted class is expected last.
    EXPECT_EQ(attrs_of(fs[0].body, "<rect class=\"qzp-b", "class"), (Strings{"qzp-b4", "qzp-b4", "qzp-b"}))
        << "the user's genotype aa is highlighted";
    EXPECT_EQ(fs[1].title, "Probability of the trait for every genotype of the first gene of mother and father");
    EXPECT_NE(fs[1].body.find(">mother AA</text>"), std::string::npos);
    // Of the three bars two are solved, since aa is the user's own. The heat map has 3 x 3 = 9
    // cells and takes only the user's from the answer, so 8 more follow.
    EXPECT_EQ(cap.solved.size(), 2u + 8u);
    EXPECT_EQ(text_of(cap.solved[0], "father"), "AA");
    // The heat map's solves start at index 2, after the two bars, with AA for both parents.
    EXPECT_EQ(text_of(cap.solved[2], "mother"), "AA");
    EXPECT_EQ(text_of(cap.solved[2], "father"), "AA");
}

TEST_F(FigureGenotypes, GenesMustMatch) {
    // One budget serves all three refusals: the same genes in another order, different genes, and
    // a missing parent. None of them may cost a solve.
    SweepBudget budget = cap.budget();
    EXPECT_TRUE(bar_figure(budget, context({{"mother", text_value("AaBb")}, {"father", text_value("BbAa")}})).empty());
    EXPECT_TRUE(bar_figure(budget, context({{"mother", text_value("AaBb")}, {"father", text_value("AaCc")}})).empty());
    EXPECT_TRUE(bar_figure(budget, context({{"mother", text_value("AaBb")}})).empty());
    EXPECT_TRUE(cap.solved.empty());
}

// ---- text inputs -------------------------------------------------------------

struct FigureTextKinds : ::testing::Test {
    FakeCapability cap;
    FigureTextKinds() {
        cap.input("word", "text", "a word");
        cap.input("other", "text", "another word");
        cap.output("score", "Score of the word");
        cap.output("code");
        cap.proc().primary = "score";
        // score = letters of word squared plus letters of other
        cap.answer = [](const core::NamedInputs& in) -> Answer {
            // The square makes the curve of the prefixes bend: 1, 4, 9 and so on up to 100 for ten
            // letters. If other is missing its text is empty and adds 0.
            const double a = static_cast<double>(char_count(text_of(in, "word")));
            const double b = static_cast<double>(char_count(text_of(in, "other")));
            return {{"score", std::to_string(a * a + b)}};
        };
    }
    FigureContext context(const core::NamedInputs& request) {
        FigureContext c = cap.context(request, cap.answer(request));
        c.series = {SeriesRef{"score", std::nullopt}};
        return c;
    }
};

TEST_F(FigureTextKinds, PrefixCurve) {
    SweepBudget budget = cap.budget();
    const auto f = prefix_figure(budget, context({{"word", text_value("abcdefghij")}}));
    ASSERT_TRUE(f);
    // Ten prefixes are plotted, but the last one is the full word, whose score is already known,
    // so nine are solved.
    EXPECT_EQ(cap.solved.size(), 9u);
    EXPECT_EQ(f->title, "Score of the word for growing prefixes of word");
    EXPECT_EQ(f->caption,
              "Score of the word for the first 1, 2, ... letters of word; the last point is your full input "
              "(score = 100).");
}

TEST_F(FigureTextKinds, PrefixGridNeedsNinePoints) {
    // The grid asks for room for nine points and refuses a budget of eight before solving
    // anything. With nine allowed it makes only eight solves, as the point of the two full words
    // comes from the answer.
    SweepBudget small = cap.budget(8);
    EXPECT_FALSE(prefix_figure(small, context({{"word", text_value("abcdef")}, {"other", text_value("xyz")}})));
    EXPECT_TRUE(cap.solved.empty());
    SweepBudget budget = cap.budget(9);
    const auto f = prefix_figure(budget, context({{"word", text_value("abcdef")}, {"other", text_value("xyz")}}));
    ASSERT_TRUE(f);
    EXPECT_EQ(cap.solved.size(), 8u);
    EXPECT_EQ(f->title, "Score of the word for the prefixes of word and other");
    EXPECT_NE(f->body.find(">abcdef</text>"), std::string::npos);
}

TEST_F(FigureTextKinds, LetterShift) {
    // No budget is passed, because this figure compares an input with an output and solves
    // nothing.
    const auto f = letter_shift_figure(cap.context({{"word", text_value("HAL")}}, {{"score", "1"}, {"code", "\"IBM\""}}));
    ASSERT_TRUE(f);
    EXPECT_EQ(f->title, "How far each letter of word moves");
    EXPECT_EQ(f->caption,
              "For each letter of word and the same position of code: how many places along the alphabet (A to Z, "
              "wrapping round) it moved.");
    // Each bar is labelled with the letter before and after: H to I.
    EXPECT_NE(f->body.find(">HI</text>"), std::string::npos);
    const Strings heights = attrs_of(f->body, "<rect class=\"qzp-b", "height");
    // H to I, A to B and L to M are each one place, so the three bars must be equally high. The
    // number is checked first because the next lines use the indices.
    ASSERT_EQ(heights.size(), 3u);
    EXPECT_EQ(heights[0], heights[1]);
    EXPECT_EQ(heights[1], heights[2]);

    // Fifty letters are more than the figure shows, so it stops at 40 and the caption has to say
    // so.
    const std::string fifty(50, 'a');
    const auto long_one = letter_shift_figure(cap.context({{"word", text_value(fifty)}}, {{"code", "\"" + std::string(50, 'b') + "\""}}));
    ASSERT_TRUE(long_one);
    EXPECT_TRUE(long_one->caption.ends_with(" (first 40 letters)."));
    // Here word is a list of numbers and not a text. The figure is refused even though other holds
    // a text that would pair with IBM.
    EXPECT_FALSE(letter_shift_figure(cap.context({{"word", json_value("[1, 2]")}, {"other", text_value("HAL")}}, {{"code", "\"IBM\""}})));
}

}  // namespace
}  // namespace qz::figures::testing
