/*
 * Implements the methods of text values directly on UTF-8 bytes. call_str_method picks a helper by
 * name; the helper reads its arguments, works on views into the receiver and builds a new value
 * for the result. Callers count positions and widths in characters while the code moves by byte
 * offsets, so helpers convert between the two and take shortcuts for ASCII text. Case mapping
 * outside ASCII goes through ICU. Helpers that pad, join or lengthen text check the final size
 * against a shared limit before they build it.
 */
#include "runtime/strmethods.h"

#include <unicode/uchar.h>
#include <unicode/ucasemap.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <optional>
#include <vector>

#include "runtime/convert.h"

namespace qz::rt {

namespace {

// ---------------------------------------------------------------------------
// UTF-8 helpers. A Str always holds valid UTF-8; the decoder still stays
// inside the buffer whatever the bytes are.
// ---------------------------------------------------------------------------

inline bool is_cont(unsigned char c) { return (c & 0xC0) == 0x80; }

// Decodes the character at byte i and moves i past it; i must be below s.size(). The lead byte
// gives the length and the top bits, and each following byte adds six more: C3 A9 gives 3 << 6 |
// 0x29 = 0xE9.
char32_t next_cp(std::string_view s, size_t& i) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    if (c < 0x80) {
        ++i;
        return c;
    }
    size_t len = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : 2;
    // A sequence cut off by the end of the view yields the replacement character and advances one
    // byte, so loops over the text still make progress.
    if (i + len > s.size()) {
        ++i;
        return 0xFFFD;
    }
    char32_t cp = len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
    for (size_t k = 1; k < len; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    i += len;
    return cp;
}

// The code point that ends just before byte j (j > 0); j moves to its start.
char32_t prev_cp(std::string_view s, size_t& j) {
    // Steps back over continuation bytes to the lead byte, then lets next_cp decode forwards from
    // there.
    size_t k = j - 1;
    while (k > 0 && is_cont(static_cast<unsigned char>(s[k]))) --k;
    size_t i = k;
    char32_t cp = next_cp(s, i);
    j = k;
    return cp;
}

size_t count_chars(std::string_view s) {
    // Each character has exactly one byte that is not a continuation byte, so "é" with its two
    // bytes counts once.
    size_t n = 0;
    for (unsigned char c : s) n += !is_cont(c);
    return n;
}

bool all_ascii(std::string_view s) {
    const char* p = s.data();
    size_t n = s.size(), i = 0;
    // Checks eight bytes per step: the mask picks the top bit of each, which is set only outside
    // ASCII. memcpy is used because the text may not be aligned for a 64-bit read.
    for (; i + 8 <= n; i += 8) {
        uint64_t w;
        std::memcpy(&w, p + i, 8);
        if (w & 0x8080808080808080ull) return false;
    }
    for (; i < n; ++i)
        if (static_cast<unsigned char>(p[i]) >= 0x80) return false;
    return true;
}

// Byte offset of character k (0 <= k <= number of characters).
size_t byte_offset(std::string_view s, size_t k, bool ascii) {
    // k is returned unchecked here, so the caller has to keep it within the text.
    if (ascii) return k;
    size_t i = 0;
    while (k > 0 && i < s.size()) {
        ++i;
        while (i < s.size() && is_cont(static_cast<unsigned char>(s[i]))) ++i;
        --k;
    }
    return i;
}

// Linear-time substring search (glibc's memmem is a two-way search).
size_t find_bytes(std::string_view hay, std::string_view needle, size_t from) {
    // Must come before the subtraction below, which would wrap. Starting exactly at the end is
    // allowed, and an empty needle matches there.
    if (from > hay.size()) return std::string_view::npos;
    if (needle.empty()) return from;
    const void* p = memmem(hay.data() + from, hay.size() - from, needle.data(), needle.size());
    if (!p) return std::string_view::npos;
    // Measured from the start of hay, not from the search position, so callers can use it as an
    // offset directly.
    return static_cast<const char*>(p) - hay.data();
}

bool is_white(char32_t c) {
    if (c < 0x80) return c == ' ' || (c >= 0x09 && c <= 0x0D);
    return u_isUWhiteSpace(static_cast<UChar32>(c));
}

// The longest text a method builds, in bytes: padding, replacing and
// joining beyond it fail instead of exhausting memory.
constexpr size_t kMaxBuiltBytes = size_t(1) << 30;

// True when base bytes plus count pieces of unit bytes stay within the limit.
bool fits(size_t base, uint64_t count, size_t unit) {
    if (base > kMaxBuiltBytes) return false;
    // Dividing the room that is left avoids the product count * unit, which could overflow. With
    // base 0 and unit 3, up to 357913941 pieces fit.
    return unit == 0 || count <= (kMaxBuiltBytes - base) / unit;
}

PyError too_long() { return PyError::other("a string too long to build"); }

// ---------------------------------------------------------------------------
// Case mapping
// ---------------------------------------------------------------------------

struct CaseMapHolder {
    UCaseMap* map = nullptr;
    CaseMapHolder() {
        UErrorCode err = U_ZERO_ERROR;
        map = ucasemap_open("", 0, &err);
        if (U_FAILURE(err)) map = nullptr;
    }
    ~CaseMapHolder() {
        if (map) ucasemap_close(map);
    }
};

UCaseMap* case_map() {
    // One map per thread, opened at the thread's first use and closed when it ends, so no lock is
    // needed.
    thread_local CaseMapHolder holder;
    if (!holder.map) throw Defect("the Unicode case mapping is not available");
    return holder.map;
}

using CaseFn = int32_t (*)(const UCaseMap*, char*, int32_t, const char*, int32_t, UErrorCode*);

void icu_case_chunk(CaseFn fn, std::string_view s, std::string& out) {
    size_t base = out.size();
    // A first guess at the room needed, since mapping can lengthen text. The pieces are at most
    // 2^28 bytes, so the capacity fits ICU's 32-bit length.
    size_t cap = s.size() + s.size() / 2 + 16;
    out.resize(base + cap);
    UErrorCode err = U_ZERO_ERROR;
    int32_t n = fn(case_map(), out.data() + base, static_cast<int32_t>(cap), s.data(),
                   static_cast<int32_t>(s.size()), &err);
    // ICU reports the needed length in n even when the buffer is too small, so the second call
    // gets exactly that much. The error code has to be reset first, because ICU functions return
    // at once when handed a failure.
    if (err == U_BUFFER_OVERFLOW_ERROR) {
        out.resize(base + static_cast<size_t>(n));
        err = U_ZERO_ERROR;
        n = fn(case_map(), out.data() + base, n, s.data(), static_cast<int32_t>(s.size()), &err);
    }
    if (U_FAILURE(err)) throw Defect("Unicode case mapping failed");
    // Cuts off the unused part of the guess, so the next piece is appended right behind this one.
    out.resize(base + static_cast<size_t>(n));
}

std::string icu_case(CaseFn fn, std::string_view s) {
    std::string out;
    // ICU takes 32-bit lengths: very long texts go in pieces cut at
    // character boundaries.
    constexpr size_t kChunk = size_t(1) << 28;
    while (s.size() > kChunk) {
        // s is longer than kChunk, so s[cut] exists. In valid UTF-8 the loop below steps back at
        // most three bytes.
        size_t cut = kChunk;
        while (cut > 0 && is_cont(static_cast<unsigned char>(s[cut]))) --cut;
        icu_case_chunk(fn, s.substr(0, cut), out);
        s.remove_prefix(cut);
    }
    icu_case_chunk(fn, s, out);
    return out;
}

// The first character's upper mapping followed by the rest of the text in
// lowercase. The rest is lowered in the context of the whole text (a final
// sigma sees the letters before it); the first character's lower mapping
// never depends on its context, so it is cut off the front of the whole
// text's lowercase form.
std::string upper_first_lower_rest(std::string_view s) {
    if (s.empty()) return {};
    size_t i = 0;
    next_cp(s, i);
    std::string_view first = s.substr(0, i);
    std::string out = str_upper(first);
    std::string lower_all = str_lower(s);
    // The lowercase form can differ in length from the original, so i cannot be used for the cut:
    // U+1E9E takes three bytes and its lowercase "ß" two.
    size_t first_lower = str_lower(first).size();
    out.append(lower_all, std::min(first_lower, lower_all.size()));
    return out;
}

// ---------------------------------------------------------------------------
// Argument reading
// ---------------------------------------------------------------------------

// A start or end argument: none for absent/None.
Result<std::optional<int64_t>> range_bound(std::span<const Value> args, size_t i) {
    if (i >= args.size() || args[i].is_none()) return std::optional<int64_t>{};
    const Value& v = args[i];
    switch (v.kind()) {
        case Kind::Bool: return std::optional<int64_t>(v.as_bool() ? 1 : 0);
        case Kind::Int: return std::optional<int64_t>(v.as_int());
        // A bound that does not fit 64 bits is an error, whereas a large one that fits is clamped
        // by search_range.
        case Kind::BigInt: return PyError::unsupported("an integer beyond 64 bits");
        default: return PyError::type("an integer is required");
    }
}

struct Range {
    std::string_view part;  // the characters start .. end - 1
    // Added to a position found inside part to get the position in the whole text.
    int64_t char_start;
};

// The searched part given by arguments 2 and 3; none when it is empty in
// Python's sense (end below start).
Result<std::optional<Range>> search_range(std::string_view text, std::span<const Value> args) {
    bool ascii = all_ascii(text);
    int64_t n = static_cast<int64_t>(ascii ? text.size() : count_chars(text));
    QZ_TRY(std::optional<int64_t> s, range_bound(args, 1));
    QZ_TRY(std::optional<int64_t> e, range_bound(args, 2));
    // Negative bounds count from the end and stop at 0. Large ones stop at n + 1 rather than n, so
    // a start beyond the text stays distinguishable: with n = 3, start 4 lies above end 3 and
    // gives none, while start 3 gives an empty part in which an empty text is still found.
    auto adjust = [n](int64_t v) { return v < 0 ? std::max<int64_t>(v + n, 0) : std::min<int64_t>(v, n + 1); };
    int64_t start = s ? adjust(*s) : 0;
    int64_t end = e ? adjust(*e) : n;
    if (end > n) end = n;
    if (end < start) return std::optional<Range>{};
    size_t b0 = byte_offset(text, static_cast<size_t>(start), ascii);
    // Counts on from b0, so the characters before start are not walked a second time.
    size_t b1 = b0 + byte_offset(text.substr(b0), static_cast<size_t>(end - start), ascii);
    return std::optional<Range>(Range{text.substr(b0, b1 - b0), start});
}

// ---------------------------------------------------------------------------
// The methods
// ---------------------------------------------------------------------------

enum class Search { Find, Index, Count };

PyResult search(std::string_view text, std::span<const Value> args, Search what) {
    QZ_TRY(std::string_view sub, text_arg(args, 0));
    Range r{text, 0};
    if (args.size() >= 2) {
        QZ_TRY(std::optional<Range> got, search_range(text, args));
        // An end below the start matches nothing, not even an empty sub, which would be found in
        // an empty part.
        if (!got) {
            if (what == Search::Find) return Value::integer(-1);
            if (what == Search::Index) return PyError::value("substring not found");
            return Value::integer(0);
        }
        r = *got;
    }
    if (what == Search::Count) {
        // An empty text occurs before each character and once at the end, so "abc" contains it 4
        // times.
        if (sub.empty()) return Value::integer(static_cast<int64_t>(count_chars(r.part)) + 1);
        int64_t count = 0;
        size_t pos = 0;
        while ((pos = find_bytes(r.part, sub, pos)) != std::string_view::npos) {
            ++count;
            // Skips the whole match, so occurrences do not overlap: "aaaa" contains "aa" twice.
            pos += sub.size();
        }
        return Value::integer(count);
    }
    size_t pos = find_bytes(r.part, sub, 0);
    if (pos == std::string_view::npos) {
        if (what == Search::Find) return Value::integer(-1);
        return PyError::value("substring not found");
    }
    // Turns the byte position into characters: in "héllo" the first "l" is at byte 3, with two
    // characters before it, so the result is 2.
    return Value::integer(r.char_start + static_cast<int64_t>(count_chars(r.part.substr(0, pos))));
}

PyResult prefix_test(std::string_view text, std::span<const Value> args, bool at_end) {
    bool tuple = !args.empty() && args[0].is(Kind::Tuple);
    // A lone candidate without bounds is tested on the whole text, which spares search_range's
    // character count.
    if (args.size() < 2 && !tuple) {
        QZ_TRY(std::string_view cand, text_arg(args, 0));
        bool hit = at_end ? text.ends_with(cand) : text.starts_with(cand);
        return Value::boolean(hit);
    }
    QZ_TRY(std::optional<Range> r, search_range(text, args));
    if (!r) return Value::boolean(false);
    // args cannot be empty here, as that case took the branch above and failed in text_arg, so
    // taking one element is valid.
    std::span<const Value> cands = tuple ? std::span<const Value>(args[0].as_tuple().items) : args.subspan(0, 1);
    for (const Value& c : cands) {
        // Candidates are checked one at a time, so a wrong type after a match goes unnoticed and
        // one before it fails the call.
        if (!c.is(Kind::Str)) return PyError::type("a str is required");
        std::string_view s = c.as_str();
        if (at_end ? r->part.ends_with(s) : r->part.starts_with(s)) return Value::boolean(true);
    }
    return Value::boolean(false);
}

// A List of new Strs, one per piece.
Value str_list(const std::vector<std::string_view>& pieces) {
    std::vector<Value> out;
    out.reserve(pieces.size());
    for (std::string_view p : pieces) out.push_back(new_str(p));
    return new_list(std::move(out));
}

inline bool ascii_white(unsigned char c) { return c == ' ' || (c >= 0x09 && c <= 0x0D); }

PyResult split(std::string_view text, std::span<const Value> args) {
    std::vector<std::string_view> pieces;
    // Without arguments, a run of white space is one separator and both ends are trimmed: " a  b "
    // gives "a" and "b", and blank text gives an empty list.
    if (args.empty()) {
        size_t i = 0, n = text.size();
        while (i < n) {
            // Skip white space.
            while (i < n) {
                unsigned char c = static_cast<unsigned char>(text[i]);
                if (c < 0x80) {
                    if (!ascii_white(c)) break;
                    ++i;
                } else {
                    size_t j = i;
                    // Decodes on a copy of the position, so that a character which is not white
                    // space stays unread and begins the next piece.
                    if (!is_white(next_cp(text, j))) break;
                    i = j;
                }
            }
            if (i >= n) break;
            size_t begin = i;
            while (i < n) {
                unsigned char c = static_cast<unsigned char>(text[i]);
                if (c < 0x80) {
                    if (ascii_white(c)) break;
                    ++i;
                } else {
                    size_t j = i;
                    if (is_white(next_cp(text, j))) break;
                    i = j;
                }
            }
            pieces.push_back(text.substr(begin, i - begin));
        }
        return str_list(pieces);
    }
    QZ_TRY(std::string_view sep, text_arg(args, 0));
    // An empty separator cuts at every character boundary including both ends: "ab" gives "", "a",
    // "b" and "".
    if (sep.empty()) {
        pieces.push_back({});
        size_t i = 0;
        while (i < text.size()) {
            size_t j = i;
            next_cp(text, j);
            pieces.push_back(text.substr(i, j - i));
            i = j;
        }
        pieces.push_back({});
        return str_list(pieces);
    }
    size_t pos = 0, hit;
    // A valid one-byte text is ASCII, and such a byte never occurs inside a longer UTF-8 sequence,
    // so a plain byte search cannot split a character.
    if (sep.size() == 1) {
        const char* base = text.data();
        const void* p;
        while ((p = std::memchr(base + pos, sep[0], text.size() - pos)) != nullptr) {
            hit = static_cast<size_t>(static_cast<const char*>(p) - base);
            pieces.push_back(text.substr(pos, hit - pos));
            pos = hit + 1;
        }
    } else {
        while ((hit = find_bytes(text, sep, pos)) != std::string_view::npos) {
            pieces.push_back(text.substr(pos, hit - pos));
            pos = hit + sep.size();
        }
    }
    // What follows the last separator is a piece even when empty: "a," gives "a" and "", and an
    // empty text gives one empty piece.
    pieces.push_back(text.substr(pos));
    return str_list(pieces);
}

PyResult splitlines(std::string_view text) {
    std::vector<Value> out;
    size_t pos = 0;
    // Stops once pos reaches the end, so a final newline adds no empty line: "a\n\nb\n" gives "a",
    // "" and "b".
    while (pos < text.size()) {
        size_t nl = text.find('\n', pos);
        size_t end = nl == std::string_view::npos ? text.size() : nl;
        size_t line_end = end;
        // Drops a carriage return only when it stands directly before the newline; elsewhere it
        // stays in the line. The comparison with pos keeps the look back inside this line.
        if (nl != std::string_view::npos && line_end > pos && text[line_end - 1] == '\r') --line_end;
        out.push_back(new_str(text.substr(pos, line_end - pos)));
        if (nl == std::string_view::npos) break;
        pos = nl + 1;
    }
    return new_list(std::move(out));
}

PyResult join(std::string_view text, std::span<const Value> args) {
    if (args.empty()) return PyError::type("join");
    QZ_TRY(std::vector<Value> items, iterate_value(args[0]));
    // The first pass checks the types and adds up the sizes, so a bad item or an oversized result
    // is refused before any text is built.
    size_t total = 0;
    for (const Value& item : items) {
        if (!item.is(Kind::Str)) return PyError::type("a str is required");
        total += item.as_str().size();
        if (total > kMaxBuiltBytes) return too_long();
    }
    // The test for emptiness has to come first, since items.size() - 1 would wrap for an empty
    // list.
    if (!items.empty() && !fits(total, items.size() - 1, text.size())) return too_long();
    std::string out;
    out.reserve(total + (items.empty() ? 0 : (items.size() - 1) * text.size()));
    for (size_t i = 0; i < items.size(); ++i) {
        if (i > 0) out.append(text);
        out.append(items[i].as_str());
    }
    return new_str(std::move(out));
}

PyResult replace(std::string_view text, std::span<const Value> args) {
    QZ_TRY(std::string_view old, text_arg(args, 0));
    QZ_TRY(std::string_view rep, text_arg(args, 1));
    std::string out;
    if (old.empty()) {
        size_t n = count_chars(text);
        // With nothing to search for, the replacement goes before each character and once at the
        // end, hence n + 1 copies: "ab" with "-" gives "-a-b-".
        if (!fits(text.size(), n + 1, rep.size())) return too_long();
        out.reserve(text.size() + (n + 1) * rep.size());
        size_t i = 0;
        while (i < text.size()) {
            size_t j = i;
            next_cp(text, j);
            out.append(rep);
            out.append(text.substr(i, j - i));
            i = j;
        }
        out.append(rep);
        return new_str(std::move(out));
    }
    size_t pos = 0, hit;
    // Otherwise the result is no longer than the text, so neither the limit nor the counting pass
    // is needed.
    if (rep.size() > old.size()) {
        // The result grows: count the occurrences first to refuse an
        // oversized result before building any of it.
        uint64_t n = 0;
        while ((hit = find_bytes(text, old, pos)) != std::string_view::npos) {
            ++n;
            pos = hit + old.size();
        }
        if (!fits(text.size(), n, rep.size() - old.size())) return too_long();
        out.reserve(text.size() + n * (rep.size() - old.size()));
        // Counting left pos behind the last match; the building loop has to start from the front
        // again.
        pos = 0;
    }
    while ((hit = find_bytes(text, old, pos)) != std::string_view::npos) {
        out.append(text.substr(pos, hit - pos));
        out.append(rep);
        // Continues in the source behind the match, so inserted text is never searched: replacing
        // "aa" by "b" in "aaa" gives "ba".
        pos = hit + old.size();
    }
    out.append(text.substr(pos));
    return new_str(std::move(out));
}

PyResult strip(std::string_view text, std::span<const Value> args, bool left, bool right) {
    // The argument is a set of characters, not a prefix or suffix: stripping "xy" from "xyabyx"
    // leaves "ab". It is decoded so that characters of several bytes are compared whole.
    std::vector<char32_t> set;
    bool white = args.empty();
    if (!white) {
        QZ_TRY(std::string_view chars, text_arg(args, 0));
        size_t i = 0;
        while (i < chars.size()) set.push_back(next_cp(chars, i));
        if (set.empty()) return new_str(text);
    }
    auto strippable = [&](char32_t c) {
        if (white) return is_white(c);
        return std::find(set.begin(), set.end(), c) != set.end();
    };
    size_t b = 0, e = text.size();
    if (left) {
        while (b < e) {
            size_t j = b;
            if (!strippable(next_cp(text, j))) break;
            b = j;
        }
    }
    if (right) {
        // b is already final here. If the left pass consumed everything, b equals e and this loop
        // does nothing.
        while (e > b) {
            size_t j = e;
            if (!strippable(prev_cp(text, j))) break;
            e = j;
        }
    }
    return new_str(text.substr(b, e - b));
}

PyResult zfill(std::string_view text, std::span<const Value> args) {
    if (args.empty()) return PyError::type("zfill");
    QZ_TRY(int64_t width, to_i64(args[0]));
    int64_t n = static_cast<int64_t>(count_chars(text));
    // Also covers zero and negative widths, so the subtractions below are positive and cannot
    // overflow.
    if (width <= n) return new_str(text);
    if (!fits(text.size(), static_cast<uint64_t>(width - n), 1)) return too_long();
    std::string out;
    out.reserve(text.size() + static_cast<size_t>(width - n));
    std::string_view rest = text;
    // A sign stays in front of the zeros and counts towards the width: "-5" filled to 4 gives
    // "-005".
    if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
        out.push_back(text[0]);
        rest.remove_prefix(1);
    }
    out.append(static_cast<size_t>(width - n), '0');
    out.append(rest);
    return new_str(std::move(out));
}

enum class Justify { Left, Right, Center };

PyResult justify(std::string_view text, std::span<const Value> args, Justify how) {
    if (args.empty()) return PyError::type("width");
    QZ_TRY(int64_t width, to_i64(args[0]));
    std::string_view fill = " ";
    if (args.size() >= 2) {
        QZ_TRY(std::string_view f, text_arg(args, 1));
        // Only the first character of the fill text is used, with all its bytes; an empty one
        // leaves the space in place.
        if (!f.empty()) {
            size_t i = 0;
            next_cp(f, i);
            fill = f.substr(0, i);
        }
    }
    int64_t n = static_cast<int64_t>(count_chars(text));
    if (width <= n) return new_str(text);
    int64_t pad = width - n;
    // pad counts characters, so it is multiplied by the bytes of one fill character.
    if (!fits(text.size(), static_cast<uint64_t>(pad), fill.size())) return too_long();
    // When centring with an odd pad, the spare character goes left if the width is odd and right
    // if it is even: "ab" in 5 gets 2 left and 1 right, "abc" in 6 gets 1 left and 2 right.
    int64_t left = 0;
    if (how == Justify::Right) left = pad;
    else if (how == Justify::Center) left = pad / 2 + (pad & width & 1);
    int64_t right = pad - left;
    std::string out;
    out.reserve(text.size() + static_cast<size_t>(pad) * fill.size());
    for (int64_t k = 0; k < left; ++k) out.append(fill);
    out.append(text);
    for (int64_t k = 0; k < right; ++k) out.append(fill);
    return new_str(std::move(out));
}

PyResult title(std::string_view text) {
    std::string out;
    size_t pos = 0;
    // Only the space character separates words, and each one is copied, as an empty piece between
    // two spaces adds nothing: "ab-cd  EF" becomes "Ab-cd  Ef".
    while (true) {
        size_t sp = text.find(' ', pos);
        std::string_view piece = text.substr(pos, sp == std::string_view::npos ? std::string_view::npos : sp - pos);
        out.append(upper_first_lower_rest(piece));
        if (sp == std::string_view::npos) break;
        out.push_back(' ');
        pos = sp + 1;
    }
    return new_str(std::move(out));
}

enum class Class { Alpha, Upper, Lower, Space };

PyResult class_test(std::string_view text, Class cls) {
    if (text.empty()) return Value::boolean(false);
    bool any_alpha = false;
    size_t i = 0;
    while (i < text.size()) {
        char32_t c = next_cp(text, i);
        UChar32 u = static_cast<UChar32>(c);
        switch (cls) {
            case Class::Alpha:
                // Setting bit 0x20 folds ASCII capitals onto small letters, so one range test
                // covers both: 'Q' is 0x51 and becomes 0x71, 'q'.
                if (c < 0x80 ? !((c | 0x20) >= 'a' && (c | 0x20) <= 'z') : !u_hasBinaryProperty(u, UCHAR_ALPHABETIC))
                    return Value::boolean(false);
                break;
            case Class::Space:
                if (!is_white(c)) return Value::boolean(false);
                break;
            case Class::Upper:
                // A single character of the opposite case settles the answer, whatever else the
                // text holds.
                if (u_hasBinaryProperty(u, UCHAR_LOWERCASE)) return Value::boolean(false);
                any_alpha = any_alpha || u_hasBinaryProperty(u, UCHAR_ALPHABETIC);
                break;
            case Class::Lower:
                if (u_hasBinaryProperty(u, UCHAR_UPPERCASE)) return Value::boolean(false);
                any_alpha = any_alpha || u_hasBinaryProperty(u, UCHAR_ALPHABETIC);
                break;
        }
    }
    // Digits and punctuation neither fail the test nor satisfy it, so "A1" is upper while "12" is
    // not.
    if (cls == Class::Upper || cls == Class::Lower) return Value::boolean(any_alpha);
    return Value::boolean(true);
}

PyResult isdigit(std::string_view text) {
    if (text.empty()) return Value::boolean(false);
    // Works on bytes: those of characters outside ASCII lie above '9', so such a character makes
    // the answer false.
    for (char c : text)
        if (c < '0' || c > '9') return Value::boolean(false);
    return Value::boolean(true);
}

}  // namespace

