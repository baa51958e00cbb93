// Asking a question: limits, the form route, the reader route, the decision
// between readings, the answer record and its entry writers, the asked
// output and the trace, over the fixture Pack.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "ask/ask.h"
#include "ask/asked.h"
#include "ask/record.h"
#include "ask_fixture.h"
#include "core/engine.h"

namespace {

using namespace qz::ask;
using qz::json::Value;
using Texts = std::vector<std::string>;

// Every question asked through this goes to the one shared fixture pack, whose hook answers any
// capability with a zero residual. The outcomes below therefore test how a question is read, not
// any arithmetic.
Value ask(const std::string& q) { return ask_question(fixture_pack(), q); }

// The keys come out in the order members() yields them, and the vectors are compared element by
// element. A test against this list therefore fixes the order of a record's fields as well as
// their presence.
Texts keys_of(const Value& v) {
    Texts out;
    for (const auto& [k, _] : v.members()) out.push_back(k);
    return out;
}

// A field that is absent, null or not a string gives the marker "<key missing>" instead of failing
// here. Null fields are for that reason tested with is_null() on the value itself.
std::string text(const Value& rec, const char* key) {
    const Value* v = rec.find(key);
    return v && v->is_string() ? v->str() : "<" + std::string(key) + " missing>";
}

// The fields new_ask_record starts with, in order. Records that settle on no capability begin with
// these five and append to them, for instance "reading" or "alternatives".
const Texts kShortKeys{"outcome", "capability", "inputs", "target", "message"};

TEST(AskQuestion, Limits) {
    // One character over the limit of 2000 that the message names.
    Value longer = ask(std::string(2001, 'a'));
    EXPECT_EQ(text(longer, "outcome"), "INVALID_INPUT");
    EXPECT_EQ(text(longer, "message"), "The question is longer than 2000 characters.");
    EXPECT_EQ(keys_of(longer), kShortKeys);
    // Each alpha takes two bytes in UTF-8, so this text is 2000 characters but 4000 bytes. It
    // passes only if the limit counts characters.
    std::string greek;
    for (int i = 0; i < 2000; ++i) greek += "\u03b1";
    EXPECT_NE(text(ask(greek), "outcome"), "INVALID_INPUT");
    EXPECT_NE(text(ask(std::string(2000, 'a')), "outcome"), "INVALID_INPUT");

    // A second limit, separate from the one on characters: t400 is 400 words in only 799
    // characters, far under 2000, and is still refused, with a message of its own. With 399 words
    // the question is read.
    std::string t399, t400;
    for (int i = 0; i < 399; ++i) t399 += "x ";
    t400 = t399 + "x";
    EXPECT_NE(text(ask(t399), "outcome"), "INVALID_INPUT");
    EXPECT_EQ(text(ask(t400), "message"), "The question is too long to read.");

    // Blank and empty questions share the outcome of a question with unknown words. Only the
    // message tells the user to type something rather than to search.
    Value blank = ask("   ");
    EXPECT_EQ(text(blank, "outcome"), "UNRECOGNIZED_FORMAT");
    EXPECT_EQ(text(blank, "message"), "Type a question, e.g. one of the documented examples.");
    EXPECT_EQ(text(ask(""), "outcome"), "UNRECOGNIZED_FORMAT");

    Value nothing = ask("Zzyzx quorble?");
    EXPECT_EQ(text(nothing, "outcome"), "UNRECOGNIZED_FORMAT");
    EXPECT_EQ(text(nothing, "message"),
              "No capability of this model matches these words. Search the capabilities or use one of the "
              "documented examples.");
}

TEST(AskQuestion, FormRoute) {
    // These numbers occur in no documented question or check of the fixture, so the text cannot
    // match literally. The eoq form has to read 1500, 70 and 2 in the places of its own 1200, 50
    // and 3.
    Value rec = ask("Find the EOQ for annual demand 1500, ordering cost 70 and holding cost 2.");
    // A complete reading has neither "needs" nor "alternatives", and "answer" comes last.
    EXPECT_EQ(keys_of(rec), (Texts{"capability", "name", "kind", "inputs", "target", "request", "reading", "outcome",
                                   "message", "answer"}));
    EXPECT_EQ(text(rec, "reading"), "form");
    EXPECT_EQ(text(rec, "capability"), "eoq");
    // Values read through a form keep the whole numbers as written: 1500, not 1500.0. The reader
    // route below writes them with a fraction.
    EXPECT_EQ(qz::json::write_json(*rec.find("inputs")), R"({"D":1500,"S":70,"H":2})");
    // The form asks for no output by name, so the record shows Q, the primary output of eoq, while
    // the target inside the request stays null.
    EXPECT_EQ(text(rec, "target"), "Q");
    EXPECT_EQ(qz::json::write_json(*rec.find("request")),
              R"({"key":"eoq","inputs":{"D":1500,"S":70,"H":2},"target":null})");
    EXPECT_EQ(text(rec, "outcome"), "SOLVED");
    EXPECT_EQ(text(rec, "message"), "Economic order quantity.");

    // This form has no key, only a documented outcome. The record is the short one with "reading"
    // added, and "capability" is present but null.
    Value documented = ask("Sell the moon for 3 dollars.");
    EXPECT_EQ(keys_of(documented), (Texts{"outcome", "capability", "inputs", "target", "message", "reading"}));
    EXPECT_EQ(text(documented, "outcome"), "OUT_OF_SCOPE");
    EXPECT_TRUE(documented.find("capability")->is_null());
    EXPECT_EQ(text(documented, "message"),
              "This documented question is not answered by the package: see the capability's guide for what it "
              "computes.");

    // Two forms share this wording, one keyed to sales and one to growth, and 9 fits the place of
    // the 7 in both. No capability is chosen, so the record stays short. The price 1 comes from
    // the sales form, which holds it fixed, and growth is listed first although the sales form
    // stands first in the document.
    Value two = ask("Price of widget number 9.");
    EXPECT_EQ(keys_of(two), (Texts{"outcome", "capability", "inputs", "target", "message", "alternatives", "reading"}));
    EXPECT_EQ(text(two, "outcome"), "AMBIGUOUS");
    // Each alternative carries the inputs its own form read.
    EXPECT_EQ(qz::json::write_json(*two.find("alternatives")),
              R"([{"capability":"growth","name":"Growth factor","inputs":{"rate":9}},)"
              R"({"capability":"sales","name":"Sales revenue","inputs":{"demand":9,"price":1}}])");
}

// "AMBIGUOUS" from documented forms only between two or more capabilities:
// a keyless form matches only the question it documents and does not count
// as a second capability; one capability's forms that read other values
// leave the question to its form.
TEST(AskQuestion, FormRouteAmbiguousOnlyBetweenCapabilities) {
    // The keyed eoq form reads the documented question too; the fixture's
    // procedure solves it, so the documented outcome stands.
    Value documented = ask("Find the EOQ for annual demand 1200, ordering cost 50 and holding cost 0.");
    EXPECT_EQ(text(documented, "outcome"), "INVALID_INPUT");
    EXPECT_TRUE(documented.find("capability")->is_null());
    EXPECT_EQ(text(documented, "reading"), "form");
    // The key is absent altogether, not present with an empty list.
    EXPECT_EQ(documented.find("alternatives"), nullptr);
    // Other values in the same wording are read through the keyed form.
    Value other = ask("Find the EOQ for annual demand 1200, ordering cost 50 and holding cost 5.");
    EXPECT_EQ(text(other, "outcome"), "SOLVED");
    EXPECT_EQ(text(other, "capability"), "eoq");

    // The two sales forms read the 7 as demand with price 1, or as price with demand 1. Only one
    // capability is involved, so there is nothing to choose between and the user is asked for the
    // values instead.
    Value values = ask("Widget sales of 7.");
    EXPECT_EQ(text(values, "outcome"), "NEEDS_INPUT");
    EXPECT_EQ(text(values, "capability"), "sales");
    EXPECT_EQ(text(values, "reading"), "form");
    EXPECT_EQ(values.find("alternatives"), nullptr);
    // Neither form's values are kept, since taking either set would be a guess.
    EXPECT_EQ(qz::json::write_json(*values.find("inputs")), "{}");
    EXPECT_NE(text(values, "message").find("its documented questions read the values differently"), std::string::npos);
}

// Two forms of one capability, one reading a list through a slot and the
// other holding it fixed (its two equal lists locate neither), read the same
// question alike when it writes a whole number as 1.0: 1 and 1.0 are one
// value, so the forms agree and the question is answered.
TEST(AskQuestion, FormsReadingOneValueInOtherDigitsAgree) {
    // In the first form the lists [2, 3] and [-1, 1] differ, and its checks change one list at a
    // time, so each value can be traced to its place in the text. The pack is static because it is
    // only read after it is built.
    static const qz::core::Pack pack = [] {
        auto loaded = qz::core::load_distribution_text(R"doc({
 "model": "digits-fixture", "version": "1",
 "kinds": {"number": {"dim": ["0"], "unit": "1"}},
 "relations": [],
 "procedures": [
  {"key": "rank", "name": "Ranking", "topic": "decisions", "native": true, "primary": "best",
   "keywords": ["rank"], "method": "score",
   "inputs": [{"symbol": "w", "kind": "number", "type": "vector", "meaning": "weights"},
              {"symbol": "t", "kind": "number", "type": "vector", "meaning": "criteria types"}],
   "outputs": [{"symbol": "best", "kind": "number", "meaning": "best alternative"}]}
 ],
 "forms": [
  {"q": "Rank with weights [2, 3] and types [-1, 1].", "outcome": "SOLVED", "key": "rank",
   "inputs": {"w": [2, 3], "t": [-1, 1]},
   "checks": [{"q": "Rank with weights [2, 4] and types [-1, 1].", "inputs": {"w": [2, 4], "t": [-1, 1]}},
              {"q": "Rank with weights [2, 3] and types [1, 1].", "inputs": {"w": [2, 3], "t": [1, 1]}}]},
  {"q": "Rank with weights [1, 1] and types [1, 1].", "outcome": "SOLVED", "key": "rank",
   "inputs": {"w": [1, 1], "t": [1, 1]}}
 ]
})doc");
        EXPECT_TRUE(loaded) << (loaded ? "" : loaded.error());
        // The pack is moved out of the load result so that the hook can be attached before the
        // const static takes it.
        qz::core::Pack p = std::move(*loaded);
        // The hook ignores both the key and the inputs, so whether the outcome is SOLVED depends
        // on the reading alone.
        p.native_hook = [](std::string_view, const qz::core::InputMap&) {
            return qz::core::NativeOutcome::answered({{"best", Value::number(static_cast<int64_t>(1))}}, 0.0);
        };
        return p;
    }();
    // The documented text itself, then 1.0 in the second list only, then 1.0 once in each list at
    // different positions.
    for (const char* q : {"Rank with weights [1, 1] and types [1, 1].", "Rank with weights [1, 1] and types [1.0, 1].",
                          "Rank with weights [1.0, 1] and types [1, 1.0]."}) {
        Value rec = ask_question(pack, q);
        EXPECT_EQ(text(rec, "outcome"), "SOLVED") << q << ": " << text(rec, "message");
        EXPECT_EQ(text(rec, "reading"), "form") << q;
    }
    // Another number is another value: the slot reads it, the fixed list
    // does not, and the one form that reads it answers.
    Value other = ask_question(pack, "Rank with weights [1, 1] and types [1.5, 1].");
    EXPECT_EQ(text(other, "outcome"), "SOLVED");
    EXPECT_EQ(qz::json::write_json(*other.find("inputs")), R"({"w":[1,1],"t":[1.5,1]})");
}

