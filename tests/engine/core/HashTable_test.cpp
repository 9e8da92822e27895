#include "engine/core/HashTable.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

namespace {

struct Entry : AtomicLink {
    UInt32 key = 0;
    int tag = 0;
};

UInt32 KeyHash(const Entry* e, void*) { return e->key; }
unsigned char SameKey(const Entry* a, const Entry* b, void* refcon)
{
    if (refcon) ++*static_cast<int*>(refcon);
    return a->key == b->key;
}

using Table = HashTableTemplate<Entry>;

// Links that stay put while a table points at them.
struct Links {
    std::deque<Entry> store;
    Entry* Make(UInt32 key, int tag = 0)
    {
        store.emplace_back();
        store.back().key = key;
        store.back().tag = tag;
        return &store.back();
    }
};

std::vector<UInt32> WalkKeys(const Table& t)
{
    std::vector<UInt32> keys;
    for (Entry* e = t.First(); e; e = t.Next(e)) keys.push_back(e->key);
    return keys;
}

TEST(Primes, IsPrimeAndFindPrime)
{
    struct Case {
        UInt32 n;
        bool prime;
        UInt32 next;
    };
    const Case cases[] = {
        {0, false, 2},    {1, false, 2},      {2, true, 2},       {3, true, 3},          {4, false, 5},
        {9, false, 11},   {25, false, 29},    {49, false, 53},    {97, true, 97},        {100, false, 101},
        {257, true, 257}, {1000, false, 1009}, {65536, false, 65537}, {4294967291u, true, 4294967291u},
        // Nothing of 32 bits is prime above 4294967291: the search stops there.
        {4294967292u, false, 4294967291u}, {4294967295u, false, 4294967291u},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.n);
        EXPECT_EQ(IsPrime(c.n), c.prime);
        EXPECT_EQ(FindPrime(c.n), c.next);
    }
}

TEST(HashTable, BucketCountComesFromTheSize)
{
    struct Case {
        SInt32 size;
        UInt32 buckets;
        unsigned char result;
    };
    const Case cases[] = {{0, 2, 1}, {1, 1, 1}, {2, 2, 1}, {100, 101, 1}, {1000, 1009, 1},
                          // Too many buckets to make: the table falls back to 2.
                          {-1, 2, 0}};
    Links links;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        Table t(KeyHash, nullptr, SameKey, nullptr, 7, 0, "Table"_p);
        EXPECT_EQ(t.Initialize(c.size), c.result);
        EXPECT_EQ(t.Length(), c.buckets);
        for (UInt32 k = 0; k < 20; ++k) EXPECT_EQ(t.Add(links.Make(k)), 1);
        EXPECT_EQ(t.Length(), c.buckets);
        EXPECT_EQ(t.Count(), 20);
        EXPECT_EQ(WalkKeys(t).size(), 20u);
    }
}

TEST(HashTable, IterationRunsInBucketOrderNewestFirst)
{
    // Buckets of 101 from (key x 16777259 + 10000019) mod 2^32 mod 101:
    // 0 -> 9, 1 -> 57, 2 -> 4, 100 -> 62, 101 -> 9, 1000 -> 32, 123456789 -> 62,
    // 0xFFFFFFFF -> 29, 4000000000 -> 19, 77 -> 69, 5 -> 47, 55 -> 23.
    Links links;
    Table t(KeyHash, nullptr, SameKey, nullptr, 100, 0, "pieceHASH"_p);
    for (UInt32 k : {0u, 1u, 2u, 100u, 101u, 1000u, 123456789u, 0xFFFFFFFFu, 4000000000u, 77u, 5u, 55u})
        ASSERT_EQ(t.Add(links.Make(k)), 1);
    EXPECT_EQ(WalkKeys(t), (std::vector<UInt32>{2, 101, 0, 4000000000u, 55, 0xFFFFFFFFu, 1000, 5, 1, 123456789,
                                                100, 77}));

    Table empty(KeyHash, nullptr, SameKey, nullptr, 100, 0, "Empty"_p);
    EXPECT_EQ(empty.First(), nullptr);
}

