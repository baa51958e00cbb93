// Figures of text inputs; see text_figures.h.
#include "figures/text_figures.h"

#include <unicode/uchar.h>

#include "figures/answer.h"
#include "figures/chars.h"

namespace qz::figures {

bool is_prefix_text(std::string_view text) {
    size_t n = 0;
    size_t len = 0;
    for (size_t i = 0; i < text.size(); i += len) {
        const uint32_t cp = chars::decode(text, i, len);
        const bool ok = (cp < 0x80 && ((cp | 0x20) >= 'a' && (cp | 0x20) <= 'z')) || cp == ' ' ||
                        (cp >= 0xAA && u_hasBinaryProperty(static_cast<UChar32>(cp), UCHAR_ALPHABETIC));
        if (!ok) return false;
        if (++n > 400) return false;
    }
    return n >= 3;
}

std::vector<size_t> prefix_lengths(size_t a, size_t k) {
    std::vector<size_t> out;
    if (k >= a) {
        for (size_t i = 1; i <= a; ++i) out.push_back(i);
        return out;
    }
    if (k <= 1) return {a};
    for (size_t i = 0; i < k; ++i) {
        const size_t v = i * (a - 1) / (k - 1) + 1;
        if (out.empty() || out.back() != v) out.push_back(v);
    }
    return out;
}

std::string text_prefix(std::string_view text, size_t length) {
    const std::vector<size_t> at = chars::boundaries(text);
    const size_t count = at.size() - 1;
    if (length >= count) return std::string(text);
    return std::string(text.substr(0, at[length]));
}

std::vector<std::string> prefix_labels(std::string_view text, const std::vector<size_t>& lengths) {
    std::vector<std::string> out;
    for (size_t L : lengths) out.push_back(cut_text_left(text_prefix(text, L), 6));
    return out;
}

std::string ascii_letters(std::string_view text) {
    std::string out;
    for (char c : text)
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) out += c;
    return out;
}

std::vector<LetterShift> letter_shifts(std::string_view in_letters, std::string_view out_letters) {
    std::vector<LetterShift> out;
    const auto up = [](char c) { return c >= 'a' && c <= 'z' ? c - 'a' : c - 'A'; };
    for (size_t i = 0; i < in_letters.size() && i < out_letters.size() && out.size() < kMaxShiftBars; ++i) {
        const int d = ((up(out_letters[i]) - up(in_letters[i])) % 26 + 26) % 26;
        out.push_back({std::string{in_letters[i], out_letters[i]}, static_cast<double>(d)});
    }
    return out;
}

}  // namespace qz::figures
