// Binding stated values to a procedure's inputs, and the checks of the
// asked quantity.
#include "ask/bind.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <set>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "ask/asked.h"
#include "ask/checks.h"
#include "ask/formula.h"
#include "ask/inputs.h"
#include "ask/kept.h"
#include "ask/kinds.h"
#include "ask/lists.h"
#include "ask/models.h"
#include "ask/scope.h"
#include "ask/values.h"
#include "ask/vocabulary.h"
#include "ask/words.h"
#include "json/json.h"
#include "text/join.h"

namespace qz::ask {

namespace {

using core::InputSpec;
using core::InputValue;

// The kind's exponents when it is dimensioned; nothing for a pure number.
std::optional<core::Dims> dimensioned(const core::Pack& pack, const std::string& kind) {
    const core::Kind* k = pack.find_kind(kind);
    if (!k || is_dimensionless(core::Unit{k->dim})) return std::nullopt;
    return k->dim;
}

bool unit_dimensionless(const std::optional<UnitReading>& u) { return !u || is_dimensionless(u->unit); }

// Whether `list`, in round brackets right after the plural noun `noun` of
// places in a network ("nodes", "plants", "cities"), names those places:
// whole numbers below 100, rising.
bool labels_after_items(const std::string& noun, const std::string& text, const json::Value& list) {
    const std::string one = normalise_word(noun);
    if (!text.starts_with("(") || noun.back() != 's' || one == noun || !in_vocabulary("place nouns", one) ||
        !list.is_array() || list.items().size() < 2)
        return false;
    int64_t last = 0;
    for (const auto& v : list.items()) {
        const std::optional<int64_t> k = v.as_int64();
        if (!k || *k <= last || *k >= 100) return false;
        last = *k;
    }
    return true;
}

// Whether `list` is a list of numbers, each one of `codes`.
bool all_codes(const InputValue& list, const std::vector<double>& codes) {
    const json::Value* j = list.json();
    if (!j || !j->is_array()) return false;
    for (const auto& v : j->items()) {
        const std::optional<double> d = v.as_double();
        if (!d || std::find(codes.begin(), codes.end(), *d) == codes.end()) return false;
    }
    return true;
}

struct ListValue {
    size_t start = 0;
    size_t end = 0;  // its last token: the bracket, or the last number of a run
    InputValue value;
    // The kind its words give it: its first number's, or that of the list
    // before it in the same sentence with as many numbers, whose row it
    // continues ("costs 3, 5 and 8 from North, and 6, 2 and 4 from South").
    ValueKind kind = ValueKind::plain;
    // Written with a unit of measure after its last number ("10, 25 and 30
    // km", "[3, 4, 5] kg"): a list of distances, weights or sizes.
    bool measured = false;
};

// How a list fits a list input: it does, or not by its nesting, its shape
// (a 3 x 3 matrix for a 2 x 2 input) or its kind (times for an input that
// takes none).
enum class ListFit { fits, depth, shape, kind };

// What one step of the binding places (placement.h), with what only the
// binder's own steps give. The binder applies it after the step, so a step
// reads only what the steps before it placed.
struct StepPlacement : Placement {
    std::optional<std::vector<ListValue>> lists;  // when set, the lists left to place, in place of those before
    std::map<size_t, std::string> run_said;       // first token of a run of numbers -> the run as said
    std::vector<size_t> run_tokens;               // the numbers of runs read as lists
    std::vector<std::string> unplaced;            // stated values no input took, as said (Reading::unplaced)
    std::vector<size_t> unread_tokens;            // the numbers left unread by token, said at placing
    std::optional<std::string> ruled_out;         // why a matrix's shape rules the capability out; the first wins
    std::vector<std::string> withheld;            // inputs whose values are taken away, and named as withheld
    bool drops_all = false;                       // every value placed before is taken away

    StepPlacement() = default;
    StepPlacement(Placement p) : Placement(std::move(p)) {}
    void read(size_t k) { tokens.push_back(k); }
    void leave_unread(size_t k) {  // a stated value that no input takes
        read(k);
        unread_tokens.push_back(k);
        ++unread;
    }
    void note(std::string text) { notes.push_back(std::move(text)); }
    // A stated value that no input takes, at token `k` or read already, with the note that says why.
    void leave_unread(size_t k, std::string why) {  // the note names the value itself
        note(std::move(why));
        read(k);
        ++unread;
    }
    void leave_unread(std::string why) { note(std::move(why)); ++unread; }
    void bind(const InputSpec& in, InputValue value, std::optional<size_t> source) {
        values.push_back(PlacedValue{&in, std::move(value), source});
    }
};

// Whether a bracket says what a part of an exercise is worth ("[4 marks]",
// "(3 pts)"): a whole number and a word of marks, no value of the question.
bool marks_annotation(std::string_view group) {
    const Tokens inner = tokenize_question(group.size() > 2 ? group.substr(1, group.size() - 2) : std::string_view());
    return inner.size() == 2 && inner[0].kind == TokenKind::Number && is_digits(inner[0].text) &&
           inner[1].kind == TokenKind::Word && in_vocabulary("mark words", inner[1].lower);
}

// The thing a number is said of, and the label that tells which.
struct SaidOf {
    std::string noun, label;  // normalised noun, label in lower case
    size_t at = 0;            // the first token of the two
};

// A thing and the label that tells which at token `k`, past "the": a noun
// and a whole number, a letter, a code or a name ("window 1", "desk B",
// "line P2", "depot North"), or a name and a noun ("the Leeds store").
std::optional<SaidOf> labelled_thing(const Tokens& tokens, size_t k) {
    if (is_token(tokens, k, "the")) ++k;
    if (k + 1 >= tokens.size() || !is_word(tokens, k)) return std::nullopt;
    const auto noun = [](const Token& t) { return t.kind == TokenKind::Word && !is_stop_word(t.lower); };
    const Token& first = tokens[k];
    const Token& second = tokens[k + 1];
    if (noun(first) && ((second.kind == TokenKind::Number && is_digits(second.text)) ||
                        (second.kind == TokenKind::Word && (is_label_word(second) || is_name_word(second)))))
        return SaidOf{normalise_word(first.lower), second.lower, k};
    if (is_name_word(first) && noun(second) && second.text == second.lower)
        return SaidOf{normalise_word(second.lower), first.lower, k};
    return std::nullopt;
}

// The thing the number at `token` is said of: by a phrase right after it,
// its unit and its time ("18 per hour at window 1", "7 at desk B"), or by
// one that opens its clause ("in the Leeds store ... 40 per hour; in the
// York store ..."), or nothing.
std::optional<SaidOf> said_of_thing(const Tokens& tokens, size_t token) {
    size_t k = token + 1;
    if (auto u = read_unit_after(tokens, tokens.size(), token)) k += u->count;
    while (is_word(tokens, k) &&
           (is_token(tokens, k, "per", "a", "an", "each", "every") || time_unit_word(tokens[k].lower, true)))
        ++k;
    if (k < tokens.size() && in_vocabulary("label prepositions", tokens[k].lower))
        if (auto thing = labelled_thing(tokens, k + 1)) return thing;
    size_t from = token;
    while (from > 0 && !is_mark_of(tokens[from - 1], ".?!;")) --from;
    if (from < token && in_vocabulary("label prepositions", tokens[from].lower)) return labelled_thing(tokens, from + 1);
    return std::nullopt;
}

// The things a question's numbers are said of, and which of them are said
// of one of several things told apart by labels ("18 per hour at window 1
// and 24 per hour at window 2") while the question asks of another of them,
// or names none: such a value is that thing's, and no input of the thing
// asked about is read from it. Read once per question.
struct LabelledValues {
    std::vector<std::optional<SaidOf>> thing;  // by token
    std::vector<char> other;                   // by token
    // Why a number is of another case than the one asked about: of a state
    // that has passed, where the question asks about one that has come since
    // ("said of a state that has passed ('old')"), or of a supposition in a
    // later part ("said in a supposition ('If') of a later part"); empty for
    // the others.
    std::vector<std::string> other_case;  // by token
};

// The word at `k` as a word of a state: "used" only before "to", "last",
// "this" and "next" only before a unit of time, "longer" only after "no".
bool state_word(const Tokens& tokens, size_t k, std::string_view member) {
    if (!is_word(tokens, k) || !in_vocabulary(member, tokens[k].lower)) return false;
    const std::string& w = tokens[k].lower;
    const bool timed = is_word(tokens, k + 1) && (time_unit_word(tokens[k + 1].lower, false) ||
                                                  in_vocabulary("calendar words", tokens[k + 1].lower));
    if (w == "used") return is_token(tokens, k + 1, "to");
    if (w == "last" || w == "this" || w == "next") return timed;
    if (w == "longer") return k > 0 && is_token(tokens, k - 1, "no");
    return true;
}

// The clauses of the tokens, in order, as [from, to): a clause ends at ".",
// "?", "!", ";" and, with `but`, at "but".
std::vector<std::pair<size_t, size_t>> clauses(const Tokens& tokens, bool but) {
    std::vector<std::pair<size_t, size_t>> out;
    for (size_t from = 0; from < tokens.size();) {
        size_t to = from;
        while (to < tokens.size() && !is_mark_of(tokens[to], ".?!;") && !(but && tokens[to].lower == "but")) ++to;
        out.emplace_back(from, to);
        from = to + 1;
    }
    return out;
}

// Whether a later part of an exercise opens at `k`: "(b)", "(c)", "(ii)",
// "b)" and the like, not the first part.
bool later_part_at(const Tokens& tokens, size_t k) {
    // "(b)" anywhere; "b)" only where a line or a sentence opens.
    const bool bracket = is_token(tokens, k, "(");
    if (!bracket && k > 0 && !tokens[k].after_line_break && !is_mark_of(tokens[k - 1], ".?!;:")) return false;
    const size_t label = bracket ? k + 1 : k;
    if (!is_word(tokens, label) || !is_token(tokens, label + 1, ")") || char_count(tokens[label].text) > 3) return false;
    const std::string& w = tokens[label].lower;
    return w != "a" && w != "i" && std::ranges::all_of(w, [](char c) { return c >= 'a' && c <= 'z'; }) &&
           (w.size() == 1 || w.find_first_not_of("ivx") == std::string::npos);
}

// Where a later part of an exercise supposes another case ("(c) If the
// grower buys back unsold trees at 10 each, recompute (a)"), each number of
// that supposition's clause; and each number whose clause says a state that
// has passed ("our old supplier delivered in 5 days, but ..."), where the
// question asks about a state that has come since ("now", "the new
// supplier") or counts the same things outside such clauses ("we go through
// 5,200 sacks a year. Last year it was 4,870 sacks"): a clause ends at ".",
// "?", "!", ";" and "but".
std::vector<std::string> other_case_values(const Tokens& tokens) {
    std::vector<std::string> other_case(tokens.size());
    bool later = false;
    for (const auto& [from, to] : clauses(tokens, false)) {
        for (size_t k = from; k < to && k < tokens.size(); ++k) {
            later = later || later_part_at(tokens, k);
            if (!later || !is_word(tokens, k) || !in_vocabulary("supposition words", tokens[k].lower)) continue;
            for (size_t j = k + 1; j < to; ++j)
                if (tokens[j].kind == TokenKind::Number)
                    other_case[j] = "said in a supposition ('" + tokens[k].text + "') of a later part";
            break;
        }
    }
    bool since = false;
    for (size_t k = 0; k < tokens.size() && !since; ++k) since = state_word(tokens, k, "new state words");
    // The clauses of the former state, each with its word; a clause that
    // says both ("last year we sold 5000, and expect 12% more this year") is
    // the new state's. The things counted outside them, by the noun right
    // after a number.
    std::vector<std::tuple<size_t, size_t, std::string>> former;
    std::set<std::string> counted_now;
    auto counted = [&](size_t k) {
        const bool noun = tokens[k].kind == TokenKind::Number && is_word(tokens, k + 1) &&
                          !is_stop_word(tokens[k + 1].lower) && !time_unit_word(tokens[k + 1].lower, true);
        return noun ? normalise_word(tokens[k + 1].lower) : std::string();
    };
    for (const auto& [from, to] : clauses(tokens, true)) {
        std::string word;
        bool both = false;
        for (size_t k = from; k < to; ++k) {
            if (word.empty() && state_word(tokens, k, "former state words")) word = tokens[k].text;
            both = both || state_word(tokens, k, "new state words");
        }
        if (!word.empty() && !both) former.emplace_back(from, to, word);
        else
            for (size_t k = from; k < to; ++k)
                if (const std::string noun = counted(k); !noun.empty()) counted_now.insert(noun);
    }
    for (const auto& [from, to, word] : former)
        for (size_t k = from; k < to; ++k)
            if (tokens[k].kind == TokenKind::Number && other_case[k].empty() && (since || counted_now.count(counted(k))))
                other_case[k] = "said of a state that has passed ('" + word + "')";
    return other_case;
}

std::shared_ptr<const LabelledValues> labelled_values(const Tokens& tokens) {
    return kept_shared(question_key(tokens), [&] {
        LabelledValues out{std::vector<std::optional<SaidOf>>(tokens.size()), std::vector<char>(tokens.size(), 0),
                           other_case_values(tokens)};
        for (size_t t = 0; t < tokens.size(); ++t)
            if (tokens[t].kind == TokenKind::Number) out.thing[t] = said_of_thing(tokens, t);
        // The asked sentence names the thing asked about ("For the Leeds
        // store, what is ...").
        auto [start, end] = asked_span(tokens);
        while (start > 0 && !is_mark_of(tokens[start - 1], ".?!;")) --start;
        std::vector<SaidOf> asked;
        for (size_t k = start; k + 1 < std::min(end, tokens.size()); ++k)
            if (auto a = labelled_thing(tokens, k)) asked.push_back(std::move(*a));
        for (size_t t = 0; t < tokens.size(); ++t) {
            const auto& thing = out.thing[t];
            if (!thing) continue;
            std::set<std::string> labels;
            for (const auto& other : out.thing)
                if (other && other->noun == thing->noun) labels.insert(other->label);
            out.other[t] = labels.size() >= 2 && std::none_of(asked.begin(), asked.end(), [&](const SaidOf& a) {
                               return a.noun == thing->noun && a.label == thing->label;
                           });
        }
        return out;
    });
}

class Binder {
public:
    Binder(const core::Pack& pack, const ReadingIndex& index, const core::Procedure& proc, const Tokens& tokens,
           const QuestionFacts& facts)
        : pack_(pack), index_(index), proc_(proc), tokens_(tokens), facts_(facts), used_(tokens.size(), 0) {
        for (const auto& in : proc.inputs) {
            input_kinds_.push_back(input_kinds(in));
            takes_lists_ = takes_lists_ || classify(in) == InputClass::list;
        }
        reading_.key = proc.key;
    }

    Reading run() {
        // The steps in turn: each reads what those before it placed.
        for (auto step : {&Binder::numbers_not_read, &Binder::queue_notation, &Binder::counts, &Binder::assignments,
                          &Binder::polynomial_terms, &Binder::edge_list, &Binder::stated_lists, &Binder::lists_by_names,
                          &Binder::lists_to_inputs, &Binder::list_counts, &Binder::numbers_to_scalars,
                          &Binder::mixed_units, &Binder::choices, &Binder::said_assumptions, &Binder::lone_counts,
                          &Binder::optional_mentions})
            place((this->*step)());
        // The inputs read, in the procedure's order, and the required inputs missing.
        for (const auto& in : proc_.inputs)
            if (auto it = bound_.find(in.symbol); it != bound_.end())
                reading_.inputs.emplace_back(in.symbol, std::move(it->second.value));
            else if (in.required)
                reading_.needs.push_back(in.symbol);
        check_asked(pack_, index_, proc_, tokens_, facts_, reading_);
        return std::move(reading_);
    }

private:
    const core::Pack& pack_;
    const ReadingIndex& index_;
    const core::Procedure& proc_;
    const Tokens& tokens_;
    const QuestionFacts& facts_;
    std::vector<InputKinds> input_kinds_;  // one per input of the procedure
    bool takes_lists_ = false;             // whether an input of the procedure takes a list
    std::vector<char> used_;
    std::map<std::string, PlacedValue> bound_;  // by symbol, with the token each value is read from
    std::map<size_t, std::string> run_said_;    // first token of a run of numbers -> the run as said
    std::unordered_set<size_t> run_tokens_;      // the numbers of runs read as lists
    std::vector<ListValue> lists_;
    mutable std::optional<std::unordered_set<std::string>> capability_words_;
    Reading reading_;
    // The plurals the question counts things in ("36,000 cases"), read once.
    mutable std::optional<std::vector<std::string>> counted_nouns_;
    // Whether each token's clause says its values are of several together, read once.
    mutable std::optional<std::vector<char>> together_;
    // How many units the question writes its measured values in (one_measure_unit), read once.
    mutable std::optional<size_t> measure_units_;
    // Whether every length the question names is in one unit (one_length_unit), read once.
    mutable std::optional<bool> one_length_unit_;
    mutable std::optional<std::vector<size_t>> unread_numbers_;
    // The things the numbers are said of (labelled_values), read once.
    mutable std::shared_ptr<const LabelledValues> labelled_;

    const InputKinds& kinds_of(const InputSpec& in) const {
        return input_kinds_[static_cast<size_t>(&in - proc_.inputs.data())];
    }

    // Places what a step gives: the values it takes away first, then the tokens
    // it reads, its notes, unread values and values, and what it records.
    void place(StepPlacement p) {
        for (const auto& symbol : p.withheld) bound_.erase(symbol);
        reading_.withheld.insert(reading_.withheld.end(), p.withheld.begin(), p.withheld.end());
        if (p.drops_all) bound_.clear();
        for (size_t k : p.tokens) used_[k] = 1;
        for (auto& text : p.notes)
            if (std::find(reading_.doubts.begin(), reading_.doubts.end(), text) == reading_.doubts.end())
                reading_.doubts.push_back(std::move(text));
        reading_.unread += p.unread;
        for (auto& v : p.values) bound_.insert_or_assign(v.input->symbol, std::move(v));
        if (p.lists) lists_ = std::move(*p.lists);
        run_said_.merge(p.run_said);
        run_tokens_.insert(p.run_tokens.begin(), p.run_tokens.end());
        for (auto& text : p.unplaced) reading_.unplaced.push_back(std::move(text));
        // A number left unread with no note of its own is named as said,
        // once.
        for (size_t k : p.unread_tokens)
            if (tokens_[k].kind == TokenKind::Number && !is_unread_number(tokens_[k]))
                if (std::string text = said(k); std::ranges::find(reading_.unread_said, text) == reading_.unread_said.end())
                    reading_.unread_said.push_back(std::move(text));
        if (p.ruled_out && !reading_.ruled_out) reading_.ruled_out = std::move(p.ruled_out);
    }

