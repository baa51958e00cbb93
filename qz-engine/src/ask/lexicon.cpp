// The reader's word classes.
#include "ask/lexicon.h"
#include "ask/vocabulary.h"

#include <algorithm>
#include <string>
#include <unordered_map>
#include <vector>

namespace qz::ask {

namespace {

// An absent word gives nothing, which a caller can tell from an entry whose text is empty.
std::optional<std::string_view> look_up(const VocabularyMap& map, std::string_view w) {
    const auto it = map.find(w);
    if (it == map.end()) return std::nullopt;
    return it->second;
}

// Whether a lower-case word, or its singular without a final "s", is one
// of `list`.
bool listed_word(std::string_view member, std::string_view lower) {
    std::string_view singular = lower;
    // Words of one or two letters ("gas" is long enough, "is" is not) keep their "s". Only that
    // letter goes, so "inches" becomes "inche" and a plural in "es" matches only when listed
    // itself.
    if (singular.size() > 2 && singular.back() == 's') singular.remove_suffix(1);
    return in_vocabulary(member, lower) || in_vocabulary(member, singular);
}

}  // namespace

bool is_measure_word(std::string_view lower) { return listed_word("measure words", lower); }

bool is_item_noun(std::string_view lower) { return listed_word("item nouns", lower); }

bool is_money_word(std::string_view lower) { return listed_word("money words", lower); }

std::optional<std::string_view> time_unit_word(std::string_view lower, bool short_forms) {
    // A unit's name, or its plural.
    static const std::vector<std::string_view> units = vocabulary_words("time units");
    const std::string_view singular = lower.ends_with('s') ? lower.substr(0, lower.size() - 1) : lower;
    // The view returned is the vocabulary's singular, not a part of `lower`: "days" gives "day".
    if (const auto unit = std::ranges::find(units, singular); unit != units.end()) return *unit;
    static const VocabularyMap short_units = vocabulary_map("short time words");
    // Short forms are looked up as written, with no "s" dropped.
    return short_forms ? look_up(short_units, lower) : std::nullopt;
}

std::optional<std::string_view> time_adjective(std::string_view lower) {
    static const VocabularyMap units = vocabulary_map("time adjectives");
    return look_up(units, lower);
}

std::string_view noun_of_verb(std::string_view lower) {
    // The vocabulary's verbs and the nouns of inputs they say.
    static const VocabularyMap nouns = vocabulary_map("verb nouns");
    return look_up(nouns, lower).value_or(std::string_view());
}

// The map holds views, so the vocabulary's text must outlive it. Each call builds a new map, which
// is why the readers above keep theirs static. Of a repeated word the first entry stays.
VocabularyMap vocabulary_map(std::string_view member) {
    VocabularyMap out;
    for (const auto& [word, value] : vocabulary_entries(member))
        if (value->is_string()) out.emplace(word, value->str());
    return out;
}

std::string word_stem(std::string_view word) {
    std::string w(word);
    // Cuts `tail` only when at least four bytes remain, and tells whether it did.
    auto cut = [&w](std::string_view tail) {
        if (w.size() < tail.size() + 4 || w.compare(w.size() - tail.size(), tail.size(), tail) != 0) return false;
        w.resize(w.size() - tail.size());
        return true;
    };
    // "es" comes before "e", and the first ending cut ends the loop.
    for (std::string_view tail : {"ing", "ed", "es", "e"})
        if (cut(tail)) {
            // A consonant doubled before the ending is one in the stem
            // ("cutting", "shipped": cut, ship); "ll", "ss" and "zz" stay
            // ("selling", "passed").
            const size_t n = w.size();
            // "cutting" is "cutt" here, then "cut": this step may leave three letters, below the
            // minimum of `cut`.
            if ((tail == "ing" || tail == "ed") && n >= 3 && w[n - 1] == w[n - 2] &&
                std::string_view("bdfgkmnprtv").find(w[n - 1]) != std::string_view::npos)
                w.pop_back();
            break;
        }
    // Runs after the loop because the final "e" hides these endings: "precedence" becomes
    // "precedenc", then "preced". "balance" stops at "balanc", too short to lose "anc".
    if (!cut("enc")) cut("anc");
    return w;
}


bool is_asking_word(std::string_view w) { return in_vocabulary("asking words", w); }

bool is_number_word(std::string_view w) { return in_vocabulary("number words", w); }

std::optional<std::string> counted_class(std::string_view w) {
    // The lists are searched without the final "s", so an entry that ends in "s" would never
    // match.
    if (w.size() > 1 && w.back() == 's') w.remove_suffix(1);
    if (in_vocabulary("server words", w)) return std::string("server");
    if (in_vocabulary("repairer words", w)) return std::string("repairer");
    if (w == "machine") return std::string("machine");
    return std::nullopt;
}

}  // namespace qz::ask
