// Formula readings of questions against the relation test document: stated
// quantities and their notes, situation tags, the asked label, and each
// candidate formula's binding of stated values to its symbols.
#include <gtest/gtest.h>

#include <algorithm>

#include "ask/stated.h"
#include "ask/tokens.h"
#include "core/relations_fixture.h"

namespace qz::ask {
namespace {

// Checks how a question's stated values are bound to the symbols of candidate formulas, and what
// is noted or doubted on the way. The fixture holds a relations pack and a reading index. One
// helper runs the full path, from question text through tokens and a hand-built candidate list to
// readings and notes; the other stops at the parsed question, before any formula is tried. Both
// read the pack as it stands at the call, so a test that changes terms or labels must do so first.
class FormulaReadings : public ::testing::Test {
protected:
    // Runs before each test on a new fixture object, so a test may overwrite the pack's terms or
    // labels without affecting the next one.
    void SetUp() override { pack = core::testing::load_relations_pack(); }

    // The question read against the given capability keys, in that order.
    StatedValues read(std::string_view question, std::vector<std::string> keys) {
        // Some tests read twice; without this, entries of the earlier call would shift the
        // positions that the candidates refer to.
        index.entries.clear();
        std::vector<ScoredEntry> candidates;
        for (size_t i = 0; i < keys.size(); ++i) {
            IndexEntry e;
            e.key = keys[i];
            index.entries.push_back(e);
            // The first field is the entry's position in the index, so both lists must grow
            // together. Scores fall by one per key: 10 for the first, 9 for the second.
            candidates.push_back({i, 10.0f - static_cast<float>(i)});
        }
        return read_stated_values(pack, index, tokenize_question(question), candidates);
    }

    FormulaQuestion question(std::string_view text) { return read_formula_question(pack, tokenize_question(text)); }

    // An input that is absent and one whose value is not text both give "(none)", so a failed
    // comparison does not tell the two apart.
    static std::string input_text(const Reading& r, std::string_view name) {
        for (const auto& [n, v] : r.inputs)
            if (n == name && v.str()) return *v.str();
        return "(none)";
    }

