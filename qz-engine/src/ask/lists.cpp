// Lists a question writes: their nesting and shape, how a note writes one,
// the noun before one, and whether one is left unread.
#include "ask/lists.h"

#include <string_view>

#include "ask/lexicon.h"
#include "ask/scope.h"
#include "ask/values.h"
#include "ask/vocabulary.h"
#include "ask/words.h"

namespace qz::ask {

std::optional<std::pair<size_t, size_t>> matrix_shape(const core::InputValue& v) {
    const json::Value* j = v.json();
    if (!j || !j->is_array() || j->items().empty()) return std::nullopt;
    // Every row as long as the first.
    const auto& rows = j->items();
    for (const auto& row : rows)
        if (!row.is_array() || row.items().size() != rows.front().items().size()) return std::nullopt;
    return std::make_pair(rows.size(), rows.front().items().size());
}

std::string shape_text(std::pair<size_t, size_t> shape) {
    return std::to_string(shape.first) + " \u00D7 " + std::to_string(shape.second);
}

std::string written_list(const json::Value& list) {
    if (!list.is_array()) return json::write_json(list);
    std::string out = "[";
    for (size_t i = 0; i < list.items().size(); ++i) {
        if (i) out += ", ";
        out += written_list(list.items()[i]);
    }
    return out + "]";
}

std::optional<std::string> noun_before_list(const Tokens& tokens, size_t before) {
    size_t k = before;
    while (k > 0 && tokens[k - 1].kind == TokenKind::Word && in_vocabulary("copulas", tokens[k - 1].lower)) --k;
    // A verb that states the subject's amounts ("activities A to D take
    // 3, 2, 4 and 1 days", "three stores need 30, 35 and 35"): the
    // subject names the list, past the labels written before the verb.
    if (k > 0 && in_vocabulary("stating verbs", tokens[k - 1].lower)) {
        --k;
        while (k > 0 && (tokens[k - 1].text == "," || tokens[k - 1].lower == "and" ||
                         (tokens[k - 1].kind == TokenKind::Word && tokens[k - 1].text.size() == 1 &&
                          is_letter(static_cast<unsigned char>(tokens[k - 1].text[0])))))
            --k;
    }
    if (k == 0 || tokens[k - 1].kind != TokenKind::Word) return std::nullopt;
    const Token& t = tokens[k - 1];
    const std::string w = normalise_word(without_apostrophes(t.lower));
    // The name of a month or a day labels the periods of a list ("January
    // to April is 40, 60, 30 and 50"), not another thing.
    if (is_stop_word(t.lower) || is_stop_word(w) || is_neutral_asked_word(w) || is_general_word(w) ||
        !noun_of_verb(t.lower).empty() || time_unit_word(t.lower, true) || time_adjective(t.lower) ||
        in_vocabulary("calendar words", t.lower) || char_count(w) < 3 || is_symbol_word(t))
        return std::nullopt;
    return w;
}

bool list_left_unread(const Tokens& tokens, const std::unordered_set<size_t>& read) {
    const size_t n = tokens.size();
    auto joins = [&](size_t k) { return k < n && (tokens[k].text == "," || tokens[k].lower == "and"); };
    for (size_t i = 0; i < n; ++i) {
        if (tokens[i].kind == TokenKind::Group) {
            if (!read.count(i)) return true;
            continue;
        }
        if (tokens[i].kind != TokenKind::Number) continue;
        size_t count = 1, k = i;
        while (joins(k + 1) && is_number(tokens, k + 2)) {
            k += 2;
            ++count;
        }
        if (count == 1)
            while (is_number(tokens, k + 1) && !tokens[k + 1].after_line_break) {
                ++k;
                ++count;
            }
        if (count >= 3 && !read.count(i)) return true;
        i = k;
    }
    return false;
}

}  // namespace qz::ask
