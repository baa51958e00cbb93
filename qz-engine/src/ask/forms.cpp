// Compiling documented forms into templates, learning their value positions
// from the forms' checks, and reading questions through the templates.
#include "ask/forms.h"

#include <algorithm>
#include <cmath>

#include "ask/values.h"
#include "ask/vocabulary.h"
#include "ask/words.h"

namespace qz::ask {

namespace {

// Used when an input's value is looked for among the form's tokens, and for the numbers inside
// texts in json_values_match. It is tight because a loose match here would tie an input to the
// wrong token.
constexpr double kLocateTolerance = 1e-9;
// Used when two input values are compared as numbers, as when a check's reading is held against
// the check's own inputs. It is looser than the locating tolerance, so a value that went through a
// unit's scale and offset may differ by rounding.
constexpr double kMatchTolerance = 1e-6;
// Counts entries of the list from its start, including malformed ones that are skipped, so a check
// past the 32nd neither confirms nor refutes a slot.
constexpr size_t kMaxChecks = 32;

// A JSON number written as an integer: its text reads as a signed or
// unsigned 64-bit integer.
bool written_as_integer(const json::Value& v) {
    return v.as_int64().has_value() || v.as_count().has_value();
}

// Whether a question's token writes the template's number, or list of
// numbers in the same brackets, in other digits: 50.0, 50.00 or 5e1 for 50,
// [60.0, 100] for [60, 100]. The value is the same, so the form's own value
// stands for it: the numbers compare exactly.
bool writes_same_numbers(const Token& t, const Token& q) {
    if (t.kind != q.kind) return false;
    if (t.kind == TokenKind::Number) return numbers_close(t.value, q.value, 0);
    // The opening bracket must be the same as well, so (0, 5) does not stand for [0, 5] although
    // the numbers agree.
    if (t.kind != TokenKind::Group || t.text.empty() || q.text.empty() || t.text[0] != q.text[0]) return false;
    auto tl = parse_number_list(t.text), ql = parse_number_list(q.text);
    return tl && ql && json_values_equal(*tl, *ql, 0);
}

// The list of numbers a text writes, with or without its brackets.
std::optional<json::Value> text_as_list(const std::string& text) {
    if (auto l = parse_number_list(text)) return l;
    return parse_number_list("[" + text + "]");
}

// Reads a number as a slot wants it: a slot written as an integer reads an
// integral number of at most 9e15 as an integer, and any other number only
// when its input takes any number.
std::optional<core::InputValue> read_number(double v, bool integer, bool takes_real) {
    if (!std::isfinite(v)) return std::nullopt;
    // The bound lies just under 2^53, about 9.007e15, so integers up to it are exact as doubles
    // and the cast cannot overflow. A larger integral number goes on to the next line and stays a
    // double, if the input takes one.
    if (integer && v == std::floor(v) && std::fabs(v) <= 9e15) return core::InputValue{static_cast<int64_t>(v)};
    // With an integer slot, 2.5 is read as 2.5 when takes_real is set and refused otherwise. A
    // slot that is not written as an integer takes 2.5 either way.
    if (!integer || takes_real) return core::InputValue{v};
    return std::nullopt;
}

}  // namespace

// Returns the half-open range of tokens left after lead-in phrases are dropped from the front and
// closing marks from the end. Nothing is removed from the tokens themselves.
std::pair<size_t, size_t> trim_question_tokens(const Tokens& tokens) {
    // The lead-in phrases of the vocabulary, each as its words.
    static const std::vector<std::vector<std::string_view>> phrases = [] {
        std::vector<std::vector<std::string_view>> out;
        for (std::string_view phrase : vocabulary_words("lead-in phrases")) out.push_back(split_views(phrase, ' '));
        return out;
    }();
    size_t start = 0;
    // A lead-in phrase that opens the tokens from `start`, with more tokens after it.
    const auto opens = [&](const std::vector<std::string_view>& phrase) {
        // The comparison is strict so that a phrase making up all the remaining tokens is kept. It
        // also keeps start below the token count, so the subtraction cannot wrap around.
        return tokens.size() - start > phrase.size() &&
               std::equal(phrase.begin(), phrase.end(), tokens.begin() + static_cast<std::ptrdiff_t>(start),
                          [](std::string_view w, const Token& t) { return t.kind == TokenKind::Word && t.lower == w; });
    };
    // The search starts again from the first phrase after each match, so several lead-ins in a row
    // are dropped whatever order the vocabulary lists them in.
    for (auto p = std::ranges::find_if(phrases, opens); p != phrases.end(); p = std::ranges::find_if(phrases, opens))
        start += p->size();
    size_t end = tokens.size();
    while (end > start && is_mark_of(tokens[end - 1], ".?!")) --end;
    return {start, end};
}

// Forms and their checks both pass through here, which makes their token indexes comparable: a
// lead-in on only one of them does not shift the positions.
Tokens trimmed_tokens(std::string_view text) {
    Tokens all = tokenize_question(text);
    auto [start, end] = trim_question_tokens(all);
    return Tokens(std::make_move_iterator(all.begin() + static_cast<std::ptrdiff_t>(start)),
                  std::make_move_iterator(all.begin() + static_cast<std::ptrdiff_t>(end)));
}

// Works in four steps: collect each place where an input's value might be written, drop the
// ambiguous ones, test the rest against the checks, then give each input either a located slot or
// a fixed value. A slot's token index refers to tpl.tokens, so those tokens must not be changed
// afterwards.
std::optional<FormTemplate> read_forms(const json::Value& form) {
    if (!form.is_object()) return std::nullopt;
    const json::Value* q = form.find("q");
    if (!q || !q->is_string()) return std::nullopt;
    FormTemplate tpl;
    tpl.tokens = trimmed_tokens(q->str());
    // One flag for each token, set further down for the tokens of a unit that a slot reads.
    // read_through_form then requires those tokens with exactly the same text.
    tpl.used.assign(tpl.tokens.size(), 0);
    const json::Value* outcome = form.find("outcome");
    if (outcome && outcome->is_string()) tpl.outcome = core::outcome_from_name(outcome->str());
    // A form with another outcome needs no key or inputs. It is returned with its tokens alone, so
    // read_through_form gives an empty list of inputs for a question that matches it.
    if (tpl.outcome != core::Outcome::Solved) return tpl;
    const json::Value* key = form.find("key");
    const json::Value* inputs = form.find("inputs");
    if (!key || !key->is_string() || key->str().empty() || !inputs || !inputs->is_object()) return std::nullopt;
    tpl.key = key->str();
    const Tokens& toks = tpl.tokens;
    const size_t n = toks.size();
    // A number right after "^" is an exponent and belongs to the notation. In "x^2" the 2 does not
    // become a slot, even when some input has the value 2.
    auto after_caret = [&](size_t i) { return i > 0 && is_mark(toks, i - 1, "^"); };

    // Candidates: every place where an input's value is written.
    std::vector<FormSlot> cands;
    // Each number or group is tried against each input, so one token may yield several candidates
    // and one input may be found at several tokens. The filter after this loop settles that.
    for (size_t i = 0; i < n; ++i) {
        const Token& t = toks[i];
        if ((t.kind != TokenKind::Number && t.kind != TokenKind::Group) || after_caret(i)) continue;
        std::optional<json::Value> group_list;
        if (t.kind == TokenKind::Group) group_list = parse_number_list(t.text);
        for (const auto& [name, value] : inputs->members()) {
            FormSlot c;
            c.name = name;
            c.located = true;
            c.token = i;
            if (t.kind == TokenKind::Number && value.is_number()) {
                // A number beyond the double range is close to no number.
                auto v = value.as_double();
                if (!v) continue;
                // The plain reading is tried first, then percent, then a unit. For "5 %", an input
                // of 5 becomes a plain number and an input of 0.05 becomes a percent, since 5 /
                // 100 = 0.05.
                if (numbers_close(*v, t.value, kLocateTolerance)) {
                    c.mode = SlotMode::plain_number;
                    c.integer = written_as_integer(value);
                } else if (i + 1 < n && toks[i + 1].text == "%" &&
                           numbers_close(*v, t.value / 100, kLocateTolerance)) {
                    c.mode = SlotMode::percent;
                } else if (auto u = read_unit_after(toks, n, i);
                           u && numbers_close(*v, t.value * u->unit.scale + u->unit.offset,
                                              kLocateTolerance)) {
                    c.mode = SlotMode::number_with_unit;
                    c.unit_text = u->text;
                } else {
                    continue;
                }
            } else if (t.kind == TokenKind::Number && value.is_string()) {
                // A text "number unit": the number, then the unit the
                // question writes after it, and nothing more.
                const Tokens vt = tokenize_question(value.str());
                const auto u = read_unit_after(toks, n, i), vu = read_unit_after(vt, vt.size(), 0);
                // The unit's token count plus one for the number must equal the length of the
                // input's text, so a text with anything after the unit is no candidate. Both units
                // must also be written alike, because the text is later rebuilt from unit_text.
                if (!u || !vu || vu->text != u->text || vu->count + 1 != vt.size() ||
                    vt[0].kind != TokenKind::Number || !numbers_close(vt[0].value, t.value, kLocateTolerance))
                    continue;
                c.mode = SlotMode::text_with_unit;
                c.unit_text = u->text;
            } else if (t.kind == TokenKind::Group && value.is_array()) {
                if (!group_list || !json_values_equal(*group_list, value)) continue;
                c.mode = SlotMode::whole_list;
            } else if (t.kind == TokenKind::Group && value.is_string()) {
                std::string vt = trim_white(value.str());
                // Remembers whether the input's own text has brackets, so that a later reading is
                // written back in the same style.
                bool bracketed = !vt.empty() && vt.front() == '[';
                auto vl = parse_number_list(bracketed ? vt : "[" + vt + "]");
                if (!group_list || !vl || !json_values_equal(*group_list, *vl)) continue;
                c.mode = SlotMode::list_text;
                c.bracketed = bracketed;
            } else if (t.kind == TokenKind::Group && value.is_number()) {
                auto v = value.as_double();
                if (!v || !group_list) continue;
                const auto& items = group_list->items();
                // A number may be one element of a list. For [0, 5] with inputs 0 and 5 this gives
                // two candidates at the same token, with elements 0 and 1. For [3, 3] and an input
                // 3 it gives two candidates of one name, which the filter drops.
                for (size_t e = 0; e < items.size(); ++e) {
                    auto d = items[e].as_double();
                    if (!d || !numbers_close(*v, *d, kLocateTolerance)) continue;
                    FormSlot le = c;
                    le.mode = SlotMode::list_element;
                    le.element = e;
                    le.integer = written_as_integer(value);
                    cands.push_back(std::move(le));
                }
                // The matching elements were already added as copies of c. Going on to the push
                // below would add c itself, which has no element or mode set.
                continue;
            } else {
                continue;
            }
            cands.push_back(std::move(c));
        }
    }

    // Keep the unambiguous candidates.
    std::vector<FormSlot> kept;
    // A candidate counts itself, so 1 means it has no rival. If two inputs are both 5 and the
    // question has one 5, both counts of same_place are 2 and neither input is located; they
    // become fixed values.
    for (const auto& c : cands) {
        size_t same_place = 0, same_name = 0;
        for (const auto& d : cands) {
            // The same token, and the same element of it or the whole.
            if (d.token == c.token && (!d.element || !c.element || d.element == c.element)) ++same_place;
            if (d.name == c.name) ++same_name;
        }
        if (same_place != 1 || same_name != 1) continue;
        // The same writing elsewhere also rules a candidate out, even where it matched no input.
        // In "5% of 5" an input of 0.05 is found only at the first 5, but the second 5 makes the
        // place doubtful. Exponents do not count as repeats.
        bool repeated = false;
        for (size_t j = 0; j < n && !repeated; ++j)
            repeated = j != c.token && !after_caret(j) && toks[j].kind == toks[c.token].kind &&
                       toks[j].lower == toks[c.token].lower;
        if (!repeated) kept.push_back(c);
    }

    // Confirm them with the checks.
    const json::Value* checks = form.find("checks");
    // Without a list of checks the kept candidates stand as they are. With one, even an empty one,
    // a slot survives only if a check confirms it.
    if (checks && checks->is_array()) {
        std::vector<int> confirmed(kept.size(), 0), refuted(kept.size(), 0);
        const auto& list = checks->items();
        for (size_t ci = 0; ci < list.size() && ci < kMaxChecks; ++ci) {
            const json::Value& check = list[ci];
            const json::Value* cq = check.is_object() ? check.find("q") : nullptr;
            const json::Value* cin = check.is_object() ? check.find("inputs") : nullptr;
            if (!cq || !cq->is_string() || !cin || !cin->is_object()) continue;
            Tokens ct = trimmed_tokens(cq->str());
            if (ct.size() != n) continue;
            // The one token p that the check writes otherwise.
            const auto same_text = [](const Token& a, const Token& b) { return a.text == b.text; };
            const auto [cd, td] = std::mismatch(ct.begin(), ct.end(), toks.begin(), toks.end(), same_text);
            // A check that equals the form, or differs from it in more than one token, is passed
            // over. It could not show which token carries the changed value.
            if (cd == ct.end() || !std::equal(cd + 1, ct.end(), td + 1, toks.end(), same_text)) continue;
            const size_t p = static_cast<size_t>(cd - ct.begin());
            std::vector<size_t> at_p;
            for (size_t k = 0; k < kept.size(); ++k)
                if (kept[k].token == p) at_p.push_back(k);
            if (at_p.empty()) continue;
            // Holds the inputs whose value the check changes, leaves out or adds. One that is left
            // out or added makes the check fail below, since it has no expected value or no slot.
            std::vector<std::string> changed;
            for (const auto& [name, value] : inputs->members()) {
                const json::Value* cv = cin->find(name);
                if (!cv || !json_values_match(*cv, value, false)) changed.push_back(name);
            }
            for (const auto& [name, value] : cin->members())
                if (!inputs->find(name)) changed.push_back(name);
            // A list may carry several values (the two ends of an interval)
            // and a check may change only some of them. The slots of the
            // changed inputs must read the changed values and the others
            // must still read their unchanged ones; only the changed ones
            // are confirmed. Every changed input needs a slot here.
            std::vector<size_t> moved_at;
            for (size_t k : at_p)
                if (std::find(changed.begin(), changed.end(), kept[k].name) != changed.end()) moved_at.push_back(k);
            // The slots at p, alone in a template of the check's own tokens,
            // must read the check's values.
            FormTemplate alone;
            // Using the check's own tokens as the template makes the fixed text match trivially,
            // so only the reading of the values is tested. The flags in used stay empty, which
            // read_through_form allows for.
            alone.tokens = ct;
            for (size_t k : at_p) alone.slots.push_back(kept[k]);
            const auto reading = read_through_form(alone, ct);
            // Names in kept are unique, so equal sizes mean that each changed input has its slot
            // at p. For [0, 5] changed to [0, 7], the second slot must read 7 and the first must
            // still read 0, but only the second is confirmed.
            bool pass = reading && !changed.empty() && moved_at.size() == changed.size();
            for (size_t k = 0; pass && k < at_p.size(); ++k) {
                const json::Value* expected = cin->find(kept[at_p[k]].name);
                // Entry k of the reading belongs to at_p[k], because read_through_form gives one
                // value for each slot in slot order.
                pass = expected && json_values_match(input_value_to_json((*reading)[k].second), *expected, false);
            }
            // A failed check refutes all the slots at p, not just the changed ones, and one
            // refutation outweighs confirmations from other checks.
            if (pass)
                for (size_t k : moved_at) confirmed[k] = 1;
            else
                for (size_t k : at_p) refuted[k] = 1;
        }
        std::vector<FormSlot> survivors;
        for (size_t k = 0; k < kept.size(); ++k)
            if (confirmed[k] && !refuted[k]) survivors.push_back(std::move(kept[k]));
        kept = std::move(survivors);
    }

    // Slots are built in the order of the form's inputs, whatever order the tokens come in, and a
    // reading returns its values in that same order.
    for (const auto& [name, value] : inputs->members()) {
        auto it = std::find_if(kept.begin(), kept.end(), [&](const FormSlot& s) { return s.name == name; });
        if (it != kept.end()) {
            // The tokens of the unit after a value read with its unit.
            if (auto u = read_unit_after(toks, n, it->token); u && !it->unit_text.empty())
                for (size_t k = 1; k <= u->count; ++k) tpl.used[it->token + k] = 1;
            tpl.slots.push_back(std::move(*it));
        } else {
            // An input that could not be located keeps the form's value in each reading. Its
            // number in the question must then be the form's number too, which read_through_form
            // enforces.
            FormSlot fixed;
            fixed.name = name;
            fixed.fixed = value;
            tpl.slots.push_back(std::move(fixed));
        }
    }
    if (const json::Value* target = form.find("target"); target && target->is_string())
        tpl.target = target->str();
    return tpl;
}

// Run this on a template from read_forms before reading questions through it, since an integer
// slot refuses 2.5 until takes_real is set. A template with no key, or with a key the pack does
// not have, is left unchanged.
void mark_real_slots(FormTemplate& tpl, const core::Pack& pack) {
    const core::Procedure* proc = tpl.key.empty() ? nullptr : core::find_procedure(pack.procedures, tpl.key);
    if (!proc) return;
    for (FormSlot& slot : tpl.slots) {
        // Only these two modes go through read_number, the one place that looks at takes_real.
        if (!slot.located || (slot.mode != SlotMode::plain_number && slot.mode != SlotMode::list_element)) continue;
        for (const core::InputSpec& in : proc->inputs)
            if (in.symbol == slot.name) slot.takes_real = in.type.empty() || in.type == "number";
    }
}

// Goes over the question twice. The first pass checks that the tokens outside the slots say the
// same as the form, and the second reads a value for each slot. Tokens are compared position by
// position, so a question with one word more or less is refused at once.
std::optional<core::NamedInputs> read_through_form(const FormTemplate& tpl, const Tokens& q) {
    const size_t n = tpl.tokens.size();
    if (q.size() != n) return std::nullopt;
    // Grouped by token because several slots may read different elements of the same list.
    std::map<size_t, std::vector<const FormSlot*>> at;
    for (const auto& s : tpl.slots)
        if (s.located) at[s.token].push_back(&s);

    for (size_t u = 0; u < n; ++u) {
        const Token& T = tpl.tokens[u];
        const Token& Q = q[u];
        auto it = at.find(u);
        if (it != at.end()) {
            // At a slot only the kind of token has to agree here, since the value is what may
            // differ. Slots on list elements are checked further, because the rest of their list
            // is still fixed text.
            if (T.kind != Q.kind) return std::nullopt;
            if (std::none_of(it->second.begin(), it->second.end(),
                             [](const FormSlot* s) { return s->mode == SlotMode::list_element; }))
                continue;
            auto tl = parse_number_list(T.text), ql = parse_number_list(Q.text);
            if (!tl || !ql || tl->items().size() != ql->items().size()) return std::nullopt;
            // Every element a number, and those no slot reads as in the form.
            for (size_t e = 0; e < ql->items().size(); ++e) {
                // With slots on elements 0 and 1 of [0, 5, 9], the question may write [1, 6, 9]
                // but not [1, 6, 8]: no slot would read the 8, and the change would be lost.
                const bool claimed = std::any_of(it->second.begin(), it->second.end(),
                                                 [&](const FormSlot* s) { return s->element == e; });
                if (!ql->items()[e].is_number() || (!claimed && !json_values_equal(tl->items()[e], ql->items()[e])))
                    return std::nullopt;
            }
            continue;
        }
        const bool used = u < tpl.used.size() && tpl.used[u];
        bool same;
        // Units and symbols are compared with their case, because lower case would make mW and MW
        // the same. Other words and marks may differ in case.
        if (!used && !is_symbol_word(T) && !is_symbol_word(Q)) {
            same = T.kind == Q.kind && T.lower == Q.lower;
            // A goal word in another spelling ("maximise", "maximizes").
            if (!same && T.kind == TokenKind::Word && Q.kind == TokenKind::Word)
                if (const auto goal = goal_spelling(T.lower)) same = goal == goal_spelling(Q.lower);
        } else
            same = T.text == Q.text;
        // Spacing inside brackets carries no meaning here, so [1,2] matches [1, 2].
        if (!same && T.kind == TokenKind::Group && Q.kind == TokenKind::Group)
            same = remove_whitespace(T.lower) == remove_whitespace(Q.lower);
        // A number that no slot reads keeps the form's value; the question
        // may write it in other digits, but not as another number.
        if (!same && !used) same = writes_same_numbers(T, Q);
        if (!same) return std::nullopt;
    }

    core::NamedInputs out;
    for (const auto& s : tpl.slots) {
        if (!s.located) {
            out.emplace_back(s.name, core::json_to_input_value(s.fixed));
            continue;
        }
        const Token& Q = q[s.token];
        std::optional<core::InputValue> v;
        switch (s.mode) {
            case SlotMode::plain_number:
                v = read_number(Q.value, s.integer, s.takes_real);
                break;
            case SlotMode::percent:
                // A question's 7 is read as 0.07. The "%" itself was compared in the first pass as
                // ordinary text.
                if (std::isfinite(Q.value)) v = core::InputValue{Q.value / 100};
                break;
            case SlotMode::number_with_unit:
                // The form's unit can stand for the question's, because the first pass required
                // the unit's tokens to be written the same. With a scale of 60 and an offset of 0,
                // 25 becomes 1500.
                if (auto unit = core::parse_unit(s.unit_text); unit && std::isfinite(Q.value))
                    v = core::InputValue{Q.value * unit->scale + unit->offset};
                break;
            case SlotMode::text_with_unit: {
                std::string t = Q.text;
                // Pairs of minus signs cancel out, so "--5" becomes "5" and "---5" becomes "-5".
                // The search resumes where the pair was removed, which catches a new pair formed
                // there.
                for (size_t at = t.find("--"); at != std::string::npos; at = t.find("--", at)) t.erase(at, 2);
                v = core::InputValue{t + " " + s.unit_text};
                break;
            }
            case SlotMode::list_element: {
                auto list = parse_number_list(Q.text);
                if (list && s.element && list->items().size() > *s.element)
                    if (auto d = list->items()[*s.element].as_double()) v = read_number(*d, s.integer, s.takes_real);
                break;
            }
            case SlotMode::whole_list:
            case SlotMode::list_text: {
                auto ql = parse_number_list(Q.text);
                auto tl = parse_number_list(tpl.tokens[s.token].text);
                // The list may have another number of elements than the form's, but not another
                // nesting: a list of pairs does not take the place of a flat list.
                if (!ql || !tl || list_depth(*ql) != list_depth(*tl)) break;
                if (s.mode == SlotMode::whole_list) {
                    v = core::InputValue{std::move(*ql)};
                } else {
                    // Cuts off the first and last character, not byte, so a bracket of several
                    // bytes in UTF-8 is removed whole. The inside keeps the question's own
                    // writing: "[3, 4]" gives "3, 4", or "[3, 4]" again if the form's text had
                    // brackets.
                    std::u32string chars = decode_utf8(trim_white(Q.text));
                    std::string inner = chars.size() >= 2 ? encode_utf8(std::u32string_view(chars).substr(1, chars.size() - 2)) : "";
                    v = core::InputValue{s.bracketed ? "[" + inner + "]" : inner};
                }
                break;
            }
        }
        // One slot without a value fails the whole reading, so a caller does not get a partial
        // list of inputs.
        if (!v) return std::nullopt;
        out.emplace_back(s.name, std::move(*v));
    }
    return out;
}

// With si set, only the numbers under "si" in two objects are compared, and a missing or
// non-numeric one is no match. Otherwise the cases run from numbers to lists to texts, and what is
// left, such as objects or values of different kinds, must be equal.
bool json_values_match(const json::Value& a, const json::Value& b, bool si) {
    if (si) {
        const json::Value* x = a.is_object() ? a.find("si") : nullptr;
        const json::Value* y = b.is_object() ? b.find("si") : nullptr;
        return x && y && x->is_number() && y->is_number() && json_values_match(*x, *y, false);
    }
    if (a.is_number() && b.is_number()) {
        auto x = a.as_double(), y = b.as_double();
        return x && y && numbers_close(*x, *y, kMatchTolerance);
    }
    // A text that writes a list of numbers compares as that list, with a list
    // or with another such text.
    const auto listed = [](const json::Value& v) { return v.is_string() ? text_as_list(v.str()) : std::nullopt; };
    // Must come before the comparison of texts: "1, 2" and "[1, 2]" differ as tokens but write the
    // same list. The other side has to be an array or such a text too, or this case is skipped.
    if (auto la = listed(a), lb = listed(b); (la || lb) && (la || a.is_array()) && (lb || b.is_array()))
        return json_values_match(la ? *la : a, lb ? *lb : b, false);
    if (a.is_string() && b.is_string()) {
        Tokens ta = tokenize_question(a.str()), tb = tokenize_question(b.str());
        // Token by token: Numbers within relative 1e-9, others as written.
        return std::equal(ta.begin(), ta.end(), tb.begin(), tb.end(), [](const Token& x, const Token& y) {
            if (x.kind == TokenKind::Number && y.kind == TokenKind::Number)
                return numbers_close(x.value, y.value, kLocateTolerance);
            return x.text == y.text;
        });
    }
    // Arrays of different lengths do not match, as both ends are given to std::equal. Elements are
    // compared in order with the same tolerant rules.
    if (a.is_array() && b.is_array())
        return std::equal(a.items().begin(), a.items().end(), b.items().begin(), b.items().end(),
                          [](const json::Value& x, const json::Value& y) { return json_values_match(x, y, false); });
    return a == b;
}

// Lets a value read from a question be compared with a check's JSON through json_values_match.
// Integers and floats both become JSON numbers.
json::Value input_value_to_json(const core::InputValue& v) {
    switch (v.tag()) {
        case core::InputValue::Tag::Json: return *v.json();
        case core::InputValue::Tag::Str: return json::Value::string(*v.str());
        case core::InputValue::Tag::Int: return json::Value::number(*v.int_value());
        case core::InputValue::Tag::Float: return json::Value::number(*v.float_value());
    }
    return json::Value();
}

// Describes inputs by type and kind without their names. Sorting makes the order of declaration
// irrelevant, and repeats are kept, so one number input and two number inputs give different
// signatures.
InputSignature input_signature(const std::vector<core::InputSpec>& inputs, bool required_only) {
    InputSignature sig;
    for (const auto& in : inputs) {
        if (required_only && !in.required) continue;
        // An empty type counts as "number", the same rule as in mark_real_slots, so leaving the
        // type out does not change the signature.
        sig.emplace_back(in.type.empty() ? "number" : in.type, in.kind);
    }
    std::stable_sort(sig.begin(), sig.end());
    return sig;
}

// Puts the content words of all the texts into one field with a single weight. The field is added
// even when the texts yield no words.
void add_weighted_phrase(std::vector<WeightedField>& fields, const std::vector<std::string>& texts,
                         float weight) {
    WeightedField f;
    f.weight = weight;
    for (const auto& t : texts)
        for (auto& w : content_words(t)) f.words.insert(std::move(w));
    fields.push_back(std::move(f));
}

std::vector<std::string> sorted_distinct(std::vector<std::string> texts) {
    // The sort has to come first, because std::unique removes only equal neighbours.
    std::stable_sort(texts.begin(), texts.end());
    texts.erase(std::unique(texts.begin(), texts.end()), texts.end());
    return texts;
}

}  // namespace qz::ask