    // Whether token `k` is read, by an earlier step or by the step placing `p`.
    bool is_read(size_t k, const StepPlacement& p) const {
        return used_[k] || std::find(p.tokens.begin(), p.tokens.end(), k) != p.tokens.end();
    }

    // The value an input holds: the last the step placing `p` gives it, else an earlier step's.
    const InputValue* value_of(const InputSpec& in, const StepPlacement& p) const {
        for (auto v = p.values.rbegin(); v != p.values.rend(); ++v)
            if (v->input->symbol == in.symbol) return &v->value;
        const auto it = bound_.find(in.symbol);
        return it == bound_.end() ? nullptr : &it->second.value;
    }

    bool is_bound(const InputSpec& in, const StepPlacement& p) const { return value_of(in, p) != nullptr; }

    // Takes away the value an input holds, by this step or an earlier one:
    // an input the question gives twice, in values that disagree, is read
    // from neither.
    void withhold(const InputSpec& in, StepPlacement& p) const {
        std::erase_if(p.values, [&](const PlacedValue& v) { return v.input == &in; });
        if (bound_.count(in.symbol)) p.withheld.push_back(in.symbol);
    }

    // The inputs of class `cls` that hold no value yet, in the procedure's order.
    std::vector<const InputSpec*> open_inputs(InputClass cls, const StepPlacement& p) const {
        std::vector<const InputSpec*> open;
        for (const auto& in : proc_.inputs)
            if (classify(in) == cls && !is_bound(in, p)) open.push_back(&in);
        return open;
    }

    // Whether an input holds a value already, for the readers of a written
    // polynomial or edge list.
    InputGiven given() const { return [this](const InputSpec& in) { return bound_.count(in.symbol) > 0; }; }

    // The value at token `t` as the question says it: "$25", "25%", "3 per
    // minute", "[3, 1, 4] minutes".
    std::string said(size_t t) const {
        if (auto it = run_said_.find(t); it != run_said_.end()) return it->second;
        const StatedKind& k = facts_.kinds[t];
        if (!k.said.empty()) return k.said;
        std::string text = as_written(tokens_[t]);
        if (k.kind == ValueKind::money && t > 0 && is_currency_sign(tokens_, t - 1)) text = tokens_[t - 1].text + text;
        if (k.kind == ValueKind::percent) text += "%";
        return text;
    }

    // The tokens from `from` up to `to` (not included) as written, with the
    // spaces between them.
    std::string written(size_t from, size_t to) const { return written_span(tokens_, from, to); }

    float weigh(const std::vector<ContextWord>& context, const std::unordered_set<std::string>& words) const {
        return context_score(context, words, index_.idf);
    }

    // 0. Numbers that are not stated values: a number the tokenizer could
    // not read whole counts as unread with a note; numbers joined by "/"
    // with no space ("0/1 knapsack", "24/7") are a name, not values, unless
    // the "/" run follows a word ("M/M/1/3"). Two numbers joined by "/" and
    // measured by a unit ("4/0 weeks", "5/2 hours"), or with a zero after
    // the "/" ("5/0"), write a quantity this reader does not read: an unread
    // number, not a name.
    // The end of a number written over several tokens that this reader
    // does not read, starting at token `i`: the first token past it, or
    // nothing. A zero after a "/" glued to a number names nothing, whatever
    // follows ("6/0/hr"); a sign left after a number ("200− and 500") is no
    // value, unless the other end of a range carries the hyphen's word
    // ("10- to 20-minute"); a value with its tolerance ("6 ± 2", "40 +/-
    // 5") is no one value.
    std::optional<size_t> unread_form_end(size_t i) const {
        if (!is_number(tokens_, i)) return std::nullopt;
        if (is_mark(tokens_, i + 1, "/") && !tokens_[i + 1].after_space && is_number(tokens_, i + 2) &&
            !tokens_[i + 2].after_space && tokens_[i + 2].value == 0 && !(i > 0 && is_mark(tokens_, i - 1, "/")))
            return i + 3;
        if (is_mark(tokens_, i + 1, "-") && !tokens_[i + 1].after_space &&
            (i + 2 >= tokens_.size() || tokens_[i + 2].after_space)) {
            const bool hanging = i + 5 < tokens_.size() && is_number(tokens_, i + 3) && is_mark(tokens_, i + 4, "-") &&
                                 !tokens_[i + 4].after_space && tokens_[i + 5].kind == TokenKind::Word &&
                                 !tokens_[i + 5].after_space;
            if (!hanging) return i + 2;
        }
        size_t k = i + 1;
        if (is_mark(tokens_, k, "\u00b1")) ++k;
        else if (is_mark(tokens_, k, "+") && is_mark(tokens_, k + 1, "/") && is_mark(tokens_, k + 2, "-") &&
                 !tokens_[k + 1].after_space && !tokens_[k + 2].after_space)
            k += 3;
        else if (is_mark(tokens_, k, "+") && is_mark(tokens_, k + 1, "-") && !tokens_[k + 1].after_space)
            k += 2;
        if (k > i + 1 && is_number(tokens_, k)) return k + 1;
        return std::nullopt;
    }

    StepPlacement numbers_not_read() const {
        StepPlacement p;
        for (size_t i = 0; i < tokens_.size(); ++i) {
            if (is_unread_number(tokens_[i])) p.leave_unread(i, unread_number_note(tokens_[i]));
            if (const auto end = unread_form_end(i)) {
                p.leave_unread(i, unread_number_note(written(i, *end)));
                for (size_t k = i + 1; k < *end; ++k)
                    if (is_number(tokens_, k)) p.read(k);
                i = *end - 1;
                continue;
            }
            if (facts_.roles.of(i) != NumberRole::name) continue;
            p.read(i);
            // Two names joined by "/" alone ("4/0", not "1/2/3"), with a unit after them.
            if ((i == 0 || !is_mark(tokens_, i - 1, "/")) && is_mark(tokens_, i + 1, "/") &&
                facts_.roles.of(i + 2) == NumberRole::name && i + 3 < tokens_.size() && !is_mark(tokens_, i + 3, "/") &&
                (read_unit_after(tokens_, tokens_.size(), i + 2) || time_unit_word(tokens_[i + 3].lower, true))) {
                p.leave_unread(i, unread_number_note(written(i, i + 3)));
                p.read(i + 2);
                i += 2;
            }
        }
        ranges(p);
        // Amounts of money in two units ("40 cents" beside "$1",
        // QuestionFacts::smaller_money): the one in the smaller unit fills
        // nothing.
        for (const auto& [token, note] : facts_.smaller_money)
            if (!is_read(token, p)) p.leave_unread(token, note);
        return p;
    }

    // 0a. A range ("3-4", "between 200 and 800") states no one value: its
    // ends fill the two inputs that are the low and the high end of a range
    // ("lowest possible demand", "highest possible demand"), and nothing
    // else. The rows of a table that follow the ranges (roles.h) no input
    // takes: each row stays unread.
    void ranges(StepPlacement& p) const {
        bool rows = false;
        for (const NumberSpan& span : facts_.roles.spans) {
            if (span.role == NumberRole::cell) {
                p.tokens.insert(p.tokens.end(), span.numbers.begin(), span.numbers.end());
                ++p.unread;
                rows = true;
            }
            // A share of another number is worked out from both.
            if (span.role == NumberRole::share) {
                if (std::ranges::any_of(span.numbers, [&](size_t k) { return is_read(k, p); })) continue;
                for (size_t k : span.numbers) p.read(k);
                p.leave_unread("'" + span.said + "' is a share of another value, which this reader does not work out");
                continue;
            }
            // One number stands for a range whose other end is not read.
            if (span.role != NumberRole::range || span.numbers.empty()) continue;
            const size_t a = span.numbers.front(), b = span.numbers.back();
            if (is_read(a, p) || (a != b && is_read(b, p))) continue;
            p.read(a);
            p.read(b);
            if (a != b && facts_.kinds[a].kind == ValueKind::plain &&
                bind_range_ends(tokens_[a].value, tokens_[b].value, a, b, p))
                continue;
            p.leave_unread("'" + span.said + "' is a range, not one value");
        }
        if (rows) p.note("the rows of a table are not read");
    }

    // Binds `low` and `high`, read from the tokens `from` and `to`, to the
    // first open scalar inputs that are the low and the high end of a range.
    // False, binding nothing, when there is no open such pair.
    bool bind_range_ends(double low, double high, size_t from, size_t to, StepPlacement& p) const {
        const InputSpec* low_in = nullptr;
        const InputSpec* high_in = nullptr;
        for (const InputSpec* in : open_inputs(InputClass::scalar, p)) {
            if (kinds_of(*in).low_end && !kinds_of(*in).high_end && !low_in) low_in = in;
            if (kinds_of(*in).high_end && !kinds_of(*in).low_end && !high_in) high_in = in;
        }
        if (!low_in || !high_in) return false;
        p.bind(*low_in, InputValue{low}, from);
        p.bind(*high_in, InputValue{high}, to);
        return true;
    }

    // The first scalar input whose meaning holds `word`.
    const InputSpec* scalar_input_with(std::string_view word) const {
        for (const auto& in : proc_.inputs) {
            if (classify(in) != InputClass::scalar) continue;
            const auto words = content_words(in.meaning);
            if (std::find(words.begin(), words.end(), word) != words.end()) return &in;
        }
        return nullptr;
    }

    // 0b. Queue notation ("M/M/3", "M/M/2/5", "M/D/1"): its digits are no
    // stated values; where the notation is this capability's, they give the
    // number of servers and the capacity, and "D" a service time without
    // spread, as service said to be constant does where this capability is
    // named by it (general or deterministic service).
    StepPlacement queue_notation() const {
        StepPlacement p;
        const std::optional<QueueNotation>& found = facts_.model.notation;
        if (found) p.tokens = found->tokens;
        const bool fits = found && notation_fits(proc_, *found, false);
        if (fits) {
            // A place of digits (at most six) fills the input it stands for: servers, capacity.
            auto digits = [&](size_t at, const InputSpec* in) {
                if (in && at < found->parts.size() && is_digits(found->parts[at]) && found->parts[at].size() <= 6)
                    p.bind(*in, InputValue{static_cast<int64_t>(std::stoll(found->parts[at]))}, std::nullopt);
            };
            digits(2, count_input(proc_, "server"));
            digits(3, scalar_input_with("capacity"));
        }
        if ((fits && found->parts[1] == "d") ||
            (facts_.model.says(Facet::service, "constant") && named_by_model_words(proc_, facts_)))
            if (const InputSpec* sd = scalar_input_with("deviation")) p.bind(*sd, InputValue{0.0}, std::nullopt);
        return p;
    }

    // 0c. Counts said before what they count ("three clerks", "4 lines", "5
    // machines and 2 mechanics"): each fills the count input whose meaning
    // names what is counted (servers, repairers, machines), as the digits of
    // queue notation do. The notation, when it names this capability, goes
    // first.
    StepPlacement counts() const {
        StepPlacement p;
        // Two counts of one input that disagree ("7 trunks ... 15 lines", "3
        // tellers ... one teller is on lunch") leave it without either: each
        // stays unread, with a note. A count in words may be of another
        // thing a word of the same class names ("three clerks serving one
        // line"): it disagrees only with a count of the same noun, and not
        // where its clause goes on to a number or "each", which it says of
        // each ("one mechanic repairs 3 a day", "one machine each").
        const auto numeral = [&](const CountFact& c) {
            return c.number && tokens_[*c.number].kind == TokenKind::Number;
        };
        const auto noun = [&](const CountFact& c) {
            for (size_t k = c.last + 1; k < tokens_.size() && k <= c.last + 5 && !is_mark_of(tokens_[k], ".?!;,"); ++k)
                if (tokens_[k].kind == TokenKind::Number || is_token(tokens_, k, "each")) return std::string();
            return normalise_word(tokens_[c.last].lower);
        };
        // A count its sentence goes on to change ("five tills, but two are
        // closed", "10 lines, but half of them are reserved", "4 windows,
        // but not all of them are staffed"): the count in use is to be
        // worked out, and neither is read.
        const auto changed = [&](const CountFact& c) {
            for (size_t k = c.last + 1; k < tokens_.size() && !is_mark_of(tokens_[k], ".?!;"); ++k) {
                if (!is_token(tokens_, k, "but", "though", "although")) continue;
                for (size_t j = k + 1; j < k + 4 && j < tokens_.size() && !is_mark_of(tokens_[j], ".?!;,"); ++j)
                    if (tokens_[j].kind == TokenKind::Number ||
                        (is_word(tokens_, j) && (is_number_word(tokens_[j].lower) || in_vocabulary("share words", tokens_[j].lower) ||
                                                 in_vocabulary("part words", tokens_[j].lower))))
                        return true;
            }
            return false;
        };
        // A part of what is counted, said apart ("12 presses ... two of the
        // presses move to another plant", "two of the four clerks"): the
        // count in use is to be worked out too. The part is of the same
        // noun, or of a noun of the same class (counters and clerks serve).
        const auto part_said = [&](const CountFact& c) {
            const std::string own = normalise_word(tokens_[c.last].lower);
            auto numeral = [&](size_t k) {
                return tokens_[k].kind == TokenKind::Number || (is_word(tokens_, k) && is_number_word(tokens_[k].lower));
            };
            // Or said of them right after, in the count's sentence ("10
            // lines, 3 of them kept for staff", "6 agents, two of whom ...",
            // "12 nurses and some of them take admissions").
            for (size_t k = c.last + 1; k + 2 < tokens_.size() && !is_mark_of(tokens_[k], ".?!;"); ++k)
                if ((numeral(k) || (is_word(tokens_, k) && in_vocabulary("part words", tokens_[k].lower))) &&
                    is_token(tokens_, k + 1, "of") && is_token(tokens_, k + 2, "them", "whom", "which"))
                    return true;
            for (size_t k = 0; k + 3 < tokens_.size(); ++k) {
                if (!numeral(k) || !is_token(tokens_, k + 1, "of") ||
                    !is_token(tokens_, k + 2, "the", "these", "those", "our", "its", "their"))
                    continue;
                const size_t noun = k + 4 < tokens_.size() && numeral(k + 3) ? k + 4 : k + 3;
                if (!is_word(tokens_, noun)) continue;
                const std::string part = normalise_word(tokens_[noun].lower);
                if (part == own || counted_class(tokens_[noun].lower) == c.what) return true;
            }
            return false;
        };
        const auto supposed = [&](const CountFact& c) { return c.number && !other_case(*c.number).empty(); };
        std::unordered_map<const InputSpec*, const CountFact*> first_said;
        std::unordered_set<const InputSpec*> disputed;
        for (const CountFact& c : facts_.counts) {
            const InputSpec* target = c.count == kSeveralServers ? nullptr : count_input(proc_, c.what);
            if (!target) continue;
            // A count supposed in a later part of an exercise ("(c) If the
            // line is staffed by 4 agents") is of another case.
            if (supposed(c)) continue;
            if (changed(c) || part_said(c)) {
                if (disputed.insert(target).second)
                    p.note("the question gives " + c.text + " and goes on to change the count");
                continue;
            }
            const auto [first, fresh] = first_said.emplace(target, &c);
            if (fresh || first->second->count == c.count) continue;
            if (!(numeral(c) && numeral(*first->second)) && (noun(c).empty() || noun(c) != noun(*first->second)))
                continue;
            if (disputed.insert(target).second)
                p.note("the question gives " + first->second->text + " and " + c.text + ", which disagree");
        }
        for (const CountFact& c : facts_.counts) {
            if (c.count == kSeveralServers) continue;
            const InputSpec* target = count_input(proc_, c.what);
            if (!target) continue;
            if (supposed(c)) {
                p.leave_unread(*c.number, c.text + " is " + other_case(*c.number) + ", and the question asks about another case");
                continue;
            }
            if (disputed.count(target)) {
                if (numeral(c)) p.leave_unread(*c.number);
                continue;
            }
            if (c.number) p.read(*c.number);
            // The notation's digits and the words disagree ("3 tellers" in an
            // "M/M/1" queue): the words fill the input, and the note keeps
            // the reading from being answered.
            const InputValue* bound = value_of(*target, p);
            const int64_t* count = bound ? bound->int_value() : nullptr;
            const bool disagree = count && *count != c.count && facts_.model.notation;
            if (disagree)
                p.note("the question gives " + c.text + " and the notation " + facts_.model.notation->text +
                       ", which disagree");
            if (!bound || disagree) p.bind(*target, InputValue{c.count}, c.number);
        }
        return p;
    }

    // Whether the assignment of the symbol at `i` to the value at `i + 2` is
    // part of an expression: an operator or a glued number before the symbol
    // ("p + c = 12", "2c = 12"), an operator after the value ("c = 12 - p")
    // or a variable glued to it ("C = 3x + 2y").
    bool in_expression(size_t i) const {
        auto is_operator = [&](size_t k) { return is_token(tokens_, k, "+", "-", "*", "/", "^", ")", "<", ">"); };
        if (i > 0 && (is_operator(i - 1) || (tokens_[i - 1].kind == TokenKind::Number && !tokens_[i].after_space)))
            return true;
        // "/" before a word of time is a rate's unit ("lambda = 5/hr").
        if (is_token(tokens_, i + 3, "/") && i + 4 < tokens_.size() && time_unit_word(tokens_[i + 4].lower, true))
            return false;
        // A variable glued to the value: a formula's term ("C = 3x + 2y").
        if (i + 3 < tokens_.size() && tokens_[i + 3].kind == TokenKind::Word && !tokens_[i + 3].after_space)
            return true;
        return is_operator(i + 3) && !is_token(tokens_, i + 3, ")");
    }

