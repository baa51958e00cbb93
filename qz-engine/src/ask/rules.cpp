// Words that rule a reading out: units of time, counts of servers, constant
// service, queue notation, the column player and payoffs to them; the
// values of the models' assumptions the question says, judged against the
// capabilities' declared assumptions (models.h) by model_fit.
#include "ask/rules.h"
#include "ask/vocabulary.h"

#include <algorithm>
#include <utility>

#include "ask/inputs.h"
#include "ask/kept.h"
#include "ask/scope.h"
#include "ask/words.h"
#include "core/units.h"
#include "text/join.h"

namespace qz::ask {

namespace {

// A count in words, kSeveralServers for a word that says "more than one"
// ("several", "multi"); an ordinal counts as many servers ("a second server"
// makes two), never machines ("the second machine").
std::optional<int64_t> count_word(std::string_view w) {
    if (in_vocabulary("several words", w)) return kSeveralServers;
    static const auto words = vocabulary_entries("count words");
    for (const auto& [word, n] : words)
        if (word == w) return n->as_int64();
    return std::nullopt;
}

// The whole number of at most six digits at `i`, unless a Symbol other than
// one of `after` stands right before it.
std::optional<int64_t> count_number(const Tokens& tokens, size_t i, std::string_view after) {
    const Token& t = tokens[i];
    if (t.kind != TokenKind::Number || !is_digits(t.text) || t.text.size() > 6) return std::nullopt;
    if (i > 0 && tokens[i - 1].kind == TokenKind::Symbol && !is_mark_of(tokens[i - 1], after)) return std::nullopt;
    return std::stoll(t.text);
}

struct Mention {
    std::string unit;
    bool rate = false;
};

// The unit of time a token states, with whether it is said as a rate: after
// "per", "a", "an", "every", "each" or "/", an adjective of time, a word of
// time right after a Number or a list (a duration), or a plural word of time
// after "in" ("in hours").
std::optional<Mention> mention_at(const Tokens& tokens, size_t i) {
    const Token& t = tokens[i];
    if (t.kind != TokenKind::Word) return std::nullopt;
    if (auto unit = time_adjective(t.lower)) return Mention{std::string(*unit), true};
    if (i == 0) return std::nullopt;
    const Token& before = tokens[i - 1];
    // A list of numbers followed by a word of time ("[3, 1, 4] minutes")
    // states durations as a number does.
    const bool after_number = before.kind == TokenKind::Number || before.kind == TokenKind::Group;
    const bool after_per = before.lower == "per" || before.text == "/";
    const bool after_article = is_token(tokens, i - 1, "a", "an", "every", "each");
    // "in hours", "in minutes": the unit a value is stated or asked in.
    const bool after_in = before.lower == "in" && t.lower.size() > 1 && t.lower.back() == 's';
    if (!after_number && !after_per && !after_article && !after_in) return std::nullopt;
    auto unit = time_unit_word(t.lower, after_number || after_per);
    if (!unit) return std::nullopt;
    if (after_in) return Mention{std::string(*unit), false};
    // "second" or "quarter" after an article names the next word's position
    // or share ("a second server", "a quarter of the jobs"), not a time.
    if (after_article && (*unit == "second" || *unit == "quarter") && is_word(tokens, i + 1) &&
        (tokens[i + 1].lower == "of" || (*unit == "second" && !is_phrase_end_word(tokens[i + 1].lower))))
        return std::nullopt;
    // "every 5 minutes" is a frequency said as a duration: a duration all the same.
    return Mention{std::string(*unit), !after_number};
}

// A notation in the tokens from `i`: Word "m", "/", Word "m"|"g"|"d", "/",
// a Number or a one-letter Word, and at most one more "/" place; none when
// more places follow.
std::optional<QueueNotation> notation_at(const Tokens& tokens, size_t i) {
    auto letter = [&](size_t k, std::string_view allowed) {
        return is_word(tokens, k) && tokens[k].lower.size() == 1 && allowed.find(tokens[k].lower[0]) != std::string_view::npos;
    };
    auto place = [&](size_t k) {
        if (k >= tokens.size() || tokens[k].after_space) return false;
        const Token& t = tokens[k];
        if (t.kind == TokenKind::Number) return is_digits(t.text);
        return letter(k, "cksn");
    };
    if (!letter(i, "m") || !is_mark(tokens, i + 1, "/") || !letter(i + 2, "mgd") || !is_mark(tokens, i + 3, "/") ||
        !place(i + 4))
        return std::nullopt;
    QueueNotation n;
    size_t last = i + 4;
    if (is_mark(tokens, i + 5, "/") && !tokens[i + 5].after_space && place(i + 6)) last = i + 6;
    // A last place that goes on past a mark glued to it: a further place
    // ("M/M/1/5/0", "M/M/1/∞/∞") writes a population or a discipline this
    // reader does not read, and "M/M/1/5–96" or "M/M/1/5-" is not read whole.
    if (last + 1 < tokens.size() && !tokens[last + 1].after_space && tokens[last + 1].kind == TokenKind::Symbol &&
        !is_mark_of(tokens[last + 1], ".,;:?!)"))
        return std::nullopt;
    for (size_t k = i; k <= last; ++k) {
        n.tokens.push_back(k);
        n.text += tokens[k].text;
        if (tokens[k].text != "/") n.parts.push_back(tokens[k].lower);
    }
    return n;
}

// The notations in a procedure's name and keywords ("m/m/1", "m/m/c/k"),
// read as a question's are.
std::vector<std::vector<std::string>> procedure_notations(const core::Procedure& procedure) {
    std::vector<std::vector<std::string>> out;
    // The notations of one text, kept: every question asks them of every capability.
    auto add = [&](std::string_view text) {
        const auto found = kept_shared(text, [&] {
            std::vector<std::vector<std::string>> notations;
            const Tokens tokens = tokenize_question(text);
            for (size_t i = 0; i < tokens.size(); ++i)
                if (auto n = notation_at(tokens, i)) notations.push_back(std::move(n->parts));
            return notations;
        });
        out.insert(out.end(), found->begin(), found->end());
    };
    add(procedure.name);
    for (const auto& k : procedure.keywords) add(k);
    return out;
}

// A count before what it counts, at token `i`: "two-server", "2-server",
// "3 servers", "three tellers", "single-server", "one clerk", "multi-server",
// "several agents", "5 machines", "2 identical machines", "two mechanics".
std::optional<CountFact> count_at(const Tokens& tokens, size_t i) {
    const Token& t = tokens[i];
    // The class of the word at `k`, after at most one word passed over; `last`
    // becomes the token of the word counted.
    auto counted = [&](size_t k, std::string& text, size_t& last) -> std::optional<std::string> {
        // A word on the next line is no noun of the count: a line's value is
        // not counted by the next line's label ("... (erlangs): 8\nTrunk lines").
        if (!is_word(tokens, k) || tokens[k].after_line_break) return std::nullopt;
        // The word passed over is an adjective of the count ("2 identical
        // machines") or a noun that says what kind ("3 ticket agents", "2 toll
        // booths"), never a unit ("a 3 km lane" is a length).
        const bool modifier = tokens[k].text == tokens[k].lower && !is_stop_word(tokens[k].lower) &&
                              !tokens[k].lower.ends_with("s") && !count_word(tokens[k].lower) &&
                              !core::parse_unit(tokens[k].text);
        for (size_t j = k; j <= k + (modifier ? 1 : 0) && is_word(tokens, j); ++j)
            if (auto c = counted_class(tokens[j].lower)) {
                for (size_t m = k; m <= j; ++m) text += " " + tokens[m].text;
                last = j;
                return c;
            }
        return std::nullopt;
    };
    // "Several" and ordinals count servers, never machines.
    auto several_fits = [&](int64_t n, const std::string& what) {
        return (n != kSeveralServers && !is_token(tokens, i, "second", "third", "fourth")) || what != "machine";
    };
    size_t last = i;
    if (t.kind == TokenKind::Word) {
        auto parts = hyphen_parts(t.lower);
        if (parts.size() == 2)
            if (auto c = counted_class(parts[1]))
                if (auto n = count_word(parts[0]); n && several_fits(*n, *c))
                    return CountFact{*n, *c, std::nullopt, t.text, i, i};
        std::string text = t.text;
        if (auto n = count_word(t.lower))
            if (auto c = counted(i + 1, text, last); c && several_fits(*n, *c))
                return CountFact{*n, *c, std::nullopt, text, i, last};
        return std::nullopt;
    }
    const auto n = count_number(tokens, i, "(,:;");  // not "$2 machines", "-3 servers"
    if (!n) return std::nullopt;
    std::string text = t.text;
    if (auto c = counted(i + 1, text, last)) return CountFact{*n, *c, i, text, i, last};
    if (is_mark(tokens, i + 1, "-") && !tokens[i + 1].after_space && is_word(tokens, i + 2))
        if (auto c = counted_class(tokens[i + 2].lower))
            return CountFact{*n, *c, i, t.text + "-" + tokens[i + 2].text, i, i + 2};
    // A line of a data block that labels the count with the plural noun it
    // counts ("booths open: 4", "servers: 3"): the label's first word, at
    // the start of its line, and at most one word after it before the ":".
    if (i >= 2 && is_mark(tokens, i - 1, ":") && (i + 1 >= tokens.size() || tokens[i + 1].after_line_break)) {
        for (size_t k = i - 1; k-- > 0 && k + 3 >= i;) {
            if (!is_word(tokens, k)) break;
            if (!tokens[k].after_line_break && k > 0) continue;
            const std::string& w = tokens[k].lower;
            if (w.ends_with('s'))
                if (auto c = counted_class(w)) return CountFact{*n, *c, i, written_span(tokens, k, i + 1), k, i};
            break;
        }
    }
    return std::nullopt;
}

// Whether the count `c` says how many go with each of other things a model
// counts ("one operator per machine", "two operators for each machine", "one
// operator runs each machine"), or with each of any things ("each lathe has
// one operator"): a ratio, no count of them. So many a shift or a day are a
// count, and so many a window are the servers of a window.
bool ratio_count(const Tokens& tokens, const CountFact& c) {
    const auto counted_at = [&](size_t k) {
        if (!is_word(tokens, k)) return false;
        const auto what = counted_class(tokens[k].lower);
        return what && *what != c.what;
    };
    size_t k = c.last + 1;
    if (is_word(tokens, k) && !is_stop_word(tokens[k].lower) && is_token(tokens, k + 1, "each", "every")) ++k;
    else if (is_token(tokens, k, "for", "at", "in", "on", "to") && is_token(tokens, k + 1, "each", "every")) ++k;
    if (is_token(tokens, k, "per", "each", "every")) {
        if (counted_at(k + 1)) return true;
        // So many for a count of any things ("one mechanic for every four
        // looms").
        if ((is_number(tokens, k + 1) || (is_word(tokens, k + 1) && count_word(tokens[k + 1].lower))) &&
            is_word(tokens, k + 2) && !is_stop_word(tokens[k + 2].lower) && !time_unit_word(tokens[k + 2].lower, true))
            return true;
    }
    // "Each lathe has one operator", "each of three wards has two nurses":
    // so many of each of several things.
    if (c.first < 3 || !is_token(tokens, c.first - 1, "has", "have", "with") || !is_word(tokens, c.first - 2) ||
        is_stop_word(tokens[c.first - 2].lower) || counted_class(tokens[c.first - 2].lower) == c.what)
        return false;
    size_t each = c.first - 3;
    if (each >= 2 && (is_number(tokens, each) || count_word(tokens[each].lower)) && is_token(tokens, each - 1, "of")) each -= 2;
    return is_token(tokens, each, "each", "every");
}

// Whether the question states the rate of each server ("served at 5 per
// hour by each clerk", "each agent handles 12 an hour", "each cashier rings
// up 20 an hour"): a number in the clause of "by each" and a server word, or
// after "each", a server word and its verb. There are several servers.
bool each_serving(const Tokens& tokens) {
    const auto number_within = [&](size_t from, size_t to) {
        for (size_t k = from; k < to && k < tokens.size(); ++k) {
            if (is_mark_of(tokens[k], ".?!;,")) return false;
            if (tokens[k].kind == TokenKind::Number) return true;
        }
        return false;
    };
    for (size_t i = 0; i + 1 < tokens.size(); ++i) {
        if (!is_token(tokens, i, "each", "every") || !is_word(tokens, i + 1) ||
            counted_class(tokens[i + 1].lower) != "server")
            continue;
        if (i > 0 && is_token(tokens, i - 1, "by")) {
            size_t from = i - 1;
            while (from > 0 && i - from < 8 && !is_mark_of(tokens[from - 1], ".?!;,")) --from;
            if (number_within(from, i)) return true;
        }
        if (is_word(tokens, i + 2) && number_within(i + 3, i + 7)) return true;
    }
    return false;
}

// Whether the count `c` counts a word that stands for the queue ("line")
// and a form of "share" stands before it, at most one word between ("share a
// single queue"), or among its words.
bool shared_queue(const Tokens& tokens, const CountFact& c) {
    const auto models = model_words_for(normalise_word(tokens[c.last].lower));
    if (std::find(models.begin(), models.end(), "queue") == models.end()) return false;
    for (size_t k = c.first > 1 ? c.first - 2 : 0; k <= c.last; ++k)
        if (tokens[k].lower.starts_with("shar")) return true;
    return false;
}

// Whether a word of the question is the noun (normalised) in either number:
// the stems of both agree ("press" and "presses", "loom" and "looms").
bool same_noun(std::string_view word, const std::string& noun) {
    return word_stem(normalise_word(word)) == word_stem(noun);
}

// Whether the question says the noun (normalised) serves: "each <noun>" or
// "every <noun>" with a serving word within the next three words, or with
// `rates` a number of things it does per unit of time within the next eight
// words of its clause ("each pharmacist fills 4 per hour", "each pharmacist
// fills prescriptions at an exponential rate of 8 per hour"), "<noun> ...
// each <serving word>" right after the count at `after`, or "all <nouns>
// are busy".
bool says_serves(const Tokens& tokens, const std::string& noun, size_t after, bool rates) {
    auto serving_within = [&](size_t from, size_t words) {
        bool other_process = false;  // "fails at 0.2 per hour", "repairs 1 per hour"
        for (size_t k = from; k < tokens.size() && k < from + (rates ? 8 : words); ++k) {
            if (is_mark_of(tokens[k], ".?!;") || (k >= from + words && is_mark(tokens, k, ","))) return false;
            if (k < from + words && is_word(tokens, k) && in_vocabulary("serving words", tokens[k].lower)) return true;
            other_process = other_process || (is_word(tokens, k) && !noun_of_verb(tokens[k].lower).empty());
            // The number may count what is done ("charges 2 cars an hour").
            const size_t per = k + (is_word(tokens, k + 1) && tokens[k + 1].lower.ends_with('s') &&
                                            !time_unit_word(tokens[k + 1].lower, false) &&
                                            !is_stop_word(tokens[k + 1].lower)
                                        ? 2
                                        : 1);
            if (rates && k > from && !other_process && tokens[k].kind == TokenKind::Number &&
                is_token(tokens, per, "per", "a", "an", "each") && is_word(tokens, per + 1) &&
                time_unit_word(tokens[per + 1].lower, false))
                return true;
        }
        return false;
    };
    // "4 pickers, each handling ...".
    size_t k = after + 1;
    if (is_mark(tokens, k, ",")) ++k;
    if (is_token(tokens, k, "each", "every") && serving_within(k + 1, 3))
        return true;
    for (size_t i = 0; i + 1 < tokens.size(); ++i) {
        if (is_token(tokens, i, "each", "every", "all") && is_word(tokens, i + 1) &&
            same_noun(tokens[i + 1].lower, noun) && serving_within(i + 2, 3))
            return true;
    }
    return false;
}

// Whether the count `c` is "one" in words before the noun that a serving
// verb follows, with a number within the next three words: the subject of a
// server's own rate ("one agent handles 12 an hour", "one clerk deals with
// 9 an hour"), said of each server rather than of how many there are.
bool one_serving(const Tokens& tokens, const CountFact& c) {
    if (c.count != 1 || c.number || c.last + 1 >= tokens.size() ||
        !in_vocabulary("serving words", tokens[c.last + 1].lower))
        return false;
    for (size_t k = c.last + 2; k < tokens.size() && k < c.last + 5; ++k) {
        if (is_mark_of(tokens[k], ".?!;,")) return false;
        if (tokens[k].kind == TokenKind::Number || tokens[k].kind == TokenKind::Group) return true;
    }
    return false;
}

// Whether the sentence of token `i` states a percentage.
bool share_in_sentence(const Tokens& tokens, size_t i) {
    size_t from = i;
    while (from > 0 && !is_mark_of(tokens[from - 1], ".?!;")) --from;
    for (size_t k = from; k < tokens.size() && !is_mark_of(tokens[k], ".?!;"); ++k)
        if (is_mark(tokens, k, "%") && k > 0 && tokens[k - 1].kind == TokenKind::Number) return true;
    return false;
}

// Whether the question says the noun (normalised) breaks down or fails:
// the noun, then a word of failure within the next four words of its
// sentence ("each running loom breaks down", "a forklift in use breaks
// down", "the looms fail").
bool says_fails(const Tokens& tokens, const std::string& noun) {
    for (size_t i = 0; i < tokens.size(); ++i) {
        if (!is_word(tokens, i) || !same_noun(tokens[i].lower, noun)) continue;
        for (size_t k = i + 1; k < tokens.size() && k <= i + 4; ++k) {
            if (is_mark_of(tokens[k], ".?!;")) break;
            if (is_word(tokens, k) && noun_of_verb(tokens[k].lower) == "failure") return true;
        }
    }
    return false;
}

// Whether a clause right after the count `c`, in its sentence and before
// another number, says its nouns do not do something: "who", "that",
// "which" or "but", then a word of negation within the next three words.
bool negated_after(const Tokens& tokens, const CountFact& c) {
    for (size_t k = c.last + 1; k < tokens.size() && k <= c.last + 6 && !is_mark_of(tokens[k], ".?!;") &&
                                tokens[k].kind != TokenKind::Number && !count_word(tokens[k].lower);
         ++k) {
        if (!is_token(tokens, k, "who", "that", "which", "but")) continue;
        for (size_t j = k + 1; j < tokens.size() && j <= k + 3 && !is_mark_of(tokens[j], ".?!;,"); ++j)
            if (is_word(tokens, j) && is_negation(tokens[j].lower)) return true;
        return false;
    }
    return false;
}

// A count of a noun of no known class that the question says serves or
// breaks down, at token `i`: a count in figures or words before the plural
// noun, past one word that says which ("4 pickers", "two grooming tables":
// servers; "5 looms", "eight forklifts": machines).
std::optional<CountFact> learned_count(const Tokens& tokens, size_t i) {
    const Token& t = tokens[i];
    std::optional<int64_t> n = count_number(tokens, i, "(,:");
    if (t.kind == TokenKind::Word && !is_token(tokens, i, "second", "third", "fourth")) n = count_word(t.lower);
    if (!n || *n < 1 || !is_word(tokens, i + 1) || tokens[i + 1].after_line_break) return std::nullopt;
    const auto plural = [&](size_t k) {
        const std::string& w = tokens[k].lower;
        return w.size() >= 4 && w.back() == 's' && !counted_class(w) && !is_stop_word(w);
    };
    const std::string& modifier = tokens[i + 1].lower;
    const bool modified = !plural(i + 1) && is_word(tokens, i + 2) && plural(i + 2) && modifier.back() != 's' &&
                          !is_stop_word(modifier) && !counted_class(modifier) && !time_unit_word(modifier, true) &&
                          !is_measure_word(modifier) && !is_money_word(modifier);
    const size_t last = modified ? i + 2 : i + 1;
    if (!plural(last)) return std::nullopt;
    const std::string noun = normalise_word(tokens[last].lower);
    std::string what;
    if (says_serves(tokens, noun, last, true) && !(i > 0 && is_mark(tokens, i - 1, ":"))) what = "server";
    else if (says_fails(tokens, noun)) what = "machine";
    else return std::nullopt;
    return CountFact{*n, std::move(what), t.kind == TokenKind::Number ? std::optional<size_t>(i) : std::nullopt,
                     t.text + " " + (modified ? tokens[i + 1].text + " " : "") + tokens[last].text, i, last};
}

// What the question's words of waiting say of arrivals: that they wait ("has
// to wait", "waiting time", "the wait in the queue", "waiting line"), or,
// negated, that they are lost ("no queueing", "cannot wait"), as they are
// when a waiting room has a number of chairs ("a waiting area with 5 chairs"):
// "wait", "lost" (whatever else is said of waiting) or nothing.
std::optional<std::string_view> read_waiting(const Tokens& tokens) {
    std::optional<std::string_view> out;
    for (size_t i = 0; i < tokens.size(); ++i) {
        if (!is_word(tokens, i)) continue;
        const std::string& w = tokens[i].lower;
        // Negated by a word of negation (models.h), or "without", among the
        // two words before ("no queueing", "cannot wait", "without waiting").
        // Only where nothing but a word with no content stands between them:
        // "who find no paper wait" negates the paper, not the waiting.
        const bool waiting = in_vocabulary("waiting words", w);
        auto negation = [&](size_t k) { return is_negation(tokens[k].lower) || tokens[k].lower == "without"; };
        const bool negated = waiting && i > 0 &&
                             (negation(i - 1) || (i > 1 && negation(i - 2) && is_stop_word(tokens[i - 1].lower)));
        // A share of arrivals served without waiting ("80% of calls get
        // answered without waiting") is a target on the chance of waiting,
        // said of a queue where others wait: no loss.
        if (waiting && negated && share_in_sentence(tokens, i)) continue;
        if (waiting) out = negated ? "lost" : out.value_or("wait");
        if ((w == "chairs" || w == "seats") && i > 0 && tokens[i - 1].kind == TokenKind::Number)
            for (size_t k = i > 6 ? i - 6 : 0; k < i; ++k)
                if (tokens[k].lower == "waiting") out = "lost";
    }
    return out;
}

std::vector<char> item_labels(const Tokens& tokens) {
    const size_t n = tokens.size();
    std::vector<char> out(n, 0);
    auto label_like = [&](size_t k) {
        const Token& t = tokens[k];
        if (t.kind != TokenKind::Word || char_count(t.text) > 4 || (k + 1 < n && is_mark_of(tokens[k + 1], "=:")))
            return false;
        return is_label_word(t) && is_letter(static_cast<unsigned char>(t.text[0]));
    };
    std::unordered_set<std::string> labels;
    for (size_t k = 1; k < n; ++k) {
        if (!label_like(k)) continue;
        size_t b = k - 1;
        if (is_mark(tokens, b, ",") && b > 0) --b;
        const bool after_item = tokens[b].kind == TokenKind::Word && is_item_noun(tokens[b].lower);
        const bool joined = (is_token(tokens, k - 1, "and", "or") || is_mark(tokens, k - 1, ",")) &&
                            k >= 2 && labels.count(tokens[k - 2].lower);
        if (after_item || joined) labels.insert(tokens[k].lower);
    }
    if (labels.empty()) return out;
    for (size_t k = 0; k < n; ++k)
        if (tokens[k].kind == TokenKind::Word && labels.count(tokens[k].lower) && label_like(k)) out[k] = 1;
    return out;
}

QuestionWords read_question_words(const Tokens& tokens) {
    QuestionWords q;
    bool least = false, most = false;
    for (const auto& w : question_words(tokens)) {
        std::string n = normalise_word(w);
        q.stems.emplace(word_stem(n), n);
        if (const std::string_view noun = noun_of_verb(w); !noun.empty()) q.stated.emplace(noun);
        const auto family = goal_family(n);
        if (!family.empty()) (family[0] == "minimize" ? least : most) = true;
        for (std::string_view member : family) q.stated.emplace(member);
        q.stated.insert(n);
        for (std::string_view model : model_words_for(n)) q.said.emplace(model);
        q.normalised.push_back(std::move(n));
    }
    q.said.insert(q.stated.begin(), q.stated.end());
    // Two words written apart say the word they make together ("set up":
    // setup, "stock out": stockout, "back order": backorder).
    for (size_t k = 0; k + 1 < tokens.size(); ++k) {
        const Token& a = tokens[k];
        const Token& b = tokens[k + 1];
        if (a.kind != TokenKind::Word || b.kind != TokenKind::Word || a.lower.size() < 2 || b.lower.size() < 2) continue;
        q.said.insert(normalise_word(a.lower + b.lower));
    }
    for (const auto& g : as_possible_goals(tokens)) {
        for (std::string_view member : goal_family(g)) q.said.emplace(member);
        (g == "minimum" ? least : most) = true;
        q.says_goal = true;
    }
    for (const auto& w : q.said) q.says_goal = q.says_goal || is_goal_word(w);
    if (least != most) q.goal = least ? "minimum" : "maximum";
    for (const Token& t : tokens) q.lower_text += (t.after_space && !q.lower_text.empty() ? " " : "") + t.lower;
    return q;
}

// Whether the number at `i` sizes the noun after it in a compound ("a
// 200-room hotel", "a 12-bed ward", "a 5-year-old machine"): joined by "-"
// to a word, with a word after, and no unit of time, money, percent or
// measure ("a 2-week lead time", "an 8-foot board", "a 10-kg box"), no
// "unit", and no count the question's counts read ("a 3-server bank").
// Such a number states no value of an input.
bool sizes_noun(const Tokens& tokens, size_t i, const QuestionFacts& f) {
    if (tokens[i].kind != TokenKind::Number || f.roles.of(i) != NumberRole::value || i + 3 >= tokens.size()) return false;
    if (!(is_mark(tokens, i + 1, "-") && !tokens[i + 1].after_space && is_word(tokens, i + 2) &&
          !tokens[i + 2].after_space && is_word(tokens, i + 3) && tokens[i + 3].after_space))
        return false;
    if (f.kinds[i].kind != ValueKind::plain) return false;
    if (std::any_of(f.counts.begin(), f.counts.end(), [&](const CountFact& c) { return c.number == i; })) return false;
    const auto parts = hyphen_parts(tokens[i + 2].lower);
    if (parts.empty()) return false;
    // An age ("5-year-old") whatever its unit.
    if (parts.size() == 2 && parts[1] == "old" && time_unit_word(parts[0], false)) return true;
    const std::string& w = parts[0];
    if (time_unit_word(w, true) || is_measure_word(w) || counted_class(w) || in_vocabulary("unsized nouns", w))
        return false;
    return !is_stop_word(w) && !core::parse_unit(w) && !core::parse_unit(tokens[i + 2].text);
}

std::vector<StatedNumber> read_stated_numbers(const Tokens& tokens, const QuestionFacts& f) {
    const size_t n = tokens.size();
    // The words of counts ("2 servers") and the labels of items are their
    // own, no number's.
    std::vector<char> counted_words = f.labels;
    for (const CountFact& c : f.counts)
        for (size_t k = c.first; k <= c.last && k < n; ++k) counted_words[k] = 1;
    // The letter that ends a name before ':' ("option C: 30") is the
    // name's, no input's symbol.
    for (size_t k = 1; k + 1 < n; ++k)
        if (tokens[k].kind == TokenKind::Word && char_count(tokens[k].text) <= 2 && is_mark(tokens, k + 1, ":") &&
            tokens[k - 1].kind == TokenKind::Word && !is_stop_word(tokens[k - 1].lower))
            counted_words[k] = 1;
    std::vector<StatedNumber> numbers;
    for (size_t t = 0; t < n; ++t) {
        if (tokens[t].kind != TokenKind::Number) continue;
        if (t > 0 && tokens[t - 1].text == "^") continue;
        StatedNumber s;
        s.token = t;
        s.unit = read_unit_after(tokens, n, t);
        s.percent = is_mark(tokens, t + 1, "%");
        s.change = change_before(tokens, t);
        const size_t skip = s.percent ? 1 : (s.unit ? s.unit->count : 0);
        s.context = context_words(tokens, t, skip, &counted_words);
        // A percentage is said of the words before it, or of the noun
        // right after it ("a 95% service level").
        s.before = context_words(tokens, t, n, &counted_words);
        for (size_t k = t + 2, taken = 0; k < n && taken < 3 && s.percent; ++k, ++taken) {
            if (tokens[k].kind != TokenKind::Word || is_phrase_end_word(tokens[k].lower)) break;
            std::string w = normalise_word(tokens[k].lower);
            if (!is_stop_word(w)) s.before.push_back(ContextWord{std::move(w), taken == 0 ? 1.5f : 0.5f});
        }
        numbers.push_back(std::move(s));
    }
    return numbers;
}

// The amounts said in a smaller unit of money ("40 cents", "60p") when the
// question also states one in a larger ("$1", "2 dollars"), with their note.
std::vector<std::pair<size_t, std::string>> read_smaller_money(const Tokens& tokens) {
    std::vector<std::pair<size_t, std::string>> out;
    std::string major;
    for (size_t i = 0; i + 1 < tokens.size() && major.empty(); ++i) {
        if (tokens[i + 1].kind != TokenKind::Number) continue;
        if (is_currency_sign(tokens, i)) major = tokens[i].text + tokens[i + 1].text;
        else if (i + 2 < tokens.size() && in_vocabulary("currency words", tokens[i + 2].lower) &&
                 !in_vocabulary("minor currency units", tokens[i + 2].lower))
            major = tokens[i + 1].text + " " + tokens[i + 2].text;
    }
    if (major.empty()) return out;
    for (size_t i = 0; i + 1 < tokens.size(); ++i) {
        const Token& unit = tokens[i + 1];
        // "p" is a unit only glued to its number ("60p").
        if (tokens[i].kind != TokenKind::Number || !in_vocabulary("minor currency units", unit.lower) ||
            (unit.lower == "p" && unit.after_space))
            continue;
        out.emplace_back(i, "'" + tokens[i].text + (unit.after_space ? " " : "") + unit.text + "' and '" + major +
                                "' are amounts in two units of money; state them in one unit");
    }
    return out;
}

}  // namespace

QuestionFacts read_question_facts(const Tokens& tokens) {
    QuestionFacts f;
    f.words = read_question_words(tokens);
    f.roles = read_number_roles(tokens);
    f.polynomial = read_written_polynomial(tokens);
    f.edges = read_written_edges(tokens);
    // The numbers of an edge list ("1-2, 1-3") are its nodes and weights, no
    // ranges.
    if (f.edges) {
        std::vector<size_t> nodes = f.edges->tokens;
        nodes.insert(nodes.end(), f.edges->endpoint_tokens.begin(), f.edges->endpoint_tokens.end());
        for (size_t k : nodes)
            if (tokens[k].kind == TokenKind::Number && f.roles.role[k] == NumberRole::range) f.roles.role[k] = NumberRole::value;
        std::erase_if(f.roles.spans, [&](const NumberSpan& span) {
            return std::any_of(span.numbers.begin(), span.numbers.end(),
                               [&](size_t k) { return std::find(nodes.begin(), nodes.end(), k) != nodes.end(); });
        });
    }
    f.kinds = read_value_kinds(tokens);
    std::optional<CountFact> one_server;
    // Whether anything breaks down: repairers then repair what does.
    const bool breaks = std::ranges::any_of(
        tokens, [](const Token& t) { return t.kind == TokenKind::Word && noun_of_verb(t.lower) == "failure"; });
    for (size_t i = 0; i < tokens.size(); ++i) {
        if (auto m = mention_at(tokens, i)) {
            f.all_rates = f.all_rates && m->rate;
            const bool known = std::any_of(f.time_units.begin(), f.time_units.end(),
                                           [&](const auto& u) { return u.first == m->unit; });
            if (!known) f.time_units.emplace_back(m->unit, m->rate ? "per " + m->unit : "in " + m->unit + "s");
        }
        // A number of a range, a bound or a name counts nothing ("3-4
        // machines", "up to 3 servers"), nor does a rate ("repairs 4
        // machines a week": how many per week, not how many there are).
        std::optional<CountFact> c = count_at(tokens, i);
        if (!c) c = learned_count(tokens, i);
        // A count in words after a bound ("more than two doctors") is no
        // count either.
        if (c && !c->number && bound_before(tokens, c->first)) c.reset();
        // A line the servers share is their queue, not a server ("two
        // mechanics share one line", "three tellers, one shared line").
        if (c && ((c->what == "server" && shared_queue(tokens, *c)) || ratio_count(tokens, *c))) c.reset();
        // Those a clause right after says do not do it ("three cashiers, who
        // never help at the window", "2 technicians restock shelves but never
        // fill prescriptions") are no servers.
        if (c && c->what == "server" && negated_after(tokens, *c)) c.reset();
        if (c && !(c->number && (f.roles.of(*c->number) != NumberRole::value ||
                                 f.kinds[*c->number].kind == ValueKind::rate))) {
            // Repairers the question says serve are servers ("two mechanics
            // ..., each mechanic services 3 cars per hour"), and so are those
            // that do so many things an hour where nothing breaks down ("two
            // crews ..., each crew unloads 2 an hour").
            if (c->what == "repairer" &&
                says_serves(tokens, normalise_word(tokens[c->last].lower), c->last, !breaks))
                c->what = "server";
            // "One agent handles 12 an hour" says what each server does;
            // it counts the servers only where no other count does ("...;
            // there are 4 agents").
            if (c->what == "server" && one_serving(tokens, *c)) {
                if (!one_server) one_server = std::move(c);
                continue;
            }
            if (!f.model.servers && c->what == "server") f.model.servers = c->count;
            f.counts.push_back(std::move(*c));
        }
    }
    if (one_server && !f.model.servers) {
        f.model.servers = 1;
        f.counts.push_back(std::move(*one_server));
    }
    {
        const auto [start, end] = asked_span(tokens);
        for (size_t i = 0; i + 1 < tokens.size(); ++i) {
            if (i >= start && i < end) continue;
            std::optional<int64_t> n = count_number(tokens, i, "(,:;");
            if (tokens[i].kind == TokenKind::Word) n = count_word(tokens[i].lower);
            // One word may stand between that says what kind ("three print
            // jobs").
            size_t at = i + 1;
            if (is_word(tokens, at) && !tokens[at].lower.ends_with('s') && is_word(tokens, at + 1) &&
                !is_stop_word(tokens[at].lower))
                ++at;
            const std::string& noun = at < tokens.size() ? tokens[at].lower : tokens[i].lower;
            if (!n || *n < 2 || *n == kSeveralServers || f.roles.of(i) != NumberRole::value || !is_word(tokens, at) ||
                noun.size() < 4 || !noun.ends_with('s'))
                continue;
            f.things.push_back(CountFact{*n, normalise_word(noun), i, written_span(tokens, i, at + 1), i, at});
        }
    }
    for (size_t i = 0; i < tokens.size(); ++i)
        if (sizes_noun(tokens, i, f)) f.roles.role[i] = NumberRole::name;
    f.model.notation = find_queue_notation(tokens);
    f.labels = item_labels(tokens);
    f.numbers = read_stated_numbers(tokens, f);
    f.smaller_money = read_smaller_money(tokens);
    // Rows of a table, among the numbers that no name, range, edge list or
    // queue notation holds. Read after the counts: a count written in a
    // row still counts.
    {
        std::vector<size_t> taken;
        if (f.edges) taken = f.edges->tokens;
        if (f.model.notation) taken.insert(taken.end(), f.model.notation->tokens.begin(), f.model.notation->tokens.end());
        read_table_rows(tokens, taken, f.roles);
    }
    f.model.said = read_model_values(tokens, f.words.lower_text, f.polynomial);
    // A bound written in words ("can't make more than 600 units") limits the
    // range of what is chosen, as one written on a variable does (a
    // constraint of a formula says its own facet).
    if (std::any_of(f.roles.spans.begin(), f.roles.spans.end(),
                    [](const NumberSpan& s) { return s.role == NumberRole::bound && !s.constraint; }))
        add_said_value(f.model.said, Facet::domain, "bounded");
    if (const auto servers = f.model.servers; servers == 1) add_said_value(f.model.said, Facet::servers, "one");
    else if (servers)
        add_said_value(f.model.said, Facet::servers, "many",
            "speaks of " + (servers == kSeveralServers ? std::string("several") : std::to_string(*servers)) + " servers");
    else if (each_serving(tokens))
        add_said_value(f.model.said, Facet::servers, "each");
    const auto waiting = read_waiting(tokens);
    if (waiting == "lost") add_said_value(f.model.said, Facet::waiting, "lost");
    read_sentence_signs(tokens, f.model.said);
    // Arrivals said to be lost, or a waiting room said to be limited, settle
    // the waiting room, whatever is said of waiting.
    if (!f.model.says(Facet::waiting, "lost") && waiting == "wait")
        add_said_value(f.model.said, Facet::waiting, "wait");
    // "Q = [[...]]", "c = [...]", "lam = 3": a short symbol, "=" and a value;
    // or "is" and a bracketed value, past "the" and a noun of its form ("Q is
    // the matrix [[...]]", "c is the zero vector [0, 0]").
    const auto said_bracketed = [&](size_t k) -> bool {
        if (!is_token(tokens, k, "is")) return false;
        ++k;
        if (is_token(tokens, k, "the")) ++k;
        for (size_t words = 0; words < 2 && k < tokens.size() && tokens[k].kind == TokenKind::Word; ++words, ++k)
            if (in_vocabulary("form nouns", tokens[k].lower)) {
                ++k;
                break;
            }
        return k < tokens.size() && tokens[k].kind == TokenKind::Group;
    };
    for (size_t i = 0; i + 2 < tokens.size(); ++i) {
        const Token& t = tokens[i];
        if (t.kind != TokenKind::Word || t.text.size() > 3) continue;
        if (said_bracketed(i + 1)) {
            if (std::find(f.labelled_symbols.begin(), f.labelled_symbols.end(), t.text) == f.labelled_symbols.end())
                f.labelled_symbols.push_back(t.text);
            continue;
        }
        if (!is_mark(tokens, i + 1, "=")) continue;
        if (tokens[i + 2].kind != TokenKind::Group && tokens[i + 2].kind != TokenKind::Number) continue;
        // Not a side of an equation: "x1 + x3 = 1" gives x3 no value.
        auto operator_at = [&](size_t k) { return k < tokens.size() && is_mark_of(tokens[k], "+-*/^"); };
        if ((i > 0 && (operator_at(i - 1) || tokens[i - 1].kind == TokenKind::Number)) || operator_at(i + 3)) continue;
        if (std::find(f.labelled_symbols.begin(), f.labelled_symbols.end(), t.text) == f.labelled_symbols.end())
            f.labelled_symbols.push_back(t.text);
    }
    // Two matrices of one shape, each said as payoffs in the words of its
    // clause before it ("Firm 1's payoffs: [[...]]; payoffs to firm 2 in the
    // same layout: [[...]]"), or the second right after the first ("... are
    // [[...]] and firm 2's are [[...]]"): a payoff for each player, the
    // column player's among them.
    {
        std::vector<std::pair<long, long>> shapes;
        std::optional<size_t> last;  // the last matrix said as payoffs
        for (size_t i = 0; i < tokens.size(); ++i) {
            if (tokens[i].kind != TokenKind::Group || !tokens[i].text.starts_with("[[")) continue;
            bool payoffs = last && i - *last <= 6;
            for (size_t k = i; k-- > 0 && tokens[k].kind != TokenKind::Group && !is_mark_of(tokens[k], ".?!;");)
                payoffs = payoffs || tokens[k].lower.starts_with("payoff");
            if (!payoffs) continue;
            last = i;
            shapes.emplace_back(std::ranges::count(tokens[i].text, '['), std::ranges::count(tokens[i].text, ','));
        }
        for (size_t a = 0; a < shapes.size(); ++a)
            for (size_t b = a + 1; b < shapes.size(); ++b)
                if (shapes[a] == shapes[b]) add_said_value(f.model.said, Facet::payoffs, "column");
    }
    auto [start, end] = asked_span(tokens);
    for (size_t i = 0; i + 1 < tokens.size(); ++i) {
        // Two words that name the column player of a game: "column player",
        // "player B", "second player" (the vocabulary's "column player words").
        if (!in_vocabulary("column player words", tokens[i].lower + " " + tokens[i + 1].lower)) continue;
        if (i >= start && i < end) {
            f.model.column_player = true;
            continue;
        }
        // "payoffs to the column player", "the payoff matrix for player B".
        for (size_t k = i > 4 ? i - 4 : 0; k < i; ++k)
            if (tokens[k].lower.starts_with("payoff")) add_said_value(f.model.said, Facet::payoffs, "column");
    }
    return f;
}

std::optional<std::string> mixed_time_note(const QuestionFacts& facts) {
    if (facts.time_units.size() < 2) return std::nullopt;
    std::vector<std::string> said;
    for (const auto& unit : facts.time_units) said.push_back(unit.second);
    return std::string("the question gives ") + (facts.all_rates ? "rates " : "values ") +
           text::join_listing(said, " and ") + "; state them in one unit";
}

std::optional<QueueNotation> find_queue_notation(const Tokens& tokens) {
    for (size_t i = 0; i < tokens.size(); ++i)
        if (auto n = notation_at(tokens, i)) return n;
    return std::nullopt;
}

bool has_notation(const core::Procedure& procedure) { return !procedure_notations(procedure).empty(); }

bool notation_fits(const core::Procedure& procedure, const QueueNotation& notation, bool exact) {
    for (const auto& own : procedure_notations(procedure)) {
        if (own.size() != notation.parts.size()) continue;
        bool fits = true;
        // Each place equal, or a letter c or k of the procedure for digits.
        for (size_t p = 0; p < own.size() && fits; ++p)
            fits = own[p] == notation.parts[p] ||
                   (!exact && (own[p] == "c" || own[p] == "k") && is_digits(notation.parts[p]));
        // "m/m/c/c" takes one count in both places.
        if (fits && !exact && own.size() == 4 && own[2] == own[3] && notation.parts[2] != notation.parts[3]) fits = false;
        if (fits) return true;
    }
    return false;
}

const core::InputSpec* count_input(const core::Procedure& procedure, std::string_view what) {
    auto counting = [&](std::string_view w) -> const core::InputSpec* {
        for (const auto& in : procedure.inputs) {
            if (classify(in) != InputClass::scalar || !input_kinds(in).count) continue;
            const auto words = content_words(in.meaning);
            if (std::find(words.begin(), words.end(), w) != words.end()) return &in;
        }
        return nullptr;
    };
    if (const core::InputSpec* in = counting(what)) return in;
    if (what == "server" && !counting("repairer")) return counting("machine");
    return nullptr;
}

bool ModelWords::says(Facet facet, std::string_view value) const {
    return std::any_of(said.begin(), said.end(), [&](const SaidValue& v) { return v.facet == facet && v.value == value; });
}

ModelFit model_fit(const core::Procedure& procedure, const QuestionFacts& facts, const std::optional<std::string>& target) {
    ModelFit fit;
    const ModelWords& m = facts.model;
    // The facets said, in the order the question's values were read; each
    // facet judged once, at its first value, over all the values said of it.
    for (const SaidValue& first : m.said) {
        const Facet facet = first.facet;
        std::vector<const SaidValue*> said;
        for (const SaidValue& v : m.said)
            if (v.facet == facet) said.push_back(&v);
        if (said.front() != &first) continue;
        const auto admits = admitted_values(procedure.key, facet);
        if (!admits) {
            // An exclusive value rules out every capability that does not
            // declare the facet.
            for (const SaidValue* v : said)
                if (const ValueWords* w = value_words(facet, v->value); w && w->exclusive && !fit.ruled_out)
                    fit.ruled_out = "the question " + v->text + ", and " + procedure.name + " " + std::string(w->held);
            continue;
        }
        auto admitted = [&](const SaidValue* v) { return std::find(admits->begin(), admits->end(), v->value) != admits->end(); };
        const size_t fitting = static_cast<size_t>(std::count_if(said.begin(), said.end(), admitted));
        if (fitting == 0) {
            if (!fit.ruled_out) {
                const ValueWords* own = value_words(facet, admits->front());
                fit.ruled_out = "the question " + said.front()->text + ", and " + procedure.name + " " +
                                (own ? std::string(own->held) : std::string("assumes otherwise"));
            }
            continue;
        }
        if (fitting < said.size()) {
            fit.unsettled = true;
            fit.named = true;
            continue;
        }
        for (const SaidValue* v : said)
            if (const ValueWords* w = value_words(facet, v->value)) {
                fit.named = fit.named || w->naming == Naming::names;
                fit.named_by_phrase = fit.named_by_phrase || (w->naming == Naming::names && v->phrase);
                fit.stands_in = fit.stands_in || w->naming == Naming::stands_in;
            }
    }
    // The column player's result, where the capability's asked output is
    // the row player's.
    if (!fit.ruled_out && m.column_player && target &&
        std::any_of(procedure.inputs.begin(), procedure.inputs.end(),
                    [](const core::InputSpec& in) { return contains(lower_text(in.meaning), "row player"); }))
        for (const auto& o : procedure.outputs)
            if (o.symbol == *target && !contains(lower_text(o.meaning), "column"))
                fit.ruled_out = "the question asks for the column player's result, and " + o.symbol + " of " +
                                procedure.name + " is the row player's";
    if (fit.ruled_out) return ModelFit{fit.ruled_out};
    fit.stands_in = fit.stands_in || fit.named;
    return fit;
}

bool named_by_model_words(const core::Procedure& procedure, const QuestionFacts& facts) {
    return model_fit(procedure, facts).named;
}

}  // namespace qz::ask
