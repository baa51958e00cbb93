// Helpers of the figures of text inputs: the prefix lengths and labels of
// the prefix figures and the letter pairs of the letter-shift figure.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/records.h"
#include "figures/context.h"

namespace qz::figures {

inline constexpr size_t kMaxShiftBars = 40;

// A text the prefix figures may cut: 3 to 400 characters, each an ASCII
// letter, a space, or an alphabetic character from U+00AA on.
bool is_prefix_text(std::string_view text);

// k lengths from 1 to a spread evenly (all of 1..a when k >= a; just a when
// k <= 1), without repeats.
std::vector<size_t> prefix_lengths(size_t a, size_t k);

struct PrefixTextInput {
    std::string name;
    std::string text;
};
// The text inputs whose text the prefix figures may cut, at most n.
std::vector<PrefixTextInput> prefix_text_inputs(const core::NamedInputs& request,
                                                const std::vector<FigureInput>& inputs, size_t n);

// The first `length` characters of the text.
std::string text_prefix(std::string_view text, size_t length);

// For each length, its prefix cut at the start to 6 characters.
std::vector<std::string> prefix_labels(std::string_view text, const std::vector<size_t>& lengths);

// The ASCII letters of a text, in order.
std::string ascii_letters(std::string_view text);

// One bar of the letter shift: the pair of letters and how far the letter
// moved along the alphabet (0 to 25).
struct LetterShift {
    std::string category;
    double shift = 0;
};
// The shifts of the first 40 positions of two letter sequences of equal length.
std::vector<LetterShift> letter_shifts(std::string_view in_letters, std::string_view out_letters);

}  // namespace qz::figures
