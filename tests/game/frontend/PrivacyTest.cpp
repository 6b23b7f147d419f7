/*
 * Checks the privacy notice, the start-up component and the advertising calls on objects built by
 * hand instead of loaded scenes. The fixture registers the components and empties Prefs before
 * each test. Effects are read from object activity, from stored keys or from captured log lines.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/prefs/Prefs.h"
#include "engine/reflect/Registry.h"
#include "game/frontend/AdvertisingSystem.h"
#include "game/frontend/FrontendComponents.h"
#include "game/frontend/privacy.h"
#include "game/frontend/wait.h"
#include "game/shared/ProgressKeys.h"

using Engine::Prefs;
using Quorvane::ProgressKeys;

namespace {

// Holds no runtime of its own: each simulated start creates one, so what carries over from start
// to start is the preference store.
class FrontendTest : public ::testing::Test {
protected:
    void SetUp() override {
        Quorvane::RegisterFrontendComponents(Engine::Registry::Global());
        Prefs::Close();
        Prefs::DeleteAll();
    }

    // One start of the game: a fresh scene with the notice, its first frame, then `act`.
    template <class F>
    std::pair<bool, bool> StartWithNotice(F&& act) {
        // Local, so returning ends this run of the game; the two flags are copied into the pair
        // before that.
        Engine::Runtime runtime;
        Engine::GameObject* cani = Engine::GameObject::Create("Notice");
        Engine::GameObject* dani = Engine::GameObject::Create("Menu");
        // Hidden at first, so a true second value means the component opened the menu.
        dani->SetActive(false);
        auto* p = Engine::GameObject::Create("Privacy")->AddComponent<Quorvane::privacy>();
        p->cani = cani;
        p->dani = dani;
        runtime.Frame(1 / 60.f);
        act(*p);
        return {cani->activeSelf(), dani->activeSelf()};
    }
};

// The toggle starts off, so two flips leave it off and one turns it on. Accepting closes the
// notice either way, but only with the toggle on is 1 stored, and that makes the next start go
// straight to the menu.
TEST_F(FrontendTest, TheNoticeStaysAwayOnlyOnceAcceptedWithTheToggleOn) {
    // Toggled twice (off again) and accepted: closed for this run only.
    auto [notice, menu] = StartWithNotice([](Quorvane::privacy& p) {
        p.toggleit();
        p.toggleit();
        p.showcani();
    });
    EXPECT_FALSE(notice);
    EXPECT_TRUE(menu);
    EXPECT_EQ(Prefs::GetInt(ProgressKeys::IsChawal), 0);
    std::tie(notice, menu) = StartWithNotice([](Quorvane::privacy&) {});
    EXPECT_TRUE(notice) << "shown again on the next start";

    std::tie(notice, menu) = StartWithNotice([](Quorvane::privacy& p) {
        p.toggleit();
        p.showcani();
    });
    EXPECT_EQ(Prefs::GetInt(ProgressKeys::IsChawal), 1);
    std::tie(notice, menu) = StartWithNotice([](Quorvane::privacy&) {});
    EXPECT_FALSE(notice) << "skipped for good";
    EXPECT_TRUE(menu);
}

TEST_F(FrontendTest, StartUpMarksTheStoreAfterAskingForPermissions) {
    Engine::Runtime runtime;
    Engine::GameObject::Create("Start")->AddComponent<Quorvane::wait>();
    // One frame is enough for both marks to be stored.
    runtime.Frame(1 / 60.f);
    EXPECT_EQ(Prefs::GetInt(ProgressKeys::Checker), 1);
    EXPECT_EQ(Prefs::GetInt(ProgressKeys::LoadingAd), 1);
}

TEST_F(FrontendTest, EveryHostCallWritesItsLogLineAndCarriesOnWithoutAHost) {
    struct Case {
        void (*call)();
        const char* line;
    };
    for (const Case& c : {Case{&Quorvane::AdvertisingSystem::ADShowTable, "ADShowTable"},
                          Case{&Quorvane::AdvertisingSystem::ADShowNative, "ADShowNative---"},
                          Case{&Quorvane::AdvertisingSystem::ShowCpVideoAd, "ShowCpVideoAd---"},
                          Case{&Quorvane::AdvertisingSystem::Logout, "Logout"}}) {
        // A new capture for each case, so exactly one entry is expected and earlier calls cannot
        // add to it.
        Engine::Log::Capture log;
        c.call();
        ASSERT_EQ(log.Entries().size(), 1u) << c.line;
        EXPECT_EQ(log.Entries()[0].text, c.line);
        EXPECT_EQ(log.Entries()[0].level, Engine::LogLevel::Debug);
    }
    Engine::Log::Capture log;
    // Takes an argument, so it does not fit the table's function pointer; it also differs in
    // writing no line.
    Quorvane::AdvertisingSystem::ADShowAward("100 coins");
    EXPECT_TRUE(log.Entries().empty());
}

}  // namespace
