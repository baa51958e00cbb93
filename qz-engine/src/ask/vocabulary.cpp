/*
 * Parses the reader's word data once into a JSON document that lives as long as the program, and
 * answers lookups by member name from it. Word lists are gathered as views into that document, and
 * a sorted copy of each list serves the membership test. A document that does not parse, or a
 * member name it lacks, ends the program with a message on stderr.
 */
#include "ask/vocabulary.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <unordered_map>

namespace qz::ask {

std::string_view reader_words_text();

namespace {

const json::Value& document() {
    static const json::Value parsed_document = [] {
        auto parsed = json::parse_json_text(reader_words_text());
        if (!parsed || !parsed->is_object()) {
            std::fprintf(stderr, "the reader's vocabulary does not read: %s\n",
                         parsed ? "not an object" : parsed.error().c_str());
            std::abort();
        }
        return std::move(*parsed);
    }();
    return parsed_document;
}

[[noreturn]] void missing(std::string_view member) {
    std::fprintf(stderr, "the reader's vocabulary has no \"%.*s\"\n", static_cast<int>(member.size()), member.data());
    std::abort();
}

}  // namespace

const json::Value& vocabulary(std::string_view member) {
    const json::Value* v = document().find(member);
    if (!v) missing(member);
    return *v;
}

std::vector<std::string_view> vocabulary_words(std::string_view member) {
    std::vector<std::string_view> out;
    // Takes a null pointer so that a member or group without "words" adds nothing; entries that
    // are not strings are skipped.
    auto add = [&](const json::Value* words) {
        if (words && words->is_array())
            for (const auto& w : words->items())
                if (w.is_string()) out.push_back(w.str());
    };
    const json::Value& m = vocabulary(member);
    add(m.find("words"));
    if (const json::Value* groups = m.find("groups"); groups && groups->is_array())
        for (const auto& g : groups->items())
            if (g.is_object()) add(g.find("words"));
    return out;
}

const std::vector<std::string_view>& sorted_vocabulary_words(std::string_view member) {
    static const std::unordered_map<std::string_view, std::vector<std::string_view>> sorted = [] {
        std::unordered_map<std::string_view, std::vector<std::string_view>> out;
        for (const auto& [name, value] : document().members()) {
            std::vector<std::string_view> words = vocabulary_words(name);
            // The binary search in in_vocabulary relies on this order.
            std::sort(words.begin(), words.end());
            out.emplace(name, std::move(words));
        }
        return out;
    }();
    const auto it = sorted.find(member);
    if (it == sorted.end()) missing(member);
    return it->second;
}

bool in_vocabulary(std::string_view member, std::string_view word) {
    // Asked of most words of every question: the member found last for a
    // name at the same place is looked at first, its name compared as text.
    thread_local std::array<std::pair<std::string, const std::vector<std::string_view>*>, 64> seen{};
    // The slot comes from the name's address and length: address 0x1048 with length 10 gives 0x209
    // ^ 10 = 0x203, so slot 3. Different names can share a slot, and the later one then replaces
    // the earlier.
    auto& [name, words] = seen[(reinterpret_cast<uintptr_t>(member.data()) >> 3 ^ member.size()) & 63];
    // The null test matters for an unused slot, whose empty name would equal an empty `member`.
    if (!words || name != member) words = &sorted_vocabulary_words(name = member);
    return std::binary_search(words->begin(), words->end(), word);
}

std::vector<std::pair<std::string_view, const json::Value*>> vocabulary_entries(std::string_view member) {
    std::vector<std::pair<std::string_view, const json::Value*>> out;
    const json::Value& m = vocabulary(member);
    if (!m.is_object()) return out;
    // The "about" key is left out, so callers must not expect it among the entries.
    for (const auto& [key, value] : m.members())
        if (key != "about") out.emplace_back(key, &value);
    return out;
}

}  // namespace qz::ask
