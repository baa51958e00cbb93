// The question reader: turns a typed question or search query into
// capabilities and their inputs. This header gathers its layers:
//   tokens.h  tokens, word normalisation, content words, stop words
//   values.h  units after numbers, bracketed number lists, value comparison
//   forms.h   documented forms compiled into templates, reading through them
//   index.h   the reading index of a Pack and its shared cache
//   score.h   word expansion over the vocabulary, capability scoring
//   search.h  the ranked capability search (JSON hits)
//   words.h   word lists, noun phrases, the asked part of a question,
//             context words around numbers, greedy value-to-input matching
//   asked.h   the output a question asks for
//   reading.h one capability's reading, reading order, close alternatives
//   bind.h    binding stated values to a procedure's inputs, asked checks
//   rules.h   words that rule readings out: units of time, servers,
//             constant service, queue notation, the column player, scope
//   stated.h  formula readings (relations)
//   record.h  the answer record and its entry writers
//   ask.h     ask_question: the form route, the reader route, the decision
//
// Glossary (one set of names for the whole reader):
//   Token            {lower, text, value, after_space, kind}: `lower` is the
//                    lower-cased text, `text` the text as written (after the
//                    character substitutions). Some older notes call these
//                    `text` and `raw`; here they are always `lower` and `text`.
//   TokenKind        Word, Number, Group (a bracketed list, "(...)" or
//                    "[...]"), Symbol (any other single character). Elsewhere
//                    also called List and Mark.
//   Reading          one capability's reading of a question (key, inputs,
//                    needs, doubts, target, unread, score, bonus); also known
//                    as a candidate reading.
//   input_symbols    the lower-cased input symbols of every capability
//                    (formula symbols included).
//   idf              word -> inverse document frequency (32-bit float); the
//                    binding calls these its word weights.
//   signatures       input signature -> capability keys (each procedure under
//                    its required-only and its full signature).
//   question_words   the words of a token list's Word tokens, split at "-",
//                    apostrophes removed, not normalised.
//   phrase_words     (tokens, bounds): the noun phrase that opens a token
//                    range: head words and the tail after "of", "in", ...
//                    (elsewhere read_noun_phrase).
//   asked_span       the asked part of a question (find_question_clause).
//   asked_words      the head words of the asked quantity
//                    (asked_quantity_words).
//   bonus            what a reading adds to its capability's search score
//                    (bind_score).
//   free_phrase_words (text): the words of a free phrase (a label, a choice),
//                    read with the tokenizer after "-" and "_" become spaces.
//   find_asked_output the output a question asks for.
#pragma once

#include "ask/ask.h"
#include "ask/asked.h"
#include "ask/bind.h"
#include "ask/forms.h"
#include "ask/index.h"
#include "ask/score.h"
#include "ask/search.h"
#include "ask/reading.h"
#include "ask/record.h"
#include "ask/rules.h"
#include "ask/stated.h"
#include "ask/tokens.h"
#include "ask/values.h"
#include "ask/words.h"
