// The question-level half of the formula readings: the notes on wording
// this reader does not read, the situation tags, the quantities the question
// states with their units, the asked words and the label that names the
// asked quantity; then each of the first 40 candidates is read by
// read_formula.
#include "ask/stated.h"
#include "ask/pack_terms.h"

#include <algorithm>

#include "ask/values.h"

namespace qz::ask {

using terms::contains;
using terms::terms_list;
using terms::text_or_empty;

FormulaQuestion read_formula_question(const core::Pack& pack, const Tokens& tokens) {
    FormulaQuestion q;
    q.words = question_words(tokens);

    // Wording this reader does not read.
    for (std::string_view key : {"unsupported", "sign", "refine"}) {
        for (const json::Value& p : terms_list(pack, key)) {
            std::string phrase = text_or_empty(&p);
            // A sign or refine phrase of one word of six bytes or more is
            // also found at the start of a question word.
            const std::vector<std::string> pw = free_phrase_words(phrase);
            const bool prefix = key != "unsupported" && pw.size() == 1 && pw[0].size() >= 6 &&
                                std::any_of(q.words.begin(), q.words.end(),
                                            [&](const std::string& w) { return w.starts_with(pw[0]); });
            if (phrase_found(phrase, q.words) || prefix)
                q.notes.push_back("the wording '" + phrase + "' is not read by this reader");
        }
    }

    // Situation tags stated by phrases.
    for (const json::Value& c : terms_list(pack, "context")) {
        if (!c.is_object()) continue;
        if (phrase_found(text_or_empty(c.find("phrase")), q.words)) q.context_tags.insert(text_or_empty(c.find("tag")));
    }

    // Stated quantities: every number that is not an exponent, nor part of
    // a name such as "0/1".
    const std::vector<char> slash_names = slash_name_tokens(tokens);
    for (size_t i = 0; i < tokens.size(); ++i) {
        const Token& t = tokens[i];
        if (t.kind == TokenKind::Group) q.notes.push_back("a list of values");
        if (t.kind != TokenKind::Number || (i > 0 && tokens[i - 1].text == "^") || slash_names[i]) continue;
        // The number with the unit after it, whose tokens are passed over.
        const auto unit = read_unit_after(tokens, tokens.size(), i);
        const size_t used = unit ? unit->count : 0;
        q.quantities.push_back({.text = unit ? t.text + " " + unit->text : t.text,
                                .context = context_words(tokens, i, used),
                                .dims = unit ? unit->unit.dims : core::Dims{}});
        i += used;
    }

    // Situation tags stated by the kind of a stated quantity.
    if (const json::Value* kt = pack.terms.find("kind_tags"); kt && kt->is_object()) {
        for (const auto& [kind_name, tag] : kt->members()) {
            const core::Kind* kind = pack.find_kind(kind_name);
            if (!kind || kind->dim == core::Dims{}) continue;
            if (std::ranges::any_of(q.quantities, [&](const StatedQuantity& s) { return s.dims == kind->dim; }))
                q.context_tags.insert(text_or_empty(&tag));
        }
    }
    for (const json::Value& tag : terms_list(pack, "role_default_tags"))
        if (contains(q.context_tags, text_or_empty(&tag)))
            q.notes.push_back("the wording sets which state a stated quantity belongs to");

    // The asked words, "how" first when the question clause opens with it.
    std::vector<std::string> asked;
    size_t start = asked_span(tokens).first;
    if (start < tokens.size() && tokens[start].lower == "how") asked.push_back("how");
    for (const std::string& w : asked_words(tokens))
        for (const std::string& part : hyphen_parts(w)) asked.push_back(part);
    for (const std::string& w : asked) {
        std::string n = normalise_word(w);
        if (!is_stop_word(n)) q.asked_set.insert(n);
    }

    // The label naming the asked quantity: the longest found among the
    // asked words; equally long ones of different kind or role cancel, and
    // of equally long ones of the same, the first in byte order names it.
    const decltype(pack.labels)::value_type* best = nullptr;
    size_t best_length = 0;
    bool ambiguous = false;
    for (const auto& label : pack.labels) {
        size_t length = free_phrase_words(label.first).size();
        if (length < best_length || !phrase_found(label.first, asked)) continue;
        if (length > best_length) {
            best = &label;
            best_length = length;
            ambiguous = false;
        } else if (label.second != best->second) {
            ambiguous = true;
        } else if (label.first < best->first) {
            best = &label;
        }
    }
    if (best && !ambiguous) {
        q.asked_label = AskedLabel{best->first, best->second.first, best->second.second};
        for (const std::string& w : free_phrase_words(best->first)) q.label_words.insert(normalise_word(w));
    }
    // The asked words the label leaves out ("how", a stop word, is never one).
    for (const std::string& w : q.asked_set)
        if (!contains(q.label_words, w)) q.residual_words.push_back(w);
    std::sort(q.residual_words.begin(), q.residual_words.end());
    return q;
}

StatedValues read_stated_values(const core::Pack& pack, const ReadingIndex& index, const Tokens& tokens,
                                const std::vector<ScoredEntry>& candidates) {
    FormulaQuestion q = read_formula_question(pack, tokens);
    StatedValues out;
    for (size_t i = 0; i < candidates.size() && i < 40; ++i) {
        const ScoredEntry& c = candidates[i];
        if (auto r = read_formula(pack, q, index.idf, index.entries[c.entry].key, c.score))
            out.readings.push_back(std::move(*r));
    }
    // Made after the readings, so no reading carries it.
    if (!q.asked_label) q.notes.push_back("the asked quantity is not named");
    out.notes = std::move(q.notes);
    return out;
}

}  // namespace qz::ask
