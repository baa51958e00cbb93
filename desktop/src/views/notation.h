// The notation the window shows plain record texts in (a capability's
// purpose, method and assumptions, the meanings of its outputs and of its
// inputs other than text inputs), the same as the typeset conditions of the
// page header use: relation signs and raised exponents. The records keep
// their ASCII; only the shown text changes.
#pragma once

#include <string>
#include <string_view>

namespace qz::desktop {

// The text with
//   ">=", "<=", "!="  as  "≥", "≤", "≠",
// each only where it stands alone: not after "<", "=", ">", "!" or "-" and
// not before "<", "=" or ">" ("<=>", "<==", ">>=", "!==", "->=" stay as
// they are; "x>=-1" becomes "x≥-1"); and
//   x^2, x^-1, x^{-1}, x^T, x^n  as  x², x⁻¹, x⁻¹, xᵀ, xⁿ:
// "^" after a letter, digit, closing bracket, "|" or "'" (or any character
// outside ASCII), followed by an optional sign and digits, or by one of the
// letters T and n standing alone, or by such an exponent in braces. Any
// other "^" stays, with what follows it: a caret after a blank or at the
// start, a fractional exponent ("x^0.5"), a word ("x^Tx", "2^nd") or braces
// holding anything else ("n^{w_j}").
std::string shown_notation(std::string_view text);

}  // namespace qz::desktop