    // 1. Written assignments: a bare symbol, "=" or ":", a value.
    StepPlacement assignments() const {
        StepPlacement p;
        const size_t n = tokens_.size();
        for (size_t i = 0; i + 2 < n; ++i) {
            const Token& sym = tokens_[i];
            if (sym.kind != TokenKind::Word || !is_token(tokens_, i + 1, "=", ":")) continue;
            // A letter or number after a noun before ':' ends a name ("option
            // C: 30", "Car A: 18"): no symbol.
            if (is_token(tokens_, i + 1, ":") && i > 0 && tokens_[i - 1].kind == TokenKind::Word &&
                !is_stop_word(tokens_[i - 1].lower) && char_count(sym.text) <= 2)
                continue;
            if (is_token(tokens_, i + 1, "=") && in_expression(i)) {
                // A value of an expression is no input's value.
                if (tokens_[i + 2].kind == TokenKind::Number && index_.input_symbols.count(sym.lower))
                    p.leave_unread(i + 2);
                continue;
            }
            const auto named = std::find_if(proc_.inputs.begin(), proc_.inputs.end(),
                                            [&](const InputSpec& in) { return names_symbol(sym, in.symbol); });
            const InputSpec* input = named == proc_.inputs.end() ? nullptr : &*named;
            const Token& v = tokens_[i + 2];
            // What an earlier step read as no value ("c = 2/0", a name
            // written with "/") gives the input the symbol names, this
            // capability's or another's, no value.
            if (facts_.roles.of(i + 2) == NumberRole::name) {
                size_t end = i + 3;
                while (end < n && !tokens_[end].after_space && !is_mark_of(tokens_[end], ",;.")) ++end;
                if (input || index_.input_symbols.count(sym.lower))
                    p.leave_unread("'" + written(i + 2, end) + "' is not read as a value of " + sym.text);
                continue;
            }
            if (!input) {
                // Another capability's symbol takes its value away; a plain
                // word before ":", or after another word of its line before
                // "=", is a label ("Annual demand: 12000", "print cost = 6").
                const bool words_before = i > 0 && is_word(tokens_, i - 1) && !sym.after_line_break &&
                                          !is_stop_word(tokens_[i - 1].lower);
                const bool label = (is_token(tokens_, i + 1, ":") || words_before) && !is_symbol_word(sym);
                if (!label && index_.input_symbols.count(sym.lower) &&
                    (v.kind == TokenKind::Number || v.kind == TokenKind::Group))
                    p.leave_unread(i + 2);
                continue;
            }
            const InputClass cls = classify(*input);
            std::optional<InputValue> value;
            switch (v.kind) {
                case TokenKind::Word:
                    if (cls == InputClass::choice || cls == InputClass::text) {
                        const bool ends = i + 3 >= n || is_token(tokens_, i + 3, ",", ".", ";", "?", "!", "and");
                        if (ends) value = InputValue{v.text};
                        else p.note(input->symbol + " is written as an expression this reader does not read");
                    }
                    break;
                case TokenKind::Number: {
                    if (cls != InputClass::scalar) break;
                    auto unit = read_unit_after(tokens_, n, i + 2);
                    if (auto dims = dimensioned(pack_, input->kind)) {
                        if (unit && unit->unit.dims == *dims) {
                            for (size_t k = 1; k <= unit->count; ++k) p.read(i + 2 + k);
                            value = InputValue{v.text + " " + unit->text};
                        } else {
                            p.note(input->symbol + " needs a unit of its kind");
                        }
                    } else if (unit_dimensionless(unit)) {
                        const bool percent = is_token(tokens_, i + 3, "%");
                        if (percent) p.read(i + 3);
                        value = InputValue{percent ? v.value / 100.0 : v.value};
                    } else {
                        p.note(input->symbol + " is a pure number, but a unit is written after it");
                    }
                    break;
                }
                case TokenKind::Group:
                    if (cls == InputClass::scalar) break;
                    // A list of another nesting is no value of this input ("a = [[5, 1], [2, 4]]" for a list).
                    if (auto list = parse_number_list(v.text))
                        if (InputValue iv{std::move(*list)}; fits_depth(*input, iv)) value = std::move(iv);
                    break;
                case TokenKind::Symbol:
                    break;
            }
            if (!value) continue;
            if (is_bound(*input, p)) p.note(input->symbol + " is given twice");
            p.bind(*input, std::move(*value), i + 2);
            for (size_t k = i; k <= i + 2; ++k) p.read(k);
        }
        return p;
    }

    // 1b. The coefficients of a polynomial the question writes ("f(x) = 2x² −
    // 8x + 3"), for a capability whose inputs are its coefficients
    // (polynomial.h).
    StepPlacement polynomial_terms() const {
        return facts_.polynomial ? place_polynomial_terms(proc_, *facts_.polynomial, given()) : Placement{};
    }

    // 1c. An edge list the question writes ("A-B 5, A-C 2", "S→A 12",
    // "Maths–Physics, Physics–Biology"), for a capability that takes edges
    // (edges.h). A list it cannot read whole fills nothing, with a note.
    StepPlacement edge_list() const {
        return facts_.edges ? place_written_edges(proc_, *facts_.edges, tokens_, given()) : Placement{};
    }

    // 3b. A count of the items a list placed gives their number ("5
    // reports ... take 2.5, 1, 4, 0.5 and 3 hours"): a whole number before a
    // plural word, equal to the length of a list read, is no value of its
    // own.
    StepPlacement list_counts() const {
        StepPlacement p;
        std::vector<size_t> lengths;
        for (const auto& [symbol, bound] : bound_)
            if (const json::Value* j = bound.value.json(); j && j->is_array()) lengths.push_back(j->items().size());
        if (lengths.empty()) return p;
        for (size_t i = 0; i + 1 < tokens_.size(); ++i) {
            const Token& t = tokens_[i];
            if (used_[i] || t.kind != TokenKind::Number || t.value < 2 || t.value != std::floor(t.value)) continue;
            const Token& next = tokens_[i + 1];
            if (next.kind != TokenKind::Word || next.lower.size() < 3 || next.lower.back() != 's') continue;
            if (std::find(lengths.begin(), lengths.end(), static_cast<size_t>(t.value)) != lengths.end()) p.read(i);
        }
        return p;
    }

    // 2. Bracketed lists, and runs of three or more numbers when the
    // capability has a list input.
    StepPlacement stated_lists() const {
        StepPlacement p;
        std::vector<ListValue>& lists = p.lists.emplace();
        size_t paren_lists = 0;
        for (size_t k = 0; k < tokens_.size(); ++k)
            if (tokens_[k].kind == TokenKind::Group && tokens_[k].text.starts_with("(") && !used_[k]) ++paren_lists;
        const size_t n = tokens_.size();
        size_t b = 0;
        while (b < n) {
            const Token& t = tokens_[b];
            // Two or more groups in parentheses are points or rows of a
            // table ("A (1, 3, 5), B (2, 4, 14)", "(1, 2), (2, 4)"): none of
            // them is a list of one input.
            if (t.kind == TokenKind::Group && !is_read(b, p) && t.text.starts_with("(") && paren_lists >= 2) {
                p.leave_unread(b, "points written as pairs are read only by a documented form");
                ++b;
                continue;
            }
            // Numbers in braces are a set ("S1 = {1, 2, 3}"), not a list of
            // values.
            if (t.kind == TokenKind::Symbol && t.text == "{") {
                size_t k = b + 1;
                while (k < n && (tokens_[k].kind == TokenKind::Number || tokens_[k].text == ",")) ++k;
                const bool numbers = std::any_of(tokens_.begin() + b + 1, tokens_.begin() + k,
                                                 [](const Token& x) { return x.kind == TokenKind::Number; });
                if (numbers && is_token(tokens_, k, "}")) {
                    p.leave_unread("a set written in braces is not read");
                    for (size_t j = b + 1; j < k; ++j)
                        if (tokens_[j].kind == TokenKind::Number && !is_read(j, p)) p.read(j);
                    b = k + 1;
                    continue;
                }
            }
            if (t.kind == TokenKind::Group && !is_read(b, p)) {
                auto list = parse_number_list(t.text);
                // After a plural noun of places ("the middle nodes (2, 3)"),
                // small whole numbers in rising order are the places' labels.
                const bool labels = list && b > 0 && tokens_[b - 1].kind == TokenKind::Word &&
                                    labels_after_items(tokens_[b - 1].lower, t.text, *list);
                // A bracket of letters alone is an index or a label ("D[i][j]"),
                // no list of values.
                if (list && !labels) lists.push_back(ListValue{b, b, InputValue{std::move(*list)}});
                else if (!list && has_digit(t.text) && !marks_annotation(t.text))
                    p.note(list_number_note(t.text).value_or("a list that is not a list of numbers"));
                p.read(b);
                ++b;
                continue;
            }
            // A run holding a number that is not read whole ("7, 5, 2k, 4")
            // is no list, and none of its numbers is read.
            // A number written over several tokens that is not read ("12 ±
            // 3") is one element of the run, and the run is not whole.
            auto run_element = [&](size_t k) {
                return (tokens_[k].kind == TokenKind::Number && !is_read(k, p)) || is_unread_number(tokens_[k]) ||
                       unread_form_end(k).has_value();
            };
            auto element_end = [&](size_t k) { return unread_form_end(k).value_or(k + 1) - 1; };
            bool unread_form = false;
            if (run_element(b)) {
                std::vector<size_t> run{b};
                size_t last = element_end(b);
                unread_form = last != b;
                // A run of amounts writes its currency sign before each one
                // ("$60, $100 and $120").
                auto glued_sign = [&](size_t k) {
                    return k + 1 < n && is_currency_sign(tokens_, k) && !tokens_[k + 1].after_space;
                };
                const bool signed_run = b > 0 && glued_sign(b - 1);
                while (run.size() < 2000) {
                    // A "," and an "and" part the numbers; "and" ends the run,
                    // and so does "or" after two or more ("20, 30, 40 or 50").
                    // A number after "and" and before a comma that another
                    // number follows starts a row of its own ("4, 6, 9 and 5,
                    // 3, 7"); before a comma and words it ends the run ("5, 6,
                    // 9, 10 and 14, in that order").
                    size_t k = last + 1 + (is_token(tokens_, last + 1, ",") ? 1 : 0);
                    const bool after_and = is_token(tokens_, k, "and") || (run.size() >= 2 && is_token(tokens_, k, "or"));
                    if (after_and && is_token(tokens_, k + 2, ",") && (k + 3 >= n || run_element(k + 3))) break;
                    if (after_and) ++k;
                    if (k == last + 1 || k >= n) break;
                    if (signed_run && glued_sign(k)) ++k;
                    if (!run_element(k)) break;
                    run.push_back(k);
                    last = element_end(k);
                    unread_form = unread_form || last != k;
                    if (after_and) break;
                }
                const bool whole = !unread_form && std::none_of(run.begin(), run.end(), [&](size_t k) {
                    return is_unread_number(tokens_[k]);
                });
                // A capability that takes no list reads no number of a list.
                if (run.size() >= 3 && (!whole || !takes_lists_)) {
                    for (size_t k : run)
                        if (!is_read(k, p)) p.leave_unread(k);
                } else if (run.size() >= 3) {
                    json::Value arr = json::Value::array();
                    for (size_t k : run) {
                        // Each number as written when that is JSON number text, else its value.
                        const Token& x = tokens_[k];
                        arr.push_back(json::is_number_text(x.text) ? json::Value::number_text(x.text)
                                                                   : json::Value::number(x.value));
                        p.read(k);
                    }
                    // A run stated in a unit of time ("3, 8 and 5 days") is
                    // said as written up to that word.
                    if (!facts_.kinds[last].said.empty())
                        p.run_said[b] = written(b, last) + " " + facts_.kinds[last].said;
                    p.run_tokens.insert(p.run_tokens.end(), run.begin(), run.end());
                    lists.push_back(ListValue{b, last, InputValue{std::move(arr)}});
                }
                if (run.size() >= 3) b = last;  // past the whole run
            }
            ++b;
        }
        list_kinds(lists);
        return p;
    }

    // Whether the label before a list says a unit of measure its values are
    // in ("Weight in kg (lower is better): 1.6, 1.3, 2.0"), past a ":" and
    // a bracketed remark.
    bool label_says_measure(size_t start) const {
        size_t k = start;
        while (k > 0 && (is_token(tokens_, k - 1, ":") || tokens_[k - 1].kind == TokenKind::Group)) --k;
        if (k > 0 && is_token(tokens_, k - 1, ")"))
            for (size_t open = k - 1; open-- > 0 && open + 6 >= k;)
                if (is_token(tokens_, open, "(")) {
                    k = open;
                    break;
                }
        if (k < 2 || !is_token(tokens_, k - 2, "in") || !is_word(tokens_, k - 1)) return false;
        const std::string& w = tokens_[k - 1].lower;
        if (time_unit_word(w, true) || is_money_word(w)) return false;
        if (const auto unit = unit_word(w); unit && !is_dimensionless(*unit)) return true;
        const auto parsed = core::parse_unit(tokens_[k - 1].text);
        return (parsed && !is_dimensionless(*parsed)) || is_measure_word(w);
    }

    // Each list's kind (ListValue::kind): a list whose own words give it no
    // kind, and that no word of its own leads, takes the kind of the list of
    // as many numbers before it in the same sentence.
    void list_kinds(std::vector<ListValue>& lists) const {
        auto length = [](const ListValue& lv) -> size_t {
            const json::Value* v = lv.value.json();
            return v && v->is_array() ? v->items().size() : 0;
        };
        for (size_t i = 0; i < lists.size(); ++i) {
            ListValue& lv = lists[i];
            // The token after the list: a unit word or symbol.
            if (lv.end + 1 < tokens_.size() && tokens_[lv.end + 1].kind == TokenKind::Word) {
                const std::string& w = tokens_[lv.end + 1].lower;
                const auto unit = read_unit_after(tokens_, tokens_.size(), lv.end);
                lv.measured = !time_unit_word(w, true) &&
                              ((unit && !is_dimensionless(unit->unit)) || (is_measure_word(w) && !is_money_word(w)));
            }
            lv.measured = lv.measured || label_says_measure(lv.start);
            lv.kind = facts_.kinds[lv.start].kind;
            if (lv.kind != ValueKind::plain || i == 0) continue;
            const ListValue& before = lists[i - 1];
            bool same_sentence = true;
            for (size_t k = before.start + 1; k < lv.start && same_sentence; ++k)
                same_sentence = !is_token(tokens_, k, ".", ";", "?", "!") && !tokens_[k].after_line_break;
            // A list led by a word of its own ("weights 2, 1 and 5") is no
            // row of the one before it.
            size_t k = lv.start;
            while (k > 0 && is_token(tokens_, k - 1, ",", ":", "=", "and", "are", "is")) --k;
            const bool own_lead = k > 0 && tokens_[k - 1].kind == TokenKind::Word &&
                                  !is_stop_word(tokens_[k - 1].lower) &&
                                  !(tokens_[k - 1].text[0] >= 'A' && tokens_[k - 1].text[0] <= 'Z');
            if (same_sentence && !own_lead && length(before) == length(lv) && length(lv) > 0) lv.kind = before.kind;
        }
    }

    // The words and numbers that name an input: its input words and the
    // numbers of its meaning ("machine 1").
    std::unordered_set<std::string> name_of(const InputSpec& in) const {
        std::unordered_set<std::string> name = input_words(in);
        // The numbers of a meaning, read once per meaning.
        const auto numbers = kept_shared(in.meaning, [&] {
            std::vector<std::string> out;
            for (const Token& t : tokenize_question(in.meaning))
                if (t.kind == TokenKind::Number) out.push_back(t.text);
            return out;
        });
        name.insert(numbers->begin(), numbers->end());
        return name;
    }

    ListFit list_fit(const InputSpec& in, const ListValue& lv) const {
        if (!fits_depth(in, lv.value)) return ListFit::depth;
        if (auto shape = fixed_shape(in)) {
            auto own = matrix_shape(lv.value);
            if (!own || *own != *shape) return ListFit::shape;
        }
        if (!takes_kind(kinds_of(in), lv.kind) || money_unwritten(kinds_of(in), lv.kind, lv.start)) return ListFit::kind;
        // An edge is two nodes, with a value or without: rows of another
        // length ("[[13, 5, 9, 7], ...]", a table of costs) are no edges.
        if (const json::Value* v = lv.value.json(); in.type == "edges" && v && v->is_array() &&
            std::any_of(v->items().begin(), v->items().end(), [](const json::Value& row) {
                return !row.is_array() || row.items().size() < 2 || row.items().size() > 3;
            }))
            return ListFit::kind;
        // Distances, weights and sizes go to inputs of such measures only.
        if (lv.measured && !kinds_of(in).measures) return ListFit::kind;
        // A coded input takes a list of its codes only.
        if (!kinds_of(in).codes.empty() && !all_codes(lv.value, kinds_of(in).codes)) return ListFit::kind;
        // A polynomial's coefficients only where the question speaks of one:
        // writes one, or says "polynomial" or "coefficients".
        const auto& said = facts_.words.said;
        if (lower_text(in.meaning).starts_with("polynomial coefficients") && !facts_.polynomial &&
            !said.count("polynomial") && !said.count("coefficient"))
            return ListFit::kind;
        return ListFit::fits;
    }

    // A matrix of a shape the capability's input does not take rules the
    // capability out: "A takes a 2 x 2 matrix, and the question's is 3 x 3".
    void rule_out_shape(const InputSpec& in, const ListValue& lv, StepPlacement& p) const {
        auto shape = fixed_shape(in);
        auto own = matrix_shape(lv.value);
        std::string text = in.symbol + " of " + proc_.name + " takes a " + shape_text(*shape) + " matrix";
        if (own) text += ", and the question's is " + shape_text(*own);
        if (!p.ruled_out) p.ruled_out = text;
        p.note(text);
    }

