// The text a form field shows for a value the question reader read: the
// value written the way the field of that input type is typed, so that
// computing the form reads back exactly the value the reader read.
//
//   edges    "A-B 4, A-C 2" (weighted), "A-B, B-C" (unweighted); names that
//            hold a dash are written "A-1 B-2 4"
//   matrix   "9 2 7; 6 4 3" (numbers by blanks, rows by "; ")
//   vector   "3, 4, 2, 5"
//   text, choice, boolean
//            the text as read (a number as its JSON text, true/false)
//   number, integer and any other type
//            value_texts of route.h (a number with a unit splits off the unit)
//
// A written text is kept only when the engine reads it as the same input as
// the reader's value (or both refuse it). Otherwise the compact JSON text is
// tried the same way; a value that neither writes back is given in the text
// the engine refuses, so that computing the form says what is wrong instead
// of answering for another value. An empty text is the last resort.
#pragma once

#include <string>
#include <utility>

#include "core/pack.h"
#include "json/json.h"

namespace qz::desktop {

// (value text, unit text) of `value` for a field of `input`.
std::pair<std::string, std::string> field_texts(const json::Value& value, const core::InputSpec& input);

}  // namespace qz::desktop
