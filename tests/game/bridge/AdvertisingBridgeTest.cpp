/*
 * Checks that AdvertisingSystem's static calls arrive in Java, using an embedded JVM and a host
 * class that records what it receives. The global environment starts the JVM before the first
 * test. SetUp then clears and installs the recorder and notes the number of live references, and
 * TearDown uninstalls it. Tests read the recorder's static fields and compare the reference count
 * with the noted one.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/platform/EmbeddedJvm.h"
#include "engine/platform/JavaBridge.h"
#include "engine/platform/JavaClass.h"
#include "game/frontend/AdvertisingSystem.h"
#include "tests/game/level/LevelFixture.h"

using Quorvane::AdvertisingSystem;

namespace {

// One JVM per process: every test of the program shares it.
class HostVm : public ::testing::Environment {
public:
    void SetUp() override { ASSERT_TRUE(Engine::EmbeddedJvm::Start(QUORVANE_JAVA_CLASSES, {"-Xcheck:jni"})); }
};
// Initialising this global registers the environment before the tests run; GoogleTest owns the
// object and deletes it.
[[maybe_unused]] ::testing::Environment* const g_vm = ::testing::AddGlobalTestEnvironment(new HostVm);

class HostActivityCalls : public LevelTest::LevelFixture {
protected:
    void SetUp() override {
        LevelFixture::SetUp();
        host = Engine::JavaBridge::FindClass("com/quorvane/test/RecordingActivity");
        ASSERT_TRUE(host.CallStaticVoid("reset"));
        ASSERT_TRUE(host.CallStaticVoid("install"));
        // Counted after the class is found and installed, so a later difference comes from the
        // test's own calls.
        references = Engine::JavaBridge::LiveReferences();
    }
    void TearDown() override { host.CallStaticVoid("uninstall"); }

    // A failed read gives "?", which matches no expected record and cannot pass for an empty one.
    std::string Calls() const { return host.GetStaticStringField("calls").value_or("?"); }

    Engine::JavaClass host;
    int references = 0;
};

TEST_F(HostActivityCalls, EachCallReachesItsHostMethodByName) {
    struct Case {
        void (*call)();
        const char* hostMethod;
    };
    // Host names are spelled out because they can differ: ADShowNative arrives as ShowCpAd.
    for (const Case& c : {Case{&AdvertisingSystem::ADShowTable, "ADShowTable;"},
                          Case{&AdvertisingSystem::ADShowNative, "ShowCpAd;"},
                          Case{&AdvertisingSystem::ShowCpVideoAd, "ShowCpVideoAd;"},
                          Case{&AdvertisingSystem::ADShowMoreExciting, "ADShowMoreExciting;"},
                          Case{&AdvertisingSystem::YinSiZhengCe, "YinSiZhengCe;"},
                          Case{&AdvertisingSystem::Logout, "Logout;"}}) {
        // Starting from an empty record lets the exact comparison also catch a second, unwanted
        // host call.
        host.CallStaticVoid("reset");
        c.call();
        EXPECT_EQ(Calls(), c.hostMethod);
    }
    EXPECT_EQ(Engine::JavaBridge::LiveReferences(), references) << "every call releases what it took";
}

TEST_F(HostActivityCalls, TheAwardTextArrivesUnchangedWithoutALogLine) {
    Engine::Log::Capture log;
    // Holds a two-byte and a four-byte UTF-8 character. JNI's modified UTF-8 encodes the latter
    // differently, so it shows whether the text is converted properly.
    const std::string award = "J\xc3\xa4ger \xf0\x9f\xa6\x96 500";
    AdvertisingSystem::ADShowAward(award);
    EXPECT_EQ(Calls(), "ADShowAward;");
    EXPECT_EQ(host.GetStaticStringField("lastArgument").value_or(""), award);
    EXPECT_TRUE(log.Entries().empty());
}

TEST_F(HostActivityCalls, WithoutAnActivityAFailedLevelStillShowsItsPanelAndFreezes) {
    host.CallStaticVoid("uninstall");
    Build();
    Frames(1);
    // Capturing starts after the level is built, so the log checks cover only the frame in which
    // it fails.
    Engine::Log::Capture log;
    Quorvane::GameManager::level_failed = true;
    Frames(1);
    EXPECT_STREQ(gm->panelShown(), "failure");
    EXPECT_EQ(Engine::Time::timeScale, 0.f);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Debug, "ShowCpVideoAd---"));
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 0);
    EXPECT_EQ(Engine::JavaBridge::LiveReferences(), references);
}

}  // namespace
