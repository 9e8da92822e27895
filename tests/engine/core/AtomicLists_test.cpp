#include "engine/core/AtomicLists.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

struct Node : AtomicLink {
    int value = 0;
};
using List = AtomicListTemplate<Node>;

// The values from first to last; checks the backward chain and the count.
std::vector<int> Values(const List& list)
{
    std::vector<int> forward, backward;
    for (Node* n = list.First(); n; n = list.Next(n)) forward.push_back(n->value);
    for (Node* n = list.Last(); n; n = list.Prev(n)) backward.insert(backward.begin(), n->value);
    EXPECT_EQ(forward, backward);
    EXPECT_EQ(list.Size(), SInt32(forward.size()));
    return forward;
}

std::array<Node, 8> MakeNodes()
{
    std::array<Node, 8> nodes;
    for (int i = 0; i < 8; ++i) nodes[i].value = i;
    return nodes;
}

// ---------------------------------------------------------------------------
// AtomicListTemplate

TEST(AtomicList, AddsAndRemovesAtBothEnds)
{
    auto n = MakeNodes();
    List list;
    EXPECT_EQ(list.RemoveFirst(), nullptr);
    EXPECT_EQ(list.RemoveLast(), nullptr);
    EXPECT_EQ(list.Size(), 0);
    EXPECT_EQ(list.First(), list.End());

    list.AddLast(&n[1]);
    list.AddLast(&n[2]);
    list.AddFirst(&n[0]);
    EXPECT_EQ(Values(list), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(list.RemoveFirst(), &n[0]);
    EXPECT_EQ(list.RemoveLast(), &n[2]);
    EXPECT_EQ(Values(list), (std::vector<int>{1}));

    EXPECT_EQ(list.Remove(&n[1]), &n[1]);
    EXPECT_EQ(list.First(), nullptr);
    EXPECT_EQ(list.Last(), nullptr);
    EXPECT_EQ(list.Size(), 0);
    EXPECT_EQ(list.RemoveFirst(), nullptr);
    EXPECT_EQ(list.Size(), 0);
}

TEST(AtomicList, RemoveJoinsTheNeighboursAndRefusesALinkNotInTheList)
{
    auto n = MakeNodes();
    List list;
    for (int i = 0; i < 4; ++i) list.AddLast(&n[i]);

    EXPECT_EQ(list.Remove(&n[2]), &n[2]);
    EXPECT_EQ(Values(list), (std::vector<int>{0, 1, 3}));
    // A removed link keeps its pointers.
    EXPECT_EQ(n[2].prev.load(), &n[1]);
    EXPECT_EQ(n[2].next.load(), &n[3]);

    // Removing it again, or a link never added, changes nothing.
    EXPECT_EQ(list.Remove(&n[2]), nullptr);
    EXPECT_EQ(list.Remove(&n[7]), nullptr);
    EXPECT_EQ(Values(list), (std::vector<int>{0, 1, 3}));

    EXPECT_EQ(list.Remove(&n[0]), &n[0]);
    EXPECT_EQ(list.Remove(&n[3]), &n[3]);
    EXPECT_EQ(Values(list), (std::vector<int>{1}));
    EXPECT_EQ(list.Remove(&n[0]), nullptr);
    EXPECT_EQ(Values(list), (std::vector<int>{1}));
}

unsigned char SameParity(const Node* a, const Node* b, void* calls)
{
    ++*static_cast<int*>(calls);
    return (a->value & 1) == (b->value & 1);
}

TEST(AtomicList, FindUsesTheSearchProcedureOrIdentity)
{
    auto n = MakeNodes();
    List list;
    list.AddLast(&n[2]);
    list.AddLast(&n[3]);
    list.AddLast(&n[5]);
    EXPECT_EQ(list.Find(&n[3]), &n[3]);
    EXPECT_EQ(list.Find(&n[7]), nullptr);  // no procedure: only the key itself
    EXPECT_TRUE(list.Holds(&n[5]));
    EXPECT_FALSE(list.Holds(&n[7]));

    int calls = 0;
    list.SetSearchProc(SameParity, &calls);
    void* refcon = nullptr;
    EXPECT_EQ(list.GetSearchProc(&refcon), &SameParity);
    EXPECT_EQ(refcon, &calls);
    EXPECT_EQ(list.Find(&n[7]), &n[3]);  // the first odd one
    EXPECT_EQ(list.Find(&n[0]), &n[2]);
    EXPECT_GT(calls, 0);
}

TEST(AtomicList, ALinkMayBeARecordThatBeginsWithOne)
{
    struct Record {
        AtomicLink link;
        int value;
    };
    Record a{{}, 1}, b{{}, 2};
    AtomicListTemplate<Record> list;
    list.AddLast(&a);
    list.AddFirst(&b);
    EXPECT_EQ(list.First(), &b);
    EXPECT_EQ(list.Next(&b), &a);
    EXPECT_EQ(list.Prev(&a), &b);
    EXPECT_EQ(list.Remove(&a), &a);
    EXPECT_EQ(list.Last(), &b);
}

// ---------------------------------------------------------------------------
// AtomicItemListTemplate

using ItemList = AtomicItemListTemplate<long>;

std::vector<long> Items(const ItemList& list)
{
    std::vector<long> v;
    for (auto* l = list.First(); l; l = list.Next(l)) v.push_back(l->item);
    return v;
}

TEST(AtomicItemList, ItemsAreAddedFoundAndRemoved)
{
    ItemList list;
    EXPECT_EQ(list.FirstItem(), 0);
    EXPECT_EQ(list.LastItem(), 0);
    EXPECT_EQ(list.RemoveItem(5), 0);

    EXPECT_EQ(list.AddItem(20), 1);
    EXPECT_EQ(list.AddLastItem(30), 1);
    EXPECT_EQ(list.AddFirstItem(10), 1);
    EXPECT_EQ(Items(list), (std::vector<long>{10, 20, 30}));
    EXPECT_EQ(list.Size(), 3);
    EXPECT_EQ(list.FirstItem(), 10);
    EXPECT_EQ(list.LastItem(), 30);
    EXPECT_EQ(list.FindItem(20), 20);
    EXPECT_EQ(list.FindItem(25), 0);

    struct Case {
        long item, next, prev;
    };
    for (const Case& c : {Case{10, 20, 0}, Case{20, 30, 10}, Case{30, 0, 20}, Case{99, 0, 0}}) {
        SCOPED_TRACE(c.item);
        EXPECT_EQ(list.NextItem(c.item), c.next);
        EXPECT_EQ(list.PrevItem(c.item), c.prev);
    }

    EXPECT_EQ(list.RemoveItem(20), 1);
    EXPECT_EQ(list.RemoveItem(20), 0);
    EXPECT_EQ(Items(list), (std::vector<long>{10, 30}));
}

unsigned char SameTens(long a, long b, void* refcon) { return a / *static_cast<long*>(refcon) == b / 10; }

TEST(AtomicItemList, AnItemProcedureDecidesWhatMatches)
{
    long divisor = 10;
    ItemList list(SameTens, &divisor);
    list.AddItem(11);
    list.AddItem(25);
    EXPECT_EQ(list.FindItem(27), 25);
    EXPECT_EQ(list.NextItem(19), 25);
    EXPECT_EQ(list.RemoveItem(13), 1);
    EXPECT_EQ(Items(list), (std::vector<long>{25}));

    list.SetSearchItemProc(nullptr, nullptr);  // back to equality
    EXPECT_EQ(list.FindItem(27), 0);
    EXPECT_EQ(list.FindItem(25), 25);
}

TEST(AtomicItemList, ConversionsBetweenItemsAndLinks)
{
    ItemList list;
    list.AddItem(7);
    ItemList::Link* link = list.First();
    EXPECT_EQ(ItemList::ItemToLink(&link->item), link);
    EXPECT_EQ(ItemList::ToLink(&link->item), link);
    EXPECT_EQ(ItemList::ToItem(link), &link->item);
    EXPECT_EQ(reinterpret_cast<char*>(&link->item) - reinterpret_cast<char*>(link), std::ptrdiff_t(sizeof(AtomicLink)));
}

TEST(AtomicItemList, TheListOwnsItsLinks)
{
    long before = mac::LiveBlockCount();
    {
        ItemList list;
        for (long i = 1; i <= 5; ++i) list.AddItem(i);
        EXPECT_EQ(mac::LiveBlockCount(), before + 5);
        list.RemoveItem(3);
        EXPECT_EQ(mac::LiveBlockCount(), before + 4);
    }
    EXPECT_EQ(mac::LiveBlockCount(), before);
}

// ---------------------------------------------------------------------------
// Atomic operations, on the system's atomics and on the compare-and-store path

class AtomicOps : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override { UseOTAtomicity(GetParam()); }
    void TearDown() override { IsOpenTransportAvailable(); }
};

