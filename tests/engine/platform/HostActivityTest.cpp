/*
 * Drives HostActivity::Call against a Java activity that records what it receives, then compares
 * those notes with what was sent. The fixture installs that activity as the player's current one,
 * the calls go out through the bridge, and the results are read back from static Java fields.
 * Around the award and failure calls, a log capture and a JniAudit check that nothing is logged
 * and nothing is left behind. The settings tests change where the activity is looked up and load
 * those settings from JSON.
 */
#include "engine/platform/HostActivity.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/Log.h"
#include "engine/platform/JavaBridge.h"
#include "engine/reflect/Json.h"
#include "engine/reflect/TypeInfo.h"
#include "tests/engine/platform/HostRecord.h"
#include "tests/engine/platform/JniAudit.h"

namespace {

using Engine::HostActivity;

// Installing the activity is itself a Java call, so the bridge must be attached first. It also
// resets the notes, which lets a test compare the whole call list and not just its tail.
class HostActivityTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(Engine::JavaBridge::IsAvailable());
        PlatformTest::InstallActivity();
    }
    void TearDown() override { PlatformTest::UninstallActivity(); }
};

// The activity appends the method name and a semicolon for a call, so the expected text grows in
// the same order. Comparing the full text also catches a call that was doubled or came out of
// turn. ADShowAward stands apart because it takes a string.
TEST_F(HostActivityTest, EveryHostMethodIsReachedByItsName) {
    const HostActivity host;
    std::string expected;
    for (const char* method : {"ADShowTable", "ShowCpAd", "ShowCpVideoAd", "ADShowNativeCall", "ADShowQuit",
                               "ADShowMoreExciting", "YinSiZhengCe", "Logout"}) {
        EXPECT_TRUE(host.Call(method)) << method;
        expected += std::string(method) + ";";
    }
    EXPECT_TRUE(host.Call("ADShowAward", "coins"));
    EXPECT_EQ(PlatformTest::RecordedCalls(), expected + "ADShowAward;");
}

// One text with the two ways Java measures it. U+1F996 followed by "!" is two code points but
// three UTF-16 units, because the first needs a surrogate pair.
struct AwardCase {
    const char* name;
    std::string text;
    const char* codePoints;  // as Java counts them
    int javaLength;          // UTF-16 units
};

TEST_F(HostActivityTest, AwardTextArrivesUnchangedAndUnlogged) {
    // The NUL case passes its length of 3 explicitly; built from the bare literal, the string
    // would end after "a".
    const AwardCase cases[] = {
        {"ascii", "reward:200 coins", "72 65 77 61 72 64 3a 32 30 30 20 63 6f 69 6e 73", 16},
        {"latin", "J\xC3\xA4ger", "4a e4 67 65 72", 5},
        {"cjk", "\xE6\x81\x90\xE9\xBE\x8D", "6050 9f8d", 2},
        {"beyond U+FFFF", "\xF0\x9F\xA6\x96!", "1f996 21", 3},
        {"NUL inside", std::string("a\0b", 3), "61 0 62", 3},
        {"empty", "", "", 0},
    };
    const HostActivity host;
    for (const AwardCase& c : cases) {
        Engine::Log::Capture log;
        PlatformTest::JniAudit audit;
        EXPECT_TRUE(host.Call("ADShowAward", c.text)) << c.name;
        // Finishing before the notes are read keeps the audit to the one call under test.
        EXPECT_EQ(audit.Finish(), "") << c.name;
        EXPECT_TRUE(log.Entries().empty()) << c.name;
        EXPECT_EQ(PlatformTest::RecordedString("lastArgumentCodePoints"), c.codePoints) << c.name;
        EXPECT_EQ(PlatformTest::RecordingActivity().GetStaticIntField("lastArgumentLength"), c.javaLength)
            << c.name;
        EXPECT_EQ(PlatformTest::RecordedString("lastArgument"), c.text) << c.name;
    }
}

// A way for a call to fail. configure edits default settings, and callsNoted tells a call that
// never entered the Java method (0) from one that entered it and then threw (1).
struct FailureCase {
    const char* name;
    std::function<void(HostActivity::Settings&)> configure;
    const char* method;
    int callsNoted;  // by the host for each attempt
};

