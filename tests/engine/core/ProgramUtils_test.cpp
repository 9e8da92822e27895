#include "engine/core/ProgramUtils.h"

#include <gtest/gtest.h>

#include <set>

namespace {

class Random : public ::testing::Test {
protected:
    void SetUp() override { saved = mainSEED; }
    void TearDown() override { mainSEED = saved; }
    UInt32 saved = 0;
};

TEST_F(Random, SequenceIsThatOfThe32BitGenerator)
{
    mainSEED = 0;
    const SInt32 expected[] = {65089, 114664108, 119281842, 176870793, 94736675};
    for (SInt32 v : expected) EXPECT_EQ(SubRandom(), v);

    // All bits set: the product's low 32 bits stay unsigned.
    mainSEED = 4294967295u;
    EXPECT_EQ(SubRandom(), 103000755);

    UInt32 own = 0;
    EXPECT_EQ(SubRandom_Seed(&own), 65089);
    EXPECT_EQ(own, 65089u);
}

TEST_F(Random, ValuesStayInTheGeneratorsRange)
{
    mainSEED = 12345;
    for (int i = 0; i < 10000; ++i) {
        SInt32 v = SubRandom();
        ASSERT_GE(v, 65089);
        ASSERT_LE(v, 199669847);
    }
}

TEST_F(Random, RandomRangeQuirks)
{
    mainSEED = 77;
    EXPECT_EQ(RandomRange(5, 5), 5);
    EXPECT_EQ(mainSEED, 77u);  // equal bounds draw nothing

    EXPECT_EQ(RandomRange(0, 1), 0);
    EXPECT_NE(mainSEED, 77u);  // but a one-value range still draws

    // high below low: the difference is taken as a huge unsigned number, so
    // the whole generator value is added to low.
    mainSEED = 0;
    EXPECT_EQ(RandomRange(5, 3), 5 + 65089);

    mainSEED = 99;
    for (int i = 0; i < 1000; ++i) {
        SInt32 v = RandomRange(-3, 4);
        ASSERT_GE(v, -3);
        ASSERT_LE(v, 3);
    }
}

TEST_F(Random, RandomBitPicksOnlySetBits)
{
    UInt32 before = mainSEED;
    EXPECT_EQ(RandomBit(0), -1);
    EXPECT_EQ(mainSEED, before);

    std::set<int> seen;
    for (int i = 0; i < 200; ++i) seen.insert(RandomBit(10));
    EXPECT_EQ(seen, (std::set<int>{1, 3}));
    EXPECT_EQ(RandomBit(0x80000000u), 31);
}

TEST_F(Random, RandomBitsKeepsTheAskedNumber)
{
    EXPECT_EQ(RandomBits(0, 3), 0u);
    EXPECT_EQ(RandomBits(0xFF, 0), 0u);
    EXPECT_EQ(RandomBits(0xFF, -1), 0u);
    UInt32 before = mainSEED;
    EXPECT_EQ(RandomBits(0x0F, 4), 0x0Fu);  // already few enough: no draw
    EXPECT_EQ(RandomBits(0x0F, 9), 0x0Fu);
    EXPECT_EQ(mainSEED, before);
    for (int i = 0; i < 50; ++i) {
        unsigned r = RandomBits(0xF0F0, 3);
        EXPECT_EQ(__builtin_popcount(r), 3);
        EXPECT_EQ(r & ~0xF0F0u, 0u);
    }
}

TEST_F(Random, DistributeNumSpreadsTheRemainder)
{
    int out[4] = {-1, -1, -1, -1};
    EXPECT_EQ(DistributeNum(7, 7, out, 3), 3);
    std::multiset<int> shares(out, out + 3);
    EXPECT_EQ(shares, (std::multiset<int>{2, 2, 3}));

    EXPECT_EQ(DistributeNum(0b1010, 4, out, 4), 4);
    EXPECT_EQ(out[0], 0);
    EXPECT_EQ(out[1], 2);
    EXPECT_EQ(out[2], 0);
    EXPECT_EQ(out[3], 2);

    EXPECT_EQ(DistributeNum(0, 5, out, 2), 2);
    EXPECT_EQ(out[0], 0);
    EXPECT_EQ(out[1], 0);
    EXPECT_EQ(DistributeNum(1, 5, out, -1), 0);
}

}  // namespace
