// Binding stated values to a capability's inputs, over the fixture Pack.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "ask/bind.h"
#include "ask/forms.h"
#include "ask_fixture.h"

namespace {

using namespace qz::ask;
using qz::core::InputValue;

Reading bind(const std::string& key, const char* question) {
    const auto& pack = fixture_pack();
    const Tokens tokens = tokenize_question(question);
    return bind_quantities(pack, *reading_index(pack), fixture_procedure(key), tokens, read_question_facts(tokens));
}

// The reading's inputs as "name=json" texts.
std::vector<std::string> inputs(const Reading& r) {
    std::vector<std::string> out;
    for (const auto& [name, v] : r.inputs) out.push_back(name + "=" + qz::json::write_json(input_value_to_json(v)));
    return out;
}

bool has_doubt(const Reading& r, const std::string& text) {
    return std::find(r.doubts.begin(), r.doubts.end(), text) != r.doubts.end();
}

using Texts = std::vector<std::string>;

TEST(AskBind, WrittenAssignments) {
    Reading r = bind("sales", "What is the revenue with demand = 120, price: 4?");
    EXPECT_EQ(inputs(r), (Texts{"demand=120.0", "price=4.0"}));
    EXPECT_TRUE(r.needs.empty());
    EXPECT_EQ(r.unread, 0u);

    Reading pct = bind("growth", "What is the growth factor for rate = 5%?");
    EXPECT_EQ(inputs(pct), Texts{"rate=0.05"});

    // A symbol of another capability: the value is consumed and unread.
    Reading other = bind("eoq", "What is the EOQ for demand = 5?");
    EXPECT_EQ(other.unread, 1u);
    EXPECT_TRUE(inputs(other).empty());

    Reading twice = bind("eoq", "What is the EOQ for D = 5, D = 6, S = 1 and H = 2?");
    EXPECT_EQ(inputs(twice), (Texts{"D=6.0", "S=1.0", "H=2.0"}));
    EXPECT_TRUE(has_doubt(twice, "D is given twice"));

    Reading unit = bind("servers", "What is the server load for n = 4 and x = 3 m?");
    EXPECT_TRUE(has_doubt(unit, "x is a pure number, but a unit is written after it"));
    EXPECT_EQ(inputs(unit), Texts{"n=4.0"});

    // A written assignment of a fraction to an integer input keeps the float.
    EXPECT_EQ(inputs(bind("servers", "What is the server load for n = 2.5?")), Texts{"n=2.5"});

    Reading choice = bind("costing", "What is the cost of goods sold for method = fifo?");
    EXPECT_EQ(inputs(choice), Texts{"method=\"fifo\""});
    Reading expr = bind("costing", "What is the cost of goods sold for method = fifo plus lifo?");
    EXPECT_TRUE(has_doubt(expr, "method is written as an expression this reader does not read"));
}

TEST(AskBind, PercentAndPercentMeanings) {
    Reading r = bind("growth", "What is the growth factor at growth rate 3 with a discount of 5%?");
    EXPECT_EQ(inputs(r), (Texts{"rate=3.0", "pct=5.0"}));
    Reading rate = bind("growth", "What is the growth factor at a growth rate of 5%?");
    EXPECT_EQ(inputs(rate), Texts{"rate=0.05"});
}

TEST(AskBind, ListsFromRunsOfNumbers) {
    struct Case {
        const char* question;
        Texts inputs;
        uint64_t unread;
    };
    const std::vector<Case> cases = {
        {"What is the sum of the values 1, 2, 3, 4?", {"values=[1,2,3,4]"}, 0},
        {"What is the sum of 2, 4, 6 and 8?", {"values=[2,4,6,8]"}, 0},
        {"What is the sum of 2, 4 and 6, 8?", {}, 4},
        {"What is the sum of 1, 2?", {}, 2},
        {"What is the sum of [1, 2.5] and 7?", {"values=[1,2.5]"}, 1},
        // Two or more groups in parentheses are points: none is one input's list.
        {"What is the sum of (1, 2) and (3, 4)?", {}, 2},
    };
    for (const auto& c : cases) {
        Reading r = bind("series", c.question);
        EXPECT_EQ(inputs(r), c.inputs) << c.question;
        EXPECT_EQ(r.unread, c.unread) << c.question;
    }
    Reading pairs = bind("series", "What is the sum of (1, 2) and (3, 4)?");
    EXPECT_EQ(std::count(pairs.doubts.begin(), pairs.doubts.end(),
                         "points written as pairs are read only by a documented form"),
              1);
    // Without a list input a run is a list left unread: none of its numbers
    // fills a scalar ("demand 1, 2, 3" states no one demand).
    Reading scalars = bind("eoq", "What is the EOQ for annual demand 1, 2, 3?");
    EXPECT_EQ(inputs(scalars), Texts{});
    EXPECT_EQ(scalars.unread, 3u);
}

TEST(AskBind, ListsToListInputs) {
    // Two flat lists that could each be the one vector input fill neither:
    // which one it is the words do not say; the matrix stays needed.
    Reading r = bind("pairs", "What is the norm of [1, 2] and [3, 4]?");
    EXPECT_EQ(inputs(r), Texts{});
    EXPECT_EQ(r.unread, 2u);
    EXPECT_EQ(r.needs, Texts{"m"});
    EXPECT_EQ(std::count(r.doubts.begin(), r.doubts.end(), "2 lists could each be w, and the words before them do not say which"), 1);
    Reading both = bind("pairs", "What is the norm of [1, 2] and [[3, 4], [5, 6]]?");
    EXPECT_EQ(inputs(both), (Texts{"w=[1,2]", "m=[[3,4],[5,6]]"}));
    // Two lists for two vector inputs: matched by the words before them.
    Reading swapped = bind("two_lists", "What is the mean wait for service times [3, 4] and arrival times [1, 2]?");
    EXPECT_EQ(inputs(swapped), (Texts{"a=[1,2]", "b=[3,4]"}));
    EXPECT_TRUE(swapped.doubts.end() == std::find(swapped.doubts.begin(), swapped.doubts.end(),
                                                  "which list is which is not clear from the words before them"));
    // Words that fit both inputs alike: a note, and neither list placed.
    Reading alike = bind("two_lists", "What is the mean wait for times [3, 4] and times [1, 2]?");
    EXPECT_EQ(inputs(alike), Texts{});
    EXPECT_EQ(alike.unread, 2u);
    EXPECT_TRUE(has_doubt(alike, "which list is which is not clear from the words before them"));
    // No words at all: not placed in order either.
    Reading bare = bind("two_lists", "What is the mean wait? [3, 4] [1, 2]");
    EXPECT_EQ(inputs(bare), Texts{});
    EXPECT_EQ(bare.unread, 2u);
    EXPECT_TRUE(has_doubt(bare, "which list is which is not clear from the words before them"));
    Reading bad = bind("pairs", "What is the norm of [1, x]?");
    EXPECT_TRUE(has_doubt(bad, "a list that is not a list of numbers"));
}

TEST(AskBind, IntegerInputs) {
    struct Case {
        const char* question;
        Texts inputs;
        uint64_t unread;
    };
    const std::vector<Case> cases = {
        {"What is the server load with 3 servers?", {"n=3"}, 0},
        // A whole number in other digits is that integer.
        {"What is the server load with 3.0 servers?", {"n=3"}, 0},
        {"What is the server load with 3.00 servers?", {"n=3"}, 0},
        {"What is the server load with 3e0 servers?", {"n=3"}, 0},
        {"What is the server load with 2.5 servers?", {}, 1},
        {"What is the server load with 40% servers?", {}, 1},
        // Stated magnitudes of 2^63 or more never reach an integer input.
        {"What is the server load with 1e30 servers?", {}, 1},
        {"What is the server load with 9223372036854775808 servers?", {}, 1},
        {"What is the server load with -9223372036854775808 servers?", {}, 1},
        {"What is the server load with 9223372036854774784 servers?", {"n=9223372036854774784"}, 0},
        {"What is the server load with 1e999 servers?", {}, 1},
    };
    for (const auto& c : cases) {
        Reading r = bind("servers", c.question);
        EXPECT_EQ(inputs(r), c.inputs) << c.question;
        EXPECT_EQ(r.unread, c.unread) << c.question;
    }
    EXPECT_TRUE(fits_integer(-9223372036854774784.0, false));
    EXPECT_FALSE(fits_integer(-9223372036854775808.0, false));
    EXPECT_FALSE(fits_integer(4.0, true));
    EXPECT_FALSE(fits_integer(std::nan(""), false));
}

TEST(AskBind, NumbersByTheirWords) {
    Reading r = bind("eoq",
                     "An item has annual demand 1200, ordering cost 50 and holding cost 3 per unit per year. "
                     "What is the EOQ?");
    EXPECT_EQ(inputs(r), (Texts{"D=1200.0", "S=50.0", "H=3.0"}));
    EXPECT_TRUE(r.complete()) << (r.doubts.empty() ? "" : r.doubts[0]);
    EXPECT_EQ(r.target, "Q");
    EXPECT_FLOAT_EQ(r.bonus, 2.5f);  // "eoq" shared with the target, and the primary
    // A power written with "^" is one number the reader does not read:
    // neither its base nor its exponent is a stated value.
    Reading pow = bind("eoq", "What is the EOQ for annual demand 10^3?");
    EXPECT_EQ(inputs(pow), Texts{});
    EXPECT_EQ(pow.unread, 1u);
    EXPECT_EQ(pow.doubts.front(), "the number '10^3' is not read");
}

// A number right after its input's own words is that input's value, even
// where the words around it fit a result better: no doubt is said.
TEST(AskBind, NumberRightAfterItsInputsWordsIsThatInputsValue) {
    Reading own = bind("eoq", "What is the EOQ order quantity with demand 3?");
    EXPECT_EQ(inputs(own), Texts{"D=3.0"});
    EXPECT_TRUE(own.doubts.empty()) << own.doubts.front();
}

TEST(AskBind, LastChancePair) {
    // One free number, no words for it, one required input with a neutral
    // meaning: they pair.
    Reading r = bind("square", "Take 49: what is its square root?");
    EXPECT_EQ(inputs(r), Texts{"v=49.0"});
    EXPECT_TRUE(r.complete());
    // Words of a result around the number keep it out.
    Reading root = bind("square", "What is the square root of 49?");
    EXPECT_TRUE(inputs(root).empty());
    EXPECT_EQ(root.unread, 1u);
    Reading lot = bind("lot_order", "What is the economic order lot quantity? 4");
    EXPECT_EQ(lot.unread, 1u);  // "lot factor" names something specific
}

TEST(AskBind, Choices) {
    EXPECT_EQ(inputs(bind("costing", "What is the cost of goods sold with fifo?")), Texts{"method=\"fifo\""});
    EXPECT_EQ(inputs(bind("costing", "What is the cost of goods sold by moving average?")),
              Texts{"method=\"moving average\""});
    EXPECT_TRUE(inputs(bind("costing", "What is the cost of goods sold by average moving?")).empty());
    Reading two = bind("costing", "What is the cost of goods sold, fifo or lifo?");
    EXPECT_TRUE(has_doubt(two, "several values of method are written"));
    EXPECT_TRUE(inputs(two).empty());
    Reading opt = bind("costing", "What is the cost of goods sold with fifo and shrinkage?");
    EXPECT_TRUE(has_doubt(opt, "the question mentions 'shrinkage' of the optional input shrinkage, which is not read"));
}

// An optional input the question speaks of but the reading does not take:
// by any form of a rare word of its meaning, and, for precedences, by the
// words that order activities. A question without them stays complete.
TEST(AskBind, UnreadOptionalInputsByStemAndOrderingWords) {
    const std::string durations = "Activities A, B, C and D take 3, 2, 4 and 1 days";
    const struct {
        const char* wording;
        const char* word;  // named in the note; none when the reading is complete
    } cases[] = {
        {"; A precedes C and C precedes D.", "precede"},
        {"; A is preceding C.", "preceding"},
        {"; the precedence is A then C.", "precedence"},
        {"; A comes before C.", "before"},
        {" and are done one after another.", "after"},
        {" and are done in sequence.", "sequence"},
        {"; C follows A.", "follow"},
        {"; D depends on C.", "depend"},
        {"; C has the predecessor A.", "predecessor"},
        {"; C starts once A is finished.", "finished"},
        {"; C starts once A is done and D is finished.", "finished"},
        {".", nullptr},
        {"; A, C and D are critical.", nullptr},
    };
    for (const auto& c : cases) {
        const std::string q = durations + c.wording + " What is the minimum project duration?";
        Reading r = bind("project", q.c_str());
        EXPECT_EQ(inputs(r), Texts{"durations=[3,2,4,1]"}) << q;
        const std::string note = c.word ? "the question mentions '" + std::string(c.word) +
                                              "' of the optional input precedences, which is not read"
                                        : "";
        if (c.word) {
            EXPECT_EQ(r.doubts, Texts{note}) << q;
        } else {
            EXPECT_TRUE(r.doubts.empty()) << q << ": " << (r.doubts.empty() ? "" : r.doubts[0]);
        }
    }
    // The same rule for any optional input: a form of its rare word.
    Reading opt = bind("servers", "What is the server load for n = 4 on the traffic we offer?");
    EXPECT_TRUE(has_doubt(opt, "the question mentions 'offer' of the optional input x, which is not read"));
}

TEST(AskBind, AskedQuantityChecks) {
    Reading x = bind("servers", "What is x?");
    EXPECT_TRUE(has_doubt(x, "the asked quantity is written as the symbol 'x'"));
    Reading none = bind("sales", "Check that the demand is met.");
    EXPECT_TRUE(has_doubt(none, "the question does not say which quantity it asks for"));
    EXPECT_TRUE(has_doubt(none, "the question does not name a result this capability gives"));
    EXPECT_EQ(none.bonus, 0.0f);
    // Look-alike capabilities told apart by a name word.
    Reading order = bind("lot_order", "What is the lot quantity for a lot factor of 2?");
    EXPECT_TRUE(has_doubt(order, "the question does not say 'order', which tells this capability from Economic production lot"));
    Reading said = bind("lot_order", "What is the order lot quantity for a lot factor of 2?");
    EXPECT_FALSE(has_doubt(said, "the question does not say 'order', which tells this capability from Economic production lot"));
    // An arithmetic word and another capability's word in the asked part;
    // marks and words of asking are no such terms.
    Reading ratio = bind("sales", "What is the ratio of revenue?");
    EXPECT_TRUE(has_doubt(ratio, "the question asks about 'ratio', which this capability does not mention"));
    Reading other = bind("sales", "What is the revenue growth?");
    EXPECT_TRUE(has_doubt(other, "the question asks about 'growth', which this capability does not mention"));
    for (const char* q : {"What is the revenue / price?", "Please tell me the revenue*, quick.",
                          "Could you state the revenue + price?"}) {
        Reading plain = bind("sales", q);
        for (const auto& d : plain.doubts) EXPECT_EQ(d.find("the question asks about"), std::string::npos) << q << ": " << d;
    }
    // A qualifying word of the target the question omits.
    Reading q = bind("eoq", "What is the annual cost?");
    EXPECT_EQ(q.target, "TC");
    EXPECT_TRUE(has_doubt(q, "the question does not say 'overall' of the result it asks for (Economic order quantity gives the overall annual cost)"));
    // A word after "of" that names another capability's quantity; a word of
    // the question's story names nothing.
    Reading tail = bind("sales", "What is the revenue of the growth?");
    EXPECT_TRUE(has_doubt(tail, "the question asks about a result of 'growth', which this capability does not name"));
    Reading story = bind("sales", "What is the revenue of the bakery?");
    EXPECT_FALSE(has_doubt(story, "the question asks about a result of 'bakery', which this capability does not name"));
    Reading asked_input = bind("eoq", "What is the holding cost per unit?");
    EXPECT_EQ(asked_input.target, "TC");
    EXPECT_TRUE(has_doubt(asked_input, "the asked quantity is the input H"));
    // An empty question: every required input needed.
    Reading empty = bind("eoq", "");
    EXPECT_EQ(empty.needs, (Texts{"D", "S", "H"}));
}

}  // namespace