TEST(AskQuestion, ReaderRoute) {
    // No form has this wording, so the question falls through to the reader, which has to place
    // each number by the words around it.
    Value rec = ask("An item has annual demand 1200, ordering cost 50 and holding cost 3 per unit per year. "
                    "What is the EOQ?");
    EXPECT_EQ(text(rec, "reading"), "reader");
    EXPECT_EQ(text(rec, "capability"), "eoq");
    EXPECT_EQ(text(rec, "outcome"), "SOLVED");
    EXPECT_EQ(text(rec, "message"), "Economic order quantity.");
    // The reader's values are written as floating-point numbers, 1200.0, even where the question
    // has a whole number.
    EXPECT_EQ(qz::json::write_json(*rec.find("inputs")), R"({"D":1200.0,"S":50.0,"H":3.0})");

    Value cant = ask("An item has annual demand 1200, ordering cost 50 and holding cost 3. What is the EOQ if we "
                     "can't order?");
    // All three inputs are stated here, yet the question is not solved: a word that may change the
    // meaning is enough to hold the answer back. The message gives the word without its
    // apostrophe.
    EXPECT_EQ(text(cant, "outcome"), "NEEDS_INPUT");
    EXPECT_NE(text(cant, "message").find("the word 'cant' changes the meaning in a way this reader does not read"),
              std::string::npos);
    // "needs" lists missing inputs only, so it is empty although the reading is incomplete.
    EXPECT_EQ(qz::json::write_json(*cant.find("needs")), "[]");

    Value turn = ask("What is the EOQ, not counter-clockwise and without holding cost 3?");
    // The question holds both "not" and "without", and the message names just the one that comes
    // first.
    EXPECT_NE(text(turn, "message").find("the word 'not' changes"), std::string::npos);
    EXPECT_EQ(text(turn, "message").find("the word 'without'"), std::string::npos);
    Value clock = ask("What is the EOQ counter-clockwise?");
    // A hyphenated word is also examined by its parts: the message names "clockwise" although the
    // question writes "counter-clockwise".
    EXPECT_NE(text(clock, "message").find("the word 'clockwise' changes"), std::string::npos);

    Value needs = ask("What is the EOQ for annual demand 1200?");
    EXPECT_EQ(text(needs, "outcome"), "NEEDS_INPUT");
    // The missing symbols follow the order in which eoq declares its inputs, here and in the
    // message.
    EXPECT_EQ(qz::json::write_json(*needs.find("needs")), R"(["S","H"])");
    // "annual demand 1200" labels a stated value: data, not the asked quantity.
    EXPECT_EQ(text(needs, "message"),
              "This looks like Economic order quantity, but the question could not be read completely (it needs: "
              "S, H). Check the inputs and solve it from the form.");
}

