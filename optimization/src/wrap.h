// The result wrapper and the check protocol: every procedure result is
// classified, its outputs turned into JSON pairs, and the capability's
// independent check run on fresh copies of the inputs before anything
// reaches the engine.
#pragma once

#include <string>

#include "core/coerced.h"
#include "core/native.h"
#include "kit/exact.h"
#include "procedure.h"
#include "runtime/value.h"

namespace qz::opt {

// Classifies a body's result: a Value error is invalid input (its message
// unchanged, no check run). Numbers beyond the range of a double are the
// inputs' size, not a defect, and are refused as invalid input: an Overflow
// error, or a Dict holding a number that has no finite double (an infinity,
// NaN, an integer or Fraction beyond about 1.8e308), gives kit::kOutOfRange;
// a ZeroDivision error raised on inputs of extreme size or spread (see
// extreme_inputs) after the thread's floating-point flags recorded an
// overflow or underflow (a divisor that underflowed to zero, see
// clear_range_flags) gives kOutOfRangeStep. Any other error, or a result
// that is not a Dict, is no answer; a Dict is the answer, its pairs in
// insertion order, with the residual of `check` run on the inputs Dict
// rebuilt from `inputs` and the body's Dict. A check that raises or returns
// no number gives a NaN residual. A residual within 1e-9 is the answer
// whatever the flags say. A residual above 1e-9 (or NaN) on inputs of
// ordinary size stays a failed check for the engine to withhold, whatever
// the flags say: ordinary work raises them harmlessly, so they cannot tell a
// defect from the inputs' size there. On inputs of extreme size or spread it
// is refused: with kOutOfRangeStep when the range was left on the way (the
// thread's overflow, underflow or invalid-operation flag raised by the body
// or the check, a check that raised Overflow, or a check that returned an
// infinity or NaN), otherwise with kPrecisionLimit, since rounding alone can
// defeat the check there. With QZ_DEBUG present in the environment, internal
// errors, range refusals, check errors, residuals above 1e-9 and the range
// signs seen with a failed check on ordinary inputs are reported on standard
// error.
core::NativeOutcome wrap_result(rt::PyResult result, const core::InputMap& inputs, Check check);

// Clears the calling thread's floating-point overflow, underflow and
// invalid-operation flags; the dispatcher calls it right before a body runs,
// so that wrap_result sees only what that body and its check raised.
void clear_range_flags();

using kit::kOutOfRangeStep;

inline constexpr const char* kPrecisionLimit =
    "with inputs this large, this small or this far apart in size, the answer cannot be confirmed to the "
    "digits a number keeps here (about 16 significant digits); try inputs closer in size";

// Whether the inputs hold a number of extreme size or spread: a nonzero
// magnitude above 1e100 or below 1e-100 (numbers, integers, vectors, matrices
// and edge weights alike), or two nonzero magnitudes more than 1e15 apart.
// A double keeps about 16 significant digits, so on such inputs a check can
// fail from rounding alone.
bool extreme_inputs(const core::InputMap& inputs);

// A new Dict of exactly the given inputs, each converted afresh.
rt::Value inputs_dict(const core::InputMap& inputs);

// A residual in plain decimal notation with the fewest digits that read back
// (no exponent): 0.0000000015, 1, NaN, inf, -inf.
std::string residual_text(double residual);

}  // namespace qz::opt
