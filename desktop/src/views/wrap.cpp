// Line breaking at blanks, and inside over-long words only where no number
// is parted.
#include "views/wrap.h"

#include <unicode/utf8.h>

#include <vector>

#include "text/marks.h"

namespace qz::desktop {

namespace {

bool is_blank(char c) { return c == ' ' || c == '\t'; }

bool is_digit(char32_t c) { return c >= U'0' && c <= U'9'; }

bool one_of(char32_t c, std::u32string_view set) { return set.find(c) != std::u32string_view::npos; }

// A letter with the combining marks after it: the smallest piece a line
// break may leave whole.
struct Cluster {
    size_t begin, end;  // bytes
    char32_t base;      // its first code point
    float width;
};

std::vector<Cluster> clusters_of(std::string_view word, const TextMeasure& measure) {
    std::vector<Cluster> out;
    const auto* s = reinterpret_cast<const uint8_t*>(word.data());
    const int32_t n = static_cast<int32_t>(word.size());
    for (int32_t i = 0; i < n;) {
        const int32_t start = i;
        UChar32 c;
        U8_NEXT(s, i, n, c);
        if (!out.empty() && c >= 0 && text::is_combining_mark(static_cast<char32_t>(c))) {
            out.back().end = static_cast<size_t>(i);
            continue;
        }
        out.push_back({static_cast<size_t>(start), static_cast<size_t>(i), c < 0 ? U'\uFFFD' : static_cast<char32_t>(c), 0});
    }
    for (Cluster& c : out) c.width = measure(word.substr(c.begin, c.end - c.begin));
    return out;
}

// A break between `before` and `after` that reads well: after a hyphen,
// slash, comma, semicolon, colon or closing bracket with no digit after it
// (so "-5", "1/2" and "1,000" stay whole).
bool good_break(char32_t before, char32_t after) {
    if (is_digit(after)) return false;
    return one_of(before, U"-/,;:)]}\u2013\u2014\u00B7");
}

// A break between `before` and `after` parts a number: digits with their
// decimal points, thousands commas and signs.
bool inside_number(char32_t before, char32_t after) {
    if (is_digit(before)) return is_digit(after) || after == U'.' || after == U',';
    if (one_of(before, U".,+-\u2212")) return is_digit(after);
    return false;
}

// Appends a word wider than a line in pieces that fit (the first in `first`,
// the others in `width`), a '\n' after each but the last; returns the width
// of the last piece.
float split_word(std::string_view word, float first, float width, const TextMeasure& measure, std::string& out) {
    const std::vector<Cluster> cs = clusters_of(word, measure);
    const size_t n = cs.size();
    size_t s = 0;
    float room = first;
    while (s < n) {
        float w = 0;
        size_t e = s;
        while (e < n && w + cs[e].width <= room) w += cs[e++].width;
        if (e == n) {
            out.append(word.substr(cs[s].begin));
            return w;
        }
        // Break before cluster p, for the largest p in (s, e] that suits.
        size_t p = 0;
        for (size_t q = e; q > s && !p; --q)
            if (q < n && good_break(cs[q - 1].base, cs[q].base)) p = q;
        for (size_t q = e; q > s && !p; --q)
            if (!inside_number(cs[q - 1].base, cs[q].base)) p = q;
        if (!p) p = e > s ? e : s + 1;
        if (p == n) {  // not even one character fits: it stands alone
            out.append(word.substr(cs[s].begin));
            return cs[s].width;
        }
        out.append(word.substr(cs[s].begin, cs[p].begin - cs[s].begin));
        out.push_back('\n');
        s = p;
        room = width;
    }
    return 0;
}

void wrap_paragraph(std::string_view para, float width, const TextMeasure& measure, std::string& out) {
    const bool room = width > 0;
    float line_w = 0;
    bool line_empty = true;
    size_t i = 0;
    // The paragraph's leading blanks stay as its indentation.
    while (i < para.size() && is_blank(para[i])) ++i;
    if (i > 0) {
        out.append(para.substr(0, i));
        line_w = measure(para.substr(0, i));
    }
    while (i < para.size()) {
        const size_t b0 = i;
        while (i < para.size() && is_blank(para[i])) ++i;
        const size_t w0 = i;
        while (i < para.size() && !is_blank(para[i])) ++i;
        if (w0 == i) break;  // blanks at the end
        const std::string_view blanks = para.substr(b0, w0 - b0), word = para.substr(w0, i - w0);
        const float ww = measure(word);
        if (!line_empty) {
            const float bw = measure(blanks);
            if (room && line_w + bw + ww <= width) {
                out.append(blanks);
                out.append(word);
                line_w += bw + ww;
                continue;
            }
            out.push_back('\n');
            line_w = 0;
        }
        line_empty = false;
        if (!room || line_w + ww <= width) {
            out.append(word);
            line_w += ww;
        } else {
            line_w = split_word(word, width - line_w, width, measure, out);
        }
    }
}

}  // namespace

std::string wrap_text(std::string_view text, float width, const TextMeasure& measure) {
    std::string out;
    out.reserve(text.size() + 16);
    size_t start = 0;
    while (true) {
        const size_t nl = text.find('\n', start);
        wrap_paragraph(text.substr(start, nl == std::string_view::npos ? std::string_view::npos : nl - start), width,
                       measure, out);
        if (nl == std::string_view::npos) break;
        out.push_back('\n');
        start = nl + 1;
    }
    return out;
}

}  // namespace qz::desktop
