#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/CommandLine.h"
#include "app/GameModules.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/input/Cursor.h"
#include "engine/input/InputSystem.h"
#include "engine/input/TouchControls.h"
#include "engine/io/AssetPaths.h"
#include "engine/io/SceneLoader.h"
#include "engine/math/Quat.h"
#include "engine/math/Random.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Terrain.h"
#include "engine/render/Vegetation.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "game/creatures/RadarSystem_New.h"
#include "game/creatures/playdeadanim.h"
#include "game/frontend/MainMenu.h"
#include "game/kit/input/GNLInputManager.h"
#include "game/kit/input/SwayState.h"
#include "game/kit/player/FirstPersonController.h"
#include "game/kit/player/IHealth.h"
#include "game/kit/player/Pickup.h"
#include "game/kit/player/PlayerCamera.h"
#include "game/kit/weapons/WeaponsManager.h"
#include "game/level/GameManager.h"
#include "game/level/RandomObjects.h"
#include "game/shared/FirstRun.h"
#include "game/shared/ProgressKeys.h"

namespace {

using Engine::GameObject;
using Engine::KeyCode;
using Engine::Vector3;
using Quorvane::GameManager;

constexpr float kDt = 1.f / 60.f;

// The shipped level scene as the game runs it, headless, from a fresh store; input goes in through
// the input layer as a keyboard and a mouse would give it.
class LevelPlayTest : public ::testing::Test {
protected:
    void Start(int level, uint64_t seed = 7, bool autoplay = false, bool everyGun = false) {
        Engine::AssetPaths::SetRoots({QUORVANE_ASSETS, QUORVANE_GENERATED_ASSETS});
        const std::filesystem::path store =
            std::filesystem::path(::testing::TempDir()) / "quorvane_play.sqlite3";
        std::filesystem::remove(store);
        Engine::Prefs::Open(store.string());
        Engine::Random::Seed(seed);
        Engine::Time::Reset();
        Quorvane::GameModules::RegisterComponents();
        Quorvane::Options options;
        options.headless = true;
        options.autoplay = autoplay;
        // One level's campaign: the bot leaves the result panel's buttons to the test.
        options.campaign = autoplay ? 1 : 0;
        modules = std::make_unique<Quorvane::GameModules>(runtime, options);
        ASSERT_TRUE(loader.LoadBuildList());
        Quorvane::FirstRun::Apply();
        for (int gun = 1; everyGun && gun <= 5; ++gun)
            Engine::Prefs::SetString(Quorvane::ProgressKeys::BGun(gun), "true");
        Quorvane::MainMenu::currentLevel = level;
        ASSERT_TRUE(runtime.LoadSceneNow(2));
    }
    // Plays `level` next: from a fresh start, or in the game already running.
    void Play(int level) {
        if (!modules)
            return Start(level);
        Quorvane::MainMenu::currentLevel = level;
        ASSERT_TRUE(runtime.LoadSceneNow(2));
    }
    ~LevelPlayTest() override {
        runtime.DestroyAllObjects();
        modules.reset();
        Engine::Prefs::Close();
    }

