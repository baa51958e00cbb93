// The Value-error messages that procedures of several topics raise with the
// same words: one text each, so that a refusal reads alike wherever it comes
// from. A message a single procedure raises stays beside that procedure.
#pragma once

namespace qz::opt::kit::msg {

// max() and min() of an empty list, in the runtime's words.
inline constexpr const char* kEmptyMax = "max() arg is an empty sequence";
inline constexpr const char* kEmptyMin = "min() arg is an empty sequence";

// An entry of a list input (or an input read into an exact number) that is
// NaN or an infinity.
inline constexpr const char* kNumberNotFinite = "every number must be finite";

// A scalar input (or an item of a list of them) that is not a finite number.
inline constexpr const char* kInputNotFinite = "every input must be a finite number";

}  // namespace qz::opt::kit::msg
