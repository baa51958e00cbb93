// The `re` module over PCRE2. See re.h.
#define PCRE2_CODE_UNIT_WIDTH 8
#include "runtime/re.h"

#include <pcre2.h>

#include <algorithm>
#include <string>
#include <unordered_map>

#include "runtime/convert.h"
#include "runtime/text.h"
#include "text/utf8.h"

namespace qz::rt {

namespace re_detail {

// One compiled expression. The JIT translation is made on first use, so a
// variant a computation never runs costs nothing beyond its compile.
struct Variant {
    // Owned by the variant and freed in the destructor, which accepts null. A copied Variant would
    // free the same code twice, so variants are created with new and passed by pointer.
    pcre2_code* code = nullptr;
    // Set before the JIT attempt, whatever its outcome, so a pattern the JIT can't translate isn't
    // tried again on each run.
    bool jit_tried = false;
    ~Variant() { pcre2_code_free(code); }
};

}  // namespace re_detail

using re_detail::Variant;

namespace {

// PCRE2_UTF makes patterns and subjects UTF-8, and PCRE2_UCP lets classes such as \w and \d follow
// Unicode properties. \C is refused because it matches a single byte and could leave a match
// boundary inside a character, which the character index arithmetic below can't represent.
constexpr uint32_t kCompileOptions = PCRE2_UTF | PCRE2_UCP | PCRE2_NEVER_BACKSLASH_C;

// Limits that bound the work of one engine call: a catastrophic pattern ends
// with "match limit exceeded" (or the depth, heap or JIT stack limit) rather
// than running for hours. Generous enough for any sane pattern over the
// texts this program handles.
constexpr uint32_t kMatchLimit = 10'000'000;
// Bounds nested backtracking in the interpreter. JIT code ignores this limit and the heap limit,
// and is held by the match limit and its own stack size instead.
constexpr uint32_t kDepthLimit = 1'000'000;
// PCRE2 takes this limit in kibibytes, so 256 * 1024 means 256 MiB, not 256 KiB.
constexpr uint32_t kHeapLimitKiB = 256 * 1024;
// The JIT stack starts at 32 KiB and may grow to the 8 MiB below. A match that needs more ends
// with PCRE2_ERROR_JIT_STACKLIMIT, which run_into answers by trying the interpreter.
constexpr size_t kJitStackStart = 32 * 1024;
constexpr size_t kJitStackMax = 8 * 1024 * 1024;

// Engine failures, invalid text, bad escapes and bad template references all get their shared
// prefix here. Wrong argument kinds are reported as type errors without it.
std::string re_error(std::string_view what) {
    std::string m = "re.error: ";
    m.append(what);
    return m;
}

// A negative length means PCRE2 doesn't know the code or the message didn't fit the buffer; the
// number is then reported instead. The buffer size is counted in code units, which equals sizeof
// only because the code unit width is 8.
std::string pcre2_message(int code) {
    PCRE2_UCHAR buf[256];
    int n = pcre2_get_error_message(code, buf, sizeof buf);
    if (n < 0) return "regular expression engine error " + std::to_string(code);
    return std::string(reinterpret_cast<const char*>(buf), static_cast<size_t>(n));
}

// Takes both the positive codes from pcre2_compile and the negative ones from pcre2_match, since
// PCRE2 looks both up in the same way.
PyError engine_error(int code) { return PyError::other(re_error(pcre2_message(code))); }

// Per-thread engine state: the match context with its limits, the JIT stack
// and one match-data block reused by every call (its contents are copied
// out before the next call).
struct EngineState {
    pcre2_match_context* mctx = nullptr;
    pcre2_jit_stack* jit_stack = nullptr;
    pcre2_match_data* md = nullptr;
    // Capacity of md in pairs of offsets. It only grows, so one large pattern leaves a block that
    // later, smaller patterns reuse.
    uint32_t md_pairs = 0;

    // The match context is the first thing allocated, so throwing when it can't be created leaves
    // nothing to free. Limits belong to the context and thus apply to each match that run_into
    // makes with it.
    EngineState() {
        mctx = pcre2_match_context_create(nullptr);
        if (!mctx) throw std::bad_alloc();
        pcre2_set_match_limit(mctx, kMatchLimit);
        pcre2_set_depth_limit(mctx, kDepthLimit);
        pcre2_set_heap_limit(mctx, kHeapLimitKiB);
        jit_stack = pcre2_jit_stack_create(kJitStackStart, kJitStackMax, nullptr);
        // Failing to get a JIT stack is tolerated: without an assigned one, JIT code falls back to
        // a small area of the machine stack and reaches its stack limit sooner.
        if (jit_stack) pcre2_jit_stack_assign(mctx, nullptr, jit_stack);
    }
    ~EngineState() {
        pcre2_match_data_free(md);
        pcre2_jit_stack_free(jit_stack);
        pcre2_match_context_free(mctx);
    }
    // The state owns three raw PCRE2 blocks, and a copy would free them a second time.
    EngineState(const EngineState&) = delete;
    EngineState& operator=(const EngineState&) = delete;

