/*
 * Runs the heap functions by name through call_heapq and checks pop order, the exact list layout
 * and the errors. The heap is an ordinary list value: call copies its arguments into a vector, yet
 * pushes and pops show up in the list the test holds. Each test therefore keeps one list and
 * passes it to a series of calls.
 */
#include "runtime/heapq.h"

#include "containers_test_util.h"

using namespace qz::rt;
using namespace qz::rt::testutil;

namespace {
PyResult call(const char* name, std::initializer_list<Value> args) {
    std::vector<Value> a(args);
    return call_heapq(name, a);
}
}  // namespace

TEST(Heapq, PushPopOrderWithEqualItems) {
    // 1 and 1.0 compare equal, and sifting up stops at an equal parent, so the earlier 1 stays on
    // top and pops first.
    Value h = L({});
    for (Value v : {I(5), I(1), I(3), F(1.0)}) ASSERT_TRUE(call("heappush", {h, v}).ok());
    std::string out;
    for (int i = 0; i < 4; ++i) out += R_(call("heappop", {h})) + " ";
    EXPECT_EQ(out, "1 1.0 3 5 ");

    // Tuples compare item by item, so the two that start with 2 are ordered by their letters.
    Value t = L({});
    for (Value v : {T({I(2), S("b")}), T({I(1), S("z")}), T({I(2), S("a")})}) ASSERT_TRUE(call("heappush", {t, v}).ok());
    out.clear();
    for (int i = 0; i < 3; ++i) out += R_(call("heappop", {t})) + " ";
    EXPECT_EQ(out, "(1, 'z') (2, 'a') (2, 'b') ");
}

TEST(Heapq, Heapify) {
    Value h = L({I(5), I(4), I(3), I(2), I(1)});
    EXPECT_EQ(R_(call("heapify", {h})), "None");
    // The layout is pinned, not just the heap property. 4 first swaps with its smaller child 1,
    // giving [5, 1, 3, 2, 4]; then 5 sinks below 1 and 2.
    EXPECT_EQ(R_(h), "[1, 2, 3, 5, 4]");
    EXPECT_EQ(R_(call("heappop", {h})), "1");
    EXPECT_EQ(R_(h), "[2, 4, 3, 5]");
    // A larger heap pops in sorted order.
    std::vector<Value> items;
    // 101 is prime, so i * 37 modulo 101 gives 100 different values in mixed order.
    for (int i = 0; i < 100; ++i) items.push_back(I((i * 37) % 101));
    Value big = new_list(items);
    ASSERT_TRUE(call("heapify", {big}).ok());
    int64_t prev = -1;
    for (int i = 0; i < 100; ++i) {
        auto r = call("heappop", {big});
        ASSERT_TRUE(r.ok());
        EXPECT_LE(prev, r.value().as_int());
        prev = r.value().as_int();
    }
}

TEST(Heapq, Errors) {
    EXPECT_TRUE(Fails(call("heappop", {L({})}), PyError::other("IndexError: index out of range")));
    EXPECT_TRUE(Fails(call("heappop", {T({I(1)})}), PyError::type("heap argument must be a list")));
    // The list check comes before the name lookup, so an unknown name with a bad heap reports the
    // heap.
    EXPECT_TRUE(Fails(call("nosuch", {I(1)}), PyError::type("heap argument must be a list")));
    // An argument too many is reported like a function that isn't supported.
    EXPECT_TRUE(Fails(call("heappop", {L({I(1)}), I(2)}), PyError::unsupported("heapq.heappop")));
    EXPECT_TRUE(Fails(call("heapreplace", {L({I(1)}), I(2)}), PyError::unsupported("heapq.heapreplace")));
    Value h = L({I(1), I(2)});
    EXPECT_TRUE(Fails(call("heappush", {h, S("x")}), PyError::type("'<' not supported")));
    EXPECT_EQ(h.as_list().items.size(), 3u);  // the pushed item stays
}
