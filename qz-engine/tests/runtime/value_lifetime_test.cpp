#include <gtest/gtest.h>

#include "runtime/value.h"

using namespace qz::rt;

// A recursive inner function captures its slot; the slot holds only a weak
// reference back. Releasing the function releases the slot from inside the
// function's own disposal, which must not free the function twice.
TEST(RecursiveSlotLifetime, ReleasingTheFunctionReleasesItsSlotSafely) {
    RecursiveSlot slot = new_recursive_slot();
    Value f = make_function([slot](std::span<const Value> args) -> PyResult {
        int64_t n = args[0].as_int();
        if (n == 0) return Value::integer(0);
        Value next = Value::integer(n - 1);
        auto r = slot.call(std::span<const Value>(&next, 1));
        if (!r.ok()) return r;
        return Value::integer(r.value().as_int() + 1);
    });
    bind_recursive_slot(slot, f);
    Value three = Value::integer(3);
    EXPECT_EQ(call_value(f, std::span<const Value>(&three, 1)).value().as_int(), 3);
    // The function is now the only holder of the slot besides `slot` itself.
    slot = RecursiveSlot(new_recursive_slot());
    f = Value::none();  // last reference: disposes the lambda, which drops the slot
}

TEST(RecursiveSlotLifetime, CallAfterReleaseFails) {
    RecursiveSlot slot = new_recursive_slot();
    {
        Value f = make_function([](std::span<const Value>) -> PyResult { return Value::none(); });
        bind_recursive_slot(slot, f);
        EXPECT_TRUE(slot.call({}).ok());
    }
    EXPECT_EQ(slot.call({}).error(),
              PyError::unsupported("a recursive inner function called after its scope ended"));
}
