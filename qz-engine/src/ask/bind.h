// Binding a question's stated values to one procedure capability: queue
// notation and counts of what an input counts ("three clerks"); written
// assignments to a bare symbol ("demand = 120", not "p + c = 12");
// bracketed lists and runs of numbers for the list inputs (each to the input
// named right before it, in the shape it takes; one that no words place and
// several inputs could take stays unplaced with a note); numbers matched to
// scalar inputs of their kind by the words around them (money, percentages,
// times and rates only to inputs that take them; values stated in several
// units of time to none, with a note; numbers the reader cannot read whole
// count as unread with a note; numbers joined by "/" in a name such as "0/1"
// are no stated values); choices written in the question; then the checks
// of the asked quantity (the target output, qualifying words, foreign terms,
// look-alike capabilities) and the bonus the reading adds to the
// capability's score.
#pragma once

#include "ask/index.h"
#include "ask/reading.h"
#include "ask/rules.h"
#include "ask/tokens.h"
#include "core/pack.h"

namespace qz::ask {

// The reading of the question (its full token list) against `procedure`,
// with the facts read from the question once (rules.h): the kinds of its
// values, its counts and its model words. Never fails: every value it cannot
// place counts in `unread` and every wording it cannot use becomes a doubt.
// `score` is left 0 for the caller.
Reading bind_quantities(const core::Pack& pack, const ReadingIndex& index, const core::Procedure& procedure,
                        const Tokens& tokens, const QuestionFacts& facts);

// Whether a stated number may go to an integer input: no fraction, no
// percent sign, and a magnitude below 2^63 so that it converts exactly.
bool fits_integer(double number, bool percent);

}  // namespace qz::ask
