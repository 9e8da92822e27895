#include "engine/app/Events.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Appl.h"
#include "engine/app/GameWindow.h"
#include "platform/AppleEvents.h"
#include "platform/Menus.h"
#include "platform/Time.h"
#include "platform/Windows.h"

namespace {

// What one CustomEvents call saw.
struct Seen {
    UInt16 what;
    UInt32 message;
    Boolean key, null, menu, resume, suspend, update;
    SInt16 menuID, item;
    mac::WindowRef updateWindow;
};

std::vector<Seen> seen;

void RecordCustomEvents()
{
    Seen s{};
    s.what = gEventREC->what;
    s.message = gEventREC->message;
    s.key = KeyEvent(-1, -1);
    s.null = NullEvent();
    s.menu = MenuEvent(&s.menuID, &s.item);
    s.resume = ResumeEvent();
    s.suspend = SuspendEvent();
    s.update = UpdateEvent(&s.updateWindow, nullptr);
    seen.push_back(s);
}

int quitsHandled = 0;
OSErr CountQuit(const mac::AppleEvent*, mac::AppleEvent*, SInt32)
{
    quitsHandled++;
    return mac::noErr;
}

class EngineEvents : public ::testing::Test {
protected:
    void SetUp() override
    {
        mac::SetClock(&clock);
        mac::ResetEventsForTesting();
        mac::FlushPendingAppleEvents();
        savedAppl = APPL;
        APPL.customEvents = RecordCustomEvents;
        APPL.gameWindow = 0;
        allEvents = 1;
        theEVENT = mac::EventRecord{};
        gEventREC = &theEVENT;
        menuCLICKED = resumeEVENT = suspendEVENT = 0;
        updateWIND = nullptr;
        isFrontProcess = 1;
        skipMouse = 0;
        seen.clear();
        quitsHandled = 0;
        mac::AEInstallEventHandler(mac::kCoreEventClass, mac::kAEQuitApplication, CountQuit, 0, false);
    }
    void TearDown() override
    {
        mac::AERemoveEventHandler(mac::kCoreEventClass, mac::kAEQuitApplication, CountQuit, false);
        mac::ResetEventsForTesting();
        mac::FlushPendingAppleEvents();
        APPL = savedAppl;
        allEvents = 1;
        isFrontProcess = 1;
        mac::SetClock(nullptr);
    }

    void Tap(int scancode)
    {
        mac::InjectKey(scancode, true);
        mac::InjectKey(scancode, false);
    }
    void CommandTap(int scancode, int extraModifier = 0)
    {
        mac::InjectKey(mac::scan::LCtrl, true);
        if (extraModifier) mac::InjectKey(extraModifier, true);
        Tap(scancode);
        if (extraModifier) mac::InjectKey(extraModifier, false);
        mac::InjectKey(mac::scan::LCtrl, false);
    }

