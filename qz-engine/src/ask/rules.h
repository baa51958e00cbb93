// Words of a question that rule a reading out: the units of time its values
// are stated in, a count of servers, constant service, queue notation and
// the column player's side of a game (whether a question is one of this
// model at all is scope.h's). The question-level facts are read once per
// question; the per-capability checks are pure functions of a procedure and
// those facts.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "ask/edges.h"
#include "ask/kinds.h"
#include "ask/lexicon.h"
#include "ask/models.h"
#include "ask/polynomial.h"
#include "ask/reading.h"
#include "ask/roles.h"
#include "ask/tokens.h"
#include "ask/values.h"
#include "ask/words.h"
#include "core/pack.h"

namespace qz::ask {

// Queue notation written in a question: M/M/1, M/M/c, M/M/c/K, M/G/1, M/D/1
// with letters or digits in the server and capacity places.
struct QueueNotation {
    std::vector<std::string> parts;  // lower case: "m", "m", "3", "k" ...
    std::vector<size_t> tokens;      // the tokens it takes
    std::string text;                // as written, e.g. "M/M/3"
};

// The first queue notation of the tokens: Word "M", "/", Word "M", "G" or
// "D", "/", digits or a letter c, k, s or n, and at most one more such place,
// the places written without spaces.
std::optional<QueueNotation> find_queue_notation(const Tokens& tokens);

// The count of servers of "multi-server", "several tellers", "parallel
// servers": more than one, how many not said.
inline constexpr int64_t kSeveralServers = -1;

// A count said before what it counts: "three clerks", "2-server", "5
// machines", "2 identical machines", "a single machine". `what` is the
// class of the thing counted: "server" (servers, tellers, clerks, lines,
// ..., and any other noun the question says serves: "4 pickers, each
// handling 300 orders a day", "two bays ... each bay washes", "6 vehicles
// ... while all vehicles are busy"), "repairer" (repairers, mechanics,
// technicians, ...) or "machine";
// `number` is the Number token of a count written in figures.
struct CountFact {
    int64_t count = 0;  // kSeveralServers for "several", "multi-server"
    std::string what;
    std::optional<size_t> number;
    std::string text;   // as written, e.g. "three clerks"
    size_t first = 0;   // the tokens of the count and what it counts
    size_t last = 0;
};

// The words of a question that rule capabilities out or name one.
struct ModelWords {
    std::optional<int64_t> servers;        // a stated count of servers, or kSeveralServers
    bool column_player = false;            // the asked part names the column player
    // The values of the model's assumptions the question says (models.h):
    // the vocabulary's, a count of servers, arrivals lost or waiting,
    // constant service or its spread, a round trip, a one-to-one pairing,
    // an order for the least mean completion, payoffs to the column player.
    std::vector<SaidValue> said;
    std::optional<QueueNotation> notation;
    // Whether the question says `value` of `facet`.
    bool says(Facet facet, std::string_view value) const;
};

// What a question says, read once before any capability binds it.
// The question's words as the checks of every reading compare them, read
// once per question.
struct QuestionWords {
    std::vector<std::string> normalised;  // question_words, each normalised, in text order
    // Those words, the noun of each verb ("arrive": arrival), every word of
    // each goal said ("fewest": minimum, "as many ... as possible":
    // maximum) and the model words each stands for.
    std::unordered_set<std::string> said;
    // The same without the model words, and the stem of each word mapped to
    // the first word with it (an optional input's words mentioned).
    std::unordered_set<std::string> stated;
    std::unordered_map<std::string, std::string> stems;
    bool says_goal = false;             // a goal word, or "as many ... as possible"
    std::optional<std::string> goal;    // "minimum" or "maximum" when the question says one goal only
    std::string lower_text;             // the tokens in lower case, one space where the question has space
};

// A number as the question states it: the unit written after it and the
// words tied to it, read once for every capability.
struct StatedNumber {
    size_t token = 0;
    std::optional<UnitReading> unit;
    bool percent = false;
    std::vector<ContextWord> context;
    std::vector<ContextWord> before;  // the words before it, and a noun right after a percentage
    // Where the words start that say it is a change of a quantity ("grow by
    // 12%": change_before), which states the quantity by arithmetic.
    std::optional<size_t> change;
};

struct QuestionFacts {
    // Time units in order of first mention, each with how it was first said
    // ("per minute" for a rate or frequency, "in weeks" for a duration).
    std::vector<std::pair<std::string, std::string>> time_units;
    bool all_rates = true;                 // every mention is a rate
    ModelWords model;
    std::vector<CountFact> counts;         // in text order
    // Counts before a plural noun outside the asked clause ("five jobs",
    // "4 items"), `what` the noun normalised: how many things the question
    // says its lists hold.
    std::vector<CountFact> things;
    std::vector<StatedKind> kinds;         // one per token (kinds.h)
    NumberRoles roles;                     // names, ranges, bounds and table cells among the numbers (roles.h)
    std::optional<WrittenPolynomial> polynomial;  // the first polynomial written (polynomial.h)
    std::optional<WrittenEdges> edges;     // the first edge list written (edges.h)
    // The symbols the question gives values to ("Q = [[2, 1], [1, 2]]",
    // "c = [1, 0]", "lam = 3"), in text order, each once.
    std::vector<std::string> labelled_symbols;
    // One per token: a label of letters and digits or a capital letter
    // ("P1", "A2", "C") that a noun naming an item introduces ("parts, P1
    // and P2", "route P1", "recipe C"), or that is joined to such a label,
    // wherever it stands: a name, no input's symbol.
    std::vector<char> labels;
    QuestionWords words;
    // Every number but an exponent, in text order.
    std::vector<StatedNumber> numbers;
    // Amounts in a smaller unit of money ("40 cents") beside one in a larger
    // ("$1"), each with its note: this reader converts no unit, so they
    // fill nothing.
    std::vector<std::pair<size_t, std::string>> smaller_money;

