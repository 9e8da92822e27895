#include "platform/AppleEvents.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/Events.h"
#include "tests/platform/FileTestSupport.h"
#include "platform/Files.h"

namespace {

struct Seen {
    int calls = 0;
    SInt32 refcon = 0;
    mac::AEEventClass cls = 0;
    mac::AEEventID id = 0;
    std::vector<std::string> items;  // the direct object's items as text
};
Seen seen;

OSErr Recorder(const mac::AppleEvent* event, mac::AppleEvent*, SInt32 refcon)
{
    ++seen.calls;
    seen.refcon = refcon;
    mac::AEGetEventClassAndID(event, &seen.cls, &seen.id);
    mac::AEDescList list;
    if (mac::AEGetParamDesc(event, mac::keyDirectObject, mac::typeAEList, &list) == mac::noErr) {
        SInt32 n = 0;
        mac::AECountItems(&list, &n);
        for (SInt32 i = 1; i <= n; ++i) {
            char buf[1100];
            mac::Size size = 0;
            if (mac::AEGetNthPtr(&list, i, mac::typeChar, nullptr, nullptr, buf, sizeof buf, &size) == mac::noErr)
                seen.items.emplace_back(buf, std::size_t(std::min<mac::Size>(size, sizeof buf)));
        }
        mac::AEDisposeDesc(&list);
    }
    return 7;
}

OSErr Other(const mac::AppleEvent*, mac::AppleEvent*, SInt32) { return 0; }

class AppleEventsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        seen = Seen{};
        mac::ResetEventsForTesting();
        mac::FlushPendingAppleEvents();
    }
    void TearDown() override
    {
        for (auto [cls, id] : {std::pair{mac::kCoreEventClass, mac::kAEOpenDocuments},
                               std::pair{mac::kCoreEventClass, mac::kAEQuitApplication},
                               std::pair{mac::FourCC("test"), mac::FourCC("evnt")}}) {
            mac::AEEventHandlerUPP h = nullptr;
            if (mac::AEGetEventHandler(cls, id, &h, nullptr, false) == mac::noErr)
                mac::AERemoveEventHandler(cls, id, h, false);
        }
        mac::FlushPendingAppleEvents();
        mac::ResetEventsForTesting();
        mac::SetAEUserInteractionForTesting(-1);
    }

    // Takes the next high-level record from the event queue and processes it.
    OSErr ProcessNext()
    {
        mac::EventRecord e{};
        if (!mac::GetNextEvent(mac::highLevelEventMask, &e)) return 1;
        EXPECT_EQ(e.what, mac::kHighLevelEvent);
        return mac::AEProcessAppleEvent(&e);
    }
};

TEST_F(AppleEventsTest, TheHandlerTableInstallsReplacesAndRemoves)
{
    const auto cls = mac::FourCC("test"), id = mac::FourCC("evnt");
    mac::AEEventHandlerUPP h = &Other;
    SInt32 refcon = 5;
    EXPECT_EQ(mac::AEGetEventHandler(cls, id, &h, &refcon, false), mac::errAEHandlerNotFound);
    EXPECT_EQ(h, nullptr);
    EXPECT_EQ(refcon, 0);

    ASSERT_EQ(mac::AEInstallEventHandler(cls, id, Other, 1, false), mac::noErr);
    ASSERT_EQ(mac::AEInstallEventHandler(cls, id, Recorder, 42, false), mac::noErr);
    ASSERT_EQ(mac::AEGetEventHandler(cls, id, &h, &refcon, false), mac::noErr);
    EXPECT_EQ(h, &Recorder);
    EXPECT_EQ(refcon, 42);

    EXPECT_EQ(mac::AERemoveEventHandler(cls, id, Other, false), mac::errAEHandlerNotFound);
    EXPECT_EQ(mac::AERemoveEventHandler(cls, id, Recorder, false), mac::noErr);
    EXPECT_EQ(mac::AEGetEventHandler(cls, id, &h, &refcon, false), mac::errAEHandlerNotFound);
}