    mac::ManualClock clock;
    ApplInfo savedAppl;
};

TEST_F(EngineEvents, PhysicalKeysReachThePredicatesAsMacKeyCodes)
{
    struct Case {
        int scancode;
        SInt32 code;
    };
    const Case cases[] = {{mac::scan::A, 0},      {mac::scan::D, 2},       {mac::scan::W, 13},
                          {mac::scan::Space, 49}, {mac::scan::Return, 36}, {mac::scan::Tab, 48}};
    for (const Case& c : cases) {
        Tap(c.scancode);
        ASSERT_TRUE(GetEvent(mac::everyEvent, nullptr));
        EXPECT_EQ(theEVENT.what, mac::keyDown);
        EXPECT_EQ(SInt32((theEVENT.message >> 8) & 0xFF), c.code);
        EXPECT_TRUE(KeyEvent(c.code << 8, -1));
        EXPECT_TRUE(KeyEvent(c.code << 8, 0));
        ASSERT_TRUE(GetEvent(mac::everyEvent, nullptr));
        EXPECT_EQ(theEVENT.what, mac::keyUp);
        EXPECT_FALSE(KeyEvent(c.code << 8, -1)) << "a key-up is no key event";
    }
}

TEST_F(EngineEvents, ControlQIsCommandQAndModifiersMustMatchWhole)
{
    CommandTap(mac::scan::Q);
    ASSERT_TRUE(GetEvent(mac::everyEvent, nullptr));
    EXPECT_TRUE(KeyEvent(0x0C00, 0x0100, nullptr));
    EXPECT_TRUE(KeyEvent(0x0C00, -1));
    EXPECT_TRUE(KeyEvent(-1, 0x0900)) << "any key: modifiers not examined";
    EXPECT_FALSE(KeyEvent(0x0C00, 0));
    EXPECT_FALSE(KeyEvent(0x0D00, 0x0100));
    EXPECT_TRUE(ModifierEvent(0x0100));

    // Shift held in addition: no longer plain Command-Q.
    mac::FlushEvents(mac::everyEvent, 0);
    mac::EventRecord own{};
    CommandTap(mac::scan::Q, mac::scan::LShift);
    ASSERT_TRUE(GetEvent(mac::everyEvent, &own));
    EXPECT_TRUE(KeyEvent(0x0C00, -1, &own));
    EXPECT_FALSE(KeyEvent(0x0C00, 0x0100, &own));
    EXPECT_TRUE(KeyEvent(0x0C00, 0x0300, &own));
    EXPECT_TRUE(KeyEvent(0x0C00, 0x0100)) << "gEventREC still reads theEVENT";
}

TEST_F(EngineEvents, AutoKeyAndButtonPredicates)
{
    mac::InjectKey(mac::scan::A, true, true);
    ASSERT_TRUE(GetEvent(mac::everyEvent));
    EXPECT_TRUE(AutoKeyEvent(-1));
    EXPECT_TRUE(AutoKeyEvent(0x0000));
    EXPECT_FALSE(KeyEvent(0x0000, -1));
    mac::InjectMouseButton(1, true, 3, 4);
    ASSERT_TRUE(GetEvent(mac::everyEvent));
    EXPECT_FALSE(AutoKeyEvent(-1));
    EXPECT_TRUE(ButtonEvent(-1));
    EXPECT_TRUE(ButtonEvent(0));  // the button is down: btnState clear
    EXPECT_FALSE(ButtonEvent(mac::shiftKey));
}

TEST_F(EngineEvents, MenuShortcutIsHandledAndStillReachesCustomEventsAsAKey)
{
    mac::MenuRef menu = mac::NewMenu(200, "Game"_p);
    mac::AppendMenu(menu, "Quit/Q;Walk/W"_p);
    mac::InsertMenu(menu, 0);

    CommandTap(mac::scan::Q);
    ASSERT_TRUE(GetEvent(mac::everyEvent));
    HandleEvents();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_TRUE(seen[0].menu);
    EXPECT_EQ(seen[0].menuID, 200);
    EXPECT_EQ(seen[0].item, 1);
    EXPECT_FALSE(seen[1].menu) << "the choice lasts only its own call";
    EXPECT_TRUE(seen[1].key);
    EXPECT_EQ(menuCLICKED, 0);

    // In game mode keys are not looked up as shortcuts.
    mac::FlushEvents(mac::everyEvent, 0);
    seen.clear();
    allEvents = 0;
    CommandTap(mac::scan::W);
    ASSERT_TRUE(GetEvent(mac::everyEvent));
    HandleEvents();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_FALSE(seen[0].menu);
    EXPECT_TRUE(seen[0].key);

    // There the system's handler takes Command-Q first: the quit event, no key.
    mac::FlushPendingAppleEvents();
    mac::FlushEvents(mac::everyEvent, 0);
    CommandTap(mac::scan::Q);
    GetEvent(mac::everyEvent);
    EXPECT_EQ(theEVENT.what, mac::nullEvent);
    EXPECT_EQ(mac::PendingAppleEvents(), 1);
    mac::FlushPendingAppleEvents();

    mac::DeleteMenu(200);
    mac::DisposeMenu(menu);
}

TEST_F(EngineEvents, SyntheticEventIsANullRecordPlusOneFlag)
{
    theEVENT = mac::EventRecord{mac::keyDown, 0x0C71, 99, Point{1, 2}, mac::cmdKey};
    menuCLICKED = 1;
    SaveEvent();
    EXPECT_EQ(theEVENT.what, mac::nullEvent);
    EXPECT_EQ(theEVENT.where, (Point{-32768, -32768}));
    EXPECT_EQ(menuCLICKED, 0);
    EXPECT_TRUE(NullEvent());

    mac::OpaqueWindowPtr fakeWindow{};
    updateWIND = &fakeWindow;
    updateRECT = Rect{0, 0, 480, 640};
    EXPECT_FALSE(NullEvent());
    mac::WindowRef w = nullptr;
    Rect r{};
    EXPECT_TRUE(UpdateEvent(&w, &r));
    EXPECT_EQ(w, &fakeWindow);
    EXPECT_EQ(r, (Rect{0, 0, 480, 640}));

    RestoreEvent();
    EXPECT_FALSE(UpdateEvent(&w, &r));
    EXPECT_EQ(theEVENT.message, 0x0C71u);
    EXPECT_EQ(theEVENT.when, 99u);
    EXPECT_EQ(menuCLICKED, 1);
    EXPECT_TRUE(KeyEvent(0x0C00, mac::cmdKey));
    menuCLICKED = 0;
}

TEST_F(EngineEvents, InTheBackgroundOnlyUpdateOSAndHighLevelEventsAreHandled)
{
    mac::InjectWindowFocus(false);
    ASSERT_TRUE(GetEvent(mac::everyEvent));
    ASSERT_EQ(theEVENT.what, mac::osEvt);
    HandleEvents();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_TRUE(seen[0].suspend);
    EXPECT_FALSE(seen[0].null);
    EXPECT_EQ(seen[0].what, mac::nullEvent);
    EXPECT_EQ(theEVENT.what, mac::osEvt) << "the record is restored";
    EXPECT_FALSE(SuspendEvent());
    EXPECT_FALSE(IsFrontProcess());
    EXPECT_EQ(IsFrontProcess_Var(), 0);

    seen.clear();
    Tap(mac::scan::A);
    mac::InjectMouseButton(1, true, 10, 10);
    for (int i = 0; i < 3; i++) {
        ASSERT_TRUE(GetEvent(mac::everyEvent));
        HandleEvents();
    }
    EXPECT_TRUE(seen.empty()) << "keys and clicks are ignored";

    mac::InjectQuit();
    ASSERT_TRUE(GetEvent(mac::everyEvent));
    EXPECT_EQ(quitsHandled, 1);
    HandleEvents();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].what, mac::kHighLevelEvent);

    // Resuming flushes the mouse and key events that piled up meanwhile.
    seen.clear();
    mac::InjectMouseButton(1, false, 10, 10);
    Tap(mac::scan::S);
    mac::InjectWindowFocus(true);
    ASSERT_TRUE(GetEvent(mac::osMask));
    HandleEvents();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_TRUE(seen[0].resume);
    EXPECT_EQ(IsFrontProcess_Var(), 1);
    mac::EventRecord e;
    EXPECT_FALSE(mac::EventAvail(62, &e));
}

