#include "engine/core/Templates.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Reporter.h"

namespace {

std::string PName(const unsigned char* p) { return std::string(reinterpret_cast<const char*>(p + 1), p[0]); }

template <typename T>
std::vector<T> Contents(const Array<T>& a)
{
    std::vector<T> v;
    for (UInt32 i = 0; i < a.Size(); ++i) v.push_back(a[i]);
    return v;
}

Array<short> Make(std::initializer_list<short> values)
{
    Array<short> a(UInt32(values.size()), "Test"_p);
    UInt32 i = 0;
    for (short v : values) a[i++] = v;
    return a;
}

TEST(Array, EmptyArraysAllocateNothing)
{
    Array<short> a(0, "Empty"_p);
    EXPECT_EQ(a.Size(), 0u);
    a.Dispose();
    EXPECT_EQ(a.Size(), 0u);
}

TEST(Array, NewElementsAreZero)
{
    struct Record {
        int a;
        double b;
        char c[5];
    };
    Array<Record> a(3, "Records"_p);
    for (UInt32 i = 0; i < 3; ++i) {
        EXPECT_EQ(a[i].a, 0);
        EXPECT_EQ(a[i].b, 0.0);
        EXPECT_EQ(a[i].c[4], 0);
    }
}

TEST(Array, SetNameAppendsTheIndex)
{
    Array<short> a(0, "Sprites"_p);
    EXPECT_EQ(PName(a.Name()), "Sprites");
    a.SetName("Sprites"_p, 3);
    EXPECT_EQ(PName(a.Name()), "Sprites[3]");
    a.SetName("Sprites"_p, 0);
    EXPECT_EQ(PName(a.Name()), "Sprites[0]");

    Str255 longName;
    longName[0] = 254;
    for (int i = 1; i <= 254; ++i) longName[i] = 'x';
    a.SetName(longName, 12);
    EXPECT_EQ(a.Name()[0], 255);
    EXPECT_EQ(a.Name()[255], '[');
}

TEST(Array, ResizeKeepsTheStartOrTheEnd)
{
    struct Case {
        std::vector<short> before;
        UInt32 newCount;
        unsigned char keepEnd;
        std::vector<short> after;
    };
    const Case cases[] = {
        {{1, 2, 3}, 5, 0, {1, 2, 3, 0, 0}},
        {{1, 2, 3}, 5, 1, {0, 0, 1, 2, 3}},
        {{1, 2, 3, 4, 5}, 3, 0, {1, 2, 3}},
        {{1, 2, 3, 4, 5}, 3, 1, {3, 4, 5}},
        {{1, 2, 3}, 0, 0, {}},
        {{}, 2, 0, {0, 0}},
    };
    for (const Case& c : cases) {
        Array<short> a(UInt32(c.before.size()), "R"_p);
        for (UInt32 i = 0; i < a.Size(); ++i) a[i] = c.before[i];
        a.Resize(c.newCount, c.keepEnd);
        EXPECT_EQ(Contents(a), c.after);
    }

    Array<short> same = Make({7, 8});
    short* block = same.Data();
    same.Resize(2, 0);
    EXPECT_EQ(same.Data(), block);  // the same count keeps even the block
}

TEST(Array, RemoveEntriesClosesTheGap)
{
    Array<short> a = Make({'a', 'b', 'c', 'd'});
    a.RemoveEntries(1, 2);
    EXPECT_EQ(Contents(a), (std::vector<short>{'a', 'd'}));
    a.RemoveEntries(0, 2);
    EXPECT_EQ(a.Size(), 0u);
}

TEST(ArrayDeathTest, RemovalOutsideTheArrayEndsTheProgram)
{
    EXPECT_EXIT(
        {
            Array<short> a = Make({1, 2, 3, 4});
            a.RemoveEntries(3, 2);
        },
        ::testing::ExitedWithCode(1), "Can't remove 2 entries from array Test\\[4\\]\\.");
    // first + n - 1 wraps for n = 0 at index 0.
    EXPECT_EXIT(
        {
            Array<short> a = Make({1});
            a.RemoveEntries(0, 0);
        },
        ::testing::ExitedWithCode(1), "Can't remove 0 entries");
}

TEST(Array, CopiesAreDeepAndKeepTheirName)
{
    Array<Rect> a(2, "Rects"_p);
    a[1] = Rect{1, 2, 3, 4};
    Array<Rect> b(a);
    EXPECT_EQ(b.Size(), 2u);
    EXPECT_EQ(b[1], (Rect{1, 2, 3, 4}));
    b[1].top = 9;
    EXPECT_EQ(a[1].top, 1);

    Array<Rect> c(0, "Other"_p);
    c = a;
    EXPECT_EQ(PName(c.Name()), "Other");
    EXPECT_EQ(c[1], (Rect{1, 2, 3, 4}));
    const Array<Rect>& same = c;
    c = same;  // itself: nothing
    EXPECT_EQ(c.Size(), 2u);
}

TEST(Array, HoldsFixedSizeStrings)
{
    Array<Str31> names(2, "Names"_p);
    std::memcpy(names[1], "\x03" "abc", 4);
    names.Resize(3, 1);
    EXPECT_EQ(names[0][0], 0);
    EXPECT_EQ(std::memcmp(names[2], "\x03" "abc", 4), 0);
}

TEST(Stack, CapacityOutsideTheRangeBecomesTen)
{
    struct Case {
        short asked, got;
    };
    for (Case c : {Case{0, 10}, Case{-5, 10}, Case{10000, 10}, Case{9999, 9999}, Case{1, 1}}) {
        Stack<int> s(c.asked);
        EXPECT_EQ(s.Capacity(), c.got) << c.asked;
        EXPECT_TRUE(s.IsEmpty());
        EXPECT_EQ(s.Size(), 0);
    }
}

TEST(Stack, FullAndEmptyStacksRefuseWithoutChanging)
{
    Stack<int> s(2);
    int out = -1;
    EXPECT_FALSE(s.Pop(&out));
    EXPECT_FALSE(s.Top(&out));
    EXPECT_EQ(out, -1);

    EXPECT_TRUE(s.Push(1));
    EXPECT_TRUE(s.Push(2));
    EXPECT_TRUE(s.IsFull());
    EXPECT_FALSE(s.Push(3));
    EXPECT_EQ(s.Size(), 2);
    EXPECT_TRUE(s.Top(&out));
    EXPECT_EQ(out, 2);
    EXPECT_FALSE(s.Contains(3));
    EXPECT_TRUE(s.Contains(1));

    EXPECT_TRUE(s.Top(nullptr));
    EXPECT_EQ(s.Size(), 2);
    EXPECT_TRUE(s.Pop(nullptr));  // discards the top
    EXPECT_TRUE(s.Pop(&out));
    EXPECT_EQ(out, 1);
    EXPECT_TRUE(s.IsEmpty());
    EXPECT_FALSE(s.Contains(1));
}

TEST(Stack, ContainsComparesRecordsByValue)
{
    Stack<Point> s(4);
    s.Push(Point{1, 2});
    s.Push(Point{3, 4});
    EXPECT_TRUE(s.Contains(Point{1, 2}));
    EXPECT_FALSE(s.Contains(Point{2, 1}));
}

TEST(Stack, DisposedStackTakesNothing)
{
    Stack<int> s(3);
    s.Push(1);
    s.Dispose();
    EXPECT_TRUE(s.IsEmpty());
    EXPECT_FALSE(s.Push(2));
    s.Dispose();
}

}  // namespace
