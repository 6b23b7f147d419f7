/*
 * Checks that running one engine frame with the commit module added is enough to make preferences
 * durable. A forked child opens the preferences, runs a frame in which a behaviour sets three
 * keys, and kills itself without saving or closing. The parent then opens the same file and reads
 * the keys back.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <csignal>

#include "engine/core/Runtime.h"
#include "engine/prefs/Prefs.h"
#include "engine/prefs/PrefsFrameCommit.h"
#include "tests/engine/prefs/PrefsTestDir.h"

namespace {

using PrefsFrameCommitTest = PrefsTestDir;

// Sets the level's reward the way the game does, from inside a frame.
class Rewarder : public Engine::Behaviour {
public:
    void Update() override {
        Engine::Prefs::SetInt("TotCoin", 1000);
        Engine::Prefs::SetInt("level", 2);
        Engine::Prefs::SetString("SoundOn", "true");
    }
};

TEST_F(PrefsFrameCommitTest, KeysSetInAFrameSurviveAKillRightAfterIt) {
    const std::string path = PathOf("prefs.sqlite3");
    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        // The child never returns into the test framework.
        Engine::Prefs::Open(path);
        Engine::Runtime runtime;
        Engine::PrefsFrameCommit commit;
        // The module has to be added before the frame runs, as nothing else in the child commits.
        runtime.AddModule(&commit);
        Engine::GameObject::Create("GameManager")->AddComponent<Rewarder>();
        runtime.Frame(1 / 60.f);
        raise(SIGKILL);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));

    ASSERT_TRUE(Engine::Prefs::Open(path));
    EXPECT_EQ(Engine::Prefs::GetInt("TotCoin"), 1000);
    EXPECT_EQ(Engine::Prefs::GetInt("level"), 2);
    EXPECT_EQ(Engine::Prefs::GetString("SoundOn"), "true");
    Engine::Prefs::Close();
}

}  // namespace