    // The words written right before a list, nearest first: at most four
    // words and numbers, stop words left out unless they name an input
    // ("values"), up to a mark, another list or the question's start (a ":"
    // or "=" right before the list is passed over). Each with its token
    // index.
    std::vector<std::pair<std::string, size_t>> lead_words(size_t start,
                                                           const std::vector<std::unordered_set<std::string>>& names,
                                                           const StepPlacement& p) const {
        std::vector<std::pair<std::string, size_t>> out;
        size_t k = start;
        if (k > 0 && is_token(tokens_, k - 1, ":", "=")) --k;
        while (k > 0 && out.size() < 4) {
            const Token& t = tokens_[--k];
            if (t.kind == TokenKind::Number) {
                if (is_read(k, p)) break;
                out.emplace_back(t.text, k);
                continue;
            }
            if (t.kind != TokenKind::Word) break;
            // "5, 2, 7 hours on machine 1 and 3, 6, 8 on machine 2": a label
            // tied by a preposition to the value before it is that value's.
            if (in_vocabulary("label prepositions", t.lower) && k > 0 &&
                (is_number(tokens_, k - 1) || tokens_[k - 1].kind == TokenKind::Group ||
                 (k > 1 && time_unit_word(tokens_[k - 1].lower, true) && is_number(tokens_, k - 2)))) {
                out.clear();
                break;
            }
            std::string w = normalise_word(token_word(t));
            // "times" stays whole for products; before a list it is a plural.
            if (w == "times") w = "time";
            auto named_by = [&](const std::string& word) {
                return std::any_of(names.begin(), names.end(), [&](const auto& name) { return name.count(word) > 0; });
            };
            // "Items weigh 3, 4 and 5": the noun of the verb names the input.
            if (const std::string_view noun = noun_of_verb(t.lower); !noun.empty() && !named_by(w) &&
                                                                       named_by(std::string(noun)))
                w = std::string(noun);
            const bool names_input = named_by(w);
            // "Opening costs of four candidate depots are 7, 9, 6 and 8": the
            // words after "of" that name no input say what the list is of; the
            // words before it name the list.
            if (t.lower == "of" && std::none_of(out.begin(), out.end(), [&](const auto& o) { return named_by(o.first); }))
                out.clear();
            if (!names_input && (is_stop_word(t.lower) || is_stop_word(w))) continue;
            // A noun of the list's form after an article or a verb ("Q is
            // the matrix [[...]]") names none of the inputs that take one; a
            // noun before it still does ("the cost matrix").
            if (in_vocabulary("form nouns", t.lower) && k > 0 && is_stop_word(tokens_[k - 1].lower)) continue;
            out.emplace_back(std::move(w), k);
        }
        return out;
    }

    // 3a. A list written right after an input's name goes to that input: the
    // nearest words before it, as many as it takes to name one open list
    // input alone. A list named for what no list input takes (an interval:
    // "on the interval [0, 5]", "on [-2, 2]") is not placed.
    StepPlacement lists_by_names() const {
        StepPlacement p;
        std::vector<ListValue>& lists = p.lists.emplace();
        for (const ListValue& lv : lists_)
            if (!interval_ends(lv, p)) lists.push_back(lv);
        const std::vector<const InputSpec*> open = open_inputs(InputClass::list, p);
        std::vector<std::unordered_set<std::string>> names;
        for (const InputSpec* in : open) names.push_back(name_of(*in));
        if (open.empty()) return p;
        stage_lists(open, lists, p);
        std::vector<ListValue> rest;
        // The last list found to be another thing's: its first token, the
        // words that say so and its shape as a matrix.
        struct Refused {
            size_t start;
            std::string other;
            std::optional<std::pair<size_t, size_t>> shape;
        };
        std::optional<Refused> refused;
        for (auto& lv : lists) {
            // The words before a run of amounts are read from before its
            // first currency sign ("Leeds: €12,000, €18,500, ...").
            const size_t from = lv.start > 0 && is_currency_sign(tokens_, lv.start - 1) ? lv.start - 1 : lv.start;
            const auto lead = lead_words(from, names, p);
            std::optional<size_t> named;
            size_t words_used = 0;
            for (size_t k = 1; k <= lead.size() && !named; ++k) {
                std::vector<size_t> fit;
                for (size_t c = 0; c < open.size(); ++c)
                    if (std::all_of(lead.begin(), lead.begin() + k,
                                    [&](const auto& w) { return names[c].count(w.first) > 0; }))
                        fit.push_back(c);
                if (fit.empty()) break;
                if (fit.size() == 1) {
                    named = fit[0];
                    words_used = k;
                }
            }
            // Else a label tied after it ("5, 2, 7 hours on machine 1")
            // names it, when it names one open input alone.
            std::vector<size_t> trailing;
            if (!named) named = trailing_label(lv, names, trailing);
            // A list named for another input is not placed: by a word right
            // before the noun that names it, which this capability does not
            // know and another capability's input does ("due" of "due times",
            // for a capability of processing times; "cost" of "the cost
            // matrix", for a game's payoff matrix), or, named by no
            // words of this capability, by those named_elsewhere reads.
            std::optional<std::string> other;
            if (named && words_used > 0 && words_used < lead.size() &&
                lead[words_used].second + 1 == lead[words_used - 1].second &&
                modifies_for_other(lead[words_used].second))
                other = tokens_[lead[words_used].second].text + " " + tokens_[lead[words_used - 1].second].text;
            else if (!named)
                other = named_elsewhere(from, lead, names);
            // A matrix of the shape of one just found to be another thing's,
            // in the same sentence and named by nothing of this capability
            // ("payoffs are [[...]] and firm two's are [[...]]"), is one more.
            const auto shape = matrix_shape(lv.value);
            if (!other && !named && refused && shape && shape == refused->shape &&
                std::none_of(tokens_.begin() + static_cast<std::ptrdiff_t>(refused->start),
                             tokens_.begin() + static_cast<std::ptrdiff_t>(lv.start),
                             [](const Token& t) { return is_mark_of(t, ".?!;"); }))
                other = refused->other;
            if (other) {
                refused = Refused{lv.start, *other, shape};
                p.leave_unread("the list after '" + *other + "' is not one this capability takes");
                continue;
            }
            if (named) {
                const InputSpec& in = *open[*named];
                const ListFit fit = list_fit(in, lv);
                if (fit == ListFit::fits && !is_bound(in, p)) {
                    p.bind(in, lv.value, lv.start);
                    for (size_t w = 0; w < words_used; ++w)
                        if (tokens_[lead[w].second].kind == TokenKind::Number) p.read(lead[w].second);
                    for (size_t t : trailing) p.read(t);
                    continue;
                }
                ++p.unread;
                if (fit == ListFit::depth)
                    p.note("the list after '" + lead.front().first + "' does not have the form " + in.symbol + " takes");
                else if (fit == ListFit::shape)
                    rule_out_shape(in, lv, p);
                else if (fit == ListFit::kind)
                    p.note(said(lv.start) + " is " + (lv.measured ? std::string("a list of measures") : std::string(kind_phrase(lv.kind))) + ": " +
                           in.symbol + " is not read from it");
                else if (const json::Value *held = value_of(in, p)->json(), *again = lv.value.json(); !held || !again || !(*held == *again)) {
                    // Two lists named for one input that disagree: neither is read.
                    withhold(in, p);
                    p.note("the question gives two lists for the " + input_label(in) + ": " + in.symbol + " is not read");
                }
                continue;
            }
            rest.push_back(std::move(lv));
        }
        lists = std::move(rest);
        return p;
    }

    // The open list input that the label tied after a list names alone: a
    // preposition after its last number (or the unit after it), then the
    // label's words up to its number, "and" or a mark ("on machine 1").
    // `numbers` gets the label's numbers, which the list's placing reads.
    std::optional<size_t> trailing_label(const ListValue& lv, const std::vector<std::unordered_set<std::string>>& names,
                                         std::vector<size_t>& numbers) const {
        size_t k = lv.end + 1;
        if (k < tokens_.size() && time_unit_word(tokens_[k].lower, true)) ++k;
        if (k >= tokens_.size() || !in_vocabulary("label prepositions", tokens_[k].lower)) return std::nullopt;
        std::vector<std::string> words;
        for (++k; k < tokens_.size() && words.size() < 3; ++k) {
            const Token& t = tokens_[k];
            if (t.kind == TokenKind::Number && is_digits(t.text)) {
                // A label ends with its number ("machine 2 are processed").
                words.push_back(t.text);
                numbers.push_back(k);
                break;
            } else if (t.kind == TokenKind::Word && !is_stop_word(t.lower)) {
                words.push_back(normalise_word(token_word(t)));
            } else if (!(t.kind == TokenKind::Word && in_vocabulary("passed words", t.lower))) {
                break;
            }
        }
        std::optional<size_t> fit;
        for (size_t c = 0; c < names.size() && !words.empty(); ++c)
            if (std::ranges::all_of(words, [&](const std::string& w) { return names[c].count(w) > 0; })) {
                if (fit) return std::nullopt;
                fit = c;
            }
        if (!fit) numbers.clear();
        return fit;
    }

    // An interval written as a list of its two ends after "on", "over" or
    // "interval" ("on [0, 5]"), for a capability that takes the low and the
    // high end of a range: its ends fill them. True when it did.
    bool interval_ends(const ListValue& lv, StepPlacement& p) const {
        const json::Value* j = lv.value.json();
        if (!j || !j->is_array() || j->items().size() != 2 || lv.start == 0) return false;
        if (!is_token(tokens_, lv.start - 1, "on", "over", "interval")) return false;
        const auto a = j->items()[0].as_double(), b = j->items()[1].as_double();
        return a && b && bind_range_ends(*a, *b, lv.start, lv.start, p);
    }

    // The word that names a list for something no list input takes, written
    // right before it: "on" or "over" (a range of a variable), or a word
    // that names a scalar input and no list input ("interval" for its ends).
    std::optional<std::string> named_elsewhere(size_t start, const std::vector<std::pair<std::string, size_t>>& lead,
                                               const std::vector<std::unordered_set<std::string>>& list_names) const {
        if (start > 0 && is_token(tokens_, start - 1, "on", "over"))
            return tokens_[start - 1].lower;
        size_t before = start;
        if (before > 0 && is_token(tokens_, before - 1, ":", "=")) --before;
        if (auto label = labelled_for_other(before)) return label;
        if (lead.empty() || before == 0 || lead.front().second != before - 1 ||
            tokens_[lead.front().second].kind != TokenKind::Word)
            return std::nullopt;
        const std::string& w = lead.front().first;
        for (const auto& name : list_names)
            if (name.count(w)) return std::nullopt;
        for (const auto& in : proc_.inputs)
            if (classify(in) == InputClass::scalar && input_words(in).count(w)) return w;
        return std::nullopt;
    }

    // The noun written right before a list (lists.h), when it is one this
    // capability does not know: a list after "districts" ("covers districts
    // 1, 2 and 4") or "need" is not one of its inputs. Nouns of its name,
    // keywords, inputs and outputs name no other thing.
    std::optional<std::string> labelled_for_other(size_t before) const {
        // A list of times after a verb of time ("operations take 4, 2 and 6
        // hours") is the times of what takes them, whatever its noun.
        if (before < tokens_.size() && facts_.kinds[before].kind == ValueKind::duration && before > 0 &&
            tokens_[before - 1].kind == TokenKind::Word && in_vocabulary("stating verbs", tokens_[before - 1].lower))
            return std::nullopt;
        std::optional<std::string> noun = noun_before_list(tokens_, before);
        if (noun && capability_words().count(*noun)) return std::nullopt;
        return noun;
    }

    // Whether the word at `modifier`, right before a noun, is a word no input
    // of this capability has and an input of another capability has, itself
    // no plural noun ("due" of "due times", "cost" of "cost matrix").
    bool modifies_for_other(size_t modifier) const {
        const Token& m = tokens_[modifier];
        if (m.kind != TokenKind::Word || m.lower.ends_with('s')) return false;
        const std::string w = normalise_word(m.lower);
        if (is_stop_word(w) || capability_words().count(w)) return false;
        for (const auto& other : pack_.procedures)
            if (other.key != proc_.key)
                for (const auto& in : other.inputs)
                    if (input_words(in).count(w)) return true;
        return false;
    }

    // Every word of this capability (inputs.h), read once it is asked for.
    const std::unordered_set<std::string>& capability_words() const {
        if (!capability_words_) capability_words_ = ask::capability_words(proc_);
        return *capability_words_;
    }

    // The operations a job passes in turn, as the question names them ("go
    // through cutting and then polishing", "is picked and then packed"):
    // the stems of the words around "then", first operation first.
    std::optional<std::pair<std::string, std::string>> series_stages() const {
        const size_t n = tokens_.size();
        for (size_t k = 1; k + 1 < n; ++k) {
            if (tokens_[k].lower != "then") continue;
            size_t b = k;
            while (b > 0 && is_token(tokens_, b - 1, "and", ",")) --b;
            size_t a = k + 1;
            while (a < n && tokens_[a].kind == TokenKind::Word && is_stop_word(tokens_[a].lower)) ++a;
            if (b == 0 || b == k || a >= n) continue;
            const Token& first = tokens_[b - 1];
            const Token& second = tokens_[a];
            if (first.kind != TokenKind::Word || second.kind != TokenKind::Word || is_stop_word(first.lower) ||
                is_stop_word(second.lower))
                continue;
            return std::make_pair(word_stem(normalise_word(first.lower)), word_stem(normalise_word(second.lower)));
        }
        return std::nullopt;
    }

    // Lists led by the names of the operations a job passes in turn go to
    // the inputs of the first and the second machine ("Cutting times: ...
    // Polishing times: ..." after "cutting and then polishing"), by the
    // order the question gives the operations, never by the lists' order.
    void stage_lists(const std::vector<const InputSpec*>& open, std::vector<ListValue>& lists, StepPlacement& p) const {
        if (open.size() != 2 || lists.size() != 2) return;
        auto machine = [&](std::string_view which) -> const InputSpec* {
            for (const InputSpec* in : open)
                if (lower_text(in->meaning).ends_with(which)) return in;
            return nullptr;
        };
        const InputSpec* first = machine("machine 1");
        const InputSpec* second = machine("machine 2");
        const auto stages = series_stages();
        if (!first || !second || !stages || stages->first == stages->second) return;
        // The stem of the first word of the few before a list that is no stop
        // word, no mark, no "time" and in no brackets ("Lathe times (hours):").
        auto lead = [&](const ListValue& lv) -> std::string {
            for (size_t k = lv.start, seen = 0; k-- > 0 && seen < 4; ++seen) {
                if (tokens_[k].lower == ")")
                    while (k > 0 && tokens_[k].lower != "(") --k;
                const Token& t = tokens_[k];
                if (t.kind != TokenKind::Word) continue;
                const std::string w = normalise_word(t.lower);
                if (is_stop_word(t.lower) || w == "time" || w == "times") continue;
                return word_stem(w);
            }
            return {};
        };
        const std::string a = lead(lists[0]), b = lead(lists[1]);
        const ListValue* on_first = a == stages->first ? &lists[0] : b == stages->first ? &lists[1] : nullptr;
        const ListValue* on_second = a == stages->second ? &lists[0] : b == stages->second ? &lists[1] : nullptr;
        if (!on_first || !on_second || on_first == on_second) return;
        if (list_fit(*first, *on_first) != ListFit::fits || list_fit(*second, *on_second) != ListFit::fits) return;
        p.bind(*first, on_first->value, on_first->start);
        p.bind(*second, on_second->value, on_second->start);
        lists.clear();
    }

    // 3. Lists to the list inputs: by their words when several lists meet
    // several inputs; a list that one open input alone can take goes there,
    // and one that several could take stays unplaced.
    StepPlacement lists_to_inputs() const {
        StepPlacement p;
        bool words_disagree = false;
        std::unordered_set<size_t> named_lists;  // lists the words placed
        const std::vector<const InputSpec*> open = open_inputs(InputClass::list, p);
        if (lists_.size() >= 2 && open.size() >= 2) {
            std::vector<std::vector<float>> table;
            bool any_positive = false;
            for (const auto& lv : lists_) {
                std::vector<float> row;
                const auto context = context_words(tokens_, lv.start, 0);
                for (const InputSpec* in : open) {
                    float s = list_fit(*in, lv) == ListFit::fits ? weigh(context, input_words(*in)) : 0.0f;
                    any_positive = any_positive || s > 0.0f;
                    row.push_back(s);
                }
                table.push_back(std::move(row));
            }
            GreedyMatch m = greedy_match(table, table.size(), 1.25f);
            // The lists the words name clearly go to their inputs; the others
            // are placed below, among the inputs left ("they take 4, 3 and 5
            // days and are due on days 5, 6 and 9": the due dates by their
            // word, the times by the one input left).
            for (auto [r, c] : m.pairs) {
                p.bind(*open[c], lists_[r].value, lists_[r].start);
                named_lists.insert(r);
            }
            if (m.free_rows.empty()) return p;
            words_disagree = any_positive && m.pairs.empty();
        }
        std::vector<std::pair<const ListValue*, std::vector<const InputSpec*>>> unplaced;
        // An input that two or more unnamed lists could each be takes none
        // of them by shape alone ("A covers 1, 2, 5 for 5; B covers 2, 3, 7
        // for 6": not the second list as the costs).
        std::unordered_map<const InputSpec*, size_t> takers;
        std::set<const InputSpec*> shared;
        for (size_t l = 0; l < lists_.size(); ++l)
            if (!named_lists.count(l))
                for (const InputSpec* in : open)
                    if (!is_bound(*in, p) && list_fit(*in, lists_[l]) == ListFit::fits) ++takers[in];
        for (size_t l = 0; l < lists_.size(); ++l) {
            const ListValue& lv = lists_[l];
            if (named_lists.count(l)) continue;
            std::vector<const InputSpec*> fit;
            const InputSpec* misshapen = nullptr;
            for (const InputSpec* in : open) {
                if (is_bound(*in, p)) continue;
                const ListFit f = list_fit(*in, lv);
                if (f == ListFit::fits) fit.push_back(in);
                else if (f == ListFit::shape && !misshapen) misshapen = in;
            }
            if (fit.size() == 1 && takers[fit[0]] == 1) {
                p.bind(*fit[0], lv.value, lv.start);
                continue;
            }
            if (fit.size() == 1) shared.insert(fit[0]);
            if (fit.empty() && misshapen) rule_out_shape(*misshapen, lv, p);
            if (fit.size() >= 2) unplaced.emplace_back(&lv, std::move(fit));
            ++p.unread;
        }
        // The note on lists that stay unplaced although inputs could take
        // them: "which list is which" only for two or more; one list alone is
        // named with the inputs it could be. Words that matched the lists to
        // inputs without a clear winner leave a note even when the shapes
        // placed them.
        for (const InputSpec* in : shared)
            p.note(std::to_string(takers[in]) + " lists could each be " + in->symbol +
                   ", and the words before them do not say which");
        if (unplaced.size() >= 2) {
            p.note("which list is which is not clear from the words before them");
        } else if (unplaced.size() == 1) {
            std::vector<std::string> symbols;
            for (const InputSpec* in : unplaced.front().second) symbols.push_back(in->symbol);
            const std::string names = text::join_listing(symbols, " or ");
            const json::Value* list = unplaced.front().first->value.json();
            p.note("the list " + (list ? written_list(*list) : std::string("given")) + " could be " + names +
                   ", and the words before it do not say which");
        } else if (words_disagree) {
            p.note("the words before the lists do not tell which input each one is");
        }
        return p;
    }

