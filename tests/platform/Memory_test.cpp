#include "platform/Memory.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

TEST(Memory, PtrBlocksKnowTheirSizeAndStartCleared)
{
    Ptr p = mac::NewPtrClear(100);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(mac::MemError(), mac::noErr);
    EXPECT_EQ(mac::GetPtrSize(p), 100);
    for (int i = 0; i < 100; ++i) EXPECT_EQ(p[i], 0);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(p) % 16, 0u);

    mac::SetPtrSize(p, 40);  // shrinking stays in place
    EXPECT_EQ(mac::MemError(), mac::noErr);
    EXPECT_EQ(mac::GetPtrSize(p), 40);
    mac::SetPtrSize(p, 100);  // back within the block
    EXPECT_EQ(mac::GetPtrSize(p), 100);
    mac::SetPtrSize(p, 101);  // a non-relocatable block cannot grow
    EXPECT_EQ(mac::MemError(), mac::memFullErr);
    EXPECT_EQ(mac::GetPtrSize(p), 100);
    mac::DisposePtr(p);
    EXPECT_EQ(mac::MemError(), mac::noErr);
}

TEST(Memory, ZeroSizedAndNegativeRequests)
{
    Ptr p = mac::NewPtr(0);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(mac::GetPtrSize(p), 0);
    mac::DisposePtr(p);
    EXPECT_EQ(mac::NewPtr(-1), nullptr);
    EXPECT_EQ(mac::MemError(), mac::memFullErr);
}

TEST(Memory, DisposingSomethingThatIsNotABlockFails)
{
    alignas(16) char fake[64] = {};
    mac::DisposePtr(fake + 32);
    EXPECT_EQ(mac::MemError(), mac::memWZErr);
    Handle h = mac::NewHandle(8);
    mac::DisposePtr(*h);  // a handle's block is not a Ptr
    EXPECT_EQ(mac::MemError(), mac::memWZErr);
    mac::DisposeHandle(h);
    EXPECT_EQ(mac::MemError(), mac::noErr);
}

TEST(Memory, HandlesGrowKeepContentsAndRecover)
{
    long live = mac::LiveBlockCount();
    Handle h = mac::NewHandleClear(4);
    ASSERT_NE(h, nullptr);
    std::memcpy(*h, "abcd", 4);
    mac::SetHandleSize(h, 100000);
    ASSERT_EQ(mac::MemError(), mac::noErr);
    EXPECT_EQ(mac::GetHandleSize(h), 100000);
    EXPECT_EQ(std::memcmp(*h, "abcd", 4), 0);
    EXPECT_EQ((*h)[99999], 0);
    EXPECT_EQ(mac::RecoverHandle(*h), h);

    EXPECT_EQ(mac::HGetState(h) & mac::kHandleLockedBit, 0);
    mac::HLock(h);
    EXPECT_NE(mac::HGetState(h) & mac::kHandleLockedBit, 0);
    mac::HUnlock(h);
    EXPECT_EQ(mac::HGetState(h) & mac::kHandleLockedBit, 0);

    EXPECT_EQ(mac::PtrAndHand("xyz", h, 3), mac::noErr);
    EXPECT_EQ(mac::GetHandleSize(h), 100003);
    EXPECT_EQ(std::memcmp(*h + 100000, "xyz", 3), 0);
    mac::DisposeHandle(h);
    EXPECT_EQ(mac::LiveBlockCount(), live);
}

TEST(Memory, ALockedHandleNeverMoves)
{
    Handle h = mac::NewHandleClear(64);
    std::memcpy(*h, "abcd", 4);
    mac::HLock(h);
    Ptr block = *h;
    mac::SetHandleSize(h, 16);  // shrinking stays in place
    EXPECT_EQ(mac::MemError(), mac::noErr);
    EXPECT_EQ(mac::GetHandleSize(h), 16);
    mac::SetHandleSize(h, 64);  // back within the block
    EXPECT_EQ(mac::MemError(), mac::noErr);
    EXPECT_EQ(mac::GetHandleSize(h), 64);
    EXPECT_EQ(*h, block);

    // Growing past the block would move it: refused, with nothing changed.
    mac::SetHandleSize(h, 100000);
    EXPECT_EQ(mac::MemError(), mac::memFullErr);
    EXPECT_EQ(mac::PtrAndHand("xyz", h, 3), mac::memFullErr);
    EXPECT_EQ(*h, block);
    EXPECT_EQ(mac::GetHandleSize(h), 64);
    EXPECT_EQ(std::memcmp(*h, "abcd", 4), 0);

    mac::HUnlock(h);  // unlocked, it may move
    mac::SetHandleSize(h, 100000);
    EXPECT_EQ(mac::MemError(), mac::noErr);
    EXPECT_EQ(mac::GetHandleSize(h), 100000);
    EXPECT_EQ(std::memcmp(*h, "abcd", 4), 0);
    mac::DisposeHandle(h);
}

TEST(Memory, NilHandleCallsReportAnError)
{
    EXPECT_EQ(mac::GetHandleSize(nullptr), 0);
    EXPECT_EQ(mac::MemError(), mac::nilHandleErr);
    mac::SetHandleSize(nullptr, 4);
    EXPECT_EQ(mac::MemError(), mac::nilHandleErr);
    EXPECT_EQ(mac::RecoverHandle(nullptr), nullptr);
}

}  // namespace