// Builds a reading without inputs. A single entry in needs is what makes it incomplete, and "x" is
// no input of the eoq or sales capabilities it is mostly used with.
Reading reading(const std::string& key, float score, bool complete, std::optional<std::string> target = {}) {
    Reading r;
    r.key = key;
    r.score = score;
    r.target = std::move(target);
    if (!complete) r.needs.push_back("x");
    return r;
}

TEST(AskQuestion, DecideBetweenReadings) {
    const auto& pack = fixture_pack();
    // Complete readings are solved (here without inputs, so the solve itself
    // asks for them); close rivals are solved too, to tell whether they take
    // the values they read.
    // Within 1.2 times: rivals whatever they ask.
    Value close = decide_readings(pack, {reading("eoq", 10, true, "Q"), reading("sales", 8.4f, true, "revenue")}, {}, {});
    // 8.4 times 1.2 is 10.08, which reaches 10, so the two are rivals although one asks for Q and
    // the other for revenue.
    EXPECT_EQ(text(close, "outcome"), "AMBIGUOUS");
    EXPECT_EQ(text(close, "message"), "This question can be read by several capabilities (eoq, sales): choose one.");
    // The record is the first reading's, with the rivals in "alternatives". There is no "answer",
    // so nothing is shown as solved before the user has chosen.
    EXPECT_EQ(keys_of(close), (Texts{"capability", "name", "kind", "inputs", "target", "request", "reading",
                                     "alternatives", "outcome", "message"}));
    // 4.9: never.
    Value far = decide_readings(pack, {reading("eoq", 10, true, "Q"), reading("sales", 4.9f, true, "Q")}, {}, {});
    // 4.9 times 2 is 9.8, short of 10, so even the shared target Q does not make sales a rival.
    // The test looks for "answer" rather than SOLVED because the readings carry no inputs.
    EXPECT_NE(text(far, "outcome"), "AMBIGUOUS");
    EXPECT_NE(far.find("answer"), nullptr);
    EXPECT_EQ(far.find("alternatives"), nullptr);
    // Within 2 times: only when both ask for the same thing.
    Value same = decide_readings(pack, {reading("eoq", 10, true, "Q"), reading("sales", 6, true, "Q")}, {}, {});
    // 6 lies between the two bounds: 6 times 1.2 is 7.2, below 10, but 6 times 2 is 12. In this
    // band the targets decide.
    EXPECT_EQ(text(same, "outcome"), "AMBIGUOUS");
    Value meaning = decide_readings(pack, {reading("lot_order", 10, true, "L"), reading("lot_production", 6, true, "L")},
                                    {}, {});
    // Here both targets are called L and both outputs also have the same meaning, "lot quantity".
    EXPECT_EQ(text(meaning, "outcome"), "AMBIGUOUS");
    Value other = decide_readings(pack, {reading("eoq", 10, true, "Q"), reading("sales", 6, true, "revenue")}, {}, {});
    // The same scores with different targets: the better reading is solved alone.
    EXPECT_NE(text(other, "outcome"), "AMBIGUOUS");
    EXPECT_NE(other.find("answer"), nullptr);
    Value untargeted = decide_readings(pack, {reading("eoq", 10, true), reading("sales", 6, true)}, {}, {});
    // Two readings that both lack a target do not count as asking for the same thing.
    EXPECT_NE(text(untargeted, "outcome"), "AMBIGUOUS");
    EXPECT_NE(untargeted.find("answer"), nullptr);
    // An incomplete reading 1.5 times the best complete one.
    Value top = decide_readings(pack, {reading("sales", 15, false), reading("eoq", 10, true)}, {}, {});
    // 15 is exactly 1.5 times 10, and the bound itself counts. The incomplete reading gives the
    // record, but the complete one is offered beside it.
    EXPECT_EQ(text(top, "outcome"), "AMBIGUOUS");
    // This message uses the capabilities' names, where the one for close complete readings lists
    // their keys.
    EXPECT_EQ(text(top, "message"), "This could be Sales revenue or Economic order quantity: choose one.");
    EXPECT_EQ(text(top, "capability"), "sales");
    Value below = decide_readings(pack, {reading("sales", 14.99f, false), reading("eoq", 10, true)}, {}, {});
    // 14.99 falls just short of 1.5 times 10, so the complete reading answers although its score
    // is lower and it stands second in the list.
    EXPECT_NE(text(below, "outcome"), "AMBIGUOUS");
    EXPECT_NE(below.find("answer"), nullptr);
    EXPECT_EQ(text(below, "capability"), "eoq");
    // No complete reading: the first, with the others' keys.
    Value open = decide_readings(pack, {reading("sales", 5, false), reading("eoq", 4, false), reading("sales", 3, false)},
                                 {}, {});
    // The third reading repeats the key of the first, which the record already shows, so eoq is
    // the only alternative left.
    EXPECT_EQ(text(open, "outcome"), "NEEDS_INPUT");
    EXPECT_EQ(qz::json::write_json(*open.find("alternatives")),
              R"([{"capability":"eoq","name":"Economic order quantity"}])");
    // No readings.
    Value none = decide_readings(pack, {}, {"a", "eoq", "c", "d", "e"}, {"n1", "n2"});
    // With no reading at all, the notes are joined with "; " into the message and the keys become
    // alternatives.
    EXPECT_EQ(text(none, "outcome"), "OUT_OF_SCOPE");
    EXPECT_EQ(text(none, "message"),
              "No capability of this model reads this question (n1; n2). Search the capabilities, or use a "
              "documented example.");
    // Five keys go in and four entries come out. Only eoq is a fixture capability, so keys without
    // a procedure are listed too.
    EXPECT_EQ(none.find("alternatives")->items().size(), 4u);
    // No "reading" field here, because no route read the question.
    EXPECT_EQ(keys_of(none), (Texts{"outcome", "capability", "inputs", "target", "message", "alternatives"}));
}