    core::Pack pack;
    ReadingIndex index;
};

TEST_F(FormulaReadings, EmptyTermsAndNoLabelsGiveOnlyTheUnnamedNote) {
    pack.terms = json::Value::object({});
    pack.labels.clear();
    auto [readings, notes] = read("What is the speed if the distance is 3 km and the travel time is 10 min?",
                                  {"speed", "motion"});
    EXPECT_TRUE(readings.empty());
    EXPECT_EQ(notes, std::vector<std::string>{"the asked quantity is not named"});
}

TEST_F(FormulaReadings, StatedQuantitiesSkipExponentsAndNoteLists) {
    FormulaQuestion q = question("What is the speed for 10 ^ 3 and [1, 2] or [3, 4] over 2 km?");
    // "10 ^ 3" is one number, not read: neither 10 nor 3 is a quantity.
    ASSERT_EQ(q.quantities.size(), 1u);
    EXPECT_EQ(q.quantities[0].text, "2 km");
    EXPECT_EQ(q.quantities[0].dims[1], (core::Exponent{1, 1}));
    // The note is repeated for each list, not merged: [1, 2] and [3, 4] give two.
    EXPECT_EQ(std::count(q.notes.begin(), q.notes.end(), "a list of values"), 2);
}

TEST_F(FormulaReadings, BindsStatedValuesToTheOtherSymbols) {
    auto [readings, notes] =
        read("What is the speed if the distance is 3 km and the travel time is 10 min?", {"speed", "heating"});
    ASSERT_EQ(readings.size(), 1u);
    const Reading& r = readings[0];
    EXPECT_EQ(r.key, "speed");
    EXPECT_EQ(r.target, "v");
    EXPECT_EQ(input_text(r, "d"), "3 km");
    EXPECT_EQ(input_text(r, "t"), "10 min");
    EXPECT_TRUE(r.needs.empty());
    // The first key's candidate score reaches the reading unchanged.
    EXPECT_EQ(r.score, 10.0f);
    // The heating candidate yields no reading and leaves no note either.
    EXPECT_TRUE(notes.empty());
}

TEST_F(FormulaReadings, DefaultsAreNeededOnlyWhileAnUnlessTagIsStated) {
    auto [plain, plain_notes] = read("What is the final speed after 2 s from rest, steadily?", {"motion"});
    ASSERT_EQ(plain.size(), 1u);
    EXPECT_EQ(plain[0].target, "v");
    EXPECT_EQ(input_text(plain[0], "t"), "2 s");
    EXPECT_EQ(input_text(plain[0], "u"), "0.0 m/s");
    EXPECT_TRUE(plain[0].needs.empty());
    EXPECT_TRUE(plain[0].doubts.empty());

    auto [rocket, rocket_notes] = read("What is the final speed of a rocket after 2 s from rest?", {"motion"});
    ASSERT_EQ(rocket.size(), 1u);
    // Here the acceleration has to be supplied, while the question above left it unstated with
    // nothing needed.
    EXPECT_EQ(rocket[0].needs, std::vector<std::string>{"a"});
    EXPECT_EQ(rocket[0].doubts, (std::vector<std::string>{"the situation 'constant acceleration' is not stated",
                                                          "the wording sets which state a stated quantity belongs to"}));
}

TEST_F(FormulaReadings, WordingNotesAndTheAskedWordCheck) {
    auto terms = json::parse_json_text(R"({"refine": ["approxim"], "unsupported": ["approxim", "on average"]})");
    pack.terms = *terms;
    auto [readings, notes] =
        read("What is the average speed, approximately, for 3 km in 10 min on average?", {"speed"});
    ASSERT_EQ(readings.size(), 1u);
    // The matched entry is quoted, not the question's word: "approximately" is reported as
    // 'approxim'. The order follows neither the question nor the list above, both of which have
    // 'approxim' first.
    EXPECT_EQ(notes, (std::vector<std::string>{"the wording 'on average' is not read by this reader",
                                               "the wording 'approxim' is not read by this reader"}));
    // Unread wording does not discard the reading. Its notes are repeated as doubts, followed by
    // the doubt about the asked word.
    EXPECT_EQ(readings[0].doubts, (std::vector<std::string>{"the wording 'on average' is not read by this reader",
                                                            "the wording 'approxim' is not read by this reader",
                                                            "the asked 'average' is not part of speed"}));
}

TEST_F(FormulaReadings, FormulasThatCannotBeTheReading) {
    struct Case {
        const char* question;
        const char* key;
    } cases[] = {
        {"What is the speed for 3 km in 10 min and 5 kg?", "speed"},          // 5 kg fits no symbol
        {"What is the speed for 3 km?", "heating"},                           // no velocity symbol
        {"How long does it take?", "speed"},                                  // no asked label
        {"What is the final temperature at 20 °C and 15 K?", "heating"},      // two temperatures, no clear fit
        {"What is the speed for 3 km and 4 km?", "speed"},                    // two lengths for one symbol
    };
    // Each question meets a single key, so another formula's reading cannot hide a wrong result.
    // Only readings are checked here, not notes.
    for (const Case& c : cases) EXPECT_TRUE(read(c.question, {c.key}).readings.empty()) << c.question;
}

TEST_F(FormulaReadings, StatedKindsStateTheirSituation) {
    auto [readings, notes] = read("What is the final speed after 2 s at 3 m/s^2 from rest?", {"motion"});
    ASSERT_EQ(readings.size(), 1u);
    EXPECT_EQ(input_text(readings[0], "a"), "3 m/s^2");
    EXPECT_EQ(input_text(readings[0], "u"), "0.0 m/s");
    // Nothing in the question says "steadily"; the stated 3 m/s^2 is enough to avoid the situation
    // doubt seen for the rocket.
    EXPECT_TRUE(readings[0].doubts.empty());
    EXPECT_TRUE(notes.empty());
    // The inputs follow the relation's symbol order.
    ASSERT_EQ(readings[0].inputs.size(), 3u);
    // The question gives t, then a, then the rest that sets u; the inputs come out as u, a, t.
    EXPECT_EQ(readings[0].inputs[0].first, "u");
    EXPECT_EQ(readings[0].inputs[1].first, "a");
    EXPECT_EQ(readings[0].inputs[2].first, "t");
}

TEST_F(FormulaReadings, EquallyLongLabelsOfOtherKindsLeaveTheAskedQuantityUnnamed) {
    // "speed limit" and "final speed" are both 11 characters and two words long and share "speed",
    // so length cannot decide between them.
    pack.labels["speed limit"] = {"velocity", "limit"};
    FormulaQuestion q = question("What is the final speed limit?");
    EXPECT_FALSE(q.asked_label.has_value());
    // The added label is still in the pack, but without "limit" in the text it no longer competes.
    FormulaQuestion one = question("What is the final speed?");
    ASSERT_TRUE(one.asked_label.has_value());
    EXPECT_EQ(one.asked_label->phrase, "final speed");  // the longer label wins over "speed"
    EXPECT_TRUE(one.residual_words.empty());
}

}  // namespace
}  // namespace qz::ask
