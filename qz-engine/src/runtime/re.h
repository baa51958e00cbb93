// The runtime's `re` module: regular expressions in Python 3's dialect over
// PCRE2 (UTF-8, Unicode properties for \d, \s, \w and \b).
//
// A pattern text is translated where Python's dialect and PCRE2's differ,
// compiled into four variants (search, match at the start, full match, match
// ending at the end) and kept in a per-thread cache keyed by its text. The
// engine works in byte offsets; every position the module takes from or
// hands to a caller (pos, endpos, start, end, span) counts characters.
//
// Every error of the module is a PyError of kind Other whose message begins
// "re.error: ", except the argument checks of the methods (Type, Unsupported
// and Index errors, as Python gives them).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "runtime/value.h"

namespace qz::rt {

namespace re_detail {
struct Variant;  // one compiled PCRE2 expression (re.cpp)
}

// A compiled pattern. Immutable once made; shared by reference count between
// the thread's cache and every Pattern value and Match that holds it.
struct PatternObj final : Object {
    PatternObj();
    ~PatternObj() override;

    re_detail::Variant* search_re = nullptr;     // T
    re_detail::Variant* match_re = nullptr;      // as \A(?:T): only at the start
    re_detail::Variant* fullmatch_re = nullptr;  // as \A(?:T)\z: the whole text
    re_detail::Variant* tail_re = nullptr;       // as (?:T)\z: ending at the end
    std::string source;                          // the text as given
    std::vector<std::pair<std::string, int>> group_names;  // in group-number order
    int group_count = 0;                         // group 0 not counted
};

// One group's byte span; start < 0 when the group took no part.
struct ByteSpan {
    ptrdiff_t start = -1;
    ptrdiff_t end = -1;
    bool present() const { return start >= 0; }
};

// The engine's answer for one match: one span per group 0..group_count.
using CaptureSet = std::vector<ByteSpan>;

// A successful match. Immutable; holds the whole subject text.
struct MatchObj final : Object {
    Ref<PatternObj> pattern;  // for the group names and count
    std::vector<ByteSpan> spans;
    Value text;               // the subject Str (whole, even under an endpos)

    std::string_view subject() const { return text.as_str(); }
    // The text of group g, which must be present.
    std::string_view group_text(int g) const {
        return subject().substr(static_cast<size_t>(spans[g].start),
                                static_cast<size_t>(spans[g].end - spans[g].start));
    }
    // Character index of a byte offset into the subject.
    int64_t char_index(ptrdiff_t byte_offset) const;
};

enum class ReMode { Search, Match, FullMatch };

// --- compiling ---------------------------------------------------------------

// The Pattern value for a pattern text (from the thread's cache when it was
// compiled before on this thread), or Other "re.error: ...".
PyResult re_compile(std::string_view pattern);
// The same, as the shared object.
Result<Ref<PatternObj>> re_compile_obj(std::string_view pattern);

// The pattern text rewritten into PCRE2's dialect (exposed for tests).
Result<std::string> translate_pattern(std::string_view pattern);

// --- low-level matching (byte offsets) -------------------------------------

// The leftmost match of `search_re` over `text` that begins at or after the
// byte offset `start` (a character boundary), or none. Look-behind and \b see
// the text before `start`.
Result<std::optional<CaptureSet>> re_find_from(const PatternObj& p, std::string_view text, size_t start);

// All successive matches of `search_re` over the whole text, in text order:
// an empty match directly after the previous match is skipped.
Result<std::vector<CaptureSet>> find_all_matches(const PatternObj& p, std::string_view text);

// --- the operations behind the Pattern methods --------------------------------

// `pattern` is a Pattern value, `subject` a Str value; pos and endpos count
// characters and are clamped to the text.
PyResult re_search(const Value& pattern, ReMode mode, const Value& subject, int64_t pos,
                   std::optional<int64_t> endpos);
PyResult re_findall(const Value& pattern, const Value& subject, int64_t pos, std::optional<int64_t> endpos);
PyResult re_pattern_split(const Value& pattern, const Value& subject, int64_t maxsplit);
PyResult re_sub(const Value& pattern, const Value& repl, const Value& subject, int64_t count);
// re.split(pattern, string, maxsplit): a Pattern value or a Str to compile;
// `args` holds the string and maxsplit.
PyResult re_split(const Value& pattern, std::span<const Value> args);

// Methods of a Pattern value (search, match, fullmatch, findall, split, sub).
PyResult call_re_method(const Value& pattern, std::string_view name, std::span<const Value> args);
// Methods of a Match value (group, groups, groupdict, start, end, span).
PyResult call_match_method(const Value& match, std::string_view name, std::span<const Value> args);
// m[key] and m.group(key): the group's text, None when it took no part, or
// an Index error for a key that names no group.
PyResult match_group(const Value& match, const Value& key);

// The method call of a Pattern or Match receiver.
PyResult re_call_method(const Value& recv, std::string_view name, std::span<const Value> args);

// --- for the text forms --------------------------------------------------------

// The text a Pattern value was compiled from.
std::string_view pattern_source(const Value& pattern);
// The whole match of a Match value: its character span and its text.
std::pair<int64_t, int64_t> match_char_span(const Value& match);
std::string_view match_text(const Value& match);

}  // namespace qz::rt
