// The checks of what a question asks, made on one capability's reading once
// its values are placed: which output the question asks for (the reading's
// target), how well the asked words fit it (the reading's bonus), and the
// doubts that hold an answer back.
//
// A question names its result by the output's meaning in its own or common
// words ("the average wait in the queue", "what fraction of calls is
// blocked"), by the output's symbol in any common writing ("Q*", "ρ",
// "W_q", "P₀", "Cmax"), or by naming the capability itself by a keyword or
// its abbreviation ("using the Wagner-Whitin algorithm", "EOQ"), which asks
// for its primary result. The doubts, each said only where it is so:
//   "the question does not name a result this capability gives" (none of
//   these names one); "the result is the '{}' one, which the question does
//   not say" (a qualifying word of the named output's meaning that the
//   question leaves out, goal words and synonyms counted as said); "the
//   question asks about '{}', which this capability does not mention" (a
//   word of the asked part that names another capability's quantity and
//   none of this one's); "the question does not say '{}', which tells this
//   capability from {}" (a capability that would read the same inputs and
//   differs by a word of its name); "the question does not say which
//   quantity it asks for"; "the asked quantity is the input {}"; "the asked
//   quantity is written as the symbol '{}'"; "the asked '{}' is not a word
//   of this capability"; "the question asks about a result of '{}', which
//   this capability does not name". Symbols and operators ("*", "/", "+",
//   "|") and the words of asking ("need", "tell", "state", "how", number
//   words) never make a doubt. A look-alike capability whose own word the
//   question says, while it does not say this one's, is kept as the
//   reading's `twin_named`.
#pragma once

#include "ask/index.h"
#include "ask/reading.h"
#include "ask/rules.h"
#include "ask/tokens.h"
#include "core/pack.h"

namespace qz::ask {

// Sets the reading's target and bonus and adds its doubts (and, for a
// look-alike the question names, its `twin_named`).
void check_asked(const core::Pack& pack, const ReadingIndex& index, const core::Procedure& procedure,
                 const Tokens& tokens, const QuestionFacts& facts, Reading& reading);

}  // namespace qz::ask