    // Gives a block with room for at least `pairs` offset pairs. After a request for 3, a request
    // for 2 reuses the same block and a request for 5 replaces it, which invalidates the pointer
    // handed out before. If creation fails, md is left null, so the next call allocates again
    // whatever md_pairs says.
    pcre2_match_data* data_for(uint32_t pairs) {
        if (!md || md_pairs < pairs) {
            pcre2_match_data_free(md);
            md = pcre2_match_data_create(pairs, nullptr);
            if (!md) throw std::bad_alloc();
            md_pairs = pairs;
        }
        return md;
    }
};

// One state per thread, built on the first match there. Match data and a JIT stack can't serve two
// matches at once, so they must not be shared between threads.
EngineState& engine() {
    thread_local EngineState state;
    return state;
}

// --- UTF-8 -------------------------------------------------------------------

inline size_t utf8_len(unsigned char lead) {
    // The tests run from the highest lead byte down, so 0xE2 fails the 0xF0 test and gives 3. The
    // result is at least 1, so loops that step by it move forward even over invalid bytes.
    if (lead < 0x80) return 1;
    if (lead >= 0xF0) return 4;
    if (lead >= 0xE0) return 3;
    if (lead >= 0xC0) return 2;
    return 1;  // a stray continuation byte (only in invalid text)
}

// Must pass before a text reaches run_into, which tells PCRE2 to skip its own check. PCRE2's
// behaviour on invalid UTF-8 is undefined once that check is off.
Status check_subject(std::string_view text) {
    if (!utf8::is_valid(text)) return PyError::other(re_error("the text is not valid UTF-8"));
    return ok_status();
}

// The character count equals the byte count only when each character takes one byte, and then
// character indexes are byte offsets and need no scan.
bool is_ascii_str(const Value& s) { return s.as_str_obj().char_count() == s.as_str().size(); }

// Byte offset of character index `ci` (0 <= ci <= number of characters).
size_t byte_of_char(std::string_view s, int64_t ci) {
    // Steps over whole characters from the start, so the cost grows with `ci`. In "aéb", where é
    // takes two bytes, index 2 goes 0, 1, 3 and gives byte offset 3.
    size_t i = 0;
    while (ci > 0 && i < s.size()) {
        i += utf8_len(static_cast<unsigned char>(s[i]));
        --ci;
    }
    // A character cut off at the end of invalid text can carry `i` past the last byte.
    return std::min(i, s.size());
}

// Number of characters that begin before byte offset `b`.
int64_t chars_before(std::string_view s, size_t b) {
    // Counts the bytes that aren't continuation bytes (10xxxxxx). In "aéb" the offset 3 has a, the
    // lead byte of é and one continuation byte before it, so the result is 2, the reverse of
    // byte_of_char.
    int64_t n = 0;
    b = std::min(b, s.size());
    for (size_t i = 0; i < b; ++i)
        if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) ++n;
    return n;
}

// pos and endpos (characters) clamped to the text, as byte offsets.
std::pair<size_t, size_t> char_range_to_bytes(const Value& subject, int64_t pos, std::optional<int64_t> endpos) {
    std::string_view s = subject.as_str();
    const int64_t nchars = static_cast<int64_t>(subject.as_str_obj().char_count());
    // Negative values become 0 instead of counting from the end: for "abc", pos -1 gives 0 and
    // endpos 10 gives 3. The two are clamped separately, so the end may come out before the start,
    // and each caller has to deal with that.
    int64_t a = std::clamp<int64_t>(pos, 0, nchars);
    int64_t b = std::clamp<int64_t>(endpos ? *endpos : nchars, 0, nchars);
    if (is_ascii_str(subject)) return {static_cast<size_t>(a), static_cast<size_t>(b)};
    return {byte_of_char(s, a), byte_of_char(s, b)};
}

// --- translation ----------------------------------------------------------------

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// When the "{" at `open` starts a valid repeat count (D, D",", D","D or ","D
// up to the next "}"), the count text as PCRE2 should see it and the index of
// the closing "}".
std::optional<std::pair<std::string, size_t>> repeat_count(std::string_view p, size_t open) {
    // "{2,5}" and "{2,}" are returned as written, and "{,5}" becomes "0,5". "{}", "{,}" and "{a}"
    // give nothing, and the translator then treats the brace as ordinary text.
    size_t close = p.find('}', open + 1);
    if (close == std::string_view::npos) return std::nullopt;
    std::string_view body = p.substr(open + 1, close - open - 1);
    size_t comma = body.find(',');
    // True for an empty string as well, which permits a missing bound; the cases where nothing at
    // all is given are therefore excluded separately.
    auto all_digits = [](std::string_view d) {
        return std::all_of(d.begin(), d.end(), [](char c) { return is_digit(c); });
    };
    if (comma == std::string_view::npos) {
        if (body.empty() || !all_digits(body)) return std::nullopt;
        return std::make_pair(std::string(body), close);
    }
    std::string_view lo = body.substr(0, comma), hi = body.substr(comma + 1);
    if (!all_digits(lo) || !all_digits(hi) || (lo.empty() && hi.empty())) return std::nullopt;
    // PCRE2 releases differ on whether a count may lack its lower bound, so the zero is written
    // out.
    if (lo.empty()) return std::make_pair("0," + std::string(hi), close);
    return std::make_pair(std::string(body), close);
}

PyError bad_escape_end() { return PyError::other(re_error("bad escape (end of pattern)")); }

}  // namespace

// Rewrites the pattern in one pass, changing only the constructs whose meaning must be pinned down
// for PCRE2 and copying the rest. For example, "a{,2}$" becomes "a{0,2}(?:\z|(?=\n\z))". Apart
// from a trailing backslash, syntax errors are left for pcre2_compile to find.
Result<std::string> translate_pattern(std::string_view p) {
    std::string out;
    out.reserve(p.size() + 16);
    bool in_class = false;
    size_t i = 0;
    const size_t n = p.size();
    while (i < n) {
        char c = p[i];
        if (c == '\\') {
            if (i + 1 >= n) return bad_escape_end();
            char e = p[i + 1];
            // An escape is copied as a pair, so the escaped character never reaches the cases
            // below: "\$" stays a literal dollar and "\]" doesn't close a class. Outside a class
            // "\Z" means the very end of the text, which PCRE2 writes "\z"; its own "\Z" would
            // also match before a final newline.
            out += '\\';
            out += (!in_class && e == 'Z') ? 'z' : e;
            i += 2;
            continue;
        }
        if (in_class) {
            // An unescaped "[" within a class is an ordinary member here. PCRE2 could otherwise
            // read a sequence such as "[:alpha:]" as a named class.
            if (c == '[') {
                out += "\\[";
            } else {
                out += c;
                if (c == ']') in_class = false;
            }
            ++i;
            continue;
        }
        switch (c) {
            case '$':
                // Matches at the very end or just before a final newline: in "ab\n" both offset 3
                // (by \z) and offset 2 (by the lookahead) qualify. Spelling out "\n" makes the
                // result independent of the newline convention PCRE2 was built with, and the group
                // keeps the alternation from spreading into the surrounding pattern.
                out += "(?:\\z|(?=\\n\\z))";
                ++i;
                break;
            case '[':
                out += '[';
                ++i;
                if (i < n && p[i] == '^') {
                    out += '^';
                    ++i;
                }
                // A "]" directly after "[" or "[^" is a member, not the end of the class, so it
                // must be consumed before in_class is set. "[]a]" becomes "[\]a]".
                if (i < n && p[i] == ']') {
                    out += "\\]";
                    ++i;
                }
                in_class = true;
                break;
            case '{':
                if (auto rc = repeat_count(p, i)) {
                    out += '{';
                    out += rc->first;
                    out += '}';
                    i = rc->second + 1;
                } else {
                    // A brace that starts no valid count is literal, so "a{x}" becomes "a\{x\}",
                    // the closing brace being escaped by its own case.
                    out += "\\{";
                    ++i;
                }
                break;
            case '}':
                out += "\\}";
                ++i;
                break;
            default:
                out += c;
                ++i;
                break;
        }
    }
    return out;
}

