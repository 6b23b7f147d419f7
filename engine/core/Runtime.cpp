/*
 * Drives the engine: it owns the objects, advances time, calls behaviours and modules in a fixed
 * order, and carries out destruction, scene changes, cloning, sequences and delayed calls. New
 * objects are registered first and then activated by PropagateActive, which leads to Awake and
 * OnEnable; Start follows in the next RunStarts. Callbacks may change the lists being walked, so
 * removal leaves null slots or flags behind, and Compact clears them once the frame's loops have
 * ended. Ordinary destruction is queued until near the end of the frame.
 */
#include "engine/core/Runtime.h"

#include <algorithm>
#include <unordered_map>

#include "engine/core/Assert.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/reflect/Registry.h"

namespace Engine {

namespace {
// The runtime that the free functions and the static GameObject searches act on; the newest one
// created takes this place.
Runtime* g_current = nullptr;
// A frame longer than this many fixed steps drops the rest instead of spiralling.
constexpr int kMaxFixedStepsPerFrame = 20;

// Redirects references during a clone: an object inside the copied tree maps to its copy, and one
// outside maps to itself. A gun's reference to its own muzzle thus leads to the new muzzle, while
// its reference to a shared manager stays as it was.
class TreeCloneContext final : public CloneContext {
public:
    std::unordered_map<Object*, Object*> map;
    Object* Map(Object* original) const override {
        auto it = map.find(original);
        return it == map.end() ? original : it->second;
    }
};
}  // namespace

Runtime::Runtime() {
    if (g_current)
        Log::Error("A second runtime was created; the first one stops being current");
    g_current = this;
    Time::Reset();
    Mathf::SetFrameDeltaTime(Time::fixedDeltaTime);
}

Runtime::~Runtime() {
    // Objects go first, while this is still the current runtime unless a newer one took over, so
    // OnDestroy handlers can still make engine calls.
    tearingDown = true;
    DestroyAllObjects();
    tasks.clear();
    objects.clear();
    templates.clear();
    // A newer runtime may have taken over, and its pointer must stay.
    if (g_current == this)
        g_current = nullptr;
}

Runtime* Runtime::Current() {
    return g_current;
}

void Runtime::AddModule(RuntimeModule* module, int order) {
    modules.push_back({module, order});
    // The stable sort keeps modules of equal order in the sequence they were added.
    std::stable_sort(modules.begin(), modules.end(),
                     [](const auto& a, const auto& b) { return a.order < b.order; });
}

void Runtime::RemoveModule(RuntimeModule* module) {
    std::erase_if(modules, [module](const ModuleEntry& e) { return e.module == module; });
}

// ---- the frame -------------------------------------------------------------------------------

void Runtime::Frame(float dt) {
    QUORVANE_ASSERT(!inFrame, "Runtime::Frame was called while a frame of the same runtime runs");
    inFrame = true;
    const float unscaled = std::max(dt, 0.f);
    // The cap applies before the time scale and affects scaled time alone; the unscaled clocks
    // receive the full frame length.
    const float scaled = std::min(unscaled, Time::maximumDeltaTime) * Time::timeScale;
    Time::unscaledDeltaTime = unscaled;
    Time::deltaTime = scaled;
    // The first frame seeds the average. After that a fifth of the new value is blended in: 0.010
    // followed by a frame of 0.020 gives 0.012.
    Time::smoothDeltaTime = Time::frameCount == 0 ? scaled : Time::smoothDeltaTime * 0.8f + scaled * 0.2f;
    Time::time += scaled;
    Time::unscaledTime += unscaled;
    Time::timeSinceLevelLoad += scaled;
    Time::realtimeSinceStartup += unscaled;
    Time::frameCount += 1;
    Mathf::SetFrameDeltaTime(scaled);

    for (const ModuleEntry& m : modules)
        m.module->PollInput();

    // Time left over from earlier frames counts too. With a fixed step of 0.02 and 0.05
    // accumulated, two steps run and about 0.01 carries into the next frame.
    fixedAccumulator += scaled;
    for (int steps = 0; fixedAccumulator >= Time::fixedDeltaTime && Time::fixedDeltaTime > 0.f; ++steps) {
        // Reached after 20 steps have run; clearing the remainder stops a slow frame from handing
        // its backlog to the next one.
        if (steps == kMaxFixedStepsPerFrame) {
            fixedAccumulator = 0.0;
            break;
        }
        fixedAccumulator -= Time::fixedDeltaTime;
        Time::fixedTime += Time::fixedDeltaTime;
        Time::inFixedTimeStep = true;
        // During a fixed step, deltaTime reads as the step length, so shared code works in both
        // FixedUpdate and Update. The frame's value is put back after each step.
        Time::deltaTime = Time::fixedDeltaTime;
        Mathf::SetFrameDeltaTime(Time::fixedDeltaTime);
        // The count is taken before the loop, so behaviours added by a callback wait for a later
        // pass. Slots are rechecked on each turn because a callback may empty one by destroying
        // its behaviour.
        for (size_t i = 0, n = behaviours.size(); i < n; ++i) {
            Behaviour* b = behaviours[i];
            if (b && b->started && b->activeAndEnabled)
                b->FixedUpdate();
        }
        for (const ModuleEntry& m : modules)
            m.module->FixedStep(Time::fixedDeltaTime);
        // A separate loop, so contact callbacks run after all modules have finished stepping.
        for (const ModuleEntry& m : modules)
            m.module->DispatchContacts();
        ResumeSequences(true, false);
        Time::inFixedTimeStep = false;
        Time::deltaTime = scaled;
        Mathf::SetFrameDeltaTime(scaled);
    }

    // Start comes after the fixed steps and before Update, so a new behaviour gets its first
    // Update in the same frame as Start, but its first FixedUpdate in a later step.
    RunStarts();
    for (size_t i = 0, n = behaviours.size(); i < n; ++i) {
        Behaviour* b = behaviours[i];
        if (b && b->started && b->activeAndEnabled)
            b->Update();
    }

    RunDelayedCalls();
    ResumeSequences(false, false);

    for (const ModuleEntry& m : modules)
        m.module->AfterUpdate(scaled);

    for (size_t i = 0, n = behaviours.size(); i < n; ++i) {
        Behaviour* b = behaviours[i];
        if (b && b->started && b->activeAndEnabled)
            b->LateUpdate();
    }

    for (const ModuleEntry& m : modules)
        m.module->Render();
    for (size_t i = 0, n = behaviours.size(); i < n; ++i) {
        Behaviour* b = behaviours[i];
        if (!b || !b->started || !b->activeAndEnabled)
            continue;
        if (beforeEachOnGUI)
            beforeEachOnGUI();
        b->OnGUI();
    }

    // End-of-frame sequences resume after drawing but before queued destructions, so they can
    // still use objects destroyed during this frame.
    ResumeSequences(false, true);
    RunPendingDestroys();
    Compact();
    if (pendingScene >= 0) {
        // The request is cleared before loading, so a scene change asked for by an Awake of the
        // new scene is kept for the next frame.
        int index = std::exchange(pendingScene, -1);
        LoadSceneNow(index);
    }
    for (const ModuleEntry& m : modules)
        m.module->EndOfFrame();
    inFrame = false;
}

void Runtime::RunStarts() {
    // Behaviours added by a Start handler lie beyond `n` and wait for the next frame. Inactive
    // ones stay in the list until they are active when this runs.
    for (size_t i = 0, n = startPending.size(); i < n; ++i) {
        Behaviour* b = startPending[i];
        if (!b || b->started || !b->activeAndEnabled)
            continue;
        // Set before the call, so the behaviour already counts as started inside its own Start.
        b->started = true;
        b->Start();
    }
    std::erase_if(startPending, [](Behaviour* b) { return !b || b->started; });
}

// ---- objects and activity --------------------------------------------------------------------

bool Runtime::IsOwnOrDetached(const Object* target) const {
    // A component is judged by its game object. Null passes, and so does an object without a
    // runtime, such as a template.
    const GameObject* go = dynamic_cast<const GameObject*>(target);
    if (const auto* c = dynamic_cast<const Component*>(target))
        go = c->gameObject();
    return !go || !go->runtime || go->runtime == this;
}

void Runtime::DestroyAllObjects() {
    // Index loop: OnDestroy may still create objects, which are destroyed in turn.
    for (size_t i = 0; i < objects.size(); ++i) {
        GameObject* o = objects[i].get();
        // Only roots are destroyed here, since DestroyTree takes their children along.
        if (o && !o->destroying && !o->transform()->parent())
            DestroyTree(o);
    }
    pendingDestroys.clear();
    Compact();
}

GameObject* Runtime::CreateObject(std::string name) {
    // The constructor is private to GameObject and its friends, so std::make_unique could not call
    // it.
    std::unique_ptr<GameObject> go(new GameObject(std::move(name)));
    GameObject* raw = go.get();
    // Registration must precede activation, because Activate skips unregistered behaviours and
    // their Awake would not run.
    Register(std::move(go));
    PropagateActive(raw, true);
    return raw;
}

std::unique_ptr<GameObject> Runtime::CreateDetached(std::string name) {
    // With no runtime set, changing the active flag or adding components triggers no callbacks.
    return std::unique_ptr<GameObject>(new GameObject(std::move(name)));
}

GameObject* Runtime::KeepTemplate(SceneBuild& build) {
    // Ownership of the whole build moves to `templates`, where objects are not registered and so
    // get no updates. The first root is returned, or null for a build without roots.
    GameObject* root = build.roots.empty() ? nullptr : build.roots.front();
    for (auto& o : build.objects)
        templates.push_back(std::move(o));
    build.objects.clear();
    build.roots.clear();
    return root;
}

void Runtime::Register(std::unique_ptr<GameObject> object) {
    GameObject* go = object.get();
    go->runtime = this;
    objects.push_back(std::move(object));
    // An object fresh from construction or cloning is still inactive in the hierarchy, so its
    // behaviours are listed here without waking; PropagateActive wakes them later.
    for (const auto& c : go->parts)
        RegisterComponent(c.get());
}

void Runtime::RegisterComponent(Component* c) {
    auto* b = dynamic_cast<Behaviour*>(c);
    if (!b)
        return;
    b->registered = true;
    behaviours.push_back(b);
    startPending.push_back(b);
    GameObject* go = c->gameObject();
    if (go->isActiveInHierarchy && !go->destroying) {
        // Added to a live, active object: it wakes at once.
        b->awoken = true;
        b->Awake();
        b->RefreshActiveAndEnabled();
        if (b->activeAndEnabled)
            b->OnEnable();
    }
}

void Runtime::UnregisterComponent(Component* c) {
    auto* b = dynamic_cast<Behaviour*>(c);
    if (!b || !b->registered)
        return;
    // Sequences and delayed calls hold the behaviour as their host or target, so they must end
    // before it is freed.
    StopSequences(b, {}, true);
    CancelInvokes(b, {}, true);
    // The slot is emptied instead of erased, so the index loops in Frame neither skip a neighbour
    // nor run past the end.
    std::replace(behaviours.begin(), behaviours.end(), b, static_cast<Behaviour*>(nullptr));
    std::replace(startPending.begin(), startPending.end(), b, static_cast<Behaviour*>(nullptr));
    b->registered = false;
    b->activeAndEnabled = false;
    needsCompaction = true;
}

void Runtime::PropagateActive(GameObject* go, bool parentActive) {
    // An object is active when its own flag and its parent's state both allow it; one being
    // destroyed counts as inactive whatever its flag says.
    const bool now = parentActive && go->isActiveSelf && !go->destroying;
    if (now != go->isActiveInHierarchy) {
        go->isActiveInHierarchy = now;
        if (now) {
            Activate(go);
        } else {
            Deactivate(go);
        }
    }
    Transform* t = go->transform();
    // Children are visited even if this object did not change. The state is read afresh for each
    // child because a callback may have switched this object off meanwhile.
    for (int i = 0; i < t->childCount(); ++i)
        PropagateActive(t->GetChild(i)->gameObject(), go->isActiveInHierarchy);
}

void Runtime::Activate(GameObject* go) {
    // Index loop: Awake may add components to this very object.
    for (size_t i = 0; i < go->parts.size() && go->isActiveInHierarchy; ++i) {
        auto* b = dynamic_cast<Behaviour*>(go->parts[i].get());
        if (!b || !b->registered)
            continue;
        if (!b->awoken) {
            b->awoken = true;
            b->Awake();
        }
        // A component added by an Awake on this object was already woken and enabled by
        // RegisterComponent; comparing with the earlier state spares it a second OnEnable.
        const bool was = b->activeAndEnabled;
        b->RefreshActiveAndEnabled();
        if (!was && b->activeAndEnabled)
            b->OnEnable();
    }
}

void Runtime::Deactivate(GameObject* go) {
    for (size_t i = 0; i < go->parts.size(); ++i) {
        auto* b = dynamic_cast<Behaviour*>(go->parts[i].get());
        if (!b || !b->registered)
            continue;
        const bool was = b->activeAndEnabled;
        b->RefreshActiveAndEnabled();
        if (was)
            b->OnDisable();
        // Runs for behaviours that were already disabled too, since disabling a behaviour alone
        // leaves its sequences going.
        StopSequences(b, {}, true);
    }
}

void Runtime::SetBehaviourEnabled(Behaviour* b, bool value) {
    // The state is read before the refresh so a real change can be told from a repeated setting.
    // Enabling a behaviour on an inactive object calls nothing here; Activate does it once the
    // object becomes active.
    const bool was = b->activeAndEnabled;
    b->RefreshActiveAndEnabled();
    if (value && !was && b->activeAndEnabled) {
        if (!b->awoken) {
            b->awoken = true;
            b->Awake();
        }
        b->OnEnable();
    } else if (!value && was) {
        b->OnDisable();
    }
}

// ---- destruction -----------------------------------------------------------------------------

void Runtime::Destroy(Object* target, float delay) {
    if (!target || !target->IsAlive())
        return;
    QUORVANE_ASSERT(IsOwnOrDetached(target), "Destroy was handed an object of another runtime");
    // Even a zero delay waits for RunPendingDestroys, so the target stays usable for the rest of
    // the frame. The delay counts in scaled time, and a negative one is treated as zero.
    pendingDestroys.push_back({Ref<Object>(target), Time::time + std::max(delay, 0.f)});
}

void Runtime::DestroyImmediate(Object* target) {
    if (!target || !target->IsAlive())
        return;
    QUORVANE_ASSERT(IsOwnOrDetached(target), "DestroyImmediate was handed an object of another runtime");
    if (auto* go = dynamic_cast<GameObject*>(target)) {
        // An OnDestroy handler may destroy its own object again; the flag keeps that from starting
        // a second teardown.
        if (!go->destroying)
            DestroyTree(go);
    } else if (auto* c = dynamic_cast<Component*>(target)) {
        DestroyComponent(c);
    }
}

void Runtime::DestroyTree(GameObject* go) {
    if (go->isActiveInHierarchy) {
        // Deactivating first gives the whole tree its OnDisable calls before any OnDestroy, while
        // parent and child links are still intact.
        go->isActiveSelf = false;
        PropagateActive(go, false);
    }
    // OnDestroy reaches the whole tree before any of it is freed, so handlers can still use their
    // parents and children.
    CallOnDestroy(go);
    if (Transform* p = go->transform()->parent()) {
        auto& siblings = p->children;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), go->transform()), siblings.end());
        go->transform()->parentTransform = nullptr;
    }
    FreeTree(go);
}

