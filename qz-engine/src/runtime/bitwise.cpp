/*
 * Implements the integer bitwise operators, the shifts and the set algebra on Lists, Sets and
 * Dicts. The three bitwise entry points share bit_op, which offers the operands to set_operator
 * first and then tries Bool, BigInt and small-int pairs in turn. Both shifts use py_shift to check
 * the operands and turn them into an exact integer and a count, though py_rshift settles small
 * ints before that. Results built in GMP go through normalise_int on the way out.
 */
#include "runtime/bitwise.h"

#include <limits>
#include <string>
#include <vector>

#include "runtime/arith.h"
#include "runtime/arith_detail.h"

namespace qz::rt {

using namespace detail;

namespace {

enum class BitOp { Or, And, Xor };

// Picks the result kind from the operand pair: two Bools give a Bool, while a Bool mixed with an
// Int falls through to the integer cases. A pair that no case takes ends as an unsupported-operand
// error naming the operator character.
PyResult bit_op(const Value& a, const Value& b, BitOp op) {
    const char c = op == BitOp::Or ? '|' : op == BitOp::And ? '&' : '^';
    if (auto r = set_operator(a, b, c)) return std::move(*r);
    if (a.is(Kind::Bool) && b.is(Kind::Bool)) {
        bool x = a.as_bool(), y = b.as_bool();
        return Value::boolean(op == BitOp::Or ? (x || y) : op == BitOp::And ? (x && y) : (x != y));
    }
    if ((a.is(Kind::BigInt) || b.is(Kind::BigInt)) && a.is_integral() && b.is_integral()) {
        // ta and tb are scratch storage for bigint_ref; the references x and y may point into
        // them, so they have to stay alive until the GMP call is done.
        mpz_class ta, tb, z;
        const mpz_class& x = bigint_ref(a, ta);
        const mpz_class& y = bigint_ref(b, tb);
        // GMP's logical operations use two's-complement semantics for negatives.
        switch (op) {
            case BitOp::Or: mpz_ior(z.get_mpz_t(), x.get_mpz_t(), y.get_mpz_t()); break;
            case BitOp::And: mpz_and(z.get_mpz_t(), x.get_mpz_t(), y.get_mpz_t()); break;
            case BitOp::Xor: mpz_xor(z.get_mpz_t(), x.get_mpz_t(), y.get_mpz_t()); break;
        }
        // The result can be far smaller than its operands, for example (2**64 + 1) & 1 is 1, so it
        // is normalised rather than wrapped as a BigInt directly.
        return normalise_int(std::move(z));
    }
    if (is_small_int(a) && is_small_int(b)) {
        int64_t x = small_int(a), y = small_int(b);
        return Value::integer(op == BitOp::Or ? (x | y) : op == BitOp::And ? (x & y) : (x ^ y));
    }
    return unsupported_operand(std::string(1, c));
}

// The shift count: a non-negative number, INT64_MAX for any positive BigInt.
Result<uint64_t> shift_count(const Value& k, std::string_view op) {
    switch (k.kind()) {
        case Kind::Bool: return uint64_t{k.as_bool() ? 1u : 0u};
        case Kind::Int:
            if (k.as_int() < 0) return PyError::value("negative shift count");
            return static_cast<uint64_t>(k.as_int());
        case Kind::BigInt:
            if (sgn(k.as_bigint()) < 0) return PyError::value("negative shift count");
            return static_cast<uint64_t>(std::numeric_limits<int64_t>::max());
        default: return unsupported_operand(op);
    }
}

}  // namespace

PyResult py_or(const Value& a, const Value& b) { return bit_op(a, b, BitOp::Or); }
PyResult py_and(const Value& a, const Value& b) { return bit_op(a, b, BitOp::And); }
PyResult py_xor(const Value& a, const Value& b) { return bit_op(a, b, BitOp::Xor); }

// The value is checked before the count, so an operand that is no integer gives the Type error
// even when the count is negative as well.
Result<std::pair<mpz_class, uint64_t>> py_shift(const Value& v, const Value& k, std::string_view op) {
    auto z = value_to_bigint(v);
    if (!z) return unsupported_operand(op);
    QZ_TRY(uint64_t n, shift_count(k, op));
    return std::pair<mpz_class, uint64_t>(std::move(*z), n);
}

PyResult py_rshift(const Value& v, const Value& k) {
    if (is_small_int(v) && is_small_int(k)) {
        int64_t x = small_int(v), n = small_int(k);
        if (n < 0) return PyError::value("negative shift count");
        // C++ leaves a shift of a 64-bit value by 64 or more undefined, so these counts are
        // answered here: the floor is -1 for a negative x and 0 otherwise.
        if (n >= 64) return Value::integer(x < 0 ? -1 : 0);
        return Value::integer(x >> n);  // arithmetic shift: the floor of x / 2**n
    }
    QZ_TRY(auto sh, py_shift(v, k, ">>"));
    const mpz_class& x = sh.first;
    uint64_t n = sh.second;
    if (sgn(x) == 0) return Value::integer(0);
    // Once n reaches the bit length of x, |x| is below 2**n and the floor is 0 or -1. For example,
    // -8 has 4 bits, and -8 >> 4 is floor(-0.5) = -1. A count saturated by shift_count also ends
    // here instead of reaching GMP.
    if (n >= mpz_sizeinbase(x.get_mpz_t(), 2)) return Value::integer(sgn(x) < 0 ? -1 : 0);
    mpz_class z;
    mpz_fdiv_q_2exp(z.get_mpz_t(), x.get_mpz_t(), static_cast<mp_bitcnt_t>(n));
    return normalise_int(std::move(z));
}

PyResult py_lshift_one(const Value& k) {
    QZ_TRY(auto sh, py_shift(Value::integer(1), k, "<<"));
    uint64_t n = sh.second;
    // This has to come before mpz_setbit, which would allocate memory in proportion to n.
    if (n >= kIntCapBits) return int_limit_error();  // bit length 1 + n past the cap
    // 1 << 62 is the largest power of two that fits in int64_t; from n = 63 on the value is built
    // as an mpz by setting a single bit.
    if (n <= 62) return Value::integer(int64_t{1} << n);
    mpz_class z;
    mpz_setbit(z.get_mpz_t(), static_cast<mp_bitcnt_t>(n));
    return normalise_int(std::move(z));
}

std::optional<PyResult> set_operator(const Value& a, const Value& b, char op) {
    if (a.is(Kind::Dict) && b.is(Kind::Dict)) {
        // Of the set operators two Dicts support just the union; the others report no match, which
        // bit_op turns into its unsupported-operand error.
        if (op != '|') return std::nullopt;
        Value out = new_dict({});
        DictObj& d = out.as_dict();
        {
            DictObj& da = a.as_dict();
            ReadBorrow rb(da.borrow);
            for (const auto& [key, val] : da.items) d.set(key, clone_value(val));
        }
        {
            // b is copied after a, so on a shared key the value from b is the last one set. Each
            // block drops its borrow before the next begins.
            DictObj& db = b.as_dict();
            ReadBorrow rb(db.borrow);
            for (const auto& [key, val] : db.items) d.set(key, clone_value(val));
        }
        return PyResult(std::move(out));
    }
    if (!is_list_or_set(a) || !is_list_or_set(b)) return std::nullopt;

    // Copies the items out so that the borrow ends with the lambda and none is held on a or b
    // during the comparisons below.
    auto copy_items = [](const Value& v) {
        std::vector<Value> items;
        if (v.is(Kind::List)) {
            ListObj& l = v.as_list();
            ReadBorrow rb(l.borrow);
            items = l.items;
        } else {
            SetObj& s = v.as_set();
            ReadBorrow rb(s.borrow);
            items = s.items;
        }
        return items;
    };
    std::vector<Value> A = copy_items(a);
    std::vector<Value> B = copy_items(b);
    // Membership by values_equal through a scratch Set (the first equal item
    // is what counts, as a linear scan would find).
    Value set_b = new_set(B);
    const SetObj& sb = set_b.as_set();

    std::vector<Value> cand;
    switch (op) {
        case '&':
            for (const Value& x : A)
                if (sb.find(x) >= 0) cand.push_back(x);
            break;
        case '-':
            for (const Value& x : A)
                if (sb.find(x) < 0) cand.push_back(x);
            break;
        case '|':
        case '^': {
            // Union and symmetric difference also need the items of B that are missing from A,
            // hence a second scratch Set. With A = [1, 2] and B = [2, 3], '|' collects 1, 2, 3 and
            // '^' collects 1, 3, with items from A first.
            Value set_a = new_set(A);
            const SetObj& sa = set_a.as_set();
            if (op == '|') {
                cand = A;
            } else {
                for (const Value& x : A)
                    if (sb.find(x) < 0) cand.push_back(x);
            }
            for (const Value& y : B)
                if (sa.find(y) < 0) cand.push_back(y);
            break;
        }
        default: return std::nullopt;
    }
    // cand can still hold repeats that were within A or within B, since the loops above test
    // against the other operand alone; collapsing them is left to new_set.
    return PyResult(new_set(std::move(cand)));
}

}  // namespace qz::rt