// --- compiling ---------------------------------------------------------------

PatternObj::PatternObj() = default;

// The object owns its four variants. Each pointer must be null or own its variant when this runs,
// because re_compile_obj can stop after filling only some of them.
PatternObj::~PatternObj() {
    delete search_re;
    delete match_re;
    delete fullmatch_re;
    delete tail_re;
}

namespace {

// Compiles already translated text; the caller owns the returned Variant. The length is passed
// explicitly, so a NUL byte in the pattern doesn't end it. The error offset is dropped because it
// would refer to the translated text, not to the pattern the user wrote.
Result<Variant*> compile_variant(const std::string& text, uint32_t anchoring) {
    int err = 0;
    PCRE2_SIZE off = 0;
    pcre2_code* code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(text.data()), text.size(),
                                     kCompileOptions | anchoring, &err, &off, nullptr);
    if (!code) return engine_error(err);
    auto* v = new Variant;
    v->code = code;
    return v;
}

// Together with std::equal_to<>, is_transparent lets the cache be searched with a string_view
// without building a std::string. This works because the standard library gives a string and a
// view of the same characters the same hash.
struct StrHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

using PatternCache = std::unordered_map<std::string, Ref<PatternObj>, StrHash, std::equal_to<>>;

// Each thread keeps its own cache, so lookups need no lock. Nothing is evicted: an entry holds its
// pattern until the thread ends.
PatternCache& pattern_cache() {
    thread_local PatternCache cache;
    return cache;
}

// Runs one compiled variant over `text` from byte offset `start`; on a
// match writes group_count + 1 spans to `out` and gives true.
Result<bool> run_into(const PatternObj& p, Variant& v, std::string_view text, size_t start, uint32_t options,
                      ByteSpan* out) {
    // The flag and the JIT code are written without a lock, which fits the per-thread pattern
    // cache. The result of the translation is ignored since pcre2_match chooses the interpreter by
    // itself when there is no JIT code.
    if (!v.jit_tried) {
        v.jit_tried = true;
        pcre2_jit_compile(v.code, PCRE2_JIT_COMPLETE);  // on failure the interpreter serves
    }
    EngineState& es = engine();
    // One pair for the whole match (group 0) plus one for each capture group. `out` must have room
    // for this many spans, and with that many pairs in md PCRE2 never reports the offset vector as
    // too small.
    const uint32_t pairs = static_cast<uint32_t>(p.group_count) + 1;
    pcre2_match_data* md = es.data_for(pairs);
    options |= PCRE2_NO_UTF_CHECK;  // the caller checked the whole text once
    int rc = pcre2_match(v.code, reinterpret_cast<PCRE2_SPTR>(text.data()), text.size(), start, options, md,
                         es.mctx);
    if (rc == PCRE2_ERROR_JIT_STACKLIMIT) {
        // The interpreter keeps its frames on the heap and may get further.
        rc = pcre2_match(v.code, reinterpret_cast<PCRE2_SPTR>(text.data()), text.size(), start,
                         options | PCRE2_NO_JIT, md, es.mctx);
    }
    if (rc == PCRE2_ERROR_NOMATCH) return false;
    // Remaining negative codes are real failures, such as an exceeded limit. They must stay
    // distinct from "no match", or a search that was cut short would look like a search that found
    // nothing.
    if (rc < 0) return engine_error(rc);
    // The value of rc isn't used to bound the loop, though it can be below `pairs` when the last
    // groups took no part. PCRE2 marks those groups as unset, and the loop turns them into default
    // spans.
    const PCRE2_SIZE* ov = pcre2_get_ovector_pointer(md);
    for (uint32_t g = 0; g < pairs; ++g) {
        PCRE2_SIZE s = ov[2 * g], e = ov[2 * g + 1];
        if (s == PCRE2_UNSET || e == PCRE2_UNSET) {
            out[g] = ByteSpan{};
            continue;
        }
        // With \K inside a lookahead, PCRE2 can report a start beyond the end. Start 5 and end 3
        // become the empty span 3 to 3, so that the callers' `end - start`, cast to size_t,
        // doesn't turn into a huge length.
        if (s > e) s = e;
        out[g] = ByteSpan{static_cast<ptrdiff_t>(s), static_cast<ptrdiff_t>(e)};
    }
    return true;
}

Result<std::optional<CaptureSet>> run(const PatternObj& p, Variant& v, std::string_view text, size_t start,
                                      uint32_t options) {
    // Gives three outcomes: an error when the engine failed, an empty optional when nothing
    // matched, and otherwise a set with group 0 first.
    CaptureSet cs(static_cast<size_t>(p.group_count) + 1);
    QZ_TRY(bool found, run_into(p, v, text, start, options, cs.data()));
    if (!found) return std::optional<CaptureSet>{};
    return std::optional<CaptureSet>(std::move(cs));
}