TEST_F(EngineEvents, UpdateEventsReachTheGameWithTheirWindowEvenInTheBackground)
{
    const Rect bounds{100, 200, 340, 520};
    mac::WindowRef window = nullptr;
    ASSERT_EQ(mac::CreateNewWindow(mac::kDocumentWindowClass, 0, &bounds, &window), mac::noErr);
    mac::InjectWindowFocus(false);
    mac::PumpEvents();
    mac::FlushEvents(mac::everyEvent, 0);
    ASSERT_FALSE(IsFrontProcess());

    mac::PostEventRecord(mac::EventRecord{mac::updateEvt, mac::WindowMessage(window), 0, Point{0, 0}, 0});
    ASSERT_TRUE(GetEvent(mac::everyEvent));
    HandleEvents();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_TRUE(seen[0].update);
    EXPECT_EQ(seen[0].updateWindow, window);
    EXPECT_FALSE(seen[0].null);
    EXPECT_EQ(updateRECT, (Rect{0, 0, 240, 320}));
    EXPECT_FALSE(UpdateEvent(nullptr, nullptr));
    EXPECT_EQ(theEVENT.what, mac::updateEvt) << "the record is restored";

    // A window that is gone is not updated.
    seen.clear();
    UInt32 message = mac::WindowMessage(window);
    mac::DisposeWindow(window);
    mac::PostEventRecord(mac::EventRecord{mac::updateEvt, message, 0, Point{0, 0}, 0});
    ASSERT_TRUE(GetEvent(mac::everyEvent));
    HandleEvents();
    EXPECT_TRUE(seen.empty());
}

TEST_F(EngineEvents, GameModeFetchTakesNoWaitAndStillDeliversQuit)
{
    allEvents = 0;
    theEVENT.what = mac::keyDown;
    UInt32 before = mac::TickCount();
    EXPECT_FALSE(GetEvent(mac::everyEvent));
    EXPECT_EQ(theEVENT.what, mac::nullEvent);
    EXPECT_EQ(mac::TickCount(), before);

    mac::InjectMouseMotion(5, 5);  // motion is read through GetMouseDelta, not the queue
    Tap(mac::scan::A);
    ASSERT_TRUE(GetEvent(mac::everyEvent));
    EXPECT_EQ(theEVENT.what, mac::keyDown);
    ASSERT_TRUE(GetEvent(mac::everyEvent));
    EXPECT_EQ(theEVENT.what, mac::keyUp);

    mac::InjectWindowClose();
    ASSERT_TRUE(GetEvent(mac::everyEvent));
    EXPECT_EQ(theEVENT.what, mac::kHighLevelEvent);
    EXPECT_EQ(quitsHandled, 1);
}