    using Stated = StatedNumber;

    // Whether the words before a share say the event an input's meaning
    // rules out: "a stock-out risk of 5%", "the chance of running out is
    // 2%" for a service level that is the probability of no stockout. The
    // event is the word after "no" in the meaning; running short of stock
    // is said in several ways.
    bool opposite_event(const Stated& s, const InputSpec& in) const {
        const std::string& event = kinds_of(in).ruled_out;
        if (event.empty()) return false;
        // The words of the value's clause before it, up to ten tokens back,
        // and after it (below), without hyphens.
        std::vector<std::string> before;
        auto ends_clause = [&](size_t k) { return is_token(tokens_, k, ".", ";", "?", ","); };
        auto add = [&](const Token& t) {
            std::string w = normalise_word(t.lower);
            std::erase(w, '-');
            before.push_back(std::move(w));
        };
        for (size_t k = s.token, seen = 0; k-- > 0 && seen < 10 && !ends_clause(k); ++seen) {
            if (tokens_[k].kind != TokenKind::Word) continue;
            add(tokens_[k]);
            if (tokens_[k].after_line_break) break;
        }
        // The head of the input's own label before the value ("a service
        // level of 95%, so stockouts are rare") says it is the input's.
        const auto label = content_words(input_label(in));
        if (!label.empty() && std::find(before.begin(), before.end(), label.back()) != before.end()) return false;
        // The words after a share that say what it is of ("a 5% probability
        // of stocking out"), up to six tokens on and up to another number.
        for (size_t k = s.token + 1, seen = 0; k < tokens_.size() && seen < 6; ++k, ++seen) {
            const Token& t = tokens_[k];
            if (t.after_line_break || t.kind == TokenKind::Number || ends_clause(k)) break;
            if (t.kind == TokenKind::Word) add(t);
        }
        auto has = [&](auto... words) {
            return ((std::find(before.begin(), before.end(), words) != before.end()) || ...);
        };
        // "the chance of not running out": the event the input is.
        if (has("not", "no", "without", "never")) return false;
        return has(event) || (event == "stockout" && (has("shortage", "shortfall", "run", "running", "runs") ||
                                                      (has("out") && has("stock", "stocking"))));
    }

    // Whether the value at `token` is said right before as a statistic
    // other than a mean that the input's meaning does not say ("variance
    // 0.01", "a median of 0.15 hours" for a standard deviation; "standard
    // deviation 30" for a mean demand).
    bool other_statistic(size_t token, const InputSpec& in) const {
        for (size_t k = token, seen = 0; k-- > 0 && seen < 3;) {
            if (is_token(tokens_, k, "=", ":")) continue;
            if (!is_word(tokens_, k)) return false;
            const std::string& w = tokens_[k].lower;
            if (in_vocabulary("passed words", w)) continue;
            if (in_vocabulary("statistic words", w) && w != "mean" && w != "average") return !input_words(in).count(w);
            ++seen;
        }
        return false;
    }

    const LabelledValues& labelled() const {
        if (!labelled_) labelled_ = labelled_values(tokens_);
        return *labelled_;
    }
    const std::optional<SaidOf>& thing_of(size_t token) const { return labelled().thing[token]; }
    bool said_of_other_thing(size_t token) const { return labelled().other[token] != 0; }
    const std::string& other_case(size_t token) const { return labelled().other_case[token]; }

    // Whether the clause of the number at `token` says it is of several
    // things together ("together they serve 60 an hour", "between them"),
    // read once for every number.
    bool said_together(size_t token) const {
        if (!together_) {
            together_.emplace(tokens_.size(), 0);
            for (const auto& [from, to] : clauses(tokens_, false)) {
                bool says = false;
                for (size_t k = from; k < to; ++k)
                    says = says || (is_word(tokens_, k) && in_vocabulary("together words", tokens_[k].lower) &&
                                    (tokens_[k].lower != "between" || is_token(tokens_, k + 1, "them", "us", "all")));
                for (size_t k = from; k < to; ++k) (*together_)[k] = says;
            }
        }
        return (*together_)[token] != 0;
    }

    // Whether the number at `token` counts the things a result of this
    // capability counts and no input does ("we placed 26 separate orders",
    // "we ordered 9 times" of the number of orders per period): a result
    // said, no input's value.
    bool counts_a_result(size_t token) const {
        // The stem of what a meaning counts ("order" of "number of orders
        // per period"), kept by the meaning; empty for any other meaning.
        const auto counted = [](std::string_view meaning) {
            return kept_result(meaning, [meaning] {
                const std::string m = lower_text(meaning);
                if (!m.starts_with("number of ")) return std::string();
                const auto words = content_words(std::string_view(m).substr(10));
                return words.empty() ? std::string() : word_stem(normalise_word(words.front()));
            });
        };
        std::string what;
        if (token > 0 && is_word(tokens_, token - 1) && is_token(tokens_, token + 1, "times"))
            what = word_stem(normalise_word(tokens_[token - 1].lower));
        else
            for (const CountFact& c : facts_.things)
                if (c.number && *c.number == token) what = word_stem(c.what);
        if (what.empty()) return false;
        const auto same = [&](std::string_view meaning) { return counted(meaning) == what; };
        return std::ranges::any_of(proc_.outputs, [&](const core::OutputSpec& o) { return same(o.meaning); }) &&
               std::ranges::none_of(proc_.inputs, [&](const InputSpec& in) { return same(in.meaning); });
    }

    // Whether the words right after the number at `token`, in its clause,
    // say it is a total: "in total", "in all", "altogether", "all told".
    bool said_as_total(size_t token) const {
        for (size_t k = token + 1; k < tokens_.size() && k <= token + 5 && !is_mark_of(tokens_[k], ".?!;,"); ++k)
            if (is_token(tokens_, k, "altogether") || (is_token(tokens_, k, "in") && is_token(tokens_, k + 1, "total", "all")) ||
                (is_token(tokens_, k, "all") && is_token(tokens_, k + 1, "told")))
                return true;
        return false;
    }

    // Whether a value per a thing ("$24 per pallet") is for an input per
    // unit of what the question counts in other things ("36,000 cases a
    // year"): the thing it is per is none the question counts.
    bool per_uncounted_thing(const Stated& s, const InputKinds& kinds) const {
        const std::string& per = facts_.kinds[s.token].per;
        if (kinds.per != "unit" || per.empty() || per.starts_with("unit") || per == "item") return false;
        if (!counted_nouns_) {
            counted_nouns_.emplace();
            for (size_t t = 0; t + 1 < tokens_.size(); ++t)
                if (tokens_[t].kind == TokenKind::Number && counts_things(t)) counted_nouns_->push_back(tokens_[t + 1].lower);
        }
        // In either spelling ("litres" and "per liter"), any plural form
        // ("-ies" is normalised, "-ves" of "-f" and "-fe" is not); a
        // count of units or items alone ("4,800 units a year") counts the
        // thing the question is about, whatever it names it ("per drill").
        for (const std::string& plural : *counted_nouns_)
            if (const std::string noun = normalise_word(plural);
                noun == "unit" || noun == "item" || noun.ends_with(per) || plural.ends_with(per) || plural.ends_with(per + "s") ||
                plural.ends_with(per + "es") || (per.ends_with('f') && plural.ends_with(per.substr(0, per.size() - 1) + "ves")) ||
                (per.ends_with("fe") && plural.ends_with(per.substr(0, per.size() - 2) + "ves")))
                return false;
        return !counted_nouns_->empty();
    }

    // Whether a value of `kind` at `token` is money named by a word of cost
    // alone, for an input that takes money only written as such.
    bool money_unwritten(const InputKinds& kinds, ValueKind kind, size_t token) const {
        return kind == ValueKind::money && kinds.written_money && !is_written_money(tokens_, token);
    }

    bool compatible(const Stated& s, const InputSpec& in) const {
        const InputKinds& kinds = kinds_of(in);
        if (said_of_other_thing(s.token) || !other_case(s.token).empty()) return false;
        if (kinds.of_one && said_together(s.token)) return false;
        if (per_uncounted_thing(s, kinds)) return false;
        // A plain number tied to an amount of money by no word of it but
        // those of what it is per ("demand was 1,000 units a year but is
        // now 1,200": "unit" and "year" of a backorder cost per unit per
        // period) is no amount of money.
        if (kinds.money && facts_.kinds[s.token].kind == ValueKind::plain && !s.percent) {
            const auto own = kept_shared(in.meaning, [&] { return word_set(in.meaning); });
            bool shared = false, named = false;
            for (const ContextWord& w : s.context) {
                if (!own->count(w.word)) continue;
                shared = true;
                named = named || !(w.word == "unit" || w.word == "period" || w.word == "item" ||
                                   time_unit_word(w.word, false));
            }
            if (shared && !named) return false;
        }
        if (kinds.fraction && opposite_event(s, in)) return false;
        if (s.change && !kinds.change) return false;
        // A slope ("price drop per unit") is an amount of money said as a
        // change ("the price falls by $0.05 for each extra unit"): what a
        // unit sells for is none.
        if (kinds.change && !s.change && facts_.kinds[s.token].kind == ValueKind::money) return false;
        if (per_other_thing(facts_.kinds[s.token], kinds)) return false;
        if (other_statistic(s.token, in)) return false;
        if (kinds.per_thing_only && facts_.kinds[s.token].kind == ValueKind::rate) return false;
        if (counts_a_result(s.token)) return false;
        // A plain number said as a total ("dealt with 1,900 residents in
        // total") counts what a span held, never so many per unit of time.
        if (kinds.per_time && facts_.kinds[s.token].kind == ValueKind::plain && said_as_total(s.token)) return false;
        if (auto dims = dimensioned(pack_, in.kind)) {
            if (!s.unit || !(s.unit->unit.dims == *dims)) return false;
        } else if (!unit_dimensionless(s.unit) &&
                   !(kinds.measure && one_measure_unit() && (kinds.length_power == 0 || one_length_unit())) &&
                   !(stock_rate(kinds) && stock_unit(s))) {
            return false;
        }
        if (in.type == "integer" && !fits_integer(tokens_[s.token].value, s.percent)) return false;
        // A time after "every" ("orders are placed every 2 weeks") is how
        // often something recurs: an interval (a review period), never how
        // long one event lasts (a lead time).
        if (s.token > 0 && is_token(tokens_, s.token - 1, "every") && kinds.duration) {
            const std::string meaning = lower_text(in.meaning.substr(0, in.meaning.find('(')));
            if (!contains(meaning, "period") && !contains(meaning, "interval") && !contains(meaning, "between") &&
                !contains(meaning, "cycle"))
                return false;
        }
        // A value of each of several things ("two rolls of 120 m each", "two
        // rolls, each 45 m long") is no total.
        if ((is_token(tokens_, s.token + 1 + (s.unit ? s.unit->count : 0), "each", "apiece") ||
             (s.token > 0 && is_token(tokens_, s.token - 1, "each"))) &&
            contains(lower_text(in.meaning), "total"))
            return false;
        // A bound ("at most 4") states a limit only.
        if (facts_.roles.of(s.token) == NumberRole::bound &&
            (!kinds.limit || facts_.roles.span_of(s.token)->constraint))
            return false;
        // A value per several units is no value per unit, nor any other.
        if (facts_.roles.of(s.token) == NumberRole::per_many) return false;
        // A target or a deadline of a time or a share is said as one: a
        // bound ("at most 2 minutes"), or its own words right before it ("a
        // target of 0.2"); a time said of something else ("service takes 2
        // minutes") is none.
        if (kinds.limit && !kinds.count && (kinds.fraction || kinds.duration) &&
            facts_.roles.of(s.token) != NumberRole::bound &&
            !names_right_before(s.token, word_set(input_label(in))))
            return false;
        // A value said as a probability ("with probability 0.8") fills a
        // probability only; a count of things ("3600 units") never fills an
        // input that is only a probability, a time or an amount of money.
        if (const std::optional<size_t> k = word_before_value(s.token);
            k && is_token(tokens_, *k, "probability", "chance", "likelihood") && !kinds.fraction)
            return false;
        if (counts_things(s.token) && (kinds.fraction || kinds.duration || kinds.money) &&
            !(kinds.count || kinds.measure || (kinds.per_time && !kinds.money)))
            return false;
        // A count of things said with no unit of time in its clause nor an
        // adjective of time before it ("45 passengers came", not "18 persons
        // every hour" nor "annual demand is 18,000 crates") is no rate of them
        // ("arrival rate"), unless the input's own words say it ("Demand:
        // 48,000 cans").
        if (counts_things(s.token) && kinds.per_time && facts_.kinds[s.token].kind != ValueKind::rate &&
            facts_.kinds[s.token].unit.empty() && word_set(in.meaning).count("rate") &&
            !names_right_before(s.token, word_set(input_label(in)))) {
            bool timed = false;
            for (size_t k = s.token + 1; k < tokens_.size() && k <= s.token + 6 && !is_mark_of(tokens_[k], ".,;?!"); ++k)
                timed = timed || (is_word(tokens_, k) && time_unit_word(tokens_[k].lower, true));
            if (!timed) return false;
        }
        if (money_unwritten(kinds, facts_.kinds[s.token].kind, s.token)) return false;
        return takes_value(kinds, facts_.kinds[s.token].kind, tokens_[s.token].value) || mentions_percent(in);
    }

    // Whether the words before a value name the event of another rate and
    // not the input's own ("production runs at 500 a day" is no demand, "3
    // per hour arrive" no service rate).
    bool rate_of_other_event(const Stated& s, const InputSpec& in) const {
        const InputKinds& kinds = kinds_of(in);
        if (!kinds.per_time || kinds.events.empty()) return false;
        bool other = false;
        for (const ContextWord& c : s.before) {
            // The nearest words only ("a standard deviation of 4" after "a
            // 95 percent service level" is no rate of service). A verb of
            // buying or selling before a rate of things says a demand, no
            // production ("sells 4800 boxes a year").
            if (c.weight < 1.0f) continue;
            const bool trade = facts_.kinds[s.token].kind == ValueKind::rate && in_vocabulary("money verbs", c.word) &&
                               std::ranges::count(kinds.events, "production") > 0;
            const std::string_view event = trade ? std::string_view("demand") : std::string_view(c.word);
            if (!trade && !in_vocabulary("event rates", c.word)) continue;
            if (std::find(kinds.events.begin(), kinds.events.end(), event) != kinds.events.end()) return false;
            other = true;
        }
        return other;
    }

    // Whether the value at `token` counts things: a plural noun of no unit
    // of time or money right after it ("3600 units", "150 boxes", "3
    // people").
    bool counts_things(size_t token) const {
        if (token + 1 >= tokens_.size() || tokens_[token + 1].kind != TokenKind::Word || tokens_[token + 1].after_space == false)
            return false;
        const std::string& w = tokens_[token + 1].lower;
        // A plural of "s", or a plural of its own ("3 people").
        const bool plural = (w.size() > 3 && w.back() == 's') || in_vocabulary("counted things", w);
        return plural && !is_stop_word(w) && !time_unit_word(w, false) && !is_money_word(w) &&
               facts_.kinds[token].kind != ValueKind::money && facts_.kinds[token].kind != ValueKind::percent;
    }

    // A demand or a production rate counts the stocked thing in units of
    // its own, so "150 litres a week" fills it where the question measures
    // the thing in that one unit alone and names the unit again for what
    // each one costs ("holding one litre costs $0.06 a week").
    static bool stock_rate(const InputKinds& kinds) {
        return kinds.per_time && std::ranges::any_of(kinds.events, [](const std::string& e) {
                   return e == "demand" || e == "production";
               });
    }

    bool stock_unit(const Stated& s) const {
        if (!one_measure_unit()) return false;
        const core::Unit& own = s.unit->unit;
        auto same = [&](const core::Unit& u) { return u.scale == own.scale && u.dims == own.dims; };
        bool again = false;
        for (size_t t = 0; t < tokens_.size(); ++t) {
            if (t == s.token + 1 || tokens_[t].kind != TokenKind::Word) continue;
            // A unit named in words must be this one; a symbol ("per kg")
            // counts only where it is this one ("A" is no ampere here).
            if (auto u = unit_word(tokens_[t].lower)) {
                if (!is_dimensionless(*u) && !same(*u)) return false;
                again = again || same(*u);
            } else if (tokens_[t].text.size() <= 3) {
                if (auto u = core::parse_unit(tokens_[t].text); u && same(*u)) again = true;
            }
        }
        return again;
    }

    // Whether the question writes its measured values in one unit alone
    // ("15 kg" and "3, 4, 5 and 9 kg"): only then is a capacity read from a
    // value with a unit, since the weights it is compared with are read
    // without theirs. A unit word the parser does not know ("pounds",
    // "ounces", "gallons") counts as a unit of its own.
    bool one_measure_unit() const {
        if (!measure_units_) {
            std::vector<std::pair<double, core::Dims>> units;  // each unit read, by its scale and exponents
            std::unordered_set<std::string> unit_words;
            for (size_t t = 0; t < tokens_.size(); ++t) {
                if (tokens_[t].kind != TokenKind::Number && tokens_[t].kind != TokenKind::Group) continue;
                if (auto u = read_unit_after(tokens_, tokens_.size(), t); u && !is_dimensionless(u->unit)) {
                    if (std::find(units.begin(), units.end(), std::pair{u->unit.scale, u->unit.dims}) == units.end())
                        units.emplace_back(u->unit.scale, u->unit.dims);
                } else if (t + 1 < tokens_.size() && in_vocabulary("other measure words", tokens_[t + 1].lower)) {
                    unit_words.insert(tokens_[t + 1].lower);
                }
            }
            measure_units_ = units.size() + unit_words.size();
        }
        return *measure_units_ <= 1;
    }

