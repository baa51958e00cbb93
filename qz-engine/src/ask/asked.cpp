// Finding the asked output of a procedure capability.
#include "ask/asked.h"

#include <algorithm>

#include "ask/kept.h"
#include "ask/kinds.h"
#include "ask/lexicon.h"
#include "ask/models.h"
#include "ask/scope.h"
#include "ask/vocabulary.h"
#include "ask/words.h"
#include "text/join.h"

namespace qz::ask {

namespace {

// The word set of an output: the content words of its meaning, the
// normalised "_"-parts of its lower-cased symbol and the whole lower-cased
// symbol normalised.
std::shared_ptr<const std::unordered_set<std::string>> output_words(const core::OutputSpec& output) {
    return kept_shared(output.symbol + '\n' + output.meaning, [&] {
        std::unordered_set<std::string> set;
        for (auto& w : content_words(output.meaning)) set.insert(std::move(w));
        for (auto& p : symbol_parts(output.symbol)) set.insert(std::move(p));
        set.insert(output_symbol_word(output));
        return set;
    });
}

// Of the outputs `eligible` takes, those whose words (output_words) hold
// the most of `words` (each counted as often as it appears), none holding
// none; in order, and that count in `best_count`.
template <class Words, class Eligible>
std::vector<std::string> most_named(const core::Procedure& procedure, const Words& words, Eligible eligible,
                                    size_t* best_count = nullptr) {
    std::vector<std::string> tied;
    size_t best = 0;
    for (const auto& o : procedure.outputs) {
        if (!eligible(o)) continue;
        const auto set_held = output_words(o);
        const auto& set = *set_held;
        size_t n = 0;
        for (const auto& w : words) n += set.count(w);
        if (n == 0 || n < best) continue;
        if (n > best) tied.clear();
        best = n;
        tied.push_back(o.symbol);
    }
    if (best_count) *best_count = best;
    return tied;
}

// The one output `most_named` gives, or nothing.
std::optional<std::string> only(const std::vector<std::string>& symbols) {
    if (symbols.size() == 1) return symbols.front();
    return std::nullopt;
}

bool any_output(const core::OutputSpec&) { return true; }

// Takes the outputs among `symbols`.
auto among(const std::vector<std::string>& symbols) {
    return [&symbols](const core::OutputSpec& o) {
        return std::find(symbols.begin(), symbols.end(), o.symbol) != symbols.end();
    };
}

// Takes the outputs whose words hold `key`, of those at `positions` (every
// output when there are none).
auto holding(const core::Procedure& procedure, const std::string& key, const std::vector<size_t>& positions) {
    return [&procedure, key, positions](const core::OutputSpec& o) {
        const auto at = static_cast<size_t>(&o - procedure.outputs.data());
        return output_words(o)->count(key) > 0 &&
               (positions.empty() || std::find(positions.begin(), positions.end(), at) != positions.end());
    };
}

// Whether a word is a probability or a share ("chance", "fraction"), or a
// share alone ("fraction", "proportion": of a base, not of an event).
bool probability_word(const std::string& w) {
    return w == "probability" || std::ranges::count(model_words_for(w), "probability") > 0;
}
bool share_word(const std::string& w) {
    const auto models = model_words_for(w);
    return std::ranges::count(models, "share") + std::ranges::count(models, "fraction") > 0;
}

// Whether a normalised word is a serving word in any inflection ("served",
// "treated"), or says being served in any way, a server too ("with an
// officer"); neither says waiting.
bool says_serving(const std::string& w) {
    static const std::unordered_set<std::string> stems = [] {
        std::unordered_set<std::string> out;
        for (std::string_view v : vocabulary_words("serving words")) out.insert(word_stem(v));
        return out;
    }();
    return !says_waiting(w) && stems.count(word_stem(w)) > 0;
}
bool says_served(const std::string& w) { return says_serving(w) || (!says_waiting(w) && in_vocabulary("server words", w)); }

// Whether the asked span joins waiting and being served with "or" ("waiting
// or being served", "in the queue or in service", "being served or
// waiting", "waiting or with an officer"), or puts being served right after
// waiting ("queueing and being served"): what is asked is of the whole
// system.
bool read_asks_waiting_or_served(const Tokens& tokens) {
    auto [start, end] = asked_span(tokens);
    end = std::min(end, tokens.size());
    // Whether a word within three before `from` (`step` -1) or after it
    // (`step` 1), in its clause, holds.
    const auto near = [&](size_t from, int step, auto&& holds) {
        size_t i = from;
        for (int n = 0; n < 3; ++n) {
            if (step < 0 ? i <= start : i + 1 >= end) return false;
            i = step < 0 ? i - 1 : i + 1;
            if (tokens[i].kind != TokenKind::Word) return false;
            if (holds(normalise_word(tokens[i].lower))) return true;
        }
        return false;
    };
    for (size_t j = start; j < end; ++j) {
        if (is_token(tokens, j, "or") && ((near(j, -1, says_waiting) && near(j, 1, says_served)) ||
                                          (near(j, -1, says_served) && near(j, 1, says_waiting))))
            return true;
        // "queueing and being served", "waiting plus service": the two
        // states side by side, one after the other.
        if (is_token(tokens, j, "and", "plus") && j > start && is_word(tokens, j - 1) &&
            says_waiting(normalise_word(tokens[j - 1].lower))) {
            const size_t k = is_token(tokens, j + 1, "being") ? j + 2 : j + 1;
            if (k < end && is_word(tokens, k) && says_serving(normalise_word(tokens[k].lower))) return true;
        }
    }
    return false;
}
bool asks_waiting_or_served(const Tokens& tokens) {
    return kept_result(question_key(tokens), [&] { return read_asks_waiting_or_served(tokens); });
}

// Whether a served word at `i` is negated ("unable to serve", "cannot be
// served", "fail to serve"): a negation or a word of failing within the two
// words before it.
bool negated_served(const Tokens& tokens, size_t i, size_t start) {
    if (!says_serving(normalise_word(tokens[i].lower))) return false;
    for (size_t k = i; k > start && k + 3 > i; --k)
        if (is_negation(tokens[k - 1].lower) || in_vocabulary("failing words", tokens[k - 1].lower)) return true;
    return false;
}

// The content words of the whole asked span, normalised; with `counting`,
// less "how" and "many" and with the model's words they stand for. Waiting
// or being served is being in the system.
std::unordered_set<std::string> asked_span_words(const Tokens& tokens, bool counting) {
    auto [start, end] = asked_span(tokens);
    std::unordered_set<std::string> words;
    const bool in_system = asks_waiting_or_served(tokens);
    if (in_system) words.emplace("system");
    for (size_t i = start; i < end && i < tokens.size(); ++i) {
        if (tokens[i].kind != TokenKind::Word) continue;
        for (const auto& part : hyphen_parts(token_word(tokens[i]))) {
            std::string w = normalise_word(part);
            if (is_stop_word(w) || is_neutral_asked_word(w)) continue;
            if (in_system && (says_waiting(w) || says_served(w))) continue;
            // Not being served is going short ("unserved": unmet demand).
            if (negated_served(tokens, i, start)) w = "unserved";
            if (counting) {
                if (w == "many") continue;  // "how" is a stop word
                // The unit a count is for names nothing counted ("how many
                // filters should each order be for").
                if (i > start && is_token(tokens, i - 1, "each", "per", "every")) continue;
                for (std::string_view model : model_words_for(w)) words.emplace(model);
                // Two words written apart stand for what the word they make
                // stands for ("run out": runout, going short).
                if (i + 1 < end && is_word(tokens, i + 1))
                    for (std::string_view model : model_words_for(normalise_word(tokens[i].lower + tokens[i + 1].lower)))
                        words.emplace(model);
            }
            words.insert(std::move(w));
        }
    }
    return words;
}

// The output among tied ones that the asked words name best: the only one,
// the primary output when it is one of them, else the one output whose
// meaning's head ends with the head word (the others are named only by a
// part of their symbol, "path" of path_unique), else, given the question's
// tokens, the one that the content words of the whole asked span name most
// ("the mean time in the system": W over Wq, whose meanings both end with
// "time"); nothing when two stay level.
std::optional<std::string> break_tie(const core::Procedure& procedure, const std::vector<std::string>& tied,
                                     const std::string& head, const Tokens* span = nullptr) {
    if (tied.size() == 1) return tied.front();
    // A word that asks of a dimension ("how long should the field be") asks
    // for the output whose symbol is that dimension (the length, not the
    // area its unit is measured in), before the primary output.
    if (in_vocabulary("asked only words", head)) {
        std::vector<std::string> by_symbol;
        const auto models = model_words_for(head);
        for (const auto& o : procedure.outputs)
            if (among(tied)(o) && std::ranges::count(models, output_symbol_word(o)) > 0) by_symbol.push_back(o.symbol);
        if (auto chosen = only(by_symbol)) return chosen;
    }
    if (std::find(tied.begin(), tied.end(), procedure.primary) != tied.end()) return procedure.primary;
    std::vector<std::string> by_meaning;
    for (const auto& o : procedure.outputs) {
        if (!among(tied)(o)) continue;
        const auto words = meaning_head(o.meaning);
        if (!words.empty() && words.back() == head) by_meaning.push_back(o.symbol);
    }
    if (auto chosen = only(by_meaning)) return chosen;
    if (span) return only(most_named(procedure, asked_span_words(*span, false), among(tied)));
    return std::nullopt;
}

}  // namespace

std::pair<size_t, size_t> asked_phrase_span(const Tokens& tokens) {
    auto [start, end] = asked_span(tokens);
    if (is_word(tokens, start) && is_question_verb(tokens[start].lower)) ++start;
    return {start, end};
}

NounPhrase asked_noun_phrase(const Tokens& tokens) {
    const auto [start, end] = asked_phrase_span(tokens);
    return phrase_words(tokens, start, end, true);
}

const core::OutputSpec* find_output(const core::Procedure& procedure, std::string_view symbol) {
    for (const auto& o : procedure.outputs)
        if (o.symbol == symbol) return &o;
    return nullptr;
}

const core::InputSpec* find_input(const core::Procedure& procedure, std::string_view symbol) {
    for (const auto& in : procedure.inputs)
        if (in.symbol == symbol) return &in;
    return nullptr;
}

InputKinds output_kinds(const core::OutputSpec& output) {
    core::InputSpec as_input;
    as_input.symbol = output.symbol;
    as_input.meaning = output.meaning;
    // A probability is no time, whatever its event ("probability an
    // arrival waits").
    InputKinds k = input_kinds(as_input);
    if (k.fraction) k.duration = false;
    return k;
}

std::string output_symbol_word(const core::OutputSpec& output) { return normalise_word(lower_text(output.symbol)); }

std::unordered_set<std::string> referred_clause_words(const Tokens& tokens, const std::string& head) {
    const auto [start, end] = asked_span(tokens);
    bool points_back = false;
    for (size_t k = start; k + 1 < end && k + 1 < tokens.size(); ++k)
        points_back = points_back || (is_token(tokens, k, "that", "this") && is_word(tokens, k + 1) &&
                                      normalise_word(tokens[k + 1].lower) == head);
    std::unordered_set<std::string> words;
    if (!points_back) return words;
    for (const auto& clause : sentence_words(tokens, true)) {
        if (clause.empty() || clause.back() >= start) continue;
        std::unordered_set<std::string> own;
        bool says_head = false;
        for (size_t k : clause) {
            const std::string w = normalise_word(tokens[k].lower);
            if (w == head) says_head = true;
            else if (!is_stop_word(w)) own.insert(w);
        }
        if (says_head) words = std::move(own);
    }
    return words;
}

namespace {

// The noun a verb of the asked clause says of what is asked of a time or a
// number: "system" of waiting or being served, "waiting" of "waits", else
// "system" of "spends"; empty otherwise.
std::string_view read_asked_verb_noun(const Tokens& tokens) {
    if (asks_waiting_or_served(tokens)) return "system";
    auto [start, end] = asked_span(tokens);
    std::string_view found;
    for (size_t i = start; i < end && i < tokens.size(); ++i) {
        if (tokens[i].kind != TokenKind::Word) continue;
        const std::string_view noun = noun_of_verb(tokens[i].lower);
        if (noun == "waiting") return noun;
        // "Spent waiting": the time is spent in the state after the verb.
        if (noun == "system" && i + 1 < end && is_word(tokens, i + 1) &&
            says_waiting(normalise_word(tokens[i + 1].lower)))
            return "waiting";
        if (noun == "system") found = noun;
    }
    return found;
}

// The same for every capability a question is read for: kept.
std::string_view asked_verb_noun(const Tokens& tokens) {
    return kept_result(question_key(tokens), [&] { return read_asked_verb_noun(tokens); });
}

// Whether the asked clause asks in a unit of time ("what is the order cycle
// length in years?", "(in minutes)"): "in" and a time unit's name with no
// article, at the clause's end or before a mark.
bool read_asks_in_time_unit(const Tokens& tokens) {
    auto [start, end] = asked_span(tokens);
    end = std::min(end, tokens.size());
    for (size_t i = start; i + 1 < end; ++i)
        if (is_token(tokens, i, "in") && is_word(tokens, i + 1) && time_unit_word(tokens[i + 1].lower, false) &&
            (i + 2 == end || tokens[i + 2].kind != TokenKind::Word))
            return true;
    return false;
}
bool asks_in_time_unit(const Tokens& tokens) {
    return kept_result(question_key(tokens), [&] { return read_asks_in_time_unit(tokens); });
}

// The word after the auxiliary of a question that opens with "which",
// "what" or "how" ("which depots should open", "how big should the corner
// squares be"), past a pronoun or an article, normalised; empty otherwise.
std::string asked_clause_verb(const Tokens& tokens) {
    auto [start, end] = asked_span(tokens);
    if (start >= tokens.size() || !is_token(tokens, start, "which", "what", "how")) return {};
    for (size_t i = start + 1; i + 1 < end && i + 1 < tokens.size(); ++i) {
        if (tokens[i].kind != TokenKind::Word || !in_vocabulary("auxiliary verbs", tokens[i].lower)) continue;
        size_t v = i + 1;
        if ((in_vocabulary("pronouns", tokens[v].lower) || is_stop_word(tokens[v].lower)) && v + 1 < end) ++v;
        if (tokens[v].kind != TokenKind::Word || is_stop_word(tokens[v].lower)) return {};
        return normalise_word(tokens[v].lower);
    }
    return {};
}

// Whether a word says a goal or an extreme ("best", "shortest", "lowest",
// "peak").
bool says_extreme(const std::string& w) {
    const auto models = model_words_for(w);
    return is_goal_word(w) || !goal_family(w).empty() ||
           std::ranges::count(models, "maximum") + std::ranges::count(models, "minimum") > 0;
}

// The words of the subject an adjective that asks only asks the extreme of:
// "how large is the maximum shortage" (a form of "be", then a subject with
// an extreme word), "how big does the backlog get" (an auxiliary, then a
// subject and a verb of growing: its maximum). Empty for any other asked
// words.
std::vector<std::string> extreme_subject(const Tokens& tokens, const std::vector<std::string>& asked) {
    const auto [start, end] = asked_span(tokens);
    if (asked.size() != 1 || !in_vocabulary("asked only words", asked.front()) || !is_token(tokens, start, "how") ||
        !is_word(tokens, start + 2))
        return {};
    const bool be = is_token(tokens, start + 2, "is", "are", "was", "were");
    if (!be && !in_vocabulary("auxiliary verbs", tokens[start + 2].lower)) return {};
    std::vector<std::string> subject;
    bool grows = false;
    for (size_t k = start + 3; k < end && is_word(tokens, k) && !in_vocabulary("auxiliary verbs", tokens[k].lower); ++k) {
        if (!be && in_vocabulary("growth verbs", tokens[k].lower)) {
            grows = true;
            break;
        }
        if (!is_stop_word(tokens[k].lower)) subject.push_back(normalise_word(tokens[k].lower));
    }
    if (!be && !grows) return {};
    if (grows && !subject.empty()) subject.insert(subject.begin(), "maximum");
    if (subject.size() < 2 || !std::ranges::any_of(subject, says_extreme)) return {};
    return subject;
}

// The asked words of the tokens, normalised, with the parts of hyphenated
// words after them.
std::vector<std::string> read_normalised_asked_words(const Tokens& tokens, bool objective) {
    std::vector<std::string> asked;
    for (const auto& word : asked_words(tokens)) {
        // A superlative asks for its goal's result: "the greatest value" is
        // the maximum value, "the fewest bins" the minimum number.
        std::string w = normalise_word(word);
        const auto family = goal_family(w);
        // A goal verb after the asked words says the objective, not what is
        // asked ("what lot size minimises cost": the lot size), unless the
        // objective is read.
        if (!objective && !asked.empty() && !family.empty() && w == family.front() && char_count(word) > 3) break;
        // So does a verb of outcome ("what size of square gives the largest
        // volume": the size; "what order-up-to level gives a 95% service
        // level": the level).
        if (!objective && !asked.empty() && in_vocabulary("outcome verbs", w)) break;
        if (family.size() > 1) w = std::string(family[1]);
        asked.push_back(std::move(w));
        if (word.find('-') != std::string::npos)
            for (const auto& part : hyphen_parts(word)) asked.push_back(normalise_word(part));
    }
    // The objective of a relative clause ("the dimensions that maximise the
    // area") is read as a goal verb's after the asked words.
    if (objective && !asked.empty()) {
        auto [start, end] = asked_span(tokens);
        bool goal = false;
        for (size_t i = start; i < end && i < tokens.size(); ++i) {
            if (tokens[i].kind != TokenKind::Word) continue;
            const std::string w = normalise_word(tokens[i].lower);
            if (goal) {
                if (!is_stop_word(w)) asked.push_back(w);
                continue;
            }
            const auto family = goal_family(w);
            goal = i > start && !family.empty() && w == family.front() && char_count(w) > 3 &&
                   is_token(tokens, i - 1, "that", "which", "to") &&
                   std::ranges::find(asked, w) == asked.end();
            if (goal) asked.push_back(w);
        }
    }
    // "How large is the maximum shortage": an extreme said of the subject
    // asks for that extreme, whose size the adjective asks.
    if (auto subject = extreme_subject(tokens, asked); !subject.empty()) return subject;
    // "How often is the engineer idle", "how long is a caller on hold": how
    // often a state holds (its probability) or how long it lasts (a time) is
    // asked of the state after the subject, whose words are asked too; with
    // no state after the subject ("how long is the queue") the words stand.
    static const VocabularyMap state_asking = vocabulary_map("state asking words");
    if (const auto asks = asked.size() == 1 ? state_asking.find(asked.front()) : state_asking.end();
        asks != state_asking.end()) {
        auto [start, end] = asked_span(tokens);
        size_t k = start + 2;
        if (start + 1 < end && is_token(tokens, start, "how") && k < end && is_token(tokens, k, "is", "are", "was", "were")) {
            ++k;
            while (k < end && is_token(tokens, k, "the", "a", "an", "our", "your", "their", "each", "every")) ++k;
            // The subject: its first word, and the words after it that the
            // story says before ("the post office").
            std::unordered_set<std::string> story;
            for (size_t i = 0; i < start; ++i)
                if (tokens[i].kind == TokenKind::Word) story.insert(normalise_word(tokens[i].lower));
            if (k < end && is_word(tokens, k)) ++k;
            while (k + 1 < end && is_word(tokens, k) && is_word(tokens, k + 1) &&
                   story.count(normalise_word(tokens[k].lower)))
                ++k;
            std::vector<std::string> state;
            // A word of no content that stands for a model word is a state
            // ("down": downtime).
            for (; k < end && is_word(tokens, k); ++k)
                if (!is_stop_word(tokens[k].lower) || !model_words_for(normalise_word(tokens[k].lower)).empty())
                    state.push_back(normalise_word(tokens[k].lower));
            // A time is asked of the state, its head after the state's words;
            // a probability is asked of the state as an event, whose words
            // end the asked words.
            if (!state.empty() && in_vocabulary("duration meaning", asks->second)) {
                asked = std::move(state);
                asked.emplace_back(asks->second);
            } else if (!state.empty()) {
                asked.front() = std::string(asks->second);
                asked.insert(asked.end(), state.begin(), state.end());
            }
        }
    }
    // The verb of the asked clause qualifies what is asked: "the mean time
    // a customer waits", "how long does a job wait" ask for the waiting
    // time.
    if (const std::string_view noun = asked_verb_noun(tokens);
        !asked.empty() && !noun.empty() && std::find(asked.begin(), asked.end(), noun) == asked.end())
        asked.insert(asked.end() - 1, std::string(noun));
    return asked;
}

// The asked words are the same for every capability a question is read for.
std::vector<std::string> normalised_asked_words(const Tokens& tokens, bool objective = false) {
    return kept_result(question_key(tokens) + (objective ? "\n1" : "\n0"),
                       [&] { return read_normalised_asked_words(tokens, objective); });
}

// The output whose symbol is the one asked word.
std::optional<std::string> symbol_of(const core::Procedure& procedure, const std::vector<std::string>& asked) {
    if (asked.size() != 1) return std::nullopt;
    for (const auto& o : procedure.outputs)
        if (output_symbol_word(o) == asked.front()) return o.symbol;
    return std::nullopt;
}

// The output whose short symbol the asked phrase writes as it is after a
// word that names it ("the safety factor z", "the mean number in the
// system L"), ending its phrase (before a mark, a word that ends a noun
// phrase, a verb of outcome or a goal verb).
std::optional<std::string> written_symbol(const core::Procedure& procedure, const Tokens& tokens) {
    const auto [start, end] = asked_phrase_span(tokens);
    // A symbol written with its subscript in brackets ("P(wait)", "W(q)"):
    // the output whose symbol joins the two, with "_" or without ("P_wait",
    // "Wq").
    for (size_t i = start; i + 3 < end && i + 3 < tokens.size(); ++i) {
        if (tokens[i].kind != TokenKind::Word || char_count(tokens[i].text) > 2 || !is_mark(tokens, i + 1, "(") ||
            tokens[i + 1].after_space || !is_word(tokens, i + 2) || !is_mark(tokens, i + 3, ")")) {
            // A result's own symbol asked before it ("find Wq and P(wait)")
            // is asked first.
            if (tokens[i].kind == TokenKind::Word &&
                std::ranges::any_of(procedure.outputs,
                                    [&](const core::OutputSpec& o) { return lower_text(o.symbol) == tokens[i].lower; }))
                break;
            continue;
        }
        const std::string a = tokens[i].lower, b = tokens[i + 2].lower;
        for (const auto& o : procedure.outputs)
            if (const std::string own = lower_text(o.symbol); own == a + "_" + b || own == a + b) return o.symbol;
    }
    for (size_t i = start + 1; i < end && i < tokens.size(); ++i) {
        if (tokens[i].kind != TokenKind::Word || char_count(tokens[i].text) > 3 || !is_word(tokens, i - 1) ||
            is_stop_word(tokens[i - 1].lower) || is_phrase_end_word(tokens[i - 1].lower))
            continue;
        // A word that goes on the phrase, or a sign that defines the symbol
        // ("min z = 4x + 3y"), is no end.
        const auto ends_phrase = [&](const Token& next) {
            if (next.kind != TokenKind::Word) return is_mark_of(next, ",.?!;:)");
            const std::string w = normalise_word(next.lower);
            return is_phrase_end_word(next.lower) || in_vocabulary("outcome verbs", next.lower) ||
                   (!goal_family(w).empty() && w == goal_family(w).front());
        };
        if (i + 1 < tokens.size() && !ends_phrase(tokens[i + 1])) continue;
        for (const auto& o : procedure.outputs)
            if (char_count(o.symbol) <= 3 && tokens[i].text == o.symbol) return o.symbol;
    }
    return std::nullopt;
}

// A head word that only describes data ("point" of "the break-even point")
// names nothing: the asked word before it does. Among the outputs whose
// words hold that word, the one sharing most asked words; the primary
// output or the meaning's head breaks a tie.
std::optional<std::string> by_modifier(const core::Procedure& procedure, const std::vector<std::string>& asked,
                                       const std::string& head, const Tokens& tokens) {
    if (!is_neutral_asked_word(head)) return std::nullopt;
    const auto modifier = std::find_if(asked.rbegin(), asked.rend(), [](const std::string& w) {
        return char_count(w) > 1 && !is_neutral_asked_word(w) && !is_stop_word(w);
    });
    if (modifier == asked.rend()) return std::nullopt;
    auto tied = most_named(procedure, asked, holding(procedure, *modifier, {}));
    if (!tied.empty()) return break_tie(procedure, tied, *modifier);
    // A modifier no output holds names what its model word names ("the peak
    // number": the maximum), told apart by the words of the whole asked
    // span and theirs ("we would ever hold on hand": inventory).
    for (std::string_view model : model_words_for(*modifier)) {
        tied = most_named(procedure, std::vector<std::string>{std::string(model)}, any_output);
        if (tied.empty()) continue;
        if (tied.size() == 1) return tied.front();
        const auto words = asked_span_words(tokens, true);
        return only(most_named(procedure, words, among(tied)));
    }
    return std::nullopt;
}

// Whether an output's meaning is a count: "number of ...", "minimum number
// of ...", "count", "size of ...".
bool is_count_output(const core::OutputSpec& output, bool quantities) {
    const auto words = content_words(output.meaning);
    for (size_t i = 0; i < words.size() && i < 3; ++i)
        if (in_vocabulary("count meaning words", words[i]) || (quantities && words[i] == "quantity")) return true;
    return false;
}

bool counts_per_time(const Tokens& tokens);

// Whether the head of an output's meaning says the noun asked first as a
// word of its own ("order" of "optimal order quantity" for "how many
// orders"), not as its last word.
bool names_counted_noun(const core::OutputSpec& o, const std::vector<std::string>& asked) {
    if (asked.empty()) return false;
    const auto head = meaning_head(o.meaning);
    return head.size() >= 2 && std::any_of(head.begin(), head.end() - 1, [&](const std::string& w) {
               return normalise_word(w) == asked.front();
           });
}

// "How many ...": the count output that the words of the asked span name
// most (their synonyms counted: "late" for "tardy"); nothing when no count
// output is named or two are named alike. With `story_counts`, a count of
// the story's own things that names no output ("how many hot dogs") asks
// for the primary count or quantity.
std::optional<std::string> count_asked(const core::Procedure& procedure, const Tokens& tokens, bool story_counts) {
    const std::unordered_set<std::string> words = asked_span_words(tokens, true);
    // With no noun counted ("how many should we order"), the quantity is
    // asked before any count.
    if (std::ranges::all_of(asked_words(tokens), [](const std::string& w) { return is_stop_word(normalise_word(w)); }))
        if (auto quantity = only(most_named(procedure, words, [](const core::OutputSpec& o) {
                return is_count_output(o, true) && !is_count_output(o, false);
            })))
            return quantity;
    // A number output whose meaning's head is the counted noun counts it
    // ("how many production runs": production runs per period).
    const auto asked = normalised_asked_words(tokens);
    for (const auto& o : procedure.outputs) {
        const auto head = meaning_head(o.meaning);
        if (o.kind == "number" && !asked.empty() &&
            std::ranges::equal(head, asked, [](const std::string& h, const std::string& a) { return normalise_word(h) == a; }))
            return o.symbol;
    }
    // "How many mechanics are needed?", "how many desks must be open": a
    // count of the people or places that serve (the repairers, the servers)
    // is no count of what they serve; only a result that counts them (the
    // servers a staffing gives) answers it.
    if (const auto cls = asked.empty() ? std::nullopt : counted_class(asked.front()); cls && *cls != "machine") {
        auto of_class = [&](std::string_view text) {
            return std::ranges::any_of(content_words(text), [&](const std::string& w) { return counted_class(w) == cls; });
        };
        // The capability models them where an input, an assumption or a
        // keyword speaks of them ("one server").
        const bool models_them =
            std::ranges::any_of(procedure.inputs, [&](const core::InputSpec& in) { return of_class(in.meaning); }) ||
            std::ranges::any_of(procedure.assumptions, of_class) || std::ranges::any_of(procedure.keywords, of_class);
        if (models_them && std::ranges::none_of(procedure.outputs, [&](const core::OutputSpec& o) {
                return is_count_output(o, false) && of_class(o.meaning);
            }))
            return std::nullopt;
    }
    // "How many papers will be left over?": what is left unsold, whatever
    // output says it; none where none does (the order quantity is no
    // leftover).
    if (words.count("unsold"))
        return only(most_named(procedure, std::vector<std::string>{"unsold", "leftover", "salvage"}, any_output));
    // "How many customers will she be unable to serve?": what goes short,
    // whatever output that is no probability says it, before any count or
    // quantity the rest names ("at the best order quantity"); nothing when
    // none does.
    if (words.count("unserved")) {
        const auto models = model_words_for("unserved");
        const auto no_probability = [](const core::OutputSpec& o) {
            return std::ranges::none_of(*output_words(o), probability_word);
        };
        return only(most_named(procedure, std::vector<std::string>(models.begin(), models.end()), no_probability));
    }
    // "How many units are backordered at most?": a largest or least value
    // asked of a state ("backordered", "in stock") with "at most" or "at
    // least" is the one result that is that extreme of it ("maximum
    // backorder", "maximum inventory"), not a count or a quantity, and none
    // where no result is ("how many cars are in the queue at most": not the
    // mean queue). What can be done at most ("how many jobs can be on time
    // at most") is the optimum. A goal of the objective ("to keep costs
    // lowest") asks no such value, nor does a bound ("at most 2 minutes").
    {
        std::optional<std::string_view> extreme;
        bool can = false;
        const auto [start, end] = asked_span(tokens);
        for (size_t k = start; k < end && k < tokens.size(); ++k) {
            can = can || is_token(tokens, k, "can", "could");
            const size_t w = is_token(tokens, k + 1, "the") ? k + 2 : k + 1;
            if (!extreme && is_token(tokens, k, "at") && is_token(tokens, w, "most", "least") &&
                !(w + 1 < tokens.size() && tokens[w + 1].kind == TokenKind::Number))
                extreme = tokens[w].lower == "most" ? "maximum" : "minimum";
        }
        if (extreme) {
            std::vector<std::string> of_state;
            for (const auto& o : procedure.outputs) {
                const auto set_held = output_words(o);
                const auto& set = *set_held;
                if (!set.count(std::string(*extreme))) continue;
                const bool state = std::ranges::any_of(words, [&](const std::string& w) {
                    return goal_family(w).empty() && std::ranges::any_of(set, [&](const std::string& x) {
                               return x != *extreme && char_count(x) > 3 && word_stem(x) == word_stem(w);
                           });
                });
                if (state) of_state.push_back(o.symbol);
            }
            if (!of_state.empty() || !can) return only(of_state);
        }
    }
    // "How many weeks elapse between orders": a count of a unit of time is
    // a time, the one the words name or the only one ("how many hours does a
    // broken press wait", whose asked words hold the verb's noun too).
    if (std::ranges::any_of(asked, [](const std::string& w) { return time_unit_word(w, false).has_value(); })) {
        const auto is_time = [](const core::OutputSpec& o) { return output_kinds(o).duration; };
        if (auto time = only(most_named(procedure, words, is_time))) return time;
        std::vector<std::string> times;
        for (const auto& o : procedure.outputs)
            if (is_time(o)) times.push_back(o.symbol);
        return only(times);
    }
    // "How many times a year", "how many shipments per year": how often, the
    // one result of things per period that is no amount of money, time or
    // chance ("number of orders per period", "production runs per period").
    if (!asked.empty() && (std::ranges::count(model_words_for(asked.front()), "number") > 0 || counts_per_time(tokens))) {
        std::vector<std::string> often;
        for (const auto& o : procedure.outputs) {
            const auto head = meaning_head(o.meaning);
            const bool time = !head.empty() && in_vocabulary("duration meaning", head.back());
            if (contains(lower_text(o.meaning), " per ") && !time && !output_kinds(o).money &&
                std::ranges::none_of(*output_words(o), probability_word))
                often.push_back(o.symbol);
        }
        if (auto one = only(often)) return one;
    }
    // Counts first ("number of orders"), then quantities ("order quantity"),
    // where a count output counts a noun asked, or the noun asked is a
    // number of times ("how many times a year"): "how many filters should
    // we order each time" asks for no number of orders. Else both at once.
    const bool counts_noun = asked.empty() || std::ranges::any_of(asked, [&](const std::string& w) {
        return std::ranges::count(model_words_for(w), "number") > 0 ||
               std::ranges::any_of(procedure.outputs, [&](const core::OutputSpec& o) {
                   return is_count_output(o, false) && output_words(o)->count(w);
               });
    });
    // A quantity whose meaning says the noun counted before its own head is
    // of other things: "how many orders" counts orders, which the order
    // quantity, in units, does not.
    const auto counts_asked = [&](const core::OutputSpec& o, bool quantities) {
        return is_count_output(o, quantities) &&
               (is_count_output(o, false) || !names_counted_noun(o, asked));
    };
    for (bool quantities : {false, true}) {
        if (!quantities && !counts_noun) continue;
        const auto named =
            most_named(procedure, words, [&](const core::OutputSpec& o) { return counts_asked(o, quantities); });
        if (named.size() == 1 || (!named.empty() && counts_noun)) return only(named);
        if (!named.empty()) break;
    }
    // "How many hot dogs should she stock?": words of the story name no
    // output, or name several alike past the noun counted; the primary
    // output answers when it is a count or a quantity, else the one output
    // that is.
    if (!story_counts) return std::nullopt;
    if (const auto* primary = find_output(procedure, procedure.primary); primary && counts_asked(*primary, true))
        return primary->symbol;
    std::vector<std::string> counts;
    for (const auto& o : procedure.outputs)
        if (counts_asked(o, true)) counts.push_back(o.symbol);
    return only(counts);
}

// Whether the asked span counts per unit of time ("how many customers does
// the cashier serve in an hour", "how many orders a year"): "per", "a",
// "an", "each", "every" or "in a", "in one" before a time unit's name.
bool read_counts_per_time(const Tokens& tokens) {
    auto [start, end] = asked_span(tokens);
    end = std::min(end, tokens.size());
    for (size_t i = start + 1; i < end; ++i) {
        if (!is_word(tokens, i) || !time_unit_word(tokens[i].lower, false) || tokens[i].lower.ends_with('s')) continue;
        if (is_token(tokens, i - 1, "per", "each", "every")) return true;
        if (is_token(tokens, i - 1, "a", "an", "one") && i >= start + 2 &&
            !is_token(tokens, i - 2, "than", "for", "of", "after", "within", "by"))
            return true;
    }
    return false;
}
bool counts_per_time(const Tokens& tokens) {
    return kept_result(question_key(tokens), [&] { return read_counts_per_time(tokens); });
}

// Whether an output is the mean of a count that holds at a time ("mean
// number in the system"): its meaning opens with a statistic of the mean
// and a count word.
bool is_mean_count(const core::OutputSpec& output) {
    const auto words = content_words(output.meaning);
    return words.size() >= 2 && std::ranges::count(model_words_for(words[0]), "mean") + (words[0] == "mean") > 0 &&
           in_vocabulary("count meaning words", words[1]);
}

// "How many ...": the count `count_asked` reads; a count per unit of time
// is a rate, which no mean of a count that holds at a time answers ("how
// many customers does the cashier serve in an hour" is no mean number in
// the system), while a quantity for each period is ("how many papers
// should be stocked each day").
std::optional<std::string> how_many(const core::Procedure& procedure, const Tokens& tokens, bool story_counts) {
    auto symbol = count_asked(procedure, tokens, story_counts);
    if (symbol && counts_per_time(tokens) && is_mean_count(*find_output(procedure, *symbol))) return std::nullopt;
    return symbol;
}

// Whether a word names a thing of the model that only an input's meaning
// says: no result's words, nor those of the model words it stands for,
// hold it ("demand" of an order quantity).
bool unheld_model_thing(const core::Procedure& procedure, const std::string& word) {
    // A time names a result of any time ("the least time in which all jobs
    // are finished": the makespan).
    if (char_count(word) <= 2 || is_stop_word(word) || is_neutral_asked_word(word) || is_goal_word(word) ||
        !goal_family(word).empty() || in_vocabulary("duration meaning", word))
        return false;
    const auto models = model_words_for(word);
    for (const auto& o : procedure.outputs) {
        const auto words = output_words(o);
        if (words->count(word) || std::ranges::any_of(models, [&](std::string_view m) { return words->count(std::string(m)) > 0; }))
            return false;
    }
    return std::ranges::any_of(procedure.inputs, [&](const core::InputSpec& in) {
        const auto words = kept_shared(in.meaning, [&] {
            std::unordered_set<std::string> out;
            for (const auto& w : content_words(in.meaning)) out.insert(normalise_word(w));
            return out;
        });
        return words->count(word) > 0;
    });
}

}  // namespace

bool asks_unheld_thing(const core::Procedure& procedure, const Tokens& tokens) {
    const auto [start, end] = asked_span(tokens);
    // A reason or an opinion ("why does it come out as a square root?", "in
    // your opinion, ..."), which no result gives.
    for (size_t i = start; i < std::min(end, tokens.size()); ++i)
        if (is_word(tokens, i) && in_vocabulary("reason words", tokens[i].lower)) return true;
    // A difference of two quantities ("how much more are we paying than we
    // would at the optimum", "how much longer ... than"), which no result
    // gives.
    for (size_t i = start + 1; i + 1 < std::min(end, tokens.size()); ++i)
        if (is_token(tokens, i, "much", "many") && is_token(tokens, i - 1, "how") &&
            (is_token(tokens, i + 1, "more", "less", "fewer") || (is_word(tokens, i + 1) && tokens[i + 1].lower.ends_with("er"))))
            for (size_t k = i + 2; k < std::min(end, tokens.size()); ++k)
                if (is_token(tokens, k, "than")) return true;
    const std::vector<std::string> phrase = normalised_asked_words(tokens);
    // Only an extreme said of it ("the maximum", "the peak") asks for it.
    if (phrase.size() < 2 || !std::ranges::any_of(phrase, says_extreme)) return false;
    std::vector<std::string> things{phrase.back()};
    // After "number of", the words after the things counted.
    if (phrase.back() == "number") {
        const auto tail = asked_noun_phrase(tokens).tail;
        for (size_t t = 1; t < tail.size(); ++t)
            for (const auto& part : hyphen_parts(tail[t])) {
                const std::string n = normalise_word(part);
                const auto models = model_words_for(n);
                things.push_back(models.empty() ? n : std::string(models.front()));
            }
    }
    return std::ranges::any_of(things, [&](const std::string& w) { return unheld_model_thing(procedure, w); });
}

namespace {

// Whether the asked words are one head that says nothing of what it is
// ("what's the number?", "the figure"), with no other word.
bool empty_head(const std::vector<std::string>& asked, const Tokens& tokens) {
    return asked.size() == 1 && in_vocabulary("empty heads", asked.front()) && asked_noun_phrase(tokens).tail.empty();
}

// Whether the asked words are a statistic ("mean", "average") and words
// that name no result, themselves or by the model's words they stand for,
// with no word that refers to a result said before ("that average").
bool statistic_alone(const core::Procedure& procedure, const std::vector<std::string>& asked, const Tokens& tokens) {
    const auto statistic = [](const std::string& w) { return in_vocabulary("statistic words", w); };
    const auto names_result = [&](const std::string& w) {
        const auto held = [&](std::string_view m) {
            return std::ranges::any_of(procedure.outputs, holding(procedure, std::string(m), {}));
        };
        return held(w) || std::ranges::any_of(model_words_for(w), held);
    };
    if (std::ranges::none_of(asked, statistic) ||
        !std::ranges::all_of(asked, [&](const std::string& w) { return statistic(w) || !names_result(w); }))
        return false;
    const auto [start, end] = asked_phrase_span(tokens);
    for (size_t k = start; k < end && k < tokens.size(); ++k)
        if (is_token(tokens, k, "that", "this", "those", "these")) return false;
    return true;
}

std::optional<std::string> asked_output(const core::Procedure& procedure, const Tokens& tokens, bool break_ties,
                                        bool objective) {
    const std::vector<std::string> asked = normalised_asked_words(tokens, objective);
    const auto& outputs = procedure.outputs;
    // "How many" asks for a count, and an asked symbol for its output.
    if (break_ties) {
        if (auto symbol = written_symbol(procedure, tokens)) return symbol;
        if (asks_how_many(tokens)) return how_many(procedure, tokens, true);
        if (auto symbol = symbol_of(procedure, asked)) return symbol;
    }
    // The head: the one asked word, or the last one of two or more
    // characters.
    std::optional<std::string> head;
    const auto last = std::find_if(asked.rbegin(), asked.rend(),
                                   [&](const std::string& w) { return asked.size() == 1 || char_count(w) > 1; });
    if (last != asked.rend()) head = *last;
    // Without a head word, the words of the asked span against every
    // output's words.
    if (!head) return only(most_named(procedure, asked_span_words(tokens, false), any_output));
    // A head that says nothing of what it is names no result.
    if (empty_head(asked, tokens)) return std::nullopt;

    // The words after "of" count too: "the mean number of parts waiting" is
    // the mean number waiting, not the mean number in the system.
    std::vector<std::string> extended = asked;
    if (break_ties) {
        // Up to the objective, if the tail says one ("of square gives the
        // largest volume", "of cans minimises cost").
        bool objective = false;
        // After "number of", the first word names the things counted, which
        // every count of the model counts ("the average number of machines
        // waiting for a mechanic" is the number waiting, not the number of
        // machines down): the words after it tell the counts apart.
        const auto tail = asked_noun_phrase(tokens).tail;
        const bool in_system = asks_waiting_or_served(tokens);
        const bool counted_first = !asked.empty() && asked.back() == "number" && tail.size() >= 2;
        for (size_t t = counted_first ? 1 : 0; t < tail.size(); ++t)
            for (const auto& part : hyphen_parts(tail[t])) {
                const std::string n = normalise_word(part);
                const auto family = goal_family(n);
                objective = objective || in_vocabulary("outcome verbs", n) ||
                            (!family.empty() && n == family.front() && char_count(n) > 3);
                if (objective) break;
                // The model's word a tail word stands for counts for it
                // ("in the queue": waiting); waiting or being served is
                // being in the system.
                const auto models = model_words_for(n);
                if (in_system && (says_waiting(n) || says_served(n))) extended.emplace_back("system");
                else if (!models.empty()) extended.emplace_back(models.front());
                else extended.push_back(n);
            }
        // Without such words none is named by more than the asked words.
        size_t best = 0, base = 0;
        const auto tied = most_named(procedure, extended, holding(procedure, *head, {}), &best);
        if (tied.size() == 1 && best > asked.size()) return tied.front();
        if (tied.size() == 1 && best > 1) {
            most_named(procedure, asked, holding(procedure, *head, {}), &base);
            if (best > base) return tied.front();
        }
        // A head no output holds ("what size of square gives the largest
        // volume"): the tail before the objective names the output.
        if (objective && std::ranges::none_of(outputs, holding(procedure, *head, {}))) {
            const std::vector<std::string> before(extended.begin() + static_cast<std::ptrdiff_t>(asked.size()),
                                                  extended.end());
            size_t named = 0;
            if (auto chosen = only(most_named(procedure, before, any_output, &named)); chosen && named > 0)
                return chosen;
        }
    }
    // The model's words the asked words stand for count too ("the mean
    // number in the queue": waiting), each once, in `with_models`; alone in
    // `said`, where a goal another word stands for ("cheapest": minimum)
    // says which optimum, never which result ("the cheapest way" is no
    // minimum cut), while a goal asked for itself ("what is the maximum?")
    // is the optimum. Data words stand for none.
    std::vector<std::string> with_models = asked, said;
    for (const auto& w : asked) {
        if (is_neutral_asked_word(w)) continue;
        const bool goal_asked = is_goal_word(w) || !goal_family(w).empty();
        for (std::string_view model : model_words_for(w)) {
            if (std::ranges::count(with_models, model) == 0) with_models.emplace_back(model);
            if (goal_asked || (model != "minimum" && model != "maximum")) said.emplace_back(model);
        }
    }
    // A head word of time ("the average wait", "the cycle time") asks for a
    // time, and so does a head no output holds that is asked in a unit of
    // time ("the cycle length in years"): of the outputs that are times, the
    // one the asked words and their model words name most.
    const bool in_time_unit =
        break_ties && asks_in_time_unit(tokens) && std::ranges::none_of(outputs, holding(procedure, *head, {}));
    if (break_ties && (in_vocabulary("duration meaning", *head) || in_time_unit)) {
        const auto is_time = [](const core::OutputSpec& o) { return output_kinds(o).duration; };
        if (auto chosen = only(most_named(procedure, with_models, is_time))) return chosen;
        // The words after "of" name it where the asked words do not ("the
        // length of the order cycle in years").
        if (auto chosen = only(most_named(procedure, extended, is_time))) return chosen;
        // Asked in a unit of time with none of them named ("the interval
        // between orders in years"): the one output that is a time.
        if (in_time_unit) {
            std::vector<std::string> times;
            for (const auto& o : outputs)
                if (is_time(o)) times.push_back(o.symbol);
            if (auto chosen = only(times)) return chosen;
        }
    }
    std::vector<size_t> candidates = outputs_named_by(outputs, *head);
    // Words of the question for the model's words name what those name:
    // "the finish time" is the makespan, "the average wait" the mean wait.
    if (candidates.empty() && break_ties) {
        // After "number of", the words after the things counted name it too
        // ("the maximum number of units on backorder": the backorder).
        if (asked.back() == "number")
            for (size_t k = asked.size(); k < extended.size(); ++k)
                if (std::ranges::count(said, extended[k]) == 0) said.push_back(extended[k]);
        const std::vector<std::string> tied = most_named(procedure, said, any_output);
        if (!tied.empty()) {
            // The noun of the asked clause's verb tells them apart ("how long
            // does a customer spend": the time in the system).
            if (auto chosen = only(most_named(procedure, std::vector{std::string(asked_verb_noun(tokens))}, among(tied))))
                return chosen;
            // A statistic with no word that names a result ("what is the
            // average?", "the average stay of a customer") says how values
            // are gathered, not which: it names none of them, unless it
            // refers to one said before ("what is that average?").
            if (tied.size() > 1 && statistic_alone(procedure, asked, tokens)) return std::nullopt;
            // Of those, the one whose meaning says an asked goal word itself
            // ("the maximum backlog": the planned maximum backorder, over the
            // optimal order quantity that "maximum" as an optimum names too).
            std::vector<std::string> goals;
            for (const auto& w : asked)
                if (is_goal_word(w) || !goal_family(w).empty()) goals.push_back(w);
            if (tied.size() > 1 && !goals.empty())
                if (auto chosen = only(most_named(procedure, goals, among(tied)))) return chosen;
            if (auto chosen = break_tie(procedure, tied, *head, &tokens)) return chosen;
        }
    }
    // An output whose meaning says the head word only after "of" ("the
    // quantile of the service level") is not what is asked when other words
    // are asked: the output named before "of" by those is ("the reorder
    // level", "the stock level to reorder at": the reorder point; "the
    // order-up-to level": no output of its).
    auto says = [](const core::OutputSpec& o, const std::string& w, bool after_of) {
        const std::string meaning = lower_text(o.meaning);
        const size_t of = std::min(meaning.find(" of "), meaning.size());
        const auto words = content_words(after_of ? meaning.substr(of) : meaning.substr(0, of));
        return std::ranges::count(words, w) + (after_of ? 0 : std::ranges::count(symbol_parts(o.symbol), w)) > 0;
    };
    size_t held = 0;
    const auto tied = most_named(procedure, with_models, holding(procedure, *head, candidates), &held);
    if (!tied.empty() && candidates.empty() && held == 1 && std::ranges::all_of(tied, [&](const std::string& s) {
            const core::OutputSpec& o = *find_output(procedure, s);
            return says(o, *head, true) && !says(o, *head, false);
        })) {
        std::unordered_set<std::string> others = asked_span_words(tokens, false);
        others.erase(*head);
        // "What is that level?": the clause before that says the head ("reorder
        // when it falls to a set level") says which.
        if (others.empty()) others = referred_clause_words(tokens, *head);
        const auto named = most_named(procedure, others, [&](const core::OutputSpec& o) {
            return std::ranges::any_of(others, [&](const std::string& w) { return says(o, w, false); });
        });
        // The head alone ("what is that level?") names no result that is
        // only of it (the quantile of the service level).
        if (others.empty()) return std::nullopt;
        return break_ties ? break_tie(procedure, named, *head) : only(named);
    }
    if (tied.size() > 1 && statistic_alone(procedure, asked, tokens)) return std::nullopt;
    if (!tied.empty()) return break_ties ? break_tie(procedure, tied, *head, &tokens) : only(tied);

    // The last head word of the name, normalised (empty when it has none),
    // read past a name of numbers such as "0/1" ("0/1 knapsack problem" ends
    // with "problem").
    const std::string name_head = kept_result(procedure.name, [&] {
        Tokens name_tokens = tokenize_question(procedure.name);
        size_t name_start = 0;
        while (name_start < name_tokens.size() && name_tokens[name_start].kind != TokenKind::Word) ++name_start;
        const auto words = phrase_words(name_tokens, name_start, name_tokens.size()).head;
        return words.empty() ? std::string() : normalise_word(words.back());
    });
    if (name_head != *head)
        return break_ties && !statistic_alone(procedure, asked, tokens) ? by_modifier(procedure, asked, *head, tokens)
                                                                         : std::nullopt;
    // The primary output; nothing without one.
    if (find_output(procedure, procedure.primary)) return procedure.primary;
    return std::nullopt;
}

// The asked output of the words before a goal verb ("what lot size
// minimises cost": the lot size), else of the objective too (the total cost
// when the lot size names no output).
std::optional<std::string> asked_output(const core::Procedure& procedure, const Tokens& tokens, bool break_ties) {
    if (auto symbol = asked_output(procedure, tokens, break_ties, false)) return symbol;
    const bool objective = kept_result(question_key(tokens), [&] {
        return normalised_asked_words(tokens, true) != normalised_asked_words(tokens, false);
    });
    // Things asked for ("which links should be built to connect every site
    // at least cost") are no objective.
    if (objective && !asks_which_things(tokens)) {
        // A choice asked before its objective that names no result ("what
        // output level gives the most profit"): the one result that is the
        // choice at the optimum ("x at the optimum").
        std::vector<std::string> at_optimum;
        for (const auto& o : procedure.outputs) {
            const std::string meaning = lower_text(o.meaning);
            const size_t at = meaning.find(" at the ");
            if (at == std::string::npos) continue;
            const auto after = content_words(meaning.substr(at + 8));
            if (!after.empty() &&
                (is_goal_word(normalise_word(after.front())) || !goal_family(normalise_word(after.front())).empty()))
                at_optimum.push_back(o.symbol);
        }
        if (auto choice = only(at_optimum)) return choice;
        if (auto symbol = asked_output(procedure, tokens, break_ties, true)) return symbol;
    }
    // "The best number of jugs to order", whose words name no output as
    // they stand, asks as "how many jugs" does where those words name a
    // count or a quantity ("order": the order quantity).
    if (break_ties && asks_number_of(tokens))
        if (auto count = how_many(procedure, tokens, false)) return count;
    // "Which depots should open": the verb of the asked clause names the
    // result the asked noun does not (the facilities to open), when it names
    // one output alone. A how-many question counts what its own rule reads,
    // never the verb.
    if (asks_how_many(tokens)) return std::nullopt;
    const std::string verb = kept_result(question_key(tokens), [&] { return asked_clause_verb(tokens); });
    if (verb.empty()) return std::nullopt;
    size_t named = 0;
    const auto outputs = most_named(procedure, std::vector<std::string>{verb}, any_output, &named);
    return named > 0 ? only(outputs) : std::nullopt;
}

// Whether the asked words rank below an optimum: a rank right before a goal
// word ("the second-best value", "the third largest", "the next shortest"),
// which no output gives.
bool asks_below_optimum(const std::vector<std::string>& asked) {
    for (size_t i = 0; i + 1 < asked.size(); ++i)
        if (in_vocabulary("rank words", asked[i]) && (is_goal_word(asked[i + 1]) || !goal_family(asked[i + 1]).empty()))
            return true;
    return false;
}

// The event a probability is asked of: the words after the asked clause's
// word of probability to the end of its clause, past the base of a share
// ("fraction of the time"), less words of no content and words the rest of
// the question says (the story's machines or customers). Nothing when the
// clause asks no probability or a word before it says the event ("the
// blocking probability"); `counted` when the event counts things ("exactly
// three customers are present").
struct AskedEvent {
    std::vector<std::string> words;
    bool counted = false;
};
std::optional<AskedEvent> read_asked_event(const Tokens& tokens) {
    const auto [start, end] = asked_span(tokens);
    size_t i = start;
    while (i < end && i < tokens.size() && !(tokens[i].kind == TokenKind::Word && probability_word(normalise_word(tokens[i].lower)))) ++i;
    if (i >= end || i >= tokens.size() ||
        (i > start && is_word(tokens, i - 1) && !is_stop_word(tokens[i - 1].lower) && !is_question_verb(tokens[i - 1].lower)))
        return std::nullopt;
    const size_t word = i;
    if (share_word(normalise_word(tokens[i].lower)) && is_token(tokens, i + 1, "of"))
        for (i += 2; is_word(tokens, i) && is_stop_word(tokens[i].lower); ++i) {}
    std::vector<size_t> event;
    for (const auto& clause : sentence_words(tokens, true))
        if (std::ranges::count(clause, word))
            for (size_t k : clause)
                if (k > i) event.push_back(k);
    std::unordered_set<std::string> story;
    for (size_t k = 0; k < tokens.size(); ++k)
        if ((k < start || k >= end) && !std::ranges::count(event, k) && tokens[k].kind == TokenKind::Word)
            story.insert(normalise_word(tokens[k].lower));
    AskedEvent out;
    // "All nurses are busy", "both servers are occupied": every server busy
    // at once is what makes an arrival wait, not one server's utilisation.
    const bool every_server = std::ranges::any_of(event, [&](size_t k) {
        if (!in_vocabulary("every-one words", tokens[k].lower)) return false;
        // "all servers", "all three agents".
        for (size_t j = k + 1; j <= k + 2 && is_word(tokens, j); ++j)
            if (in_vocabulary("server words", normalise_word(tokens[j].lower))) return true;
        return false;
    });
    for (size_t k : event) {
        // A count of every server ("all three agents", "both") counts no
        // customers present.
        const bool of_every_server =
            every_server && (in_vocabulary("every-one words", tokens[k].lower) ||
                             (k > 0 && in_vocabulary("every-one words", tokens[k - 1].lower)));
        out.counted = out.counted || (!of_every_server &&
                                      (tokens[k].kind == TokenKind::Number || is_number_word(tokens[k].lower)) &&
                                      tokens[k].lower != "zero" && is_word(tokens, k + 1) &&
                                      !time_unit_word(tokens[k + 1].lower, true));
        if (tokens[k].kind != TokenKind::Word) continue;
        // "No customers in the bank": the place is empty.
        if (is_word(tokens, k + 1) && is_word(tokens, k + 2) && is_word(tokens, k + 3) &&
            says_empty_place(tokens[k].lower, tokens[k + 2].lower, tokens[k + 3].lower)) {
            out.words.emplace_back("empty");
            continue;
        }
        // Not being served is going short ("cannot be served": lost).
        if (negated_served(tokens, k, start)) {
            out.words.emplace_back("unserved");
            continue;
        }
        if (every_server && says_serving(normalise_word(tokens[k].lower))) {
            out.words.emplace_back("waiting");
            continue;
        }
        for (const auto& part : hyphen_parts(token_word(tokens[k]))) {
            std::string w = normalise_word(part);
            if (!is_stop_word(w) && !is_neutral_asked_word(w) && !is_asking_word(w) && !is_number_word(w) && !has_digit(w) &&
                char_count(w) >= 3 && !is_question_verb(w) && !story.count(w) && !probability_word(w))
                out.words.push_back(std::move(w));
        }
    }
    return out;
}

// Whether the asked span speaks of one server of several ("an agent is
// idle", "a given server", "each teller"): a determiner of one before a
// server word, one word between them at most.
bool asks_of_one_server(const Tokens& tokens) {
    auto [start, end] = asked_span(tokens);
    end = std::min(end, tokens.size());
    for (size_t i = start; i + 1 < end; ++i) {
        if (!in_vocabulary("one-of words", tokens[i].lower)) continue;
        for (size_t k = i + 1; k < end && k <= i + 2 && is_word(tokens, k); ++k)
            if (in_vocabulary("server words", normalise_word(tokens[k].lower))) return true;
    }
    return false;
}

// Whether `symbol` is a state of the whole system ("probability the system
// is empty") asked of one server of several, where the capability admits
// several servers: "how often is an agent idle" with three agents is no
// chance that the system is empty.
bool system_state_of_one_server(const core::Procedure& procedure, const std::optional<std::string>& symbol,
                                const Tokens& tokens) {
    const core::OutputSpec* o = symbol ? find_output(procedure, *symbol) : nullptr;
    if (!o || !output_words(*o)->count("system") || !asks_of_one_server(tokens)) return false;
    const auto servers = admitted_values(procedure.key, Facet::servers);
    return servers && std::ranges::count(*servers, "many") > 0;
}

// The output a probability asked of an event is: `output` when it is no
// probability, the question asks of no event, or its meaning holds a word
// of the event (each compared as itself, as the noun of its verb and as its
// model words); else the one probability output that holds one ("the chance
// that an arriving customer finds all servers busy": an arrival waits), or
// failing that the one share ("the fraction of the time the server is busy":
// the utilisation); nothing when no such output holds one but another output
// does ("every machine is broken": machines down) or the event counts things,
// as no output gives that probability.
std::optional<std::string> event_output(const core::Procedure& procedure, const core::OutputSpec* output,
                                        const Tokens& tokens) {
    const std::optional<std::string> symbol = output ? std::optional(output->symbol) : std::nullopt;
    if (output && std::ranges::none_of(*output_words(*output), probability_word)) return symbol;
    // The same for every capability a question is read for: kept.
    const auto event = kept_result(question_key(tokens), [&] { return read_asked_event(tokens); });
    if (!event) return symbol;
    if (event->counted) return std::nullopt;
    // Where arrivals are only ever lost (no waiting room), an arrival that
    // finds every server busy is blocked, not kept waiting.
    std::vector<std::string> words = event->words;
    if (const auto waiting = admitted_values(procedure.key, Facet::waiting);
        waiting && waiting->size() == 1 && waiting->front() == "lost")
        std::ranges::replace(words, std::string("waiting"), std::string("blocking"));
    // Every word of the meaning counts, "down" of "machines down" too.
    auto holds = [&](const core::OutputSpec& o) {
        const auto all = kept_shared(o.symbol + '\n' + o.meaning, [&] {
            auto words = *output_words(o);
            for (const Token& t : tokenize_question(o.meaning))
                if (t.kind == TokenKind::Word) words.insert(normalise_word(t.lower));
            return words;
        });
        // Every probability holds the word "probability": no event word.
        return std::ranges::any_of(*all, [&](const std::string& x) {
            return !probability_word(x) && std::ranges::any_of(words, [&](const std::string& w) {
                return word_stem(x) == word_stem(w) || word_stem(x) == word_stem(noun_of_verb(w)) ||
                       std::ranges::count(model_words_for(w), x) > 0;
            });
        });
    };
    if (output && holds(*output)) return symbol;
    bool held = false;
    std::vector<std::string> probabilities, shares;
    for (const auto& o : procedure.outputs)
        if (holds(o)) {
            held = true;
            const auto set_held = output_words(o);
            const auto& set = *set_held;
            if (std::ranges::any_of(set, probability_word)) probabilities.push_back(o.symbol);
            else if (std::ranges::any_of(set, [](const std::string& w) { return in_vocabulary("fraction meaning", w); }))
                shares.push_back(o.symbol);
        }
    return held ? only(probabilities.empty() ? shares : probabilities) : symbol;
}

// Whether the asked span speaks of being served alone ("the mean number of
// applicants being served", "in service", "the chance an arrival is served
// at once"): a verb of serving after "being" or a form of "be" or "get", or
// "in service" (not "out of service"), and no word of waiting, of the
// whole system or of a rate (the rate customers are served at is a flow).
bool read_asks_served_alone(const Tokens& tokens) {
    auto [start, end] = asked_span(tokens);
    end = std::min(end, tokens.size());
    bool served = false;
    for (size_t i = start + 1; i < end && !served; ++i) {
        if (tokens[i].kind != TokenKind::Word) continue;
        // Only a word after "being", a form of "be" or "get", or "in".
        const bool after_be = is_token(tokens, i - 1, "being", "is", "are", "be", "was", "were", "get", "gets");
        if (!after_be && !is_token(tokens, i - 1, "in")) continue;
        const std::string w = normalise_word(tokens[i].lower);
        if (!says_serving(w) || negated_served(tokens, i, start)) continue;
        // A participle said of those served ("served", "being treated"),
        // not a state of the servers ("all nurses are busy", "every nurse
        // is occupied").
        const bool of_servers = i >= start + 2 && is_word(tokens, i - 2) &&
                                in_vocabulary("server words", normalise_word(tokens[i - 2].lower));
        served = (after_be && word_stem(w) != w && !of_servers) || (!after_be && w == "service");
    }
    if (!served) return false;
    for (size_t i = start; i < end; ++i) {
        if (tokens[i].kind != TokenKind::Word) continue;
        const std::string w = normalise_word(tokens[i].lower);
        if (says_waiting(w) || w == "system" || std::ranges::count(model_words_for(w), "system") > 0 || w == "rate" ||
            w == "per")
            return false;
    }
    return true;
}
bool asks_served_alone(const Tokens& tokens) {
    return kept_result(question_key(tokens), [&] { return read_asks_served_alone(tokens); });
}

// Whether an output's words hold a word of being served the asked span
// says, or a model word it stands for ("busy": utilisation).
bool holds_served_word(const core::OutputSpec& output, const Tokens& tokens) {
    const auto words_held = output_words(output);
    const auto& words = *words_held;
    auto [start, end] = asked_span(tokens);
    for (size_t i = start; i < end && i < tokens.size(); ++i) {
        if (tokens[i].kind != TokenKind::Word) continue;
        const std::string w = normalise_word(tokens[i].lower);
        if (!says_served(w)) continue;
        if (words.count(w) || std::ranges::any_of(model_words_for(w), [&](std::string_view m) {
                return words.count(std::string(m)) > 0;
            }))
            return true;
    }
    return false;
}

// Whether the model's results tell waiting from the whole system and the
// asked span speaks of those being served alone, which `symbol` (nothing
// too) does not say: "the mean number in service" is no result of an M/M/c
// queue, "the fraction of time an officer is busy" its utilisation.
bool asks_served_unnamed(const core::Procedure& procedure, const Tokens& tokens, const std::optional<std::string>& symbol) {
    if (!asks_served_alone(tokens) ||
        std::ranges::none_of(procedure.outputs, [](const core::OutputSpec& o) { return output_words(o)->count("waiting") > 0; }))
        return false;
    const core::OutputSpec* o = symbol ? find_output(procedure, *symbol) : nullptr;
    return !o || !holds_served_word(*o, tokens);
}

// How a word gathers the values of items ("total": their sum, "average":
// their mean), from the vocabulary; empty for other words.
std::string_view gathering_of(const std::string& w) {
    static const VocabularyMap words = vocabulary_map("gathering words");
    const auto it = words.find(w);
    return it == words.end() ? std::string_view() : it->second;
}

// Whether an output takes the largest or smallest of its items' values
// after its goal ("minimum possible maximum tardiness") and the asked words
// gather them otherwise ("the total tardiness", "the average lateness").
bool asks_other_gathering(const core::OutputSpec& output, const std::vector<std::string>& asked, const Tokens& tokens) {
    const auto words = content_words(output.meaning);
    if (words.empty() || goal_family(normalise_word(words[0])).empty()) return false;
    std::string_view taken;
    for (size_t i = 1; i < words.size() && i < 3 && taken.empty(); ++i) {
        const auto family = goal_family(normalise_word(words[i]));
        if (family.size() > 1) taken = family[1];
    }
    if (taken.empty()) return false;
    // "Total" is passed over before the asked words: the whole span says it.
    return std::ranges::any_of(asked_span_words(tokens, false), [](const std::string& w) { return !gathering_of(w).empty(); }) &&
           std::ranges::none_of(asked, [&](const std::string& w) { return w == taken; });
}

// How the asked span gathers the values of items, when it says one way
// ("total": sum, "average": mean); empty when it says none or two.
std::string_view asked_gathering(const Tokens& tokens) {
    std::string_view said;
    for (const auto& w : asked_span_words(tokens, false)) {
        const std::string_view g = gathering_of(w);
        if (g.empty()) continue;
        if (!said.empty() && said != g) return {};
        said = g;
    }
    return said;
}

// The output that gathers its items as the asked span does where `output`
// gathers them otherwise, the rest of their meanings alike ("the total flow
// time" is the total completion time, not the mean one); else `output`.
std::string output_gathered_as_asked(const core::Procedure& procedure, const core::OutputSpec& output,
                                     const Tokens& tokens) {
    const auto gathering = [](const core::OutputSpec& o) {
        for (const auto& w : content_words(o.meaning))
            if (auto g = gathering_of(normalise_word(w)); !g.empty()) return g;
        return std::string_view();
    };
    const auto rest = [](const core::OutputSpec& o) {
        std::vector<std::string> words;
        for (const auto& w : content_words(o.meaning))
            if (gathering_of(normalise_word(w)).empty()) words.push_back(normalise_word(w));
        return words;
    };
    const std::string_view own = gathering(output);
    if (own.empty()) return output.symbol;
    const std::string_view asked = asked_gathering(tokens);
    if (asked.empty() || asked == own) return output.symbol;
    for (const auto& o : procedure.outputs)
        if (&o != &output && gathering(o) == asked && rest(o) == rest(output)) return o.symbol;
    // "The expected total time in the system": the whole of one item's
    // time, where no result sums the items.
    return output.symbol;
}

// The words of the parts an output sums ("setup + holding cost": setup,
// holding), kept: every question asks them.
std::shared_ptr<const std::vector<std::string>> summed_parts(const core::OutputSpec& o) {
    return kept_shared(o.meaning, [&] {
        const Tokens t = tokenize_question(o.meaning);
        std::vector<std::string> out;
        for (size_t i = 1; i + 1 < t.size(); ++i)
            for (size_t k : {i - 1, i + 1})
                if ((t[i].text == "+" || t[i].lower == "plus") && is_word(t, k) && char_count(t[k].text) >= 2 &&
                    std::ranges::count(out, normalise_word(t[k].lower)) == 0)
                    out.push_back(normalise_word(t[k].lower));
        return out;
    });
}

// The words of the asked span said apart ("leaving out the ordering cost",
// "holding stock alone", "only the holding cost"), up to three words
// between, the same for every result: kept for the question.
std::shared_ptr<const std::unordered_set<std::string>> words_said_apart(const Tokens& tokens) {
    return kept_shared(question_key(tokens) + "\napart", [&] {
        std::unordered_set<std::string> out;
        const auto [start, end] = asked_span(tokens);
        for (size_t k = start; k < end && k < tokens.size(); ++k) {
            if (!is_word(tokens, k)) continue;
            bool said_apart = false;
            for (size_t j = k > start + 4 ? k - 4 : start; j < k && !said_apart; ++j)
                said_apart = is_word(tokens, j) && (in_vocabulary("exclusion words", tokens[j].lower) ||
                                                    in_vocabulary("alone words", tokens[j].lower));
            for (size_t j = k + 1; j < end && j <= k + 3 && !said_apart; ++j)
                said_apart = is_word(tokens, j) && in_vocabulary("alone words", tokens[j].lower);
            if (said_apart) out.insert(normalise_word(tokens[k].lower));
        }
        return out;
    });
}

// Whether the asked span leaves one of the parts out or asks for one alone:
// one part asked, not the sum.
bool asks_one_part(const std::vector<std::string>& parts, const Tokens& tokens) {
    if (parts.empty()) return false;
    const auto apart = words_said_apart(tokens);
    return std::ranges::any_of(parts, [&](const std::string& p) { return apart->count(p) > 0; });
}

// Whether the asked span says a word of one thing alone ("by itself",
// "only").
bool asks_alone(const Tokens& tokens) {
    return kept_result(question_key(tokens) + "\nalone", [&] {
        const auto [start, end] = asked_span(tokens);
        for (size_t k = start; k < end && k < tokens.size(); ++k)
            if (is_word(tokens, k) && in_vocabulary("alone words", tokens[k].lower)) return true;
        return false;
    });
}

// The asked output, unless the asked words say a statistic it is not ("the
// median waiting time"), or it sums parts ("ordering + holding cost") and
// the asked words name some of them and not all, nor ask for a whole: "the
// annual holding cost" is one part of that sum, "the cost, purchases
// included" the sum.
std::optional<std::string> whole_output(const core::Procedure& procedure, const Tokens& tokens,
                                        std::optional<std::string> symbol) {
    const core::OutputSpec* o = symbol ? find_output(procedure, *symbol) : nullptr;
    if (!o) {
        if (symbol) return symbol;
        // The result the asked event names ("the average backlog": the
        // backorder), unless it is another statistic of it.
        auto event = event_output(procedure, nullptr, tokens);
        if (event && rejects_event(procedure, tokens, *event)) return std::nullopt;
        return event;
    }
    const auto& asked_words = normalised_asked_words(tokens);
    for (const auto& w : asked_words)
        if (in_vocabulary("statistics besides the mean", w) && !output_words(*o)->count(w)) return std::nullopt;
    if (asks_other_goal(procedure, tokens, o->symbol)) return std::nullopt;
    // "How long does a job wait before it starts" asks a wait, which a
    // completion time is not: a capability none of whose results says
    // waiting gives no time of it.
    if (asked_verb_noun(tokens) == "waiting" && output_kinds(*o).duration &&
        std::ranges::none_of(procedure.outputs, [](const core::OutputSpec& x) {
            return std::ranges::any_of(*output_words(x), says_waiting);
        }))
        return std::nullopt;
    if (asks_mean_of_largest(procedure, tokens, o->symbol)) return std::nullopt;
    // A count per unit of time ("the expected number of customers served per
    // hour") is a rate, which no mean of a count that holds at a time is.
    if (counts_per_time(tokens) && is_mean_count(*o)) return std::nullopt;
    if (asks_below_optimum(asked_words) || asks_other_gathering(*o, asked_words, tokens)) return std::nullopt;
    symbol = output_gathered_as_asked(procedure, *o, tokens);
    o = find_output(procedure, *symbol);
    symbol = event_output(procedure, o, tokens);
    if (!symbol) return symbol;
    o = find_output(procedure, *symbol);
    // The words of the parts the output sums, kept: every question asks them.
    // A total asked of one thing alone ("the annual backorder cost by
    // itself") is one part of it.
    if (contains(lower_text(o->meaning), "total") && asks_alone(tokens)) return std::nullopt;
    const auto shared_parts = summed_parts(*o);
    const auto& parts = *shared_parts;
    if (parts.empty()) return symbol;
    const std::unordered_set<std::string> asked = asked_span_words(tokens, false);
    if (asks_one_part(parts, tokens)) return std::nullopt;
    if (std::ranges::any_of(asked, [](const std::string& w) { return in_vocabulary("sum words", w); })) return symbol;
    const auto named = std::ranges::count_if(parts, [&](const std::string& p) { return asked.count(p) > 0; });
    return named > 0 && static_cast<size_t>(named) < parts.size() ? std::nullopt : symbol;
}

// The alternatives a result's meaning lists, joined by "," and "or", each of
// one or two words once its parentheses are dropped ("minimum (a > 0) or
// maximum (a < 0)": minimum, maximum); none for any other meaning.
std::vector<std::string> classification_alternatives(const std::string& meaning) {
    std::string plain;
    int depth = 0;
    for (char c : meaning) {
        depth += c == '(' ? 1 : c == ')' ? -1 : 0;
        if (depth == 0 && c != ')') plain += c;
    }
    std::vector<std::string> out;
    for (auto part : split_parts(plain, ',')) {
        const size_t at = part.find(" or ");
        std::vector<std::string> pieces{part};
        if (at != std::string::npos) pieces = {part.substr(0, at), part.substr(at + 4)};
        for (auto& piece : pieces) {
            const auto words = split_parts(piece, ' ');
            if (words.empty() || words.size() > 2) return {};
            out.push_back(text::join(words, " "));
        }
    }
    return contains(plain, " or ") ? out : std::vector<std::string>{};
}

// A yes-or-no result ("yes when the optimal assignment is unique") is asked
// by its own words ("is the assignment unique?"); otherwise the question
// asks for the result it speaks of, whose symbol is a part of its own
// ("assignment" of assignment_unique), or for none.
std::optional<std::string> unflagged(const core::Procedure& procedure, const Tokens& tokens,
                                     const std::optional<std::string>& symbol) {
    const core::OutputSpec* o = symbol ? find_output(procedure, *symbol) : nullptr;
    if (!o) return symbol;
    const std::string meaning = lower_text(o->meaning);
    // A result that names which of its alternatives holds ("minimum (a > 0)
    // or maximum (a < 0)") is asked by two of them, by its symbol, or by
    // "whether", "type" or "kind"; one alternative alone ("find the
    // minimum") asks for the optimum's value, the primary result.
    if (const auto alternatives = classification_alternatives(meaning); alternatives.size() >= 2) {
        const auto [start, end] = asked_span(tokens);
        std::string asked = " ";
        for (size_t k = start; k < end && k < tokens.size(); ++k) asked += tokens[k].lower + " ";
        const auto said = std::ranges::count_if(alternatives, [&](const std::string& a) { return contains(asked, " " + a + " "); });
        const bool classifies = said != 1 || contains(asked, " whether ") || contains(asked, " type ") ||
                                contains(asked, " kind ") || contains(asked, " nature ") ||
                                contains(asked, " " + output_symbol_word(*o) + " ");
        if (!classifies && !procedure.primary.empty()) return procedure.primary;
    }
    if (!meaning.starts_with("yes ") && !meaning.starts_with("whether ")) return symbol;
    const std::unordered_set<std::string> asked = asked_span_words(tokens, false);
    if (asked.count(output_symbol_word(*o))) return symbol;
    std::optional<std::string> spoken_of;
    for (const auto& part : symbol_parts(o->symbol)) {
        const auto other = std::ranges::find_if(procedure.outputs, [&](const core::OutputSpec& x) {
            return &x != o && output_symbol_word(x) == part;
        });
        if (other != procedure.outputs.end()) spoken_of = other->symbol;
        else if (asked.count(part)) return symbol;
    }
    return spoken_of;
}

// The asked phrase's last noun, held by one result alone, names that
// result over `symbol` where `symbol` holds no word of the asked clause
// before its goal, nor a model word one stands for ("what size squares
// maximise the volume": the side of the corner squares, not the volume; "at
// what stock level should the ward reorder": the reorder point).
std::optional<std::string> asked_noun_output(const core::Procedure& procedure, const Tokens& tokens,
                                             const std::optional<std::string>& symbol) {
    const core::OutputSpec* o = symbol ? find_output(procedure, *symbol) : nullptr;
    if (!o) return symbol;
    const auto asked = normalised_asked_words(tokens);
    if (asked.size() < 2 || char_count(asked.back()) <= 2 || !goal_family(asked.back()).empty()) return symbol;
    const auto shared_words = output_words(*o);
    const auto& words = *shared_words;
    // The asked clause's words before its goal, with the model words they
    // stand for: kept for the question.
    const auto clause = kept_shared(question_key(tokens) + "\nbefore goal", [&] {
        std::vector<std::string> out;
        const auto [start, end] = asked_span(tokens);
        for (size_t k = start; k < end && k < tokens.size(); ++k) {
            if (!is_word(tokens, k)) continue;
            const std::string w = normalise_word(tokens[k].lower);
            if (!goal_family(w).empty()) break;
            out.push_back(w);
            for (std::string_view m : model_words_for(w)) out.emplace_back(m);
        }
        return out;
    });
    if (std::ranges::any_of(*clause, [&](const std::string& w) { return words.count(w) > 0; })) return symbol;
    std::vector<std::string> holders;
    for (const auto& x : procedure.outputs)
        if (holding(procedure, asked.back(), {})(x)) holders.push_back(x.symbol);
    return holders.size() == 1 ? holders.front() : symbol;
}

std::optional<std::string> whole_asked_output(const core::Procedure& procedure, const Tokens& tokens,
                                              const std::optional<std::string>& symbol) {
    auto whole = whole_output(procedure, tokens, unflagged(procedure, tokens, symbol));
    if (asks_served_unnamed(procedure, tokens, whole) || system_state_of_one_server(procedure, whole, tokens) ||
        (whole && lacks_asked_complement(procedure, tokens, *whole)))
        return std::nullopt;
    return whole;
}

}  // namespace

std::vector<std::string> asked_objective(const Tokens& tokens) {
    const auto all = normalised_asked_words(tokens, true);
    const auto before = normalised_asked_words(tokens, false);
    return std::vector<std::string>(all.begin() + static_cast<std::ptrdiff_t>(std::min(before.size(), all.size())), all.end());
}

std::optional<std::string> asked_written_symbol(const core::Procedure& procedure, const Tokens& tokens) {
    return written_symbol(procedure, tokens);
}

std::optional<std::string> asked_output_symbol(const core::Procedure& procedure, const Tokens& tokens) {
    return symbol_of(procedure, normalised_asked_words(tokens));
}

std::optional<std::string> find_asked_output(const core::Procedure& procedure, const Tokens& tokens) {
    return whole_asked_output(procedure, tokens, asked_output(procedure, tokens, false));
}

std::optional<std::string> find_named_output(const core::Procedure& procedure, const Tokens& tokens) {
    return whole_asked_output(procedure, tokens, asked_noun_output(procedure, tokens, asked_output(procedure, tokens, true)));
}

bool asks_empty_head(const Tokens& tokens) { return empty_head(normalised_asked_words(tokens), tokens); }

bool asks_which_things(const Tokens& tokens) {
    const auto head = asked_noun_phrase(tokens).head;
    return is_token(tokens, asked_span(tokens).first, "which") && !head.empty() &&
           normalise_word(head.front()) != head.front();
}

std::optional<std::string> span_output(const core::Procedure& procedure, const Tokens& tokens) {
    // The asked noun and its model words first ("which links": the edges).
    const auto head = asked_noun_phrase(tokens).head;
    if (!head.empty()) {
        const std::string noun = normalise_word(head.front());
        std::vector<std::string> nouns{noun};
        for (std::string_view m : model_words_for(noun)) nouns.emplace_back(m);
        if (auto chosen = only(most_named(procedure, nouns, any_output))) return chosen;
    }
    const auto words = asked_span_words(tokens, true);
    const auto tied = most_named(procedure, words, any_output);
    if (tied.size() <= 1) return only(tied);
    // Of those tied, the one whose meaning's head ends with a word of the
    // span ("the shortest path" over "yes when one shortest path exists").
    std::vector<std::string> headed;
    for (const auto& o : procedure.outputs) {
        const auto head = meaning_head(o.meaning);
        if (among(tied)(o) && !head.empty() && words.count(normalise_word(head.back()))) headed.push_back(o.symbol);
    }
    return only(headed);
}

bool asks_count_none_gives(const core::Procedure& procedure, const Tokens& tokens) {
    const core::OutputSpec* primary = find_output(procedure, procedure.primary);
    if (!primary || !asks_how_many(tokens)) return false;
    // A word of the capability's name ("how many erlangs" of Erlang B) is
    // its unit, no other thing counted.
    const auto asked = normalised_asked_words(tokens);
    const auto name = content_words(procedure.name);
    return names_counted_noun(*primary, asked) &&
           std::ranges::none_of(name, [&](const std::string& w) { return normalise_word(w) == asked.front(); }) &&
           !how_many(procedure, tokens, true);
}

bool asks_part_of_output(const core::Procedure& procedure, const Tokens& tokens) {
    auto symbol = asked_noun_output(procedure, tokens, asked_output(procedure, tokens, true));
    return (symbol && !whole_asked_output(procedure, tokens, symbol)) || asks_below_optimum(normalised_asked_words(tokens)) ||
           asks_served_unnamed(procedure, tokens, std::nullopt) ||
           (!symbol && lacks_asked_complement(procedure, tokens, procedure.primary)) ||
           (!symbol && [&] {
               const auto event = event_output(procedure, nullptr, tokens);
               return event && rejects_event(procedure, tokens, *event);
           }()) ||
           (!words_said_apart(tokens)->empty() &&
            std::ranges::any_of(procedure.outputs,
                                [&](const core::OutputSpec& o) { return asks_one_part(*summed_parts(o), tokens); }));
}

bool rejects_event(const core::Procedure& procedure, const Tokens& tokens, std::string_view symbol) {
    return asks_mean_of_largest(procedure, tokens, symbol) || asks_other_goal(procedure, tokens, symbol) ||
           lacks_asked_complement(procedure, tokens, symbol);
}

bool asks_mean_of_largest(const core::Procedure& procedure, const Tokens& tokens, std::string_view symbol) {
    const core::OutputSpec* o = find_output(procedure, symbol);
    if (!o || o->symbol == procedure.primary) return false;
    const auto mean = [](const std::string& w) { return w == "mean" || w == "average" || w == "expected"; };
    const auto largest = [](const std::string& w) {
        const auto family = goal_family(w);
        return !family.empty() && family.front() == goal_family("maximum").front();
    };
    const auto asked = normalised_asked_words(tokens);
    if (std::ranges::none_of(asked, mean) || std::ranges::any_of(asked, largest)) return false;
    const auto shared_set = output_words(*o);
    const auto& set = *shared_set;
    return std::ranges::any_of(set, largest) && std::ranges::none_of(set, mean);
}

bool asks_other_goal(const core::Procedure& procedure, const Tokens& tokens, std::string_view symbol) {
    const core::OutputSpec* o = find_output(procedure, symbol);
    if (!o) return false;
    // A goal word's family, or the goal a superlative of a measure says
    // ("shortest": minimise).
    static const VocabularyMap superlatives = vocabulary_map("superlative goals");
    const auto add = [](std::vector<std::string_view>& to, const std::string& w) {
        if (const auto family = goal_family(w); !family.empty()) to.push_back(family.front());
        if (const auto it = superlatives.find(w); it != superlatives.end()) to.push_back(it->second);
    };
    // "At most" and "at least" bound what is asked; they are read apart.
    // The same for every result: kept for the question.
    const auto wanted = kept_result(question_key(tokens) + "\ngoals", [&] {
        std::vector<std::string_view> out;
        const auto [start, end] = asked_span(tokens);
        for (size_t k = start; k < end && k < tokens.size(); ++k)
            if (is_word(tokens, k) && !is_token(tokens, k - 1, "at")) add(out, normalise_word(tokens[k].lower));
        return out;
    });
    if (wanted.empty()) return false;
    const auto own = kept_result(o->meaning, [&] {
        std::vector<std::string_view> out;
        for (const auto& w : content_words(o->meaning)) add(out, normalise_word(w));
        return out;
    });
    return !own.empty() && std::ranges::none_of(wanted, [&](std::string_view g) { return std::ranges::count(own, g) > 0; });
}

bool lacks_asked_complement(const core::Procedure& procedure, const Tokens& tokens, std::string_view symbol) {
    const auto complement = [](const std::string& w) {
        if (in_vocabulary("complement words", w)) return true;
        return std::ranges::any_of(model_words_for(w), [](std::string_view m) { return in_vocabulary("complement words", m); });
    };
    // The first result asked: "the utilisation and the probability the
    // router is idle" asks the utilisation first.
    const bool asked = kept_result(question_key(tokens) + "\ncomplement", [&] {
        const auto [start, end] = asked_span(tokens);
        for (size_t k = start; k < end && k < tokens.size() && !is_token(tokens, k, "and", ",", ";"); ++k)
            if (tokens[k].kind == TokenKind::Word && complement(normalise_word(tokens[k].lower))) return true;
        return false;
    });
    if (!asked) return false;
    const core::OutputSpec* o = find_output(procedure, symbol);
    return !o || std::ranges::none_of(*output_words(*o), complement);
}

}  // namespace qz::ask