void Runtime::CallOnDestroy(GameObject* go) {
    go->destroying = true;
    for (size_t i = 0; i < go->parts.size(); ++i) {
        auto* b = dynamic_cast<Behaviour*>(go->parts[i].get());
        // OnDestroy pairs with Awake: a behaviour that was never woken gets neither.
        if (b && b->awoken && b->registered)
            b->OnDestroy();
    }
    Transform* t = go->transform();
    for (int i = 0; i < t->childCount(); ++i)
        CallOnDestroy(t->GetChild(i)->gameObject());
}

void Runtime::FreeTree(GameObject* go) {
    Transform* t = go->transform();
    // Children are freed before their parent, walking a copy of the list so the loop does not
    // depend on it while they go.
    for (Transform* child : std::vector<Transform*>(t->children))
        FreeTree(child->gameObject());
    t->children.clear();
    for (const auto& c : go->parts)
        UnregisterComponent(c.get());
    // The object and its components are marked as destroyed before the reset below releases their
    // memory.
    go->MarkDestroyed();
    for (const auto& c : go->parts)
        c->MarkDestroyed();
    auto it = std::find_if(objects.begin(), objects.end(), [go](const auto& o) { return o.get() == go; });
    // This leaves an empty slot, so an index loop over `objects` keeps its place until Compact.
    if (it != objects.end())
        it->reset();
    needsCompaction = true;
}