TEST_F(AppleEventsTest, ListsCountCoerceAndCutCopies)
{
    mac::AEDescList list;
    ASSERT_EQ(mac::AECreateList(nullptr, 0, false, &list), mac::noErr);
    ASSERT_EQ(mac::AEPutPtr(&list, 0, mac::typeChar, "hello", 5), mac::noErr);
    ASSERT_EQ(mac::AEPutPtr(&list, 0, mac::typeSInt32, "\0\0\0\7", 4), mac::noErr);
    SInt32 n = 0;
    ASSERT_EQ(mac::AECountItems(&list, &n), mac::noErr);
    EXPECT_EQ(n, 2);

    char buf[8] = {};
    mac::Size size = 0;
    mac::DescType type = 0;
    // A short buffer gets the beginning; the whole size is reported.
    ASSERT_EQ(mac::AEGetNthPtr(&list, 1, mac::typeWildCard, nullptr, &type, buf, 3, &size), mac::noErr);
    EXPECT_EQ(std::string(buf, 3), "hel");
    EXPECT_EQ(buf[3], 0);
    EXPECT_EQ(size, 5);
    EXPECT_EQ(type, mac::typeChar);
    EXPECT_EQ(mac::AEGetNthPtr(&list, 2, mac::typeFSS, nullptr, &type, buf, 8, &size), mac::errAECoercionFail);
    EXPECT_EQ(mac::AEGetNthPtr(&list, 3, mac::typeWildCard, nullptr, &type, buf, 8, &size), mac::errAEIllegalIndex);
    EXPECT_EQ(mac::AEGetNthPtr(&list, 0, mac::typeWildCard, nullptr, &type, buf, 8, &size), mac::errAEIllegalIndex);

    // Copies are independent of the original.
    mac::AEDesc copy;
    ASSERT_EQ(mac::AEDuplicateDesc(&list, &copy), mac::noErr);
    mac::AEDisposeDesc(&list);
    EXPECT_EQ(list.dataHandle, nullptr);
    ASSERT_EQ(mac::AECountItems(&copy, &n), mac::noErr);
    EXPECT_EQ(n, 2);
    mac::AEDisposeDesc(&copy);

    // A single descriptor asked for as a list is a one-item list.
    mac::AEDesc text;
    ASSERT_EQ(mac::AECreateDesc(mac::typeChar, "x", 1, &text), mac::noErr);
    mac::AEDesc asList;
    ASSERT_EQ(mac::AECoerceDesc(&text, mac::typeAEList, &asList), mac::noErr);
    ASSERT_EQ(mac::AECountItems(&asList, &n), mac::noErr);
    EXPECT_EQ(n, 1);
    EXPECT_EQ(mac::AECountItems(&text, &n), mac::errAEWrongDataType);
    mac::AEDisposeDesc(&asList);
    mac::AEDisposeDesc(&text);
}

TEST_F(AppleEventsTest, AQueuedEventReachesItsHandlerThroughTheEventQueue)
{
    const auto cls = mac::FourCC("test"), id = mac::FourCC("evnt");
    ASSERT_EQ(mac::AEInstallEventHandler(cls, id, Recorder, 9, false), mac::noErr);
    mac::AEDesc url;
    ASSERT_EQ(mac::AECreateDesc(mac::typeChar, "http://x", 8, &url), mac::noErr);
    ASSERT_EQ(mac::QueueAppleEvent(cls, id, &url), mac::noErr);
    mac::AEDisposeDesc(&url);  // the queued event holds its own copy
    EXPECT_EQ(mac::PendingAppleEvents(), 1);

    mac::EventRecord e{};
    ASSERT_TRUE(mac::GetNextEvent(mac::highLevelEventMask, &e));
    EXPECT_EQ(e.message, cls);
    EXPECT_EQ((UInt32(UInt16(e.where.v)) << 16) | UInt16(e.where.h), id);
    EXPECT_EQ(mac::AEProcessAppleEvent(&e), 7);
    EXPECT_EQ(seen.calls, 1);
    EXPECT_EQ(seen.refcon, 9);
    EXPECT_EQ(seen.items, std::vector<std::string>{"http://x"});
    EXPECT_EQ(mac::PendingAppleEvents(), 0);

    // The same record again finds no kept event.
    EXPECT_EQ(mac::AEProcessAppleEvent(&e), mac::errAENotAppleEvent);
    mac::EventRecord key{};
    key.what = mac::keyDown;
    EXPECT_EQ(mac::AEProcessAppleEvent(&key), mac::errAENotAppleEvent);
}

TEST_F(AppleEventsTest, AnEventWithoutHandlerIsNotHandled)
{
    ASSERT_EQ(mac::QueueQuitEvent(), mac::noErr);
    EXPECT_EQ(ProcessNext(), mac::errAEEventNotHandled);
    ASSERT_EQ(mac::AEInstallEventHandler(mac::kCoreEventClass, mac::kAEQuitApplication, Recorder, 0, false), mac::noErr);
    ASSERT_EQ(mac::QueueQuitEvent(), mac::noErr);
    EXPECT_EQ(ProcessNext(), 7);
    EXPECT_EQ(seen.id, mac::kAEQuitApplication);
}

