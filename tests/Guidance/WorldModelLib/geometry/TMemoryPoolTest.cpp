#include "TMemoryPool.h"

#include <gtest/gtest.h>

#include <cstring>

TEST(TMemoryPoolTest, ABlockHandsOutAtMostOneByteLessThanItsSize)
{
    TMemoryPool pool;
    EXPECT_EQ(pool.BlockCount(), 1);
    EXPECT_EQ(pool.AllocatedBytes(), 16384);

    EXPECT_NE(pool.Allocate(16383), nullptr);
    EXPECT_EQ(pool.BlockCount(), 1);
    EXPECT_EQ(pool.UsedBytes(), 16383);

    TMemoryPool other;
    EXPECT_EQ(other.Allocate(16384), nullptr);
    EXPECT_EQ(other.UsedBytes(), 0);
    EXPECT_EQ(other.BlockCount(), 1);
}

TEST(TMemoryPoolTest, RequestsArePackedBackToBackAndOverflowIntoANewBlock)
{
    TMemoryPool pool;
    char *first = static_cast<char *>(pool.Allocate(16380));
    ASSERT_NE(first, nullptr);
    // No rounding: the next request starts right after the last.
    char *second = static_cast<char *>(pool.Allocate(3));
    EXPECT_EQ(second, first + 16380);
    EXPECT_EQ(pool.BlockCount(), 1);

    // 16383 + 1 is not strictly below the block size.
    char *third = static_cast<char *>(pool.Allocate(1));
    ASSERT_NE(third, nullptr);
    EXPECT_EQ(pool.BlockCount(), 2);
    EXPECT_EQ(pool.AllocatedBytes(), 32768);
    EXPECT_EQ(pool.UsedBytes(), 16384);

    // Every piece is usable memory of its own.
    std::memset(first, 0x11, 16380);
    std::memset(second, 0x22, 3);
    *third = 0x33;
    EXPECT_EQ(first[16379], 0x11);
    EXPECT_EQ(second[0], 0x22);
}

TEST(TMemoryPoolTest, BlockWithTooLittleRoomIsLeftBehind)
{
    TMemoryPool pool;
    ASSERT_NE(pool.Allocate(16380), nullptr);
    EXPECT_NE(pool.Allocate(4), nullptr);
    EXPECT_EQ(pool.BlockCount(), 2);
    EXPECT_EQ(pool.AllocatedBytes(), 32768);
    // The new block is the one in use; the three bytes left in the old one stay unused.
    EXPECT_NE(pool.Allocate(3), nullptr);
    EXPECT_EQ(pool.BlockCount(), 2);
    EXPECT_EQ(pool.UsedBytes(), 16387);
}

TEST(TMemoryPoolTest, ClearLeavesNoBlockUntilTheNextRequest)
{
    TMemoryPool pool;
    ASSERT_NE(pool.Allocate(10000), nullptr);
    ASSERT_NE(pool.Allocate(10000), nullptr);
    pool.Clear();
    EXPECT_EQ(pool.BlockCount(), 0);
    EXPECT_EQ(pool.AllocatedBytes(), 0);
    EXPECT_EQ(pool.UsedBytes(), 0);

    EXPECT_NE(pool.Allocate(8), nullptr);
    EXPECT_EQ(pool.BlockCount(), 1);
    EXPECT_EQ(pool.AllocatedBytes(), 16384);
    EXPECT_EQ(pool.UsedBytes(), 8);

    EXPECT_TRUE(pool.AddBlock());
    EXPECT_EQ(pool.BlockCount(), 2);
}
