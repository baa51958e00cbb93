/*
 * Exercises indexing, slicing, item assignment and deletion, length, set building and dict update
 * on runtime values. Expected results are written as repr text, and expected failures as the exact
 * error with its message. Assignment, deletion and update change the container in place, so within
 * a test the calls build on one another and their order matters. Numeric keys that compare equal
 * share one entry, a rule that the dict and set tests both rely on.
 */
#include "runtime/subscript.h"

#include "containers_test_util.h"

using namespace qz::rt;
using namespace qz::rt::testutil;

// A negative index has the length added once: for three items -3 becomes 0, while -4 becomes -1
// and is out of range. True indexes as 1, but a float is refused even when it is whole.
TEST(Subscript, IndexRule) {
    Value l = L({I(1), I(2), I(3)});
    EXPECT_EQ(R_(py_getitem(l, I(-1))), "3");
    EXPECT_EQ(R_(py_getitem(l, I(-3))), "1");
    EXPECT_EQ(R_(py_getitem(l, B(true))), "2");
    EXPECT_TRUE(Fails(py_getitem(l, I(-4)), PyError::index()));
    EXPECT_TRUE(Fails(py_getitem(l, I(3)), PyError::index()));
    // Neither extreme may wrap round into a valid position when the length is added or compared.
    EXPECT_TRUE(Fails(py_getitem(l, I(INT64_MIN)), PyError::index()));
    EXPECT_TRUE(Fails(py_getitem(l, I(INT64_MAX)), PyError::index()));
    EXPECT_TRUE(Fails(py_getitem(l, F(1.0)), PyError::type("an integer is required")));
    mpz_class big;
    mpz_ui_pow_ui(big.get_mpz_t(), 2, 70);
    // 2**70 doesn't fit in 64 bits, so it is reported as unsupported and not as an index out of
    // range.
    EXPECT_TRUE(Fails(py_getitem(l, Value::from_mpz(big)), PyError::unsupported("an integer beyond 64 bits")));
    EXPECT_EQ(R_(py_getitem(T({I(7), I(8)}), I(0))), "7");
    EXPECT_TRUE(Fails(py_getitem(I(5), I(0)), PyError::type("object is not subscriptable")));
    EXPECT_TRUE(Fails(py_getitem(new_set({I(1)}), I(0)), PyError::type("object is not subscriptable")));
}

TEST(Subscript, StringsCountCharacters) {
    // Six characters in ten bytes. Indexes, slices and the length must all step over whole
    // characters, or a result would cut a UTF-8 sequence in two.
    Value s = S("h\xC3\xA9llo\xF0\x9F\x98\x80");  // "héllo😀"
    EXPECT_EQ(R_(py_getitem(s, I(1))), "'\xC3\xA9'");
    EXPECT_EQ(R_(py_getitem(s, I(-1))), "'\xF0\x9F\x98\x80'");
    EXPECT_EQ(R_(py_len(s)), "6");
    EXPECT_TRUE(Fails(py_getitem(s, I(6)), PyError::index()));
    EXPECT_EQ(R_(py_slice(s, 1, 3, std::nullopt)), "'\xC3\xA9l'");
    EXPECT_EQ(R_(py_slice(s, std::nullopt, std::nullopt, -1)), "'\xF0\x9F\x98\x80oll\xC3\xA9h'");
}

// 1, 1.0 and True are one key. Assigning through 1.0 replaces the value but keeps the stored key,
// which is why the repr still shows 1. A key error carries the repr of the missing key, so a str
// appears with its quotes.
TEST(Subscript, DictKeys) {
    Value d = D({{I(1), S("a")}});
    EXPECT_EQ(R_(py_getitem(d, F(1.0))), "'a'");
    EXPECT_TRUE(Fails(py_getitem(d, I(2)), PyError::key("2")));
    EXPECT_TRUE(Fails(py_getitem(D({{S("k"), I(1)}}), S("x")), PyError::key("'x'")));
    ASSERT_TRUE(py_setitem(d, F(1.0), S("b")).ok());
    EXPECT_EQ(R_(d), "{1: 'b'}");
    ASSERT_TRUE(py_setitem(d, I(2), S("c")).ok());
    EXPECT_EQ(R_(d), "{1: 'b', 2: 'c'}");
    ASSERT_TRUE(py_delitem(d, B(true)).ok());
    EXPECT_EQ(R_(d), "{2: 'c'}");
    EXPECT_TRUE(FailsS(py_delitem(d, I(9)), PyError::key("9")));
    EXPECT_EQ(R_(py_len(D({}))), "0");
}

TEST(Subscript, LargeDictKeepsFirstEqualKeyAndOrder) {
    // Above the size where a hash index takes over; key 2**53 + 1 and the
    // float 2**53 are equal while the Int 2**53 is a different key.
    Value d = D({});
    for (int64_t i = 0; i < 100; ++i) ASSERT_TRUE(py_setitem(d, I(i * 7), I(i)).ok());
    ASSERT_TRUE(py_setitem(d, I(9007199254740993), S("odd")).ok());
    ASSERT_TRUE(py_setitem(d, I(9007199254740992), S("even")).ok());
    // The float finds the key inserted first, 2**53 + 1, although the Int 2**53 is exactly its
    // value. A hash index must give the same answer as a search in insertion order.
    EXPECT_EQ(R_(py_getitem(d, F(9007199254740992.0))), "'odd'");
    EXPECT_EQ(R_(py_getitem(d, F(693.0))), "99");
    // Deleting the first entry shifts the positions of the ones behind it, so the lookup of 7
    // checks that the index still leads to the right entry.
    ASSERT_TRUE(py_delitem(d, I(0)).ok());
    EXPECT_EQ(R_(py_getitem(d, I(7))), "1");
    // 100 keys from the loop plus the two large ones, less the deleted 0.
    EXPECT_EQ(R_(py_len(d)), "101");
}