// The matches of a walk, their spans kept in one flat array.
struct MatchList {
    // Must be set before the first match is added, since it fixes where each match begins in
    // `flat`. With a stride of 3, six spans are two matches and match 1 starts at flat[3].
    size_t stride = 1;  // group_count + 1
    std::vector<ByteSpan> flat;

    size_t size() const { return flat.size() / stride; }
    std::span<const ByteSpan> operator[](size_t i) const { return {flat.data() + i * stride, stride}; }
    // Room for one more match; drop_last() takes it back.
    ByteSpan* grow() {
        // The pointer is good only until the next grow(), as resizing may move the spans.
        flat.resize(flat.size() + stride);
        return flat.data() + flat.size() - stride;
    }
    void drop_last() { flat.resize(flat.size() - stride); }
};

// Moves past one whole character so that the next search doesn't start inside it. For the two-byte
// text "é", 0 gives 2 and 2 gives 3; that value beyond the size is what ends the loops that run
// while the position is at most the size.
inline size_t next_position(std::string_view text, size_t e) {
    return e + (e < text.size() ? utf8_len(static_cast<unsigned char>(text[e])) : 1);
}

}  // namespace

// Looks the pattern up in the thread's cache, and otherwise translates it, compiles four variants
// and reads the group data. A pattern that fails at any step isn't cached, so it is compiled and
// reported again on the next call.
Result<Ref<PatternObj>> re_compile_obj(std::string_view pattern) {
    PatternCache& cache = pattern_cache();
    if (auto it = cache.find(pattern); it != cache.end()) return it->second;

    QZ_TRY(std::string t, translate_pattern(pattern));
    // Held by a Ref from the start, so that an early return from a failed QZ_TRY below releases
    // the object and the variants it already has.
    Ref<PatternObj> obj(new PatternObj);
    PatternObj& p = *obj;
    // Keeps the pattern as the user wrote it, not its translation; pattern_source returns this
    // text.
    p.source.assign(pattern.data(), pattern.size());
    // The anchored variants are T compiled with PCRE2's anchoring options,
    // which act as "\A(?:T)", "\A(?:T)\z" and "(?:T)\z" would (the end
    // anchor backtracks into T like "\z" does) but cannot be broken by T's
    // own text: a verbose-mode comment at the end of T would swallow a
    // closing ")" appended to it.
    {
        QZ_TRY(Variant * v, compile_variant(t, 0));
        p.search_re = v;
    }
    {
        QZ_TRY(Variant * v, compile_variant(t, PCRE2_ANCHORED));
        p.match_re = v;
    }
    {
        // Requiring the end during matching differs from checking it afterwards: for "a|ab" on
        // "ab", the match variant stops at "a", while this one goes on to the second alternative
        // and takes "ab".
        QZ_TRY(Variant * v, compile_variant(t, PCRE2_ANCHORED | PCRE2_ENDANCHORED));
        p.fullmatch_re = v;
    }
    {
        // Tied to the end only. re_search uses it for a full match that begins after offset 0,
        // adding the start anchor at match time.
        QZ_TRY(Variant * v, compile_variant(t, PCRE2_ENDANCHORED));
        p.tail_re = v;
    }

    uint32_t captures = 0, name_count = 0, entry_size = 0;
    PCRE2_SPTR table = nullptr;
    // Asking one variant is enough, since all four come from the same text and so have the same
    // groups and names.
    pcre2_pattern_info(p.search_re->code, PCRE2_INFO_CAPTURECOUNT, &captures);
    pcre2_pattern_info(p.search_re->code, PCRE2_INFO_NAMECOUNT, &name_count);
    pcre2_pattern_info(p.search_re->code, PCRE2_INFO_NAMEENTRYSIZE, &entry_size);
    pcre2_pattern_info(p.search_re->code, PCRE2_INFO_NAMETABLE, &table);
    p.group_count = static_cast<int>(captures);
    for (uint32_t k = 0; k < name_count; ++k) {
        PCRE2_SPTR e = table + static_cast<size_t>(k) * entry_size;
        // A name table entry is the group number in two bytes, high byte first, followed by the
        // zero-terminated name. Bytes 1 and 2 give (1 << 8) | 2 = 258.
        int num = (e[0] << 8) | e[1];
        p.group_names.emplace_back(std::string(reinterpret_cast<const char*>(e + 2)), num);
    }
    // PCRE2 lists names alphabetically; sorting by number puts them in pattern order, which
    // groupdict passes on.
    std::sort(p.group_names.begin(), p.group_names.end(),
              [](const auto& a, const auto& b) { return a.second < b.second; });

    // Stored only once the groups are known, so the cache never hands out a half-filled pattern.
    cache.insert_or_assign(std::string(pattern), obj);
    return obj;
}

PyResult re_compile(std::string_view pattern) {
    QZ_TRY(Ref<PatternObj> obj, re_compile_obj(pattern));
    return Value::from_object(Kind::Pattern, obj.get());
}

// --- walks -----------------------------------------------------------------------

Result<std::optional<CaptureSet>> re_find_from(const PatternObj& p, std::string_view text, size_t start) {
    QZ_TRY_STATUS(check_subject(text));
    // A start equal to the size is still searched, because an empty match can lie at the very end.
    if (start > text.size()) return std::optional<CaptureSet>{};
    // The engine runs without its own UTF-8 checks, so an offset inside a
    // character must be refused here.
    if (start < text.size() && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80)
        return PyError::other(re_error("the start offset is inside a character"));
    // The whole text is passed along with the offset instead of a suffix, so lookbehind and \b see
    // what precedes `start`, and the spans count from the beginning of the text.
    return run(p, *p.search_re, text, start, 0);
}

