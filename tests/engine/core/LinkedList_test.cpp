#include "engine/core/LinkedList.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Memory.h"
#include "platform/Reporter.h"

namespace {

using IntList = LinkedList<long>;

// The items from first to last, and checks that the backward chain mirrors it.
std::vector<long> ListItems(const IntList& list)
{
    std::vector<long> forward, backward;
    const IntList::Node* previous = nullptr;
    for (const IntList::Node* n = list.FirstNode(); n; n = n->next) {
        EXPECT_EQ(n->previous, previous);
        forward.push_back(n->item);
        previous = n;
    }
    EXPECT_EQ(list.LastNode(), previous);
    for (const IntList::Node* n = list.LastNode(); n; n = n->previous) backward.insert(backward.begin(), n->item);
    EXPECT_EQ(forward, backward);
    EXPECT_EQ(list.Count(), SInt16(forward.size()));
    return forward;
}

void Fill(IntList& list, std::initializer_list<long> items)
{
    for (long i : items) list.AddItem(i);
}

TEST(LinkedList, AddItemAppendsAndNumbersNodesByTheCountAtTheTime)
{
    IntList list("Rooms"_p);
    EXPECT_EQ(list.FirstItem(), 0);
    Fill(list, {10, 20, 30});
    EXPECT_EQ(ListItems(list), (std::vector<long>{10, 20, 30}));
    EXPECT_EQ(list.FirstItem(), 10);
    EXPECT_EQ(list.Adds(), 3);

    // Indexes are not renumbered: after removing 10, the new node gets the
    // count (2), the same index 30 already has.
    list.RemoveItem(10);
    list.AddItem(40);
    std::vector<SInt16> indexes;
    for (const IntList::Node* n = list.FirstNode(); n; n = n->next) indexes.push_back(n->index);
    EXPECT_EQ(indexes, (std::vector<SInt16>{1, 2, 2}));
    EXPECT_EQ(list.Adds(), 4);
    EXPECT_EQ(list.Removes(), 1);
}

TEST(LinkedList, RemoveItemRelinksFromAnyPosition)
{
    struct Case {
        long remove;
        std::vector<long> left;
    };
    const Case cases[] = {
        {1, {2, 3}},  // first: its successor becomes first
        {2, {1, 3}},  // inner: the neighbours are joined
        {3, {1, 2}},  // last: the second becomes last, with no next node
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.remove);
        IntList list("Stoppers"_p);
        Fill(list, {1, 2, 3});
        list.RemoveItem(c.remove);
        EXPECT_EQ(ListItems(list), c.left);
        EXPECT_EQ(list.LastNode()->next, nullptr);
        EXPECT_EQ(list.FirstNode()->previous, nullptr);
        EXPECT_EQ(list.Removes(), 1);
    }

    IntList one("One"_p);
    one.AddItem(7);
    one.RemoveItem(7);
    EXPECT_EQ(one.FirstNode(), nullptr);
    EXPECT_EQ(one.LastNode(), nullptr);
    EXPECT_EQ(one.Count(), 0);
}

TEST(LinkedList, RemoveItemTakesOnlyTheFirstEqualItem)
{
    IntList list("Duplicates"_p);
    Fill(list, {5, 6, 5});
    list.RemoveItem(5);
    EXPECT_EQ(ListItems(list), (std::vector<long>{6, 5}));
}

TEST(LinkedList, TheListOwnsItsNodes)
{
    long before = mac::LiveBlockCount();
    {
        IntList list("Nodes"_p);
        Fill(list, {1, 2, 3, 4});
        EXPECT_EQ(mac::LiveBlockCount(), before + 4);
        list.RemoveItem(2);
        EXPECT_EQ(mac::LiveBlockCount(), before + 3);
    }
    EXPECT_EQ(mac::LiveBlockCount(), before);
}

TEST(LinkedList, AWalkVisitsEveryItemAndLeavesTheCursorClear)
{
    IntList list("Walk"_p);
    EXPECT_FALSE(list.StartLoop());
    EXPECT_EQ(list.CurItem(), 0);

    Fill(list, {1, 2, 3});
    std::vector<long> seen;
    for (bool more = list.StartLoop(); more; more = list.NextLoop()) seen.push_back(list.CurItem());
    EXPECT_EQ(seen, (std::vector<long>{1, 2, 3}));
    EXPECT_FALSE(list.Looping());
    EXPECT_FALSE(list.NextLoop());

    // Stopping early.
    ASSERT_TRUE(list.StartLoop());
    ASSERT_TRUE(list.NextLoop());
    EXPECT_EQ(list.CurItem(), 2);
    EXPECT_EQ(list.CurrentNode()->item, 2);
    list.EndLoop();
    EXPECT_FALSE(list.Looping());
    EXPECT_EQ(list.CurItem(), 0);
}

TEST(LinkedList, AddingOrRemovingEndsAWalk)
{
    IntList list("Levels"_p);
    Fill(list, {1, 2, 3});

    // A walk that finds its item and removes it: the removal clears the cursor.
    for (bool more = list.StartLoop(); more; more = list.NextLoop())
        if (list.CurItem() == 2) list.RemoveItem(2);
    EXPECT_FALSE(list.Looping());
    EXPECT_EQ(ListItems(list), (std::vector<long>{1, 3}));

    ASSERT_TRUE(list.StartLoop());
    list.AddItem(4);
    EXPECT_FALSE(list.Looping());
    EXPECT_TRUE(list.StartLoop());  // no nested-walk error
    list.EndLoop();
}

TEST(LinkedListDeathTest, MisuseIsFatal)
{
    mac::ReporterSetEcho(true);
    EXPECT_EXIT(
        {
            IntList list("Stoppers"_p);
            list.RemoveItem(1);
        },
        ::testing::ExitedWithCode(1), "The list contains no items to remove! \\(Stoppers\\)");
    EXPECT_EXIT(
        {
            IntList list("Stoppers"_p);
            list.AddItem(1);
            list.RemoveItem(2);
        },
        ::testing::ExitedWithCode(1), "Unable to locate a matching item in the linked list \"Stoppers\"\\.");
    EXPECT_EXIT(
        {
            IntList list("( unnamed list )"_p);
            list.AddItem(1);
            list.StartLoop();
            list.StartLoop();
        },
        ::testing::ExitedWithCode(1), "Already looping the list! \\(\\( unnamed list \\)\\)");
}

TEST(LinkedList, DefaultNameIsTheUnnamedList)
{
    LinkedList<void*> list;
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(list.Name() + 1), list.Name()[0]), "( unnamed list )");
}

}  // namespace
