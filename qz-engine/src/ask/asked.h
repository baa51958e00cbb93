// The asked output: which output of a procedure capability a question asks
// for, decided on the question's words and the outputs' symbols and
// meanings (never on numbers or units).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>

#include "ask/kinds.h"
#include "ask/tokens.h"
#include "ask/words.h"
#include "core/pack.h"

namespace qz::ask {

// The symbol of the output the question (its full token list) asks for, or
// nothing. The head word of the asked phrase picks the outputs it names (by
// the last head word of their meaning or a symbol part), and among those
// holding it the one sharing most asked words wins; a tie gives nothing. When
// no output holds the head word but it ends the capability's name, the
// primary output answers. Without a head word, the words of the asked span
// (stop words and data words left out) are compared with every output's
// words, and a clear best with a positive score wins.
std::optional<std::string> find_asked_output(const core::Procedure& procedure, const Tokens& tokens);

// find_asked_output, but also when the asked words name outputs alike: among
// tied outputs the primary one, else the one whose meaning's head ends with
// the head word, else the one the content words of the whole asked span name
// most ("the mean time in the system" is W, not Wq); an asked word alone
// that is an output's symbol ("Wq", "rho", "ρ", "P0", in any case) names
// that output; and a head word that only describes data ("point") gives way
// to the asked word before it ("the break-even point" is the break-even
// quantity). The reader route's reading of the asked output.
std::optional<std::string> find_named_output(const core::Procedure& procedure, const Tokens& tokens);
// Whether the asked words name an output only in part: a statistic it is not,
// one part of a sum it gives ("the annual holding cost"), a rank below its
// optimum ("the second-best value").
bool asks_part_of_output(const core::Procedure& procedure, const Tokens& tokens);

// Whether "how many" asks a count that no result gives, of things the
// primary result's meaning names before its head ("how many orders are
// placed per year" of a capability whose order quantity is in units).
bool asks_count_none_gives(const core::Procedure& procedure, const Tokens& tokens);

// Whether the asked head, or after "number of" a word after the things
// counted, names a thing of the model that only an input's meaning says, and
// no result nor the model word it stands for holds ("the maximum shortage",
// where only the backorder cost says "shortage").
bool asks_unheld_thing(const core::Procedure& procedure, const Tokens& tokens);

// Whether the asked span asks for the part of a whole not used, taken or met
// ("how much capacity is left unused", "the chance the clerk is idle") and
// the output `symbol` says no such part: the weight packed is no weight left.
bool lacks_asked_complement(const core::Procedure& procedure, const Tokens& tokens, std::string_view symbol);

// Whether the asked words say a goal that the output `symbol`'s goals are
// not ("the most expensive cable" of a minimum spanning tree, "the longest
// leg" of a shortest route): they ask of something else than that optimum.
bool asks_other_goal(const core::Procedure& procedure, const Tokens& tokens, std::string_view symbol);

// Whether the output `symbol` is not what the asked words ask: another
// statistic of it (asks_mean_of_largest), another goal (asks_other_goal) or
// a part of a whole it does not say (lacks_asked_complement).
bool rejects_event(const core::Procedure& procedure, const Tokens& tokens, std::string_view symbol);

// Whether the asked words ask a mean ("the average inventory") of the output
// `symbol`, which is not the primary result and is the largest value of its
// quantity ("maximum inventory level"), and ask no largest value.
bool asks_mean_of_largest(const core::Procedure& procedure, const Tokens& tokens, std::string_view symbol);

// Whether the question asks which things of the story, by a plural noun
// ("which roads make up the shortest route", "which links should be built"):
// the things may be asked for rather than the optimum's value.
bool asks_which_things(const Tokens& tokens);
// Whether the asked words are one head that says nothing of what it is
// ("what's the number?", "what is the figure?"), with no other word.
bool asks_empty_head(const Tokens& tokens);

// The one output the content words of the whole asked span and the model's
// words they stand for name most, or nothing.
std::optional<std::string> span_output(const core::Procedure& procedure, const Tokens& tokens);

// The asked span (asked_span) past the question verb that may open it
// ("Find", "Minimise"), and the noun phrase there.
std::pair<size_t, size_t> asked_phrase_span(const Tokens& tokens);
NounPhrase asked_noun_phrase(const Tokens& tokens);

// The objective a goal verb says after the asked words ("what lot size
// minimises total cost": minimum, total, cost), normalised as the asked
// words are; empty without one.
std::vector<std::string> asked_objective(const Tokens& tokens);

// The words of the last clause before the asked span that says `head`,
// normalised and less `head` and stop words, where the asked span points
// back to it ("that level", "this cost"); none otherwise.
std::unordered_set<std::string> referred_clause_words(const Tokens& tokens, const std::string& head);

// The output whose symbol the asked phrase writes ("the safety factor z",
// "P(wait)"), or nothing.
std::optional<std::string> asked_written_symbol(const core::Procedure& procedure, const Tokens& tokens);

// The output whose symbol is the question's one asked word ("Find Wq.",
// "What is rho?", "what is ρ"), compared in lower case with Greek letters by
// name; nothing otherwise.
std::optional<std::string> asked_output_symbol(const core::Procedure& procedure, const Tokens& tokens);

// The output, or the input, of the procedure with the symbol, or null.
const core::OutputSpec* find_output(const core::Procedure& procedure, std::string_view symbol);
const core::InputSpec* find_input(const core::Procedure& procedure, std::string_view symbol);

// The kinds of value an output is, read from its meaning as an input's are
// ("mean waiting time": a time).
InputKinds output_kinds(const core::OutputSpec& output);

// The symbol of an output as the reader compares words: lower case,
// normalised ("Wq" -> "wq", "P0" -> "p0").
std::string output_symbol_word(const core::OutputSpec& output);

}  // namespace qz::ask
