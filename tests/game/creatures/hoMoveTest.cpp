/*
 * Drives route walkers in game time and checks position, clip, messages and the level's failure
 * flag at chosen moments. Route builds the waypoints, Walker builds a mover set to that route, and
 * a test fills in stops, messages or flags before StartMove. Run then advances the frames while
 * the tween module moves the walker, and MessageLog, on the walker's own object, records what
 * arrives there. The failure flag and the time scale are static, so the fixture resets both before
 * and after each test. Expected times follow from distance over speed, with a margin around each
 * event.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/tween/Tweens.h"
#include "game/creatures/PathContainer.h"
#include "game/creatures/hoMove.h"
#include "tests/game/creatures/CreatureWorld.h"

using namespace CreatureTest;
using Quorvane::GameManager;
using Quorvane::hoMove;
using Quorvane::MessageOptions;
using Quorvane::PathContainer;

namespace {

// Keeps what each message brought, so a test can tell which arrived with which argument.
class MessageLog final : public Engine::Behaviour {
public:
    // Names in order of arrival. Point keeps its own list, so numbered waypoints do not mix with
    // the named calls.
    std::vector<std::string> calls;
    std::vector<int> points;
    Engine::GameObject* object = nullptr;
    std::string text;
    float number = 0.f;
    Vector3 v3{0.f};
    Engine::Vector2 v2{0.f};

    void Bare() { calls.push_back("Bare"); }
    void Object(Engine::GameObject* o) {
        calls.push_back("Object");
        object = o;
    }
    void Text(std::string s) {
        calls.push_back("Text");
        text = std::move(s);
    }
    void Number(float n) {
        calls.push_back("Number");
        number = n;
    }
    void Flat(Engine::Vector2 v) {
        calls.push_back("Flat");
        v2 = v;
    }
    void Spatial(Vector3 v) {
        calls.push_back("Spatial");
        v3 = v;
    }
    // Numeric arguments arrive as float; the small waypoint indices convert back exactly.
    void Point(float n) { points.push_back(static_cast<int>(n)); }

    static void Describe(Engine::TypeInfo<MessageLog>& t) {
        // Binds the names that the tests write into MessageOptions::message to their handlers. The
        // strings here and in the tests must stay in step.
        t.Message("Bare", &MessageLog::Bare)
            .Message("Object", &MessageLog::Object)
            .Message("Text", &MessageLog::Text)
            .Message("Number", &MessageLog::Number)
            .Message("Flat", &MessageLog::Flat)
            .Message("Spatial", &MessageLog::Spatial)
            .Message("Point", &MessageLog::Point);
    }
};

struct Waypoint {
    Vector3 at;
    // The default is neither "STOP" nor "end", so a plain waypoint does not fail the level.
    const char* tag = "Untagged";
};

// Route walkers as a scene builds them: a route parent with one child per waypoint, and a walker with its
// clip player ("walk", "idle") and a message log on its own object.
class hoMoveTest : public CreatureWorld {
protected:
    hoMoveTest() {
        Engine::Registry::Global().Register<MessageLog>("MessageLog");
        runtime.AddModule(&tweens, 30);
        GameManager::level_failed = false;
        Engine::Time::timeScale = 1.f;
    }
    // The tween system belongs to this class and dies before the inherited runtime, so the walkers
    // and their tweens are destroyed while it still exists.
    ~hoMoveTest() override {
        runtime.DestroyAllObjects();
        GameManager::level_failed = false;
        Engine::Time::timeScale = 1.f;
    }

    PathContainer* Route(const std::vector<Waypoint>& points) {
        Engine::GameObject* route = Engine::GameObject::Create("Route");
        for (size_t i = 0; i < points.size(); ++i) {
            Engine::GameObject* w = Engine::GameObject::Create("Waypoint" + std::to_string(i));
            w->tag = points[i].tag;
            w->transform()->SetPosition(points[i].at);
            w->transform()->SetParent(route->transform(), true);
        }
        // Added last, when every waypoint is already a child of the route.
        return route->AddComponent<PathContainer>();
    }
    hoMove* Walker(PathContainer* route, hoMove::LoopType loop, float speed = 5.f,
                   hoMove::TimeValue base = hoMove::TimeValue::speed) {
        Engine::GameObject* go = Engine::GameObject::Create("Walker");
        Engine::GameObject::Create("Body")->transform()->SetParent(go->transform(), false);
        auto* clips = go->AddComponent<Engine::Animation>();
        clips->AddClip(BodyClip("walk"));
        clips->AddClip(BodyClip("idle"));
        go->AddComponent<MessageLog>();
        auto* mover = go->AddComponent<hoMove>();
        mover->pathContainer = route;
        mover->pathtype = Engine::PathType::Linear;
        mover->looptype = loop;
        mover->speed = speed;
        mover->timeValue = base;
        // Not started yet: a test sets stops, messages and flags between this call and StartMove.
        return mover;
    }
    static MessageLog* Log(hoMove* m) { return m->GetComponent<MessageLog>(); }
    static Vector3 At(hoMove* m) { return m->transform()->position(); }
    static bool Playing(hoMove* m, const char* clip) {
        return m->GetComponent<Engine::Animation>()->IsPlaying(clip);
    }
    // Every waypoint tells the walker its number on arrival.
    static void NumberWaypoints(hoMove* m, int count) {
        for (int i = 0; i < count; ++i) {
            // Slot 0 of waypoint i. The mover makes the slot on request, so this works before
            // StartMove.
            MessageOptions* o = m->GetMessageOption(i, 0);
            // A fatal check in a helper leaves only the helper; the calling test still goes on.
            ASSERT_NE(o, nullptr);
            o->message[0] = "Point";
            o->type[0] = MessageOptions::ValueType::Numeric;
            o->num[0] = static_cast<float>(i);
        }
    }

    Engine::TweenSystem tweens;
};

TEST_F(hoMoveTest, TwoWaypointsWithNoLoopWalkOnceStandOutTheLastStopAndEndIdle) {
    hoMove* m = Walker(Route({{Vector3(0.f)}, {Vector3(10.f, 0.f, 0.f)}}), hoMove::LoopType::none);
    // 10 units at 5 a second take 2 s, then waypoint 1 holds the walker until 3 s. The checks fall
    // at 1, 2.1 and 3.1 s.
    m->StopAtPoint = {0.f, 1.f};
    m->GetMessageOption(1, 0)->message[0] = "Bare";
    m->StartMove();
    Run(1.f);
    EXPECT_NEAR(At(m).x, 5.f, 0.2f) << "5 units a second";
    EXPECT_TRUE(Playing(m, "walk"));
    Run(1.1f);
    EXPECT_EQ(At(m), Vector3(10.f, 0.f, 0.f)) << "a part ends exactly on its waypoint";
    EXPECT_EQ(Log(m)->calls, std::vector<std::string>{"Bare"});
    EXPECT_TRUE(Playing(m, "idle"));
    EXPECT_NE(m->tween, nullptr) << "still standing out the stop";
    Run(1.f);
    EXPECT_EQ(m->tween, nullptr) << "stopped after the last stop";
    EXPECT_TRUE(Playing(m, "idle"));
    // The message belongs to the arrival and is not sent again when the stop ends.
    EXPECT_EQ(Log(m)->calls.size(), 1u);
    EXPECT_FALSE(Engine::Tweens::IsTweening(m->gameObject()));
}

TEST_F(hoMoveTest, ShortStopTimesAreExtendedWithZerosAndStopsHoldTheWalker) {
    hoMove* m = Walker(Route({{Vector3(0.f)}, {Vector3(5.f, 0.f, 0.f)}, {Vector3(10.f, 0.f, 0.f)}}),
                       hoMove::LoopType::none);
    m->StopAtPoint = {0.5f};
    m->StartMove();
    EXPECT_EQ(m->StopAtPoint, (std::vector<float>{0.5f, 0.f, 0.f}));
    Run(0.4f);
    EXPECT_EQ(At(m), Vector3(0.f)) << "standing out waypoint 0's stop";
    // 1.7 s in all, less the 0.5 s stop, leaves 1.2 s of walking or 6 units. A halt at waypoint 1
    // would show as exactly 5.
    Run(1.3f);
    EXPECT_GT(At(m).x, 5.5f) << "walks on at once past waypoint 1";
    EXPECT_TRUE(Playing(m, "walk"));
}

// "STOP" fails the level and holds the walker 3 s of game time; "end" fails it and the walker goes on.
TEST_F(hoMoveTest, StopAndEndWaypointsFailTheLevel) {
    struct Case {
        const char* tag;
        bool holds;
    };
    for (const Case c : {Case{"STOP", true}, Case{"end", false}}) {
        SCOPED_TRACE(c.tag);
        // The flag is static, and the case before leaves it true.
        GameManager::level_failed = false;
        hoMove* m =
            Walker(Route({{Vector3(0.f)}, {Vector3(5.f, 0.f, 0.f), c.tag}, {Vector3(10.f, 0.f, 0.f)}}),
                   hoMove::LoopType::none);
        m->StartMove();
        // Waypoint 1 is 5 units away, one second at speed 5, so the checks at 0.9 and 1.1 s
        // bracket the arrival.
        Run(0.9f);
        EXPECT_FALSE(GameManager::level_failed);
        Run(0.2f);
        EXPECT_TRUE(GameManager::level_failed);
        EXPECT_EQ(m->isWaiting(), c.holds);
        EXPECT_TRUE(Playing(m, c.holds ? "idle" : "walk"));
        Run(2.f);
        // At 3.1 s the "STOP" walker still stands at 5, as its wait lasts until 4 s, while the
        // "end" walker reached 10 at 2 s.
        EXPECT_EQ(At(m).x == 5.f, c.holds);
        if (c.holds) {
            // The failure panel holds game time at 0: the walker stays where it stopped.
            Engine::Time::timeScale = 0.f;
            Run(5.f);
            EXPECT_EQ(At(m), Vector3(5.f, 0.f, 0.f));
            EXPECT_TRUE(m->isWaiting());
            Engine::Time::timeScale = 1.f;
            // The wait has used 2.1 s of game time so far; this brings the total to 3.3 s, past
            // its end.
            Run(1.2f);
            EXPECT_FALSE(m->isWaiting()) << "3 s of game time in all";
            EXPECT_GT(At(m).x, 5.f);
        }
        Engine::DestroyImmediate(m->gameObject());
    }
}

// Only the forward walk of a loop or a ping-pong reads the tags.
TEST_F(hoMoveTest, PingPongWayBackAndRandomCyclesTestNoTags) {
    struct Case {
        hoMove::LoopType loop;
        std::vector<const char*> tags;
    };
    // The ping-pong meets its tag at waypoint 0, where the way back ends. The random cycles visit
    // both of their tagged waypoints repeatedly.
    const Case cases[] = {{hoMove::LoopType::pingPong, {"end", "Untagged", "Untagged"}},
                          {hoMove::LoopType::random, {"Untagged", "end", "STOP"}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.loop));
        GameManager::level_failed = false;
        hoMove* m = Walker(Route({{Vector3(0.f), c.tags[0]},
                                  {Vector3(5.f, 0.f, 0.f), c.tags[1]},
                                  {Vector3(5.f, 0.f, 5.f), c.tags[2]}}),
                           c.loop, 10.f);
        NumberWaypoints(m, 3);
        m->StartMove();
        Run(6.f);
        EXPECT_FALSE(GameManager::level_failed);
        // 6 s at 10 units a second cover 60 units. This check makes sure that the flag did not
        // stay down merely because the walker hardly moved.
        EXPECT_GE(Log(m)->points.size(), 8u) << "walked several passes";
        Engine::DestroyImmediate(m->gameObject());
    }
}

TEST_F(hoMoveTest, ARandomCycleVisitsEveryWaypointOnceStartingWhereTheLastEnded) {
    constexpr int n = 5;
    std::vector<Waypoint> points;
    for (int i = 0; i < n; ++i)
        points.push_back({Vector3(4.f * static_cast<float>(i), 0.f, 3.f * static_cast<float>(i % 2))});
    // Speed 20 is chosen so that the 12 s below hold the four cycles asked for.
    hoMove* m = Walker(Route(points), hoMove::LoopType::random, 20.f);
    NumberWaypoints(m, n);
    m->StartMove();
    Run(12.f);
    const std::vector<int>& seen = Log(m)->points;
    // Four cycles of 4 steps plus the starting waypoint make 17 entries. The check is fatal
    // because seen[0] is read next.
    ASSERT_GE(seen.size(), static_cast<size_t>(4 * (n - 1) + 1));
    EXPECT_EQ(seen[0], 0) << "the first cycle starts where the walker stands";
    bool anyOtherOrder = false;
    // Neighbouring cycles share an entry: cycle 0 covers entries 0 to 4 and cycle 1 entries 4 to
    // 8. The condition leaves out a last cycle that is not finished yet.
    for (size_t cycle = 0; (cycle + 1) * (n - 1) < seen.size(); ++cycle) {
        // A cycle's n waypoints: its n - 1 departures and the one the next cycle departs from.
        std::vector<int> visit(seen.begin() + static_cast<long>(cycle * (n - 1)),
                               seen.begin() + static_cast<long>((cycle + 1) * (n - 1) + 1));
        // Sorting a copy takes the order out of the comparison, so a waypoint missed or visited
        // twice shows up whatever the shuffle was.
        std::vector<int> sorted = visit;
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ(sorted, (std::vector<int>{0, 1, 2, 3, 4})) << "cycle " << cycle;
        // A shuffle may happen to give the plain order, so one cycle with another order is enough.
        anyOtherOrder |= visit != std::vector<int>{0, 1, 2, 3, 4};
    }
    EXPECT_TRUE(anyOtherOrder) << "the order is shuffled";
}

TEST_F(hoMoveTest, ResumingOneWalkerLeavesAnotherPaused) {
    hoMove* a = Walker(Route({{Vector3(0.f)}, {Vector3(10.f, 0.f, 0.f)}}), hoMove::LoopType::none);
    hoMove* b = Walker(Route({{Vector3(0.f, 0.f, 5.f)}, {Vector3(10.f, 0.f, 5.f)}}), hoMove::LoopType::none);
    a->StartMove();
    b->StartMove();
    Run(0.5f);
    a->Pause();
    b->Pause();
    // Taken after the pause; any later movement of b would break the exact comparison below.
    const Vector3 bStood = At(b);
    Run(0.5f);
    a->Resume();
    Run(0.5f);
    // Walker a paused at about 2.5 units and then walks 0.5 s more, to about 5. Without the resume
    // it would stay below 3.
    EXPECT_GT(At(a).x, 3.f);
    EXPECT_TRUE(Playing(a, "walk"));
    EXPECT_EQ(At(b), bStood);
    EXPECT_TRUE(b->isWaiting());
    EXPECT_TRUE(Playing(b, "idle"));
}

// Built with 5: a speed of 10 doubles the pace, a whole-path time of 10 halves it.
TEST_F(hoMoveTest, ChangeSpeedScalesThePaceByTheTimeBase) {
    struct Case {
        hoMove::TimeValue base;
        float arrival;  ///< Seconds over the 20 units after ChangeSpeed(10).
    };
    for (const Case c : {Case{hoMove::TimeValue::speed, 2.f}, Case{hoMove::TimeValue::time, 10.f}}) {
        SCOPED_TRACE(static_cast<int>(c.base));
        hoMove* m =
            Walker(Route({{Vector3(0.f)}, {Vector3(20.f, 0.f, 0.f)}}), hoMove::LoopType::none, 5.f, c.base);
        m->StartMove();
        // Comes after StartMove, so it has to change a walk that is already under way.
        m->ChangeSpeed(10.f);
        // Nine tenths of either time puts the walker at 18 of 20 units: 1.8 s at 10 units a
        // second, or 9 s at 2 units a second.
        Run(c.arrival * 0.9f);
        EXPECT_NEAR(At(m).x, 18.f, 0.3f);
        // The extra 0.05 s carries the walk past its end, where the position is exact.
        Run(c.arrival * 0.1f + 0.05f);
        EXPECT_EQ(At(m).x, 20.f);
        Engine::DestroyImmediate(m->gameObject());
    }
}

TEST_F(hoMoveTest, MessagesReachTheirReceiversWithEveryArgumentType) {
    hoMove* m = Walker(Route({{Vector3(0.f)}, {Vector3(2.f, 0.f, 0.f)}, {Vector3(4.f, 0.f, 0.f)}}),
                       hoMove::LoopType::none, 10.f);
    Engine::GameObject* gift = Engine::GameObject::Create("Gift");
    using VT = MessageOptions::ValueType;
    // Asking for slot 6 of waypoint 1 makes slots 0 to 6 there and an entry for each waypoint of
    // the route.
    MessageOptions* o = m->GetMessageOption(1, 6);
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(m->_messages.size(), 3u) << "one per waypoint";
    EXPECT_EQ(o->count(), 7);
    // The lists run in parallel: slot i takes its name, type and argument from index i, so they
    // must keep the same seven entries. The type picks the list that holds the argument, as obj[1]
    // for slot 1 and text[3] for slot 3.
    o->message = {"Bare", "Object", "", "Text", "Number", "Flat", "Spatial"};
    o->type = {VT::None, VT::Object, VT::None, VT::Text, VT::Numeric, VT::Vector2, VT::Vector3};
    o->obj[1] = gift;
    o->text[3] = "hello";
    o->num[4] = 2.5f;
    o->vect2[5] = Engine::Vector2(1.f, 2.f);
    o->vect3[6] = Vector3(3.f, 4.f, 5.f);
    m->StartMove();
    // Half of the first leg, which is 2 units at 10 a second, or 0.2 s.
    Run(0.1f);
    EXPECT_TRUE(Log(m)->calls.empty()) << "waypoint 0 says nothing";
    // 0.3 s in all: past waypoint 1 at 0.2 s and short of waypoint 2 at 0.4 s.
    Run(0.2f);
    // Six calls from seven slots, in slot order; slot 2 logs nothing.
    EXPECT_EQ(Log(m)->calls,
              (std::vector<std::string>{"Bare", "Object", "Text", "Number", "Flat", "Spatial"}));
    EXPECT_EQ(Log(m)->object, gift);
    EXPECT_EQ(Log(m)->text, "hello");
    EXPECT_EQ(Log(m)->number, 2.5f);
    EXPECT_EQ(Log(m)->v2, Engine::Vector2(1.f, 2.f));
    EXPECT_EQ(Log(m)->v3, Vector3(3.f, 4.f, 5.f));
}

TEST_F(hoMoveTest, GlidesOntoThePathThenLoopsItClosed) {
    hoMove* m = Walker(Route({{Vector3(0.f)}, {Vector3(10.f, 0.f, 0.f)}, {Vector3(10.f, 0.f, 10.f)}}),
                       hoMove::LoopType::loop, 10.f);
    // 10 units short of waypoint 0, so the glide takes 1 s at speed 10.
    m->transform()->SetPosition(Vector3(-10.f, 0.f, 0.f));
    m->moveToPath = true;
    m->closePath = true;
    NumberWaypoints(m, 3);
    m->StartMove();
    Run(0.5f);
    EXPECT_NEAR(At(m).x, -5.f, 0.3f) << "gliding to waypoint 0";
    Run(0.6f);
    // The flag is cleared once the glide is over; at 1.1 s the walker is already on its first lap.
    EXPECT_FALSE(m->moveToPath);
    // One lap: 10 + 10 + the closing 14.1 units.
    Run(3.4f);
    // The lap of 34.1 units takes 3.41 s and starts at 1 s, so it closes at about 4.41 s. The
    // check comes at 4.5 s, less than one unit into the next lap.
    EXPECT_EQ(Log(m)->points, (std::vector<int>{0, 1, 2, 0})) << "back on waypoint 0 by the closing segment";
    EXPECT_LT(glm::distance(At(m), Vector3(0.f)), 1.5f);
}

TEST_F(hoMoveTest, ARouteOfOneWaypointIsRefused) {
    hoMove* m = Walker(Route({{Vector3(0.f)}}), hoMove::LoopType::loop);
    m->StartMove();
    Run(0.2f);
    // One waypoint gives no segment to walk, so no tween is made even for a loop.
    EXPECT_EQ(m->tween, nullptr);
}

}  // namespace