// The reading is taken by value, so a shared one is not changed by adding an input. The number
// always goes in as a double, so a whole 3 arrives as 3.0.
Reading with_input(Reading r, const std::string& symbol, double value) {
    r.inputs.emplace_back(symbol, qz::core::json_to_input_value(Value::number(value)));
    return r;
}

// A close reading whose capability refuses its values (a whole number of
// servers given as 2.5) is no alternative: with one capability left taking
// them, it answers; with none left, all stay for the user to choose; the
// readings offered carry their own inputs.
TEST(AskQuestion, RefusedReadingsAreNoAlternatives) {
    const auto& pack = fixture_pack();
    // The servers input n has the type integer, so 2.5 is refused, while the growth input rate
    // takes it. The scores 10 and 9 are within 1.2 times, which makes the two rivals to begin
    // with.
    const Reading servers = with_input(reading("servers", 10, true), "n", 2.5);
    const Reading growth = with_input(reading("growth", 9, true), "rate", 2.5);
    Value one = decide_readings(pack, {servers, growth}, {}, {});
    EXPECT_EQ(text(one, "outcome"), "SOLVED");
    // The answer comes from the reading with the lower score, since the better one cannot take its
    // value.
    EXPECT_EQ(text(one, "capability"), "growth");
    EXPECT_EQ(one.find("alternatives"), nullptr);
    // The refused reading first or second: the same answer.
    Value first = decide_readings(pack, {with_input(reading("growth", 10, true), "rate", 2.5),
                                         with_input(reading("servers", 9, true), "n", 2.5)}, {}, {});
    EXPECT_EQ(text(first, "capability"), "growth");
    EXPECT_EQ(text(first, "outcome"), "SOLVED");

    // Neither 2.5 nor 3.5 is a whole number, so both readings are refused. Dropping them would
    // leave nothing to offer, and the question stays open.
    const Reading servers_b = with_input(reading("servers", 9, true), "n", 3.5);
    Value none = decide_readings(pack, {servers, servers_b}, {}, {});
    EXPECT_EQ(text(none, "outcome"), "AMBIGUOUS");

    Value both = decide_readings(pack, {with_input(reading("servers", 10, true), "n", 3),
                                        with_input(reading("growth", 9, true), "rate", 2.5)}, {}, {});
    // 3 is accepted as a whole number although it was passed as a double. Had servers refused it,
    // growth would have been solved alone, as above.
    EXPECT_EQ(text(both, "outcome"), "AMBIGUOUS");
    EXPECT_EQ(text(both, "capability"), "servers");
    // The close readings were solved only to see whether they take their values, so no answer is
    // reported.
    EXPECT_EQ(both.find("answer"), nullptr);
    EXPECT_EQ(qz::json::write_json(*both.find("alternatives")),
              R"([{"capability":"growth","name":"Growth factor","inputs":{"rate":2.5}}])");
}

