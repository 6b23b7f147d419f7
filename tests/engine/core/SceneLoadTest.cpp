/*
 * Checks the way from JSON files to live objects: scenes, settings assets and the parser beneath
 * them. The fixture registers the component types, points the asset roots at the test fixtures and
 * reads the build list, after which tests load scenes by index or by file and look at the objects
 * that result. Failing input is checked as closely as good input: it must report where it broke
 * and leave the running scene alone. The parser tests at the end need neither a runtime nor a
 * registry, except for the nested scene, which goes through the loader.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

#include "engine/core/CallList.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/io/AssetPaths.h"
#include "engine/io/JsonDocument.h"
#include "engine/io/Resources.h"
#include "engine/io/SceneLoader.h"
#include "tests/engine/core/Recorder.h"

using namespace Engine;
using EngineTest::Recorder;

namespace {

// Holds a call list as a described field, so a scene file can fill it in and a test can fire it
// through Invoke.
struct Clicker : public Behaviour {
    CallList onClick;
    static void Describe(TypeInfo<Clicker>& t) { t.Field("onClick", &Clicker::onClick); }
};

struct SpawnSettings {
    int count = 0;
    Vector3 where;
    static void Describe(TypeInfo<SpawnSettings>& t) {
        t.Field("count", &SpawnSettings::count).Field("where", &SpawnSettings::where);
    }
};

// Covers a string, a float, a list and a nested described type in one asset. The initial values
// differ from those the test expects, so a field that was not read shows up.
struct TestSettings {
    std::string title;
    float volume = 1.f;
    std::vector<int> levels;
    SpawnSettings spawn;
    static void Describe(TypeInfo<TestSettings>& t) {
        t.Field("title", &TestSettings::title)
            .Field("volume", &TestSettings::volume)
            .Field("levels", &TestSettings::levels)
            .Field("spawn", &TestSettings::spawn);
    }
};

class SceneLoadTest : public ::testing::Test {
protected:
    // Component types and roots are set before anything is loaded. A failed assertion here makes
    // GoogleTest skip the test body, so no test runs without a build list.
    void SetUp() override {
        EngineTest::RegisterTestComponents();
        Registry::Global().Register<Clicker>("Clicker");
        AssetPaths::SetRoots({QUORVANE_TEST_FIXTURES});
        ASSERT_TRUE(loader.LoadBuildList());
    }
    // Declared before the loader, which is built with a reference to it. Members are destroyed in
    // reverse order, so the runtime outlives the loader.
    Runtime runtime;
    SceneLoader loader{runtime};
};

TEST_F(SceneLoadTest, BuildsObjectsTemplatesReferencesAndWiring) {
    ASSERT_TRUE(runtime.LoadSceneNow(0));
    GameObject* player = GameObject::FindWithTag("Player");
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->layer, 8);
    auto* r = player->GetComponent<Recorder>();
    EXPECT_FLOAT_EQ(r->speed, 4.5f);
    GameObject* rig = GameObject::Find("Player/CameraRig");
    EXPECT_EQ(r->other.Get(), rig);
    EXPECT_EQ(r->otherTransform.Get(), rig->transform());
    EXPECT_NEAR(rig->transform()->position().x, 1.f, 1e-5f);
    EXPECT_NEAR(rig->transform()->position().y, 3.6f, 1e-5f);

    GameObject* raptor = GameObject::Find("Raptor1");
    ASSERT_NE(raptor, nullptr);
    EXPECT_EQ(raptor->tag, "Enemy");
    auto* rr = raptor->GetComponent<Recorder>();
    EXPECT_FLOAT_EQ(rr->speed, 9.f) << "the scene overrides the template's field";
    EXPECT_EQ(rr->other.Get(), GameObject::Find("Raptor1/Head")) << "the copy refers to its own head";

    // A disabled component does not hide its object: Keeper is still found by name, and only the
    // component reports that it is off.
    EXPECT_FALSE(GameObject::Find("Keeper")->GetComponent<Recorder>()->enabled());
    EXPECT_EQ(GameObject::Find("Sleeper"), nullptr);

    // Hit adds 1 and HitBy adds its argument, so the total of 3 shows both that the wired calls
    // reached the player's Recorder and what they carried.
    GameObject::Find("Button")->GetComponent<Clicker>()->onClick.Invoke();
    EXPECT_EQ(r->hits, 3);
}

TEST_F(SceneLoadTest, SceneLoadsAtTheEndOfTheFrameAndKeepsMarkedObjects) {
    ASSERT_TRUE(runtime.LoadSceneNow(0));
    // Thirty frames of 1/60 s put half a second on the clock, so the zero checked at the end
    // proves a reset and not a clock that never ran.
    for (int i = 0; i < 30; ++i)
        runtime.Frame(1 / 60.f);
    // This call only files the request. The player is still there right after it and is gone once
    // the next frame has run to its end.
    SceneManager::LoadScene(1);
    EXPECT_NE(GameObject::Find("Player"), nullptr);
    runtime.Frame(1 / 60.f);
    EXPECT_EQ(SceneManager::activeSceneIndex(), 1);
    EXPECT_EQ(GameObject::Find("Player"), nullptr);
    EXPECT_NE(GameObject::Find("Keeper"), nullptr);
    EXPECT_NE(GameObject::Find("Menu"), nullptr);
    EXPECT_DOUBLE_EQ(Time::timeSinceLevelLoad, 0.0);
}

TEST_F(SceneLoadTest, BrokenFilesNameTheirFileLineAndColumnAndLeaveTheSceneAsItWas) {
    ASSERT_TRUE(runtime.LoadSceneNow(1));
    struct Case {
        const char* file;
        const char* where;
        const char* what;
    };
    const std::string dir = std::string(QUORVANE_TEST_FIXTURES) + "/scenes/";
    for (const Case& c : {Case{"broken_syntax.json", "broken_syntax.json:3:19:", "expected string literal"},
                          Case{"broken_field.json", "broken_field.json:5:31:", "expected a number"},
                          Case{"broken_ref.json", "broken_ref.json:2:62:", "no object \"Nobody/Here\""}}) {
        // A new capture for each file keeps the count at one error per load, so a second message
        // about the same fault would fail the test.
        Log::Capture log;
        EXPECT_FALSE(loader.LoadSceneFileNow(dir + c.file)) << c.file;
        ASSERT_EQ(log.Count(LogLevel::Error), 1) << c.file;
        EXPECT_NE(log.Entries()[0].text.find(c.where), std::string::npos) << log.Entries()[0].text;
        EXPECT_NE(log.Entries()[0].text.find(c.what), std::string::npos) << log.Entries()[0].text;
    }
    // Scene 1 holds a single object, Menu. A count of 1 after three failed loads means that no
    // half-built objects were left behind and the old one was not removed.
    EXPECT_NE(GameObject::Find("Menu"), nullptr);
    EXPECT_EQ(runtime.objectCount(), 1);

    Log::Capture log;
    // The same failure by the deferred route: the request is accepted, and the error appears when
    // the frame carries it out.
    runtime.RequestSceneLoad(2);
    runtime.Frame(1 / 60.f);
    EXPECT_EQ(SceneManager::activeSceneIndex(), 1) << "a scene that does not load keeps the running one";
    EXPECT_TRUE(log.Contains(LogLevel::Error, "broken_field.json:5:31"));
}

TEST_F(SceneLoadTest, SettingsAssetsLoadOnceByPath) {
    auto* s = Resources::Load<TestSettings>("TestSettings");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->title, "Quorvane");
    EXPECT_FLOAT_EQ(s->volume, 0.5f);
    EXPECT_EQ(s->levels, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(s->spawn.count, 4);
    EXPECT_FLOAT_EQ(s->spawn.where.y, 23.f);
    // Compares pointers, not contents: the second load must hand back the object made by the
    // first.
    EXPECT_EQ(Resources::Load<TestSettings>("TestSettings"), s);

    Log::Capture log;
    EXPECT_EQ(Resources::Load<TestSettings>("Missing"), nullptr);
    // A path that climbs out of the resource folder is refused like a missing one. Each of the two
    // failed loads logs one error, hence the count of 2.
    EXPECT_EQ(Resources::Load<TestSettings>("../scenes/first"), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error), 2);
}

TEST(JsonDocumentTest, RejectsDuplicateKeysWithTheirPosition) {
    JsonDocument doc;
    std::string error;
    EXPECT_FALSE(doc.Parse("{\"a\": 1,\n \"a\": 2}", "dup.json", error));
    EXPECT_NE(error.find("dup.json:2:"), std::string::npos) << error;
    EXPECT_NE(error.find("duplicate key"), std::string::npos) << error;
    EXPECT_TRUE(doc.Parse("// comment\n{\"a\": [1, /* two */ 2]}", "ok.json", error));
    EXPECT_EQ(doc.root()["a"][1], 2);
}

