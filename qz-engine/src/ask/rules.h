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
#include <vector>

#include "ask/reading.h"
#include "ask/tokens.h"
#include "core/pack.h"

namespace qz::ask {

// The unit of time a word names, in its singular ("minute" for "minutes",
// "min", "per-minute" is not a word): second, minute, hour, day, week,
// month, quarter, year. Short forms (sec, min, hr, h, wk, yr) are names only
// when `short_forms` holds; the adjectives hourly, daily, weekly, monthly,
// quarterly, yearly, annual and annually are read by time_adjective.
std::optional<std::string_view> time_unit_word(std::string_view lower, bool short_forms);
std::optional<std::string_view> time_adjective(std::string_view lower);

// Whether the Number at `index` is a duration: a word of time follows it
// ("10 seconds", "4 min", "5 hours"), short forms included.
bool is_duration(const Tokens& tokens, size_t index);

// Whether an input's meaning is a rate ("arrival rate", "service rate",
// "production rate per period", "failure rate").
bool is_rate_input(const core::InputSpec& input);

// Whether a duration may not fill the input: a rate, or a count ("number of
// machines", "number of servers").
bool refuses_duration(const core::InputSpec& input);

// Whether an input's meaning is a count ("number of machines").
bool is_count_input(const core::InputSpec& input);

// Whether the Number at `index` is an amount of money: a currency sign ($,
// €, £, ¥) stands right before it. Money never fills a count.
bool is_money(const Tokens& tokens, size_t index);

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

struct QuestionFacts {
    // Time units in order of first mention, each with how it was first said
    // ("per minute" for a rate or frequency, "in weeks" for a duration).
    std::vector<std::pair<std::string, std::string>> time_units;
    bool all_rates = true;                 // every mention is a rate
    std::optional<int64_t> servers;        // a stated count of servers, or kSeveralServers
    bool constant_service = false;         // "deterministic service", "service times are constant"
    bool column_player = false;            // the asked part names the column player
    bool column_payoffs = false;           // payoffs are said to be the column player's
    bool items_repeat = false;             // "items can be repeated", "unlimited copies"
    bool items_once = false;               // "at most once", "items cannot be repeated"
    std::optional<QueueNotation> notation;
};

QuestionFacts read_question_facts(const Tokens& tokens);

// The doubt that a question states values in several units of time, or
// nothing: "the question gives rates per minute and per hour; state them in
// one unit".
std::optional<std::string> mixed_time_note(const QuestionFacts& facts);

// Doubts of a procedure reading that the question's words rule out: a count
// of servers a single-server model does not take, items taken more than
// once for a 0/1 knapsack or at most once for an unbounded one, constant
// service for a model of exponential service (said in its assumptions or by
// the "M" in the service place of its notation), payoffs to the column
// player where the capability takes the row player's, the column player's
// result where the target is the row player's. Appended to `reading.doubts`.
void add_model_word_doubts(const core::Procedure& procedure, const QuestionFacts& facts, Reading& reading);

// Whether a procedure's notation (in its name and keywords, e.g. "m/m/c/k")
// fits the question's notation: same number of places, and each place equal
// or a letter c or k of the procedure standing for digits of the question.
// `exact` asks for equal places only. A procedure without a notation fits
// nothing.
bool notation_fits(const core::Procedure& procedure, const QueueNotation& notation, bool exact);
bool has_notation(const core::Procedure& procedure);

}  // namespace qz::ask