void Runtime::DestroyComponent(Component* c) {
    if (dynamic_cast<Transform*>(c)) {
        Log::Error("A transform cannot be destroyed without its object: " + c->name());
        return;
    }
    GameObject* go = c->gameObject();
    if (auto* b = dynamic_cast<Behaviour*>(c); b && b->registered) {
        if (b->activeAndEnabled) {
            // Cleared before the callback, so the behaviour already reads as inactive inside
            // OnDisable.
            b->activeAndEnabled = false;
            b->OnDisable();
        }
        if (b->awoken)
            b->OnDestroy();
    }
    // The lists must let go of the component and it must be marked destroyed while it still
    // exists; RemoveComponent then deletes it.
    UnregisterComponent(c);
    c->MarkDestroyed();
    go->RemoveComponent(c);
}

void Runtime::RunPendingDestroys() {
    if (pendingDestroys.empty())
        return;
    // Destroying may queue more destructions (OnDestroy calls Destroy); those wait for their frame.
    const size_t n = pendingDestroys.size();
    for (size_t i = 0; i < n; ++i) {
        if (pendingDestroys[i].due > Time::time)
            continue;
        Object* target = pendingDestroys[i].target.Get();
        // Emptying the entry marks it as handled for the erase below. Entries are reached by index
        // because a destroy queued by a handler may reallocate the vector.
        pendingDestroys[i].target.Reset();
        if (target)
            DestroyImmediate(target);
    }
    std::erase_if(pendingDestroys, [](const PendingDestroy& p) { return !p.target; });
}

