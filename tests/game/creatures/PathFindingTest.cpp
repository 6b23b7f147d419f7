#include <gtest/gtest.h>

#include <set>

#include "game/creatures/PathFinding.h"
#include "tests/game/creatures/CreatureWorld.h"

using namespace CreatureTest;
using Quorvane::PathFinding;

namespace {

constexpr float kStopping = 2.f;

// A pursuer as its template builds it: agent, clip player and behaviour on one object, the player
// straight ahead along +Z.
class PathFindingTest : public CreatureWorld {
protected:
    ~PathFindingTest() override { runtime.DestroyAllObjects(); }

    PathFinding* AddPursuer(float activeDistance) {
        // Built switched off and then woken, as a scene wakes it: its fields are set by then.
        Engine::GameObject* go = Engine::GameObject::Create("Pursuer");
        go->SetActive(false);
        Engine::GameObject::Create("Body")->transform()->SetParent(go->transform(), false);
        auto* agent = go->AddComponent<Engine::NavMeshAgent>();
        agent->speed = 6.f;
        agent->acceleration = 30.f;
        agent->stoppingDistance = kStopping;
        auto* clips = go->AddComponent<Engine::Animation>();
        for (const char* loop : {"Idle01", "Run"})
            clips->AddClip(BodyClip(loop));
        for (const char* attack : {"Attack01", "Attack02", "Attack03"})
            clips->AddClip(BodyClip(attack, false));
        Engine::GameObject* mark = Engine::GameObject::Create("Mark");
        auto* pursuer = go->AddComponent<PathFinding>();
        pursuer->TargetObject = mark->transform();
        pursuer->ActiveDistance = activeDistance;
        go->SetActive(true);
        return pursuer;
    }
    static Engine::Animation* Clips(PathFinding* p) { return p->GetComponent<Engine::Animation>(); }
    static Engine::NavMeshAgent* Agent(PathFinding* p) { return p->GetComponent<Engine::NavMeshAgent>(); }
    static bool Attacking(PathFinding* p) {
        for (const char* attack : {"Attack01", "Attack02", "Attack03"})
            if (Clips(p)->IsPlaying(attack))
                return true;
        return false;
    }
};

// d against the range and twice and 1.9 times the stopping distance (2): which branch runs in a frame.
TEST_F(PathFindingTest, RangeAndStoppingDistanceBoundaries) {
    struct Case {
        const char* what;
        float d;
        bool agentBefore, stopped;
        bool agentAfter, run, attack;
    };
    const Case cases[] = {
        {"exactly at the range, disabled: neither branch", 10.f, false, false, false, false, false},
        {"exactly at the range, enabled: neither branch", 10.f, true, true, true, false, true},
        {"just outside: idle, agent off", 10.5f, true, false, false, false, false},
        // The agent just switched on still stands, so its attack clip wins this frame.
        {"inside, past twice the stopping distance: run", 4.5f, false, false, true, true, true},
        {"between 1.9 and 2 times, agent off: nothing new", 3.9f, false, false, false, false, false},
        {"between 1.9 and 2 times, standing agent: attack", 3.9f, true, true, true, false, true},
        {"inside 1.9 times: attack", 3.7f, false, false, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AddPlayer(Vector3(0.f));
        PathFinding* p = AddPursuer(10.f);
        Agent(p)->SetEnabled(c.agentBefore);
        Agent(p)->isStopped = c.stopped;
        // A frame to settle the agent on the ground, then the player exactly d ahead.
        p->SetEnabled(false);
        runtime.Frame(kDt);
        player->transform()->SetPosition(p->transform()->position() + Vector3(0.f, 0.f, c.d));
        p->SetEnabled(true);
        runtime.Frame(kDt);
        EXPECT_EQ(Agent(p)->enabled(), c.agentAfter);
        EXPECT_EQ(Clips(p)->IsPlaying("Run"), c.run);
        EXPECT_EQ(Attacking(p), c.attack);
        EXPECT_EQ(Clips(p)->IsPlaying("Idle01"), c.d > 10.f);
        runtime.DestroyAllObjects();
    }
}

TEST_F(PathFindingTest, RunsAtAPlayerInRangeAndAttacksWithARandomClip) {
    AddPlayer(Vector3(0.f, 0.f, 20.f));
    PathFinding* p = AddPursuer(30.f);
    std::set<int> numbers;
    for (int i = 0; i < 30; ++i) {
        runtime.Frame(kDt);
        numbers.insert(p->RndAttack);
    }
    EXPECT_TRUE(Clips(p)->IsPlaying("Run"));
    EXPECT_GT(Clips(p)->GetState("Run")->speed, 0.f) << "the run's pace follows the agent";
    EXPECT_EQ(numbers, (std::set<int>{1, 2, 3})) << "a new attack number every frame it does not attack";
    Run(5.f);
    EXPECT_LT(glm::distance(p->transform()->position(), player->transform()->position()),
              2.f * kStopping + 0.5f);
    EXPECT_TRUE(Attacking(p));
    EXPECT_EQ(p->TargetObject.Get(), player->transform()) << "the player replaced the scene's target";
}

// The legs keep pace with the agent whichever way it runs, not only along the world's z.
TEST_F(PathFindingTest, TheRunsPaceFollowsTheAgentInEveryDirection) {
    for (const Vector3& ahead :
         {Vector3(0.f, 0.f, 20.f), Vector3(20.f, 0.f, 0.f), Vector3(-14.f, 0.f, -14.f)}) {
        SCOPED_TRACE(ahead.x);
        AddPlayer(ahead);
        PathFinding* p = AddPursuer(30.f);
        Run(1.f);
        ASSERT_TRUE(Clips(p)->IsPlaying("Run"));
        EXPECT_GT(Clips(p)->GetState("Run")->speed, 0.8f);
        EXPECT_FALSE(Attacking(p)) << "a running pursuer does not attack";
        runtime.DestroyAllObjects();
    }
}

}  // namespace