TEST(Subscript, AssignmentAndDeletionRefusals) {
    Value l = L({I(1), I(2), I(3)});
    ASSERT_TRUE(py_setitem(l, I(-1), S("z")).ok());
    ASSERT_TRUE(py_delitem(l, I(0)).ok());
    EXPECT_EQ(R_(l), "[2, 'z']");
    // The list is down to two items, so 2 is one past the end. Assignment doesn't extend a list.
    EXPECT_TRUE(FailsS(py_setitem(l, I(2), I(0)), PyError::index()));
    EXPECT_TRUE(FailsS(py_setitem(T({I(1), I(2)}), I(0), I(5)),
                       PyError::type("object does not support item assignment")));
    EXPECT_TRUE(FailsS(py_setitem(S("ab"), I(0), S("c")), PyError::type("object does not support item assignment")));
    EXPECT_TRUE(FailsS(py_delitem(T({I(1), I(2)}), I(0)), PyError::type("object doesn't support item deletion")));
}

TEST(Subscript, Slices) {
    Value l = L({I(0), I(1), I(2), I(3), I(4)});
    using O = std::optional<int64_t>;
    // Stands for an omitted bound or step, whose default depends on the direction: with a negative
    // step the slice starts at the last item and runs through the first.
    const O none;
    struct Case {
        O a, b, c;
        const char* want;
    } cases[] = {
        {1, 4, none, "[1, 2, 3]"},
        {none, none, -1, "[4, 3, 2, 1, 0]"},
        {-2, none, none, "[3, 4]"},
        {10, none, none, "[]"},
        {4, 1, -2, "[4, 2]"},
        {-10, none, -1, "[]"},
        {none, none, INT64_MAX, "[0]"},
        {none, none, INT64_MIN, "[4]"},
        {INT64_MIN, INT64_MAX, 2, "[0, 2, 4]"},
        {INT64_MAX, INT64_MIN, -3, "[4, 1]"},
        {3, 3, none, "[]"},
    };
    // Bounds are clamped before stepping. Start -10 with step -1 lands before the first item and
    // gives nothing, while INT64_MAX down to INT64_MIN by -3 visits 4 and 1. The extreme steps
    // yield one item, and computing the next position, or negating INT64_MIN, must not overflow.
    for (const auto& c : cases) EXPECT_EQ(R_(py_slice(l, c.a, c.b, c.c)), c.want);
    EXPECT_EQ(R_(py_slice(S("abcdef"), none, none, 2)), "'ace'");
    EXPECT_EQ(R_(py_slice(T({I(1), I(2), I(3)}), 1, none, none)), "(2, 3)");
    // A dict is sliced through its iteration, giving a list of keys. An int therefore fails as not
    // iterable, unlike plain indexing, which reports it as not subscriptable.
    EXPECT_EQ(R_(py_slice(D({{S("a"), I(1)}, {S("b"), I(2)}}), none, none, none)), "['a', 'b']");
    EXPECT_TRUE(Fails(py_slice(l, none, none, 0), PyError::value("slice step cannot be zero")));
    EXPECT_TRUE(Fails(py_slice(S("ab"), none, none, 0), PyError::value("slice step cannot be zero")));
    EXPECT_TRUE(Fails(py_slice(I(5), none, none, none), PyError::type("object is not iterable")));
}

TEST(Subscript, LenSetsAndUpdate) {
    EXPECT_TRUE(Fails(py_len(I(5)), PyError::type("object has no len()")));
    // 1, 1.0 and True are equal, so the first one met is kept, and the set shows its items in
    // order of first appearance.
    EXPECT_EQ(R_(py_set(L({I(3), I(1), I(3), F(1.0), B(true)}))), "{3, 1}");
    EXPECT_EQ(R_(py_set(S("abca"))), "{'a', 'b', 'c'}");

    Value d = D({});
    // A pair can be any iterable of two items: the string "bc" sets key 'b' to 'c'.
    ASSERT_TRUE(dict_update(d, L({T({S("a"), I(1)}), S("bc")})).ok());
    EXPECT_EQ(R_(d), "{'a': 1, 'b': 'c'}");
    Value e = D({{S("x"), I(0)}});
    EXPECT_TRUE(FailsS(dict_update(e, L({T({S("y"), I(1)}), T({I(1), I(2), I(3)})})),
                       PyError::value("dictionary update sequence element has length 3; 2 is required")));
    EXPECT_EQ(R_(e), "{'x': 0, 'y': 1}");  // pairs assigned before the failure stay
    EXPECT_TRUE(FailsS(dict_update(d, I(5)), PyError::type("'object' is not a mapping")));
    // Source and target are the same object, so the items must not be read under a borrow that the
    // writes would conflict with.
    ASSERT_TRUE(dict_update(d, d).ok());  // from itself
    EXPECT_EQ(R_(d), "{'a': 1, 'b': 'c'}");

    EXPECT_EQ(set_issubset(L({}), S("xyz")).value(), true);
    EXPECT_EQ(set_issubset(S("ab"), L({S("a"), S("b"), S("c")})).value(), true);
    EXPECT_EQ(set_issubset(S("abd"), L({S("a"), S("b"), S("c")})).value(), false);
    EXPECT_TRUE(Fails(set_issubset(I(1), L({})), PyError::type("object is not iterable")));
    // The first of several equal values survives with its own kind: 1, 1.0 and True leave the Int
    // 1, followed by 2.
    auto u = unique_values({I(1), F(1.0), B(true), I(2)});
    ASSERT_EQ(u.size(), 2u);
    EXPECT_TRUE(u[0].is(Kind::Int));
}
