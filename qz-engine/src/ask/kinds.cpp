// Kinds of stated values and of inputs.
#include "ask/kinds.h"
#include "ask/vocabulary.h"

#include <algorithm>
#include <optional>

#include "ask/kept.h"
#include "ask/lexicon.h"
#include "ask/words.h"

namespace qz::ask {

bool is_written_money(const Tokens& t, size_t i) {
    return (i > 0 && is_currency_sign(t, i - 1)) ||
           (!is_token(t, i + 1, "%") && is_word(t, i + 1) && in_vocabulary("currency words", t[i + 1].lower));
}

namespace {

bool is_money_at(const Tokens& t, size_t i) {
    if (is_written_money(t, i)) return true;
    if (is_token(t, i + 1, "%")) return false;
    size_t k = i;
    int words = 0;
    bool through = false;  // "for" or "at" passed over
    while (k > 0 && words < 3) {
        const Token& b = t[--k];
        if (b.kind != TokenKind::Word) {
            if (b.text == ":" || b.text == "=") continue;
            // An item's number is part of its name ("costs from plant 1 are
            // 4"): passed over with its noun.
            if (b.kind == TokenKind::Number && k > 0 && t[k - 1].kind == TokenKind::Word && is_item_noun(t[k - 1].lower)) {
                --k;
                ++words;
                continue;
            }
            return false;
        }
        if (in_vocabulary("price words", b.lower)) return true;
        if (through && in_vocabulary("money verbs", b.lower)) return true;
        through = through || b.lower == "for" || b.lower == "at";
        if (!in_vocabulary("money fillers", b.lower)) ++words;
        // "salvage value of 5": a money word two words back.
        if (words == 2) return false;
    }
    return false;
}

// The unit of time of a rate said after the number at `i`: up to two words
// of what is counted, "per <thing>" pairs, then "per", "a", "an", "each",
// "every" or "/" and a word of time. `per_period` tells a rate per period
// or per unit time, which has no unit of its own.
std::optional<std::string> rate_unit_after(const Tokens& t, size_t i, bool& per_period, size_t& end, std::string& per) {
    size_t j = i + 1;
    if (is_token(t, j, "%")) ++j;
    int counted = 0;
    // A line ends the value's words: "$40" of "Cost per order: $40" is not
    // per what the next line's label says.
    for (int steps = 0; steps < 6 && j < t.size() && !t[j].after_line_break; ++steps) {
        const Token& w = t[j];
        if (is_token(t, j, "per", "a", "an", "each", "every", "/")) {
            if (!is_word(t, j + 1) || t[j + 1].after_line_break) return std::nullopt;
            const std::string& next = t[j + 1].lower;
            const bool short_forms = w.lower == "per" || w.text == "/";
            if (auto unit = time_unit_word(next, short_forms)) {
                end = j + 1;
                return std::string(*unit);
            }
            if (w.lower == "per" && (next == "period" || (next == "unit" && is_token(t, j + 2, "time")))) {
                per_period = true;
                return std::nullopt;
            }
            // "per unit", "per order": a price or a count per thing; a rate
            // of time may still follow ("3 per unit per year").
            if (w.lower != "per") return std::nullopt;
            if (per.empty()) per = normalise_word(next);
            j += 2;
            continue;
        }
        // "$0.25 for every week": "for" before "every", "each" or "per".
        if (w.lower == "for" && is_token(t, j + 1, "every", "each", "per")) {
            ++j;
            continue;
        }
        // "12,000 units annually": an adverb of time after what is counted.
        if (w.kind == TokenKind::Word)
            if (auto unit = time_adjective(w.lower); unit && w.lower.ends_with("ly")) {
                end = j;
                return std::string(*unit);
            }
        // "150 litres of milk a week", "180 kg of coffee beans a week": "of"
        // joins a measure to the words of what it measures.
        if (w.lower == "of" && counted == 1 && is_word(t, j + 1) && !in_vocabulary("not counted", t[j + 1].lower)) {
            counted = 0;
            ++j;
            continue;
        }
        if (w.kind != TokenKind::Word || in_vocabulary("not counted", w.lower) || time_unit_word(w.lower, true) ||
            ++counted > 2)
            return std::nullopt;
        ++j;
    }
    return std::nullopt;
}

StatedKind kind_at(const Tokens& t, size_t i) {
    StatedKind k;
    // A word of time right after the value, or after "-" ("3-minute").
    const size_t w = is_token(t, i + 1, "-") && !t[i + 1].after_space ? i + 2 : i + 1;
    if (const auto unit = is_word(t, w) && !t[w].after_line_break ? time_unit_word(t[w].lower, true) : std::nullopt) {
        k.kind = ValueKind::duration;
        k.unit = std::string(*unit);
        k.said = as_written(t[i]) + " " + t[w].text;
        return k;
    }
    if (t[i].kind == TokenKind::Group) return k;
    const bool percent = is_token(t, i + 1, "%");
    if (percent) k.kind = ValueKind::percent;
    else if (is_money_at(t, i)) k.kind = ValueKind::money;
    std::string shown = as_written(t[i]);
    if (k.kind == ValueKind::money && i > 0 && is_currency_sign(t, i - 1)) shown = t[i - 1].text + shown;
    if (percent) shown += "%";
    bool per_period = false;
    size_t end = i;
    if (auto unit = rate_unit_after(t, i, per_period, end, k.per)) {
        if (k.kind == ValueKind::plain) k.kind = ValueKind::rate;
        k.unit = *unit;
        // As written: "3 per unit per year", "3000 cups a year".
        k.said = shown;
        for (size_t j = i + (percent ? 2 : 1); j <= end; ++j) k.said += (t[j].after_space ? " " : "") + as_written(t[j]);
        return k;
    }
    if (per_period && k.kind == ValueKind::plain) k.kind = ValueKind::rate;
    // An adjective of time among the few words before the value, past the
    // mark of a label ("annual demand of 1200", "Daily demand averages 40",
    // "Monthly requirement: 1,000 units", "Monthly output — 2,500 units").
    const bool marked = is_token(t, i - 1, ":", "=") || (is_token(t, i - 1, "-") && t[i - 1].after_space && t[i].after_space);
    const size_t label = i > 0 && marked && !t[i].after_line_break ? i - 1 : i;
    for (size_t b = label, words = 0; b-- > 0 && words < 4 && t[b].kind == TokenKind::Word && !t[b + 1].after_line_break;
         ++words)
        if (auto unit = time_adjective(t[b].lower)) {
            k.unit = *unit;
            k.said = shown + " per " + k.unit;
            break;
        }
    return k;
}

// The text without its parenthesised remarks, and those remarks.
std::string without_remarks(std::string_view text, std::vector<std::string>& remarks) {
    std::string main;
    int depth = 0;
    std::string remark;
    for (char c : text) {
        if (c == '(') {
            if (depth++ == 0) remark.clear();
            continue;
        }
        if (c == ')' && depth > 0) {
            if (--depth == 0) remarks.push_back(remark);
            continue;
        }
        (depth ? remark : main).push_back(c);
    }
    return main;
}

// The normalised words of a phrase up to the first word that ends a head,
// each hyphenated word by its parts. Without `modifiers`, the parts of a
// hyphenated modifier go: "full-fare demand" is a demand, not a fare; the
// last word's last part stays ("set-up cost").
std::vector<std::string> head_of(std::string_view phrase, bool modifiers = true) {
    std::vector<std::string> out;
    bool last_hyphenated = false;
    for (const Token& t : tokenize_question(phrase)) {
        if (t.kind != TokenKind::Word) {
            if (t.text == "," || t.text == ";") break;
            continue;
        }
        if (in_vocabulary("head ends", t.lower)) break;
        const auto parts = hyphen_parts(t.lower);
        if (modifiers) {
            for (const auto& part : parts) out.push_back(normalise_word(part));
            continue;
        }
        if (last_hyphenated) out.pop_back();
        last_hyphenated = parts.size() > 1;
        out.push_back(normalise_word(last_hyphenated ? parts.back() : t.lower));
    }
    return out;
}

bool any_in(const std::vector<std::string>& words, std::string_view member) {
    return std::any_of(words.begin(), words.end(), [&](const std::string& w) { return in_vocabulary(member, w); });
}

}  // namespace

bool is_change_word(std::string_view word) {
    static const std::vector<std::string_view> stems = vocabulary_words("change stems");
    if (in_vocabulary("change words", word)) return true;
    return std::any_of(stems.begin(), stems.end(), [&](std::string_view s) { return word.starts_with(s); });
}

std::vector<StatedKind> read_value_kinds(const Tokens& tokens) {
    std::vector<StatedKind> out(tokens.size());
    for (size_t i = 0; i < tokens.size(); ++i)
        if (tokens[i].kind == TokenKind::Number || tokens[i].kind == TokenKind::Group) out[i] = kind_at(tokens, i);
    // A run of numbers ("3, 8 and 5 days") takes the time of its last one.
    for (size_t i = tokens.size(); i-- > 0;) {
        if (tokens[i].kind != TokenKind::Number || out[i].kind != ValueKind::duration) continue;
        size_t k = i;
        while (k >= 2) {
            size_t sep = k - 1;
            if (!is_token(tokens, sep, ",", "and")) break;
            size_t prev = sep - 1;
            if (is_token(tokens, sep, "and") && prev > 0 && is_token(tokens, prev, ",")) --prev;
            if (tokens[prev].kind != TokenKind::Number || out[prev].kind != ValueKind::plain || !out[prev].unit.empty())
                break;
            out[prev].kind = ValueKind::duration;
            out[prev].unit = out[i].unit;
            k = prev;
        }
    }
    return out;
}

namespace {

InputKinds read_input_kinds(const core::InputSpec& input) {
    InputKinds k;
    const std::string meaning = lower_text(input.meaning);
    std::vector<std::string> remarks;
    const std::string main = without_remarks(meaning, remarks);
    // The words of the meaning's head, or of the symbol, name its kinds.
    const std::vector<std::string> head = head_of(main);
    // A symbol's parts up to "per", as a head ends there ("runs_per_period"
    // is a number of runs, no period).
    std::vector<std::string> symbol = symbol_parts(input.symbol);
    symbol.erase(std::ranges::find(symbol, "per"), symbol.end());
    auto names = [&](std::string_view member) { return any_in(head, member) || any_in(symbol, member); };
    k.count = main.starts_with("number of");
    k.fraction = names("fraction meaning") || contains(main, "in percent");
    // A value or a worth that opens the meaning ("value of each item",
    // "value matrix") is one of money too; after another word ("demand
    // values", "target value") it is not.
    const std::vector<std::string> money_head = head_of(main, false);
    k.money = any_in(money_head, "money meaning") || any_in(symbol, "money meaning");
    k.written_money = !k.money && !money_head.empty() && in_vocabulary("money openers", money_head.front());
    k.money = k.money || k.written_money;
    k.duration = names("duration meaning");
    const Tokens main_tokens = tokenize_question(main);
    std::vector<std::string> main_words;
    bool per_time = false;
    for (size_t i = 0; i < main_tokens.size(); ++i) {
        if (main_tokens[i].kind == TokenKind::Word) main_words.push_back(normalise_word(main_tokens[i].lower));
        // "standard deviation of the service time", but not "per unit time".
        if (main_tokens[i].lower == "time" && !(i > 0 && main_tokens[i - 1].lower == "unit")) k.duration = true;
        // "per" and a unit of time, a period or unit time says a rate; the
        // first other thing after "per" is what the input is per ("order" of
        // "fixed cost per order").
        if (main_tokens[i].lower != "per" || !is_word(main_tokens, i + 1)) continue;
        const std::string& next = main_tokens[i + 1].lower;
        if (is_token(main_tokens, i + 1, "period", "periods") || time_unit_word(next, false) ||
            (next == "unit" && is_token(main_tokens, i + 2, "time")))
            per_time = true;
        else if (k.per.empty() && !time_unit_word(next, true) && !is_token(main_tokens, i + 2, "time"))
            k.per = normalise_word(next);
    }
    // "1 = benefit, -1 = cost": a number, "=" and a word, twice or more.
    for (size_t i = 0; i + 2 < main_tokens.size(); ++i)
        if (main_tokens[i].kind == TokenKind::Number && main_tokens[i + 1].lower == "=" &&
            main_tokens[i + 2].kind == TokenKind::Word)
            k.codes.push_back(main_tokens[i].value);
    if (k.codes.size() < 2) k.codes.clear();
    for (const auto& w : main_words)
        if (in_vocabulary("event rates", w) && std::ranges::find(k.events, w) == k.events.end()) k.events.push_back(w);
    k.rate = per_time || any_in(main_words, "rate meaning");
    k.per_time = k.rate && (per_time || !k.events.empty());
    k.of_one = k.per_time && (contains(meaning, " of each ") || contains(meaning, " of one "));
    k.per_thing_only = !k.per.empty() && !per_time;
    k.limit = any_in(main_words, "limit meaning");
    // The meaning's words, its remarks' too.
    std::vector<std::string> raw;
    for (const Token& t : tokenize_question(meaning))
        if (t.kind == TokenKind::Word) raw.push_back(t.lower);
    // Remarks count here: "demand slope (price drop per unit)".
    k.change = std::any_of(raw.begin(), raw.end(), [](const std::string& w) { return is_change_word(w) || w == "slope"; });
    // The ends of a range: "lowest possible demand", "left end of the interval".
    if (any_in(main_words, "end words")) {
        k.low_end = any_in(main_words, "low words");
        k.high_end = any_in(main_words, "high words");
    }
    // Remarks add kinds by their own heads: "(a probability, or a mean
    // wait ...)", "(price at zero quantity)", "(currency)", "(0.2 = 20%)".
    // A remark that is a formula ("arrival rate x mean holding time") says
    // how the input is made, not what it is.
    for (const auto& remark : remarks) {
        if (contains(remark, "%")) k.fraction = true;
        if (contains(remark, " x ") || contains(remark, "/") || contains(remark, "=")) continue;
        // Each part of the remark, cut at "," and " or ", by its own head.
        std::string parts = remark;
        for (size_t at = parts.find(" or "); at != std::string::npos; at = parts.find(" or ", at))
            parts.replace(at, 4, 1, ',');
        for (std::string_view text : split_views(parts, ',')) {
            const auto part = head_of(text);
            k.fraction = k.fraction || any_in(part, "fraction meaning");
            k.money = k.money || any_in(part, "money meaning");
            k.duration = k.duration || (any_in(part, "duration meaning") && !any_in(part, "money meaning"));
        }
    }
    if (k.count) k.money = k.fraction = k.duration = k.rate = false;
    k.measure = any_in(main_words, "measure meaning") && !k.count && !k.money && !k.rate &&
                std::none_of(raw.begin(), raw.end(),
                             [](const std::string& w) { return in_vocabulary("counted things", normalise_word(w)); });
    // A weight of a criterion or of importance is a share, never a measure.
    k.measures = any_in(content_words(input.meaning), "measures meaning") &&
                 !any_in(content_words(input.meaning), "importance words");
    if (k.measure) k.length_power = any_in(main_words, "volume meaning") ? 3 : any_in(main_words, "length meaning") ? 1 : 0;
    for (size_t i = 0; i + 1 < raw.size(); ++i)
        if (raw[i] == "no" || raw[i] == "without") k.ruled_out = normalise_word(raw[i + 1]);
    // "holding cost as a fraction of the unit price": a fraction, whatever
    // its head says.
    if (contains(main, "as a fraction") || contains(main, "as a percentage")) {
        k.money = k.duration = k.rate = false;
        k.fraction = true;
    }
    return k;
}

}  // namespace

InputKinds input_kinds(const core::InputSpec& input) {
    // Read again for every candidate of every question: kept by symbol and
    // meaning.
    return kept_result(input.symbol + '\n' + input.meaning, [&] { return read_input_kinds(input); });
}

bool per_other_thing(const StatedKind& stated, const InputKinds& kinds) {
    return !stated.per.empty() && !kinds.per.empty() &&
           in_vocabulary("order words", stated.per) != in_vocabulary("order words", kinds.per);
}

bool takes_value(const InputKinds& kinds, ValueKind kind, double value) {
    if (kind == ValueKind::plain && kinds.fraction && !kinds.money && !kinds.duration && !kinds.rate)
        return value >= 0 && value <= 1;
    return takes_kind(kinds, kind);
}

bool takes_kind(const InputKinds& kinds, ValueKind kind) {
    switch (kind) {
        case ValueKind::plain: return true;
        case ValueKind::money: return kinds.money;
        // A percentage is a share, or a rate that is one ("a growth rate of
        // 5%"); a rate of things per unit of time (an arrival rate, a
        // demand) is never one.
        case ValueKind::percent: return kinds.fraction || (kinds.rate && !kinds.per_time);
        case ValueKind::duration: return kinds.duration;
        case ValueKind::rate: return kinds.rate;
    }
    return false;
}

std::string_view kind_phrase(ValueKind kind) {
    // In the order of ValueKind.
    static constexpr std::string_view kPhrases[] = {"a number", "an amount of money", "a percentage", "a time",
                                                    "a rate"};
    return kPhrases[static_cast<size_t>(kind)];
}

std::optional<size_t> change_before(const Tokens& tokens, size_t token) {
    const bool percent = is_token(tokens, token + 1, "%");
    bool by = false;
    size_t k = token;
    while (k > 0 && tokens[k - 1].kind == TokenKind::Word && in_vocabulary("change fillers", tokens[k - 1].lower)) {
        by = by || tokens[k - 1].lower == "by";
        --k;
    }
    if (k > 0 && is_word(tokens, k - 1) && is_change_word(tokens[k - 1].lower) &&
        (!is_token(tokens, k - 1, "up", "down") || by || percent))
        return k - 1;
    const size_t after = token + (percent ? 2 : 1);
    if (is_word(tokens, after) && !is_token(tokens, after, "up", "down") && is_change_word(tokens[after].lower))
        return token;
    // A percentage more or less than something ("30% higher", "10% fewer").
    if (percent && is_word(tokens, after) && in_vocabulary("change comparatives", tokens[after].lower)) return token;
    return std::nullopt;
}

size_t share_end(const Tokens& tokens, const std::vector<StatedKind>& kinds, size_t token) {
    size_t k = token + 3;
    for (size_t words = 0; k < tokens.size() && words < 6; ++k, ++words) {
        const Token& t = tokens[k];
        if (t.kind == TokenKind::Word && !is_phrase_end_word(t.lower)) continue;
        if (t.kind == TokenKind::Number && kinds[k].kind == ValueKind::money) continue;
        if (t.kind == TokenKind::Symbol && k + 1 < tokens.size() && kinds[k + 1].kind == ValueKind::money) continue;
        break;
    }
    return k;
}

std::optional<std::vector<std::string>> share_words(const Tokens& tokens, const std::vector<StatedKind>& kinds,
                                                    size_t token) {
    if (!is_token(tokens, token + 2, "of")) return std::nullopt;
    std::vector<std::string> words;
    for (size_t k = token + 3; k < share_end(tokens, kinds, token); ++k)
        if (tokens[k].kind == TokenKind::Word && !is_stop_word(tokens[k].lower))
            words.push_back(normalise_word(tokens[k].lower));
    return words;
}

std::string input_label(const core::InputSpec& input) {
    std::vector<std::string> remarks;
    std::string main = trim_white(without_remarks(lower_text(input.meaning), remarks));
    size_t from = 0;
    for (std::string_view lead : {"number of ", "standard deviation of "})
        if (main.starts_with(lead)) from = lead.size();
    size_t cut = main.size();
    // An end not found is at npos, past every other.
    for (std::string_view end : {" per ", " in ", " of ", ",", " for ", " to ", " at ", " as "})
        cut = std::min(cut, main.find(end, from));
    main = trim_white(main.substr(0, cut));
    if (main.starts_with("the ")) main = main.substr(4);
    // A remark taken out of the middle leaves two spaces ("backorder
    // (shortage) cost").
    for (size_t at = main.find("  "); at != std::string::npos; at = main.find("  ", at)) main.erase(at, 1);
    return main.empty() ? input.symbol : main;
}

}  // namespace qz::ask