TEST(AskQuestion, AnswerRecord) {
    const auto& pack = fixture_pack();
    // The short record has the same five fields even for the outcome Solved.
    EXPECT_EQ(keys_of(new_ask_record(qz::core::Outcome::Solved, "m")), kShortKeys);
    Reading doubts;
    doubts.key = "eoq";
    // Doubts without any missing input still make a reading incomplete. The record then has an
    // empty "needs" before the message and no "answer".
    doubts.doubts = {"d1", "d2"};
    Value r = build_answer_record(pack, doubts, "reader", {});
    EXPECT_EQ(keys_of(r), (Texts{"capability", "name", "kind", "inputs", "target", "request", "reading", "outcome",
                                 "needs", "message"}));
    EXPECT_EQ(qz::json::write_json(*r.find("needs")), "[]");
    EXPECT_EQ(text(r, "message"),
              "This looks like Economic order quantity, but the question could not be read completely (d1; d2). "
              "Check the inputs and solve it from the form.");
    // "nope" is the key of no procedure. The record is still built, with an empty name and kind,
    // so a stale key does not stop the answer.
    Reading mixed;
    mixed.key = "nope";
    mixed.needs = {"a"};
    mixed.unread = 1;
    Value m = build_answer_record(pack, mixed, "reader", list_alternatives(pack, {"nope"}));
    EXPECT_NE(text(m, "message").find("(it needs: a; 1 stated value could not be placed)"), std::string::npos);
    // The count of unplaced values takes its noun in the right number: "1 stated value" above, "2
    // stated values" here, after the missing inputs and a semicolon.
    mixed.unread = 2;
    EXPECT_NE(text(build_answer_record(pack, mixed, "reader", {}), "message").find("; 2 stated values could not"),
              std::string::npos);
    EXPECT_EQ(text(m, "name"), "");
    EXPECT_EQ(text(m, "kind"), "");
    EXPECT_EQ(qz::json::write_json(*m.find("alternatives")), R"([{"capability":"nope","name":""}])");

    // Inputs: a name given twice keeps its first place and its last value.
    Reading dup;
    // Traced: price 1.0 opens the list, demand 2 follows, then price "3" replaces the 1.0 in
    // place. The result is price "3" before demand 2, and the text "3" stays a string.
    dup.key = "sales";
    dup.inputs = {{"price", qz::core::InputValue{1.0}}, {"demand", qz::core::InputValue{int64_t{2}}},
                  {"price", qz::core::InputValue{std::string("3")}}};
    dup.target = "revenue";
    Value d = build_answer_record(pack, dup, "form", {});
    EXPECT_EQ(qz::json::write_json(*d.find("inputs")), R"({"price":"3","demand":2})");
    EXPECT_EQ(text(d, "target"), "revenue");
    // The reading's target shows in the record, but the target in the request stays null: revenue
    // is already the primary output of sales.
    EXPECT_TRUE(d.find("request")->find("target")->is_null());
}