namespace {

// The walk of all successive matches over the whole text: an empty match
// directly after the previous match is skipped. `on_match` sees each
// match's spans (valid during the call only).
template <class F>
Status walk_each(const PatternObj& p, std::string_view text, F&& on_match) {
    // One check covers the whole walk; run_into is then called once per match without repeating
    // it.
    QZ_TRY_STATUS(check_subject(text));
    std::vector<ByteSpan> m(static_cast<size_t>(p.group_count) + 1);
    size_t pos = 0;
    std::optional<size_t> last_end;
    while (pos <= text.size()) {
        QZ_TRY(bool found, run_into(p, *p.search_re, text, pos, 0, m.data()));
        if (!found) break;
        const size_t s = static_cast<size_t>(m[0].start), e = static_cast<size_t>(m[0].end);
        if (s < e) {
            pos = e;
        } else {
            // The position must advance after an empty match or the loop would find it forever.
            // "a*" on "baac" gives an empty match at 0, then "aa" from 1 to 3, then an empty match
            // at 3 that is skipped because last_end is 3, and finally an empty one at 4, the end
            // of the text.
            pos = next_position(text, e);
            if (last_end == e) continue;
        }
        last_end = e;
        on_match(std::span<const ByteSpan>(m));
    }
    return ok_status();
}

Result<MatchList> walk_all(const PatternObj& p, std::string_view text) {
    MatchList out;
    out.stride = static_cast<size_t>(p.group_count) + 1;
    QZ_TRY_STATUS(walk_each(p, text, [&](std::span<const ByteSpan> m) {
        // The spans have to be copied here, since walk_each overwrites its buffer with the next
        // match.
        out.flat.insert(out.flat.end(), m.begin(), m.end());
    }));
    return out;
}

}  // namespace

Result<std::vector<CaptureSet>> find_all_matches(const PatternObj& p, std::string_view text) {
    QZ_TRY(MatchList ml, walk_all(p, text));
    std::vector<CaptureSet> out;
    out.reserve(ml.size());
    for (size_t i = 0; i < ml.size(); ++i) out.emplace_back(ml[i].begin(), ml[i].end());
    return out;
}

// --- Match objects ------------------------------------------------------------

int64_t MatchObj::char_index(ptrdiff_t byte_offset) const {
    // The offset must not be negative, so callers first make sure the group is present. For text
    // beyond ASCII each call counts from the start of the subject.
    if (is_ascii_str(text)) return byte_offset;
    return chars_before(subject(), static_cast<size_t>(byte_offset));
}

namespace {

const PatternObj& pattern_obj(const Value& v) { return v.obj_as<PatternObj>(); }
const MatchObj& match_obj(const Value& v) { return v.obj_as<MatchObj>(); }

Ref<PatternObj> pattern_ref(const Value& v) { return Ref<PatternObj>(&v.obj_as<PatternObj>()); }

// The match keeps the pattern for its group names and the complete subject, even after a search
// with endpos, because the spans are byte offsets into that subject.
Value make_match(const Value& pattern, CaptureSet cs, const Value& subject) {
    auto* m = new MatchObj;
    m->pattern = pattern_ref(pattern);
    m->spans = std::move(cs);
    m->text = subject;
    return Value::from_object(Kind::Match, m);
}

Value group_value(const MatchObj& m, int g, const Value& dflt) {
    // Only a group that took no part gives `dflt`; one that matched nothing gives an empty string.
    // `g` must already lie between 0 and group_count, as it isn't checked here.
    if (!m.spans[g].present()) return dflt;
    return new_str(m.group_text(g));
}

}  // namespace

// --- the operations --------------------------------------------------------------

PyResult re_search(const Value& pattern, ReMode mode, const Value& subject, int64_t pos,
                   std::optional<int64_t> endpos) {
    const PatternObj& p = pattern_obj(pattern);
    auto [start, end] = char_range_to_bytes(subject, pos, endpos);
    // Only a reversed window is refused. With start equal to end, a pattern that can match empty
    // still succeeds.
    if (end < start) return Value::none();
    // Cutting the text at endpos makes that point the end for "$" and "\z": "b$" matches in "abc"
    // with endpos 2. The part before `start` is kept, so lookbehind can see it and the offsets
    // stay those of the subject.
    std::string_view text = subject.as_str().substr(0, end);
    QZ_TRY_STATUS(check_subject(text));
    std::optional<CaptureSet> m;
    // From offset 0 the anchoring compiled into the variants is enough, and no match-time option
    // is needed.
    if (start == 0) {
        Variant& v = mode == ReMode::Search ? *p.search_re : mode == ReMode::Match ? *p.match_re : *p.fullmatch_re;
        QZ_TRY(m, run(p, v, text, 0, 0));
    } else if (mode == ReMode::Search) {
        QZ_TRY(m, run(p, *p.search_re, text, start, 0));
    } else {
        // Anchoring at `start` finds exactly the match that a search from
        // `start` would find there, without scanning the rest of the text.
        Variant& v = mode == ReMode::Match ? *p.search_re : *p.tail_re;
        QZ_TRY(m, run(p, v, text, start, PCRE2_ANCHORED));
        // \K can move the reported start away from the place where matching began. Such a result
        // counts as no match here.
        if (m && static_cast<size_t>((*m)[0].start) != start) m.reset();
    }
    if (!m) return Value::none();
    return make_match(pattern, std::move(*m), subject);
}

