// The shapes shared by the dispatcher and the procedures of every topic.
#pragma once

#include <span>

#include "runtime/value.h"

namespace qz::opt {

// A procedure body: its arguments in the dispatch row's order (declared
// inputs with defaults filled, then fixed arguments); returns a Dict of the
// capability's outputs, a Value error for bad input, or any other error for
// no answer.
using Body = rt::PyResult (*)(std::span<const rt::Value> args);

// A capability's independent check: the inputs Dict (only the inputs the
// request gave, converted afresh) and the body's result Dict; returns a
// number, 0 meaning certified. A check may return an error or throw it (as
// rt::PyException): the result wrapper guards every check, and either way
// the answer goes uncertified.
using Check = rt::PyResult (*)(const rt::Value& inputs, const rt::Value& result);

}  // namespace qz::opt