TEST_F(HostActivityTest, FailuresAreDroppedSilentlyAndLeaveNoReference) {
    const FailureCase cases[] = {
        {"game operation name instead of the host's", [](HostActivity::Settings&) {}, "ADShowNative", 0},
        {"host method with another signature", [](HostActivity::Settings&) {}, "Counted", 0},
        {"missing player class", [](HostActivity::Settings& s) { s.playerClass = "com/quorvane/NoPlayer"; },
         "ADShowTable", 0},
        {"missing activity field", [](HostActivity::Settings& s) { s.activityField = "previousActivity"; },
         "ADShowTable", 0},
        {"field of another type", [](HostActivity::Settings& s) { s.activityType = "Ljava/lang/String;"; },
         "ADShowTable", 0},
        {"no current activity",
         [](HostActivity::Settings& s) {
             s.playerClass = "com/quorvane/test/OtherPlayer";
             s.activityField = "hostActivity";
         },
         "ADShowTable", 0},
        {"exception inside the host method", [](HostActivity::Settings&) {}, "Explode", 1},
    };
    // Repeating the call turns a single reference lost per attempt into a difference of 10000 in
    // the audit. For the throwing method the noted count must then be 1 * 10000.
    constexpr int kAttempts = 10000;
    for (const FailureCase& c : cases) {
        HostActivity::Settings settings;
        c.configure(settings);
        const HostActivity host(settings);
        // Clears the count from the previous case but leaves the activity installed, which the
        // closing Logout call depends on.
        PlatformTest::RecordingActivity().CallStaticVoid("reset");
        Engine::Log::Capture log;
        PlatformTest::JniAudit audit;
        int reached = 0;
        for (int i = 0; i < kAttempts; ++i)
            reached += host.Call(c.method) ? 1 : 0;
        EXPECT_EQ(reached, 0) << c.name;
        EXPECT_EQ(audit.Finish(), "") << c.name;
        EXPECT_TRUE(log.Entries().empty()) << c.name;
        // Read before the Logout below, which adds a call of its own.
        EXPECT_EQ(PlatformTest::RecordedCallCount(), c.callsNoted * kAttempts) << c.name;
        // The bridge is as good as before.
        EXPECT_TRUE(HostActivity().Call("Logout")) << c.name;
    }
}

TEST_F(HostActivityTest, SettingsChooseWhereTheActivityIsRead) {
    // Empties the default place, so the first call below must fail and the second can succeed only
    // through the changed settings.
    PlatformTest::UninstallActivity();
    PlatformTest::RecordingActivity().CallStaticVoid("installElsewhere");
    HostActivity::Settings settings;
    settings.playerClass = "com.quorvane.test.OtherPlayer";
    settings.activityField = "hostActivity";
    EXPECT_FALSE(HostActivity().Call("ADShowQuit"));
    EXPECT_TRUE(HostActivity(settings).Call("ADShowQuit"));
    EXPECT_EQ(PlatformTest::RecordedCalls(), "ADShowQuit;");
}

// Needs neither the VM nor an installed activity, so it runs without the fixture.
TEST(HostActivitySettingsTest, LoadFromData) {
    // Collects error texts and leaves the scene callbacks empty, as these settings refer to no
    // objects or templates.
    class NoScene final : public Engine::LoadContext {
    public:
        void Error(const Engine::Json&, std::string_view what) override { errors += std::string(what) + ";"; }
        void ResolveObjectLater(const Engine::Json&, std::string,
                                std::function<bool(Engine::GameObject*)>) override {}
        Engine::GameObject* LoadTemplate(const Engine::Json&, const std::string&) override { return nullptr; }
        std::string errors;
    } context;
    HostActivity::Settings settings;
    const auto data =
        Engine::Json::parse(R"({"playerClass": "org/host/Player", "activityField": "activity"})");
    EXPECT_TRUE(Engine::FieldCodec<HostActivity::Settings>::Load(settings, data, context));
    EXPECT_EQ(settings.playerClass, "org/host/Player");
    EXPECT_EQ(settings.activityField, "activity");
    // The data does not mention activityType, so the default has to survive the load.
    EXPECT_EQ(settings.activityType, "Landroid/app/Activity;");
    // A key the settings do not have makes the load fail and must also be reported through the
    // context.
    EXPECT_FALSE(Engine::FieldCodec<HostActivity::Settings>::Load(
        settings, Engine::Json::parse(R"({"x": 1})"), context));
    EXPECT_NE(context.errors, "");
}

}  // namespace
