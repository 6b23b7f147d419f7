/*
 * Exercises the C++ handles over JNI: looking up classes, reading static fields, creating objects,
 * and calling instance and static methods. Expected failures must come back as an empty handle, an
 * empty optional or false, with no exception left pending. Results are confirmed from the Java
 * side through the notes of the recording classes, while JniAudit compares reference counts before
 * and after. Handles made before an audit belong to its baseline; those made during it must be
 * gone by Finish.
 */
#include "engine/platform/JavaBridge.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "tests/engine/platform/HostRecord.h"
#include "tests/engine/platform/JniAudit.h"
#include "tests/engine/platform/TestVm.h"

namespace {

using Engine::JavaArg;
using Engine::JavaBridge;
using Engine::JavaClass;
using Engine::JavaObject;

// Resets the recording activity's notes for the test and takes the activity away afterwards, so
// that none finds the calls or the current activity of another.
class JavaBridgeTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(JavaBridge::IsAvailable());
        PlatformTest::InstallActivity();
    }
    void TearDown() override { PlatformTest::UninstallActivity(); }
};

// Dotted and slashed class names must both work. The extreme int values show that no number is set
// aside to mean failure.
TEST_F(JavaBridgeTest, FindsClassesByEitherNameFormAndReadsStaticFields) {
    EXPECT_EQ(JavaBridge::FindClass("java.lang.Integer").GetStaticIntField("MAX_VALUE"), INT_MAX);
    EXPECT_EQ(JavaBridge::FindClass("java/lang/Integer").GetStaticIntField("MIN_VALUE"), INT_MIN);
    // Java's own text, NUL and a character beyond U+FFFF included, comes back as exact UTF-8.
    EXPECT_EQ(PlatformTest::RecordedString("sample"),
              std::string("J\xC3\xA4ger \xF0\x9F\xA6\x96 \xE6\x81\x90\xE9\xBE\x8D ") + '\0' + " end");
    EXPECT_TRUE(JavaBridge::FindClass("com/quorvane/GamePlayer")
                    .GetStaticObjectField("currentActivity", "Landroid/app/Activity;")
                    .IsValid());
}

TEST_F(JavaBridgeTest, FailedLookupsGiveEmptyHandlesAndLeaveNothingBehind) {
    // Both classes are looked up before the audit starts. Found inside it, their two live handles
    // would be reported as left behind.
    const JavaClass player = JavaBridge::FindClass("com/quorvane/GamePlayer");
    const JavaClass other = JavaBridge::FindClass("com/quorvane/test/OtherPlayer");
    ASSERT_TRUE(player && other);
    Engine::Log::Capture log;
    PlatformTest::JniAudit audit;
    // A thousand rounds make even one reference lost per round stand out in the audit.
    for (int i = 0; i < 1000; ++i) {
        EXPECT_FALSE(JavaBridge::FindClass("com/quorvane/NoSuchPlayer"));
        EXPECT_FALSE(JavaBridge::FindClass(""));
        EXPECT_FALSE(player.GetStaticObjectField("noSuchField", "Landroid/app/Activity;"));
        EXPECT_FALSE(
            other.GetStaticObjectField("title", "Landroid/app/Activity;"));  // a String, not an Activity
        EXPECT_FALSE(other.GetStaticObjectField("hostActivity", "Landroid/app/Activity;"));  // null
        EXPECT_FALSE(other.GetStaticObjectField("title", "I"));  // never read a primitive as an object
        EXPECT_FALSE(other.GetStaticIntField("title"));
        EXPECT_FALSE(other.GetStaticStringField("hostActivity"));
        // A default-made handle holds no class, and reading through it must fail like any other
        // lookup.
        EXPECT_FALSE(JavaClass().GetStaticStringField("title"));
    }
    EXPECT_EQ(audit.Finish(), "");
    EXPECT_TRUE(log.Entries().empty());
}

// The argument types pick the constructor: a string matches one of StringBuilder's, while Object
// has just the one without parameters and so gives an empty handle.
TEST_F(JavaBridgeTest, CreatesObjectsThroughTheConstructorOfTheGivenArguments) {
    PlatformTest::JniAudit audit;
    {
        EXPECT_TRUE(JavaBridge::FindClass("java/lang/Object").NewObject());
        EXPECT_TRUE(JavaBridge::FindClass("java/lang/StringBuilder").NewObject({"abc"}));
        EXPECT_FALSE(JavaBridge::FindClass("java/lang/Object").NewObject({"abc"}));
        EXPECT_FALSE(JavaBridge::FindClass("java/lang/Runnable").NewObject());  // an interface throws
        // This object is not the installed activity. Its call still shows up in RecordedCalls
        // because the notes are static fields of the class.
        const JavaObject activity = PlatformTest::RecordingActivity().NewObject();
        EXPECT_TRUE(activity.CallVoid("ADShowTable"));
    }
    // The inner scope has ended by now, so the activity handle is freed and the counts should
    // match the baseline.
    EXPECT_EQ(audit.Finish(), "");
    EXPECT_EQ(PlatformTest::RecordedCalls(), "ADShowTable;");
}

