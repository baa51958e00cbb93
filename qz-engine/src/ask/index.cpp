// Building and caching the reading index.
#include "ask/index.h"

#include "ask/words.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <future>
#include <mutex>

namespace qz::ask {

namespace {

// The initials of a capability's name (before its parenthesis) and of each
// keyword of three words or more, by which a question may name it: "mst"
// of "Minimum spanning tree", "spt" of "shortest processing time".
std::vector<std::string> name_initials(const core::Procedure& p) {
    // When the name has no parenthesis, find gives npos and substr keeps the whole name.
    std::vector<std::string> phrases{p.name.substr(0, p.name.find('('))};
    phrases.insert(phrases.end(), p.keywords.begin(), p.keywords.end());
    std::vector<std::string> out;
    for (const auto& phrase : phrases) {
        std::string letters;
        // A word adds its first letter only when that is an ASCII letter under the default locale
        // and the word is not a stop word, so numbers and filler words leave no gap in the
        // initials.
        for (const auto& w : free_phrase_words(phrase))
            if (!w.empty() && std::isalpha(static_cast<unsigned char>(w[0])) && !is_stop_word(w)) letters.push_back(w[0]);
        // The length is counted after that filtering, so a phrase of three words of which one is a
        // stop word yields two letters and is dropped. Initials shared by the name and a keyword
        // are kept once.
        if (letters.size() >= 3 && std::find(out.begin(), out.end(), letters) == out.end()) out.push_back(letters);
    }
    return out;
}

// An entry with its name and its key (with "_" as spaces) as its first and
// heaviest fields.
IndexEntry named_entry(const std::string& key, const std::string& name, std::string topic, std::string kind) {
    // The braces follow the member order of IndexEntry; the two empty ones are the fields, begun
    // below, and the snippets, which the caller fills.
    IndexEntry e{key, name, std::move(topic), {}, {}, std::move(kind)};
    add_weighted_phrase(e.fields, {name}, 4.0f);
    add_weighted_phrase(e.fields, {with_spaces(key)}, 3.5f);
    return e;
}

// Appends a text's bytes and the separator byte 0xFF.
void feed_text(std::string& buf, std::string_view s) {
    // The byte 0xFF does not occur in UTF-8 text, so the texts "ab", "c" and "a", "bc" give
    // different buffers.
    buf.append(s);
    buf.push_back(static_cast<char>(0xFF));
}

// Appends a count as eight bytes, lowest first, so that its width is fixed and needs no separator.
void feed_count(std::string& buf, uint64_t n) {
    for (int i = 0; i < 8; ++i) buf.push_back(static_cast<char>((n >> (8 * i)) & 0xFF));
}

// Runs on every lookup, so it hashes names, keys and counts instead of the full texts: the forms,
// templates and inputs enter only by their number.
uint64_t fingerprint(const core::Pack& pack) {
    std::string buf;
    feed_text(buf, pack.model);
    feed_text(buf, pack.version);
    feed_count(buf, pack.forms.size());
    for (const auto& r : pack.relations) feed_text(buf, r.key);
    for (const auto& p : pack.procedures) {
        feed_text(buf, p.key);
        feed_text(buf, p.name);
        feed_count(buf, p.templates.size());
        feed_count(buf, p.inputs.size());
    }
    return siphash13(buf);
}

// One index, ready or still being built by the thread that first asked for
// it; later callers wait for that build.
struct CacheSlot {
    // Only compared as an address, never followed from here; the fingerprint beside it tells apart
    // Packs of different fingerprints that come to lie at the same address.
    const core::Pack* pack;
    uint64_t fingerprint;
    std::shared_future<std::shared_ptr<const ReadingIndex>> index;
};

constexpr size_t kCacheSize = 64;

// Guards the cache list. It is held for looking up, adding and erasing slots, not while an index
// is built or waited for.
std::mutex cache_mutex;
std::vector<CacheSlot> cache;  // oldest first

}  // namespace

uint64_t siphash(std::string_view in, uint64_t k0, uint64_t k1, int c_rounds, int d_rounds) {
    uint64_t v0 = 0x736f6d6570736575ULL ^ k0, v1 = 0x646f72616e646f6dULL ^ k1;
    uint64_t v2 = 0x6c7967656e657261ULL ^ k0, v3 = 0x7465646279746573ULL ^ k1;
    auto round = [&] {
        v0 += v1; v1 = std::rotl(v1, 13); v1 ^= v0; v0 = std::rotl(v0, 32);
        v2 += v3; v3 = std::rotl(v3, 16); v3 ^= v2;
        v0 += v3; v3 = std::rotl(v3, 21); v3 ^= v0;
        v2 += v1; v1 = std::rotl(v1, 17); v1 ^= v2; v2 = std::rotl(v2, 32);
    };
    // Each message word goes into v3 before the rounds and into v0 after them.
    auto compress = [&](uint64_t m) {
        v3 ^= m;
        for (int r = 0; r < c_rounds; ++r) round();
        v0 ^= m;
    };
    const size_t n = in.size();
    const auto* p = reinterpret_cast<const unsigned char*>(in.data());
    size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        uint64_t m = 0;
        // Bytes are assembled lowest first by shifts, so the hash does not depend on the machine's
        // byte order or on alignment.
        for (int k = 0; k < 8; ++k) m |= uint64_t(p[i + k]) << (8 * k);
        compress(m);
    }
    // The last word holds the length modulo 256 in its top byte and the 0 to 7 leftover bytes
    // below it. For 11 bytes, one full word is compressed above, then 11 << 56 joined with the
    // last three bytes. It is compressed even for an empty input.
    uint64_t b = uint64_t(n & 0xFF) << 56;
    for (size_t k = 0; i + k < n; ++k) b |= uint64_t(p[i + k]) << (8 * k);
    compress(b);
    v2 ^= 0xFF;
    for (int r = 0; r < d_rounds; ++r) round();
    return v0 ^ v1 ^ v2 ^ v3;
}