// Two writers produce this entry, one as a JSON value and one directly as text. They have to agree
// byte for byte, so a field added to one must be added to the other in the same place.
TEST(AskQuestion, SolveResultEntries) {
    qz::core::SolveResult r;
    r.outcome = qz::core::Outcome::Solved;
    r.message = "m";
    // In a result with nothing filled in, "value" and "unit" are written as null, while the other
    // optional fields are left out.
    EXPECT_EQ(qz::json::write_json(solve_result_json(r)), R"({"outcome":"SOLVED","message":"m","value":null,"unit":null})");
    r.value = 2.5;
    r.unit = "m";
    r.solved_for = "x";
    // JSON has no NaN, so the second number has to be written as null.
    r.si = {{"x", 1.0}, {"y", std::nan("")}};
    // 1e400 is beyond the range of a double and is kept as number text. The first entry also has
    // an empty unit, so both writers meet that case.
    r.values = {{"v", Value::number_text("1e400"), ""}, {"w", Value::string("t"), "kg"}};
    r.target = "t";
    r.phrase = "p";
    r.assumptions = {"a1"};
    r.name = "n";
    r.equation = "e";
    EXPECT_EQ(qz::json::write_json(solve_result_json(r)), qz::core::solve_result_to_json(r));
    // The comparison above would also pass if both writers made the same mistake with NaN, so the
    // expected null is checked on its own.
    EXPECT_NE(qz::core::solve_result_to_json(r).find(R"(["y",null])"), std::string::npos);
}

