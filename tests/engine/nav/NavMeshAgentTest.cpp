/*
 * Drives NavMeshAgent through whole journeys on a baked arena with a wall across its middle, and
 * checks position, velocity, path and rotation as frames pass. The arena is baked once for the
 * suite, while each test gets its own system and runtime and loads the mesh before it spawns
 * agents. Tests give orders through the component, step frames with Run or RunUntil and then look
 * at the object's transform. An agent that no longer has a path counts as having arrived.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/math/Quat.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshSystem.h"
#include "tests/engine/nav/NavWorld.h"

using namespace Engine;
using namespace NavTest;

namespace {

constexpr float kDt = 1.f / 60.f;

// Leaves height out, because the ground slopes and goals are given at a y that need not lie on it.
float Flat(Vector3 a, Vector3 b) {
    return glm::distance(Vector2(a.x, a.z), Vector2(b.x, b.z));
}

class NavMeshAgentTest : public ::testing::Test {
protected:
    // Baking is done once and the result shared by pointer; each test loads it into its own
    // system, so unloading there leaves the baked data in place.
    static void SetUpTestSuite() { arena = new NavMeshData(Bake(Arena())); }
    static void TearDownTestSuite() {
        delete arena;
        arena = nullptr;
    }
    // The mesh is loaded before any agent exists, so Spawn can place agents as it creates them.
    void SetUp() override {
        runtime.AddModule(&system);
        ASSERT_TRUE(system.Load(*arena));
    }

    // The position is set before the component is added, because the agent looks for the mesh at
    // that moment; added first, it would be placed at the object's starting position.
    NavMeshAgent* Spawn(const char* name, Vector3 at) {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetPosition(at);
        return go->AddComponent<NavMeshAgent>();
    }
    void Run(float seconds) {
        // Rounded because the division may come out just below a whole number, and cutting it off
        // would lose a frame. Half a second gives 30 frames.
        for (int i = 0; i < static_cast<int>(std::lround(seconds / kDt)); ++i)
            runtime.Frame(kDt);
    }
    // Steps frames until `done` holds; false if `seconds` of frames pass first.
    bool RunUntil(const std::function<bool()>& done, float seconds) {
        // The condition is tested after each frame, so at least one frame passes before it can
        // succeed. Cutting off the division is harmless here, as the number is only a time limit.
        for (int i = 0; i < static_cast<int>(seconds / kDt); ++i) {
            runtime.Frame(kDt);
            if (done())
                return true;
        }
        return false;
    }
    static Vector3 Pos(const NavMeshAgent* a) { return a->transform()->position(); }

    static NavMeshData* arena;
    // Declared before the runtime so that it is destroyed after it, since the runtime is given a
    // pointer to it.
    NavMeshSystem system;
    Runtime runtime;
};
NavMeshData* NavMeshAgentTest::arena = nullptr;

TEST_F(NavMeshAgentTest, ReachesADestinationBehindTheWallAndStopsWithinStoppingDistance) {
    NavMeshAgent* agent = Spawn("Raptor", Vector3(0.f, 0.f, -5.f));
    agent->stoppingDistance = 1.f;
    const Vector3 goal(0.f, 0.f, 5.f);
    ASSERT_TRUE(agent->SetDestination(goal));
    EXPECT_TRUE(agent->hasPath());

    float travelled = 0.f;
    Vector3 last = Pos(agent);
    // Samples the position on each frame, to add up the real distance walked and to catch a path
    // through the wall that the end position would not show.
    const bool arrived = RunUntil(
        [&] {
            const Vector3 p = Pos(agent);
            travelled += Flat(last, p);
            last = p;
            // The forbidden box is the wall, 6 to each side in x and 0.5 in z, widened by half the
            // agent's radius. EXPECT is used because ASSERT returns without a value, which a
            // lambda returning bool cannot do.
            EXPECT_FALSE(std::abs(p.x) < 6.f && std::abs(p.z) < 0.5f + agent->radius * 0.5f)
                << "walked through the wall at " << p.x << ", " << p.z;
            return !agent->hasPath();
        },
        20.f);
    ASSERT_TRUE(arrived);
    EXPECT_LE(Flat(Pos(agent), goal), 1.f + 0.15f);
    EXPECT_GT(Flat(Pos(agent), goal), 0.5f) << "stops at the stopping distance, not on the point";
    // Round the end of the wall at x = 6 the way is twice sqrt(36 + 25), about 15.6; less 2 for
    // stopping short and cutting the corner it is 13.6. Straight through would be 10 at most.
    EXPECT_GT(travelled, 2.f * std::sqrt(36.f + 25.f) - 2.f) << "went round the wall";
    EXPECT_LE(agent->remainingDistance(), 1.f);
    EXPECT_EQ(agent->velocity(), Vector3(0.f));
    EXPECT_NEAR(Pos(agent).y, GroundHeight(kArenaSize, kArenaRise, Pos(agent).x), 0.25f);

    // Sent to the same point every frame, as a chasing creature does, it stays put.
    const Vector3 rest = Pos(agent);
    // Each call asks for a path again, and the agent, already within the stopping distance, must
    // not start moving for it.
    for (int i = 0; i < 30; ++i) {
        agent->SetDestination(goal);
        runtime.Frame(kDt);
        EXPECT_EQ(agent->velocity(), Vector3(0.f));
    }
    EXPECT_LT(glm::distance(Pos(agent), rest), 1e-4f);
}

TEST_F(NavMeshAgentTest, IsStoppedHaltsAtOnceAndClearingItResumesThePath) {
    NavMeshAgent* agent = Spawn("Raptor", Vector3(-15.f, 0.f, -10.f));
    const Vector3 goal(15.f, 0.f, -10.f);
    agent->SetDestination(goal);
    Run(1.f);
    // Makes sure the agent is really moving, or the checks for standing still would prove nothing.
    ASSERT_GT(glm::length(agent->velocity()), 1.f);

    agent->isStopped = true;
    const Vector3 held = Pos(agent);
    // A single frame is enough to show any sliding, and the position is compared exactly.
    runtime.Frame(kDt);
    EXPECT_EQ(Pos(agent), held) << "no glide after the stop";
    EXPECT_EQ(agent->velocity(), Vector3(0.f));
    Run(1.f);
    EXPECT_EQ(Pos(agent), held);
    EXPECT_TRUE(agent->hasPath()) << "the path is kept while stopped";

    // No new destination is given, so arriving proves that the old path was taken up again.
    agent->isStopped = false;
    ASSERT_TRUE(RunUntil([&] { return !agent->hasPath(); }, 15.f));
    EXPECT_LT(Flat(Pos(agent), goal), 0.1f);
    EXPECT_EQ(agent->velocity(), Vector3(0.f));
}

TEST_F(NavMeshAgentTest, ASpeedChangeTakesEffect) {
    NavMeshAgent* agent = Spawn("Raptor", Vector3(-18.f, 0.f, -12.f));
    agent->speed = 2.f;
    agent->SetDestination(Vector3(18.f, 0.f, -12.f));
    // Covering the distance of one second gives the speed directly. The route is a straight line
    // clear of the wall, and both measurements together use well under its 36 units, so the agent
    // does not slow down for arrival.
    const auto measure = [&] {
        Run(0.5f);  // Reach the new speed first.
        const Vector3 from = Pos(agent);
        Run(1.f);
        return Flat(from, Pos(agent));
    };
    EXPECT_NEAR(measure(), 2.f, 0.1f);
    agent->speed = 6.f;
    EXPECT_NEAR(measure(), 6.f, 0.3f);
    EXPECT_NEAR(glm::length(agent->velocity()), 6.f, 0.3f);
}

TEST_F(NavMeshAgentTest, TwoAgentsSentToOnePointEndSideBySide) {
    NavMeshAgent* a = Spawn("A", Vector3(-8.f, 0.f, -10.f));
    NavMeshAgent* b = Spawn("B", Vector3(8.f, 0.f, -10.f));
    const Vector3 goal(0.f, 0.f, -10.f);
    a->SetDestination(goal);
    b->SetDestination(goal);
    // Starts above the 16 units between the agents, so the first frame replaces it.
    float closest = 100.f;
    ASSERT_TRUE(RunUntil(
        [&] {
            closest = std::min(closest, Flat(Pos(a), Pos(b)));
            return !a->hasPath() && !b->hasPath();
        },
        15.f));
    // Gives the two time to push each other apart after both have arrived, before the final
    // spacing is measured.
    Run(1.f);
    EXPECT_GE(Flat(Pos(a), Pos(b)), (a->radius + b->radius) * 0.9f);
    // Looser than the final spacing, because agents may press together briefly while they move.
    EXPECT_GE(closest, (a->radius + b->radius) * 0.75f) << "never deep inside each other on the way";
    // Both cannot stand on the goal, so each may miss it by up to the sum of the two radii.
    EXPECT_LT(Flat(Pos(a), goal), a->radius + b->radius)
        << "both end at the point, as near as the other allows";
    EXPECT_LT(Flat(Pos(b), goal), a->radius + b->radius);
    EXPECT_EQ(a->velocity(), Vector3(0.f));
    EXPECT_EQ(b->velocity(), Vector3(0.f));
}

TEST_F(NavMeshAgentTest, ADestinationOffTheMeshEndsAtTheNearestPoint) {
    // The expected point is compared without its height, so its y of 0 is not a claim about the
    // ground.
    struct Case {
        const char* what;
        Vector3 start, target, expected;
    };
    // The mesh ends an agent radius (rounded up to whole cells, plus one) inside the terrain's edge and
    // the wall's sides.
    const Case cases[] = {
        {"past the terrain edge", Vector3(10.f, 0.f, 10.f), Vector3(35.f, 0.f, 10.f),
         Vector3(19.25f, 0.f, 10.f)},
        {"high in the air", Vector3(-10.f, 0.f, 10.f), Vector3(-5.f, 30.f, 12.f), Vector3(-5.f, 0.f, 12.f)},
        {"inside the wall", Vector3(3.f, 0.f, -8.f), Vector3(3.f, 1.f, -0.2f), Vector3(3.f, 0.f, -1.f)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NavMeshAgent* agent = Spawn(c.what, c.start);
        ASSERT_TRUE(agent->SetDestination(c.target));
        // The agent reports the point it will really walk to, not the one that was asked for.
        EXPECT_LT(Flat(agent->destination(), c.expected), 0.3f);
        ASSERT_TRUE(RunUntil([&] { return !agent->hasPath(); }, 15.f));
        EXPECT_LT(Flat(Pos(agent), c.expected), 0.3f) << Pos(agent).x << ", " << Pos(agent).z;
        EXPECT_EQ(agent->velocity(), Vector3(0.f));
        // Removed so that it does not stand in the way of the next case's agent.
        DestroyImmediate(agent->gameObject());
    }
}

TEST_F(NavMeshAgentTest, DisablingTakesTheAgentOutAndEnablingPlacesItAgain) {
    NavMeshAgent* agent = Spawn("Raptor", Vector3(-10.f, 0.f, -10.f));
    NavMeshAgent* other = Spawn("Other", Vector3(10.f, 0.f, -10.f));
    agent->SetDestination(Vector3(10.f, 0.f, -10.f));
    Run(0.5f);
    EXPECT_EQ(system.agentCount(), 2);

    agent->SetEnabled(false);
    EXPECT_EQ(system.agentCount(), 1);
    EXPECT_FALSE(agent->isOnNavMesh());
    EXPECT_FALSE(agent->hasPath());
    const Vector3 held = Pos(agent);
    // The other agent is sent to the very spot where the disabled one stands. Two active agents
    // would be held about two radii apart, so coming within 0.1 shows that the disabled one is out
    // of the crowd.
    other->SetDestination(held);
    ASSERT_TRUE(RunUntil([&] { return !other->hasPath(); }, 10.f));
    EXPECT_EQ(Pos(agent), held) << "nothing moves a disabled agent";
    EXPECT_LT(Flat(Pos(other), held), 0.1f) << "and the crowd no longer keeps others away from it";

    // Moved into the air while disabled, so that enabling has to find the ground below and not
    // return to the old place.
    agent->transform()->SetPosition(Vector3(5.f, 23.f, 8.f));
    agent->SetEnabled(true);
    EXPECT_TRUE(agent->isOnNavMesh());
    EXPECT_FALSE(agent->hasPath()) << "the old path is gone";
    EXPECT_NEAR(Pos(agent).y, GroundHeight(kArenaSize, kArenaRise, 5.f), 0.25f) << "dropped onto the ground";
    EXPECT_LT(Flat(Pos(agent), Vector3(5.f, 0.f, 8.f)), 0.01f);
}

TEST_F(NavMeshAgentTest, TimeScaleZeroFreezesEveryAgent) {
    std::vector<NavMeshAgent*> agents;
    for (int i = 0; i < 4; ++i) {
        // Starts and goals are in opposite order along z, so the routes cross and the agents are
        // busy steering when time stops.
        NavMeshAgent* a = Spawn("Raptor", Vector3(-15.f, 0.f, -15.f + 4.f * static_cast<float>(i)));
        a->SetDestination(Vector3(15.f, 0.f, 15.f - 4.f * static_cast<float>(i)));
        agents.push_back(a);
    }
    Run(0.5f);
    std::vector<Vector3> held;
    std::vector<Quaternion> turned;
    for (NavMeshAgent* a : agents) {
        held.push_back(Pos(a));
        turned.push_back(a->transform()->rotation());
    }
    Time::timeScale = 0.f;
    Run(1.f);
    // timeScale is global, so it is restored before any check and does not carry over to later
    // tests.
    Time::timeScale = 1.f;
    for (size_t i = 0; i < agents.size(); ++i) {
        // Exact comparison: even a tiny drift during the frozen second counts as movement.
        EXPECT_EQ(Pos(agents[i]), held[i]) << i;
        EXPECT_EQ(agents[i]->transform()->rotation(), turned[i]) << i;
    }
    runtime.Frame(kDt);
    EXPECT_NE(Pos(agents[0]), held[0]) << "moves on when time runs again";
}

TEST_F(NavMeshAgentTest, TurnsTowardsItsVelocityAtAngularSpeed) {
    NavMeshAgent* agent = Spawn("Raptor", Vector3(-15.f, 0.f, -10.f));
    NavMeshAgent* fixed = Spawn("Fixed", Vector3(-15.f, 0.f, 10.f));
    // Moves the same way but leaves its rotation alone, which shows that turning can be switched
    // off without stopping the agent.
    fixed->updateRotation = false;
    agent->angularSpeed = 90.f;
    // Facing +Z, sent towards +X: a 90 degree turn takes a second.
    agent->SetDestination(Vector3(15.f, 0.f, -10.f));
    fixed->SetDestination(Vector3(15.f, 0.f, 10.f));
    float previous = 0.f;
    for (int i = 0; i < 30; ++i) {
        runtime.Frame(kDt);
        const float turned = Quat::Angle(Quat::Identity(), agent->transform()->rotation());
        // At 90 degrees a second a frame allows 1.5 degrees; the rest is for rounding.
        EXPECT_LE(turned - previous, 90.f * kDt + 0.01f) << "frame " << i;
        previous = turned;
    }
    // 30 frames are half a second, so half of the quarter turn should be done.
    EXPECT_NEAR(previous, 45.f, 2.f);
    Run(1.f);
    // After 1.5 seconds in all the turn of one second is complete, and the agent faces the way it
    // moves.
    EXPECT_LT(Vec::Angle(agent->transform()->forward(), agent->velocity()), 1.f);
    EXPECT_EQ(fixed->transform()->rotation(), Quat::Identity());
}

TEST_F(NavMeshAgentTest, MovingTheObjectTeleportsTheAgent) {
    NavMeshAgent* agent = Spawn("Raptor", Vector3(-15.f, 0.f, -10.f));
    const Vector3 goal(15.f, 0.f, -10.f);
    agent->SetDestination(goal);
    Run(0.5f);
    // Moves the object from outside, across the wall and above the ground. The next frame must
    // take this as the agent's new position and not write the old one back.
    agent->transform()->SetPosition(Vector3(10.f, 5.f, 10.f));
    runtime.Frame(kDt);
    EXPECT_LT(Flat(Pos(agent), Vector3(10.f, 0.f, 10.f)), 0.2f)
        << "not pulled back to where the crowd had it";
    EXPECT_TRUE(agent->hasPath()) << "and still heading for its destination";
    // The goal now lies behind the wall, so arriving needs a new route from the new place.
    ASSERT_TRUE(RunUntil([&] { return !agent->hasPath(); }, 20.f));
    EXPECT_LT(Flat(Pos(agent), goal), 0.1f);
}

TEST_F(NavMeshAgentTest, AgentsWaitForTheMeshAndFollowWhatTheyWereToldMeanwhile) {
    system.Unload();
    NavMeshAgent* agent = Spawn("Raptor", Vector3(-10.f, 23.f, -10.f));
    // Accepted although there is no mesh yet; the agent keeps the destination until it can plan a
    // path.
    EXPECT_TRUE(agent->SetDestination(Vector3(-10.f, 0.f, -5.f)));
    EXPECT_FALSE(agent->isOnNavMesh());
    Run(0.5f);
    // Without a mesh the agent must leave the transform untouched, even in the air.
    EXPECT_EQ(Pos(agent), Vector3(-10.f, 23.f, -10.f));

    // Loading places the waiting agent at once: the next check passes before any frame has run.
    ASSERT_TRUE(system.Load(*arena));
    EXPECT_TRUE(agent->isOnNavMesh());
    EXPECT_NEAR(Pos(agent).y, GroundHeight(kArenaSize, kArenaRise, -10.f), 0.25f);
    ASSERT_TRUE(RunUntil([&] { return !agent->hasPath(); }, 10.f));
    EXPECT_LT(Flat(Pos(agent), Vector3(-10.f, 0.f, -5.f)), 0.1f);
}

TEST_F(NavMeshAgentTest, AnAgentFarFromTheMeshSaysSoAndStaysPut) {
    // Must start before Spawn, because the warning is given as the component is added.
    Log::Capture log;
    NavMeshAgent* agent = Spawn("Lost", Vector3(200.f, 0.f, 0.f));
    EXPECT_FALSE(agent->isOnNavMesh());
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "NavMeshAgent 'Lost' is not near the navigation mesh"));
    Run(0.2f);
    // The agent goes on looking for the mesh on later frames, as the move below shows, so the
    // warning must not be repeated with each try.
    EXPECT_EQ(log.Count(LogLevel::Warning), 1) << "said once, not every frame";
    agent->transform()->SetPosition(Vector3(0.f, 0.f, 10.f));
    runtime.Frame(kDt);
    EXPECT_TRUE(agent->isOnNavMesh()) << "placed once moved near the mesh";
}

TEST_F(NavMeshAgentTest, TheSameStartsGiveTheSamePositions) {
    // Both runs use the same system and runtime, so anything left in the crowd by the first would
    // show in the second. Differing speeds and converging routes make the agents avoid each other,
    // where results would be most likely to vary.
    const auto play = [&] {
        std::vector<NavMeshAgent*> agents;
        for (int i = 0; i < 6; ++i) {
            const float s = static_cast<float>(i);
            NavMeshAgent* a = Spawn("Raptor", Vector3(-12.f + 1.5f * s, 0.f, -12.f + s));
            a->speed = 3.f + 0.5f * s;
            a->SetDestination(Vector3(10.f - s, 0.f, 12.f - 2.f * s));
            agents.push_back(a);
        }
        Run(4.f);
        std::vector<Vector3> out;
        for (NavMeshAgent* a : agents) {
            out.push_back(Pos(a));
            // Emptying the crowd lets the second run start from the same state as the first.
            DestroyImmediate(a->gameObject());
        }
        return out;
    };
    const std::vector<Vector3> first = play();
    // Positions are compared exactly, so any dependence on time, addresses or chance shows up
    // after 240 frames.
    EXPECT_EQ(play(), first);
}

}  // namespace