// reached is what CallVoid should return, and calls is what Java saw. The two differ for Explode,
// which is entered and noted but returns false because it throws.
struct CallCase {
    const char* method;
    std::vector<JavaArg> args;
    bool reached;
    const char* calls;     // what the activity noted
    const char* argument;  // the argument it noted
};

TEST_F(JavaBridgeTest, InstanceCallsMatchNameExactParametersVoidResultAndPublicAccess) {
    // The parameter types and their order are part of the match: {7, true} finds SetLevel, while
    // {true, 7} finds nothing. A bool must therefore not pass for an int.
    const CallCase cases[] = {
        {"ADShowTable", {}, true, "ADShowTable;", "<null>"},
        {"ADShowAward", {"200"}, true, "ADShowAward;", "200"},
        {"SetLevel", {7, true}, true, "SetLevel;", "7,true"},
        {"ADShowAward", {}, false, "", "<null>"},
        {"ADShowTable", {"extra"}, false, "", "<null>"},
        {"SetLevel", {true, 7}, false, "", "<null>"},
        {"Counted", {}, false, "", "<null>"},   // returns int
        {"StaticAd", {}, false, "", "<null>"},  // static
        {"Hidden", {}, false, "", "<null>"},    // private
        {"NoSuchMethod", {}, false, "", "<null>"},
        {"Explode", {}, false, "Explode;", "<null>"},  // entered, then threw
    };
    const JavaObject activity = PlatformTest::RecordingActivity().NewObject();
    ASSERT_TRUE(activity);
    for (const CallCase& c : cases) {
        // Resets the notes before the audit, so the expected text covers this case alone and an
        // argument that was never set reads as "<null>".
        PlatformTest::RecordingActivity().CallStaticVoid("reset");
        PlatformTest::JniAudit audit;
        EXPECT_EQ(activity.CallVoid(c.method, c.args), c.reached) << c.method;
        EXPECT_EQ(audit.Finish(), "") << c.method;
        EXPECT_EQ(PlatformTest::RecordedCalls(), c.calls) << c.method;
        EXPECT_EQ(PlatformTest::RecordedString("lastArgument"), c.argument) << c.method;
    }
}

// The Java side joins the array with commas, so the trailing comma in the result is the empty
// third element, which must not be dropped.
TEST_F(JavaBridgeTest, StaticCallsPassStringArrays) {
    const JavaClass permissions = JavaBridge::FindClass("com.quorvane.Permissions");
    ASSERT_TRUE(permissions.CallStaticVoid("reset"));
    PlatformTest::JniAudit audit;
    EXPECT_TRUE(
        permissions.CallStaticVoid("requestPermissions", {std::vector<std::string>{"a", "\xC3\xA4", ""}}));
    // A single string is not a string array, so no method matches. The count of 1 below confirms
    // that this call never got in.
    EXPECT_FALSE(permissions.CallStaticVoid("requestPermissions", {"a"}));
    EXPECT_FALSE(PlatformTest::RecordingActivity().CallStaticVoid("ADShowTable"));  // an instance method
    EXPECT_EQ(audit.Finish(), "");
    EXPECT_EQ(permissions.GetStaticStringField("requested"), "a,\xC3\xA4,");
    EXPECT_EQ(permissions.GetStaticIntField("requests"), 1);
}

TEST_F(JavaBridgeTest, EveryHandleFreesItsReferenceExactlyOnce) {
    PlatformTest::JniAudit audit;
    {
        // The absolute counts in this block hold only while no other handle is alive, so keep
        // extra ones out of it.
        JavaClass first = JavaBridge::FindClass("java/lang/Object");
        EXPECT_EQ(JavaBridge::LiveReferences(), 1);
        // A move hands the reference over without making a second one, so the count stays at 1.
        JavaClass moved = std::move(first);
        EXPECT_EQ(JavaBridge::LiveReferences(), 1);
        JavaClass assigned = JavaBridge::FindClass("java/lang/String");
        assigned = std::move(moved);  // frees String's, keeps Object's
        EXPECT_EQ(JavaBridge::LiveReferences(), 1);
        assigned.Release();
        // Releasing again must do nothing. A second delete of the same reference would be JNI
        // misuse, which the audit could see.
        assigned.Release();
        EXPECT_FALSE(assigned.NewObject());
        EXPECT_EQ(JavaBridge::LiveReferences(), 0);
        // A handle that outlives the bridge's use of the VM still frees its reference.
        JavaObject object = JavaBridge::FindClass("java/lang/Object").NewObject();
        // Detaching does not free handles: the count stays at 1 until the object is released.
        JavaBridge::Detach();
        EXPECT_EQ(JavaBridge::LiveReferences(), 1);
        object.Release();
        // The audit's checks after this, TearDown and later tests all use the bridge, so it has to
        // be attached again here.
        ASSERT_TRUE(JavaBridge::Attach(PlatformTest::Vm()));
    }
    EXPECT_EQ(JavaBridge::LiveReferences(), 0);
    EXPECT_EQ(audit.Finish(), "");
}

}  // namespace