TEST_F(AppleEventsTest, FileArgumentsBecomeOneOpenDocumentsEventOfFileSpecs)
{
    filetest::TempFolder folder;
    filetest::WritePosix(folder / "one.dat", std::string("1"));
    filetest::WritePosix(folder / "two.dat", std::string("2"));
    const std::string one = folder / "one.dat", two = folder / "two.dat", missing = folder / "gone.dat";
    const char* paths[] = {two.c_str(), missing.c_str(), one.c_str()};

    ASSERT_EQ(mac::AEInstallEventHandler(mac::kCoreEventClass, mac::kAEOpenDocuments, Recorder, 0, false), mac::noErr);
    ASSERT_EQ(mac::QueueOpenDocuments(3, paths), mac::noErr);
    EXPECT_EQ(mac::PendingAppleEvents(), 1);

    mac::EventRecord e{};
    ASSERT_TRUE(mac::GetNextEvent(mac::highLevelEventMask, &e));
    mac::EventRecord none{};
    EXPECT_FALSE(mac::GetNextEvent(mac::highLevelEventMask, &none)) << "one event for all files";
    ASSERT_EQ(mac::PendingAppleEvents(), 1);

    // Read the items back as FSSpecs: the missing file is left out.
    seen = Seen{};
    mac::AEEventHandlerUPP check = [](const mac::AppleEvent* event, mac::AppleEvent*, SInt32) -> OSErr {
        mac::AEDescList list;
        if (mac::AEGetParamDesc(event, mac::keyDirectObject, mac::typeAEList, &list) != mac::noErr) return 1;
        SInt32 n = 0;
        mac::AECountItems(&list, &n);
        for (SInt32 i = 1; i <= n; ++i) {
            mac::FSSpec spec;
            mac::Size size = 0;
            mac::DescType type = 0;
            if (mac::AEGetNthPtr(&list, i, mac::typeFSS, nullptr, &type, &spec, sizeof spec, &size) != mac::noErr) return 2;
            if (type != mac::typeFSS || size != mac::Size(sizeof spec)) return 3;
            char path[1024];
            if (mac::FSpMakePath(&spec, path, sizeof path) != mac::noErr) return 4;
            seen.items.emplace_back(path);
        }
        mac::AEDisposeDesc(&list);
        return 0;
    };
    ASSERT_EQ(mac::AEInstallEventHandler(mac::kCoreEventClass, mac::kAEOpenDocuments, check, 0, false), mac::noErr);
    EXPECT_EQ(mac::AEProcessAppleEvent(&e), mac::noErr);
    EXPECT_EQ(seen.items, (std::vector<std::string>{two, one}));
}

TEST_F(AppleEventsTest, OpenDocumentsWithNoUsablePathQueuesNothing)
{
    filetest::TempFolder folder;
    const std::string missing = folder / "gone.dat";
    const char* paths[] = {missing.c_str()};
    EXPECT_EQ(mac::QueueOpenDocuments(1, paths), mac::fnfErr);
    EXPECT_EQ(mac::QueueOpenDocuments(0, paths), mac::paramErr);
    EXPECT_EQ(mac::QueueOpenDocuments(1, nullptr), mac::paramErr);
    EXPECT_EQ(mac::PendingAppleEvents(), 0);
    mac::EventRecord e{};
    EXPECT_FALSE(mac::EventAvail(mac::highLevelEventMask, &e));
}

TEST_F(AppleEventsTest, RelativePathsStartAtTheWorkingFolder)
{
    filetest::TempFolder folder;
    filetest::WritePosix(folder / "doc.txt", std::string("1"));
    char old[1024];
    ASSERT_NE(getcwd(old, sizeof old), nullptr);
    ASSERT_EQ(chdir(folder.path().c_str()), 0);
    mac::FSSpec spec;
    OSErr err = mac::PathToFSSpec("doc.txt", &spec);
    ASSERT_EQ(chdir(old), 0);
    ASSERT_EQ(err, mac::noErr);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(spec.name + 1), spec.name[0]), "doc.txt");
    EXPECT_EQ(mac::PathToFSSpec("", &spec), mac::paramErr);
}

TEST_F(AppleEventsTest, UserInteractionIsRefusedHeadless)
{
    // The tests run with SDL's offscreen driver.
    EXPECT_EQ(mac::AEInteractWithUser(mac::kAEDefaultTimeout, nullptr, nullptr), mac::errAENoUserInteraction);
    mac::SetAEUserInteractionForTesting(1);
    EXPECT_EQ(mac::AEInteractWithUser(mac::kAEDefaultTimeout, nullptr, nullptr), mac::noErr);
}

}  // namespace