void Runtime::Compact() {
    // A running task is still on the call stack, so it is kept even if it has finished.
    std::erase_if(tasks, [](const auto& t) { return t->finished && !t->running; });
    std::erase_if(delayedCalls, [](const DelayedCall& c) { return c.cancelled; });
    if (!needsCompaction)
        return;
    needsCompaction = false;
    std::erase(behaviours, nullptr);
    std::erase(startPending, nullptr);
    std::erase_if(objects, [](const auto& o) { return !o; });
}

// ---- scenes ----------------------------------------------------------------------------------

bool Runtime::LoadSceneNow(int buildIndex) {
    if (!scenes) {
        Log::Error("Scene " + std::to_string(buildIndex) + " couldn't be loaded: no scene list is set");
        return false;
    }
    if (buildIndex < 0 || buildIndex >= scenes->SceneCount()) {
        Log::Error("Scene with build index " + std::to_string(buildIndex) +
                   " couldn't be loaded: the build has " + std::to_string(scenes->SceneCount()) + " scenes");
        return false;
    }
    SceneBuild build;
    // The new scene is built before the old one is touched, so a failed build leaves the current
    // scene as it was.
    if (!scenes->BuildScene(buildIndex, build))
        return false;
    SwitchScene(build, buildIndex);
    return true;
}