TEST_P(AtomicOps, Bits)
{
    UInt8 byte = 0x10;
    EXPECT_EQ(AtomicSetBit(&byte, 0), 0);
    EXPECT_EQ(AtomicSetBit(&byte, 0), 1);
    EXPECT_EQ(AtomicSetBit(&byte, 7), 0);
    EXPECT_EQ(byte, 0x91);
    EXPECT_EQ(AtomicTestBit(&byte, 4), 1);
    EXPECT_EQ(AtomicTestBit(&byte, 5), 0);
    EXPECT_EQ(AtomicClearBit(&byte, 4), 1);
    EXPECT_EQ(AtomicClearBit(&byte, 4), 0);
    EXPECT_EQ(byte, 0x81);
    // Numbers past the byte name no bit of it.
    EXPECT_EQ(AtomicSetBit(&byte, 8), 0);
    EXPECT_EQ(AtomicClearBit(&byte, 32), 0);
    EXPECT_EQ(AtomicTestBit(&byte, 9), 0);
    EXPECT_EQ(byte, 0x81);
}

TEST_P(AtomicOps, AddsReturnTheNewValueAndWrap)
{
    SInt8 b = 127;
    EXPECT_EQ(AtomicAdd8(1, &b), -128);
    EXPECT_EQ(b, -128);
    EXPECT_EQ(AtomicAdd8(-1, &b), 127);
    EXPECT_EQ(AtomicAdd8(256 + 3, &b), -126);  // the delta is taken modulo 2^8

    SInt16 s = 32767;
    EXPECT_EQ(AtomicAdd16(1, &s), -32768);
    EXPECT_EQ(AtomicAdd16(-2, &s), 32766);
    UInt16 u = 65535;
    EXPECT_EQ(AtomicAdd16(0, &u), -1);  // sign-extended

    SInt32 l = 0x7FFFFFFF;
    EXPECT_EQ(AtomicAdd32(1, &l), SInt32(0x80000000));
    EXPECT_EQ(AtomicAdd32(-5, &l), 0x7FFFFFFB);
}