uint64_t siphash13(std::string_view in) { return siphash(in, 0, 0, 1, 3); }

// The steps build on each other: the postings need all entries, the idf needs the finished
// postings, and the name sums need the idf. Entry positions serve as ids in the postings and in
// name_words, so entries must not be reordered once the postings are filled.
ReadingIndex build_reading_index(const core::Pack& pack) {
    ReadingIndex idx;
    for (const auto& r : pack.relations) {
        IndexEntry e = named_entry(r.key, r.name, r.family.empty() ? "formulas" : with_spaces(r.family), "formula");
        add_weighted_phrase(e.fields, {with_spaces(r.family)}, 2.0f);
        std::vector<std::string> symbols;
        for (const auto& s : r.symbols) symbols.push_back(s.desc + " " + with_spaces(s.kind));
        add_weighted_phrase(e.fields, symbols, 1.5f);
        add_weighted_phrase(e.fields, r.examples, 1.0f);
        add_weighted_phrase(e.fields, r.assumptions, 0.7f);
        e.snippets = r.examples;
        // The equation goes last because the last snippet is the one shown when none matches.
        e.snippets.push_back(r.equation);
        idx.entries.push_back(std::move(e));
        for (const auto& s : r.symbols) idx.input_symbols.insert(lower_text(s.name));
    }
    for (const auto& p : pack.procedures) {
        IndexEntry e = named_entry(p.key, p.name, p.topic.empty() ? "other" : with_spaces(p.topic), "procedure");
        add_weighted_phrase(e.fields, p.keywords, 3.0f);
        add_weighted_phrase(e.fields, name_initials(p), 3.0f);
        add_weighted_phrase(e.fields, {with_spaces(p.topic)}, 2.0f);
        std::vector<std::string> meanings;
        for (const auto& in : p.inputs) meanings.push_back(in.meaning);
        for (const auto& out : p.outputs) meanings.push_back(out.meaning);
        add_weighted_phrase(e.fields, meanings, 1.5f);
        std::vector<std::string> phrases = p.templates;
        phrases.insert(phrases.end(), p.questions.begin(), p.questions.end());
        add_weighted_phrase(e.fields, phrases, 1.0f);
        add_weighted_phrase(e.fields, {p.method}, 0.7f);
        e.snippets = phrases;
        e.snippets.push_back(p.method);
        idx.entries.push_back(std::move(e));
        for (const auto& in : p.inputs) idx.input_symbols.insert(lower_text(in.symbol));
        idx.signatures[input_signature(p.inputs, true)].push_back(p.key);
        InputSignature all = input_signature(p.inputs, false);
        // Each procedure is filed twice: under its required inputs, and under all inputs with this
        // marker pair at the end. The marker keeps the two groupings apart in one map. It is
        // appended after the sorted pairs, so a lookup must build its key in the same way.
        all.emplace_back("*", "all");
        idx.signatures[all].push_back(p.key);
        // Records this procedure as an owner of a word, once however many of its texts hold the
        // word; owners stay in Pack order.
        auto own = [&](std::unordered_map<std::string, std::vector<std::string>>& owners, const std::string& w) {
            auto& keys = owners[w];
            if (std::find(keys.begin(), keys.end(), p.key) == keys.end()) keys.push_back(p.key);
        };
        for (const auto& w : name_words(p.name)) own(idx.quantity_owners, w);
        for (const auto& k : p.keywords)
            for (const auto& w : name_words(k)) own(idx.quantity_owners, w);
        for (const auto& meaning : meanings)
            if (const auto head = meaning_head(meaning); !head.empty()) own(idx.quantity_owners, head.back());
        // The things a count of the outputs counts ("minimum number of
        // colours": colours) are this capability's quantity too.
        for (const auto& o : p.outputs) {
            const auto words = content_words(o.meaning);
            // Writing the bound as k + 1 < size keeps an empty list from wrapping around and
            // ensures that a word follows. Only the first "number" with a word after it counts.
            for (size_t k = 0; k + 1 < words.size(); ++k)
                if (words[k] == "number") {
                    own(idx.quantity_owners, normalise_word(words[k + 1]));
                    break;
                }
        }
        for (const auto& o : p.outputs)
            if (is_symbolic(o.symbol)) own(idx.symbol_owners, symbol_form(o.symbol));
    }

    for (size_t i = 0; i < idx.entries.size(); ++i)
        for (const auto& f : idx.entries[i].fields)
            for (const auto& w : f.words) {
                auto& list = idx.postings[w];
                // Entries are visited in ascending order, so an entry already listed for this word
                // can only be the last one. A word in both the name (4.0) and the key (3.5) gives
                // one posting of 4.0, not a sum.
                if (list.empty() || list.back().first != i) list.emplace_back(i, f.weight);
                else list.back().second = std::max(list.back().second, f.weight);
            }
    // A word's document frequency is the number of entries that hold it.
    const float n = static_cast<float>(idx.entries.empty() ? 1 : idx.entries.size());
    idx.vocabulary.reserve(idx.postings.size());
    for (const auto& [w, list] : idx.postings) {
        // The 1 inside the logarithm keeps the weight above zero even for a word that all entries
        // hold: ln(1 + 1) is about 0.69, while a word in 4 of 100 entries gets ln(26), about 3.26.
        idx.idf[w] = std::log(n / static_cast<float>(list.size()) + 1.0f);
        idx.vocabulary.push_back(w);
    }
    // The postings are walked in hash order, so the sort is what makes the vocabulary's order
    // reproducible; map keys are already distinct.
    std::sort(idx.vocabulary.begin(), idx.vocabulary.end());

    for (const auto& e : idx.entries) {
        NameWords nw;
        // The name's words are those of its field: each has an idf.
        nw.words = sorted_distinct(content_words(e.name));
        for (const auto& w : nw.words) nw.idf_sum += idx.idf.at(w);
        idx.name_words.push_back(std::move(nw));
    }
    for (const auto& form : pack.forms)
        if (auto tpl = read_forms(form)) {
            // Needs the Pack, which read_forms does not see. Forms that do not compile are left
            // out, so positions in idx.forms need not match those in pack.forms.
            mark_real_slots(*tpl, pack);
            idx.forms.push_back(std::move(*tpl));
        }
    return idx;
}