PyResult re_findall(const Value& pattern, const Value& subject, int64_t pos, std::optional<int64_t> endpos) {
    const PatternObj& p = pattern_obj(pattern);
    std::string_view whole = subject.as_str();
    auto [start, end] = char_range_to_bytes(subject, pos, endpos);
    MatchList matches;
    if (start == 0 && end == whole.size()) {
        QZ_TRY(matches, walk_all(p, whole));
    } else {
        // The window walk keeps an empty match that directly follows the
        // previous one.
        matches.stride = static_cast<size_t>(p.group_count) + 1;
        // A reversed window becomes an empty one at `start`, where re_search would give None. "x*"
        // on "abc" with pos 2 and endpos 1 therefore yields one empty string.
        end = std::max(end, start);
        std::string_view text = whole.substr(0, end);
        QZ_TRY_STATUS(check_subject(text));
        size_t position = start;
        while (position <= end) {
            // The engine writes straight into the list, so room is made before it is known whether
            // there is a match, and taken back when there is none.
            ByteSpan* m = matches.grow();
            QZ_TRY(bool found, run_into(p, *p.search_re, text, position, 0, m));
            if (!found) {
                matches.drop_last();
                break;
            }
            const size_t s = static_cast<size_t>(m[0].start), e = static_cast<size_t>(m[0].end);
            position = s < e ? e : next_position(text, e);
        }
    }
    auto text_of = [&](std::span<const ByteSpan> cs, int g) {
        // An absent group becomes an empty string here, whereas split gives None for it. Slicing
        // `whole` is right for both walks, as the window begins at the same byte 0.
        if (!cs[g].present()) return new_str(std::string_view());
        return new_str(whole.substr(static_cast<size_t>(cs[g].start), static_cast<size_t>(cs[g].end - cs[g].start)));
    };
    std::vector<Value> items;
    items.reserve(matches.size());
    for (size_t i = 0; i < matches.size(); ++i) {
        std::span<const ByteSpan> cs = matches[i];
        // The number of groups decides the shape of the items: the whole match for none, the
        // group's text for one, a tuple for more. "(a)(b)?" on "ab a" gives ("a", "b") and ("a",
        // "").
        if (p.group_count == 0) {
            items.push_back(text_of(cs, 0));
        } else if (p.group_count == 1) {
            items.push_back(text_of(cs, 1));
        } else {
            std::vector<Value> t;
            t.reserve(static_cast<size_t>(p.group_count));
            for (int g = 1; g <= p.group_count; ++g) t.push_back(text_of(cs, g));
            items.push_back(new_tuple(std::move(t)));
        }
    }
    return new_list(std::move(items));
}

PyResult re_pattern_split(const Value& pattern, const Value& subject, int64_t maxsplit) {
    const PatternObj& p = pattern_obj(pattern);
    std::string_view s = subject.as_str();
    std::vector<Value> items;
    size_t last = 0;
    int64_t splits = 0;
    // The whole text is walked even past maxsplit: an engine failure anywhere
    // fails the split.
    QZ_TRY_STATUS(walk_each(p, s, [&](std::span<const ByteSpan> cs) {
        // Zero or a negative maxsplit means no limit.
        if (maxsplit > 0 && splits >= maxsplit) return;
        ++splits;
        const size_t ms = static_cast<size_t>(cs[0].start);
        // Adds the text between the previous match and this one, then the groups. "(,)" on "a,b"
        // gives "a" and ",", moves `last` to 2, and the tail "b" follows after the walk. Without a
        // match the result is the whole text as the only item.
        items.push_back(new_str(s.substr(last, ms - last)));
        for (int g = 1; g <= p.group_count; ++g) {
            if (cs[g].present())
                items.push_back(new_str(s.substr(static_cast<size_t>(cs[g].start),
                                                 static_cast<size_t>(cs[g].end - cs[g].start))));
            else
                items.push_back(Value::none());
        }
        last = static_cast<size_t>(cs[0].end);
    }));
    items.push_back(new_str(s.substr(last)));
    return new_list(std::move(items));
}

// --- sub ---------------------------------------------------------------------------

namespace {

// A replacement template, read once: literal pieces and group references.
struct TemplatePiece {
    std::string literal;  // appended first
    int group = -1;       // then this group's text, when >= 0
};

PyError invalid_group_reference(uint64_t n) {
    return PyError::other(re_error("invalid group reference " + std::to_string(n)));
}

Result<int> checked_group(const PatternObj& p, uint64_t n) {
    // Group 0, the whole match, is accepted along with the capture groups.
    if (n > static_cast<uint64_t>(p.group_count)) return invalid_group_reference(n);
    return static_cast<int>(n);
}

// A decimal group number in a \g<...> reference: digits, optionally after
// one "+", whose value fits in 64 unsigned bits.
std::optional<uint64_t> decimal_name(std::string_view name) {
    if (!name.empty() && name[0] == '+') name.remove_prefix(1);
    if (name.empty()) return std::nullopt;
    uint64_t v = 0;
    for (char c : name) {
        if (!is_digit(c)) return std::nullopt;
        const uint64_t d = static_cast<uint64_t>(c - '0');
        // Tests for overflow before multiplying. With v = 1844674407370955161 the digit 5 still
        // fits, giving exactly UINT64_MAX, while 6 doesn't. A number that is too large yields
        // nothing, and parse_template then looks it up as a group name.
        if (v > (UINT64_MAX - d) / 10) return std::nullopt;
        v = v * 10 + d;
    }
    return v;
}

// Builds the list by extending the last piece until a reference closes it and opens a new one.
// "x\1y" becomes {"x", 1} and {"y", -1}. The last piece therefore never has a group, and there is
// always at least one piece.
Result<std::vector<TemplatePiece>> parse_template(const PatternObj& p, std::string_view t) {
    std::vector<TemplatePiece> pieces(1);
    auto ref = [&](int g) {
        pieces.back().group = g;
        pieces.emplace_back();
    };
    size_t i = 0;
    const size_t n = t.size();
    while (i < n) {
        char c = t[i];
        if (c != '\\') {
            pieces.back().literal += c;
            ++i;
            continue;
        }
        if (i + 1 >= n) {
            // A backslash at the very end of a template stands for itself, unlike in a pattern,
            // where it is an error.
            pieces.back().literal += '\\';
            break;
        }
        char e = t[i + 1];
        if (is_digit(e)) {
            // Takes at most two digits: "\100" is group 10 followed by the character 0. There is
            // no falling back to one digit, so "\10" fails in a pattern with fewer than ten
            // groups. "\0" inserts the whole match.
            uint64_t g = static_cast<uint64_t>(e - '0');
            i += 2;
            if (i < n && is_digit(t[i])) {
                g = g * 10 + static_cast<uint64_t>(t[i] - '0');
                ++i;
            }
            QZ_TRY(int gi, checked_group(p, g));
            ref(gi);
            continue;
        }
        if (e == 'g') {
            const size_t gt = t.find('>', i);
            if (gt == std::string_view::npos) return PyError::other(re_error("missing >"));
            // The character after "g" (a "<" in a well-formed reference) is
            // skipped unexamined; the name runs from the next one to ">".
            // gt >= i + 2 here, so the character after "g" exists.
            const size_t name_start = i + 2 + utf8_len(static_cast<unsigned char>(t[i + 2]));
            // Reached by "\g>", where the skipped character is itself the ">". "\g<>" passes with
            // an empty name and fails in the name lookup instead.
            if (name_start > gt) return PyError::other(re_error("missing group name"));
            std::string_view name = t.substr(name_start, gt - name_start);
            int gi;
            if (auto num = decimal_name(name)) {
                QZ_TRY(gi, checked_group(p, *num));
            } else {
                auto it = std::find_if(p.group_names.begin(), p.group_names.end(),
                                       [&](const auto& gn) { return gn.first == name; });
                if (it == p.group_names.end())
                    return PyError::other(re_error("unknown group name '" + std::string(name) + "'"));
                gi = it->second;
            }
            ref(gi);
            i = gt + 1;
            continue;
        }
        switch (e) {
            case '\\': pieces.back().literal += '\\'; break;
            case 'a': pieces.back().literal += '\a'; break;
            case 'f': pieces.back().literal += '\f'; break;
            case 'n': pieces.back().literal += '\n'; break;
            case 'r': pieces.back().literal += '\r'; break;
            case 't': pieces.back().literal += '\t'; break;
            case 'v': pieces.back().literal += '\v'; break;
            default:
                if ((e >= 'a' && e <= 'z') || (e >= 'A' && e <= 'Z'))
                    return PyError::other(re_error(std::string("bad escape \\") + e));
                // Any other character: the backslash is kept and the
                // character is copied as ordinary text on the next step.
                pieces.back().literal += '\\';
                i += 1;
                continue;
        }
        i += 2;
    }
    return pieces;
}

}  // namespace