TEST_P(AtomicOps, CompareAndSwapStoresOnlyOverTheExpectedValue)
{
    UInt32 w = 5;
    EXPECT_EQ(AtomicCompareAndSwap32(4, 9, &w), 0);
    EXPECT_EQ(w, 5u);
    EXPECT_EQ(AtomicCompareAndSwap32(5, 9, &w), 1);
    EXPECT_EQ(w, 9u);

    UInt16 h = 0xBEEF;
    EXPECT_EQ(AtomicCompareAndSwap16(0xBEEE, 1, &h), 0);
    EXPECT_EQ(AtomicCompareAndSwap16(0xBEEF, 0x1234, &h), 1);
    EXPECT_EQ(h, 0x1234);

    UInt8 c = 200;
    EXPECT_EQ(AtomicCompareAndSwap8(201, 0, &c), 0);
    EXPECT_EQ(AtomicCompareAndSwap8(200, 7, &c), 1);
    EXPECT_EQ(c, 7);

    int x = 0, y = 0;
    void* p = &x;
    EXPECT_EQ(AtomicCompareAndSwapPtr(&y, nullptr, &p), 0);
    EXPECT_EQ(p, &x);
    EXPECT_EQ(AtomicCompareAndSwapPtr(&x, &y, &p), 1);
    EXPECT_EQ(p, &y);
}