    void Run(float seconds) {
        for (int i = 0; i < static_cast<int>(std::lround(seconds / kDt)); ++i)
            runtime.Frame(kDt);
    }
    // Frames until `done` holds or `seconds` pass; false on the time running out.
    template <typename Done>
    bool RunUntil(Done done, float seconds) {
        for (int i = 0; i < static_cast<int>(seconds / kDt); ++i) {
            if (done())
                return true;
            runtime.Frame(kDt);
        }
        return done();
    }
    void Tap(KeyCode key) {
        input().PressKey(key);
        runtime.Frame(kDt);
        input().ReleaseKey(key);
        runtime.Frame(kDt);
    }
    // A left click in the middle of the UI element at `path`.
    void Click(const char* path) {
        GameObject* go = GameObject::Find(path);
        ASSERT_NE(go, nullptr) << path;
        const Engine::Vector2 at = go->GetComponent<Engine::RectTransform>()->screenRect().center();
        input().SetMousePosition(at.x, at.y);
        runtime.Frame(kDt);
        Tap(KeyCode::Mouse0);
    }
    // How far the player walks forward with W held for `seconds`.
    float Walk(float seconds) {
        const Vector3 from = Player()->transform()->position();
        input().PressKey(KeyCode::W);
        Run(seconds);
        input().ReleaseKey(KeyCode::W);
        runtime.Frame(kDt);
        const Vector3 to = Player()->transform()->position();
        return std::hypot(to.x - from.x, to.z - from.z);
    }
    static bool Active(const char* path) {
        GameObject* go = GameObject::Find(path);
        return go && go->activeInHierarchy();
    }
    // Stands the player at (x, z) on the ground, facing `heading` and looking `pitch` degrees up.
    void StandAt(float x, float z, float heading, float pitch) {
        Player()->transform()->SetPosition(Vector3(x, Ground(x, z) + 0.05f, z));
        auto* controller = Player()->GetComponent<Gunline::FirstPersonController>();
        controller->rotationX = heading;
        controller->rotationY = pitch;
        Run(2.f);  // the head bob's spring settles after the jump across the map
    }
    static float Ground(float x, float z) {
        return GameObject::Find("Terrain")->GetComponent<Engine::Terrain>()->SampleHeight(Vector3(x, 0.f, z));
    }
    static GameObject* Player() { return GameObject::FindWithTag("Player"); }
    static Gunline::IHealth* Health() { return Player()->GetComponentInChildren<Gunline::IHealth>(true); }
    static GameManager* Manager() { return GameObject::Find("GameManager")->GetComponent<GameManager>(); }
    Engine::InputSystem& input() { return modules->inputSystem(); }