TEST_F(EngineEvents, MouseDeltaSkipAndVirtualMouseClamp)
{
    Rect screen = mac::MainScreenBounds();
    mac::WarpMouseCursorPosition(100, 100);
    virtualMouse = Point{100, 100};
    mac::InjectMouseMotion(110, 95);
    mac::InjectMouseMotion(112, 90);
    EXPECT_EQ(GetMouseDelta(), (Point{-10, 12}));
    EXPECT_EQ(virtualMouse, (Point{90, 112}));

    // Right after a warp the next reading is thrown away.
    skipMouse = 1;
    mac::InjectMouseMotion(200, 200);
    EXPECT_EQ(GetMouseDelta(), (Point{0, 0}));
    EXPECT_EQ(virtualMouse, (Point{90, 112}));
    EXPECT_EQ(skipMouse, 0);
    EXPECT_EQ(GetMouseDelta(), (Point{0, 0})) << "the skipped movement is gone";

    mac::InjectMouseMotion(-900, 30000);
    Point p = GetVirtualMouse();
    EXPECT_EQ(p, (Point{SInt16(screen.bottom - 1), 0}));
}

TEST_F(EngineEvents, SetGlobalMouseClampsToTheMainScreen)
{
    Rect screen = mac::MainScreenBounds();
    SetGlobalMouse(Point{-5, 5000});
    EXPECT_EQ(GetGlobalMouse(), (Point{0, SInt16(screen.right - 1)}));
    SetGlobalMouse(Point{20, 30});
    OffsetGlobalMouse(-40, 7);
    EXPECT_EQ(GetGlobalMouse(), (Point{27, 0}));
}

TEST_F(EngineEvents, EventRecordStackSavesAndRestores)
{
    mac::EventRecord own{};
    PushEventRecord();
    SetEventRecord(&own);
    EXPECT_EQ(gEventREC, &own);
    PopEventRecord();
    EXPECT_EQ(gEventREC, &theEVENT);
}

TEST_F(EngineEvents, EventTypeList)
{
    const mac::EventTypeSpec mouseMoved{mac::kEventClassMouse, mac::kEventMouseMoved};
    EXPECT_EQ(GetEventTypes(0, nullptr), 5);
    EXPECT_TRUE(HasEventType(mac::EventTypeSpec{mac::kEventClassKeyboard, mac::kEventRawKeyUp}));
    EXPECT_TRUE(AddEventType(mouseMoved));
    EXPECT_TRUE(AddEventType(mouseMoved)) << "already present";
    EXPECT_EQ(numEventTypes, 6);
    EXPECT_TRUE(RemoveEventType(mac::EventTypeSpec{mac::kEventClassKeyboard, mac::kEventRawKeyDown}));
    EXPECT_FALSE(RemoveEventType(mac::EventTypeSpec{mac::kEventClassKeyboard, mac::kEventRawKeyDown}));
    mac::EventTypeSpec out[64];
    ASSERT_EQ(GetEventTypes(2, out), 5);
    EXPECT_EQ(out[0].eventKind, mac::kEventRawKeyRepeat) << "the gap is closed";

    mac::EventTypeSpec many[64];
    for (UInt32 i = 0; i < 64; i++) many[i] = mac::EventTypeSpec{mac::kEventClassMouse, 100 + i};
    SetEventTypes(64, many);
    EXPECT_FALSE(AddEventType(mouseMoved)) << "the list is full";
    EXPECT_EQ(numEventTypes, 64);

    const mac::EventTypeSpec initial[] = {
        {mac::kEventClassKeyboard, mac::kEventRawKeyDown}, {mac::kEventClassKeyboard, mac::kEventRawKeyRepeat},
        {mac::kEventClassKeyboard, mac::kEventRawKeyUp},   {mac::kEventClassMouse, mac::kEventMouseDown},
        {mac::kEventClassMouse, mac::kEventMouseUp}};
    SetEventTypes(5, initial);
}

TEST(EngineEventsDeathTest, EventRecordStackOverflowAndUnderflowAreFatal)
{
    EXPECT_EXIT(
        {
            for (int i = 0; i <= 128; i++) PushEventRecord();
        },
        ::testing::ExitedWithCode(1), "Error:  EventRec stack is full! \\(PushEventRecord\\(\\)\\)");
    EXPECT_EXIT(PopEventRecord(), ::testing::ExitedWithCode(1),
                "Error:  EventRec stack is empty! \\(PopEventRecord\\(\\)\\)");
}

TEST(EngineEventsDeathTest, TooManyEventTypesIsFatal)
{
    mac::EventTypeSpec many[65]{};
    EXPECT_EXIT(SetEventTypes(65, many), ::testing::ExitedWithCode(1),
                "Passed too many event types to SetEventMask\\(\\)");
}

}  // namespace
