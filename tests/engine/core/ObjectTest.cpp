/*
 * Covers object identity and structure: cloning, destruction, messages, transforms, sibling order
 * and component lookup. Each test builds a small tree in the fixture's Runtime, changes it, and
 * then looks at it through plain pointers, or through Ref handles where an object may be gone.
 * Destroy takes effect at the end of a frame, so those tests run frames, while DestroyImmediate is
 * checked straight away.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "tests/engine/core/Recorder.h"

using namespace Engine;
using EngineTest::Calls;
using EngineTest::QuietRecorder;
using EngineTest::Recorder;

namespace {

// Compares axis by axis, so a failure names the component that is off; rotations leave rounding
// errors that exact equality would trip over.
void ExpectNear(Vector3 a, Vector3 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

class ObjectTest : public ::testing::Test {
protected:
    void SetUp() override {
        EngineTest::RegisterTestComponents();
        Calls().clear();
    }
    Runtime runtime;
};

TEST_F(ObjectTest, InstantiateRemapsReferencesInsideTheCopyAndKeepsOutsideOnes) {
    GameObject* outside = GameObject::Create("Outside");
    GameObject* root = GameObject::Create("Raptor");
    GameObject* head = GameObject::Create("Head");
    head->transform()->SetParent(root->transform());
    head->tag = "Enemy";
    auto* r = root->AddComponent<Recorder>();
    r->speed = 8.f;
    // The first recorder points both outside the tree and into it, and the second at a child
    // object, so the copy has to treat each reference by its target and not by its field.
    r->other = outside;
    r->otherTransform = head->transform();
    root->AddComponent<Recorder>()->other = head;

    GameObject* copy = Instantiate(root, Vector3(5, 0, 0), Quat::Identity());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->name, "Raptor(Clone)");
    GameObject* copyHead = copy->transform()->Find("Head")->gameObject();
    EXPECT_EQ(copyHead->name, "Head");
    EXPECT_EQ(copyHead->tag, "Enemy");
    std::vector<Recorder*> recorders;
    copy->GetComponents(recorders);
    ASSERT_EQ(recorders.size(), 2u);
    EXPECT_FLOAT_EQ(recorders[0]->speed, 8.f);
    EXPECT_EQ(recorders[0]->other.Get(), outside);
    // A reference to a part of the original becomes one to the matching part of the copy;
    // otherwise the clone would act on the original's head.
    EXPECT_EQ(recorders[0]->otherTransform.Get(), copyHead->transform());
    EXPECT_EQ(recorders[1]->other.Get(), copyHead);
    ExpectNear(copy->transform()->position(), Vector3(5, 0, 0));
    // The tag is copied too, so both heads are found, the original first.
    EXPECT_EQ(GameObject::FindGameObjectsWithTag("Enemy"), (std::vector<GameObject*>{head, copyHead}));
}

TEST_F(ObjectTest, DestroyWithDelayTakesEffectAtTheEndOfTheFrameItRunsOut) {
    GameObject* go = GameObject::Create("Shell");
    go->AddComponent<Recorder>();
    Ref<GameObject> ref(go);
    Destroy(go, 0.1f);
    // Five frames are 0.083 s, still short of the 0.1 s delay.
    for (int i = 0; i < 5; ++i)
        runtime.Frame(1 / 60.f);
    EXPECT_TRUE(ref);
    runtime.Frame(1 / 60.f);  // Game time reaches 0.1 s in this frame.
    EXPECT_FALSE(ref);
    EXPECT_EQ(ref.Get(), nullptr);
    EXPECT_EQ(Calls().back(), "Shell:OnDestroy");
    // The object is fully gone when Frame returns, not merely marked for destruction.
    EXPECT_EQ(runtime.objectCount(), 0);
}

TEST_F(ObjectTest, RefsToAnObjectAndItsPartsReadEmptyAfterDestruction) {
    GameObject* parent = GameObject::Create("P");
    GameObject* child = GameObject::Create("C");
    child->transform()->SetParent(parent->transform());
    Ref<Recorder> component(child->AddComponent<Recorder>());
    Ref<Transform> transform(child->transform());
    // A handle of the base type, made from the component's handle, has to empty along with it.
    Ref<Object> asObject(component);
    // Destroying the parent takes the child and its components along, and no frame is needed.
    DestroyImmediate(parent);
    EXPECT_FALSE(component);
    EXPECT_FALSE(transform);
    EXPECT_FALSE(asObject);
    EXPECT_EQ(GameObject::Find("C"), nullptr);
}

TEST_F(ObjectTest, DestroyingAComponentLeavesItsObject) {
    GameObject* go = GameObject::Create("A");
    Ref<Recorder> r(go->AddComponent<Recorder>());
    Destroy(r.Get());
    runtime.Frame(1 / 60.f);
    EXPECT_FALSE(r);
    EXPECT_EQ(go->GetComponent<Recorder>(), nullptr);
    // The component still gets its Start and Update in the frame after Destroy, since removal
    // waits for the frame's end; OnDisable comes before OnDestroy.
    EXPECT_EQ(Calls(), (std::vector<std::string>{"A:Awake", "A:OnEnable", "A:Start", "A:Update",
                                                 "A:OnDisable", "A:OnDestroy"}));
}

TEST_F(ObjectTest, MessagesReachOnlyClassesThatRegisteredThemThemselves) {
    GameObject* go = GameObject::Create("A");
    auto* own = go->AddComponent<Recorder>();
    auto* inherited = go->AddComponent<QuietRecorder>();
    SendMessage(go, "Hit");
    go->SendMessage("HitBy", Value(3));
    go->SendMessage("NobodyHasThis");
    // Hit adds one and HitBy the three it was sent, and the message nobody handles changes
    // nothing.
    EXPECT_EQ(own->hits, 4);
    EXPECT_EQ(inherited->hits, 0);

    Log::Capture log;
    // The argument is text where HitBy takes a number, so the method is not called and a warning
    // names it.
    go->SendMessage("HitBy", Value("three"));
    EXPECT_EQ(own->hits, 4);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "HitBy"));
}

TEST_F(ObjectTest, InheritedFieldsAreCopiedWithTheBase) {
    GameObject* go = GameObject::Create("A");
    // The field is declared in the base class, so copying only the fields of the class itself
    // would lose it.
    go->AddComponent<QuietRecorder>()->speed = 3.f;
    GameObject* copy = Instantiate(go);
    EXPECT_FLOAT_EQ(copy->GetComponent<QuietRecorder>()->speed, 3.f);
}

TEST_F(ObjectTest, TransformsComposeThroughTheirParents) {
    GameObject* parent = GameObject::Create("P");
    GameObject* child = GameObject::Create("C");
    parent->transform()->SetPosition(Vector3(10, 0, 0));
    parent->transform()->SetEulerAngles(Vector3(0, 90, 0));
    // With false the child keeps its local values and moves with the new parent; with true, as
    // used further down, it keeps its place in the world and the local values are worked out
    // again.
    child->transform()->SetParent(parent->transform(), false);
    child->transform()->SetLocalPosition(Vector3(0, 0, 2));
    ExpectNear(child->transform()->position(), Vector3(12, 0, 0));  // Yaw +90 turns +Z into +X.
    ExpectNear(child->transform()->forward(), Vector3(1, 0, 0));
    ExpectNear(parent->transform()->InverseTransformPoint(Vector3(12, 0, 0)), Vector3(0, 0, 2));

    child->transform()->SetParent(nullptr, true);
    ExpectNear(child->transform()->position(), Vector3(12, 0, 0));
    child->transform()->SetParent(parent->transform(), true);
    ExpectNear(child->transform()->localPosition(), Vector3(0, 0, 2));

    parent->transform()->SetLocalScale(Vector3(2, 2, 2));
    // The parent's scale doubles the local offset of 2 to 4, so the child sits at 10 + 4 = 14.
    ExpectNear(child->transform()->position(), Vector3(14, 0, 0));

    GameObject* target = GameObject::Create("T");
    target->transform()->SetPosition(Vector3(0, 0, -5));
    parent->transform()->LookAt(*target->transform());
    // From (10, 0, 0) to (0, 0, -5) is (-10, 0, -5), with length 11.18, which gives -10 / 11.18 =
    // -0.894 and -5 / 11.18 = -0.447.
    ExpectNear(parent->transform()->forward(), Vector3(-0.8944272f, 0, -0.4472136f));

    child->transform()->Rotate(Vector3(0, 90, 0), Space::World);
    // Turning about the child's own X axis tips a level forward vector straight down, whatever yaw
    // it had before.
    child->transform()->Rotate(Vector3(1, 0, 0), 90.f, Space::Self);
    ExpectNear(child->transform()->forward(), Vector3(0, -1, 0));  // Pitch +90 turns forward down.
}

TEST_F(ObjectTest, ChildrenKeepTheirSiblingOrder) {
    GameObject* p = GameObject::Create("P");
    std::vector<GameObject*> kids;
    for (const char* n : {"a", "b", "c"}) {
        kids.push_back(GameObject::Create(n));
        kids.back()->transform()->SetParent(p->transform());
    }
    kids[2]->transform()->SetAsFirstSibling();
    EXPECT_EQ(p->transform()->GetChild(0)->gameObject()->name, "c");
    // The order is now c, a, b, so a moved from index 0 to 1.
    EXPECT_EQ(kids[0]->transform()->GetSiblingIndex(), 1);
    // Moving a under b leaves c and b as the direct children; grandchildren are not counted.
    kids[0]->transform()->SetParent(kids[1]->transform());
    EXPECT_EQ(p->transform()->childCount(), 2);
    kids[1]->transform()->SetParent(kids[0]->transform());  // Would make a loop: refused.
    EXPECT_EQ(kids[1]->transform()->parent(), p->transform());
}

TEST_F(ObjectTest, InterfacesAreFoundLikeClasses) {
    // A plain interface with no engine base class and no registration, to show that lookups work
    // by C++ type alone.
    struct IHittable {
        virtual ~IHittable() = default;
        virtual void Take() = 0;
    };
    struct Target : public Behaviour, public virtual IHittable {
        int taken = 0;
        void Take() override { ++taken; }
    };
    GameObject* parent = GameObject::Create("P");
    GameObject* child = GameObject::Create("C");
    child->transform()->SetParent(parent->transform());
    auto* t = child->AddComponent<Target>();
    // The search starts at the parent, which has no such component, and finds the one on its
    // child.
    IHittable* h = parent->GetComponentInChildren<IHittable>();
    ASSERT_EQ(h, t);
    // A handle to an interface still has to notice when the object behind it is destroyed.
    Ref<IHittable> ref(h);
    EXPECT_EQ(child->GetComponentInParent<Target>(), t);
    EXPECT_EQ(FindObjectOfType<IHittable>(), h);
    DestroyImmediate(child);
    EXPECT_FALSE(ref);
}

}  // namespace