// Replaces matches with a function's results or an expanded template. Both ways build `out` from
// the gaps between matches and the replacements, append the rest after the last one, and return
// the subject itself when nothing matched.
PyResult re_sub(const Value& pattern, const Value& repl, const Value& subject, int64_t count) {
    const PatternObj& p = pattern_obj(pattern);
    std::string_view s = subject.as_str();
    std::string out;
    size_t last = 0;
    int64_t done = 0;
    // Adds the unmatched text before a match and moves `last` past it, or refuses once `count` is
    // used up; a count of zero or less sets no limit. Replacing "a" by "x" in "banana" with count
    // 2 builds "bxnx", refuses the third match, and the final append adds "na".
    auto take = [&](std::span<const ByteSpan> cs) {
        if (count > 0 && done >= count) return false;
        ++done;
        out.append(s.substr(last, static_cast<size_t>(cs[0].start) - last));
        last = static_cast<size_t>(cs[0].end);
        return true;
    };

    if (repl.is(Kind::Function)) {
        // The function runs only once the whole walk has succeeded.
        QZ_TRY(MatchList matches, walk_all(p, s));
        if (matches.size() == 0) return subject;
        for (size_t i = 0; i < matches.size(); ++i) {
            std::span<const ByteSpan> cs = matches[i];
            if (!take(cs)) break;
            // Every call gets a new Match with its own copy of the spans, so the function may keep
            // it after returning.
            Value m = make_match(pattern, CaptureSet(cs.begin(), cs.end()), subject);
            QZ_TRY(Value r, call_value(repl, std::span<const Value>(&m, 1)));
            // The result goes through to_str, so the function isn't held to returning a str.
            out += to_str(r);
        }
        out.append(s.substr(last));
        return new_str(std::move(out));
    }

    // A template (or a repl of the wrong kind) is applied while walking; a
    // fault in it is reported only when the whole walk succeeded, as an
    // engine failure anywhere in the walk comes first.
    std::optional<std::vector<TemplatePiece>> tmpl;
    std::optional<PyError> repl_error;
    size_t matches = 0;
    QZ_TRY_STATUS(walk_each(p, s, [&](std::span<const ByteSpan> cs) {
        ++matches;
        if (repl_error) return;
        // The kind of repl and the template are examined at the first match only. When nothing
        // matches, even a faulty repl goes unreported and the subject is returned.
        if (!repl.is(Kind::Str)) {
            repl_error = PyError::type("repl must be a str or a function");
            return;
        }
        if (!tmpl) {
            auto parsed = parse_template(p, repl.as_str());
            if (!parsed.ok()) {
                repl_error = std::move(parsed).error();
                return;
            }
            tmpl = std::move(parsed).value();
            out.reserve(s.size());
        }
        if (!take(cs)) return;
        for (const TemplatePiece& piece : *tmpl) {
            out += piece.literal;
            // A group that took no part adds nothing, and the literal text around it stays.
            if (piece.group >= 0 && cs[piece.group].present())
                out.append(s.substr(static_cast<size_t>(cs[piece.group].start),
                                    static_cast<size_t>(cs[piece.group].end - cs[piece.group].start)));
        }
    }));
    if (repl_error) return std::move(*repl_error);
    if (matches == 0) return subject;
    out.append(s.substr(last));
    return new_str(std::move(out));
}

PyResult re_split(const Value& pattern, std::span<const Value> args) {
    // A str is compiled through the cache first; both ways end in call_re_method, which checks the
    // arguments.
    if (pattern.is(Kind::Pattern)) return call_re_method(pattern, "split", args);
    if (!pattern.is(Kind::Str)) return PyError::type("a str is required");
    QZ_TRY(Value compiled, re_compile(pattern.as_str()));
    return call_re_method(compiled, "split", args);
}

// --- methods ------------------------------------------------------------------------

