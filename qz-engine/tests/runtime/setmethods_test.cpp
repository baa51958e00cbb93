/*
 * Runs set methods by name through call_method and checks both the returned value and what the
 * receiver holds afterwards. Sets display in insertion order, so the expected strings also fix the
 * order of the items. The tests cover changes to single members, the methods that build a new set,
 * the in-place forms, and the rule that arguments are iterated before the method does its work.
 */
#include "runtime/setmethods.h"

#include <gtest/gtest.h>

#include <vector>

#include "runtime/methods.h"
#include "runtime/text.h"

using namespace qz::rt;

namespace {

Value I(int64_t i) { return Value::integer(i); }
Value L(std::vector<Value> v) { return new_list(std::move(v)); }
Value set_of(std::vector<Value> v) { return new_set(std::move(v)); }

// Folds success and failure into one string, with "!" marking an error, so each step needs a
// single comparison. The receiver is const, yet methods can still change the set it refers to.
std::string call(const Value& s, const char* name, std::vector<Value> args = {}) {
    PyResult r = call_method(s, name, args);
    if (!r.ok()) return "!" + r.error().debug_text();
    return display_value(r.value());
}

}  // namespace

TEST(SetMethods, MembershipChanges) {
    Value s = set_of({I(3), I(1), I(2)});
    EXPECT_EQ(call(s, "add", {I(1)}), "None");
    // 1.0 equals the 1 already present, so nothing is added and the stored item stays the integer.
    EXPECT_EQ(call(s, "add", {Value::flt(1.0)}), "None");
    EXPECT_EQ(display_value(s), "{3, 1, 2}");
    // Only the first argument is added; the 6 doesn't appear in the set.
    EXPECT_EQ(call(s, "add", {I(4), I(6)}), "None");
    EXPECT_EQ(display_value(s), "{3, 1, 2, 4}");
    // The error carries the key as it would be displayed, which is why the string key in the next
    // case has its own quotes.
    EXPECT_EQ(call(s, "remove", {I(9)}), "!Key(\"9\")");
    EXPECT_EQ(call(s, "remove", {new_str("a")}), "!Key(\"'a'\")");
    EXPECT_EQ(call(s, "discard", {I(9)}), "None");
    EXPECT_EQ(call(s, "remove", {I(4)}), "None");
    // pop takes the oldest item, here the 3 that was inserted first.
    EXPECT_EQ(call(s, "pop"), "3");
    EXPECT_EQ(display_value(s), "{1, 2}");
    EXPECT_EQ(call(s, "add"), "!Type(\"add() missing an argument\")");
    EXPECT_EQ(call(s, "clear"), "None");
    EXPECT_EQ(call(s, "pop"), "!Key(\"'pop from an empty set'\")");
}

TEST(SetMethods, Algebra) {
    Value s12 = set_of({I(1), I(2)});
    Value s123 = set_of({I(1), I(2), I(3)});
    EXPECT_EQ(call(s12, "union", {L({I(2), I(3), I(3)}), new_tuple({I(4)})}), "{1, 2, 3, 4}");
    EXPECT_EQ(call(s12, "union"), "{1, 2}");
    // The result keeps the receiver's order 1, 3 and not the 3, 1 of the first argument.
    EXPECT_EQ(call(s123, "intersection", {L({I(3), I(1)}), L({I(1), I(3), I(5)})}), "{1, 3}");
    EXPECT_EQ(call(s123, "intersection"), "{1, 2, 3}");
    EXPECT_EQ(call(s123, "difference", {L({I(2)}), L({I(3)})}), "{1}");
    // The repeated 3 must count once; toggling membership for each item would add it and then take
    // it out again.
    EXPECT_EQ(call(s12, "symmetric_difference", {L({I(3), I(2), I(3)})}), "{1, 3}");
    EXPECT_EQ(call(s12, "symmetric_difference"), "!Type(\"symmetric_difference() missing an argument\")");
    EXPECT_EQ(display_value(s12), "{1, 2}");  // the pure methods leave the receiver alone
    EXPECT_EQ(call(set_of({I(1)}), "issubset", {L({I(1), I(2)})}), "True");
    EXPECT_EQ(call(set_of({}), "issubset", {L({})}), "True");
    EXPECT_EQ(call(s12, "issuperset", {L({})}), "True");
    EXPECT_EQ(call(s12, "issuperset", {L({I(1), I(5)})}), "False");
    EXPECT_EQ(call(set_of({I(1)}), "isdisjoint", {L({I(2)})}), "True");
    EXPECT_EQ(call(s12, "issubset"), "!Type(\"issubset() missing an argument\")");
}

TEST(SetMethods, InPlaceForms) {
    Value s = set_of({I(1), I(2), I(3)});
    // The set is its own argument here, so the items being read belong to the set being updated.
    EXPECT_EQ(call(s, "update", {s}), "None");
    EXPECT_EQ(display_value(s), "{1, 2, 3}");
    EXPECT_EQ(call(s, "update", {L({I(4)}), L({I(1), I(5)})}), "None");
    EXPECT_EQ(display_value(s), "{1, 2, 3, 4, 5}");
    EXPECT_EQ(call(s, "intersection_update", {L({I(5), I(2), I(3), I(9)})}), "None");
    EXPECT_EQ(display_value(s), "{2, 3, 5}");
    EXPECT_EQ(call(s, "difference_update", {L({I(3)})}), "None");
    EXPECT_EQ(display_value(s), "{2, 5}");
    // The result of an in-place form is searchable afterwards.
    EXPECT_EQ(call(s, "remove", {I(5)}), "None");
    EXPECT_EQ(display_value(s), "{2}");
}

TEST(SetMethods, ArgumentsAreIteratedFirst) {
    Value s = set_of({I(1)});
    EXPECT_EQ(call(s, "copy", {I(5)}), "!Type(\"object is not iterable\")");
    // The first list is valid, but the 5 fails, so the 2 must not have been added by then.
    EXPECT_EQ(call(s, "update", {L({I(2)}), I(5)}), "!Type(\"object is not iterable\")");
    EXPECT_EQ(display_value(s), "{1}");  // a failing call changes nothing
    EXPECT_EQ(call(s, "frobnicate"), "!Unsupported(\"method set.frobnicate\")");
    // The unknown name alone gives Unsupported; with an argument that can't be iterated, the Type
    // error comes first, which shows the order of the two checks.
    EXPECT_EQ(call(s, "frobnicate", {I(5)}), "!Type(\"object is not iterable\")");
    Value c = call_method(s, "copy", {}).value();
    // Compares object identity, because a copy that shared the receiver's object would display the
    // same.
    EXPECT_NE(c.object(), s.object());
}