void Runtime::SwitchScene(SceneBuild& build, int buildIndex) {
    // Modules are told first, while the old scene's objects still exist.
    for (const ModuleEntry& m : modules)
        m.module->OnSceneUnloading();
    std::vector<GameObject*> leaving;
    // Roots are gathered before any is destroyed, because OnDestroy handlers may change the object
    // list. Children follow their root, so their own keepOnSceneLoad has no effect here.
    ForEachObject([&](GameObject* go) {
        if (!go->transform()->parent() && !go->keepOnSceneLoad)
            leaving.push_back(go);
    });
    for (GameObject* go : leaving) {
        if (go->IsAlive() && !go->destroying)
            DestroyTree(go);
    }
    pendingDestroys.clear();
    Compact();
    // Reset before adoption, so Awake handlers of the new scene read zero.
    Time::timeSinceLevelLoad = 0.0;
    AdoptScene(build, buildIndex);
}

void Runtime::AdoptScene(SceneBuild& build, int buildIndex) {
    sceneIndex = buildIndex;
    // The whole scene is registered before the first Awake runs, so handlers do not meet a
    // half-registered scene.
    for (auto& o : build.objects)
        Register(std::move(o));
    build.objects.clear();
    for (GameObject* root : build.roots) {
        if (root->IsAlive())
            PropagateActive(root, true);
    }
    build.roots.clear();
}

// ---- copies ----------------------------------------------------------------------------------

