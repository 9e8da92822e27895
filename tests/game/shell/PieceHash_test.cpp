#include "game/shell/PieceHash.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct Rule {
    UInt16 a, b, c;
};

// The merges the stair code relies on.
constexpr Rule kRules[] = {
    {124, 635, 126},   {123, 636, 121},   {125, 379, 127},   {122, 380, 120},   {125, 635, 634},
    {122, 636, 637},   {1044, 123, 1912}, {276, 379, 1400},  {20, 635, 1656},   {1044, 124, 1913},
    {276, 380, 1401},  {20, 636, 1657},   {379, 2936, 2944}, {380, 2936, 2945},
};

class PieceHash : public ::testing::Test {
protected:
    static void SetUpTestSuite() { SetupPieceHash(); }
};

TEST_F(PieceHash, TableAsBuilt)
{
    EXPECT_EQ(pieceHASH.Count(), 14);
    EXPECT_EQ(pieceHASH.Length(), 257u);
    const unsigned char* name = pieceHASH.Name();
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(name + 1), name[0]), "(unnamed HashTableTemplate)");
}

TEST_F(PieceHash, EveryRuleFoundInEitherOrder)
{
    for (const Rule& r : kRules) {
        SCOPED_TRACE(testing::Message() << r.a << " + " << r.b);
        const HashLink* forward = FindHashPiece(r.a, r.b);
        const HashLink* backward = FindHashPiece(r.b, r.a);
        ASSERT_NE(forward, nullptr);
        EXPECT_EQ(forward, backward);
        EXPECT_EQ(forward->c, r.c);
    }
}

TEST_F(PieceHash, PairsWithoutARuleFindNothing)
{
    // A stair over an empty cell; a stair over itself; a pair that shares
    // the sum (and so the bucket) of rules 1 and 2; pieces of two rules
    // crossed; a rule's result taken as a key.
    const Rule none[] = {{0, 635, 0}, {635, 635, 0}, {125, 634, 0}, {124, 636, 0}, {126, 635, 0}, {381, 2936, 0}};
    for (const Rule& r : none) EXPECT_EQ(FindHashPiece(r.a, r.b), nullptr) << r.a << " + " << r.b;
}

TEST_F(PieceHash, ARepeatedPairKeepsItsFirstRule)
{
    AddHashPiece(635, 124, 999, 0);
    SetupPieceHash();
    EXPECT_EQ(pieceHASH.Count(), 14);
    EXPECT_EQ(FindHashPiece(124, 635)->c, 126);
}

TEST(PieceHashProcs, SymmetricKey)
{
    HashLink x, y;
    x.a = 379, x.b = 2936;
    y.a = 2936, y.b = 379;
    EXPECT_EQ(HashProc(&x, nullptr), HashProc(&y, nullptr));
    EXPECT_EQ(HashProc(&x, nullptr), UInt32(379 + 2936) * 1234577u);
    EXPECT_EQ(CompProc(&x, &y, nullptr), 1);
    y.a = 380;
    EXPECT_EQ(CompProc(&x, &y, nullptr), 0);
    // The product wraps in 32 bits: (65535 + 65535) x 1234577 mod 2^32.
    x.a = x.b = 0xFFFF;
    EXPECT_EQ(HashProc(&x, nullptr), UInt32(UInt64(0x1FFFE) * 1234577u));
}

}  // namespace
