// The runtime reaches Expr and Poly values only through their slots: a probe
// payload with slots of its own shows which slot each operation calls, and
// that a kind with no slots filled fails cleanly.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/arith.h"
#include "runtime/builtins.h"
#include "runtime/compare.h"
#include "runtime/convert.h"
#include "runtime/methods.h"
#include "runtime/slots.h"
#include "runtime/text.h"

using namespace qz::rt;

namespace {

// The payload is a single number, enough to tell from a result which probe it came from.
struct ProbeObj final : Object {
    int n = 0;
};

int probe_n(const Value& v) { return v.obj_as<ProbeObj>().n; }

// The kind is chosen by the caller, so one payload type can stand behind both Expr and Poly. A
// value read with probe_n must have been made here, since probe_n takes the object to be a
// ProbeObj.
Value probe(Kind k, int n) {
    auto* o = new ProbeObj;
    o->n = n;
    return Value::from_object(k, o);
}

// has_slots is about the kind and not about which slots are filled: a Poly probe still prints as
// p7 while its slots are empty.
std::string side(const Value& v) { return has_slots(v.kind()) ? "p" + std::to_string(probe_n(v)) : display_value(v); }

KindSlots probe_slots() {
    KindSlots s;
    // Spells out the left operand, the operator and the right operand, so the result shows that
    // the operands were not swapped.
    s.binary = [](const Value& a, const Value& b, std::string_view op) -> PyResult {
        return new_str(side(a) + std::string(op) + side(b));
    };
    s.negative = [](const Value& v) -> PyResult { return probe(v.kind(), -probe_n(v)); };
    s.truthy = [](const Value& v) { return probe_n(v) != 0; };
    s.text = [](const Value& v, std::string& out) { out += "p" + std::to_string(probe_n(v)); };
    s.equal = [](const Value& a, const Value& b) {
        return a.kind() == b.kind() && probe_n(a) == probe_n(b);
    };
    s.hash = [](const Value& v) { return static_cast<uint64_t>(probe_n(v)); };
    // The added half tells this slot's answer apart from the plain number: probe 2 gives 2.5.
    s.to_float = [](const Value& v) -> Result<double> { return probe_n(v) + 0.5; };
    // Returns n/3 so that py_int shows its source: for 7, the exact value truncates to 2, while
    // to_float would have led to 7.
    s.exact = [](const Value& v) -> std::optional<Rational> { return Rational(probe_n(v), 3); };
    s.call_method = [](const Value& recv, std::string_view name, std::span<const Value> args) -> PyResult {
        return new_str(std::string(name) + "/" + std::to_string(args.size()) + " on " + side(recv));
    };
    return s;
}

// Installs probe slots on Expr and none on Poly for one test, then puts the
// slots found before back.
class Slots : public ::testing::Test {
protected:
    // The slots belong to the kind and not to this fixture, so they outlive the test. They must be
    // saved before register_slots replaces them.
    void SetUp() override {
        saved_expr_ = slots_of(Kind::Expr);
        saved_poly_ = slots_of(Kind::Poly);
        register_slots(Kind::Expr, probe_slots());
        register_slots(Kind::Poly, KindSlots{});
    }
    void TearDown() override {
        register_slots(Kind::Expr, saved_expr_);
        register_slots(Kind::Poly, saved_poly_);
    }

private:
    KindSlots saved_expr_, saved_poly_;
};

std::string R_(const PyResult& r) { return r.ok() ? display_value(r.value()) : "ERR " + r.error().debug_text(); }

}  // namespace

TEST_F(Slots, EveryOperationReachesTheSlotOfItsKind) {
    Value p2 = probe(Kind::Expr, 2), p0 = probe(Kind::Expr, 0);
    // Binary operators ask the left operand's kind first, else the right one's.
    EXPECT_EQ(R_(py_add(p2, Value::integer(1))), "'p2+1'");
    // A float has no slots, so the Expr on the right is asked, with the operands still in their
    // written order.
    EXPECT_EQ(R_(py_mul(Value::flt(1.5), p2)), "'1.5*p2'");
    EXPECT_EQ(R_(py_pow(Value::integer(3), p2)), "'3**p2'");
    EXPECT_EQ(R_(py_sub(p2, probe(Kind::Poly, 7))), "'p2-p7'");
    // Poly is on the left and its binary slot is empty. The operation fails there and doesn't go
    // on to the Expr on the right, although that one could answer.
    EXPECT_EQ(R_(py_sub(probe(Kind::Poly, 7), p2)), "ERR Type(\"unsupported operand for -\")");
    EXPECT_EQ(R_(py_neg(p2)), "p-2");
    EXPECT_TRUE(is_truthy(p2));
    EXPECT_FALSE(is_truthy(p0));
    // Showing a list goes through the text slot for each item.
    EXPECT_EQ(display_value(new_list({p2, p0})), "[p2, p0]");
    EXPECT_TRUE(values_equal(p2, probe(Kind::Expr, 2)));
    EXPECT_FALSE(values_equal(p2, p0));
    EXPECT_EQ(value_hash(p2), 2u);
    EXPECT_EQ(to_float(p2).value(), 2.5);
    EXPECT_EQ(R_(py_int(probe(Kind::Expr, 7))), "2");  // exact 7/3, truncated
    EXPECT_EQ(R_(call_method(p2, "subs", std::vector<Value>{Value::none()})), "'subs/1 on p2'");
}

TEST_F(Slots, AKindWithoutSlotsFailsCleanly) {
    Value q = probe(Kind::Poly, 4);
    EXPECT_EQ(R_(py_add(q, Value::integer(1))), "ERR Type(\"unsupported operand for +\")");
    EXPECT_EQ(R_(py_neg(q)), "ERR Type(\"unsupported operand for unary -\")");
    EXPECT_TRUE(is_truthy(q));
    EXPECT_EQ(display_value(q), "<Poly>");
    // Without an equal slot even the same object is unequal to itself, so there is no shortcut by
    // identity.
    EXPECT_FALSE(values_equal(q, q));
    // With no hash slot, the hash falls back to a fixed constant shared by such values.
    EXPECT_EQ(value_hash(q), kMutableHash);
    EXPECT_EQ(to_float(q).error(), PyError::type("a number is required"));
    EXPECT_EQ(R_(py_int(q)), "ERR Type(\"unsupported operand for int\")");
    EXPECT_EQ(R_(call_method(q, "degree", {})), "ERR Unsupported(\"method .degree\")");
}