GameObject* Runtime::Instantiate(GameObject* original, Transform* parent) {
    if (!original || !original->IsAlive()) {
        Log::Error("The object you want to instantiate is null.");
        return nullptr;
    }
    Transform* src = original->transform();
    // The copy takes the original's world position and rotation even under a new parent.
    return Instantiate(original, src->position(), src->rotation(), parent);
}

GameObject* Runtime::CloneTree(GameObject* original, SceneBuild& build) {
    // Copying takes two passes: the first creates the tree and records which copy stands for which
    // original, the second copies fields. In a single pass, a reference to an object later in the
    // tree would not find its copy yet.
    TreeCloneContext ctx;
    struct Pair {
        Component* src;
        Component* dst;
    };
    std::vector<Pair> pairs;
    auto cloneNode = [&](auto& self, GameObject* from, Transform* newParent) -> GameObject* {
        // Only the top object is renamed: "Raptor" becomes "Raptor(Clone)", while its children
        // keep their names.
        std::unique_ptr<GameObject> copy(
            new GameObject(from == original ? from->name + "(Clone)" : from->name));
        GameObject* to = copy.get();
        build.objects.push_back(std::move(copy));
        to->tag = from->tag;
        to->layer = from->layer;
        to->isActiveSelf = from->isActiveSelf;
        Transform* ft = from->transform();
        Transform* tt = to->transform();
        tt->localPos = ft->localPos;
        tt->localRot = ft->localRot;
        tt->localScl = ft->localScl;
        if (newParent) {
            tt->parentTransform = newParent;
            newParent->children.push_back(tt);
        }
        ctx.map[from] = to;
        ctx.map[ft] = tt;
        // Index 0 is the transform, which the new object's constructor has already made.
        for (size_t i = 1; i < from->parts.size(); ++i) {
            Component* c = from->parts[i].get();
            if (!c->type()) {
                Log::Error("A component of " + from->name +
                           " has no registered description and was not copied");
                continue;
            }
            Component* d = c->type()->create();
            // The copy has no runtime yet, so attaching does not register the component or call
            // Awake.
            to->Attach(d);
            if (auto* sb = dynamic_cast<Behaviour*>(c))
                static_cast<Behaviour*>(d)->isEnabled = sb->isEnabled;
            ctx.map[c] = d;
            pairs.push_back({c, d});
        }
        for (Transform* child : ft->children)
            self(self, child->gameObject(), tt);
        return to;
    };
    GameObject* root = cloneNode(cloneNode, original, nullptr);
    for (const Pair& p : pairs)
        p.src->type()->CopyFields(p.src->type()->self(p.src), p.dst->type()->self(p.dst), ctx);
    build.roots.push_back(root);
    return root;
}

GameObject* Runtime::Instantiate(GameObject* original, Vector3 position, Quaternion rotation,
                                 Transform* parent) {
    if (!original || !original->IsAlive()) {
        Log::Error("The object you want to instantiate is null.");
        return nullptr;
    }
    QUORVANE_ASSERT(IsOwnOrDetached(original), "Instantiate was handed an original of another runtime");
    QUORVANE_ASSERT(IsOwnOrDetached(parent), "Instantiate was handed a parent of another runtime");
    SceneBuild build;
    GameObject* root = CloneTree(original, build);
    Transform* rt = root->transform();
    // The parent is linked before the pose is set, because the position and rotation given are in
    // world space.
    if (parent) {
        rt->parentTransform = parent;
        parent->children.push_back(rt);
        rt->worldDirty = false;
        rt->MarkDirty();
    }
    rt->SetPosition(position);
    rt->SetRotation(rotation);
    // Registered after the pose is set, so Awake already sees the final position and rotation.
    for (auto& o : build.objects)
        Register(std::move(o));
    PropagateActive(root, !parent || parent->gameObject()->activeInHierarchy());
    return root;
}

// ---- sequences -------------------------------------------------------------------------------

