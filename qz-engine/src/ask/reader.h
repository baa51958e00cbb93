// The question reader: turns a typed question or search query into
// capabilities and their inputs. This header gathers its layers:
//   tokens.h  tokens, word normalisation, content words, stop words
//   values.h  units after numbers, bracketed number lists, value comparison
//   forms.h   documented forms compiled into templates, reading through them
//   index.h   the reading index of a Pack and its shared cache
//   score.h   word expansion over the vocabulary, capability scoring
//   search.h  the ranked capability search (JSON hits)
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
//   phrase_words     (tokens, bounds): the words of the noun phrase that opens
//                    a token range.
//   free_phrase_words (text): the words of a free phrase (a label, a choice),
//                    read with the tokenizer after "-" and "_" become spaces.
//   find_asked_output the output a question asks for.
#pragma once

#include "ask/forms.h"
#include "ask/index.h"
#include "ask/score.h"
#include "ask/search.h"
#include "ask/tokens.h"
#include "ask/values.h"
