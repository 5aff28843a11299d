// Where each rack position lies on the table.
#include "support/GlmPrint.h"

#include "table/InitAllBalls.h"

#include <gtest/gtest.h>

namespace {

using platform::testing::near;
using pool::InitAllBalls;

// Rows are numbered from 1. The triangle's five rows add up to 15 places and the diamond's to 9,
// so the diamond narrows again after row 3.
TEST(RackLayout, RowsHoldATriangleOrADiamond)
{
    const int triangle[] = {1, 2, 3, 4, 5};
    const int diamond[] = {1, 2, 3, 2, 1};
    for (int row = 1; row <= 5; ++row) {
        SCOPED_TRACE(row);
        EXPECT_EQ(InitAllBalls::rowCount(row, false), triangle[row - 1]);
        EXPECT_EQ(InitAllBalls::rowCount(row, true), diamond[row - 1]);
    }
}

// Positions count from 0 at the single-ball row. Rows lie 1.1 apart in z and balls 1.1 apart in x,
// centred on x = 0. Position 6 opens row 4 in both layouts: with four balls it starts at -1.65,
// with two at -0.55.
TEST(RackLayout, PositionsRunRowByRowFromMinusX)
{
    struct Case {
        int position;
        bool nineBall;
        glm::vec3 at;
    };
    const Case cases[] = {
        {0, false, {0.0f, 0.98f, 5.8f}},   {1, false, {-0.55f, 0.98f, 6.9f}}, {2, false, {0.55f, 0.98f, 6.9f}},
        {4, false, {0.0f, 0.98f, 8.0f}},   {6, false, {-1.65f, 0.98f, 9.1f}}, {10, false, {-2.2f, 0.98f, 10.2f}},
        {14, false, {2.2f, 0.98f, 10.2f}}, {4, true, {0.0f, 0.98f, 8.0f}},    {6, true, {-0.55f, 0.98f, 9.1f}},
        {7, true, {0.55f, 0.98f, 9.1f}},   {8, true, {0.0f, 0.98f, 10.2f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "position " << c.position << (c.nineBall ? " nine-ball" : " eight-ball"));
        EXPECT_TRUE(near(InitAllBalls::rackPosition(c.position, c.nineBall), c.at, 1e-5f));
    }
}

}  // namespace