size_t utf8_length(std::string_view text) { return count_chars(text); }

std::string str_upper(std::string_view text) {
    if (all_ascii(text)) {
        std::string out(text);
        for (char& c : out)
            if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
        return out;
    }
    // May change the length in bytes, unlike the ASCII branch, so callers must not reuse offsets
    // from the original text.
    return icu_case(ucasemap_utf8ToUpper, text);
}

std::string str_lower(std::string_view text) {
    if (all_ascii(text)) {
        std::string out(text);
        for (char& c : out)
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
        return out;
    }
    return icu_case(ucasemap_utf8ToLower, text);
}

// The view returned does not own its bytes, so it must not outlive the argument it was read from.
Result<std::string_view> text_arg(std::span<const Value> args, size_t i) {
    if (i >= args.size()) return PyError::type("missing argument");
    if (!args[i].is(Kind::Str)) return PyError::type("a str is required");
    return args[i].as_str();
}

PyResult call_str_method(std::string_view text, std::string_view name, std::span<const Value> args) {
    // Grouping by length means a name is compared only with methods of the same length. A new
    // method has to go under the case for its own length, or it will never be found.
    switch (name.size()) {
        case 4:
            if (name == "find") return search(text, args, Search::Find);
            if (name == "join") return join(text, args);
            break;
        case 5:
            if (name == "index") return search(text, args, Search::Index);
            if (name == "count") return search(text, args, Search::Count);
            if (name == "split") return split(text, args);
            if (name == "strip") return strip(text, args, true, true);
            if (name == "zfill") return zfill(text, args);
            if (name == "ljust") return justify(text, args, Justify::Left);
            if (name == "rjust") return justify(text, args, Justify::Right);
            if (name == "upper") return new_str(str_upper(text));
            if (name == "lower") return new_str(str_lower(text));
            if (name == "title") return title(text);
            break;
        case 6:
            if (name == "lstrip") return strip(text, args, true, false);
            if (name == "rstrip") return strip(text, args, false, true);
            if (name == "center") return justify(text, args, Justify::Center);
            break;
        case 7:
            if (name == "replace") return replace(text, args);
            if (name == "isdigit") return isdigit(text);
            if (name == "isascii") return Value::boolean(all_ascii(text));
            if (name == "isalpha") return class_test(text, Class::Alpha);
            if (name == "isupper") return class_test(text, Class::Upper);
            if (name == "islower") return class_test(text, Class::Lower);
            if (name == "isspace") return class_test(text, Class::Space);
            break;
        case 8:
            if (name == "endswith") return prefix_test(text, args, true);
            break;
        case 10:
            if (name == "startswith") return prefix_test(text, args, false);
            if (name == "splitlines") return splitlines(text);
            if (name == "capitalize") return new_str(upper_first_lower_rest(text));
            break;
        default: break;
    }
    // Reached both by lengths without a case and by names that matched nothing within theirs.
    return PyError::unsupported("str." + std::string(name));
}

}  // namespace qz::rt
