// Word lists, noun phrases, asked words, context words and greedy matching.
#include "ask/words.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "ask/kept.h"
#include "ask/lexicon.h"
#include "ask/vocabulary.h"

namespace qz::ask {

std::vector<std::string> as_possible_goals(const Tokens& tokens) {
    std::vector<std::string> out;
    for (size_t i = 0; i + 2 < tokens.size(); ++i) {
        if (tokens[i].lower != "as") continue;
        const std::string& w = tokens[i + 1].lower;
        const bool most = in_vocabulary("as possible most words", w);
        const bool least = in_vocabulary("as possible least words", w);
        if (!most && !least) continue;
        // "as many orders as possible": up to three words before "as possible".
        for (size_t k = i + 2; k < tokens.size() && k <= i + 5; ++k) {
            if (tokens[k].kind != TokenKind::Word) break;
            if (tokens[k].lower == "as" && k + 1 < tokens.size() && tokens[k + 1].lower == "possible") {
                out.emplace_back(most ? "maximum" : "minimum");
                break;
            }
        }
    }
    return out;
}

namespace {

// The words a question's word gives its numbers' context, at `weight`: each
// part of it normalised, the noun of its verb, and the model's words it
// stands for ("average" for "mean", "changeover" for "setup") unless it
// stands for them only when it asks ("how long": the words around a value,
// "10 metres long", say no time by it).
void append_context(std::vector<ContextWord>& out, const Token& t, float weight) {
    auto words = kept_result(t.lower, [&] {
        std::vector<std::string> expanded;
        for (const auto& part : hyphen_parts(t.lower)) {
            std::string w = normalise_word(without_apostrophes(part));
            const std::string_view noun = noun_of_verb(part);
            // A verb that says nothing to the search still says its noun
            // ("uses 30 boxes a day": demand).
            if (!w.empty() && is_stop_word(w) && !noun.empty()) {
                expanded.emplace_back(noun);
                continue;
            }
            if (w.empty() || is_stop_word(w)) continue;
            const auto model = in_vocabulary("asked only words", w) ? std::span<const std::string_view>()
                                                                    : model_words_for(w);
            expanded.push_back(std::move(w));
            if (!noun.empty()) expanded.emplace_back(noun);
            for (std::string_view m : model) expanded.emplace_back(m);
        }
        return expanded;
    });
    for (auto& w : words) out.push_back(ContextWord{std::move(w), weight});
}

}  // namespace

std::span<const std::string_view> model_words_for(std::string_view w) {
    // The vocabulary's synonyms, by word as written and by its normalised
    // form: the words of a question are looked up normalised ("sales" as
    // "sale"), so a plural written in the vocabulary is found either way.
    struct Hash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    static const std::unordered_map<std::string, std::vector<std::string_view>, Hash, std::equal_to<>> synonyms = [] {
        std::unordered_map<std::string, std::vector<std::string_view>, Hash, std::equal_to<>> out;
        for (const auto& [word, model] : vocabulary_entries("synonyms")) {
            std::vector<std::string_view> words;
            if (model->is_array())
                for (const auto& m : model->items())
                    if (m.is_string()) words.push_back(m.str());
            out[std::string(word)] = words;
            // The normalised form takes the written word's synonyms unless
            // the vocabulary gives it its own ("leftover" beside "leftovers").
            out.try_emplace(normalise_word(word), std::move(words));
        }
        return out;
    }();
    const auto it = synonyms.find(w);
    if (it == synonyms.end()) return {};
    return it->second;
}

bool is_phrase_end_word(std::string_view w) { return in_vocabulary("phrase end words", w); }

bool is_negation(std::string_view w) { return w.ends_with("n't") || in_vocabulary("negation words", w); }

bool says_waiting(std::string_view w) {
    return in_vocabulary("waiting words", w) || std::ranges::count(model_words_for(w), "waiting") > 0;
}

bool says_empty_place(std::string_view no, std::string_view preposition, std::string_view place) {
    return no == "no" && in_vocabulary("empty place prepositions", preposition) && place != "all" &&
           !says_waiting(normalise_word(place));
}
// "what's" and "how's" ask as "what" and "how" do.
bool is_question_verb(std::string_view w) { return in_vocabulary("question verbs", w.substr(0, w.find('\''))); }
bool is_neutral_asked_word(std::string_view w) { return in_vocabulary("neutral asked words", w); }
bool is_arithmetic_word(std::string_view w) { return in_vocabulary("arithmetic words", w); }

std::string without_apostrophes(std::string_view s) {
    std::string out(s);
    std::erase(out, '\'');
    return out;
}

std::string token_word(const Token& t) { return without_apostrophes(t.lower); }

std::string with_spaces(std::string_view s) {
    std::string out(s);
    std::replace(out.begin(), out.end(), '_', ' ');
    return out;
}

std::vector<std::string_view> split_views(std::string_view text, char sep) {
    std::vector<std::string_view> out;
    size_t start = 0;
    for (size_t j = 0; j <= text.size(); ++j) {
        if (j == text.size() || text[j] == sep) {
            if (j > start) out.push_back(text.substr(start, j - start));
            start = j + 1;
        }
    }
    return out;
}

std::vector<std::string> split_parts(std::string_view text, char sep) {
    const auto views = split_views(text, sep);
    return {views.begin(), views.end()};
}

std::vector<std::string> hyphen_parts(std::string_view word) { return split_parts(word, '-'); }

std::vector<std::vector<size_t>> sentence_words(const Tokens& tokens, bool clauses) {
    std::vector<std::vector<size_t>> out(1);
    for (size_t i = 0; i < tokens.size(); ++i) {
        if (is_mark_of(tokens[i], ".?!;") ||
            (clauses && (tokens[i].text == "," || in_vocabulary("clause breaks", tokens[i].lower))))
            out.emplace_back();
        else if (tokens[i].kind == TokenKind::Word)
            out.back().push_back(i);
    }
    return out;
}

namespace {

// A word of the least or of the most ("minimum", "largest", "lowest").
bool is_extreme(const std::string& word) {
    const std::string w = normalise_word(word);
    return in_vocabulary("least goal words", w) || in_vocabulary("most goal words", w);
}

}  // namespace

bool out_of_idiom(const Tokens& tokens, size_t i) {
    return i >= 2 && tokens[i].kind == TokenKind::Word && tokens[i - 2].lower == "out" && tokens[i - 1].lower == "of";
}

namespace {

// Whether the word at `p` is an article or a possessive whose noun, of one
// to three words, an auxiliary verb follows before `limit`.
bool opens_contact_clause(const Tokens& tokens, size_t p, size_t limit) {
    if (!in_vocabulary("clause determiners", tokens[p].lower)) return false;
    for (size_t q = p + 1; q < limit && q <= p + 4; ++q) {
        if (tokens[q].kind != TokenKind::Word) return false;
        if (in_vocabulary("auxiliary verbs", tokens[q].lower)) return q > p + 1;
        if (is_phrase_end_word(tokens[q].lower)) return false;
    }
    return false;
}

}  // namespace

NounPhrase phrase_words(const Tokens& tokens, size_t start, size_t end, bool asked) {
    NounPhrase np;
    const size_t limit = std::min(tokens.size(), end);
    size_t p = start;
    // Before the head.
    for (; p < limit; ++p) {
        const Token& t = tokens[p];
        if (t.kind == TokenKind::Number) continue;
        if (t.text == "'" || t.text == "%") continue;
        if (t.kind != TokenKind::Word) return np;  // the head stays empty
        std::string w = token_word(t);
        if (in_vocabulary("leading filler words", w)) continue;
        np.head.push_back(std::move(w));
        ++p;
        break;
    }
    if (np.head.empty()) return np;
    // The rest of the head.
    for (; p < limit && np.head.size() < 8; ++p) {
        const Token& t = tokens[p];
        if (t.kind != TokenKind::Word) break;
        std::string w = token_word(t);
        // A pronoun in any contraction ends the phrase too ("the highest
        // stock level we'd ever have").
        const size_t apostrophe = t.lower.find('\'');
        // Two extremes joined by "and" or "or" share the noun after them
        // ("the maximum and minimum values", "the largest and the smallest
        // value"): the phrase is the first one's, past the second.
        if ((w == "and" || w == "or") && std::ranges::all_of(np.head, is_extreme)) {
            size_t q = p + 1;
            if (q < limit && tokens[q].lower == "the") ++q;
            if (q + 1 < limit && tokens[q].kind == TokenKind::Word && is_extreme(tokens[q].lower) &&
                tokens[q + 1].kind == TokenKind::Word && !is_extreme(tokens[q + 1].lower)) {
                p = q;
                continue;
            }
        }
        // An indefinite article after the head opens a clause that says of
        // it ("the average time a customer waits": the time is asked); so
        // does any article or possessive whose noun an auxiliary follows
        // ("the largest flow the network can deliver", "the most profit our
        // shop could make": the flow, the profit are asked).
        // In a question, so does a participle of a verb of the model after
        // it ("the mean time spent waiting").
        const auto participle = [&] {
            return asked && ((w.ends_with("ed") && word_stem(w) != w) || in_vocabulary("past participles", w)) &&
                   !noun_of_verb(w).empty();
        };
        const auto clause = [&] {
            return !std::ranges::all_of(np.head, is_phrase_end_word) && opens_contact_clause(tokens, p, limit);
        };
        if (is_phrase_end_word(w) || w == "a" || w == "an" || participle() || clause() ||
            (apostrophe != std::string::npos && is_phrase_end_word(t.lower.substr(0, apostrophe))))
            break;
        np.head.push_back(std::move(w));
    }
    // The tail.
    if (p < limit && in_vocabulary("tail connectors", tokens[p].lower)) {
        for (size_t q = p + 1; q < limit && np.tail.size() < 6; ++q) {
            const Token& t = tokens[q];
            if (t.kind != TokenKind::Word) break;
            std::string w = token_word(t);
            if (in_vocabulary("tail filler words", w) || out_of_idiom(tokens, q)) continue;
            // In a question, a preposition of place goes on with the tail
            // ("the number of callers in the queue", "on hold").
            if (asked && in_vocabulary("place prepositions", w)) continue;
            if (is_phrase_end_word(w)) break;
            np.tail.push_back(std::move(w));
        }
    }
    return np;
}

namespace {

// Whether the words after the question verb at `start` (up to `end`) name
// nothing but a pronoun: "how large is it", "what are they".
bool refers_back(const Tokens& tokens, size_t start, size_t end) {
    bool pronoun = false;
    for (size_t i = start + 1; i < end && i < tokens.size(); ++i) {
        if (tokens[i].kind != TokenKind::Word) continue;
        if (in_vocabulary("pronouns", tokens[i].lower)) pronoun = true;
        else if (!in_vocabulary("pronoun clause words", tokens[i].lower)) return false;
    }
    return pronoun;
}

// Whether the token at `i` opens a phrasal verb of asking ("work out",
// "figure out").
bool phrasal_asking_at(const Tokens& tokens, size_t i) {
    return i + 1 < tokens.size() && (tokens[i].lower == "work" || tokens[i].lower == "figure") &&
           tokens[i + 1].lower == "out";
}

// Whether the Word at `i` is a question verb that asks: not a "which" or
// "what" that opens a relative clause after a comma ("which" only) or after
// a preposition ("the value of t at which it occurs", "the order in which").
bool asks_at(const Tokens& tokens, size_t i) {
    const std::string& w = tokens[i].lower;
    if (phrasal_asking_at(tokens, i)) return true;
    if (tokens[i].kind != TokenKind::Word || !is_question_verb(w)) return false;
    // "Find" right after a plural noun is that noun's ("what share of calls
    // find every circuit busy"), not an order, unless a determiner opens
    // the noun ("with these numbers find"); so is a question verb after an
    // auxiliary whose subject is no pronoun ("calls will find", not "can
    // you find").
    if (w == "find" && i >= 2 && is_word(tokens, i - 1) && !tokens[i].after_line_break &&
        !is_stop_word(tokens[i - 1].lower) && !is_asking_word(tokens[i - 1].lower) &&
        tokens[i - 1].lower.ends_with('s') && !tokens[i - 1].lower.ends_with("ss") && !is_stop_word(tokens[i - 2].lower))
        return false;
    if (i >= 2 && is_word(tokens, i - 1) && !tokens[i].after_line_break &&
        in_vocabulary("auxiliary verbs", tokens[i - 1].lower) && is_word(tokens, i - 2) &&
        !is_asking_word(tokens[i - 2].lower) && !in_vocabulary("pronouns", tokens[i - 2].lower) &&
        !is_stop_word(tokens[i - 2].lower))
        return false;
    // "What expected profit does the best order give?": a verb after the
    // auxiliary of a question that "what", "which" or "how" opens is that
    // question's verb, not an order.
    if (w != "which" && w != "what" && w != "how") {
        bool auxiliary = false;
        for (size_t k = i; k-- > 0 && !is_mark_of(tokens[k], ".?!;") && !tokens[k + 1].after_line_break;) {
            if (is_word(tokens, k) && (tokens[k].lower == "what" || tokens[k].lower == "which" || tokens[k].lower == "how")) {
                if (auxiliary) return false;
                break;
            }
            auxiliary = auxiliary || (is_word(tokens, k) && in_vocabulary("auxiliary verbs", tokens[k].lower));
        }
    }
    if (i == 0 || (w != "which" && w != "what")) return true;
    if (w == "which" && tokens[i - 1].text == ",") return false;
    // "the value of t at which": a noun before the preposition; "In which
    // order ...?" opens a question.
    return !in_vocabulary("relative prepositions", tokens[i - 1].lower) || i < 2 || !is_word(tokens, i - 2) ||
           in_vocabulary("joining words", tokens[i - 2].lower);
}

// The first token of the sentence, or of the line, that holds token `i`.
size_t sentence_start(const Tokens& tokens, size_t i) {
    while (i > 0 && !is_mark_of(tokens[i - 1], ".?!;") && !tokens[i].after_line_break) --i;
    return i;
}

}  // namespace

namespace {

// The token lists whose keys a KeptQuestionKeys keeps, with their keys
// once asked for (empty before).
thread_local std::vector<std::pair<const Tokens*, std::string>> kept_question_keys;

std::string make_question_key(const Tokens& tokens);

}  // namespace

KeptQuestionKeys::KeptQuestionKeys(std::initializer_list<const Tokens*> tokens)
    : kept_before_(kept_question_keys.size()) {
    for (const Tokens* t : tokens) kept_question_keys.emplace_back(t, std::string());
}

KeptQuestionKeys::~KeptQuestionKeys() { kept_question_keys.resize(kept_before_); }

std::string question_key(const Tokens& tokens) {
    for (auto& [kept, key] : kept_question_keys)
        if (kept == &tokens) {
            if (key.empty()) key = make_question_key(tokens);
            return key;
        }
    return make_question_key(tokens);
}

namespace {

std::string make_question_key(const Tokens& tokens) {
    // FNV-1a over each token's kind, line break and characters: what the
    // question-level reads look at.
    uint64_t h = 1469598103934665603ull;
    auto mix = [&](unsigned char c) { h = (h ^ c) * 1099511628211ull; };
    for (const auto& t : tokens) {
        mix(static_cast<unsigned char>(static_cast<int>(t.kind) * 2 + (t.after_line_break ? 1 : 0)));
        for (char c : t.text) mix(static_cast<unsigned char>(c));
        if (t.lower != t.text)
            for (char c : t.lower) mix(static_cast<unsigned char>(c));
        mix(0x1f);
    }
    return std::to_string(tokens.size()) + ':' + std::to_string(h);
}

}  // namespace

// Every check of a reading asks where the question asks; the span is read
// once per question.
bool asks_how_many(const Tokens& tokens) {
    const size_t start = asked_span(tokens).first;
    return start + 1 < tokens.size() && tokens[start].lower == "how" && tokens[start + 1].lower == "many";
}

bool asks_number_of(const Tokens& tokens) {
    const size_t start = asked_span(tokens).first;
    if (start >= tokens.size() || (tokens[start].lower != "what" && tokens[start].lower != "what's" &&
                                   tokens[start].lower != "which"))
        return false;
    for (size_t k = start + 1, words = 0; k + 2 < tokens.size() && words < 5; ++k, ++words) {
        if (tokens[k].kind != TokenKind::Word) return false;
        // The things counted, then what they are for ("to order").
        if (tokens[k].lower == "number")
            return tokens[k + 1].lower == "of" && is_word(tokens, k + 2) && k + 3 < tokens.size() && tokens[k + 3].lower == "to" &&
                   is_word(tokens, k + 4);
    }
    return false;
}

std::pair<size_t, size_t> asked_span(const Tokens& tokens) {
    return kept_result(question_key(tokens), [&]() -> std::pair<size_t, size_t> {
        // The last token before `before` at which `holds` does.
        auto last = [](size_t before, auto&& holds) -> std::optional<size_t> {
            for (size_t i = before; i-- > 0;)
                if (holds(i)) return i;
            return std::nullopt;
        };
        auto asks = [&](size_t i) { return asks_at(tokens, i); };
        const std::optional<size_t> verb = last(tokens.size(), asks);
        size_t start = verb.value_or(0);
        // Without a question verb, the sentence that ends with the last "?"
        // asks ("... unlimited copies of each item. max value?"), from its
        // start or the start of its line.
        std::optional<size_t> mark;
        if (!verb) mark = last(tokens.size(), [&](size_t i) { return is_mark_of(tokens[i], "?"); });
        if (mark) start = sentence_start(tokens, *mark);
        // Without either, the last goal verb after the first sentence asks, up
        // to its sentence's end ("... Minimise the maximum lateness.", "...
        // Sequence them to minimise total completion time."); in the first
        // sentence the whole sentence asks ("Solve the assignment problem to
        // maximize total profit").
        if (!verb && !mark) {
            const auto goal = last(tokens.size(), [&](size_t i) {
                if (tokens[i].kind != TokenKind::Word) return false;
                const std::string w = normalise_word(tokens[i].lower);
                return w.starts_with("minimiz") || w.starts_with("maximiz") || w.starts_with("optimiz");
            });
            if (goal && sentence_start(tokens, *goal) > 0) start = *goal;
        }
        auto end_of = [&](size_t from) {
            for (size_t i = from + 1; i < tokens.size(); ++i)
                if (is_mark_of(tokens[i], ".?!;")) return i;
            return tokens.size();
        };
        // "..., and how large is it?": a clause that asks of a pronoun alone
        // asks of what the question verb before it named.
        if (verb && refers_back(tokens, start, end_of(start))) start = last(start, asks).value_or(start);
        return {start, end_of(start)};
    });
}

std::vector<std::string> asked_words(const Tokens& tokens) {
    return kept_result(question_key(tokens), [&]() -> std::vector<std::string> {
        auto [start, end] = asked_span(tokens);
        if (start >= tokens.size() || tokens[start].kind != TokenKind::Word) return {};
        if (in_vocabulary("no target openers", tokens[start].lower) && !is_question_verb(tokens[start].lower)) return {};
        size_t verb = phrasal_asking_at(tokens, start) ? 2 : is_question_verb(tokens[start].lower) ? 1 : 0;
        // "Find: the average wait": the colon after the verb opens what it asks.
        if (verb > 0 && start + verb < tokens.size() && is_mark(tokens, start + verb, ":")) ++verb;
        auto head = phrase_words(tokens, start + verb, end, true).head;
        // An adjective after its noun says no more than the goal before it
        // ("the greatest volume possible").
        while (head.size() > 1 && in_vocabulary("after noun words", lower_text(head.back()))) head.pop_back();
        return head;
    });
}

std::vector<ContextWord> context_words(const Tokens& tokens, size_t index, size_t unit_length,
                                       const std::vector<char>* passed) {
    std::vector<ContextWord> out;
    // A Number, a list, one of ".?!;," or "and" stops either walk.
    auto stops_context = [](const Token& t) {
        return t.kind == TokenKind::Number || t.kind == TokenKind::Group || is_mark_of(t, ".?!;,") ||
               t.lower == "and";
    };
    size_t counted = 0;
    // A line break ends the walk: a line of a data block is a clause.
    for (size_t i = index; i-- > 0 && !tokens[i + 1].after_line_break;) {
        const Token& t = tokens[i];
        if (stops_context(t)) break;
        if (t.kind != TokenKind::Word || (passed && i < passed->size() && (*passed)[i])) continue;
        // A word that names a kind of premises ("a repair shop", "a service
        // office") says where, not what the value is.
        if (is_word(tokens, i + 1) && in_vocabulary("premises nouns", normalise_word(tokens[i + 1].lower))) continue;
        // Six words back, past the words that say nothing ("arrive at random
        // at a rate of 40": "arrive" is the value's).
        const bool says = !is_stop_word(t.lower);
        append_context(out, t, counted < 2 ? 1.0f : 0.8f);
        if (says && ++counted == 6) break;
    }
    counted = 0;
    // What the counted noun is of ("12,000 boxes of deck screws a year")
    // names the goods: its words are read, but the rate after them is the
    // number's all the same.
    bool of_goods = false;
    for (size_t i = index + unit_length + 1; i < tokens.size(); ++i) {
        const Token& t = tokens[i];
        if (stops_context(t) || t.after_line_break) break;
        // A remark in brackets that holds a number of its own says that
        // number's words ("500 units (std dev 60)").
        if (t.text == "(") {
            bool number = false;
            for (size_t k = i + 1; k < tokens.size() && tokens[k].text != ")" && !is_mark_of(tokens[k], ".?!;"); ++k)
                number = number || tokens[k].kind == TokenKind::Number || tokens[k].kind == TokenKind::Group ||
                         is_unread_number(tokens[k]);
            if (number) break;
        }
        if (t.kind != TokenKind::Word || (passed && i < passed->size() && (*passed)[i])) continue;
        // A word right before another number is that number's ("100 (σ
        // 20)": σ is said of 20, not of 100).
        if (i + 1 < tokens.size() && (tokens[i + 1].kind == TokenKind::Number || tokens[i + 1].kind == TokenKind::Group))
            break;
        if (counted == 1 && t.lower == "of") {
            of_goods = true;
            continue;
        }
        of_goods = of_goods && !is_stop_word(t.lower);
        append_context(out, t, counted == 0 ? 1.5f : 0.5f);
        if (!of_goods && ++counted == 3) break;
    }
    return out;
}

float context_score(const std::vector<ContextWord>& context, const std::unordered_set<std::string>& word_set,
                    const WordWeights& word_weights) {
    if (context.empty() || word_set.empty()) return 0.0f;
    float score = 0.0f;
    std::unordered_set<std::string> counted;
    for (const auto& cw : context) {
        // A word of the input said in another form of its verb ("ordering"
        // of "cost per order") counts as the word.
        // The word itself, copied only when its stem is read instead.
        std::string stem;
        const std::string* w = &cw.word;
        if (!word_set.count(*w)) {
            if (!cw.word.ends_with("ing")) continue;
            stem = word_stem(cw.word);
            if (!word_set.count(stem)) continue;
            w = &stem;
        }
        if (!counted.insert(*w).second) continue;
        float factor = 1.0f;
        if (auto it = word_weights.find(*w); it != word_weights.end()) factor = std::max(it->second, 0.5f);
        score += cw.weight * factor;
    }
    return score;
}

std::vector<std::string> question_words(const Tokens& tokens) {
    std::vector<std::string> out;
    for (size_t i = 0; i < tokens.size(); ++i) {
        const Token& t = tokens[i];
        if (t.kind != TokenKind::Word) continue;
        // "no." before a number ("catalogue no. 4471") is a sign of a
        // number, not the word "no".
        if (t.lower == "no" && i + 2 < tokens.size() && tokens[i + 1].text == "." && !tokens[i + 1].after_space &&
            tokens[i + 2].kind == TokenKind::Number)
            continue;
        for (auto& part : hyphen_parts(t.lower)) {
            std::string w = without_apostrophes(part);
            if (!w.empty()) out.push_back(std::move(w));
        }
    }
    return out;
}

std::vector<std::string> free_phrase_words(std::string_view text) {
    return question_words(tokenize_question(with_spaces(lower_text(text))));
}

bool contains_run(const std::vector<std::string>& words, const std::vector<std::string>& phrase) {
    return !phrase.empty() && std::search(words.begin(), words.end(), phrase.begin(), phrase.end()) != words.end();
}

GreedyMatch greedy_match(const std::vector<std::vector<float>>& table, size_t rows, float ratio) {
    GreedyMatch m;
    rows = std::min(rows, table.size());
    const size_t cols = rows == 0 ? 0 : table[0].size();
    std::vector<char> row_open(rows, 1), col_open(cols, 1), row_paired(rows, 0), col_paired(cols, 0);
    for (size_t round = 0; round < rows + cols; ++round) {
        // The largest positive open entry, the first of equals.
        size_t br = 0, bc = 0;
        float best = 0.0f;
        for (size_t r = 0; r < rows; ++r) {
            if (!row_open[r]) continue;
            for (size_t c = 0; c < cols; ++c)
                if (col_open[c] && table[r][c] > best) {
                    best = table[r][c];
                    br = r;
                    bc = c;
                }
        }
        if (best == 0.0f) break;
        float row_rival = 0.0f, col_rival = 0.0f;
        // A rival already paired elsewhere competes no more: a column
        // that a better row took leaves this row no choice there. Nor
        // does one that another open row takes in a pairing clearly
        // better than the swapped one ("the mean service time is 1.5
        // minutes and its standard deviation is 1 minute": 1.5 to the
        // mean and 1 to the deviation, over the other way round).
        auto pairs_better = [&](size_t r, size_t c) {
            const float kept = table[br][bc] + table[r][c], swapped = table[br][c] + table[r][bc];
            if (std::isnan(kept) || std::isnan(swapped) || !(table[r][c] > 0.0f) || kept < ratio * swapped) return false;
            // Row r's words name column c clearly before any other; the
            // contested column counts only where row r names it as well as
            // the pairing weighed does ("a holding cost of $3" and "being
            // short costs $12": 12 names holding and backorder alike, 3
            // holding better, so 3 takes holding and 12 the backorder; a
            // demand curve's "60" names the intercept and the slope alike,
            // better than "0.01" names the intercept, so neither is read).
            const bool contested_weighed = table[br][bc] > table[r][bc];
            for (size_t o = 0; o < cols; ++o)
                if (o != c && !(o == bc && contested_weighed) && !col_paired[o] && !std::isnan(table[r][o]) && table[r][c] < ratio * table[r][o]) return false;
            return true;
        };
        // Whether one of the `n` open rows or columns besides `best` takes
        // its pairing clearly better.
        auto claimed = [](size_t n, size_t best, const std::vector<char>& open, auto&& better) {
            for (size_t k = 0; k < n; ++k)
                if (k != best && open[k] && better(k)) return true;
            return false;
        };
        for (size_t c = 0; c < cols; ++c)
            if (c != bc && !col_paired[c] && !std::isnan(table[br][c]) &&
                !claimed(rows, br, row_open, [&](size_t r) { return pairs_better(r, c); }))
                row_rival = std::max(row_rival, table[br][c]);
        for (size_t r = 0; r < rows; ++r)
            if (r != br && !row_paired[r] && !std::isnan(table[r][bc]) &&
                !claimed(cols, bc, col_open, [&](size_t c) { return pairs_better(r, c); }))
                col_rival = std::max(col_rival, table[r][bc]);
        if (best < ratio * row_rival) {
            row_open[br] = 0;
        } else if (best < ratio * col_rival) {
            col_open[bc] = 0;
        } else {
            m.pairs.emplace_back(br, bc);
            row_open[br] = col_open[bc] = 0;
            row_paired[br] = col_paired[bc] = 1;
        }
    }
    for (size_t r = 0; r < rows; ++r)
        if (!row_paired[r]) m.free_rows.push_back(r);
    for (size_t c = 0; c < cols; ++c)
        if (!col_paired[c]) m.free_cols.push_back(c);
    return m;
}

std::vector<std::string> meaning_head(std::string_view meaning) {
    // The model's meanings are read again for every question and candidate:
    // their heads are kept.
    return kept_result(meaning, [&] {
        Tokens toks = tokenize_question(meaning);
        std::vector<std::string> out;
        for (const auto& w : phrase_words(toks, 0, toks.size()).head) out.push_back(normalise_word(w));
        return out;
    });
}

std::vector<std::string> symbol_parts(std::string_view symbol) {
    std::vector<std::string> out = split_parts(lower_text(symbol), '_');
    for (auto& p : out) p = normalise_word(p);
    return out;
}

std::unordered_set<std::string> name_words(std::string_view text) {
    return kept_result(text, [&] {
        std::unordered_set<std::string> out;
        for (auto& w : content_words(text))
            if (char_count(w) > 2 && w.find('-') == std::string::npos && !is_neutral_asked_word(w))
                out.insert(std::move(w));
        return out;
    });
}

bool is_symbolic(std::string_view symbol) {
    if (char_count(symbol) <= 3 || in_vocabulary("symbolic greek names", symbol)) return true;
    return std::any_of(symbol.begin(), symbol.end(),
                       [](char c) { return c == '_' || (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z'); });
}

std::string symbol_form(std::string_view text) {
    return kept_result(text, [&] {
        std::u32string out;
        for (char32_t c : decode_utf8(text))
            if (c != '_') out.push_back(c >= 0x2080 && c <= 0x2089 ? '0' + (c - 0x2080) : c);
        return normalise_word(lower_text(encode_utf8(out)));
    });
}

}  // namespace qz::ask