    Engine::Runtime runtime;
    Engine::SceneLoader loader{runtime};
    std::unique_ptr<Quorvane::GameModules> modules;
};

TEST_F(LevelPlayTest, ReplayAfterAWinStartsTheLevelWithAGunThatKills) {
    Start(1, 7, /*autoplay=*/true);
    ASSERT_TRUE(RunUntil([] { return std::string(Manager()->panelShown()) == "success"; }, 600.f));
    Click("LevelUI/SuccessPanel/Buttons/Replay");
    Run(0.5f);
    EXPECT_EQ(std::string(Manager()->panelShown()), "none") << "the level starts again";
    ASSERT_TRUE(Gunline::WeaponsManager::weaponGo);
    EXPECT_TRUE(Gunline::WeaponsManager::weaponGo->activeInHierarchy()) << "a gun in hand";
    EXPECT_FALSE(Gunline::WeaponsManager::isMelee());
    ASSERT_TRUE(RunUntil([] { return GameManager::dinoKilled > 0; }, 120.f)) << "the second round kills";
}

TEST_F(LevelPlayTest, EscPausesWithThePanelAndAFreeCursorAndEscOrResumeGoesOn) {
    Start(1);
    Run(1.f);
    const float plain = Walk(1.f);
    ASSERT_GT(plain, 2.f);
    EXPECT_EQ(Engine::Cursor::lockState, Engine::CursorLockMode::Locked) << "play captures the mouse";

    for (const bool byButton : {false, true}) {
        SCOPED_TRACE(byButton ? "RESUME" : "Esc");
        Tap(KeyCode::Escape);
        EXPECT_TRUE(Active("LevelUI/ResumePanel"));
        EXPECT_EQ(Engine::Time::timeScale, 0.f);
        EXPECT_EQ(Engine::Cursor::lockState, Engine::CursorLockMode::None)
            << "the panel's buttons take clicks";
        EXPECT_TRUE(Engine::Cursor::visible);
        if (byButton)
            Click("LevelUI/ResumePanel/Resume");
        else
            Tap(KeyCode::Escape);
        EXPECT_FALSE(Active("LevelUI/ResumePanel"));
        EXPECT_EQ(Engine::Time::timeScale, 1.f);
        EXPECT_NEAR(Walk(1.f), plain, plain * 0.15f) << "the player moves as before the pause";
        EXPECT_EQ(Engine::Cursor::lockState, Engine::CursorLockMode::Locked);
    }

    // The on-screen pause button pauses the kit too, and Esc then resumes it.
    Click("LevelUI/Pause");
    EXPECT_TRUE(Active("LevelUI/ResumePanel"));
    EXPECT_TRUE(Gunline::GNLInputManager::GameIsPaused());
    Tap(KeyCode::Escape);
    EXPECT_FALSE(Active("LevelUI/ResumePanel"));
    EXPECT_EQ(Engine::Time::timeScale, 1.f);
}

TEST_F(LevelPlayTest, TheOnScreenZoomAndSwapWorkTheGunInHand) {
    Start(1);  // A fresh store: the knife in hand, the pistol on the rack.
    Run(1.5f);
    Tap(KeyCode::Tab);  // Frees the cursor for the on-screen buttons.
    const int before = Gunline::WeaponsManager::weaponIndex;
    Click("LevelUI/WeaponChange");
    Run(1.5f);
    EXPECT_NE(Gunline::WeaponsManager::weaponIndex, before) << "the next gun";
    ASSERT_FALSE(Gunline::WeaponsManager::isMelee());
    EXPECT_TRUE(Gunline::WeaponsManager::weaponGo->activeInHierarchy());

    Click("LevelUI/Zoom");
    Run(1.f);
    EXPECT_TRUE(Gunline::SwayState::ironsightZoomed) << "down the sights";
    Click("LevelUI/Zoom");
    Run(1.f);
    EXPECT_FALSE(Gunline::SwayState::ironsightZoomed);
    EXPECT_EQ(Engine::Cursor::lockState, Engine::CursorLockMode::None)
        << "a button's click stays the button's";
}

TEST_F(LevelPlayTest, TheKnifeStrikesARaptorPressedAgainstThePlayer) {
    Start(1);  // The knife in hand.
    Run(1.f);
    ASSERT_TRUE(Gunline::WeaponsManager::isMelee());
    GameObject* raptorTemplate = Manager()->GetComponent<Quorvane::RandomObjects>()->F_objectToPlace[0].Get();
    // Where its nose meets the player's capsule, and a little further out at its bite.
    for (const float distance : {1.5f, 2.2f}) {
        SCOPED_TRACE(distance);
        Engine::Transform* eye = GameObject::FindWithTag("MainCamera")->transform();
        Vector3 ahead = eye->forward();
        ahead.y = 0.f;
        ahead = Engine::Vec::Normalized(ahead);
        const Vector3 at = Player()->transform()->position() + ahead * distance;
        GameObject* raptor =
            Engine::Instantiate(raptorTemplate, at, Engine::Quat::LookRotation(-ahead, Vector3(0, 1, 0)));
        auto* dino = raptor->GetComponent<Quorvane::playdeadanim>();
        ASSERT_NE(dino, nullptr);
        raptor->tag = "Untagged";  // Not a wave's creature: the spawner leaves it alone.
        dino->SetEnabled(false);   // It stands still for the strike.
        const float before = dino->dinoHealth;
        Run(0.1f);
        Tap(KeyCode::Mouse0);
        Run(1.f);
        EXPECT_LT(dino->dinoHealth, before) << "the blade meets it";
        Engine::DestroyImmediate(raptor);
        Run(0.5f);
    }
}

TEST_F(LevelPlayTest, AResultPanelTakesThePlayControlsAwayAndFreesTheCursor) {
    Start(1);
    Run(1.f);
    Health()->DecrementHealth(75);  // Low enough for the health offer.
    Run(0.2f);
    EXPECT_TRUE(Active("LevelUI/HealthGain"));
    Health()->DecrementHealth(1000);
    ASSERT_TRUE(RunUntil([] { return std::string(Manager()->panelShown()) == "failure"; }, 5.f));
    Run(0.2f);
    for (const char* control :
         {"LevelUI/Pause", "LevelUI/Zoom", "LevelUI/WeaponChange", "LevelUI/HealthGain"})
        EXPECT_FALSE(Active(control)) << control;
    EXPECT_EQ(Engine::Cursor::lockState, Engine::CursorLockMode::None);
    // Neither Esc nor a pause starts time again behind the panel.
    Tap(KeyCode::Escape);
    Manager()->Pause();
    Manager()->Resume();
    runtime.Frame(kDt);
    EXPECT_EQ(Engine::Time::timeScale, 0.f);
    EXPECT_FALSE(Active("LevelUI/ResumePanel"));
    Manager()->IncHealth();
    EXPECT_EQ(Health()->CurrentHealth(), 0) << "no health for the dead";
}

TEST_F(LevelPlayTest, WinningTheLastLevelOffersNoNextAndUnlocksNothingPastIt) {
    Start(Quorvane::ProgressKeys::LastLevel);
    Engine::Prefs::SetInt(Quorvane::ProgressKeys::Level, Quorvane::ProgressKeys::LastLevel);
    Run(0.5f);
    GameManager::level_clear = true;
    ASSERT_TRUE(RunUntil([] { return std::string(Manager()->panelShown()) == "success"; }, 5.f));
    EXPECT_FALSE(Active("LevelUI/SuccessPanel/Buttons/Next"));
    EXPECT_TRUE(Active("LevelUI/SuccessPanel/Buttons/Replay"));
    EXPECT_TRUE(Active("LevelUI/SuccessPanel/Buttons/Home"));
    EXPECT_EQ(Engine::Prefs::GetInt(Quorvane::ProgressKeys::Level), Quorvane::ProgressKeys::LastLevel);
}

TEST_F(LevelPlayTest, NoLevelStartCostsHealthBeforeACreatureComes) {
    for (uint64_t seed = 1; seed <= 20; ++seed) {
        SCOPED_TRACE(seed);
        if (seed == 1)
            Start(1, seed);
        else {
            Engine::Random::Seed(seed);
            ASSERT_TRUE(runtime.LoadSceneNow(2));
        }
        Run(1.5f);  // The first wave drops at two seconds.
        EXPECT_EQ(Health()->CurrentHealth(), 100);
    }
}

TEST_F(LevelPlayTest, AHurtHunterTakesTheLookoutsFirstAidCaseWithEAndItComesBackOnTheGround) {
    Start(1);
    Run(2.5f);  // past the level's start, when the look and the use action work
    GameObject* kit = GameObject::Find("MedkitAtTheTower");
    ASSERT_NE(kit, nullptr);
    const Vector3 lying = kit->transform()->position();
    EXPECT_NEAR(lying.y, Ground(lying.x, lying.z), 0.05f) << "on the grass, not above or in it";
    StandAt(lying.x, lying.z - 1.1f, 0.f, -52.f);
    Health()->DecrementHealth(40);
    const int hurt = Health()->CurrentHealth();
    Run(0.1f);  // the crosshair turns from the cancel sign to the red cross
    Tap(KeyCode::E);
    Run(0.2f);
    EXPECT_EQ(Health()->CurrentHealth(), std::min(hurt + 35, 100));
    EXPECT_FALSE(kit->activeSelf());
    float away = 0.f;
    ASSERT_TRUE(RunUntil(
        [&] {
            away += kDt;
            return kit->activeSelf();
        },
        25.f));
    EXPECT_GE(away, 15.f);
    EXPECT_LE(away, 20.5f);
    Run(1.f);  // grown back to its size
    EXPECT_NEAR(Engine::Vec::Distance(kit->transform()->position(), lying), 0.f, 0.01f);
}

TEST_F(LevelPlayTest, ANewHunterTakesTheShotgunAtTheLookoutAndClimbsItsLadderOntoTheFloor) {
    Start(1);  // A fresh store: the knife and the pistol.
    Run(2.5f);
    auto* rack =
        GameObject::Find("Player/Main Camera/Weapon Camera/Weapons")->GetComponent<Gunline::WeaponsManager>();
    ASSERT_FALSE(rack->WeaponIsAvailable(4));
    const Vector3 gun = GameObject::Find("ShotgunAtTheTower")->transform()->position();
    StandAt(gun.x, gun.z - 1.3f, 0.f, -50.f);
    Tap(KeyCode::E);
    Run(0.2f);
    EXPECT_TRUE(rack->WeaponIsAvailable(4)) << "taken into the rack beside the knife, nothing swapped away";
    EXPECT_TRUE(rack->WeaponIsAvailable(0));

    // From the foot of the ladder straight on up and over onto the floor, four metres up.
    StandAt(262.f, 257.9f, 0.f, 0.f);
    const float foot = Player()->transform()->position().y;
    input().PressKey(KeyCode::W);
    const bool climbed = RunUntil([&] { return Player()->transform()->position().z > 261.f; }, 8.f);
    input().ReleaseKey(KeyCode::W);
    Run(0.5f);
    ASSERT_TRUE(climbed);
    EXPECT_GT(Player()->transform()->position().y, foot + 3.9f);
}

// The first level of each landscape: valley, canyon, swamp.
constexpr int kLandscapeLevels[] = {1, 11, 21};

// A mesh's extent as the landscapes see it: its leaves (green over red in its paint) and all of it.
struct Outline {
    float leafLow = 1e9f, leafHigh = -1e9f, leafSpread = 0.f, top = -1e9f;
    explicit Outline(const Engine::Mesh& mesh) {
        for (size_t i = 0; i < mesh.vertices.size(); ++i) {
            const Vector3& v = mesh.vertices[i];
            top = std::max(top, v.y);
            if (i < mesh.colors.size() && mesh.colors[i].g > mesh.colors[i].r) {
                leafLow = std::min(leafLow, v.y);
                leafHigh = std::max(leafHigh, v.y);
                leafSpread = std::max(leafSpread, std::hypot(v.x, v.z));
            }
        }
    }
};

// The nearest any vertex of `mesh` placed by `m` comes to (x, z), across the ground.
float GapTo(const Engine::Mesh& mesh, const Engine::Matrix4x4& m, float x, float z) {
    float gap = 1e9f;
    for (const Vector3& v : mesh.vertices) {
        const Engine::Vector4 p = m * Engine::Vector4(v, 1.f);
        gap = std::min(gap, std::hypot(p.x - x, p.z - z));
    }
    return gap;
}

TEST_F(LevelPlayTest, OnEveryLandscapeNoTreeBushOrRockStandsWithinTwoMetresOfAStart) {
    for (const int level : kLandscapeLevels) {
        SCOPED_TRACE(level);
        Play(level);
        Run(0.1f);
        GameObject* terrain = GameObject::Find("Terrain");
        ASSERT_NE(terrain, nullptr);
        // Where a level starts the player (ten metres past an end point) and the end points themselves.
        std::vector<Vector3> stands;
        for (GameObject* end : GameObject::FindGameObjectsWithTag("end")) {
            const Vector3 at = end->transform()->position();
            stands.insert(stands.end(), {at, at + Vector3(0.f, 0.f, 10.f)});
        }
        ASSERT_EQ(stands.size(), 16u);
        int near = 0;
        const auto check = [&](const Engine::Mesh& mesh, const Engine::Matrix4x4& m,
                               const std::string& what) {
            // Low cover (grass, ferns, pebbles, a small bush) stays under a standing player's waist.
            if (Outline(mesh).top * glm::length(Vector3(m[1])) < 1.f)
                return;
            for (const Vector3& at : stands) {
                if (std::hypot(m[3].x - at.x, m[3].z - at.z) > 25.f)
                    continue;
                ++near;
                EXPECT_GE(GapTo(mesh, m, at.x, at.z), 2.f) << what << " at " << m[3].x << ", " << m[3].z;
            }
        };
        std::vector<Engine::Vegetation*> growths;
        terrain->GetComponents(growths);
        ASSERT_FALSE(growths.empty());
        for (const Engine::Vegetation* growth : growths)
            for (size_t k = 0; k < growth->kinds.size(); ++k)
                for (const auto& chunk : growth->grown()[k].chunks)
                    for (const Engine::Matrix4x4& m : chunk.instances)
                        check(*growth->kinds[k].mesh, m, "a plant of kind " + std::to_string(k));
        Engine::Transform* root = terrain->transform()->parent();
        for (int i = 0; i < root->childCount(); ++i) {
            GameObject* prop = root->GetChild(i)->gameObject();
            if (prop->name.rfind("Prop", 0) != 0)
                continue;
            std::vector<Engine::MeshRenderer*> parts;
            prop->GetComponentsInChildren(parts);
            for (const Engine::MeshRenderer* part : parts)
                check(*part->mesh, part->transform()->localToWorldMatrix(), prop->name);
        }
        EXPECT_GT(near, 20) << "the check reaches the trees round the clearings";
    }
}

TEST_F(LevelPlayTest, OnEveryLandscapeTheLookoutAndItsPickupsStandOnDryLevelGround) {
    for (const int level : kLandscapeLevels) {
        SCOPED_TRACE(level);
        Play(level);
        Run(0.1f);
        Engine::Transform* root = GameObject::Find("Terrain")->transform()->parent();
        float water = -1e9f;
        for (int i = 0; i < root->childCount(); ++i)
            if (root->GetChild(i)->gameObject()->name.rfind("Water", 0) == 0)
                water = std::max(water, root->GetChild(i)->position().y);
        GameObject* tower = GameObject::Find("LookoutTower");
        ASSERT_NE(tower, nullptr);
        ASSERT_EQ(tower->transform()->parent(), root) << "it stands on the landscape it was placed for";
        const Vector3 at = tower->transform()->position();
        // Its posts and the foot of its ladder on ground a player walks, clear of the water; what
        // waits at its foot beside it and dry.
        float low = 1e9f, high = -1e9f;
        for (const Vector3& foot : {at + Vector3(-1.85f, 0.f, -1.85f), at + Vector3(1.85f, 0.f, -1.85f),
                                    at + Vector3(-1.85f, 0.f, 1.85f), at + Vector3(1.85f, 0.f, 1.85f),
                                    at + Vector3(0.f, 0.f, -2.9f)}) {
            const float ground = Ground(foot.x, foot.z);
            EXPECT_GT(ground, water + 0.5f) << "at " << foot.x << ", " << foot.z;
            low = std::min(low, ground);
            high = std::max(high, ground);
        }
        EXPECT_LT(high - low, 0.8f) << "no post hangs over a slope";
        for (const char* name : {"MedkitAtTheTower", "ShotgunAtTheTower"}) {
            const Vector3 p = GameObject::Find(name)->transform()->position();
            EXPECT_LT(std::hypot(p.x - at.x, p.z - at.z), 6.f) << name;
            EXPECT_GT(Ground(p.x, p.z), water + 0.5f) << name;
        }
    }
}

TEST_F(LevelPlayTest, TreesHoldTheirLeavesOverAStandingEyeAndTheirFarStandInsKeepTheirShape) {
    Play(1);
    Run(1.f);
    const float eye = GameObject::Find("Player/Main Camera")->transform()->position().y -
                      Player()->transform()->position().y;
    EXPECT_GT(eye, 1.4f);
    int trees = 0;
    for (const int level : kLandscapeLevels) {
        SCOPED_TRACE(level);
        Play(level);
        Run(0.1f);
        GameObject* terrain = GameObject::Find("Terrain");
        std::vector<Engine::Vegetation*> growths;
        terrain->GetComponents(growths);
        for (const Engine::Vegetation* growth : growths)
            for (size_t k = 0; k < growth->kinds.size(); ++k) {
                const Engine::VegetationKind& kind = growth->kinds[k];
                if (!kind.farMesh)
                    continue;
                SCOPED_TRACE(k);
                const Outline near(*kind.mesh), far(*kind.farMesh);
                // Lowest leaf, top and spread all but where the near model has them: no pop at the switch.
                const float tolerance = 0.15f * near.top;
                EXPECT_NEAR(far.leafLow, near.leafLow, tolerance);
                EXPECT_NEAR(far.leafHigh, near.leafHigh, tolerance);
                EXPECT_NEAR(far.leafSpread, near.leafSpread, tolerance);
                EXPECT_LT(kind.farMesh->triangleCount() * 3, kind.mesh->triangleCount());
                float clearance = 1e9f;  // The lowest leaf over the ground at the foot, of all of this kind.
                for (const auto& chunk : growth->grown()[k].chunks)
                    for (const Engine::Matrix4x4& m : chunk.instances) {
                        ++trees;
                        const float underside = (m * Engine::Vector4(0.f, near.leafLow, 0.f, 1.f)).y;
                        clearance = std::min(clearance, underside - Ground(m[3].x, m[3].z));
                    }
                EXPECT_GT(clearance, eye + 0.6f);
            }
    }
    EXPECT_GT(trees, 1000) << "the valley's and the swamp's trees";
}

TEST_F(LevelPlayTest, AHurtBotFetchesTheNearestFirstAidCaseWithTheUseAction) {
    Start(1, 7, true);
    Run(2.5f);
    Gunline::Pickup::takenByType = {};
    Health()->DecrementHealth(45);
    const int hurt = Health()->CurrentHealth();
    const auto healthTaken = [] {
        return Gunline::Pickup::takenByType[static_cast<size_t>(Gunline::EPickupType::Health)];
    };
    ASSERT_TRUE(RunUntil([&] { return healthTaken() > 0; }, 60.f)) << "the case by its start point";
    EXPECT_GT(Health()->CurrentHealth(), hurt);
}

constexpr float kPlayerRadius = 0.4f;  // The level's player capsule.

// The gun in hand, its hands left out, as a box of the weapon camera's view (0..1, y up), clipped
// to the view.
struct ViewBox {
    float left = 1.f, right = 0.f, bottom = 1.f, top = 0.f;
};
ViewBox GunInView() {
    ViewBox box;
    const Engine::Camera* camera = Gunline::PlayerCamera::secondCamera();
    std::vector<Engine::MeshRenderer*> parts;
    Gunline::WeaponsManager::weaponGo->GetComponentsInChildren<Engine::MeshRenderer>(parts);
    for (const Engine::MeshRenderer* part : parts) {
        if (part->gameObject()->name == "Hands" || !part->gameObject()->activeInHierarchy())
            continue;
        const Engine::Transform* at = part->transform();
        for (const Vector3& vertex : part->mesh->vertices) {
            const Vector3 v = camera->WorldToViewportPoint(at->TransformPoint(vertex));
            if (v.z < camera->nearClipPlane)
                continue;  // Behind the eye: a stock against the shoulder.
            box.left = std::min(box.left, std::clamp(v.x, 0.f, 1.f));
            box.right = std::max(box.right, std::clamp(v.x, 0.f, 1.f));
            box.bottom = std::min(box.bottom, std::clamp(v.y, 0.f, 1.f));
            box.top = std::max(box.top, std::clamp(v.y, 0.f, 1.f));
        }
    }
    return box;
}

TEST_F(LevelPlayTest, EveryGunSitsLowInTheRightOfTheViewAndKeepsStillWhilePaused) {
    Start(1, 7, false, /*everyGun=*/true);
    Run(1.5f);
    for (int gun = 0; gun < 5; ++gun) {
        const std::string name = Gunline::WeaponsManager::weaponGo->name;
        SCOPED_TRACE(name);
        const ViewBox box = GunInView();
        // A long gun reaches further up towards the crosshair than a pistol or the knife.
        const bool handGun = name == "Crowbar0" || name == "Pistol1";
        EXPECT_LE(box.top, handGun ? 0.34f : 0.4f) << "the gun stays low and leaves the sky free";
        EXPECT_GE((box.left + box.right) * 0.5f, 0.6f) << "held on the right";
        Tap(KeyCode::Q);
        Run(1.5f);
    }

    // Paused, the gun holds its pose whatever the mouse does on the way to the panel's buttons.
    Engine::Transform* gun = Gunline::WeaponsManager::weaponGo->transform();
    Engine::Transform* eye = GameObject::FindWithTag("MainCamera")->transform();
    input().AddMouseMotion(40.f, 0.f);
    Tap(KeyCode::Escape);
    ASSERT_TRUE(Active("LevelUI/ResumePanel"));
    const Engine::Quaternion pose = Engine::Quat::Inverse(eye->rotation()) * gun->rotation();
    const Vector3 place = eye->InverseTransformPoint(gun->position());
    for (int frame = 0; frame < 90; ++frame) {
        input().AddMouseMotion(frame < 45 ? 25.f : -25.f, frame % 2 ? 9.f : -9.f);
        runtime.Frame(kDt);
    }
    const Engine::Quaternion after = Engine::Quat::Inverse(eye->rotation()) * gun->rotation();
    EXPECT_LT(Engine::Quat::Angle(pose, after), 0.5f);
    EXPECT_LT(glm::distance(place, eye->InverseTransformPoint(gun->position())), 0.002f);
}

// How far the body of `creature` (its capsule) stays from the player's capsule axis and eye.
float BodyGap(const GameObject* creature, const GameObject* player, const Engine::Transform* eye) {
    const auto* body = creature->GetComponent<Engine::CapsuleCollider>();
    Vector3 axis(0.f);
    axis[body->direction] = std::max(body->height * 0.5f - body->radius, 0.f);
    const Engine::Transform* at = creature->transform();
    const Vector3 a = at->TransformPoint(body->center - axis);
    const Vector3 b = at->TransformPoint(body->center + axis);
    const auto gapTo = [&](Vector3 p) {
        const Vector3 ab = b - a;
        const float t = std::clamp(glm::dot(p - a, ab) / std::max(glm::dot(ab, ab), 1e-6f), 0.f, 1.f);
        return glm::distance(p, a + ab * t) - body->radius;
    };
    float gap = gapTo(eye->position()) + kPlayerRadius;
    for (const float up : {0.4f, 0.8f, 1.2f, 1.6f})
        gap = std::min(gap, gapTo(player->transform()->position() + Vector3(0.f, up, 0.f)));
    return gap - kPlayerRadius;
}

TEST_F(LevelPlayTest, NoBiterComesInsideThePlayerOrTheEye) {
    Start(1);
    Run(1.f);
    const auto& species = Manager()->GetComponent<Quorvane::RandomObjects>()->F_objectToPlace;
    for (const auto& kind : species) {
        SCOPED_TRACE(kind->name);
        Engine::Transform* eye = GameObject::FindWithTag("MainCamera")->transform();
        Vector3 ahead = eye->forward();
        ahead.y = 0.f;
        ahead = Engine::Vec::Normalized(ahead);
        GameObject* creature =
            Engine::Instantiate(kind.Get(), Player()->transform()->position() + ahead * 14.f,
                                Engine::Quat::LookRotation(-ahead, Vector3(0, 1, 0)));
        creature->tag = "Untagged";   // Not a wave's creature: the spawner leaves it alone.
        Health()->SetImmortal(true);  // It may bite all it likes.
        float closest = 1e9f;
        for (int frame = 0; frame < 900; ++frame) {
            if (frame == 450)
                input().PressKey(KeyCode::W);  // Then the player walks into it.
            runtime.Frame(kDt);
            closest = std::min(closest, BodyGap(creature, Player(), eye));
        }
        input().ReleaseKey(KeyCode::W);
        EXPECT_GT(closest, 0.f) << "its body stays out of the player";
        EXPECT_LT(closest, 2.5f) << "it came to bite";
        Engine::DestroyImmediate(creature);
        Run(0.2f);
    }
}

TEST_F(LevelPlayTest, TheTouchControlsKeepClearOfTheHudAndTheRadar) {
    Start(1);
    Run(0.5f);
    const Engine::TouchControls& touch = input().touch();
    ASSERT_TRUE(touch.playing()) << "the level has a player to steer";
    // Every piece of the HUD a player reads in play, as screen boxes; the radar with its compass ring.
    std::vector<std::pair<std::string, Engine::UIRect>> hud;
    std::vector<Engine::Graphic*> shown;
    GameObject::Find("LevelUI")->GetComponentsInChildren<Engine::Graphic>(shown);
    for (const Engine::Graphic* g : shown) {
        const Engine::UIRect r = g->GetComponent<Engine::RectTransform>()->screenRect();
        if (r.width < 1280.f * 0.5f && r.height < 720.f * 0.5f)  // Not a full-screen flash or panel.
            hud.emplace_back(g->gameObject()->name, r);
    }
    ASSERT_GT(hud.size(), 5u);
    const auto* radar = Player()->GetComponent<Quorvane::RadarSystem_New>();
    const float ring = radar->Size * 0.5f + radar->CompassOverhang();
    hud.emplace_back("Radar",
                     Engine::UIRect{radar->centre().x - ring, radar->centre().y - ring, 2 * ring, 2 * ring});
    for (int b = 0; b < touch.buttonCount(); ++b) {
        const Engine::Vector2 c = touch.buttonCenter(b);
        const float r = touch.buttonRadius(b);
        for (const auto& [name, box] : hud) {
            const Engine::Vector2 nearest = glm::clamp(c, box.min(), box.max());
            EXPECT_GT(glm::distance(c, nearest), r) << "touch button " << b << " over " << name;
        }
    }
}

}  // namespace
