// Outcome codes: every code's JSON name reads back as that code, and text
// that is not a code (another case, blanks, a view-only code) reads as none.
#include <gtest/gtest.h>

#include <sstream>

#include "core/outcome.h"
#include "core/records.h"

namespace qz::core {
namespace {

TEST(OutcomeCodes, NamesReadBackAndOtherTextIsNone) {
    for (const auto& [code, name] : kOutcomeNames) {
        EXPECT_EQ(outcome_name(code), name);
        EXPECT_EQ(outcome_from_name(name), code) << name;
        EXPECT_EQ(json::write_json(outcome_json(code)), "\"" + std::string(name) + "\"");
        std::ostringstream s;
        s << code;
        EXPECT_EQ(s.str(), name);
    }
    for (const char* text : {"", "solved", "SOLVED ", "NO_SOLUTION", "MISSING_INPUT"})
        EXPECT_FALSE(outcome_from_name(text)) << text;
}

TEST(OutcomeCodes, ResultJsonWritesTheName) {
    EXPECT_EQ(solve_result_to_json(outcome_result(Outcome::OutOfScope, "m")),
              R"({"outcome":"OUT_OF_SCOPE","message":"m","value":null,"unit":null})");
    // A result no step has filled in is not an answer.
    EXPECT_NE(SolveResult{}.outcome, Outcome::Solved);
}

}  // namespace
}  // namespace qz::core
