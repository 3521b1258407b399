/*
 * Tests the event hub that routes posted codes to registered receivers and queues messages shown
 * through the host dialog. Receivers record every delivery into a shared log, which each test
 * clears and compares with the expected calls. The fixture points the framework and game globals
 * at its own objects for the length of a test. Later tests run the hub on a scheduled main thread
 * with scripted pad answers, and a death test checks that HOME ends the process.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "InputFixture.h"
#include "SchedulerRun.h"
#include "framework/events/EventHandler.h"
#include "host/Dialog.h"
#include "host/Pad.h"
#include "host/Script.h"

namespace {

// One delivery as a receiver saw it; equality compares all four fields, so expected lists can be
// matched with EXPECT_EQ.
struct Call {
    std::string receiver;
    uint32_t code;
    std::string text;
    int32_t messageCode;
    bool operator==(const Call &o) const {
        return receiver == o.receiver && code == o.code && text == o.text && messageCode == o.messageCode;
    }
};

std::vector<Call> gCalls;

class Recorder : public cEventReceiver {
public:
    explicit Recorder(const char *name) : cEventReceiver(name) {}
    void OnEvent(uint32_t code, sEventMessage message) override {
        gCalls.push_back({name, code, message.text, message.code});
    }
};

sEventMessage Message(const char *text, int32_t code) {
    sEventMessage m;
    SetEventMessageText(&m, text);
    m.code = code;
    return m;
}

class EventsTest : public testing::Test {
protected:
    void SetUp() override {
        gFramework = &fw;
        gGame = &game;
        gCalls.clear();
        host::hostDialogResetForTest();
    }
    void TearDown() override {
        gFramework = nullptr;
        gGame = nullptr;
        host::hostDialogResetForTest();
    }
    PSPFramework fw;
    ScriptedGame game;
    cEventHandler hub;
};

TEST_F(EventsTest, ReceiversInRegistrationOrder) {
    Recorder a("A"), b("B"), c("C"), d("D");
    EXPECT_EQ(hub.RegisterReceiver(&a, 0x40), 0);
    EXPECT_EQ(hub.RegisterReceiver(&b, 0x40), 0);
    EXPECT_EQ(hub.RegisterReceiver(&c, 0x100), 0);
    EXPECT_EQ(hub.RegisterReceiver(&d, 0x4000001), 0); // the lowest set bit chooses the list
    EXPECT_EQ(hub.RegisterReceiver(&d, 0), -1);        // no bit: refused, nothing written
    // Each case posts one code and lists the expected calls in order. 0x4000001 reaches D because
    // D was filed under its lowest bit, 0x1, yet posting plain 0x1 reaches nobody. For 0x40 the
    // receivers get a cleared message instead of the posted one.
    struct Case {
        const char *name;
        uint32_t code;
        sEventMessage message;
        std::vector<Call> calls;
    } cases[] = {
        {"cleared message", 0x40, Message("ignored", 9), {{"A", 0x40, "", 0}, {"B", 0x40, "", 0}}},
        {"message passed", 0x100, Message("hello", 7), {{"C", 0x100, "hello", 7}}},
        {"resume wakes and notifies", 0x4000001, Message("", 0), {{"D", 0x4000001, "", 0}}},
        {"suspend reaches no receiver", 0x4000000, Message("", 0), {}},
        {"unknown code is dropped", 0x4000, Message("", 0), {}},
        {"no-disc status is ignored", 0x1, Message("", 0), {}},
        {"code 0 reaches nobody", 0, Message("", 0), {}},
    };
    for (const Case &cs : cases) {
        SCOPED_TRACE(cs.name);
        gCalls.clear();
        hub.PostEvent(cs.code, cs.message);
        EXPECT_EQ(gCalls, cs.calls);
    }
    EXPECT_EQ(fw.awake, 0); // the suspend came last of the two
    hub.PostEvent(0x4000001, Message("", 0));
    EXPECT_EQ(fw.awake, 1);
}

TEST_F(EventsTest, NinthReceiverOfABitIsRefused) {
    std::vector<std::unique_ptr<Recorder>> receivers;
    // Each bit holds eight receivers; the ninth is refused with -1, and the post reaches only the
    // first eight, in registration order.
    for (int i = 0; i < 9; ++i) {
        receivers.push_back(std::make_unique<Recorder>(std::to_string(i).c_str()));
        EXPECT_EQ(hub.RegisterReceiver(receivers.back().get(), 0x800), i < 8 ? 0 : -1) << i;
    }
    hub.PostEvent(0x800, Message("", 0));
    ASSERT_EQ(gCalls.size(), 8u);
    EXPECT_EQ(gCalls.front().receiver, "0");
    EXPECT_EQ(gCalls.back().receiver, "7");
}

TEST_F(EventsTest, FourthQueuedMessageIsRefused) {
    // The queue holds three messages; the fourth is refused, and pending stays at 3.
    EXPECT_EQ(hub.ShowMessage(Message("one", 0)), 0);
    EXPECT_EQ(hub.ShowMessage(Message("two", 0)), 0);
    EXPECT_EQ(hub.ShowMessage(Message("three", 0)), 0);
    EXPECT_EQ(hub.ShowMessage(Message("four", 0)), -1);
    EXPECT_EQ(hub.pending, 3);
}

TEST_F(EventsTest, WlanSwitchOffInTheFrontEndShowsAndNotifies) {
    // In the front end, code 0x10000006 both queues a message (pending becomes 1) and notifies the
    // receiver filed under its lowest bit with a cleared message.
    game.isFrontEnd = 1;
    Recorder r("R");
    hub.RegisterReceiver(&r, 0x10000006);
    hub.PostEvent(0x10000006, Message("switch", 1));
    EXPECT_EQ(hub.pending, 1);
    EXPECT_EQ(gCalls, (std::vector<Call>{{"R", 0x10000006, "", 0}}));
}

TEST_F(EventsTest, MessageWithoutTextShowsTheErrorNumber) {
    Recorder r("R");
    hub.RegisterReceiver(&r, 0x40000);
    // With empty text, the dialog shows the error number from code. Starting it also marks a
    // network error, pauses the framework and notifies the 0x40000 receivers.
    hub.QueueMessage(Message("", int32_t(0x80410b03)));
    hub.StartNextMessage();
    EXPECT_EQ(hub.dialogState, cEventHandler::kStarted);
    EXPECT_EQ(hub.dialogParams.mode, host::kDialogModeErrorNumber);
    EXPECT_EQ(hub.dialogParams.errorValue, 0x80410b03u);
    EXPECT_EQ(hub.networkError, 1);
    EXPECT_EQ(fw.paused, 1);
    EXPECT_EQ(fw.dialogShowing, 1);
    EXPECT_EQ(gCalls, (std::vector<Call>{{"R", 0x40000, "", 0}}));
}

// Two messages shown one after the other; the script answers the first when it is visible and the
// second before it opens (the answer waits for it).
TEST_F(EventsTest, DialogStatusTraceUnderScriptedAnswers) {
    // Both traces record a value only when it changes. The expected run is states 1 to 4 for each
    // message and then 5, with paused set while each message is up.
    std::vector<int> trace;
    std::vector<int> pausedTrace;
    RunOnUserMain([&] {
        host::hostPadResetForTest();
        host::hostPadSetSamplingCycle(0);
        uint32_t base = host::hostVblankCount();
        host::ScriptEvent answer;
        answer.command = host::ScriptCommand::Dialog;
        answer.vblank = base + 4;
        answer.answer = host::DialogAnswer::Ok;
        host::hostScriptQueue(answer);
        answer.vblank = base + 6;
        answer.answer = host::DialogAnswer::No;
        host::hostScriptQueue(answer);
        hub.ShowMessage(Message("first", 0));
        hub.ShowMessage(Message("second", 0));
        for (int frame = 0; frame < 20; ++frame) {
            host::hostWaitVblank();
            hub.Update();
            if (trace.empty() || trace.back() != hub.dialogState)
                trace.push_back(hub.dialogState);
            if (pausedTrace.empty() || pausedTrace.back() != fw.paused)
                pausedTrace.push_back(fw.paused);
        }
        host::hostPadResetForTest();
    });
    EXPECT_EQ(trace, (std::vector<int>{1, 2, 3, 4, 1, 2, 3, 4, 5}));
    EXPECT_EQ(pausedTrace, (std::vector<int>{1, 0, 1, 0}));
    EXPECT_EQ(host::hostMsgDialogResult(), host::kDialogResultBack);
    EXPECT_EQ(fw.dialogShowing, 0);
    EXPECT_EQ(hub.dialogOpen, 0);
}

// HOME raises the system's exit request; the exit callback ends the program when the main thread
// checks callbacks.
TEST(EventsDeathTest, HomeEndsTheProgramThroughTheExitCallback) {
    // Threadsafe death tests re-run the binary for the child. Exit code 3 means HOME was not
    // handled within 60 frames, and 4 means the main-thread run returned, so only the exit
    // callback can produce 0.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            RunOnUserMain([] {
                PSPFramework fw;
                gFramework = &fw;
                host::hostPadSetSamplingCycle(0);
                cEventHandler::Create()->Init();
                host::ScriptEvent home;
                home.command = host::ScriptCommand::Home;
                home.vblank = host::hostVblankCount() + 3;
                host::hostScriptQueue(home);
                for (int frame = 0; frame < 60; ++frame) {
                    host::hostWaitVblank();
                    fw.CheckCallbacks();
                }
                std::exit(3); // HOME was not delivered
            });
            std::exit(4);
        },
        testing::ExitedWithCode(0), "");
}

} // namespace