namespace {

Result<std::optional<int64_t>> opt_endpos(std::span<const Value> args, size_t i) {
    // A missing argument and None both mean "up to the end of the text".
    if (args.size() <= i || args[i].is_none()) return std::optional<int64_t>{};
    QZ_TRY(int64_t v, to_i64(args[i]));
    return std::optional<int64_t>(v);
}

Result<int64_t> opt_int(std::span<const Value> args, size_t i) {
    // Zero suits each use of a missing value: pos begins at the start, and maxsplit and count set
    // no limit. None isn't treated as missing here, unlike in opt_endpos.
    if (args.size() <= i) return int64_t{0};
    return to_i64(args[i]);
}

// The group number a key selects, or an Index error.
Result<int> group_index(const MatchObj& m, const Value& key) {
    // Integers from 0 to group_count and known names are accepted. Negative numbers don't count
    // from the end, and a key of any other kind also gives the Index error.
    const PatternObj& p = *m.pattern;
    if (key.is(Kind::Int)) {
        if (key.as_int() < 0 || key.as_int() > p.group_count) return PyError::index();
        return static_cast<int>(key.as_int());
    }
    if (key.is(Kind::Str)) {
        for (const auto& [name, num] : p.group_names)
            if (name == key.as_str()) return num;
    }
    return PyError::index();
}

}  // namespace

PyResult call_re_method(const Value& pattern, std::string_view name, std::span<const Value> args) {
    enum { Search, Match, FullMatch, FindAll, Split, Sub } which;
    if (name == "search") which = Search;
    else if (name == "match") which = Match;
    else if (name == "fullmatch") which = FullMatch;
    else if (name == "findall") which = FindAll;
    else if (name == "split") which = Split;
    else if (name == "sub") which = Sub;
    else return PyError::unsupported("re." + std::string(name));

    // sub takes the replacement before the subject, so its subject is args[1] and its count
    // args[2]. The other methods have the subject first.
    const size_t required = which == Sub ? 2 : 1;
    if (args.size() < required) return PyError::type(std::string(name) + "()");
    const Value& str = args[which == Sub ? 1 : 0];
    if (!str.is(Kind::Str)) return PyError::type("a str is required");
    switch (which) {
        case Search:
        case Match:
        case FullMatch:
        case FindAll: {
            QZ_TRY(int64_t pos, opt_int(args, 1));
            QZ_TRY(std::optional<int64_t> endpos, opt_endpos(args, 2));
            if (which == FindAll) return re_findall(pattern, str, pos, endpos);
            ReMode mode = which == Search ? ReMode::Search : which == Match ? ReMode::Match : ReMode::FullMatch;
            return re_search(pattern, mode, str, pos, endpos);
        }
        case Split: {
            QZ_TRY(int64_t maxsplit, opt_int(args, 1));
            return re_pattern_split(pattern, str, maxsplit);
        }
        case Sub: {
            QZ_TRY(int64_t count, opt_int(args, 2));
            return re_sub(pattern, args[0], str, count);
        }
    }
    // Not reached, since each case above returns; it keeps the function from ending without a
    // value.
    return Value::none();
}

PyResult match_group(const Value& match, const Value& key) {
    const MatchObj& m = match_obj(match);
    QZ_TRY(int g, group_index(m, key));
    return group_value(m, g, Value::none());
}

PyResult call_match_method(const Value& match, std::string_view name, std::span<const Value> args) {
    const MatchObj& m = match_obj(match);
    const PatternObj& p = *m.pattern;
    if (name == "group") {
        // The result's shape follows the number of keys: none gives the whole match, one gives a
        // bare value, several give a tuple. One bad key among several fails the whole call.
        if (args.empty()) return group_value(m, 0, Value::none());
        if (args.size() == 1) return match_group(match, args[0]);
        std::vector<Value> items;
        items.reserve(args.size());
        for (const Value& k : args) {
            QZ_TRY(Value v, match_group(match, k));
            items.push_back(std::move(v));
        }
        return new_tuple(std::move(items));
    }
    if (name == "groups" || name == "groupdict") {
        const Value dflt = args.empty() ? Value::none() : args[0];
        if (name == "groups") {
            std::vector<Value> items;
            items.reserve(static_cast<size_t>(p.group_count));
            for (int g = 1; g <= p.group_count; ++g) items.push_back(group_value(m, g, dflt));
            return new_tuple(std::move(items));
        }
        std::vector<std::pair<Value, Value>> pairs;
        pairs.reserve(p.group_names.size());
        for (const auto& [gname, num] : p.group_names) pairs.emplace_back(new_str(gname), group_value(m, num, dflt));
        return new_dict(std::move(pairs));
    }
    if (name == "start" || name == "end" || name == "span") {
        int g = 0;
        if (!args.empty()) {
            QZ_TRY(int gi, group_index(m, args[0]));
            g = gi;
        }
        // A group that took no part reports -1 for both ends. Its span must not go to char_index,
        // which expects a real offset. Present groups are reported in characters: bytes 2 to 3 of
        // "éa" are characters 1 to 2.
        int64_t s = -1, e = -1;
        if (m.spans[g].present()) {
            s = m.char_index(m.spans[g].start);
            e = m.char_index(m.spans[g].end);
        }
        if (name == "start") return Value::integer(s);
        if (name == "end") return Value::integer(e);
        return new_tuple({Value::integer(s), Value::integer(e)});
    }
    return PyError::unsupported("Match." + std::string(name));
}

// Chooses by the receiver's kind, which the two functions called here rely on when they access it
// as a pattern or a match.
PyResult re_call_method(const Value& recv, std::string_view name, std::span<const Value> args) {
    if (recv.is(Kind::Pattern)) return call_re_method(recv, name, args);
    if (recv.is(Kind::Match)) return call_match_method(recv, name, args);
    return PyError::type("a Pattern or Match is required");
}

// --- text forms ---------------------------------------------------------------------

std::string_view pattern_source(const Value& pattern) { return pattern_obj(pattern).source; }

std::pair<int64_t, int64_t> match_char_span(const Value& match) {
    const MatchObj& m = match_obj(match);
    // Needs no check for an absent span, because group 0 is set in every successful match.
    return {m.char_index(m.spans[0].start), m.char_index(m.spans[0].end)};
}

// The view doesn't own its characters, so the match must outlive it.
std::string_view match_text(const Value& match) { return match_obj(match).group_text(0); }

}  // namespace qz::rt
