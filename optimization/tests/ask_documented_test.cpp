// Questions asked of the built-in model: every documented question gives its
// documented outcome, "AMBIGUOUS" only between two or more capabilities, and
// a question that states precedences in words is never answered without
// them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ask/ask.h"
#include "json/json.h"
#include "model.h"

namespace qz::opt {
namespace {

using json::Value;

std::string member(const Value& v, const char* key) {
    const Value* m = v.find(key);
    return m && m->is_string() ? m->str() : "";
}

TEST(AskDocumented, EveryDocumentedQuestionGivesItsOutcome) {
    const core::Pack& pack = model_pack();
    size_t solved = 0, refused = 0, ambiguous = 0;
    for (const Value& form : pack.forms) {
        const std::string q = member(form, "q");
        const std::string documented = member(form, "outcome");
        const Value rec = ask::ask_question(pack, q);
        const std::string outcome = member(rec, "outcome");
        if (outcome == "AMBIGUOUS") {
            const Value* alts = rec.find("alternatives");
            ASSERT_TRUE(alts && alts->is_array()) << q;
            EXPECT_GE(alts->items().size(), 2u) << q;
            ++ambiguous;
            continue;
        }
        EXPECT_EQ(outcome, documented) << q << "\n" << member(rec, "message");
        if (documented == "SOLVED") {
            EXPECT_EQ(member(rec, "capability"), member(form, "key")) << q;
            ++solved;
        } else if (!member(rec, "capability").empty()) {
            // Read through a worked form of its capability: the procedure's
            // own refusal, not the documented-question message.
            EXPECT_EQ(member(rec, "message").find("documented question"), std::string::npos) << q;
            ++refused;
        }
    }
    EXPECT_EQ(solved, 97u);
    EXPECT_GE(refused, 12u);
    // The 2 x 2 zero-sum questions that both game capabilities take, and the
    // ragged matrix that both refuse; the 3 x 3 one only the general game
    // takes, and it answers.
    EXPECT_EQ(ambiguous, 3u);
}

// A break-even question whose price is below the variable cost: read through
// the worked form, the procedure refuses it in its own words.
TEST(AskDocumented, DocumentedRefusalInTheProceduresWords) {
    const Value rec = ask::ask_question(
        model_pack(), "Find the break-even point if fixed costs are 1200, the price is 4 and the variable cost is 4.5 per unit.");
    EXPECT_EQ(member(rec, "outcome"), "INVALID_INPUT");
    EXPECT_EQ(member(rec, "capability"), "break_even_point");
    EXPECT_EQ(member(rec, "message"),
              "Break-even quantity: the price must exceed the variable cost per unit, otherwise no break-even point "
              "exists.");
}

// The interval ends and the criteria types are read from the question, so
// the procedures judge them: a reversed or empty interval and a type other
// than 1 or -1 get the procedure's own refusal, good values an answer.
TEST(AskDocumented, IntervalEndsAndCriteriaTypesReachTheProcedure) {
    const std::string poly = "Find the absolute minimum and maximum of the polynomial with coefficients [1, -3, 0, 2] on the interval ";
    const std::string topsis = "Rank with TOPSIS the alternatives with decision matrix [[1, 1], [2, 2]], weights [1, 1] and criteria types ";
    const std::string interval = "Absolute extrema of a polynomial on a closed interval: the interval needs lo < hi.";
    const std::string types = "TOPSIS ranking (closeness to the ideal solution): criterion types are 1 (benefit: larger is better) or -1 "
                              "(cost: smaller is better).";
    struct Case {
        std::string q, outcome, message, inputs;
    };
    const Case cases[] = {
        {poly + "[3, -1].", "INVALID_INPUT", interval, R"({"coefficients":[1,-3,0,2],"lo":3.0,"hi":-1.0})"},
        {poly + "[3, 3].", "INVALID_INPUT", interval, R"({"coefficients":[1,-3,0,2],"lo":3.0,"hi":3.0})"},
        {poly + "[-2, 3].", "SOLVED", "", R"({"coefficients":[1,-3,0,2],"lo":-2.0,"hi":3.0})"},
        {poly + "[1e-300, 1e300].", "INVALID_INPUT", "", R"({"coefficients":[1,-3,0,2],"lo":1e-300,"hi":1e+300})"},
        {topsis + "[1, 2].", "INVALID_INPUT", types, R"({"X":[[1,1],[2,2]],"w":[1,1],"types":[1,2]})"},
        {topsis + "[1e300, -1].", "INVALID_INPUT", types, R"({"X":[[1,1],[2,2]],"w":[1,1],"types":[1e300,-1]})"},
        {topsis + "[1, 1].", "SOLVED", "", R"({"X":[[1,1],[2,2]],"w":[1,1],"types":[1,1]})"},
        {topsis + "[1, -1].", "SOLVED", "", R"({"X":[[1,1],[2,2]],"w":[1,1],"types":[1,-1]})"},
        {topsis + "[1].", "INVALID_INPUT", "", R"({"X":[[1,1],[2,2]],"w":[1,1],"types":[1]})"},
    };
    for (const Case& c : cases) {
        const Value rec = ask::ask_question(model_pack(), c.q);
        EXPECT_EQ(member(rec, "outcome"), c.outcome) << c.q << "\n" << member(rec, "message");
        EXPECT_EQ(member(rec, "reading"), "form") << c.q;
        ASSERT_TRUE(rec.find("inputs")) << c.q;
        EXPECT_EQ(json::write_json(*rec.find("inputs")), c.inputs) << c.q;
        if (!c.message.empty()) {
            EXPECT_EQ(member(rec, "message"), c.message) << c.q;
        }
    }
}

TEST(AskDocumented, PrecedencesInWordsAreNeverDropped) {
    const std::string durations = "Activities A, B, C and D take 3, 2, 4 and 1 days";
    const char* wordings[] = {
        "; A precedes C, B precedes C and C precedes D.",
        "; A comes before C, B comes before C and C comes before D.",
        " and are done one after another.",
        " and are done in sequence.",
        "; C follows A and B, and D follows C.",
        "; C depends on A and B, and D depends on C.",
        "; A and B are the predecessors of C.",
        "; C starts once A and B are finished.",
    };
    for (const char* w : wordings) {
        const std::string q = durations + w + " What is the minimum project duration?";
        const Value rec = ask::ask_question(model_pack(), q);
        EXPECT_EQ(member(rec, "outcome"), "NEEDS_INPUT") << q;
        EXPECT_EQ(member(rec, "capability"), "critical_path_method") << q;
        EXPECT_NE(member(rec, "message").find("optional input precedences"), std::string::npos) << q;
        EXPECT_EQ(json::write_json(*rec.find("inputs")), R"({"durations":[3,2,4,1]})") << q;
    }
    // Without a word of order the activities are independent.
    const Value free = ask::ask_question(model_pack(), durations + ". What is the minimum project duration?");
    EXPECT_EQ(member(free, "outcome"), "SOLVED");
}

}  // namespace
}  // namespace qz::opt