TEST_P(AtomicOps, LockByte)
{
    UInt8 lock = 0;
    EXPECT_EQ(AtomicAcquireLock(&lock), 1);
    EXPECT_EQ(AtomicAcquireLock(&lock), 0);
    AtomicClearLock(&lock);
    EXPECT_EQ(lock, 0);
    EXPECT_EQ(AtomicAcquireLock(&lock), 1);
}

INSTANTIATE_TEST_SUITE_P(AtomicPaths, AtomicOps, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "SystemAtomics" : "CompareAndStore"; });

TEST(AtomicOpsFlag, TheAvailabilityTestAlwaysAnswersYes)
{
    UseOTAtomicity(0);
    EXPECT_EQ(gHasOT.load(), 0);
    EXPECT_EQ(IsOpenTransportAvailable(), 1);
    EXPECT_EQ(gHasOT.load(), 1);
}

TEST(AtomicOpsError, TheFirstReportWinsUntilCollected)
{
    ReportAtomicError(-1, "Sound.cpp"_p, 10);
    ReportAtomicError(-2, "Keys.cpp"_p, 20);
    SInt32 code = 0, line = 0;
    Str255 file;
    ASSERT_EQ(AtomicError(&code, file, &line), 1);
    EXPECT_EQ(code, -1);
    EXPECT_EQ(line, 10);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(file + 1), file[0]), "Sound.cpp");
    EXPECT_EQ(AtomicError(&code, file, &line), 0);

    ReportAtomicError(-3, nullptr, 30);
    EXPECT_EQ(AtomicError(nullptr, nullptr, &line), 1);
    EXPECT_EQ(line, 30);
}

// ---------------------------------------------------------------------------
// Two threads. These run under ThreadSanitizer in CI.

// The main thread builds an item list and keeps adding and removing items,
// as the game does with its voices, while a second thread reads it as the
// sound callback does: whole walks holding the list's region, and single reads.
TEST(AtomicListThreads, OwnerChangesWhileAnotherThreadReads)
{
    constexpr long kItems = 16;
    constexpr int kRounds = 4000;
    ItemList list;
    for (long i = 1; i <= kItems; ++i) list.AddItem(i);

    std::atomic<bool> stop{false};
    std::atomic<int> walks{0}, badWalks{0}, badItems{0};
    std::thread reader([&] {
        while (!stop.load()) {
            {
                RegionLock hold(list.Region());
                SInt32 seen = 0;
                for (auto* l = list.First(); l; l = list.Next(l)) {
                    if (l->item < 1 || l->item > kItems) badItems++;
                    ++seen;
                }
                if (seen != list.Size()) badWalks++;
            }
            long first = list.FirstItem();
            if (first < 0 || first > kItems) badItems++;
            long next = list.NextItem(first);
            if (next < 0 || next > kItems) badItems++;
            walks++;
        }
    });

    while (walks.load() == 0) std::this_thread::yield();  // let the reader get going
    for (int round = 0; round < kRounds; ++round) {
        long item = round % kItems + 1;
        ASSERT_EQ(list.RemoveItem(item), 1);
        if (round & 1)
            list.AddFirstItem(item);
        else
            list.AddLastItem(item);
        // The owner's own reads take no lock.
        EXPECT_EQ(list.FindItem(item), item);
    }
    while (walks.load() < 10) std::this_thread::yield();
    stop = true;
    reader.join();

    EXPECT_EQ(badWalks.load(), 0);
    EXPECT_EQ(badItems.load(), 0);
    EXPECT_EQ(list.Size(), kItems);
}