    // Values stated in more than one unit of time.
    bool mixed_units() const { return time_units.size() >= 2; }
};

QuestionFacts read_question_facts(const Tokens& tokens);

// The doubt that a question states values in several units of time, or
// nothing: "the question gives rates per minute and per hour; state them in
// one unit". The binding names the values instead where it can.
std::optional<std::string> mixed_time_note(const QuestionFacts& facts);

// How the question's model words (ModelWords::said) fit a capability, read
// from the capabilities' declared assumptions (models.h) alone: ruled out
// when the question says a value of a facet the capability declares and
// does not admit (or an exclusive value it does not declare), with the
// reason naming the capability; named, or able to stand in for a sibling
// ruled out, when it admits every value said of a facet and the value does
// that (ValueWords::naming); unsettled, and named, when the question says
// values of a facet that the capability admits only some of (the siblings
// then go on one card together). The column player's result, asked where
// `target` is the row player's, rules a capability out too.
struct ModelFit {
    std::optional<std::string> ruled_out;
    bool named = false;
    bool stands_in = false;  // named, or admits a value that lets it stand in
    bool unsettled = false;
    bool named_by_phrase = false;  // named by a value a phrase said (SaidValue::phrase)
};
ModelFit model_fit(const core::Procedure& procedure, const QuestionFacts& facts,
                   const std::optional<std::string>& target = std::nullopt);

// Whether model_fit names the capability.
bool named_by_model_words(const core::Procedure& procedure, const QuestionFacts& facts);

// The input of a procedure that a count of `what` ("server", "repairer",
// "machine") fills: a scalar "number of ..." input whose meaning names
// what is counted. Servers that process jobs are the machines of a
// capability that counts no servers and no repairers ("2 identical servers"
// for parallel machines). Null when none.
const core::InputSpec* count_input(const core::Procedure& procedure, std::string_view what);

// Whether a procedure's notation (in its name and keywords, e.g. "m/m/c/k")
// fits the question's notation: same number of places, and each place equal
// or a letter c or k of the procedure standing for digits of the question.
// `exact` asks for equal places only. A procedure without a notation fits
// nothing.
bool notation_fits(const core::Procedure& procedure, const QueueNotation& notation, bool exact);
bool has_notation(const core::Procedure& procedure);

}  // namespace qz::ask
