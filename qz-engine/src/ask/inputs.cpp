// The classes, words and list shapes of a capability's inputs.
#include "ask/inputs.h"

#include <algorithm>

#include "ask/kept.h"
#include "ask/values.h"
#include "ask/vocabulary.h"
#include "ask/words.h"

namespace qz::ask {

// Reads an input's type, meaning and symbol, and a procedure's texts, into the facts that matching
// a question needs: a class, word sets, yes-or-no answers and a matrix shape. The type alone
// decides the class, with an empty type taken as a number, while the rest is mostly plain text
// search in the meaning. The word set of an input joins its content words, symbol parts and
// initials and is kept per thread; the other results are worked out afresh on each call. No
// function here changes its arguments.
InputClass classify(const core::InputSpec& in) {
    const std::string& t = in.type;
    if (t.empty() || t == "integer" || t == "number") return InputClass::scalar;
    if (t == "edges" || t == "vector" || t == "matrix") return InputClass::list;
    if (t == "choice") return InputClass::choice;
    if (t == "text") return InputClass::text;
    return InputClass::other;
}

namespace {

// A meaning without its parenthesised remarks that are formulas: those with
// " plus ", " x ", "+", "=" or "/".
std::string meaning_without_formula_remarks(std::string meaning) {
    // After an erase, `open` stays put, because the text behind the remark has moved up to it; a
    // remark that is kept is stepped past, or the same "(" would be found again without end.
    for (size_t open = meaning.find('('); open != std::string::npos; open = meaning.find('(', open)) {
        const size_t close = meaning.find(')', open);
        // An unclosed "(" leaves the rest of the meaning as it is.
        if (close == std::string::npos) break;
        const std::string_view remark = std::string_view(meaning).substr(open + 1, close - open - 1);
        if (remark.find_first_of("+=/") != std::string_view::npos || remark.find(" plus ") != std::string_view::npos ||
            remark.find(" x ") != std::string_view::npos)
            meaning.erase(open, close + 1 - open);
        else
            ++open;
    }
    return meaning;
}

}  // namespace

std::optional<std::string> meaning_initials(const core::InputSpec& input) {
    const std::string lower = lower_text(input.meaning);
    // A mark that is not found gives npos, so lower.size() caps the minimum: "service level" is
    // read whole, "standard deviation of daily demand" only up to " of ".
    const size_t head_end = std::min({lower.find(" of "), lower.find(" per "), lower.find(" in "), lower.find(','),
                                      lower.find('('), lower.size()});
    const std::vector<std::string> head = content_words(std::string_view(lower).substr(0, head_end));
    if (head.size() < 2 || head.size() > 4) return std::nullopt;
    std::string initials;
    for (const auto& w : head) initials.push_back(w[0]);
    if (is_stop_word(initials) || is_asking_word(initials)) return std::nullopt;
    return initials;
}

std::unordered_set<std::string> input_words(const core::InputSpec& input) {
    // A pure function of the meaning and the symbol, asked for every input
    // of every reading: kept per meaning and symbol.
    return kept_result(input.meaning + '\x1f' + input.symbol, [&] {
        // Runs only when the store has no result for the key or the key is too long to keep. It
        // may read no field of `input` beyond the meaning and symbol, or inputs that differ
        // elsewhere would share a wrong set.
        std::unordered_set<std::string> set;
        for (auto& w : content_words(meaning_without_formula_remarks(input.meaning))) set.insert(std::move(w));
        for (auto& p : symbol_parts(input.symbol)) set.insert(std::move(p));
        if (auto initials = meaning_initials(input)) set.insert(std::move(*initials));
        return set;
    });
}

bool names_symbol(const Token& written, const std::string& symbol) {
    const std::string own = lower_text(symbol);
    if (own == written.lower) return true;
    const std::string name = normalise_word(written.lower);
    if (!in_vocabulary("greek symbol names", name)) return false;
    // The prefix needs two letters or more: "lam" is named by "lambda", but a symbol "l" is not.
    return own == name || (own.size() >= 2 && name.starts_with(own));
}

bool mentions_percent(const core::InputSpec& in) {
    return lower_text(in.meaning).find("percent") != std::string::npos;
}

bool takes_share_of(const core::InputSpec& in, const std::vector<std::string>& of_words) {
    const std::string meaning = lower_text(in.meaning);
    const size_t at = std::min({meaning.find("fraction of"), meaning.find("share of"), meaning.find("percent of"),
                                meaning.find("percentage of")});
    if (at == std::string::npos) return false;
    // The search runs from the earliest phrase to the end of the meaning, so words before it don't
    // count; empty `of_words` gives false.
    const auto words = content_words(std::string_view(meaning).substr(at));
    return std::find_first_of(words.begin(), words.end(), of_words.begin(), of_words.end()) != words.end();
}

bool fits_depth(const core::InputSpec& in, const core::InputValue& value) {
    const json::Value* list = value.json();
    // A value with no JSON list has depth 0, which fits neither 1 nor 2.
    return (list ? list_depth(*list) : 0) == (in.type == "vector" ? 1 : 2);
}

std::optional<std::pair<size_t, size_t>> fixed_shape(const core::InputSpec& in) {
    if (in.type != "matrix" || in.meaning.find(" x ") == std::string::npos) return std::nullopt;
    const Tokens t = tokenize_question(in.meaning);
    // Writing the bound as i + 2 keeps the unsigned arithmetic from wrapping on short texts. Both
    // numbers are checked to lie from 1 to 1e6 before the casts, which drop any fraction; the
    // first pair that passes wins.
    for (size_t i = 0; i + 2 < t.size(); ++i)
        if (t[i].kind == TokenKind::Number && (t[i + 1].lower == "x" || t[i + 1].text == "*") &&
            t[i + 2].kind == TokenKind::Number && t[i].value >= 1 && t[i + 2].value >= 1 && t[i].value <= 1e6 &&
            t[i + 2].value <= 1e6)
            return std::make_pair(static_cast<size_t>(t[i].value), static_cast<size_t>(t[i + 2].value));
    return std::nullopt;
}

std::unordered_set<std::string> capability_words(const core::Procedure& procedure) {
    std::unordered_set<std::string> words;
    auto add = [&](std::string_view text) {
        for (auto& w : content_words(text)) words.insert(std::move(w));
    };
    add(procedure.name);
    add(procedure.topic);
    for (const auto& k : procedure.keywords) add(k);
    // Each input's and output's meaning and the parts of its symbol.
    auto add_quantity = [&](const auto& quantity) {
        add(quantity.meaning);
        for (auto& p : symbol_parts(quantity.symbol)) words.insert(std::move(p));
    };
    std::for_each(procedure.inputs.begin(), procedure.inputs.end(), add_quantity);
    std::for_each(procedure.outputs.begin(), procedure.outputs.end(), add_quantity);
    return words;
}

}  // namespace qz::ask
