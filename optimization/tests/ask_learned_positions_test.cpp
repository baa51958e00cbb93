// Every learned value position of the built-in model's documented forms
// reads any number its input takes: a fraction where the form wrote a whole
// number (3.5 for 3) for an input of any number, a larger whole number
// written in digit groups (1,003 for 3) for an integer input; an integer
// input never reads a fraction through a form.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "ask/forms.h"
#include "ask/index.h"
#include "ask/values.h"
#include "core/pack.h"
#include "json/json.h"
#include "model.h"

namespace qz::opt {
namespace {

using json::Value;

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// The form's question with the number written `from` replaced by `to` at
// the learned position `token` (of the trimmed tokens); empty when no
// single replacement moves only that token.
std::string replace_at(const std::string& q, const ask::FormTemplate& tpl, size_t token, const std::string& from,
                       const std::string& to) {
    for (size_t at = q.find(from); at != std::string::npos; at = q.find(from, at + 1)) {
        const bool open = at == 0 || !(is_digit(q[at - 1]) || q[at - 1] == '.');
        const size_t end = at + from.size();
        const bool close = end >= q.size() || !(is_digit(q[end]) || (q[end] == '.' && end + 1 < q.size() && is_digit(q[end + 1])));
        if (!open || !close) continue;
        std::string changed = q.substr(0, at) + to + q.substr(end);
        ask::Tokens t = ask::trimmed_tokens(changed);
        if (t.size() != tpl.tokens.size()) continue;
        size_t differing = 0;
        for (size_t k = 0; k < t.size(); ++k) differing += t[k].text != tpl.tokens[k].text ? (k == token ? 0 : 1) : 0;
        if (differing == 0 && t[token].text != tpl.tokens[token].text) return changed;
    }
    return "";
}

const core::InputSpec* input_of(const core::Pack& pack, const std::string& key, const std::string& name) {
    const core::Procedure* p = core::find_procedure(pack.procedures, key);
    if (!p) return nullptr;
    for (const auto& in : p->inputs)
        if (in.symbol == name) return &in;
    return nullptr;
}

std::string grouped(int64_t v) {
    std::string digits = std::to_string(v), out;
    for (size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) out.push_back(',');
        out.push_back(digits[i]);
    }
    return out;
}

// The list text with its element `at` (a number) written as `text`.
std::string with_element(const std::string& group, size_t at, const std::string& text) {
    auto list = ask::parse_number_list(group);
    std::string out(1, group.front());
    for (size_t i = 0; i < list->items().size(); ++i) {
        if (i) out += ", ";
        out += i == at ? text : json::write_json(list->items()[i]);
    }
    return out + (group.front() == '(' ? ")" : "]");
}

double slot_value(const core::NamedInputs& read, const std::string& name) {
    for (const auto& [n, v] : read)
        if (n == name) {
            const Value j = ask::input_value_to_json(v);
            if (j.is_number() && j.as_double()) return *j.as_double();
        }
    return std::nan("");
}

TEST(AskLearnedPositions, EveryPositionReadsEveryNumberItsInputTakes) {
    const core::Pack& pack = model_pack();
    const auto index = ask::reading_index(pack);
    size_t tried = 0, unreadable = 0;
    for (size_t f = 0; f < index->forms.size(); ++f) {
        const ask::FormTemplate& tpl = index->forms[f];
        if (tpl.key.empty()) continue;
        const Value& form = pack.forms[f];
        const Value* q = form.find("q");
        ASSERT_TRUE(q && q->is_string());
        for (const ask::FormSlot& slot : tpl.slots) {
            if (!slot.located || slot.mode == ask::SlotMode::whole_list || slot.mode == ask::SlotMode::list_text)
                continue;
            const core::InputSpec* in = input_of(pack, tpl.key, slot.name);
            ASSERT_NE(in, nullptr) << tpl.key << " " << slot.name;
            const bool integer_input = in->type == "integer";
            if (slot.mode == ask::SlotMode::list_element) {
                // One number of a bracketed list: written anew inside the list.
                auto list = ask::parse_number_list(tpl.tokens[slot.token].text);
                ASSERT_TRUE(list && slot.element && *slot.element < list->items().size());
                const double old = *list->items()[*slot.element].as_double();
                const double now = integer_input ? old + 7 : old + 0.5;
                const std::string group = tpl.tokens[slot.token].text;
                const std::string changed = replace_at(q->str(), tpl, slot.token, group,
                                                       with_element(group, *slot.element, json::double_repr(now)));
                if (changed.empty()) continue;
                ++tried;
                auto read = ask::read_through_form(tpl, ask::trimmed_tokens(changed));
                EXPECT_TRUE(read && slot_value(*read, slot.name) == now) << changed;
                if (!read) ++unreadable;
                continue;
            }
            const ask::Token& written = tpl.tokens[slot.token];
            std::vector<std::pair<std::string, double>> others;
            if (slot.mode != ask::SlotMode::plain_number) {
                // A percent or a number with its unit: any number, read the same way.
                others.emplace_back(json::double_repr(written.value + 0.5), written.value + 0.5);
            } else if (integer_input) {
                const auto v = static_cast<int64_t>(written.value);
                others.emplace_back(grouped(v + 1000), static_cast<double>(v + 1000));
                others.emplace_back(std::to_string(v + 1), static_cast<double>(v + 1));
            } else {
                others.emplace_back(json::double_repr(written.value + 0.5), written.value + 0.5);
                if (written.value >= 0) others.emplace_back("1,234.5", 1234.5);
            }
            for (const auto& [text, value] : others) {
                const std::string changed = replace_at(q->str(), tpl, slot.token, written.text, text);
                if (changed.empty()) continue;
                ++tried;
                auto read = ask::read_through_form(tpl, ask::trimmed_tokens(changed));
                if (!read) {
                    ++unreadable;
                    ADD_FAILURE() << "not read through its form: " << changed;
                    continue;
                }
                if (slot.mode == ask::SlotMode::percent) {
                    EXPECT_EQ(slot_value(*read, slot.name), value / 100) << changed;
                    continue;
                }
                if (slot.mode != ask::SlotMode::plain_number) continue;  // a unit's scale applies
                for (const auto& [name, v] : *read) {
                    if (name != slot.name) continue;
                    const Value got = ask::input_value_to_json(v);
                    EXPECT_TRUE(got.is_number() && got.as_double() && *got.as_double() == value)
                        << changed << " -> " << json::write_json(got);
                    if (integer_input) {
                        EXPECT_EQ(v.tag(), core::InputValue::Tag::Int) << changed;
                    }
                }
            }
            // An integer input never reads a fraction through a form.
            if (integer_input) {
                const std::string changed = replace_at(q->str(), tpl, slot.token, written.text, "2.5");
                if (!changed.empty()) {
                    EXPECT_FALSE(ask::read_through_form(tpl, ask::trimmed_tokens(changed))) << changed;
                }
            }
        }
    }
    EXPECT_GE(tried, 180u);
    EXPECT_EQ(unreadable, 0u);
}

}  // namespace
}  // namespace qz::opt