TEST(AskQuestion, QueryTerms) {
    // The 61 words are all different because repeated words merge into one term. Only then does
    // the result show the cap of 60.
    std::string many;
    for (int i = 0; i < 61; ++i) many += "w" + std::to_string(i) + " ";
    EXPECT_EQ(query_terms(tokenize_question(many)).size(), 60u);
    // "cost", "cost" and "costs" give one term, the little words around them give none, and
    // "x-ray" stays whole.
    auto terms = query_terms(tokenize_question("what's the cost, cost and costs of x-ray?"));
    Texts words;
    for (const auto& t : terms) words.push_back(t[0].text);
    EXPECT_EQ(words, (Texts{"cost", "x-ray"}));
    EXPECT_EQ(terms[0][0].weight, 1.0f);
}

TEST(AskQuestion, AskedOutput) {
    const auto& eoq = fixture_procedure("eoq");
    auto asked = [&](const qz::core::Procedure& p, const char* q) { return find_asked_output(p, tokenize_question(q)); };
    // EOQ is not the symbol of the output. It matches through the meaning of Q, "quantity to order
    // (EOQ)".
    EXPECT_EQ(asked(eoq, "What is the EOQ?"), "Q");
    EXPECT_EQ(asked(eoq, "What is the annual cost?"), "TC");
    EXPECT_EQ(asked(eoq, "Check the annual cost."), "TC");  // no asked words: the words of the asked span
    // With no word of any output in the question the result is empty. The function does not fall
    // back to the primary output Q.
    EXPECT_EQ(asked(eoq, "Check the data."), std::nullopt);
    EXPECT_EQ(asked(fixture_procedure("servers"), "What is the pool?"), "load");  // the name's last word
    qz::core::Procedure two;
    // Both meanings contain "cost", so that word alone cannot choose between them. "holding"
    // decides in the second question, and the "x" of the third names neither.
    two.name = "Costs";
    two.outputs = {{"hc", "number", "holding cost", {}}, {"oc", "number", "ordering cost", {}}};
    EXPECT_EQ(find_asked_output(two, tokenize_question("What is the cost?")), std::nullopt);
    EXPECT_EQ(find_asked_output(two, tokenize_question("What is the holding cost?")), "hc");
    EXPECT_EQ(find_asked_output(two, tokenize_question("What is x cost?")), std::nullopt);
    qz::core::Procedure letters;
    letters.outputs = {{"x", "number", "position", {}}, {"total_cost", "number", "the value", {}}};
    // A symbol written in the question names its output, even a single letter that its meaning
    // "position" does not contain.
    EXPECT_EQ(find_asked_output(letters, tokenize_question("What is x?")), "x");
    EXPECT_EQ(find_asked_output(letters, tokenize_question("What is the total_cost?")), "total_cost");
    // No output mentions "break-even". What matches is "cost", found in the symbol total_cost,
    // since its meaning is only "the value".
    EXPECT_EQ(find_asked_output(letters, tokenize_question("What is the break-even cost?")), "total_cost");
    EXPECT_EQ(find_asked_output(qz::core::Procedure{}, tokenize_question("What is x?")), std::nullopt);
    // A word an output's meaning says only after its own head does not name
    // it: the words asked before it do.
    qz::core::Procedure rop;
    // "level" appears only at the end of the meaning of z, after its head "quantile". "reorder
    // level" therefore goes to reorder_point through the word "reorder".
    rop.outputs = {{"reorder_point", "number", "reorder point", {}},
                   {"z", "number", "standard normal quantile of the service level", {}}};
    EXPECT_EQ(find_asked_output(rop, tokenize_question("What is the reorder level?")), "reorder_point");
    EXPECT_EQ(find_asked_output(rop, tokenize_question("What order-up-to level?")), std::nullopt);
    EXPECT_EQ(find_asked_output(rop, tokenize_question("What quantile of the service level?")), "z");
    // A sum of parts is not asked by a phrase that names one part alone.
    qz::core::Procedure sum;
    sum.outputs = {{"Q", "number", "economic order quantity", {}},
                   {"total_cost", "number", "minimum ordering + holding cost per period", {}}};
    // The meaning of total_cost joins ordering and holding cost. Answering "holding cost" with it
    // would return the sum for one of its parts, so nothing is named.
    EXPECT_EQ(find_named_output(sum, tokenize_question("What is the annual holding cost?")), std::nullopt);
    EXPECT_EQ(find_named_output(sum, tokenize_question("What is the ordering and holding cost?")), "total_cost");
    // "total" comes from the symbol, as the meaning of this output does not say it.
    EXPECT_EQ(find_named_output(sum, tokenize_question("What is the total cost?")), "total_cost");
    // A statistic other than the mean names no output that does not say it.
    qz::core::Procedure queue;
    queue.outputs = {{"Wq", "number", "mean waiting time", {}}, {"Lq", "number", "mean number waiting", {}}};
    // "average" is matched with the "mean" in the meaning, and "time" tells Wq from Lq, since both
    // speak of waiting.
    EXPECT_EQ(find_named_output(queue, tokenize_question("What is the average waiting time?")), "Wq");
    EXPECT_EQ(find_named_output(queue, tokenize_question("What is the median waiting time?")), std::nullopt);
    // A probability asked of an event is the one probability output whose
    // meaning says a word of it; none when only another output says one, or
    // when the event counts things.
    qz::core::Procedure mmc;
    mmc.outputs = {{"P_wait", "number", "probability an arrival waits", {}},
                   {"Lq", "number", "mean number of customers down", {}},
                   {"P0", "number", "probability the system is empty", {}}};
    // "customer" in the third question occurs only in the meaning of Lq, a mean and not a
    // probability, so nothing is named. The fourth shares "system" with P0, but it asks for
    // exactly three customers, not for an empty system.
    const std::pair<const char*, std::optional<std::string>> events[] = {
        {"What is the chance that an arriving customer finds all servers busy?", "P_wait"},
        {"What is the probability that the bank is empty?", "P0"},
        {"What is the probability that every customer is broken?", std::nullopt},
        {"What is the probability that exactly three customers are in the system?", std::nullopt},
        {"What is the probability of waiting?", "P_wait"},
    };
    for (const auto& [q, want] : events) EXPECT_EQ(find_named_output(mmc, tokenize_question(q)), want) << q;
    // A rank below the optimum names no optimum.
    qz::core::Procedure knapsack;
    knapsack.outputs = {{"max_value", "number", "maximum total value", {}}};
    // "highest" is matched with "maximum". The next two questions also contain "total value" but
    // ask for a lower rank, which max_value does not hold.
    EXPECT_EQ(find_named_output(knapsack, tokenize_question("What is the highest total value?")), "max_value");
    EXPECT_EQ(find_named_output(knapsack, tokenize_question("What is the second-best total value?")), std::nullopt);
    EXPECT_EQ(find_named_output(knapsack, tokenize_question("What is the third highest total value?")), std::nullopt);
}