void Runtime::StartSequence(Behaviour* host, std::string name, Sequence sequence) {
    if (!sequence.Valid())
        return;
    QUORVANE_ASSERT(IsOwnOrDetached(host), "a sequence was started on a behaviour of another runtime");
    auto task = std::make_unique<SequenceTask>();
    task->host = host;
    task->name = std::move(name);
    task->root = sequence.Release();
    task->root.promise().task = task.get();
    // Resuming goes through `leaf` and destruction through `root`; at the start both are the same
    // coroutine.
    task->leaf = task->root;
    // The task lives on the heap, so this reference stays valid even if `tasks` grows while the
    // sequence runs.
    SequenceTask& t = *task;
    tasks.push_back(std::move(task));
    // The sequence runs at once up to its first suspension, before StartSequence returns. It is
    // already listed by then, so it can be stopped from inside.
    ResumeTask(t);
}

void Runtime::ResumeTask(SequenceTask& task) {
    task.wait = WaitKind::None;
    task.running = true;
    task.leaf.resume();
    task.running = false;
    // A stop requested while the coroutine was running takes effect here, now that it has
    // suspended and can be destroyed.
    if (task.finished || task.stopRequested) {
        task.finished = true;
        if (task.root)
            task.root.destroy();
        task.root = {};
        task.leaf = {};
        task.predicate = nullptr;
    }
}

void Runtime::StopSequences(Behaviour* host, std::string_view name, bool all) {
    for (const auto& t : tasks) {
        if (t->host != host || t->finished || (!all && t->name != name))
            continue;
        if (t->running) {
            t->stopRequested = true;  // It is on the call stack: end it once it suspends.
            continue;
        }
        // The coroutine is destroyed at once, but its entry stays until Compact, so a
        // ResumeSequences loop in progress keeps its indices.
        t->finished = true;
        if (t->root)
            t->root.destroy();
        t->root = {};
        t->leaf = {};
        t->predicate = nullptr;
    }
}

bool Runtime::IsSequenceRunning(const Behaviour* host, std::string_view name) const {
    for (const auto& t : tasks) {
        // A task asked to stop no longer counts, even while it is still running to its next
        // suspension.
        if (t->host == host && !t->finished && !t->stopRequested && t->name == name)
            return true;
    }
    return false;
}

void Runtime::ResumeSequences(bool fixedStep, bool endOfFrame) {
    // Sequences started during this pass lie beyond `n`; they have already run their first part
    // and are not resumed again here.
    for (size_t i = 0, n = tasks.size(); i < n; ++i) {
        SequenceTask& t = *tasks[i];
        if (t.finished || t.running)
            continue;
        bool ready = false;
        // Keeps a wait begun in this frame from ending in the same frame. Fixed-step waits do not
        // check it, so such a sequence can resume once in each of several fixed steps of one
        // frame.
        const bool laterFrame = Time::frameCount > t.frame;
        switch (t.wait) {
            case WaitKind::FixedUpdate:
                ready = fixedStep;
                break;
            case WaitKind::EndOfFrame:
                ready = endOfFrame;
                break;
            case WaitKind::NextFrame:
                ready = !fixedStep && !endOfFrame && laterFrame;
                break;
            case WaitKind::Seconds:
                ready = !fixedStep && !endOfFrame && laterFrame && Time::time >= t.until;
                break;
            case WaitKind::SecondsRealtime:
                ready = !fixedStep && !endOfFrame && laterFrame && Time::realtimeSinceStartup >= t.until;
                break;
            case WaitKind::Until:
                // The predicate comes last, so it is evaluated only in the pass after Update and
                // not in the frame where the wait began.
                ready = !fixedStep && !endOfFrame && laterFrame && t.predicate();
                break;
            case WaitKind::While:
                ready = !fixedStep && !endOfFrame && laterFrame && !t.predicate();
                break;
            case WaitKind::Signal:
                ready = !fixedStep && !endOfFrame && laterFrame && t.signal.IsDone();
                break;
            case WaitKind::None:
                break;
        }
        if (ready)
            ResumeTask(t);
    }
}

// ---- delayed calls ---------------------------------------------------------------------------

void Runtime::ScheduleInvoke(Behaviour* target, std::string_view method, float delay, float repeatRate) {
    QUORVANE_ASSERT(IsOwnOrDetached(target), "Invoke was called on a behaviour of another runtime");
    const MessageInfo* m = target->type() ? target->type()->FindMessage(method) : nullptr;
    // RunDelayedCalls passes no arguments, so a method that takes some is refused here.
    if (!m || m->arity != 0) {
        Log::Warning(
            "Trying to Invoke method: " + (target->type() ? target->type()->name : std::string("?")) + "." +
            std::string(method) + " couldn't be called.");
        return;
    }
    // A delay of zero asked for in Update is due in the same frame, because delayed calls run
    // right after the Update loop.
    delayedCalls.push_back({Ref<Behaviour>(target), m, std::string(method), Time::time + std::max(delay, 0.f),
                            repeatRate, false});
}