TEST(HashTable, DuplicatesAreRefusedUnlessAllowed)
{
    Links links;
    int comparisons = 0;
    Table unique(KeyHash, nullptr, SameKey, &comparisons, 13, 0, "pixmapLIST"_p);
    Entry* a = links.Make(42, 1);
    Entry* b = links.Make(42, 2);
    EXPECT_EQ(unique.Add(a), 1);
    EXPECT_EQ(unique.Add(b), 0);
    EXPECT_EQ(unique.Count(), 1);
    EXPECT_EQ(unique.Find(b), a);
    EXPECT_GT(comparisons, 0);  // the comparison's refcon reaches it

    Table many(KeyHash, nullptr, SameKey, nullptr, 13, 1, "Many"_p);
    Entry* c = links.Make(42, 3);
    Entry* d = links.Make(42, 4);
    EXPECT_EQ(many.Add(c), 1);
    EXPECT_EQ(many.Add(d), 1);
    EXPECT_EQ(many.Count(), 2);
    EXPECT_EQ(many.Find(c), d);  // the newer link is first in the bucket
}

TEST(HashTable, FindWithoutAComparisonMatchesOnlyTheLinkItself)
{
    Links links;
    Table t(KeyHash, nullptr, nullptr, nullptr, 13, 1, "Identity"_p);
    Entry* in = links.Make(9);
    Entry* twin = links.Make(9);
    t.Add(in);
    EXPECT_EQ(t.Find(in), in);
    EXPECT_EQ(t.Find(twin), nullptr);
    EXPECT_FALSE(t.Contains(twin));
}

TEST(HashTable, RemoveTakesOutOnlyALinkThatIsInTheTable)
{
    Links links;
    Table t(KeyHash, nullptr, SameKey, nullptr, 1, 0, "One bucket"_p);
    Entry* a = links.Make(1);
    Entry* b = links.Make(2);
    Entry* c = links.Make(3);
    t.Add(a);
    t.Add(b);
    t.Add(c);

    // An equal link that is not in the table is not removed in its place,
    // and the bucket stays intact.
    Entry* twin = links.Make(2);
    EXPECT_EQ(t.Remove(twin), 0);
    EXPECT_EQ(t.Count(), 3);
    EXPECT_EQ(WalkKeys(t), (std::vector<UInt32>{3, 2, 1}));

    EXPECT_EQ(t.Remove(b), 1);
    EXPECT_EQ(t.Count(), 2);
    EXPECT_EQ(WalkKeys(t), (std::vector<UInt32>{3, 1}));
    EXPECT_EQ(t.Remove(b), 0);
    EXPECT_EQ(t.Count(), 2);

    EXPECT_EQ(t.Remove(c), 1);
    EXPECT_EQ(t.Remove(a), 1);
    EXPECT_EQ(t.First(), nullptr);
    EXPECT_EQ(t.Count(), 0);
}

TEST(HashTable, InitializeForgetsTheLinksAndKeepsTheComparison)
{
    Links links;
    Table t(KeyHash, nullptr, SameKey, nullptr, 13, 0, "Table"_p);
    t.Add(links.Make(5));
    EXPECT_EQ(t.Initialize(30), 1);
    EXPECT_EQ(t.Length(), 31u);
    EXPECT_EQ(t.Count(), 0);
    EXPECT_EQ(t.First(), nullptr);

    Entry* a = links.Make(5);
    t.Add(a);
    EXPECT_EQ(t.Find(links.Make(5)), a);  // still compared by key
    EXPECT_EQ(t.Add(links.Make(5)), 0);
}

TEST(HashTable, NameIsCutTo31Characters)
{
    Table t(KeyHash, nullptr, SameKey, nullptr, 3, 0, "A name that is longer than thirty-one characters"_p);
    EXPECT_EQ(t.Name()[0], 31);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(t.Name() + 1), 31), "A name that is longer than thir");
}

}  // namespace
