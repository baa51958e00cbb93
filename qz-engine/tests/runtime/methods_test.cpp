/*
 * Checks call_method, which picks a method by the receiver's kind and its name, for numbers,
 * lists, tuples, dicts, strings, patterns and matches. Most checks use the local call helper,
 * which turns the outcome into a string: the repr, or "!" and the error text. Containers are
 * changed in place, so the order of calls inside a test matters and the container is printed again
 * after a change. Where a test needs the returned object itself, it uses call_method directly.
 */
#include "runtime/methods.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "runtime/mpf.h"
#include "runtime/re.h"
#include "runtime/text.h"

using namespace qz::rt;

namespace {

Value I(int64_t i) { return Value::integer(i); }
Value S(const char* s) { return new_str(s); }
Value L(std::vector<Value> v) { return new_list(std::move(v)); }

// The returned value is lost once it is printed, so identity and later edits can't be checked
// through this helper.
std::string call(const Value& recv, const char* name, std::vector<Value> args = {}) {
    PyResult r = call_method(recv, name, args);
    if (!r.ok()) return "!" + r.error().debug_text();
    return display_value(r.value());
}

}  // namespace

TEST(Methods, Numbers) {
    Value big = Value::from_mpz(mpz_class(1) << 100);
    // bit_length counts the bits of the magnitude: -5 is 101 in binary, so 3, and INT64_MIN has
    // magnitude 2**63, so 64. Infinity and NaN answer False to is_integer instead of failing,
    // while a complex number lacks the method even when its imaginary part is zero.
    struct Case {
        Value recv;
        const char* name;
        const char* want;
    } cases[] = {
        {Value::boolean(true), "conjugate", "1"},
        {Value::flt(3.0), "conjugate", "3.0"},
        {Value::complex(1.0, 0.0), "conjugate", "(1-0j)"},
        {Value::flt(2.0), "is_integer", "True"},
        {Value::flt(2.5), "is_integer", "False"},
        {Value::flt(std::numeric_limits<double>::infinity()), "is_integer", "False"},
        {Value::flt(std::nan("")), "is_integer", "False"},
        {I(7), "is_integer", "True"},
        {Value::fraction(Rational(2, 1)), "is_integer", "True"},
        {Value::fraction(Rational(1, 2)), "is_integer", "False"},
        {Value::complex(1.0, 0.0), "is_integer", "!Unsupported(\"method .is_integer\")"},
        {I(0), "bit_length", "0"},
        {I(-5), "bit_length", "3"},
        {Value::boolean(true), "bit_length", "1"},
        {I(INT64_MIN), "bit_length", "64"},
        {big, "bit_length", "101"},
        {Value::flt(1.0), "bit_length", "!Unsupported(\"method .bit_length\")"},
        {I(1), "real", "!Unsupported(\"method .real\")"},
        {Value::none(), "x", "!Unsupported(\"method .x\")"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(call(c.recv, c.name), c.want);
    }
    // -0.0 equals 0.0, so the sign bit has to be read to see that the imaginary part was negated.
    PyResult conj = call_method(Value::complex(1.0, 0.0), "conjugate", {});
    EXPECT_TRUE(std::signbit(conj.value().im()));
}

TEST(Methods, ListInsertPopRemove) {
    // Insert changes the list, so each position is tried on a new one.
    auto l12 = [] { return L({I(1), I(2)}); };
    Value a = l12();
    // A position beyond either end is clamped: -10 inserts at the front, and 10 below at the end.
    EXPECT_EQ(call(a, "insert", {I(-10), I(0)}), "None");
    EXPECT_EQ(display_value(a), "[0, 1, 2]");
    Value b = l12();
    call(b, "insert", {I(10), I(3)});
    EXPECT_EQ(display_value(b), "[1, 2, 3]");
    Value c = l12();
    // A negative position counts from the end: -1 + 2 is 1, so 9 goes before the last item.
    call(c, "insert", {I(-1), I(9)});
    EXPECT_EQ(display_value(c), "[1, 9, 2]");
    EXPECT_EQ(call(c, "insert", {Value::flt(1.0), I(9)}), "!Type(\"an integer is required\")");
    EXPECT_EQ(call(c, "insert", {I(0)}), "!Type(\"insert() missing an argument\")");

    EXPECT_EQ(call(L({}), "pop"), "!Index");
    EXPECT_EQ(call(L({}), "pop", {I(0)}), "!Index");
    EXPECT_EQ(call(L({}), "popleft"), "!Index");
    // The two failed pops must leave the list whole, which the print after them confirms; the
    // three that follow then empty it from both ends.
    Value d = L({I(1), I(2), I(3)});
    EXPECT_EQ(call(d, "pop", {I(3)}), "!Index");
    EXPECT_EQ(call(d, "pop", {Value::flt(1.0)}), "!Type(\"an integer is required\")");
    EXPECT_EQ(display_value(d), "[1, 2, 3]");
    EXPECT_EQ(call(d, "pop", {I(-1)}), "3");
    EXPECT_EQ(call(d, "popleft"), "1");
    EXPECT_EQ(call(d, "pop"), "2");

    // Just the first equal item goes, so the later 1 stays.
    Value e = L({I(1), I(2), I(1)});
    EXPECT_EQ(call(e, "remove", {I(1)}), "None");
    EXPECT_EQ(display_value(e), "[2, 1]");
    EXPECT_EQ(call(L({I(1)}), "remove", {I(5)}), "!Value(\"list.remove(x): x not in list\")");
    // Unlike remove, discard accepts a missing item silently. Matching is by equality, so 1.0
    // takes out the integer 1.
    Value f = L({I(1)});
    EXPECT_EQ(call(f, "discard", {I(5)}), "None");
    EXPECT_EQ(call(f, "discard", {Value::flt(1.0)}), "None");
    EXPECT_EQ(display_value(f), "[]");
}

TEST(Methods, ListOthers) {
    Value a = L({I(1), I(2)});
    // On a list, add behaves as on a set: an equal item already present is not added again.
    call(a, "add", {I(2)});
    EXPECT_EQ(display_value(a), "[1, 2]");
    Value u = L({I(1)});
    // update skips items already present, including those it has just added, so the second 2 is
    // dropped.
    call(u, "update", {L({I(1), I(2), I(2), I(3)})});
    EXPECT_EQ(display_value(u), "[1, 2, 3]");
    // The source is also the target here. The items must be read as they were before the call, or
    // the loop would chase its own growth; three items become six.
    call(u, "extend", {u});
    EXPECT_EQ(display_value(u), "[1, 2, 3, 1, 2, 3]");
    EXPECT_EQ(call(u, "extend", {I(1)}), "!Type(\"object is not iterable\")");
    call(u, "appendleft", {I(0)});
    call(u, "append", {S("x")});
    EXPECT_EQ(display_value(u), "[0, 1, 2, 3, 1, 2, 3, 'x']");
    EXPECT_EQ(call(u, "append"), "!Type(\"append() missing an argument\")");
    EXPECT_EQ(call(u, "index", {I(1), I(3)}), "1");
    EXPECT_EQ(call(u, "index", {S("b")}), "!Value(\"'b' is not in list\")");
    // 3.0 equals the integer 3, which occurs twice.
    EXPECT_EQ(call(u, "count", {Value::flt(3.0)}), "2");
    // The copy has its own items, so reversing the original must not reach it.
    Value cp = call_method(u, "copy", {}).value();
    call(u, "reverse");
    EXPECT_EQ(display_value(u), "['x', 3, 2, 1, 3, 2, 1, 0]");
    EXPECT_EQ(display_value(cp), "[0, 1, 2, 3, 1, 2, 3, 'x']");
    call(u, "clear");
    EXPECT_EQ(display_value(u), "[]");
    EXPECT_EQ(call(u, "sort"), "!Unsupported(\"method .sort\")");
    // A list that contains itself can be searched and changed.
    Value self = L({I(1)});
    call(self, "append", {self});
    EXPECT_EQ(call(self, "remove", {I(7)}), "!Value(\"list.remove(x): x not in list\")");
    self.as_list().items.clear();  // breaks the cycle
}

TEST(Methods, Tuples) {
    Value t = new_tuple({I(1), I(2), I(3)});
    // Tuples share the wording of the list error. The methods that change a list are refused.
    EXPECT_EQ(call(t, "index", {I(4)}), "!Value(\"4 is not in list\")");
    EXPECT_EQ(call(t, "index", {I(3)}), "2");
    EXPECT_EQ(call(t, "count", {I(3)}), "1");
    EXPECT_EQ(call(t, "append", {I(3)}), "!Unsupported(\"method .append\")");
}

TEST(Methods, Dicts) {
    auto da = [] { return new_dict({{S("a"), I(1)}}); };
    Value d = da();
    // A missing key gives None from get but a Key error from pop. A default passed to pop prevents
    // the error, even when that default is None.
    EXPECT_EQ(call(d, "get", {S("b")}), "None");
    EXPECT_EQ(call(d, "get", {S("b"), I(0)}), "0");
    EXPECT_EQ(call(d, "get", {S("a"), I(0)}), "1");
    EXPECT_EQ(call(d, "pop", {S("b")}), "!Key(\"'b'\")");
    EXPECT_EQ(call(d, "pop", {S("b"), Value::none()}), "None");
    EXPECT_EQ(call(d, "pop", {S("a")}), "1");
    EXPECT_EQ(display_value(d), "{}");

    Value e = new_dict({});
    Value fresh = L({});
    // The object passed in must be the one stored and returned, so pointers are compared and not
    // reprs; a caller can then fill the list through the returned value.
    PyResult got = call_method(e, "setdefault", std::vector<Value>{S("k"), fresh});
    ASSERT_TRUE(got.ok());
    EXPECT_EQ(got.value().object(), fresh.object());
    EXPECT_EQ(e.as_dict().items[0].second.object(), fresh.object());
    // The default is required just when the key is absent; the next line omits it for a key that
    // exists.
    EXPECT_EQ(call(new_dict({}), "setdefault", {S("k")}), "!Type(\"setdefault() missing an argument\")");
    EXPECT_EQ(call(new_dict({{S("k"), I(1)}}), "setdefault", {S("k")}), "1");

    Value f = new_dict({{S("a"), I(1)}, {S("b"), I(2)}});
    EXPECT_EQ(call(f, "update", {L({new_tuple({S("c"), I(3)})})}), "!Unsupported(\"dict.update with a non-dict\")");
    // An existing key keeps its place and takes the new value, while a new key goes to the end. So
    // 'a' stays first with 9, and 'c' follows 'b'.
    call(f, "update", {new_dict({{S("c"), I(3)}, {S("a"), I(9)}})});
    EXPECT_EQ(display_value(f), "{'a': 9, 'b': 2, 'c': 3}");
    // Updating a dict from itself reads and writes the same items and must change nothing.
    call(f, "update", {f});
    EXPECT_EQ(display_value(f), "{'a': 9, 'b': 2, 'c': 3}");
    EXPECT_EQ(call(f, "keys"), "['a', 'b', 'c']");
    EXPECT_EQ(call(f, "values"), "[9, 2, 3]");
    // The items come back as a separate list, so clearing it leaves the dict alone.
    Value items = call_method(f, "items", {}).value();
    EXPECT_EQ(display_value(items), "[('a', 9), ('b', 2), ('c', 3)]");
    call(items, "clear");
    EXPECT_EQ(display_value(f), "{'a': 9, 'b': 2, 'c': 3}");
    Value g = call_method(f, "copy", {}).value();
    call(f, "clear");
    EXPECT_EQ(display_value(f), "{}");
    EXPECT_EQ(display_value(g), "{'a': 9, 'b': 2, 'c': 3}");
    EXPECT_EQ(call(g, "popitem"), "!Unsupported(\"method .popitem\")");
}

TEST(Methods, Translate) {
    // Keys are code points: 97 ('a') is replaced by two characters, 98 ('b') is deleted by None,
    // and 'c' has no entry and stays.
    Value table = new_dict({{I(97), S("xy")}, {I(98), Value::none()}});
    EXPECT_EQ(call(S("abc"), "translate", {table}), "'xyc'");
    // With no characters to look up, the bad table goes unnoticed; the same table fails on the
    // next line.
    EXPECT_EQ(call(S(""), "translate", {I(5)}), "''");
    EXPECT_EQ(call(S("a"), "translate", {I(5)}), "!Type(\"unsupported operand for translate\")");
    EXPECT_EQ(call(S("a"), "translate"), "!Type(\"translate() missing an argument\")");
    // 1114112 is 0x110000, one past the last code point. 0xD800 below is a surrogate, which has no
    // valid UTF-8 form.
    EXPECT_EQ(call(S("a"), "translate", {new_dict({{I(97), I(1114112)}})}), "!Value(\"chr() arg not in range\")");
    EXPECT_EQ(call(S("a"), "translate", {new_dict({{I(97), I(0xD800)}})}), "!Value(\"chr() arg not in range\")");
    EXPECT_EQ(call(S("a"), "translate", {new_dict({{I(97), Value::flt(1.5)}})}),
              "!Type(\"character mapping must return integer, None or str\")");
    // A bool is refused here, although other methods treat it as an integer.
    EXPECT_EQ(call(S("a"), "translate", {new_dict({{I(97), Value::boolean(true)}})}),
              "!Type(\"character mapping must return integer, None or str\")");
    // Keys match by equality: 233.0 finds 'é'; the result is encoded UTF-8.
    EXPECT_EQ(call(S("éa"), "translate", {new_dict({{Value::flt(233.0), I(0x20AC)}})}), "'€a'");
}

TEST(Methods, DispatchToStrAndRe) {
    EXPECT_EQ(call(S("a,b"), "split", {S(",")}), "['a', 'b']");
    EXPECT_EQ(call(S("abc"), "index", {S("c")}), "2");
    // Strings have their own dispatch, which shows in the error: it names str.is_integer and not
    // "method .is_integer".
    EXPECT_EQ(call(S("abc"), "is_integer"), "!Unsupported(\"str.is_integer\")");
    PyResult pat = re_compile("b+");
    ASSERT_TRUE(pat.ok());
    // The match returned by one call becomes the receiver of the next, so this covers both the
    // pattern and the match kinds.
    PyResult m = call_method(pat.value(), "search", std::vector<Value>{S("abbc")});
    ASSERT_TRUE(m.ok()) << m.error().debug_text();
    EXPECT_TRUE(m.value().is(Kind::Match));
    EXPECT_EQ(call(m.value(), "group"), "'bb'");

    // None, Function and Mpf have no methods at all.
    Value fn = make_function([](std::span<const Value>) -> PyResult { return Value::none(); });
    for (const Value& recv : {Value::none(), fn, new_mpf_from_double(1.5)}) {
        EXPECT_EQ(call(recv, "frob"), "!Unsupported(\"method .frob\")") << kind_name(recv.kind());
        EXPECT_EQ(call(recv, "conjugate"), "!Unsupported(\"method .conjugate\")") << kind_name(recv.kind());
    }
}