TEST(AskQuestion, Trace) {
    // The words of more than eight fixture capabilities without a single value, so that many
    // readings compete and none can be complete.
    const char* q = "economic order quantity sales revenue growth factor server pool series total weighted matrix "
                    "lot stock costing square root";
    ::setenv("QZ_ASK_DEBUG", "1", 1);
    // The variable is set before the question is asked, and stderr is captured around that one
    // call, so only its trace is counted.
    testing::internal::CaptureStderr();
    ask(q);
    std::string on = testing::internal::GetCapturedStderr();
    ::setenv("QZ_ASK_DEBUG", "true", 1);
    // The value "true" does not switch the trace on, as the empty capture below shows.
    testing::internal::CaptureStderr();
    ask(q);
    std::string off = testing::internal::GetCapturedStderr();
    ::unsetenv("QZ_ASK_DEBUG");
    // One line for each traced reading: the question names more than eight capabilities, and the
    // trace stops at eight.
    EXPECT_EQ(std::count(on.begin(), on.end(), '\n'), 8);
    EXPECT_EQ(off, "");
    const std::string first = on.substr(0, on.find('\n'));
    // The score starts at column 40, so the text before it has to fill exactly 40 characters.
    // Changing that layout breaks this check.
    EXPECT_EQ(first.find(" score "), 40u) << first;
    EXPECT_NE(first.find(" complete false needs ["), std::string::npos) << first;
    EXPECT_NE(first.find(" target "), std::string::npos) << first;
}

}  // namespace