// Another thread changes a list while the thread that built it reads without
// locking: the reads see only links of the list.
TEST(AtomicListThreads, AnotherThreadChangesWhileTheOwnerReads)
{
    constexpr int kNodes = 32;
    constexpr int kRounds = 4000;
    std::array<Node, kNodes> nodes;
    List list;
    for (int i = 0; i < kNodes; ++i) {
        nodes[i].value = i;
        list.AddLast(&nodes[i]);
    }
    auto known = [&](const Node* n) { return n >= &nodes[0] && n <= &nodes[kNodes - 1]; };

    std::atomic<bool> reading{false}, done{false};
    std::thread writer([&] {
        while (!reading.load()) std::this_thread::yield();
        for (int round = 0; round < kRounds; ++round) {
            if (Node* n = (round & 1) ? list.RemoveFirst() : list.RemoveLast()) {
                if (round & 2)
                    list.AddFirst(n);
                else
                    list.AddLast(n);
            }
            Node* inner = &nodes[round % kNodes];
            if (list.Remove(inner)) list.AddLast(inner);
        }
        done = true;
    });

    // A walk can meet its link again when the writer moves that link ahead
    // of it, so the test caps the steps of each walk.
    constexpr int kMaxSteps = 1000;
    int badLinks = 0, walks = 0;
    while (!done.load() || walks < 10) {
        int steps = 0;
        for (Node* n = list.First(); n && steps < kMaxSteps; n = list.Next(n), ++steps)
            if (!known(n)) badLinks++;
        steps = 0;
        for (Node* n = list.Last(); n && steps < kMaxSteps; n = list.Prev(n), ++steps)
            if (!known(n)) badLinks++;
        SInt32 size = list.Size();
        if (size < kNodes - 2 || size > kNodes) badLinks++;
        ++walks;
        reading = true;
    }
    writer.join();

    EXPECT_EQ(badLinks, 0);
    std::vector<int> values = Values(list);
    std::sort(values.begin(), values.end());
    for (int i = 0; i < kNodes; ++i) EXPECT_EQ(values[i], i);
}

// Counters and bits changed from two threads at once lose no update, on
// either path.
TEST(AtomicListThreads, CountersAndBitsLoseNoUpdate)
{
    constexpr int kRounds = 20000;
    for (bool hardware : {true, false}) {
        SCOPED_TRACE(hardware ? "system atomics" : "compare-and-store");
        UseOTAtomicity(hardware);
        SInt32 total32 = 0;
        SInt16 total16 = 0;
        UInt8 total8 = 0;
        UInt32 swapped = 0;
        UInt8 bits = 0;
        UInt8 lock = 0;
        long guarded = 0;  // a plain counter, changed only while holding the lock byte

        auto work = [&](UInt32 bit, int* wrong) {
            for (int i = 0; i < kRounds; ++i) {
                AtomicAdd32(1, &total32);
                AtomicAdd16(1, &total16);
                AtomicAdd8(1, &total8);
                for (;;) {
                    UInt32 old = std::atomic_ref<UInt32>(swapped).load();
                    if (AtomicCompareAndSwap32(old, old + 1, &swapped)) break;
                }
                if (AtomicSetBit(&bits, bit) != 0) ++*wrong;
                if (AtomicClearBit(&bits, bit) != 1) ++*wrong;
                while (!AtomicAcquireLock(&lock)) std::this_thread::yield();
                ++guarded;
                AtomicClearLock(&lock);
            }
        };
        int wrongA = 0, wrongB = 0;
        std::thread other(work, 1, &wrongB);
        work(0, &wrongA);
        other.join();

        EXPECT_EQ(total32, 2 * kRounds);
        EXPECT_EQ(total16, SInt16(2 * kRounds));
        EXPECT_EQ(total8, UInt8(2 * kRounds));
        EXPECT_EQ(swapped, UInt32(2 * kRounds));
        EXPECT_EQ(guarded, 2 * kRounds);
        EXPECT_EQ(bits, 0);
        EXPECT_EQ(wrongA + wrongB, 0);
    }
    IsOpenTransportAvailable();
}

}  // namespace
