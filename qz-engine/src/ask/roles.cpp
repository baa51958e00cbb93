// The roles of a question's numbers: stated values, names, ranges, bounds,
// cells of a table.
#include "ask/roles.h"
#include "ask/vocabulary.h"

#include <algorithm>
#include <string_view>

#include "ask/kinds.h"
#include "ask/lexicon.h"
#include "ask/values.h"
#include "ask/words.h"

namespace qz::ask {

namespace {

// The tokens from `from` to `to` as written, with their spaces.
std::string written(const Tokens& t, size_t from, size_t to) { return written_span(t, from, to + 1); }

// A Number joined to the token before it with no space.
bool glued(const Tokens& t, size_t i) { return i < t.size() && !t[i].after_space; }

// "-" between two tokens with no space on either side.
bool dash_between(const Tokens& t, size_t i) { return is_mark(t, i, "-") && glued(t, i) && glued(t, i + 1); }

// Whether the number at `i` is followed by a glued variable ("4x"), making it
// the coefficient of a formula term.
bool before_variable(const Tokens& t, size_t i) { return is_word(t, i + 1) && glued(t, i + 1); }

bool is_year(const Tokens& t, size_t i) {
    const Token& n = t[i];
    if (!is_digits(n.text) || n.text.size() != 4 || n.value < 1900 || n.value > 2099) return false;
    const bool after_bracket = i > 0 && is_mark(t, i - 1, "(");
    // Not before a word it would count ("in 2000 units"), unless it names
    // the year of a single thing after a determiner ("the 2025 plan", "our
    // 2024 budget").
    if (is_word(t, i + 1) && !is_stop_word(t[i + 1].lower)) {
        const std::string& next = t[i + 1].lower;
        const bool singular = !next.ends_with("s") && !in_vocabulary("unsized nouns", next) &&
                              !is_measure_word(next) && !time_unit_word(next, true) && !is_money_word(next);
        return after_bracket || (singular && i > 0 && is_word(t, i - 1) && in_vocabulary("year determiners", t[i - 1].lower));
    }
    // The word right before, past an abbreviation's point ("est. 1998").
    const size_t before = i >= 2 && is_mark(t, i - 1, ".") ? i - 2 : i - 1;
    return after_bracket || (i > 0 && is_word(t, before) && (in_vocabulary("year words", t[before].lower) ||
                                                             in_vocabulary("months", t[before].lower)));
}

// The number of an exercise or a part of a text, right after its word and
// before ".", ",", ":" or ")": the word capitalised ("Exercise 4.3.",
// "Problem 6.9:", "Task 2)", "HW 2,") or heading a clause after a comma or
// another such word ("Nursing management, unit 4.", "problem set 3.").
// "Question: 5 jobs" and "the problem 3 times as large" are no such numbers.
bool numbers_exercise(const Tokens& t, size_t i) {
    if (i == 0 || !is_word(t, i - 1) || !in_vocabulary("numbering words", t[i - 1].lower) || t[i - 1].text.empty() ||
        !(i + 1 >= t.size() || is_token(t, i + 1, ".", ",", ":", ")")))
        return false;
    const size_t w = i - 1;
    return (t[w].text[0] >= 'A' && t[w].text[0] <= 'Z') || w == 0 || t[w].after_line_break ||
           is_mark_of(t[w - 1], ".,;:") || (is_word(t, w - 1) && in_vocabulary("numbering words", t[w - 1].lower));
}

// Whether the number at `i` is a house number: a whole number before one or
// two capitalised words of which the last names a street ("12 Quay Street",
// "15 Church St", "4 Mill Lane").
bool is_street_number(const Tokens& t, size_t i) {
    if (!is_digits(t[i].text) || t[i].text.size() > 4) return false;
    for (size_t k = i + 1; k <= i + 2 && is_word(t, k) && !t[k].after_line_break; ++k) {
        // A street's name is no word of a sentence ("$45 TO PLACE").
        const unsigned char first = static_cast<unsigned char>(t[k].text[0]);
        if (first < 'A' || first > 'Z' || is_stop_word(t[k].lower)) return false;
        if (k > i + 1 && in_vocabulary("street words", t[k].lower)) return true;
    }
    return false;
}

// Whether the number at `i` is the number of a proper name: a whole number
// right after a capitalised word inside a sentence ("in Bay 3", "the Ward 7
// nurse-call trunk", "(Hal 3)"). A word capitalised at the start of a
// sentence or a line, or after another capitalised word ("Ordering Cost 45"
// of a table), says nothing; nor does a word of units, money, a Greek letter
// or a day or month ("Rs 500", "Mu 12", "on Monday 3 trucks").
bool proper_name_number(const Tokens& t, size_t i) {
    if (i < 2 || !is_digits(t[i].text) || t[i].text.size() > 4 || !t[i].after_space || !is_word(t, i - 1) ||
        t[i - 1].after_line_break)
        return false;
    const std::string& w = t[i - 1].text;
    if (w.size() < 2 || w[0] < 'A' || w[0] > 'Z' ||
        !std::all_of(w.begin() + 1, w.end(), [](char c) { return c >= 'a' && c <= 'z'; }))
        return false;
    const std::string& lower = t[i - 1].lower;
    if (is_measure_word(lower) || is_money_word(lower) || time_unit_word(lower, true) ||
        in_vocabulary("greek symbol names", lower) || in_vocabulary("currency words", lower) ||
        in_vocabulary("calendar words", lower))
        return false;
    // Inside a sentence: after a word in lower case or a bracket; after a
    // comma only before ":" or a word ("Memo, Outlet 7: ...", "Ops note,
    // Ward 7 trunk"), as a value's label in a list of them ends at the next
    // comma ("Demand 1200, Setup 50").
    const Token& before = t[i - 2];
    const bool inside = before.kind == TokenKind::Word ? before.text[0] < 'A' || before.text[0] > 'Z'
                                                       : is_token(t, i - 2, "(") ||
                                                             (is_token(t, i - 2, ",") && (is_mark(t, i + 1, ":") ||
                                                                                          is_word(t, i + 1)));
    if (!inside) return false;
    // Not a value with its unit, its things or "per" after it ("Gate 5
    // minutes", "Demand 1200 units", "Holding 3 per unit"), nor one of a
    // list ("Demand 1200 and Setup 50").
    if (is_mark(t, i + 1, "%") || is_token(t, i + 1, "and", "or", "per", "/")) return false;
    return !(is_word(t, i + 1) && (is_measure_word(t[i + 1].lower) || is_money_word(t[i + 1].lower) ||
                                   time_unit_word(t[i + 1].lower, true) ||
                                   (t[i + 1].lower.ends_with('s') && !is_stop_word(t[i + 1].lower))));
}

// Whether the number at `i` is a day of a month written with it ("24
// December", "December 24"; "3 may be ..." is no date).
bool is_day_of_month(const Tokens& t, size_t i) {
    const Token& n = t[i];
    if (!is_digits(n.text) || n.value < 1 || n.value > 31) return false;
    if (is_word(t, i + 1) && in_vocabulary("months", t[i + 1].lower))
        return t[i + 1].lower != "may" || !is_word(t, i + 2);
    return i > 0 && is_word(t, i - 1) && t[i - 1].lower != "may" && in_vocabulary("months", t[i - 1].lower);
}

// Whether the number at `i` names a place after a preposition of place
// ("in building 21", "at gate 4", "from dock 3"; the nouns of items have a
// rule of their own): a singular noun of
// letters with no capital past its first (not "P1", nor a code such as
// "CHF") that is no word of time, measure, money or the question's general
// words, then a bare whole number that opens no list ("from P1 4,
// 6, 9"), is no bound ("at most 5") and has no unit or "%" after it.
bool place_number(const Tokens& t, size_t i) {
    if (i < 2 || !is_word(t, i - 1) || !is_digits(t[i].text) || t[i].text.size() > 4 ||
        !is_token(t, i - 2, "in", "at", "from", "on"))
        return false;
    const Token& noun = t[i - 1];
    const std::string& w = noun.lower;
    if (w.ends_with('s') || is_item_noun(w) || is_label_word(noun) || is_symbol_word(noun) || is_stop_word(w) ||
        time_unit_word(w, true) || is_measure_word(w) || is_money_word(w))
        return false;
    // After a month or a day, a day of the month is a date ("on dec 26");
    // a larger number counts ("from Monday 40 customers arrive").
    if (in_vocabulary("calendar words", w)) return t[i].value <= 31;
    for (const char* words : {"general words", "phrase end words"})
        if (in_vocabulary(words, w)) return false;
    if ((is_mark(t, i + 1, ",") && is_number(t, i + 2)) || is_mark(t, i + 1, "%") || bound_before(t, i)) return false;
    return !(is_word(t, i + 1) && (time_unit_word(t[i + 1].lower, true) || is_measure_word(t[i + 1].lower)));
}

// Whether the number at `i` opens the labels of things, "A to B" from 0 or 1
// after a plural noun or "numbered" ("jobs 1 to 5", "numbered 1 to 6").
bool label_range(const Tokens& t, size_t i) {
    if (!is_digits(t[i].text) || t[i].value > 1 || !is_word(t, i + 1) || t[i + 1].lower != "to" ||
        !is_number(t, i + 2) || !is_digits(t[i + 2].text) || t[i + 2].value <= t[i].value || t[i + 2].value > 1000)
        return false;
    if (i == 0 || !is_word(t, i - 1)) return false;
    const std::string& before = t[i - 1].lower;
    if (in_vocabulary("label words", before)) return true;
    return before.size() > 3 && before.ends_with("s") && !is_stop_word(before) && !time_unit_word(before, true) &&
           !is_money_word(before) && !is_measure_word(before) && !in_vocabulary("unsized nouns", before);
}

// The numbers of periods from the number at `i` on, right after the plural
// of a unit of time: "A to B" ("weeks 10 to 13") or whole numbers each one
// more than the one before, joined by "," and "and" ("in weeks 10, 11, 12
// and 13", "months 1, 2, 3"); empty for any other.
std::vector<size_t> period_labels(const Tokens& t, size_t i) {
    if (i == 0 || !is_word(t, i - 1) || !t[i - 1].lower.ends_with('s') || !time_unit_word(t[i - 1].lower, false) ||
        !is_digits(t[i].text))
        return {};
    if (is_token(t, i + 1, "to") && is_number(t, i + 2) && is_digits(t[i + 2].text) && t[i + 2].value > t[i].value)
        return {i, i + 2};
    // Every number of the list, not only its first ones ("due on days 5, 6,
    // 11 and 8" are dates, no labels).
    std::vector<size_t> run{i};
    for (size_t k = i + 1; k < t.size();) {
        size_t next = k;
        while (is_token(t, next, ",", "and")) ++next;
        if (next == k || !is_number(t, next)) break;
        if (!is_digits(t[next].text) || t[next].value != t[run.back()].value + 1) return {};
        run.push_back(next);
        k = next + 1;
    }
    return run.size() >= 2 ? run : std::vector<size_t>{};
}

}  // namespace

std::optional<NumberSpan> bound_before(const Tokens& t, size_t i) {
    // A bound said in words, with "not", "the" or an amount's sign between
    // ("does not exceed 0.1", "at most $20").
    size_t end = i;
    if (end > 0 && t[end - 1].kind == TokenKind::Symbol && t[end - 1].text != "(") --end;
    // The bounds said in words, in the vocabulary's order, each as its words.
    static const std::vector<std::vector<std::string>> phrases = [] {
        std::vector<std::vector<std::string>> out;
        for (const auto& entry : vocabulary_entries("bound phrases")) out.push_back(split_parts(entry.first, ' '));
        return out;
    }();
    for (const std::vector<std::string>& words : phrases) {
        const size_t len = words.size();
        size_t at = end;
        while (at > 0 && at + 2 > end && (t[at - 1].lower == "the" || t[at - 1].lower == "a")) --at;
        if (at < len) continue;
        bool match = true;
        for (size_t w = 0; w < len && match; ++w) match = is_word(t, at - len + w) && t[at - len + w].lower == words[w];
        if (!match) continue;
        // "over 3 days", "over three machines": what a value is spread
        // over, not a bound ("over 1000 per run" is one).
        if (words[0] == "over" && len == 1 && i + 1 < t.size() && is_word(t, i + 1) && t[i + 1].lower != "per")
            continue;
        return NumberSpan{NumberRole::bound, {i}, written(t, at - len, i)};
    }
    return std::nullopt;
}

std::optional<NumberSpan> bound_after(const Tokens& t, size_t i) {
    // Past a "%" or one word of unit ("1 minute or less", "5% or fewer").
    size_t k = i + 1;
    if (is_mark(t, k, "%")) ++k;
    else if (is_word(t, k) && !is_token(t, k, "or", "and") && is_token(t, k + 1, "or")) ++k;
    static const VocabularyMap tails = vocabulary_map("bound tails");
    if (!is_token(t, k, "or") || !is_word(t, k + 1) || !tails.count(t[k + 1].lower)) return std::nullopt;
    return NumberSpan{NumberRole::bound, {i}, written(t, i, k + 1)};
}

bool is_label_word(const Token& t) {
    if (t.kind != TokenKind::Word) return false;
    return has_digit(t.text) || (t.text.size() == 1 && t.text[0] >= 'A' && t.text[0] <= 'Z');
}

const NumberSpan* NumberRoles::span_of(size_t token) const {
    for (const auto& s : spans)
        if (std::find(s.numbers.begin(), s.numbers.end(), token) != s.numbers.end()) return &s;
    return nullptr;
}

void NumberRoles::add(NumberSpan span) {
    // A number of a name joined by "/" ("24/7", "5/0") is no end of a range
    // or a bound: the span is not one.
    if (std::ranges::any_of(span.numbers, [&](size_t k) { return role[k] == NumberRole::name; })) return;
    for (size_t k : span.numbers) role[k] = span.role;
    spans.push_back(std::move(span));
}

NumberRoles read_number_roles(const Tokens& t) {
    NumberRoles r;
    const size_t n = t.size();
    r.role.assign(n, NumberRole::value);
    const std::vector<char> slash = slash_name_tokens(t);
    auto name = [&](size_t k) {
        if (is_number(t, k)) r.role[k] = NumberRole::name;
    };
    for (size_t i = 0; i < n; ++i)
        if (slash[i]) name(i);
    for (size_t i = 0; i < n; ++i) {
        if (!is_number(t, i) || r.role[i] != NumberRole::value) continue;
        // Numbers joined by "-": a chain of three or more is a date or a
        // code, "0-1" the binary notation, two that rise a range; two others
        // ("8000-96", "2024-12") a code or a date, never a value.
        if (dash_between(t, i + 1) && is_number(t, i + 2) && !(i > 0 && (is_mark(t, i - 1, "^") || dash_between(t, i - 1)))) {
            size_t last = i + 2;
            while (dash_between(t, last + 1) && is_number(t, last + 2)) last += 2;
            const bool binary = last == i + 2 && t[i].text == "0" && t[i + 2].text == "1";
            const bool pair = last == i + 2 && !binary;
            if (pair && t[i].value >= 0 && t[i].value < t[i + 2].value && !before_variable(t, i + 2))
                r.add(NumberSpan{NumberRole::range, {i, i + 2}, written(t, i, i + 2)});
            else if (!pair || !before_variable(t, i + 2))
                for (size_t k = i; k <= last; k += 2) name(k);
            i = last;
            continue;
        }
        // A number joined by "-" to one the tokenizer could not read whole
        // ("5-6 thousand") is the low end of a range, no value of its own.
        if (dash_between(t, i + 1) && i + 2 < n && is_unread_number(t[i + 2])) {
            r.add(NumberSpan{NumberRole::range, {i}, written(t, i, i + 2)});
            i += 2;
            continue;
        }
        // A share of another number ("½ of 30 kg", "0.25 of the 1,600
        // units"): what it states is worked out from both, so neither is a
        // value.
        if (t[i].value > 0 && t[i].value < 1 && is_token(t, i + 1, "of")) {
            size_t j = i + 2;
            while (j < n && j <= i + 4 && (is_token(t, j, "the", "a", "an", "its", "our") || is_currency_sign(t, j))) ++j;
            if (is_number(t, j) && r.role[j] == NumberRole::value) {
                const size_t end = is_word(t, j + 1) && !t[j + 1].after_line_break && !is_stop_word(t[j + 1].lower) ? j + 1 : j;
                r.add(NumberSpan{NumberRole::share, {i, j}, written(t, i, end)});
                i = j;
                continue;
            }
        }
        // A value per several units ("$120 per 100 units", "3 per 1,000
        // items", "1 every 3 minutes"): no value per unit; the count it is
        // per is no value.
        if (i + 3 < n && (t[i + 1].lower == "per" || t[i + 1].lower == "every" || is_mark(t, i + 1, "/")) &&
            is_number(t, i + 2) && t[i + 2].value != 1 && is_word(t, i + 3)) {
            r.role[i + 2] = NumberRole::name;
            // With the currency sign written right before it ("$120").
            const size_t from = i > 0 && is_currency_sign(t, i - 1) && glued(t, i) ? i - 1 : i;
            r.add(NumberSpan{NumberRole::per_many, {i}, written(t, from, i + 3)});
            i += 2;
            continue;
        }
        // The one thing a price is said of ("storing 1 box for a year costs
        // $2", "the cost of 1 kg is $0.10", "1 unit costs $3 to keep"): no
        // value, as "one box" is none. Its price follows before any other
        // number, or a verb of keeping ("storing", "holding") or "cost of"
        // leads to it; "uses 1 kg of butter and earns $14" is a value.
        if (t[i].text == "1" && is_word(t, i + 1) && !t[i + 1].after_line_break && t[i + 1].text == t[i + 1].lower &&
            !t[i + 1].lower.ends_with("s") && !in_vocabulary("not counted", t[i + 1].lower) &&
            !time_unit_word(t[i + 1].lower, true) && !(i > 0 && (is_mark_of(t[i - 1], "=:") || is_currency_sign(t, i - 1)))) {
            const bool kept = i > 0 && is_word(t, i - 1) &&
                              (t[i - 1].lower.ends_with("ing") ||
                               (t[i - 1].lower == "of" && i > 1 && in_vocabulary("price words", t[i - 2].lower)));
            bool priced = false, money = false;
            for (size_t c = i + 2; c < n && !is_mark_of(t[c], ".?!;"); ++c) {
                if (is_word(t, c) && in_vocabulary("price words", t[c].lower)) priced = money = true;
                if (is_currency_sign(t, c)) money = true;
                if (is_number(t, c) || priced) break;
            }
            if (priced || (kept && money)) {
                r.role[i] = NumberRole::name;
                continue;
            }
        }
        // A value per a magnitude ("$84 a dozen", "$30 per hundred", "$5
        // per thousand"): a value per several units as well.
        if (i + 2 < n && is_token(t, i + 1, "per", "a", "an", "each", "every", "/") && is_word(t, i + 2) &&
            in_vocabulary("magnitude words", t[i + 2].lower)) {
            const size_t from = i > 0 && is_currency_sign(t, i - 1) && glued(t, i) ? i - 1 : i;
            r.add(NumberSpan{NumberRole::per_many, {i}, written(t, from, i + 2)});
            continue;
        }
        // A change counted by several units ("every 10-cent increase in the
        // price loses 3 units", "for each $5 rise, 20 fewer are sold"): the
        // next number of its sentence is a value per those units, and the
        // count they are is no value.
        if (i >= 1 && is_number(t, i) && t[i].value != 1) {
            size_t k = i - 1;
            if (k > 0 && is_currency_sign(t, k) && glued(t, i)) --k;
            if (is_token(t, k, "every", "each")) {
                std::optional<size_t> change;
                for (size_t c = i + 1; c < n && c <= i + 4 && !is_mark_of(t[c], ".?!;,"); ++c)
                    if (is_word(t, c) && is_change_word(t[c].lower)) {
                        change = c;
                        break;
                    }
                std::optional<size_t> value;
                for (size_t j = change.value_or(n); j < n && !is_mark_of(t[j], ".?!;"); ++j)
                    if (is_number(t, j)) {
                        value = j;
                        break;
                    }
                if (value) {
                    r.role[i] = NumberRole::name;
                    r.add(NumberSpan{NumberRole::per_many, {*value}, written(t, k, *value + 1)});
                    continue;
                }
            }
        }
        // One thing every so long ("one every 2.5 minutes", "a customer
        // every 3 minutes"): the time between two, no value per unit.
        if (i >= 2 && t[i - 1].lower == "every" &&
            (t[i - 2].lower == "one" || (i >= 3 && is_word(t, i - 2) && is_token(t, i - 3, "one", "a", "an")))) {
            r.add(NumberSpan{NumberRole::per_many, {i}, written(t, t[i - 2].lower == "one" ? i - 2 : i - 3, i + 2)});
            continue;
        }
        // A number that names something, no value of it.
        const bool named = [&] {
            // A number right after a noun that names one item of a set
            // ("Option 2", "plant 3", "route 12"): a label. A machine's or a
            // job's number still names the input it leads ("machine 1: ...",
            // "machine 2 times [3, 4, 2]", "on machine 2 of [3, 4, 2]"), and
            // only that ("on machine 1 first", "on machine 1 and 4, 7, 3 on
            // machine 2").
            const auto opens_value = [&](size_t k) {
                return is_mark(t, k, ":") || is_mark(t, k, "=") || is_number(t, k) ||
                       (k < t.size() && t[k].kind == TokenKind::Group);
            };
            const bool leads =
                opens_value(i + 1) || (is_word(t, i + 1) && !is_token(t, i + 1, "and", "or") && opens_value(i + 2));
            if (i > 0 && is_word(t, i - 1) && is_digits(t[i].text) && t[i].text.size() <= 3 &&
                is_item_noun(t[i - 1].lower) && t[i - 1].lower.back() != 's' &&
                ((t[i - 1].lower != "machine" && t[i - 1].lower != "job") || !leads) && !is_mark(t, i + 1, "%"))
                return true;
            if (!opens_value(i + 1) && place_number(t, i)) return true;
            // A word that may be a noun of a name: no stop word, nor a word of
            // time, measure or money.
            const auto plain_noun = [&](size_t k) {
                return is_word(t, k) && !is_stop_word(t[k].lower) && !time_unit_word(t[k].lower, true) &&
                       !is_measure_word(t[k].lower) && !is_money_word(t[k].lower);
            };
            // A number between a singular noun and a verb of what the thing
            // does ("Unit 3 sells 300 loaves", "bay 2 handles 6 an hour"):
            // it counts nothing and has no unit, so it names the subject (a
            // machine's or a job's number as above).
            if (i > 0 && plain_noun(i - 1) && is_digits(t[i].text) && t[i].text.size() <= 4 && t[i].after_space &&
                is_word(t, i + 1) && !t[i + 1].after_line_break && !t[i - 1].lower.ends_with('s') &&
                !in_vocabulary("greek symbol names", t[i - 1].lower) &&
                ((t[i - 1].lower != "machine" && t[i - 1].lower != "job") || !leads)) {
                const std::string& verb = t[i + 1].lower;
                if (verb.size() > 3 && verb.ends_with('s') && !verb.ends_with("ss") &&
                    (in_vocabulary("serving words", verb) || in_vocabulary("money verbs", verb) ||
                     !noun_of_verb(verb).empty()))
                    return true;
            }
            // The number of a thing that opens a sentence, right before its
            // verb ("Hall 4 has three lathes", "Trunk group 12 is offered
            // 7 erlangs"): its name. A noun between the capitalised word and
            // the number is part of the name unless it names a quantity
            // ("Annual demand 1200 is expected").
            const auto opens_sentence = [&](size_t k) {
                return k == 0 || is_mark_of(t[k - 1], ".?!;") || t[k].after_line_break;
            };
            const bool inner_noun = i >= 2 && plain_noun(i - 1) && t[i - 1].text == t[i - 1].lower &&
                                    !in_vocabulary("general words", t[i - 1].lower) && !t[i - 1].after_line_break;
            const size_t head = inner_noun ? i - 2 : i - 1;
            if (i >= 1 && is_word(t, head) && is_digits(t[i].text) && t[i].text.size() <= 4 && opens_sentence(head) &&
                is_name_word(t[head]) && (head == i - 1 || !in_vocabulary("general words", t[head].lower)) &&
                i + 1 < t.size() && !t[i + 1].after_line_break &&
                (is_token(t, i + 1, "has", "have", "had", "is", "was", "are", "were") ||
                 (is_word(t, i + 1) && in_vocabulary("auxiliary verbs", t[i + 1].lower))))
                return true;
            if (proper_name_number(t, i)) return true;
            // A number joined by "-" to a word before it, not a variable:
            // "X-200", "COVID-19".
            if (i >= 2 && dash_between(t, i - 1) && is_word(t, i - 2) && is_digits(t[i].text)) {
                const std::string& w = t[i - 2].text;
                if (!(w.size() == 1 && w[0] >= 'a' && w[0] <= 'z')) return true;
            }
            // A value equated to a gradient or a derivative ("∇f = 0",
            // "f'(x) = 0") states a condition, not data.
            if (i >= 3 && is_mark(t, i - 1, "=") &&
                (is_mark(t, i - 3, "\u2207") || (is_mark(t, i - 2, ")") && i >= 5 && is_mark(t, i - 5, "'"))))
                return true;
            // The coefficient of a formula written in matrix notation ("½
            // xᵀQx", "2 xᵀAx"): part of the formula.
            auto quadratic_form_at = [&](size_t k) {
                return (is_word(t, k) && t[k].text.find("\u1D40") != std::string::npos) ||
                       (k + 2 < n && t[k].lower == "x" && is_mark(t, k + 1, "^") && t[k + 2].lower == "t");
            };
            if (quadratic_form_at(i + 1) || (is_mark(t, i + 1, ")") && i > 0 && is_mark(t, i - 1, "(") &&
                                             quadratic_form_at(i + 2)))
                return true;
            // A code with a leading zero, a telephone number, a year, a day,
            // the number after a word that says a code follows ("SKU 7781"),
            // past the marks written between them ("ext. 4471", "PO #512",
            // "room no. 14", "invoice: 88").
            // A sign of a number ("no.", "nr", "#") says a code follows
            // whatever word names it ("catalogue no. 4471").
            size_t k = i;
            bool number_sign = false;
            while (k > 0 && (is_token(t, k - 1, ".", "#", ":", "no", "nr") || (is_mark(t, k - 1, "-") && glued(t, k)))) {
                number_sign = number_sign || is_token(t, k - 1, "#", "nr") || (is_token(t, k - 1, "no") && is_mark(t, k, "."));
                --k;
            }
            return number_sign || (t[i].text.size() >= 2 && t[i].text[0] == '0' && is_digits(t[i].text)) || is_year(t, i) ||
                   is_day_of_month(t, i) || (k > 0 && is_word(t, k - 1) && in_vocabulary("code words", t[k - 1].lower)) ||
                   is_street_number(t, i) || numbers_exercise(t, i);
        }();
        if (named) {
            name(i);
            continue;
        }
        // The numbers of things counted from 0 or 1 ("jobs 1 to 5",
        // "numbered 1 to 6"): names, no range of values.
        if (label_range(t, i)) {
            name(i);
            name(i + 2);
            i += 2;
            continue;
        }
        if (const std::vector<size_t> periods = period_labels(t, i); !periods.empty()) {
            for (size_t k : periods) name(k);
            i = periods.back();
            continue;
        }
        // "from A to B", "A to B", "between A and B", "A or B" (not the
        // last of a list: "2, 3 or 4"), each end with its own "%" or
        // amount's sign ("between 95% and 97%", "$20 to $30").
        {
            size_t join_at = i + 1 + (is_mark(t, i + 1, "%") ? 1 : 0);
            // A hyphen left hanging before the word ("10- to 20-minute").
            if (is_mark(t, join_at, "-") && glued(t, join_at) && !glued(t, join_at + 1)) ++join_at;
            size_t other = join_at + 1;
            if (is_currency_sign(t, other)) ++other;
            // An end the tokenizer could not read whole ("3 or 4k") makes the
            // other end no value either.
            const bool unread_end = other < t.size() && is_unread_number(t[other]);
            if (is_word(t, join_at) && in_vocabulary("range joiners", t[join_at].lower) &&
                (unread_end || (is_number(t, other) && t[i].value < t[other].value))) {
                const std::string& join = t[join_at].lower;
                const size_t first = i > 0 && is_currency_sign(t, i - 1) ? i - 1 : i;
                const bool between = first > 0 && t[first - 1].lower == "between" && join == "and";
                const bool from = first > 0 && t[first - 1].lower == "from" && join == "to";
                // The "," of a list stands after a number ("2, 3 or 4"); after
                // a word it ends a clause ("per server, 2 or 3 servers").
                const bool listed = join == "or" && first > 1 && is_mark(t, first - 1, ",") && is_number(t, first - 2);
                if ((between || join != "and") && !listed) {
                    const size_t last = is_mark(t, other + 1, "%") ? other + 1 : other;
                    r.add(NumberSpan{NumberRole::range,
                                     unread_end ? std::vector<size_t>{i} : std::vector<size_t>{i, other},
                                     written(t, (between || from) ? first - 1 : first, last)});
                    i = other;
                    continue;
                }
            }
        }
        // "A <= x <= B": the closed range of one variable, not a bound.
        {
            auto at_most = [&](size_t j) { return is_mark(t, j, "<") && is_mark(t, j + 1, "=") ? j + 2 : j; };
            const size_t var = at_most(i + 1), upper = at_most(var + 1);
            if (var > i + 1 && upper > var + 1 && is_word(t, var) && char_count(t[var].text) == 1 &&
                is_number(t, upper) && t[i].value < t[upper].value) {
                r.add(NumberSpan{NumberRole::range, {i, upper}, written(t, i, upper + 1)});
                i = upper;
                continue;
            }
        }
        // A bound written with a sign of order: "lam <= 5", "x < 3".
        size_t k = i;
        if (k > 0 && is_mark(t, k - 1, "=")) --k;
        if (k > 0 && is_mark_of(t[k - 1], "<>")) {
            size_t from = k >= 2 && is_word(t, k - 2) ? k - 2 : k - 1;
            // A bound on a sum ("x1 + x2 + x3 <= 90") is said from the sum's
            // first term.
            bool sum = false;
            // A term: a number, a variable (one letter, with an index:
            // "x", "x1", "x₂"), or both glued ("2x1").
            auto term = [&](size_t j) {
                if (is_number(t, j) || is_unread_number(t[j])) return true;
                if (!is_word(t, j)) return false;
                const std::u32string w = decode_utf8(t[j].text);
                return std::all_of(w.begin() + 1, w.end(),
                                   [](char32_t c) { return (c >= '0' && c <= '9') || (c >= 0x2080 && c <= 0x2089); });
            };
            for (size_t j = k - 1; j-- > 0 && !t[j + 1].after_line_break;) {
                if (term(j)) {
                    if (sum) from = std::min(from, j);
                } else if (is_mark(t, j, "+") && j > 0 && term(j - 1)) {
                    sum = true;
                } else {
                    break;
                }
            }
            // With the coefficient glued to the variable ("2y <= 12").
            while (from > 0 && from + 1 < k && !t[from].after_space && t[from - 1].kind != TokenKind::Symbol) --from;
            r.add(NumberSpan{NumberRole::bound, {i}, written(t, from, i), sum});
            continue;
        }
        if (auto b = bound_before(t, i)) r.add(std::move(*b));
        else if (auto a = bound_after(t, i)) r.add(std::move(*a));
    }
    // A telephone number: the digit groups right after a group of three or
    // more digits that starts with a zero ("07700 900123", "020 7946 0321").
    for (size_t i = 0; i + 1 < n; ++i) {
        if (!is_number(t, i) || !is_digits(t[i].text) || t[i].text.size() < 3 || t[i].text[0] != '0') continue;
        for (size_t k = i + 1; k < n && is_number(t, k) && is_digits(t[k].text) && !t[k].after_line_break; ++k) name(k);
    }
    return r;
}

void read_table_rows(const Tokens& t, const std::vector<size_t>& taken, NumberRoles& roles) {
    const size_t n = t.size();
    // The numbers read as something else: names, the ends of ranges (both,
    // unless one of them is a name already), then the taken tokens.
    std::vector<char> used(n, 0);
    for (size_t i = 0; i < n; ++i)
        if (roles.of(i) == NumberRole::name) used[i] = 1;
    for (const NumberSpan& span : roles.spans)
        if (span.role == NumberRole::range && !used[span.numbers.front()] && !used[span.numbers.back()])
            used[span.numbers.front()] = used[span.numbers.back()] = 1;
    for (size_t k : taken) used[k] = 1;
    auto number = [&](size_t k) { return is_number(t, k) && !used[k]; };
    auto row = [&](size_t from, size_t to) {
        NumberSpan span{NumberRole::cell, {}, written(t, from, to)};
        for (size_t k = from; k <= to; ++k)
            if (is_number(t, k)) {
                used[k] = 1;
                span.numbers.push_back(k);
            }
        roles.add(std::move(span));
    };
    // A number the tokenizer could not read whole stands in its row as a
    // cell too ("Demand:  1200   2k   900").
    auto cell = [&](size_t k) { return number(k) || (k < n && is_unread_number(t[k]) && !used[k]); };
    for (size_t i = 0; i < n; ++i) {
        if (!cell(i)) continue;
        size_t k = i;
        while (cell(k + 1) && !t[k + 1].after_line_break) ++k;
        if (k - i + 1 >= 3) row(i, k);
        i = k;
    }
    // Labelled runs: a name that ends in a letter or a number ("Car A",
    // "Option C", "Stock 1", "F1"), ':' and numbers joined by ','.
    // Each run's first and last number; runs of one length have one width.
    std::vector<std::pair<size_t, size_t>> runs;
    auto identifier = [&](const Token& w) { return w.kind == TokenKind::Number || is_label_word(w); };
    // The label is the name alone, at the start of its clause: a label of
    // more words ("Times on machine 1:") names a list.
    auto clause_start = [&](size_t k) {
        return k == 0 || t[k].after_line_break || is_mark_of(t[k - 1], ";.,:");
    };
    for (size_t i = 1; i < n; ++i) {
        if (!is_mark(t, i - 1, ":") || !number(i)) continue;
        if (i < 2 || !identifier(t[i - 2])) continue;
        if (!clause_start(i - 2) && !(i >= 3 && t[i - 3].kind == TokenKind::Word && clause_start(i - 3))) continue;
        size_t k = i;
        while (k + 2 < n && t[k + 1].text == "," && number(k + 2)) k += 2;
        if (k > i) runs.emplace_back(i, k);
    }
    for (const auto& r : runs) {
        const auto alike = std::count_if(runs.begin(), runs.end(),
                                         [&](const auto& o) { return o.second - o.first == r.second - r.first; });
        if (alike >= 2) row(r.first, r.second);
    }
    // Records under a header of names joined by ',' ("activity, duration,
    // predecessors", "job, machine 1, machine 2"): two or more lines that
    // start with a number and have as many fields as the header. A line is
    // one thing's record, never a list of one kind of value.
    std::vector<std::pair<size_t, size_t>> lines;  // [from, to) of each line
    for (size_t i = 0; i < n; ++i)
        if (i == 0 || t[i].after_line_break) lines.emplace_back(i, n);
    for (size_t l = 1; l < lines.size(); ++l) lines[l - 1].second = lines[l].first;
    auto commas = [&](const std::pair<size_t, size_t>& line) {
        return std::count_if(t.begin() + static_cast<std::ptrdiff_t>(line.first),
                             t.begin() + static_cast<std::ptrdiff_t>(line.second), [](const Token& x) { return x.text == ","; });
    };
    for (size_t l = 0; l + 2 < lines.size(); ++l) {
        const auto [from, to] = lines[l];
        // A number of the header labels a name ("machine 1").
        bool header = commas(lines[l]) > 0;
        for (size_t k = from; k < to && header; ++k)
            header = t[k].kind != TokenKind::Number || (k > from && t[k - 1].kind == TokenKind::Word);
        if (!header) continue;
        size_t r = l + 1;
        while (r < lines.size() && is_number(t, lines[r].first) && commas(lines[r]) == commas(lines[l])) ++r;
        if (r - l - 1 < 2) continue;
        for (size_t k = l + 1; k < r; ++k) row(lines[k].first, lines[k].second - 1);
        l = r - 1;
    }
}

}  // namespace qz::ask