    // The fit of a stated number to an input: the words around it, or for a
    // percentage the words before it (a percentage is said of what comes
    // before it: "a service level of 95%"), and those of a chance it opens
    // ("a 95% chance of not running out").
    float fit(const Stated& s, const std::unordered_set<std::string>& words) const {
        if (!s.percent) return weigh(s.context, words);
        const std::vector<ContextWord> chance = chance_after(s);
        if (chance.empty()) return weigh(s.before, words);
        std::vector<ContextWord> both = s.before;
        both.insert(both.end(), chance.begin(), chance.end());
        return weigh(both, words);
    }

    // A word of the question, and the model's words it stands for ("std
    // dev": standard deviation), each of full weight; a word that stands for
    // one only when it asks ("wide", "long") stands for none here.
    static void add_with_models(std::vector<ContextWord>& out, const std::string& w) {
        out.push_back(ContextWord{w, 1.0f});
        if (in_vocabulary("asked only words", w)) return;
        for (std::string_view m : model_words_for(w)) out.push_back(ContextWord{std::string(m), 1.0f});
    }

    // The words of a chance a percentage opens ("95% chance of not running
    // out", "a 90% probability that no one waits"): the word of chance and
    // the words after it in its clause, up to six; nothing when no word of
    // chance follows the "%".
    std::vector<ContextWord> chance_after(const Stated& s) const {
        std::vector<ContextWord> out;
        size_t k = s.token + 1;
        if (is_mark(tokens_, k, "%")) ++k;
        if (k >= tokens_.size() || tokens_[k].kind != TokenKind::Word) return out;
        const std::string head = normalise_word(tokens_[k].lower);
        const auto models = model_words_for(head);
        if (head != "probability" && std::ranges::count(models, "probability") == 0) return out;
        for (size_t seen = 0; k < tokens_.size() && seen < 7; ++k, ++seen) {
            const Token& t = tokens_[k];
            if (t.kind == TokenKind::Number || t.kind == TokenKind::Group || is_mark_of(t, ".?!;,")) break;
            if (t.kind != TokenKind::Word || is_stop_word(t.lower)) continue;
            add_with_models(out, normalise_word(token_word(t)));
        }
        return out;
    }

    // The words after "of" of a percentage said of another value ("25% of
    // the unit cost"; kinds.h), or nothing.
    std::optional<std::vector<std::string>> share_of(const Stated& s) const {
        if (!s.percent) return std::nullopt;
        return share_words(tokens_, facts_.kinds, s.token);
    }

    // Whether the word of change at `at` is said of the past: a past form
    // ("grew", "increased", "risen") or after "has", "have", "had", "was".
    bool past_change(size_t at) const {
        auto past = [&](std::string_view w) { return w.ends_with("ed") || in_vocabulary("past words", w); };
        if (tokens_[at].kind == TokenKind::Word && past(tokens_[at].lower)) return true;
        return at > 0 && tokens_[at - 1].kind == TokenKind::Word && past(tokens_[at - 1].lower);
    }

    // The tokens of numbers not read whole, found once.
    const std::vector<size_t>& unread_numbers() const {
        if (!unread_numbers_) {
            unread_numbers_.emplace();
            for (size_t u = 0; u < tokens_.size(); ++u)
                if (is_unread_number(tokens_[u])) unread_numbers_->push_back(u);
        }
        return *unread_numbers_;
    }

    // The words right before token `k` in its clause, at most three, with
    // the model's words they stand for ("std dev": standard deviation).
    std::vector<ContextWord> words_right_before(size_t k) const {
        std::vector<ContextWord> out;
        for (size_t i = k, seen = 0; i-- > 0 && seen < 3;) {
            const Token& t = tokens_[i];
            if (t.kind == TokenKind::Number || t.kind == TokenKind::Group || is_mark_of(t, ".?!;,")) break;
            if (t.kind != TokenKind::Word || is_stop_word(t.lower)) continue;
            ++seen;
            add_with_models(out, normalise_word(token_word(t)));
        }
        return out;
    }

    // The span of time another input measures that a value is stated over,
    // as that input's label ("lead time"), where the value's sentence says
    // it: "during", "over", "across" or "within" and the label ("demand over
    // the whole lead time", "during the lead time"), or the label right
    // before "demand" ("lead-time demand"). A value with a unit of time of
    // its own, or in a sentence that gives one ("daily demand averages 40
    // with a standard deviation of 8 during the lead time"), is per that
    // unit, and a value of another kind than a plain number is no amount of
    // demand: none.
    std::optional<std::string> over_span(size_t token) const {
        if (facts_.kinds[token].kind != ValueKind::plain) return std::nullopt;
        std::vector<std::vector<std::string>> spans;
        for (const auto& in : proc_.inputs)
            if (kinds_of(in).duration && !kinds_of(in).per_time) spans.push_back(content_words(input_label(in)));
        if (spans.empty()) return std::nullopt;
        // The sentence's words, hyphenated ones as their parts, normalised.
        auto ends = [&](size_t k) { return is_token(tokens_, k, ".", "?", "!", ";"); };
        size_t from = token, to = token + 1;
        while (from > 0 && !ends(from - 1) && !tokens_[from].after_line_break) --from;
        while (to < tokens_.size() && !ends(to) && !tokens_[to].after_line_break) ++to;
        for (size_t k = from; k < to; ++k)
            if (!facts_.kinds[k].unit.empty() && facts_.kinds[k].kind != ValueKind::duration) return std::nullopt;
        std::vector<std::string> words;
        for (size_t k = from; k < to; ++k)
            if (tokens_[k].kind == TokenKind::Word)
                for (const auto& part : hyphen_parts(tokens_[k].lower)) words.push_back(normalise_word(part));
        for (const auto& span : spans)
            for (size_t i = 0; !span.empty() && i + span.size() <= words.size(); ++i) {
                if (!std::equal(span.begin(), span.end(), words.begin() + static_cast<std::ptrdiff_t>(i))) continue;
                const size_t after = i + span.size();
                if (after < words.size() && words[after] == "demand") return text::join(span, " ");
                for (size_t b = i, seen = 0; b-- > 0 && seen < 3; ++seen)
                    if (in_vocabulary("span words", words[b])) return text::join(span, " ");
            }
        return std::nullopt;
    }

    // The input among those `open` admits that the words name best, whatever
    // the kinds: the first of the highest positive fit, or nothing.
    template <typename Open>
    std::optional<size_t> named_column(const std::vector<ContextWord>& context,
                                       const std::vector<std::unordered_set<std::string>>& words, Open open) const {
        std::optional<size_t> named;
        float best = 0.0f;
        for (size_t c = 0; c < words.size(); ++c) {
            if (!open(c)) continue;
            const float f = weigh(context, words[c]);
            if (f > best) {
                best = f;
                named = c;
            }
        }
        return named;
    }

    // Whether a value is one of two parts of one value the question adds
    // ("26 per hour through the web form and another 14 per hour by phone"):
    // the later is said to come besides ("another", "a further", "plus")
    // the earlier of its kind and unit in its sentence. Neither is the
    // value; the sum is arithmetic.
    bool summed_part(const Stated& s) const {
        auto besides = [&](size_t token) {
            for (size_t k = token > 2 ? token - 2 : 0; k < token; ++k)
                if (is_token(tokens_, k, "another", "further", "plus", "additional")) return true;
            return false;
        };
        auto same = [&](const Stated& a, const Stated& b) {
            const size_t first = std::min(a.token, b.token), last = std::max(a.token, b.token);
            for (size_t k = first; k < last; ++k)
                if (is_mark_of(tokens_[k], ".?!;")) return false;
            if (a.percent != b.percent) return false;
            // "rent 2000 plus insurance 650": "plus" right after the earlier
            // joins them whatever their words say of each.
            if (is_token(tokens_, first + 1, "plus") && last <= first + 3) return true;
            if (facts_.kinds[a.token].kind != facts_.kinds[b.token].kind) return false;
            if (a.unit.has_value() != b.unit.has_value()) return false;
            if (a.unit && a.unit->text != b.unit->text) return false;
            return facts_.kinds[a.token].kind != ValueKind::plain || a.unit;
        };
        for (const Stated& o : facts_.numbers) {
            if (o.token == s.token || !same(o, s)) continue;
            if ((o.token > s.token && besides(o.token)) || (o.token < s.token && besides(s.token))) return true;
        }
        return false;
    }

    // Whether a number tells the story and is no value of this capability,
    // nor one left unread: a change that is past ("sales have grown by 8% a
    // year since 2015"), where no input is a change and no value is stated as
    // it was; a count of the story's own staff or premises ("6 staff", "3
    // floors", "employs 45 people"), none of them given a value each, for a
    // capability that counts nothing and declares no servers or machines
    // (whose staff may be its servers).
    bool story_value(const Stated& s) const {
        const size_t token = s.token;
        // Not where the question states a value as it was ("last year demand
        // was 4,000 and it has grown by 10%"): the change is then of that
        // value, and the value now is to be worked out.
        if (s.change && past_change(*s.change) &&
            std::ranges::none_of(proc_.inputs, [&](const InputSpec& in) { return kinds_of(in).change; }) &&
            std::ranges::none_of(tokens_, [](const Token& t) { return t.lower == "was" || t.lower == "were"; }))
            return true;
        if (facts_.roles.of(token) != NumberRole::value || facts_.kinds[token].kind != ValueKind::plain ||
            !facts_.kinds[token].unit.empty())
            return false;
        // The number of a thing that heads the words after ":" ("out of silo
        // 2: average demand is 40", "Bid 1: price 100"), where its noun names
        // no quantity of any capability ("capacity 15:" states a value) and
        // the question does not start there ("Take 49: what is ...").
        if (token > 0 && is_word(tokens_, token - 1) && is_digits(tokens_[token].text) &&
            is_token(tokens_, token + 1, ":") && is_word(tokens_, token + 2) &&
            !is_question_verb(tokens_[token + 2].lower)) {
            const std::string& noun = tokens_[token - 1].lower;
            if (noun.size() > 1 && !noun.ends_with('s') && !is_stop_word(noun) && !time_unit_word(noun, true) &&
                !is_measure_word(noun) && !is_money_word(noun) && !index_.quantity_owners.count(normalise_word(noun)))
                return true;
        }
        size_t k = token + 1;
        if (is_word(tokens_, k) && !in_vocabulary("story nouns", tokens_[k].lower) && is_word(tokens_, k + 1) &&
            !tokens_[k + 1].after_line_break)
            ++k;
        const bool employed = token > 0 && is_word(tokens_, token - 1) && tokens_[token - 1].lower.starts_with("employ") &&
                              is_token(tokens_, token + 1, "people", "persons");
        if (!employed && (!is_word(tokens_, k) || !in_vocabulary("story nouns", tokens_[k].lower))) return false;
        // Things each of which is given a value ("2 branches, each selling
        // 300 a week") are the question's data.
        if (is_token(tokens_, k + 1, "each") || (is_token(tokens_, k + 1, ",") && is_token(tokens_, k + 2, "each")))
            return false;
        return std::ranges::none_of(proc_.inputs, [&](const InputSpec& in) { return kinds_of(in).count; }) &&
               !admitted_values(proc_.key, Facet::servers) && !admitted_values(proc_.key, Facet::machines);
    }

    // 4. Numbers to scalar inputs of their kind by the words around them.
    StepPlacement numbers_to_scalars() const {
        StepPlacement p;
        std::vector<Stated> numbers;
        std::vector<std::string> parts;
        for (const Stated& s : facts_.numbers) {
            if (used_[s.token] || story_value(s)) continue;
            if (summed_part(s)) {
                parts.push_back("'" + said(s.token) + "'");
                p.leave_unread(s.token);
                continue;
            }
            numbers.push_back(s);
        }
        if (!parts.empty())
            p.note(text::join_listing(parts, " and ") + " are parts of one value, to be added");
        // A coefficient of a formula is read from the written formula alone
        // (polynomial_terms), never from the words around a number.
        std::vector<const InputSpec*> scalars = open_inputs(InputClass::scalar, p);
        std::erase_if(scalars, [](const InputSpec* in) { return coefficient_monomial(in->meaning); });
        std::vector<std::unordered_set<std::string>> words;
        for (const InputSpec* in : scalars) words.push_back(input_words(*in));
        if (numbers.empty()) return p;
        const auto any = [](size_t) { return true; };
        // The words of each input's label, and its initials ("SD"): the word
        // right before a value that is one of them ties the value to it.
        std::vector<std::shared_ptr<const std::unordered_set<std::string>>> labels;
        for (const InputSpec* in : scalars)
            labels.push_back(kept_shared(in->meaning, [&] {
                std::unordered_set<std::string> label = word_set(input_label(*in));
                if (auto initials = meaning_initials(*in)) label.insert(std::move(*initials));
                return label;
            }));
        // A value may state an input in a form this reader does not read: a
        // percentage of another value ("the holding cost is 25% of the unit
        // cost") that no input takes as such a share, a change to come
        // ("demand will grow by 12%", "a 10% increase") while no input is
        // itself a change, or a value of another kind right after the input's
        // own words ("a holding cost of 20% per year" for a cost per unit).
        // The input its words name then takes no number, and the note names
        // the value. A change that is past ("sales have grown by 8% a year")
        // tells the story of a value the question may state as it is now.
        std::vector<char> blocked(scalars.size(), 0);
        std::unordered_set<size_t> spoken_for;  // values whose words name an input of another kind
        // An input that the words right before a number not read whole name
        // ("std dev ±60": the standard deviation), or a range or a pair
        // read as no value ("a standard deviation of 96-300"), is stated in
        // that number: it takes no other.
        std::vector<size_t> not_values = unread_numbers();
        for (size_t t = 0; t < tokens_.size(); ++t) {
            const NumberRole role = facts_.roles.of(t);
            if (!is_number(tokens_, t) || (role != NumberRole::range && role != NumberRole::name)) continue;
            // The first number of the pair only; a name only where a dash
            // joins it to another number where a value stands ("a standard
            // deviation of 300-96"), not "0/1", "2025" nor "SKU 44-10".
            if (t >= 2 && is_number(tokens_, t - 2) && tokens_[t - 1].kind == TokenKind::Symbol &&
                !tokens_[t - 1].after_space)
                continue;
            if (role == NumberRole::name &&
                !(is_mark(tokens_, t + 1, "-") && is_number(tokens_, t + 2) && t > 0 &&
                  is_token(tokens_, t - 1, "of", "is", "are", "was", "=", ":")))
                continue;
            not_values.push_back(t);
        }
        for (size_t u : not_values) {
            // Named by a head word of one input's meaning that no other's
            // says ("deviation", not "cost" nor the "order" of "per order"),
            // or by its initials ("SD 10k").
            std::optional<size_t> named;
            bool several = false;
            for (const ContextWord& w : words_right_before(u)) {
                std::optional<size_t> only;
                size_t saying = 0;
                bool initials = false;
                for (size_t c = 0; c < scalars.size(); ++c) {
                    const auto own = meaning_initials(*scalars[c]);
                    if (words[c].count(w.word) || (own && *own == w.word)) {
                        ++saying;
                        only = c;
                        initials = own && *own == w.word;
                    }
                }
                if (saying != 1) continue;
                const std::vector<std::string> head = meaning_head(scalars[*only]->meaning);
                if (!initials && std::ranges::find(head, w.word) == head.end()) continue;
                several = several || (named && *named != *only);
                named = only;
            }
            if (!named || several) continue;
            blocked[*named] = 1;
            // A pair read as a name says no value; the note quotes it, unless
            // an earlier step read it with a note of its own.
            if (facts_.roles.of(u) == NumberRole::name && u + 2 < tokens_.size()) {
                const std::string pair = "'" + written(u, u + 3) + "'";
                if (std::none_of(reading_.doubts.begin(), reading_.doubts.end(),
                                 [&](const std::string& d) { return d.find(pair) != std::string::npos; }))
                    p.note(pair + " is not one value: " + scalars[*named]->symbol + " is not read from it");
            }
        }
        const bool takes_change =
            std::any_of(scalars.begin(), scalars.end(), [&](const InputSpec* in) { return kinds_of(*in).change; });
        for (const auto& s : numbers) {
            // A value of another thing than the one asked about, or of a
            // state that has passed, names no input of it (kinds_left notes it).
            if (said_of_other_thing(s.token) || !other_case(s.token).empty()) continue;
            const ValueKind kind = facts_.kinds[s.token].kind;
            const bool per_many = facts_.roles.of(s.token) == NumberRole::per_many;
            std::optional<size_t> named;
            std::string value, form;  // the note: value, the input's symbol, then form
            if (const auto of_words = share_of(s)) {
                if (std::any_of(scalars.begin(), scalars.end(),
                                [&](const InputSpec* in) { return takes_share_of(*in, *of_words); }))
                    continue;
                // The words of the share's clause name the input, those after
                // the share as well ("it costs 2% of the price to hold one"),
                // up to the end of its line.
                const size_t end = share_end(tokens_, facts_.kinds, s.token);
                size_t clause_end = end;
                while (clause_end < tokens_.size() && tokens_[clause_end].kind == TokenKind::Word &&
                       tokens_[clause_end].lower != "and" && !tokens_[clause_end].after_line_break)
                    ++clause_end;
                std::vector<ContextWord> clause = s.before;
                if (clause_end > end) {
                    std::vector<char> share(tokens_.size(), 0);
                    std::fill(share.begin() + static_cast<std::ptrdiff_t>(s.token),
                              share.begin() + static_cast<std::ptrdiff_t>(end), 1);
                    for (auto& w : context_words(tokens_, clause_end, 0, &share)) clause.push_back(std::move(w));
                }
                named = named_column(clause, words, any);
                form = " is given as " + as_written(tokens_[s.token]) + "% " + written(s.token + 2, end) +
                       ", which this reader does not work out";
            } else if (s.change && !past_change(*s.change) && !takes_change) {
                named = named_column(s.before, words, any);
                const size_t end = s.token + (s.percent ? 2 : 1) + (*s.change == s.token ? 1 : 0);
                form = " is given as a change ('" + written(*s.change, end) +
                       "'), which this reader does not work out";
            } else if (const auto span = over_span(s.token)) {
                // A value over the lead time is no value per period.
                named = named_column(s.before, words, [&](size_t c) { return kinds_of(*scalars[c]).per_time; });
                value = said(s.token) + " is stated over the " + *span + ", not per period: ";
                form = " is not read from it";
                if (named) spoken_for.insert(s.token);
            } else if (per_many || (kind != ValueKind::plain && facts_.roles.of(s.token) == NumberRole::value)) {
                // The one input the words before the value name best: no other as well.
                std::vector<float> score;
                for (const auto& w : words) score.push_back(weigh(s.before, w));
                const auto best = std::max_element(score.begin(), score.end());
                if (best == score.end() || !(*best > 0.0f) || std::count(score.begin(), score.end(), *best) > 1)
                    continue;
                named = static_cast<size_t>(best - score.begin());
                // Only right after a word of the input's label ("a holding cost of 20%": "cost").
                const std::optional<size_t> k = word_before_value(s.token);
                if (compatible(s, *scalars[*named]) || !k ||
                    !labels[*named]->count(normalise_word(token_word(tokens_[*k]))))
                    continue;
                value = per_many ? "'" + facts_.roles.span_of(s.token)->said + "' is a value per several units: "
                                 : said(s.token) + " is " + std::string(kind_phrase(kind)) + ": ";
                form = " is not read from it";
                // The value is that input's, in a form it does not take: no
                // other input takes it ("keeping one costs $3" is a holding
                // cost, never the cost per order of a capability that takes
                // holding as a rate).
                spoken_for.insert(s.token);
            }
            if (!named || blocked[*named]) continue;
            blocked[*named] = 1;
            p.note(value + scalars[*named]->symbol + form);
        }
        // A cost per thing per period ("holding cost per unit per period")
        // takes an amount of money said with neither a thing it is per nor a
        // word of time in its sentence ("A case costs $40": the case's price)
        // only where the words around it name that cost by words no other
        // cost's label has ("holding", "storage").
        std::vector<std::optional<std::unordered_set<std::string>>> own_cost_words(scalars.size());
        for (size_t c = 0; c < scalars.size(); ++c) {
            const InputKinds& k = kinds_of(*scalars[c]);
            if (!k.money || k.per.empty() || k.per_thing_only) continue;
            own_cost_words[c] = words[c];
            own_cost_words[c]->insert(labels[c]->begin(), labels[c]->end());
            for (size_t o = 0; o < scalars.size(); ++o)
                if (o != c && kinds_of(*scalars[o]).money) {
                    for (const auto& w : words[o]) own_cost_words[c]->erase(w);
                    for (const auto& w : *labels[o]) own_cost_words[c]->erase(w);
                }
        }
        const auto bare_price = [&](const Stated& s, size_t c) {
            const StatedKind& k = facts_.kinds[s.token];
            if (!own_cost_words[c] || k.kind != ValueKind::money || !k.unit.empty() || !k.per.empty()) return false;
            const auto timed = [&](size_t t) {
                return is_word(tokens_, t) && (time_unit_word(tokens_[t].lower, true) || time_adjective(tokens_[t].lower));
            };
            // A word of time in its sentence is the value's unless another
            // number stands nearer it ("$4 a year to hold, and $30 to buy").
            size_t from = s.token, to = s.token;
            while (from > 0 && !is_mark_of(tokens_[from - 1], ".?!;")) --from;
            while (to < tokens_.size() && !is_mark_of(tokens_[to], ".?!;")) ++to;
            const auto apart = [](size_t a, size_t b) { return a > b ? a - b : b - a; };
            for (size_t t = from; t < to; ++t) {
                if (!timed(t)) continue;
                bool nearer = false;
                for (size_t n = from; n < to && !nearer; ++n)
                    nearer = n != s.token && tokens_[n].kind == TokenKind::Number && apart(t, n) < apart(t, s.token);
                if (!nearer) return false;
            }
            return !(weigh(s.context, *own_cost_words[c]) > 0.0f);
        };
        std::vector<std::vector<float>> table;
        for (const auto& s : numbers) {
            const auto of_words = share_of(s);
            const std::vector<char> open = open_to(s.token, labels);
            // The value of the thing asked about among values of several
            // ("18 per hour at window 1 and 24 per hour at window 2") is
            // named by the words of the first of them too.
            const Stated* first = nullptr;
            if (const auto& thing = thing_of(s.token))
                for (const auto& o : numbers)
                    if (const auto& other = thing_of(o.token);
                        !first && o.token < s.token && other && other->noun == thing->noun &&
                        other->label != thing->label)
                        first = &o;
            std::vector<float> row;
            for (size_t c = 0; c < scalars.size(); ++c) {
                bool ok = open[c] && !blocked[c] && !spoken_for.count(s.token) && compatible(s, *scalars[c]) &&
                          !rate_of_other_event(s, *scalars[c]) && !bare_price(s, c);
                if (ok && of_words) ok = takes_share_of(*scalars[c], *of_words);
                row.push_back(ok ? std::max(fit(s, words[c]), first ? fit(*first, words[c]) : 0.0f) : 0.0f);
            }
            table.push_back(std::move(row));
        }
        GreedyMatch m = greedy_match(table, table.size(), 1.5f);
        last_chance(numbers, scalars, table, blocked, spoken_for, m);
        const std::vector<size_t> sized = sizes_by_unit(numbers, scalars, blocked, m);

        for (auto [r, c] : m.pairs) {
            const Stated& s = numbers[r];
            const InputSpec& in = *scalars[c];
            const double number = tokens_[s.token].value;
            InputValue value;
            if (dimensioned(pack_, in.kind)) {
                value = InputValue{tokens_[s.token].text + " " + (s.unit ? s.unit->text : std::string())};
            } else if (s.percent && !mentions_percent(in)) {
                value = InputValue{number / 100.0};
            } else if (in.type == "integer") {
                // Compatibility guarantees an integral number of magnitude
                // below 2^63, so the conversion is exact.
                value = InputValue{static_cast<int64_t>(number)};
            } else {
                value = InputValue{number};
            }
            p.bind(in, std::move(value), s.token);
            const float own = weigh(s.context, words[c]);
            // The input's own words right before the value make it that
            // input's value ("a mean of 1,800"), whatever follows.
            // A bound on a result is a target's or a limit's value ("the
            // probability of waiting at most 0.05").
            if (names_right_before(s.token, words[c]) || labelled_right_after(s.token, words[c]) ||
                std::find(sized.begin(), sized.end(), r) != sized.end() ||
                (kinds_of(in).limit && facts_.roles.of(s.token) == NumberRole::bound))
                continue;
            for (const auto& o : proc_.outputs) {
                // A time describes no result that is not one ("takes 6 days
                // to deliver" is no demand during the lead time).
                if (facts_.kinds[s.token].kind == ValueKind::duration && !output_kinds(o).duration) continue;
                // Nor does a rate ("on average 48 customers come in every
                // hour" is no mean number in the system).
                if (facts_.kinds[s.token].kind == ValueKind::rate && !output_kinds(o).rate) continue;
                std::unordered_set<std::string> ow = word_set(o.meaning);
                for (auto& part : symbol_parts(o.symbol)) ow.insert(std::move(part));
                if (weigh(s.context, ow) > own) {
                    // The number is placed all the same; the note says so, so
                    // that it agrees with the value the form shows.
                    p.note(as_written(tokens_[s.token]) + " is read as " + in.symbol +
                           ", though the words before it may describe a result");
                    break;
                }
            }
        }
        p.unread += m.free_rows.size();
        for (size_t r : m.free_rows) p.unplaced.push_back(said(numbers[r].token));
        kinds_left(numbers, scalars, words, blocked, m, p);
        durations_left(numbers, m, p);
        return p;
    }