// Nesting deep enough to exhaust the stack, and files big enough to exhaust memory, are refused.
TEST(JsonDocumentTest, RefusesDeepNestingAndHugeFilesWithTheirPosition) {
    JsonDocument doc;
    std::string error;
    const std::string deep = std::string(300000, '[') + std::string(300000, ']');
    EXPECT_FALSE(doc.Parse(deep, "deep.json", error));
    // With a limit of 256, the first bracket too many is the 257th, and in a text of nothing but
    // brackets that is column 257.
    EXPECT_NE(error.find("deep.json:1:257: nested deeper than 256 levels"), std::string::npos) << error;
    EXPECT_FALSE(doc.Parse("{\"a\":\n  " + std::string(1000, '{'), "objects.json", error));
    EXPECT_NE(error.find("objects.json:2:"), std::string::npos) << error;

    // Brackets inside strings and comments are not nesting.
    const std::string inString =
        "{\"a\": \"" + std::string(1000, '[') + "\\\"\"} // " + std::string(1000, '{');
    // The string also holds an escaped quote after its brackets. A scan that took it for the end
    // of the string would misjudge what follows.
    EXPECT_TRUE(doc.Parse(inString, "strings.json", error)) << error;
    // Exactly 256 levels still pass, which together with column 257 above pins the limit from both
    // sides.
    EXPECT_TRUE(doc.Parse(std::string(256, '[') + std::string(256, ']'), "limit.json", error)) << error;

    const std::string big = ::testing::TempDir() + "/big.json";
    {
        // The inner block closes the stream, so the whole file is on disk before it is loaded. The
        // two brackets around the padding make it two bytes larger than the limit.
        std::ofstream out(big, std::ios::binary);
        out << "[" << std::string(JsonDocument::kMaxFileBytes, ' ') << "]";
    }
    EXPECT_FALSE(doc.LoadFile(big, error));
    EXPECT_NE(error.find("larger than the 16 MB"), std::string::npos) << error;
    std::remove(big.c_str());
}

TEST_F(SceneLoadTest, AScenesChildrenNestedTensOfThousandsDeepAreRefused) {
    std::string scene = "{\"objects\": [";
    // Each round opens an object and an array, so 30000 rounds nest 60000 levels, far over the
    // limit. The second loop closes them in reverse, which keeps the text well formed: depth is
    // its only fault.
    for (int i = 0; i < 30000; ++i)
        scene += "{\"name\": \"n\", \"children\": [";
    scene += "{}";
    for (int i = 0; i < 30000; ++i)
        scene += "]}";
    scene += "]}";
    const std::string file = ::testing::TempDir() + "/nested_scene.json";
    { std::ofstream(file, std::ios::binary) << scene; }
    Log::Capture log;
    EXPECT_FALSE(loader.LoadSceneFileNow(file));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "nested_scene.json:1:")) << "named with its position";
    EXPECT_TRUE(log.Contains(LogLevel::Error, "nested deeper than"));
    std::remove(file.c_str());
}

}  // namespace
