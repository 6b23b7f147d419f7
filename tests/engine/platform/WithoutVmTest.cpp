/*
 * Checks what the platform services do while the bridge is detached: host calls fail without
 * logging, permissions count as granted, and sharing falls back to the clipboard. The fixture
 * detaches after installing the activity, so a call that slipped through would be noted. Tests
 * attach again where they need to read those notes.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Log.h"
#include "engine/platform/EmbeddedJvm.h"
#include "engine/platform/HostActivity.h"
#include "engine/platform/JavaBridge.h"
#include "engine/platform/RuntimePermissions.h"
#include "engine/platform/Share.h"
#include "tests/engine/platform/HostRecord.h"
#include "tests/engine/platform/TestVm.h"

namespace {

using Engine::JavaBridge;

// A desktop run: the process has a VM (tests cannot unmake it), but the bridge is not given it.
class WithoutVmTest : public ::testing::Test {
protected:
    // The order matters: installing goes through the bridge and would do nothing once it is
    // detached.
    void SetUp() override {
        PlatformTest::InstallActivity();
        JavaBridge::Detach();
    }
    // Uninstalling needs the bridge as well. Some tests have attached it already, so attaching
    // twice has to succeed.
    void TearDown() override {
        ASSERT_TRUE(JavaBridge::Attach(PlatformTest::Vm()));
        PlatformTest::UninstallActivity();
    }
};

TEST_F(WithoutVmTest, CallsFailQuietly) {
    Engine::Log::Capture log;
    EXPECT_FALSE(JavaBridge::IsAvailable());
    EXPECT_FALSE(JavaBridge::FindClass("java/lang/Object"));
    EXPECT_FALSE(Engine::HostActivity().Call("ADShowTable"));
    EXPECT_FALSE(Engine::HostActivity().Call("ADShowAward", "200"));
    EXPECT_TRUE(log.Entries().empty());
    EXPECT_EQ(JavaBridge::LiveReferences(), 0);
    ASSERT_TRUE(JavaBridge::Attach(PlatformTest::Vm()));
    // The activity was installed all along, so zero means the calls never reached Java. An
    // unreadable count would give -1 instead.
    EXPECT_EQ(PlatformTest::RecordedCallCount(), 0);
}

TEST_F(WithoutVmTest, PermissionsAreGrantedWithoutAsking) {
    // Attached just long enough to reset the request count, then detached again for the request
    // itself.
    ASSERT_TRUE(JavaBridge::Attach(PlatformTest::Vm()));
    JavaBridge::FindClass("com/quorvane/Permissions").CallStaticVoid("reset");
    JavaBridge::Detach();
    EXPECT_TRUE(Engine::RuntimePermissions().Request({"android.permission.READ_PHONE_STATE"}));
    ASSERT_TRUE(JavaBridge::Attach(PlatformTest::Vm()));
    EXPECT_EQ(JavaBridge::FindClass("com/quorvane/Permissions").GetStaticIntField("requests"), 0);
}

TEST_F(WithoutVmTest, ShareCopiesTheLinkToTheClipboard) {
    const std::string link = "https://example.com/store/quorvane?ref=menu&lang=\xC3\xA4";
    // SDL's clipboard needs the video subsystem, and the dummy driver provides it without a
    // display.
    ASSERT_EQ(SDL_setenv("SDL_VIDEODRIVER", "dummy", 1), 0);
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    const Engine::Share::Result copied = Engine::Share().Text("Quorvane", link, "Share Via");
    // Copied and freed before the subsystem shuts down, since the clipboard goes away with it.
    char* clipboard = SDL_GetClipboardText();
    const std::string onClipboard = clipboard;
    SDL_free(clipboard);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    EXPECT_TRUE(copied.delivered);
    EXPECT_EQ(copied.message, "Link copied to the clipboard");
    EXPECT_EQ(onClipboard, link);

    // Headless: no video, no clipboard; the player is told so.
    const Engine::Share::Result headless = Engine::Share().Text("Quorvane", link, "Share Via");
    EXPECT_FALSE(headless.delivered);
    EXPECT_EQ(headless.message, "Could not copy the link to the clipboard");
}

TEST_F(WithoutVmTest, StartingTheVmAgainAttachesToTheOneThereIs) {
    // The class path does not exist, yet Start succeeds because it uses the running VM. It also
    // attaches the bridge, so no Attach is needed here.
    EXPECT_TRUE(Engine::EmbeddedJvm::Start("/no/such/class/path"));
    EXPECT_TRUE(JavaBridge::IsAvailable());
    EXPECT_TRUE(Engine::HostActivity().Call("ShowCpAd"));
    EXPECT_EQ(PlatformTest::RecordedCalls(), "ShowCpAd;");
}

// Runs without the fixture and relies on the bridge being attached already, which is why the other
// tests must restore it.
TEST(JavaBridgeAttachTest, NullIsRefusedAndKeepsTheVm) {
    EXPECT_FALSE(JavaBridge::Attach(nullptr));
    EXPECT_TRUE(JavaBridge::IsAvailable());
}

}  // namespace
