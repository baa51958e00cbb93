// The last check of a reading: every digit of the question accounted for.
#include "ask/gate.h"

#include <algorithm>

namespace qz::ask {

namespace {

// Whether the characters right before `from` or from `to` on go on writing
// the number at [from, to): a numeral glued to it, or a mark between it and
// another numeral that no reading of numbers takes (is_digit_mark, a
// combining mark).
bool glued_on(const std::u32string& s, size_t from, size_t to) {
    auto joiner = [](char32_t c) { return is_digit_mark(c) || is_combining_mark(c); };
    if (to < s.size() && (is_numeral(s[to]) || (joiner(s[to]) && to + 1 < s.size() && is_numeral(s[to + 1]))))
        return true;
    if (from >= 1 && is_numeral(s[from - 1])) return true;
    return from >= 2 && joiner(s[from - 1]) && is_numeral(s[from - 2]);
}

}  // namespace

std::vector<std::string> unaccounted_number_notes(std::string_view question, const Tokens& tokens) {
    std::vector<std::string> notes;
    auto add = [&](std::string note) {
        if (std::find(notes.begin(), notes.end(), note) == notes.end()) notes.push_back(std::move(note));
    };
    const std::u32string s = substitute_characters(question);
    for (const Token& t : tokens) {
        if (is_unread_number(t)) {
            add(unread_number_note(t));
            continue;
        }
        if (t.to > s.size() || t.from >= t.to) continue;
        const std::u32string_view chars(s.data() + t.from, t.to - t.from);
        const bool numeral = std::any_of(chars.begin(), chars.end(), is_numeral);
        // A number read whole is a Number or a list; a word may hold digits
        // as a name does. A number token glued to more of a number, or a
        // mark that writes a numeral alone, is read in part; a numeral glued
        // to the letters after it is a formula's coefficient ("½xᵀQx").
        if (t.kind == TokenKind::Number && glued_on(s, t.from, t.to))
            add(unread_number_note(encode_utf8(chars)));
        else if (t.kind == TokenKind::Symbol && numeral && !(t.to < s.size() && is_letter(s[t.to])))
            add(unread_number_note(t.text));
    }
    return notes;
}

void hold_unaccounted_numbers(std::string_view question, const Tokens& tokens, std::vector<Reading>& readings) {
    const std::vector<std::string> notes = unaccounted_number_notes(question, tokens);
    for (Reading& r : readings)
        for (const std::string& note : notes)
            if (std::find(r.doubts.begin(), r.doubts.end(), note) == r.doubts.end()) r.doubts.push_back(note);
}

}  // namespace qz::ask
