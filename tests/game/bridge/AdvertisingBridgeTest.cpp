#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/platform/EmbeddedJvm.h"
#include "engine/platform/JavaBridge.h"
#include "engine/platform/JavaClass.h"
#include "game/frontend/AdvertisingSystem.h"
#include "game/frontend/MainMenu.h"
#include "game/frontend/ShareIntent.h"
#include "tests/game/level/LevelFixture.h"

using Quorvane::AdvertisingSystem;

namespace {

// One JVM per process: every test of the program shares it.
class HostVm : public ::testing::Environment {
public:
    void SetUp() override { ASSERT_TRUE(Engine::EmbeddedJvm::Start(QUORVANE_JAVA_CLASSES, {"-Xcheck:jni"})); }
};
[[maybe_unused]] ::testing::Environment* const g_vm = ::testing::AddGlobalTestEnvironment(new HostVm);

class HostActivityCalls : public LevelTest::LevelFixture {
protected:
    void SetUp() override {
        LevelFixture::SetUp();
        host = Engine::JavaBridge::FindClass("com/quorvane/test/RecordingActivity");
        ASSERT_TRUE(host.CallStaticVoid("reset"));
        ASSERT_TRUE(host.CallStaticVoid("install"));
        references = Engine::JavaBridge::LiveReferences();
    }
    void TearDown() override { host.CallStaticVoid("uninstall"); }

    std::string Calls() const { return host.GetStaticStringField("calls").value_or("?"); }

    Engine::JavaClass host;
    int references = 0;
};

TEST_F(HostActivityCalls, EachCallReachesItsHostMethodByName) {
    struct Case {
        void (*call)();
        const char* hostMethod;
    };
    for (const Case& c : {Case{&AdvertisingSystem::ADShowTable, "ADShowTable;"},
                          Case{&AdvertisingSystem::ADShowNative, "ShowCpAd;"},
                          Case{&AdvertisingSystem::ShowCpVideoAd, "ShowCpVideoAd;"},
                          Case{&AdvertisingSystem::ADShowMoreExciting, "ADShowMoreExciting;"},
                          Case{&AdvertisingSystem::YinSiZhengCe, "YinSiZhengCe;"},
                          Case{&AdvertisingSystem::Logout, "Logout;"}}) {
        host.CallStaticVoid("reset");
        c.call();
        EXPECT_EQ(Calls(), c.hostMethod);
    }
    EXPECT_EQ(Engine::JavaBridge::LiveReferences(), references) << "every call releases what it took";
}

TEST_F(HostActivityCalls, TheAwardTextArrivesUnchangedWithoutALogLine) {
    Engine::Log::Capture log;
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
    Engine::Log::Capture log;
    Quorvane::GameManager::level_failed = true;
    Frames(1);
    EXPECT_STREQ(gm->panelShown(), "failure");
    EXPECT_EQ(Engine::Time::timeScale, 0.f);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Debug, "ShowCpVideoAd---"));
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 0);
    EXPECT_EQ(Engine::JavaBridge::LiveReferences(), references);
}

TEST_F(HostActivityCalls, TheShareButtonStartsAChooserForAPlainTextSendAtTheEndOfTheFrame) {
    auto* menu = Engine::GameObject::Create("Menu")->AddComponent<Quorvane::MainMenu>();
    menu->storeLink = "https://quorvane.example.org/";
    Frames(1);
    host.CallStaticVoid("reset");
    menu->Share();
    EXPECT_EQ(Calls(), "") << "it waits for the end of the frame";
    Frames(1);
    EXPECT_EQ(Calls(), "startActivity;");
    EXPECT_EQ(
        host.GetStaticStringField("lastArgument").value_or(""),
        "android.intent.action.CHOOSER null {} title=Share Via target=[android.intent.action.SEND text/plain "
        "{android.intent.extra.SUBJECT=Quorvane, android.intent.extra.TEXT=https://quorvane.example.org/}]");
    EXPECT_EQ(Engine::JavaBridge::LiveReferences(), references) << "every reference is released";

    // Without an activity nothing is started and nothing leaks.
    host.CallStaticVoid("uninstall");
    host.CallStaticVoid("reset");
    EXPECT_FALSE(Quorvane::ShareIntent::Send("https://quorvane.example.org/", {}));
    EXPECT_EQ(Calls(), "");
    EXPECT_EQ(Engine::JavaBridge::LiveReferences(), references);
}

}  // namespace