std::shared_ptr<const ReadingIndex> reading_index(const core::Pack& pack) {
    const uint64_t fp = fingerprint(pack);
    std::promise<std::shared_ptr<const ReadingIndex>> promise;
    std::shared_future<std::shared_ptr<const ReadingIndex>> pending;
    {
        std::lock_guard lock(cache_mutex);
        for (const auto& slot : cache)
            if (slot.pack == &pack && slot.fingerprint == fp) {
                // The copied shared_future keeps the result alive for this caller even if the slot
                // is dropped from the cache meanwhile.
                pending = slot.index;
                break;
            }
        // The slot is added under the same lock as the search, so two callers cannot both find it
        // missing and both build. Here pending stays invalid, which marks this caller as the
        // builder.
        if (!pending.valid()) {
            if (cache.size() >= kCacheSize) cache.erase(cache.begin());
            cache.push_back(CacheSlot{&pack, fp, promise.get_future().share()});
        }
    }
    if (pending.valid()) return pending.get();
    try {
        auto built = std::make_shared<const ReadingIndex>(build_reading_index(pack));
        // Releases the callers waiting on the slot's future; the builder returns its own pointer
        // to the same index.
        promise.set_value(built);
        return built;
    } catch (...) {
        // A failed build is not kept: its waiters get the failure, later
        // callers build again.
        promise.set_exception(std::current_exception());
        // The lock was released before the build, so it is taken anew to change the list.
        std::lock_guard lock(cache_mutex);
        std::erase_if(cache, [&](const CacheSlot& s) { return s.pack == &pack && s.fingerprint == fp; });
        throw;
    }
}

}  // namespace qz::ask