void Runtime::CancelInvokes(Behaviour* target, std::string_view method, bool all) {
    for (DelayedCall& c : delayedCalls) {
        if (c.target.Unchecked() == target && (all || c.method == method))
            c.cancelled = true;
    }
}

bool Runtime::IsInvoking(const Behaviour* target, std::string_view method) const {
    for (const DelayedCall& c : delayedCalls) {
        if (!c.cancelled && c.target.Get() == target && c.method == method)
            return true;
    }
    return false;
}

void Runtime::RunDelayedCalls() {
    // Calls added by a handler lie beyond `n` and wait for the next frame, even with no delay.
    for (size_t i = 0, n = delayedCalls.size(); i < n; ++i) {
        if (delayedCalls[i].cancelled || delayedCalls[i].due > Time::time)
            continue;
        Behaviour* target = delayedCalls[i].target.Get();
        const MessageInfo* m = delayedCalls[i].message;
        if (delayedCalls[i].repeatRate > 0.f) {
            // Counted from the due time, not from now, so the rhythm does not drift: due at 1.0
            // with a rate of 0.5 and run at 1.02, it is next due at 1.5. A late entry runs once
            // per frame until it catches up.
            delayedCalls[i].due += delayedCalls[i].repeatRate;
        } else {
            // The entry is updated before the call, so a repeating method can cancel itself and a
            // one-time method can schedule itself anew.
            delayedCalls[i].cancelled = true;
        }
        if (!target) {
            delayedCalls[i].cancelled = true;
            continue;
        }
        m->call(target->type()->self(target), {});  // May push more calls: no references kept.
    }
}

int Runtime::objectCount() const {
    int n = 0;
    // Counted by walking, because the vector may hold empty slots until Compact.
    ForEachObject([&](GameObject*) { ++n; });
    return n;
}

int Runtime::behaviourCount() const {
    return static_cast<int>(
        std::count_if(behaviours.begin(), behaviours.end(), [](Behaviour* b) { return b; }));
}

// ---- free functions --------------------------------------------------------------------------

namespace {
std::string NameOf(const Object* target) {
    if (const auto* go = dynamic_cast<const GameObject*>(target))
        return go->name;
    if (const auto* c = dynamic_cast<const Component*>(target))
        return c->name();
    return "null";
}

// The runtime a free engine call acts on; with none running, the log names the call and its target.
Runtime* RuntimeFor(const char* call, const Object* target) {
    Runtime* runtime = Runtime::Current();
    if (!runtime)
        Log::Error(std::string(call) + "(" + NameOf(target) +
                   ") was called with no runtime running; it does nothing");
    QUORVANE_ASSERT(runtime, "Instantiate and Destroy need a running runtime");
    return runtime;
}
}  // namespace

GameObject* Instantiate(GameObject* original, Transform* parent) {
    Runtime* runtime = RuntimeFor("Instantiate", original);
    // Without a runtime the caller gets null, so the result needs a check.
    return runtime ? runtime->Instantiate(original, parent) : nullptr;
}
GameObject* Instantiate(GameObject* original, Vector3 position, Quaternion rotation, Transform* parent) {
    Runtime* runtime = RuntimeFor("Instantiate", original);
    return runtime ? runtime->Instantiate(original, position, rotation, parent) : nullptr;
}
void Destroy(Object* target, float delay) {
    if (Runtime* runtime = RuntimeFor("Destroy", target))
        runtime->Destroy(target, delay);
}
void DestroyImmediate(Object* target) {
    if (Runtime* runtime = RuntimeFor("DestroyImmediate", target))
        runtime->DestroyImmediate(target);
}
void DontDestroyOnLoad(GameObject* object) {
    // The flag goes on the root because SwitchScene looks at roots alone; the whole tree around
    // the object is kept with it.
    if (object)
        object->transform()->root()->gameObject()->keepOnSceneLoad = true;
}
void SendMessage(GameObject* target, std::string_view method, const Value& argument) {
    if (target)
        target->SendMessage(method, argument);
}

}  // namespace Engine