    // The word right before the value at `token`, past a currency sign, marks
    // ("=", ":") and the words passed over ("of", "is", "are", "at", "a",
    // "an", "the"): the word that names the value, or nothing.
    std::optional<size_t> word_before_value(size_t token) const {
        size_t k = token;
        while (k > 0 && ((tokens_[k - 1].kind == TokenKind::Symbol && !is_token(tokens_, k - 1, "(", ",")) ||
                         in_vocabulary("passed words", tokens_[k - 1].lower)))
            --k;
        if (k == 0 || tokens_[k - 1].kind != TokenKind::Word) return std::nullopt;
        return k - 1;
    }

    // The inputs a value may fill by the word right before it
    // (word_before_value): a word of the labels (input_label,
    // meaning_initials) of some inputs and not of the others ties the value
    // to those ("SD 10" is the standard deviation's, never the mean demand's).
    std::vector<char> open_to(size_t token,
                              const std::vector<std::shared_ptr<const std::unordered_set<std::string>>>& labels) const {
        std::vector<char> open(labels.size(), 1);
        const std::optional<size_t> k = word_before_value(token);
        // A word after "per" or "each" says what the value is counted by
        // ("service rate per server: 3"), not whose value it is.
        if (!k || (*k >= 1 && is_token(tokens_, *k - 1, "per", "each", "/"))) return open;
        const std::string w = normalise_word(token_word(tokens_[*k]));
        size_t naming = 0;
        for (size_t c = 0; c < labels.size(); ++c) naming += open[c] = labels[c]->count(w) > 0;
        if (naming == 0 || naming == labels.size()) std::fill(open.begin(), open.end(), 1);
        return open;
    }

    // Whether the two words right after a value (past "%") are words of the
    // input: its label follows it ("a 95% service level").
    bool labelled_right_after(size_t token, const std::unordered_set<std::string>& input) const {
        size_t k = token + 1 + (is_token(tokens_, token + 1, "%") ? 1 : 0);
        for (size_t end = k + 2; k < end; ++k)
            if (k >= tokens_.size() || tokens_[k].kind != TokenKind::Word || is_stop_word(tokens_[k].lower) ||
                !input.count(normalise_word(token_word(tokens_[k]))))
                return false;
        return true;
    }

    // Whether one of the three words right before the value at `token`
    // (past "of", "is", "are", "=", ":", "at", "a", "an", "the") is a word
    // of the input, or a verb that says its noun ("serves").
    bool names_right_before(size_t token, const std::unordered_set<std::string>& input) const {
        size_t seen = 0;
        for (size_t k = token; k-- > 0 && seen < 3;) {
            const Token& t = tokens_[k];
            // A label's mark, a spaced dash among them ("Ordering cost — $40").
            const bool spaced_dash = is_token(tokens_, k, "-") && t.after_space && k + 1 < tokens_.size() &&
                                     tokens_[k + 1].after_space;
            if (is_token(tokens_, k, "=", ":") || spaced_dash || is_currency_sign(tokens_, k)) continue;
            if (t.kind != TokenKind::Word) return false;
            if (in_vocabulary("passed words", t.lower)) continue;
            if (input.count(normalise_word(token_word(t)))) return true;
            // "each clerk serves on average 16": the verb says the input's noun.
            if (const std::string_view noun = noun_of_verb(t.lower); !noun.empty() && input.count(std::string(noun)))
                return true;
            ++seen;
        }
        return false;
    }

    // 4b. Values stated in more than one unit of time: those that carry a
    // unit fill nothing, since this reader converts no units, and the note
    // names each with the input it would fill ("the question gives the
    // arrival rate as 3 per minute and the service rate as 240 per hour;
    // state them in one unit").
    StepPlacement mixed_units() const {
        StepPlacement p;
        if (!facts_.mixed_units()) return p;
        std::vector<std::pair<size_t, std::string>> items;  // (token, as said)
        std::unordered_set<std::string> units;
        for (const auto& in : proc_.inputs) {
            auto it = bound_.find(in.symbol);
            if (it == bound_.end() || !it->second.source) continue;
            const size_t t = *it->second.source;
            if (facts_.kinds[t].unit.empty()) continue;
            items.emplace_back(t, "the " + input_label(in) + " as " + said(t));
            units.insert(facts_.kinds[t].unit);
            p.withheld.push_back(in.symbol);
        }
        // Values of a unit of time that no input took, as said.
        for (size_t t = 0; t < tokens_.size(); ++t) {
            const StatedKind& k = facts_.kinds[t];
            // A run of numbers is said once, at its first number.
            const bool said_here = run_said_.count(t) || (!k.said.empty() && !run_tokens_.count(t));
            // A value an input took is listed already, and so is its unit;
            // a name ("5/2 minutes") states no value.
            if (!said_here || units.count(k.unit) || facts_.roles.of(t) == NumberRole::name) continue;
            items.emplace_back(t, said(t));
            units.insert(k.unit);
        }
        std::sort(items.begin(), items.end());
        std::vector<std::string> parts;
        for (auto& [t, text] : items) parts.push_back(std::move(text));
        for (const auto& [unit, how] : facts_.time_units)
            if (!units.count(unit)) parts.push_back("values " + how);
        p.note("the question gives " + text::join_listing(parts, " and ") + "; state them in one unit");
        return p;
    }

    // The token of the value an input holds: the step placing `p` gives it,
    // else an earlier step; nothing when it has none or none from a token.
    std::optional<size_t> source_of(const InputSpec& in, const StepPlacement& p) const {
        for (auto v = p.values.rbegin(); v != p.values.rend(); ++v)
            if (v->input->symbol == in.symbol) return v->source;
        const auto it = bound_.find(in.symbol);
        return it == bound_.end() ? std::nullopt : it->second.source;
    }

    // Whether the value `s`, which no input took, gives again an input that
    // a value of its own kind (a time, a rate or a percentage) and of
    // another amount filled, its label's words right before it: the value
    // is taken away with a note, and neither is read. Amounts of money are
    // of many things at once (a setup cost, a holding cost) and are left.
    bool given_twice(const Stated& s, const std::vector<const InputSpec*>& scalars, StepPlacement& p) const {
        const ValueKind kind = facts_.kinds[s.token].kind;
        if (kind == ValueKind::plain || kind == ValueKind::money) return false;
        for (const InputSpec* in : scalars) {
            const std::optional<size_t> other = source_of(*in, p);
            if (!other || *other == s.token || facts_.kinds[*other].kind != kind ||
                tokens_[*other].value == tokens_[s.token].value)
                continue;
            // The words of its label that no other input's label has, and no
            // word of another input's label right before the value ("a
            // service rate of 5" names no arrival rate).
            std::unordered_set<std::string> own = word_set(input_label(*in));
            bool other_named = false;
            for (const InputSpec* rest : scalars)
                if (rest != in) {
                    const std::unordered_set<std::string> theirs = word_set(input_label(*rest));
                    for (const auto& w : theirs) own.erase(w);
                    other_named = other_named || names_right_before(s.token, theirs);
                }
            if (own.empty() || other_named || !names_right_before(s.token, own)) continue;
            withhold(*in, p);
            p.note("the question gives " + said(*other) + " and " + said(s.token) + " for the " + input_label(*in) +
                   ", which disagree: " + in->symbol + " is not read");
            // This value is counted unread already; the other is now too.
            ++p.unread;
            p.unplaced.push_back(said(*other));
            return true;
        }
        return false;
    }

    // A value that no input took while the input its words name does not
    // take its kind ("$25" for a demand, "2 per minute" for an offered load),
    // or a percentage not said of the input it would fill: the note names it.
    void kinds_left(const std::vector<Stated>& numbers, const std::vector<const InputSpec*>& scalars,
                    const std::vector<std::unordered_set<std::string>>& words, const std::vector<char>& blocked,
                    const GreedyMatch& m, StepPlacement& p) const {
        auto open = [&](size_t c) { return !blocked[c] && !is_bound(*scalars[c], p); };
        for (size_t r : m.free_rows) {
            const Stated& s = numbers[r];
            const NumberSpan* span = facts_.roles.span_of(s.token);
            const std::optional<size_t> named = named_column(s.context, words, open);
            if (span && span->role == NumberRole::per_many) {
                const std::string head = "'" + span->said + "' is a value per several units";
                // Noted once, by this step alone.
                if (std::none_of(p.notes.begin(), p.notes.end(), [&](const auto& d) { return d.starts_with(head); }))
                    p.note(head + ": no input is read from it");
                continue;
            }
            if (span && span->role == NumberRole::bound) {
                p.note("'" + span->said + "' is a bound, not one value" +
                       (named ? ": " + scalars[*named]->symbol + " is not read from it" : std::string()));
                continue;
            }
            // A share of the opposite event ("a 2% risk of running out").
            bool opposite = false;
            for (const InputSpec* in : scalars)
                if (!opposite && !is_bound(*in, p) && kinds_of(*in).fraction && opposite_event(s, *in)) {
                    p.note(said(s.token) + " is the chance of what " + in->symbol + " rules out (" +
                           input_label(*in) + "): " + in->symbol + " is not read from it");
                    opposite = true;
                }
            if (opposite) continue;
            if (named && kinds_of(*scalars[*named]).of_one && said_together(s.token)) {
                p.note(said(s.token) + " is a rate of several together: " + scalars[*named]->symbol +
                       " is not read from it");
                continue;
            }
            if (const std::string& why = other_case(s.token); !why.empty()) {
                p.note(said(s.token) + " is " + why + ", and the question asks about another case");
                continue;
            }
            if (said_of_other_thing(s.token)) {
                const size_t at = thing_of(s.token)->at;
                p.note(said(s.token) + " is said of " + tokens_[at].text + " " + tokens_[at + 1].text +
                       ", which the question does not ask about");
                continue;
            }
            // A value of the kind of the one an input took, whose words right
            // before it name that input again ("the lead time is 5 days ...
            // deliveries now take 7 days"): the question gives the input
            // twice, and neither value is read.
            if (given_twice(s, scalars, p)) continue;
            const ValueKind kind = facts_.kinds[s.token].kind;
            if (kind == ValueKind::plain || share_of(s) || !named) continue;
            const InputSpec& in = *scalars[*named];
            // A time for a rate has its own note (durations_left).
            if (kind == ValueKind::duration && kinds_of(in).rate) continue;
            if (compatible(s, in)) {
                if (s.percent && fit(s, words[*named]) == 0.0f)
                    p.note(said(s.token) + " is not said of the " + input_label(in) + ": " + in.symbol +
                           " is not read from it");
                continue;
            }
            // The kind fits and the unit does not ("5,200 kg a year" for a
            // demand in units): the note names the unit.
            const bool unit_only = !unit_dimensionless(s.unit) && takes_value(kinds_of(in), kind, tokens_[s.token].value);
            p.note(said(s.token) + " is " + (unit_only ? "in " + s.unit->text : std::string(kind_phrase(kind))) + ": " +
                   in.symbol + " is not read from it");
        }
    }

