// Formula readings. The question is read once (stated quantities, situation
// tags, asked words and label); each candidate formula then binds the stated
// quantities one-to-one to its symbols other than the asked one, by
// dimension first and context words second, and reads no formula where a
// stated value would be left over.
#include "ask/formula.h"
#include "ask/pack_terms.h"

#include <algorithm>
#include <cmath>

#include "runtime/num.h"

namespace qz::ask {

using terms::contains;
using terms::terms_list;
using terms::text_or_empty;

bool phrase_found(std::string_view phrase, const std::vector<std::string>& words) {
    return contains_run(words, free_phrase_words(phrase));
}

std::unordered_set<std::string> word_set(std::string_view text) {
    std::vector<std::string> words = content_words(text);
    return {words.begin(), words.end()};
}

std::optional<Reading> read_formula(const core::Pack& pack, const FormulaQuestion& q, const WordWeights& word_weights,
                                    std::string_view key, float total) {
    const auto rel = std::find_if(pack.relations.begin(), pack.relations.end(),
                                  [&](const core::Relation& r) { return r.key == key; });
    if (rel == pack.relations.end() || !q.asked_label) return std::nullopt;
    const AskedLabel& label = *q.asked_label;

    // The asked symbol: the one of the label's kind and role, or among
    // several the one whose description shares clearly most asked words.
    std::vector<std::pair<const core::RelationSymbol*, size_t>> matching;
    for (const core::RelationSymbol& s : rel->symbols) {
        if (s.kind != label.kind || (label.role != "plain" && s.role != label.role)) continue;
        size_t shared = 0;
        for (const std::string& w : word_set(s.desc)) shared += contains(q.asked_set, w);
        matching.emplace_back(&s, shared);
    }
    if (matching.empty()) return std::nullopt;
    if (matching.size() > 1) {
        std::stable_sort(matching.begin(), matching.end(), [](auto& a, auto& b) { return a.second > b.second; });
        if (matching[0].second == 0 || matching[0].second <= matching[1].second) return std::nullopt;
    }
    const core::RelationSymbol& target = *matching[0].first;

    Reading reading;
    reading.key = std::string(key);
    reading.target = target.name;
    reading.score = total;
    for (const std::string& tag : rel->requires_)
        if (!contains(q.context_tags, tag)) reading.doubts.push_back("the situation '" + with_spaces(tag) + "' is not stated");
    for (const std::string& tag : rel->excludes)
        if (contains(q.context_tags, tag)) return std::nullopt;

    // The other symbols, each with the words of its description and labels.
    std::vector<const core::RelationSymbol*> givens;
    std::vector<std::unordered_set<std::string>> given_words;
    for (const core::RelationSymbol& s : rel->symbols) {
        if (s.name == target.name) continue;
        givens.push_back(&s);
        std::unordered_set<std::string> words = word_set(s.desc);
        for (const auto& [phrase, kr] : pack.labels)
            if (kr.first == s.kind && kr.second == s.role)
                for (const std::string& w : content_words(phrase)) words.insert(w);
        given_words.push_back(std::move(words));
    }

    // Stated quantities to givens: same dimensions, then context words; the
    // only given of a dimension gets one point more.
    const auto& quantities = q.quantities;
    std::vector<std::vector<float>> table(quantities.size(), std::vector<float>(givens.size(), 0.0f));
    for (size_t r = 0; r < quantities.size(); ++r) {
        auto same_dims = [&](const core::RelationSymbol* g) {
            const core::Kind* k = pack.find_kind(g->kind);
            return k && k->dim == quantities[r].dims;
        };
        size_t n = std::count_if(givens.begin(), givens.end(), same_dims);
        for (size_t c = 0; c < givens.size(); ++c) {
            if (!same_dims(givens[c])) continue;
            table[r][c] = context_score(quantities[r].context, given_words[c], word_weights) + (n == 1 ? 1.0f : 0.0f);
        }
    }
    GreedyMatch match = greedy_match(table, quantities.size(), 1.25f);
    if (!match.free_rows.empty()) return std::nullopt;

    std::unordered_map<std::string, std::string> bound;
    for (const auto& [r, c] : match.pairs) bound[givens[c]->name] = quantities[r].text;

    // Values implied by a phrase of the question.
    for (const json::Value& imp : terms_list(pack, "implied")) {
        if (!imp.is_object() || !phrase_found(text_or_empty(imp.find("phrase")), q.words)) continue;
        std::string kind = text_or_empty(imp.find("kind"));
        const json::Value* role_v = imp.find("role");
        std::string role = role_v && role_v->is_string() ? role_v->str() : "plain";
        for (const core::RelationSymbol* g : givens) {
            if (g->kind != kind || g->role != role || bound.count(g->name)) continue;
            const json::Value* value = imp.find("value");
            const double v = value && value->as_double() ? *value->as_double() : std::nan("");
            bound[g->name] = rt::float_repr(v) + " " + text_or_empty(imp.find("unit"));
            break;
        }
    }

    for (const core::RelationSymbol* g : givens) {
        if (bound.count(g->name)) continue;
        if (!g->default_value || std::any_of(g->default_value->unless.begin(), g->default_value->unless.end(),
                                             [&](const std::string& tag) { return contains(q.context_tags, tag); }))
            reading.needs.push_back(g->name);
    }
    for (const core::RelationSymbol& s : rel->symbols)
        if (auto it = bound.find(s.name); it != bound.end())
            reading.inputs.emplace_back(s.name, core::InputValue{it->second});

    for (const std::string& note : q.notes) reading.doubts.push_back(note);

    // An asked word beyond the label that the asked symbol does not carry.
    std::unordered_set<std::string> target_words = word_set(target.desc);
    for (const std::string& part : split_parts(target.kind, '_')) target_words.insert(normalise_word(part));
    for (const std::string& part : split_parts(target.role, '_')) target_words.insert(normalise_word(part));
    for (const std::string& w : q.residual_words) {
        if (contains(target_words, w) || is_neutral_asked_word(w)) continue;
        reading.doubts.push_back("the asked '" + w + "' is not part of " + target.desc);
        break;
    }
    return reading;
}

}  // namespace qz::ask
