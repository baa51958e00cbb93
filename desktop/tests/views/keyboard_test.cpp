// The Tab order's step: forward and back, round both ends, from no stop.
#include <gtest/gtest.h>

#include "views/keyboard.h"

namespace qz::desktop {
namespace {

// Checks next_tab_stop on a table of stop count, current stop and signed steps.
TEST(TabOrder, NextStopGoesRoundBothEnds) {
    struct Case {
        size_t count;
        // Without a current stop, counting starts just outside the order: of 9 stops, 4 steps give
        // 3 and -2 give 7. A current beyond the end counts as none, so 12 with one step gives 0,
        // not 13 mod 9 = 4.
        std::optional<size_t> current;
        // May exceed the count: 4 - 23 = -19, and 27 more gives 8.
        int steps;
        std::optional<size_t> next;
    } cases[] = {
        {9, std::nullopt, 1, 0},  {9, std::nullopt, 4, 3},  {9, std::nullopt, -1, 8}, {9, std::nullopt, -2, 7},
        {9, 3, 1, 4},             {9, 3, -1, 2},            {9, 8, 1, 0},             {9, 0, -1, 8},
        {9, 4, -8, 5},            {9, 4, 9, 4},             {9, 4, 23, 0},            {9, 4, -23, 8},
        {9, 4, 0, 4},             {9, 12, 1, 0},            {1, 0, 1, 0},             {1, 0, -5, 0},
        {0, std::nullopt, 1, std::nullopt},                 {0, 0, -1, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(next_tab_stop(c.count, c.current, c.steps), c.next)
            << c.count << " " << (c.current ? static_cast<long>(*c.current) : -1L) << " " << c.steps;
}

}  // namespace
}  // namespace qz::desktop