    // A duration ("10 seconds") that no input took, while a rate input is
    // still open: the rate is not read from it, and the note says so.
    void durations_left(const std::vector<Stated>& numbers, const GreedyMatch& m, StepPlacement& p) const {
        for (size_t r : m.free_rows) {
            const size_t t = numbers[r].token;
            if (facts_.kinds[t].kind != ValueKind::duration) continue;
            // The open rate its words speak of ("service takes 3 minutes"), else the first.
            const InputSpec* rate = nullptr;
            float best = 0.0f;
            for (const InputSpec* in : open_inputs(InputClass::scalar, p)) {
                if (!kinds_of(*in).rate) continue;
                const float fit = weigh(numbers[r].context, input_words(*in));
                if (!rate || fit > best) {
                    rate = in;
                    best = fit;
                }
            }
            if (!rate) continue;
            p.note(said(t) + " is a time, not a rate: " + rate->symbol + " is not read from it");
            return;
        }
    }

    // The power of length of a value's unit when the unit is a length or
    // its cube written as such ("240 m", "500 cm³", "2 cubic metres"; never
    // litres, which are no cube of the length the answer is in), else 0.
    static int unit_length_power(const Stated& s) {
        if (!s.unit) return 0;
        const int64_t power = length_power(s.unit->unit.dims);
        if (power == 1) return 1;
        if (power != 3) return 0;
        const std::string& t = s.unit->text;
        return contains(t, "3") || contains(t, "\u00b3") || contains(lower_text(t), "cubic") ? 3 : 0;
    }

    // The whole power of length that dimensions are, with no other base
    // dimension ("m": 1, "cm³": 3); 0 for any other.
    static int64_t length_power(const core::Dims& d) {
        for (size_t i = 0; i < d.size(); ++i)
            if (i != 1 && d[i].num != 0) return 0;
        return d[1].den == 1 && d[1].num > 0 ? d[1].num : 0;
    }

    // Geometric sizes placed by their unit: values of a length, or of its
    // cube, that the words leave unplaced fill the open inputs measured in
    // that power of length, when their counts agree: one value, or two said
    // with their dimensions ("800 mm wide and 1200 mm long") or written "A by
    // B" (a sheet 30 cm by 20 cm: its length, then its width). The question
    // must write every length in one unit, so that the answer is in it too.
    // Returns the values so placed, whose words were weighed here.
    std::vector<size_t> sizes_by_unit(const std::vector<Stated>& numbers, const std::vector<const InputSpec*>& scalars,
                                      const std::vector<char>& blocked, GreedyMatch& m) const {
        std::vector<size_t> placed;
        if (m.free_rows.empty() || std::none_of(m.free_cols.begin(), m.free_cols.end(), [&](size_t c) {
                return kinds_of(*scalars[c]).length_power > 0;
            }) ||
            !one_length_unit())
            return placed;
        for (int power : {1, 3}) {
            std::vector<size_t> rows, cols;
            for (size_t r : m.free_rows)
                if (unit_length_power(numbers[r]) == power) rows.push_back(r);
            for (size_t c : m.free_cols)
                if (!blocked[c] && kinds_of(*scalars[c]).length_power == power) cols.push_back(c);
            // Each size said with its dimension ("800 mm wide and 1200 mm
            // long"): to the input of that dimension.
            auto dimension_of = [&](size_t r) -> std::optional<size_t> {
                const Stated& s = numbers[r];
                const size_t after = s.token + 1 + s.unit->count;
                const auto noun = after < tokens_.size() ? dimension_noun(tokens_[after].lower) : std::nullopt;
                if (!noun) return std::nullopt;
                for (size_t c : cols)
                    if (input_words(*scalars[c]).count(std::string(*noun))) return c;
                return std::nullopt;
            };
            // One size of two said with its dimension ("800 mm wide", the
            // other not read) fills that dimension alone.
            if (rows.size() == 1 && cols.size() == 2)
                if (const auto d = dimension_of(rows[0])) cols = {*d};
            if (rows.empty() || rows.size() != cols.size() || rows.size() > 2) continue;
            std::sort(rows.begin(), rows.end(), [&](size_t x, size_t y) { return numbers[x].token < numbers[y].token; });
            std::sort(cols.begin(), cols.end());
            if (rows.size() == 2) {
                const size_t a = numbers[rows[0]].token, b = numbers[rows[1]].token;
                const size_t a_end = a + 1 + numbers[rows[0]].unit->count;
                const auto da = dimension_of(rows[0]), db = dimension_of(rows[1]);
                if (da && db && *da != *db) {
                    cols = {*da, *db};
                } else if (!(b == a_end + 1 && is_token(tokens_, a_end, "by", "x", "\u00d7"))) {
                    continue;
                }
            }
            // The size of the thing the input measures ("a 30 cm by 20 cm
            // sheet", "240 m of fencing"), or at least not of a result ("the
            // width of the pen is 20 m").
            const Stated& last = numbers[rows.back()];
            size_t after = last.token + 1 + last.unit->count;
            if (is_token(tokens_, after, "of")) ++after;
            const bool labelled = after < tokens_.size() && tokens_[after].kind == TokenKind::Word &&
                                  input_words(*scalars[cols.back()]).count(normalise_word(token_word(tokens_[after])));
            bool fits = true;
            for (size_t i = 0; i < rows.size(); ++i) fits = fits && compatible(numbers[rows[i]], *scalars[cols[i]]);
            if (!labelled && size_of_result(numbers[rows.front()].token)) continue;
            if (!fits) continue;
            for (size_t i = 0; i < rows.size(); ++i) {
                m.pairs.emplace_back(rows[i], cols[i]);
                std::erase(m.free_rows, rows[i]);
                std::erase(m.free_cols, cols[i]);
                placed.push_back(rows[i]);
            }
        }
        return placed;
    }

    // The noun of a dimension an adjective says after a size ("wide":
    // width, "long": length), or nothing.
    static std::optional<std::string_view> dimension_noun(std::string_view word) {
        static const VocabularyMap nouns = vocabulary_map("dimension adjectives");
        const auto it = nouns.find(word);
        if (it == nouns.end()) return std::nullopt;
        return it->second;
    }

    // Whether the value at `token` is said of a result: it follows a copula
    // ("is", "are", "=", ":") whose clause names an output ("the width of
    // the pen is 20 m").
    bool size_of_result(size_t token) const {
        size_t k = token;
        while (k > 0 && is_token(tokens_, k - 1, "a", "an", "the")) --k;
        if (k == 0 || !is_token(tokens_, k - 1, "is", "are", "was", "were", "equals", "=", ":")) return false;
        std::unordered_set<std::string> outputs;
        for (const auto& o : proc_.outputs) {
            for (auto& w : word_set(o.meaning)) outputs.insert(std::move(w));
            for (auto& part : symbol_parts(o.symbol)) outputs.insert(std::move(part));
        }
        for (size_t i = k - 1; i-- > 0;) {
            if (is_mark_of(tokens_[i], ".?!;,")) break;
            if (tokens_[i].kind == TokenKind::Word && outputs.count(normalise_word(token_word(tokens_[i])))) return true;
        }
        return false;
    }

    // Whether every length the question names, after a number or as a word
    // ("in centimetres"), is in one unit.
    bool one_length_unit() const {
        if (!one_length_unit_) one_length_unit_ = read_one_length_unit();
        return *one_length_unit_;
    }

    bool read_one_length_unit() const {
        std::optional<double> base;
        bool one = true;
        auto see = [&](const core::Unit& u) {
            const int64_t power = length_power(u.dims);
            if (power == 0) return;
            const double b = std::pow(u.scale, 1.0 / static_cast<double>(power));
            if (base && std::abs(b - *base) > 1e-9 * *base) one = false;
            base = b;
        };
        for (size_t t = 0; t < tokens_.size(); ++t) {
            if (tokens_[t].kind == TokenKind::Number) {
                if (auto u = read_unit_after(tokens_, tokens_.size(), t)) see(u->unit);
            } else if (tokens_[t].kind == TokenKind::Word) {
                if (auto u = unit_word(tokens_[t].lower)) see(*u);
            }
        }
        return one;
    }

    // A lone number that no words place goes to a lone required input whose
    // meaning names nothing specific.
    void last_chance(const std::vector<Stated>& numbers, const std::vector<const InputSpec*>& scalars,
                     const std::vector<std::vector<float>>& table, const std::vector<char>& blocked,
                     const std::unordered_set<size_t>& spoken_for, GreedyMatch& m) const {
        if (m.free_rows.size() != 1) return;
        const size_t r = m.free_rows[0];
        if (spoken_for.count(numbers[r].token)) return;
        for (float s : table[r])
            if (s != 0.0f) return;
        std::optional<size_t> column;
        size_t required_free = 0;
        for (size_t c : m.free_cols)
            if (scalars[c]->required && !blocked[c]) {
                ++required_free;
                column = c;
            }
        if (required_free != 1) return;
        const Stated& s = numbers[r];
        const InputSpec& in = *scalars[*column];
        if (dimensioned(pack_, in.kind)) return;
        if (!compatible(s, in) || rate_of_other_event(s, in)) return;
        // A rate of things per unit of time, or a time, fills the one input
        // still unread that takes its kind ("goes through 18,000 bags a year":
        // the annual demand; "replenishment takes 4 days": the lead time);
        // otherwise the input's meaning must say nothing the words could.
        const ValueKind kind = facts_.kinds[s.token].kind;
        auto takes_own_kind = [&](const InputSpec* x) {
            const InputKinds& k = kinds_of(*x);
            // A target or a limit is said as one ("at most 2 minutes"), never
            // by a time alone ("service takes 2 minutes").
            if (k.money || (k.limit && !k.count)) return false;
            return kind == ValueKind::rate ? k.per_time : kind == ValueKind::duration && k.duration;
        };
        auto free_of_kind = [&](size_t c) { return takes_own_kind(scalars[c]); };
        const bool only_kind =
            takes_own_kind(&in) && std::count_if(m.free_cols.begin(), m.free_cols.end(), free_of_kind) == 1;
        if (!only_kind)
            for (const auto& w : content_words(in.meaning))
                if (!is_neutral_asked_word(w) && char_count(w) >= 2) return;
        for (const auto& o : proc_.outputs)
            if (weigh(s.context, word_set(o.meaning)) > 0.0f) return;
        m.pairs.emplace_back(r, *column);
        m.free_rows.clear();
        m.free_cols.erase(std::find(m.free_cols.begin(), m.free_cols.end(), *column));
    }

    // 5c. A boolean input that stands for an assumption ("wall": one side
    // left unfenced) is true when the question says that value of its facet
    // and false when it says another; both, or neither, leave it unread. A
    // reading that reads no stated value sets none either.
    StepPlacement said_assumptions() const {
        StepPlacement p;
        if (bound_.empty()) return p;
        for (const auto& in : proc_.inputs) {
            if (in.type != "boolean" || is_bound(in, p)) continue;
            const auto stands_for = input_facet_value(proc_.key, in.symbol);
            if (!stands_for) continue;
            std::optional<bool> value;
            bool clash = false;
            for (const SaidValue& said : facts_.model.said) {
                if (said.facet != stands_for->first) continue;
                const bool v = said.value == stands_for->second;
                clash = clash || (value && *value != v);
                value = v;
            }
            if (value && !clash) p.bind(in, InputValue{json::Value::boolean(*value)}, std::nullopt);
        }
        return p;
    }

    // 5. Choices written in the question; goal words in any spelling
    // ("Minimise", "minimize", "min") choose alike. A reading that reads none
    // of the question's stated values fills no choice either.
    StepPlacement choices() const {
        StepPlacement p;
        // A goal word alone, while every stated value of the question is left
        // unread, says nothing of this model's data: it fills no choice,
        // unless the question's formula is of this capability's kind.
        if (bound_.empty() && reading_.unread > 0 && !holds_formula_of(proc_, question_formula_shapes(tokens_)))
            return p;
        std::optional<std::vector<std::string>> words;
        for (const InputSpec* in : open_inputs(InputClass::choice, p)) {
            if (!words) words = goal_spelled(tokens_, question_words(tokens_));
            std::vector<const std::string*> matches;
            for (const auto& choice : in->choices) {
                const auto choice_words = goal_spelled(tokens_, free_phrase_words(choice));
                bool said = contains_run(*words, choice_words);
                // A goal word says any word of its goal: "Minimise" chooses
                // "minimum", "the greatest value" "maximum".
                if (!said && choice_words.size() == 1)
                    said = std::ranges::any_of(*words, [&](const std::string& w) {
                        return std::ranges::count(goal_family(normalise_word(w)), normalise_word(choice_words[0])) > 0;
                    });
                if (said) matches.push_back(&choice);
            }
            if (matches.empty())
                if (const std::string* by_kind = choice_by_kind(*in)) matches.push_back(by_kind);
            if (matches.size() == 1) p.bind(*in, InputValue{*matches[0]}, std::nullopt);
            // An optional choice whose values are written as alternatives
            // ("is it a min or max", "whether it is a maximum or a minimum")
            // is asked, not given: it keeps its default.
            else if (matches.size() > 1 && !(!in->required && asks_goal_alternatives(tokens_)))
                p.note("several values of " + in->symbol + " are written");
        }
        return p;
    }

    // A choice that says which kind of value another input holds
    // ("wait_probability" or "mean_wait" of a target that is "a probability,
    // or a mean wait"), read from the kind of the value placed there: a time
    // chooses the choice of a time, a percentage the choice of a share.
    const std::string* choice_by_kind(const InputSpec& choice) const {
        for (const auto& [symbol, placed] : bound_) {
            const InputKinds& k = kinds_of(*placed.input);
            if (!placed.source || !(k.fraction && k.duration)) continue;
            const ValueKind kind = facts_.kinds[*placed.source].kind;
            if (kind != ValueKind::duration && kind != ValueKind::percent) continue;
            const std::string* chosen = nullptr;
            for (const auto& value : choice.choices) {
                InputSpec as_input;
                as_input.symbol = value;
                as_input.meaning = value;
                std::replace(as_input.meaning.begin(), as_input.meaning.end(), '_', ' ');
                const InputKinds c = input_kinds(as_input);
                const bool fits = kind == ValueKind::duration ? c.duration && !c.fraction : c.fraction && !c.duration;
                if (!fits) continue;
                if (chosen) return nullptr;
                chosen = &value;
            }
            return chosen;
        }
        return nullptr;
    }

    // 5b. A count read from the words ("2 identical servers") of a
    // capability that takes no list, while the question states a list ("jobs
    // of 12, 7, 7, 5 minutes" against a queue), shows nothing of this
    // capability's data: it fills nothing.
    // (Counts are read before the values; this is judged once the values
    // are.)
    StepPlacement lone_counts() const {
        StepPlacement p;
        if (takes_lists_) return p;
        std::unordered_set<size_t> sources;
        bool from_counts = true;
        for (const auto& [symbol, bound] : bound_) {
            if (bound.source) sources.insert(*bound.source);
            from_counts = from_counts && std::any_of(facts_.counts.begin(), facts_.counts.end(), [&](const CountFact& c) {
                return count_input(proc_, c.what) == bound.input;
            });
        }
        p.drops_all = from_counts && list_left_unread(tokens_, sources);
        return p;
    }

    // 6. Optional inputs the question mentions but does not give, unless they
    // are said to be worth nothing, their default ("unsold pies are thrown away").
    StepPlacement optional_mentions() const {
        StepPlacement p;
        // Two words written apart count as the word they make ("given away").
        auto worthless = [&] {
            const auto words = question_words(tokens_);
            const auto says = [](const auto& w) { return in_vocabulary("worthless words", w); };
            return std::ranges::any_of(words, says) || std::ranges::any_of(facts_.words.said, says);
        };
        for (const auto& in : proc_.inputs)
            if (!is_bound(in, p) && !in.required && classify(in) != InputClass::choice)
                if (auto said = mentioned_word(in); said && !(contains(in.meaning, "(default 0)") && worthless()))
                    p.note("the question mentions '" + *said + "' of the optional input " + in.symbol +
                           ", which is not read");
        return p;
    }

    // The question's word that speaks of an optional input: a rare word of
    // its meaning (two characters or more) in any of its forms (precede, precedes, preceding for
    // precedence), or, for an input of precedences, a word that orders
    // activities (before, after, follow, depend, sequence, once ...
    // finished). Nothing when the question says none of these.
    std::optional<std::string> mentioned_word(const InputSpec& in) const {
        bool ordering = false;
        const float rare = std::log(1.0f + static_cast<float>(index_.entries.size()) / 15.0f);
        // A word the capability's name or a required input also says
        // ("fence" of a fenced rectangle) speaks of the whole model, not of
        // this input.
        auto shared = [&](const std::string& stem) {
            const auto said_by = [&](std::string_view text) {
                return std::ranges::any_of(content_words(text), [&](const std::string& w) { return word_stem(w) == stem; });
            };
            return said_by(proc_.name) || std::ranges::any_of(proc_.inputs, [&](const InputSpec& other) {
                       return other.required && said_by(other.meaning);
                   });
        };
        for (const auto& w : content_words(in.meaning)) {
            const std::string stem = word_stem(w);
            ordering = ordering || stem == "preced";
            // A one-letter word is a name in an example ('A-B'), not a word of the meaning.
            const auto idf = index_.idf.find(w);
            if (is_neutral_asked_word(w) || char_count(w) < 2 || idf == index_.idf.end() || idf->second < rare) continue;
            std::optional<std::string> said;
            if (facts_.words.stated.count(w)) said = w;
            else if (auto it = facts_.words.stems.find(stem); it != facts_.words.stems.end()) said = it->second;
            if (said && !shared(stem)) return said;
        }
        if (!ordering) return std::nullopt;
        bool once = false;
        for (const std::string& word : question_words(tokens_)) {
            const std::string w = normalise_word(word);
            const std::string stem = word_stem(w);
            if (in_vocabulary("ordering stems", stem)) return w;
            once = once || w == "once";
            if (once && stem == "finish") return "once ... " + word;
        }
        return std::nullopt;
    }

};

}  // namespace

bool fits_integer(double number, bool percent) {
    if (percent || !std::isfinite(number) || number != std::trunc(number)) return false;
    constexpr double kTwo63 = 9223372036854775808.0;  // 2^63
    return number > -kTwo63 && number < kTwo63;
}

Reading bind_quantities(const core::Pack& pack, const ReadingIndex& index, const core::Procedure& procedure,
                        const Tokens& tokens, const QuestionFacts& facts) {
    return Binder(pack, index, procedure, tokens, facts).run();
}

}  // namespace qz::ask
