// The kinds of value a question states and an input takes. A stated number
// or list is an amount of money ("$25", "25 dollars", "costs 25"), a
// percentage ("25%"), a time ("4 days", "[3, 1, 4] minutes"), a rate
// ("2 per minute", "50 an hour", "3,000 cups a year") or plain, read from
// its own words; an input takes the kinds its meaning names. A plain value
// fits any input; any other fits only an input that takes its kind.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ask/tokens.h"
#include "core/pack.h"

namespace qz::ask {

// Whether token `i` is one of `words`, compared in lower case (a mark is
// its own lower case).
template <typename... Words>
bool is_token(const Tokens& tokens, size_t i, Words... words) {
    return i < tokens.size() && ((tokens[i].lower == words) || ...);
}

enum class ValueKind : uint8_t { plain, money, percent, duration, rate };

// A stated value's kind, and the unit of time it is stated in when it has
// one: a rate's or a time's own unit, or the unit of an adjective of time
// before it ("annual demand of 1200"). `said` is the value as said with its
// time ("3 per minute", "2 weeks", "[3, 1, 4] minutes", "40 per day"), or
// empty when it has no unit of time.
struct StatedKind {
    ValueKind kind = ValueKind::plain;
    std::string unit;
    std::string said;
    // The thing the value is per, past units of time: "unit" of "$4 per
    // unit per year", "order" of "$60 per order"; empty when none is said.
    std::string per;
};

// Whether the number at `i` is written as an amount of money: a currency
// sign before it or a currency word after it ("$60", "60 dollars").
bool is_written_money(const Tokens& tokens, size_t i);

// Whether a word says a change of a quantity: a rise or a fall, in any
// form ("grows", "rose", "increase", "cut", "markup").
bool is_change_word(std::string_view word);

// One entry per token: the kind of each Number and Group (a list's kind is
// that of the word of time after it), plain for every other token. The
// numbers of a run ("3, 8 and 5 days") take the time of the word after the
// run.
std::vector<StatedKind> read_value_kinds(const Tokens& tokens);

// The kinds of value an input takes besides plain numbers, from its
// meaning (parenthesised remarks read apart): money (cost, price, fare,
// revenue, profit, salvage), a fraction (probability, level, fraction,
// share, percent), a time (time, duration, period, deadline, date, wait),
// a rate (rate, "per period", demand), a count ("number of ..."), a limit
// (capacity, target, deadline, budget, limit, maximum), an end of a range
// (lowest, lower, left, minimum; highest, upper, right, maximum; said with
// "end" or "possible").
struct InputKinds {
    bool money = false;
    // Money only where the amount is written as one ("$60", "60 dollars"):
    // a value or a worth that opens the meaning ("value of each item") is
    // no cost, so an amount named money by a word of cost ("fixed costs of
    // 100") is none of its values.
    bool written_money = false;
    bool fraction = false;
    bool duration = false;
    bool rate = false;
    bool count = false;
    // A limit, which a bound states ("at most 4", "no more than 10%"): a
    // capacity, a target, a deadline, a budget, a limit, a maximum.
    bool limit = false;
    // The low or the high end of a range ("lowest possible demand", "left
    // end of the interval"), which the ends of a range state.
    bool low_end = false;
    bool high_end = false;
    // A capacity or a weight of things measured in a unit of their own:
    // takes a value with a unit ("15 kg", "18 litres").
    // Never an input that counts customers, servers, jobs or machines.
    bool measure = false;
    // Whether a list of measured values may fill it: a capacity, a weight,
    // a distance, a length or a size ("weight of each item", "distance
    // matrix", "weighted edges").
    bool measures = false;
    // The power of length a geometric size is measured in: 1 for a length
    // or a width ("sheet length"), 3 for a volume; 0 for any other input.
    int length_power = 0;
    // A rate of things per unit of time: an arrival, service, failure,
    // repair or production rate, a demand. Never a share, so never a
    // percentage (a growth rate is one).
    bool per_time = false;
    // A rate of things per unit of time of one thing ("service rate of each
    // server", "failure rate of one running machine"): no value said of
    // several things together is its value.
    bool of_one = false;
    // The events a rate of things per unit of time counts, as words of its
    // meaning ("arrival" of "arrival rate", "demand" of "annual demand").
    std::vector<std::string> events;
    // A change of a quantity itself ("drop in demand per unit increase in
    // price"): takes a value said as a change.
    bool change = false;
    // The event a share rules out, as the word after "no" or "without" in
    // its meaning ("stockout" of "probability of no stockout"); empty for
    // most inputs.
    std::string ruled_out;
    // The thing the input is per, past units of time and periods: "order" of
    // "fixed cost per order", "unit" of "holding cost per unit per period".
    std::string per;
    // Per a thing that is no unit of time, with no unit of time in the
    // meaning ("drop in demand per unit increase in price"): a value per
    // unit of time ("900 units a week") is none of its values.
    bool per_thing_only = false;
    // The only values a coded input takes, where its meaning lists two or
    // more of them with what each stands for ("1 = benefit, -1 = cost");
    // empty for any other input.
    std::vector<double> codes;
};

InputKinds input_kinds(const core::InputSpec& input);

// Whether an input of these kinds takes a value of `kind`. A percentage
// goes to a fraction or a rate that is no rate of things per unit of time
// ("growth rate of 5%", never an arrival rate or a demand); the binding
// also asks that the words before it name the input.
bool takes_kind(const InputKinds& kinds, ValueKind kind);
// Whether a value said per one thing ("$4 per unit per year") is for an
// input per another ("cost per order"): an order, a setup or a run on one
// side, a thing ordered on the other.
bool per_other_thing(const StatedKind& stated, const InputKinds& kinds);
// takes_kind for a stated number: an input that is a fraction alone takes a
// plain number only from 0 to 1 (a service level of 0.95, never 2400).
bool takes_value(const InputKinds& kinds, ValueKind kind, double value);

// The first token of the words that say the value at `token` is a change
// of a quantity, not the quantity: a word of change right before it (past
// "by", "of", "about", "some", "a", "an"; "up" and "down" only with "by" or
// a percentage: "demand will grow by 12%", "up 15%"), or right after it
// and its "%" ("a 12% increase", and a comparative after a percentage: "30%
// higher"); nothing otherwise. A change "to" a value states the value
// ("rises to 500").
std::optional<size_t> change_before(const Tokens& tokens, size_t token);

// The end of the phrase after the "of" of the percentage at `token` ("25%
// of the unit cost"): words up to a word that ends a phrase, an amount of
// money among them ("of the $20 unit price"), at most six.
size_t share_end(const Tokens& tokens, const std::vector<StatedKind>& kinds, size_t token);
// The words of that phrase, normalised and without stop words, when "of"
// follows the percentage at `token`; nothing otherwise.
std::optional<std::vector<std::string>> share_words(const Tokens& tokens, const std::vector<StatedKind>& kinds,
                                                    size_t token);

// "an amount of money", "a percentage", "a time", "a rate", "a number".
std::string_view kind_phrase(ValueKind kind);

// What an input is, in a few words from its meaning: "arrival rate" of
// "arrival rate (customers per unit time)", "lead time" of "lead time in
// periods", "average demand" of "average demand per period".
std::string input_label(const core::InputSpec& input);

}  // namespace qz::ask
