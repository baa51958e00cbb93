// The last check of a reading: every number of a question read whole, or
// named in a note that holds every reading back.
#include <gtest/gtest.h>

#include "ask/gate.h"

namespace {

using namespace qz::ask;

TEST(AskGate, EveryNumberReadWholeOrNamed) {
    struct Case {
        const char* question;
        std::vector<std::string> notes;
    } cases[] = {
        // Numbers read whole, names and codes: nothing to hold back.
        {"Demand is 1200 units, costs are [3, 4] and item #7731-204 ships in 2½ days.", {}},
        {"Minimise ½xᵀQx + cᵀx with Q = [[2, 0], [0, 2]].", {}},
        {"Arrivals 1\uFF10 per hour, service 1\u0662 per hour.", {}},
        // Numbers the tokenizer keeps unread, quoted as written.
        {"Demand is 4\u00D710\u00B3 a year and costs 3\u2032020.",
         {"the number '4\u00D710\u00B3' is not read", "the number '3\u2032020' is not read"}},
        {"A rate of 25\u00B2\u2044\u2083 per hour.", {"the number '25\u00B2\u2044\u2083' is not read"}},
        // A numeral that writes no number alone.
        {"The score is \u2460 out of 5.", {"the number '\u2460' is not read"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(unaccounted_number_notes(c.question, tokenize_question(c.question)), c.notes) << c.question;
}

TEST(AskGate, HoldsEveryReadingOnce) {
    const std::string q = "Demand is 8 k units a year.";
    std::vector<Reading> readings(2);
    readings[1].doubts = {std::string("the number '8 k' is not read")};
    hold_unaccounted_numbers(q, tokenize_question(q), readings);
    for (const auto& r : readings) {
        EXPECT_FALSE(r.complete());
        EXPECT_EQ(r.doubts, std::vector<std::string>{"the number '8 k' is not read"});
    }
}

}  // namespace
