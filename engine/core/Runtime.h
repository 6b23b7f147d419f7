#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/RuntimeModule.h"
#include "engine/core/SceneSource.h"
#include "engine/core/Sequence.h"

namespace Engine {

struct MessageInfo;

// Owns every live object and runs the frame:
//  1 time  2 input  3 fixed steps (FixedUpdate, physics, contacts, fixed waits)  4 Start, Update
//  5 delayed calls, frame and time waits  6 agents, tweens, animation  7 LateUpdate
//  8 rendering, OnGUI  9 end-of-frame waits, destructions, scene load.
// One runtime exists at a time; the static helpers (Find, Instantiate, Destroy) act on it.
class Runtime {
public:
    Runtime();
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    static Runtime* Current();

    // Runs one frame; never from inside a frame of this same runtime.
    void Frame(float dt);

    // Modules run in ascending `order` at each hook; the runtime does not own them.
    void AddModule(RuntimeModule* module, int order = 0);
    void RemoveModule(RuntimeModule* module);

    void SetSceneSource(SceneSource* source) { scenes = source; }
    // Replaces the scene at once (used at start-up and by tests); false keeps the old scene.
    bool LoadSceneNow(int buildIndex);
    // Takes effect at the end of the current frame.
    void RequestSceneLoad(int buildIndex) { pendingScene = buildIndex; }
    int activeSceneIndex() const { return sceneIndex; }
    // Adopts a tree built outside (a loader's) beside what runs, then wakes its active objects.
    void AdoptScene(SceneBuild& build, int buildIndex);
    // Ends the running scene (but what is kept on scene loads) and adopts `build` in its place.
    void ReplaceScene(SceneBuild& build, int buildIndex) { SwitchScene(build, buildIndex); }

    // Destroys every object now, with their callbacks (before the subsystems they use go away).
    void DestroyAllObjects();

    GameObject* CreateObject(std::string name);
    // An object nobody updates: parts of templates or of a scene being built.
    static std::unique_ptr<GameObject> CreateDetached(std::string name);
    // Keeps a template tree for the rest of the run; returns its root.
    GameObject* KeepTemplate(SceneBuild& build);

    // Copies `original` and its children into `into` without waking anything: references inside
    // the copy point into the copy, others stay. The root is named `original` + "(Clone)".
    static GameObject* CloneTree(GameObject* original, SceneBuild& into);
    // Copies `original` and its children; references inside the copy point into the copy.
    GameObject* Instantiate(GameObject* original, Transform* parent = nullptr);
    GameObject* Instantiate(GameObject* original, Vector3 position, Quaternion rotation,
                            Transform* parent = nullptr);

    // Takes effect at the end of the frame in which `delay` seconds of game time have passed.
    void Destroy(Object* target, float delay = 0.f);
    void DestroyImmediate(Object* target);

    // Every registered object, in creation order (destroyed ones skipped).
    template <class F>
    void ForEachObject(F&& f) const {
        for (const auto& o : objects) {
            if (o && !o->destroying)
                f(o.get());
        }
    }
    int objectCount() const;
    int behaviourCount() const;

    // Runs before each behaviour's OnGUI, so every pass starts from a clean GUI state (the UI sets it).
    static inline void (*beforeEachOnGUI)() = nullptr;

private:
    friend class GameObject;
    friend class Behaviour;
    struct ModuleEntry {
        RuntimeModule* module;
        int order;
    };
    struct DelayedCall {
        Ref<Behaviour> target;
        const MessageInfo* message;
        std::string method;
        double due;
        float repeatRate;
        bool cancelled;
    };
    struct PendingDestroy {
        Ref<Object> target;
        double due;
    };

    // False for an object (or a part of one) that lives in another runtime: detached trees are anyone's.
    bool IsOwnOrDetached(const Object* target) const;

    void Register(std::unique_ptr<GameObject> object);
    void RegisterComponent(Component* c);
    void UnregisterComponent(Component* c);
    void PropagateActive(GameObject* go, bool parentActive);
    void Activate(GameObject* go);
    void Deactivate(GameObject* go);
    void SetBehaviourEnabled(Behaviour* b, bool value);
    void DestroyTree(GameObject* go);
    void CallOnDestroy(GameObject* go);
    void FreeTree(GameObject* go);
    void DestroyComponent(Component* c);

    void RunStarts();
    void RunDelayedCalls();
    void ResumeSequences(bool fixedStep, bool endOfFrame);
    void ResumeTask(SequenceTask& task);
    void RunPendingDestroys();
    void Compact();
    void SwitchScene(SceneBuild& build, int buildIndex);

    void StartSequence(Behaviour* host, std::string name, Sequence sequence);
    void StopSequences(Behaviour* host, std::string_view name, bool all);
    bool IsSequenceRunning(const Behaviour* host, std::string_view name) const;
    void ScheduleInvoke(Behaviour* target, std::string_view method, float delay, float repeatRate);
    void CancelInvokes(Behaviour* target, std::string_view method, bool all);
    bool IsInvoking(const Behaviour* target, std::string_view method) const;

    std::vector<std::unique_ptr<GameObject>> objects;
    std::vector<std::unique_ptr<GameObject>> templates;
    std::vector<Behaviour*> behaviours;
    std::vector<Behaviour*> startPending;
    std::vector<std::unique_ptr<SequenceTask>> tasks;
    std::vector<DelayedCall> delayedCalls;
    std::vector<PendingDestroy> pendingDestroys;
    std::vector<ModuleEntry> modules;
    SceneSource* scenes = nullptr;
    int sceneIndex = -1;
    int pendingScene = -1;
    double fixedAccumulator = 0.0;
    bool needsCompaction = false;
    bool tearingDown = false;
    bool inFrame = false;
};

// The engine calls game code uses, on the current runtime. With none running, Instantiate returns
// null and the others do nothing, each saying so in the log.
GameObject* Instantiate(GameObject* original, Transform* parent = nullptr);
GameObject* Instantiate(GameObject* original, Vector3 position, Quaternion rotation,
                        Transform* parent = nullptr);
void Destroy(Object* target, float delay = 0.f);
void DestroyImmediate(Object* target);
void DontDestroyOnLoad(GameObject* object);
void SendMessage(GameObject* target, std::string_view method, const Value& argument = Value());

template <class T>
T* FindObjectOfType() {
    T* found = nullptr;
    Runtime::Current()->ForEachObject([&](GameObject* go) {
        if (!found && go->activeInHierarchy())
            found = go->GetComponent<T>();
    });
    return found;
}

template <class T>
std::vector<T*> FindObjectsOfType() {
    std::vector<T*> out;
    Runtime::Current()->ForEachObject([&](GameObject* go) {
        if (go->activeInHierarchy())
            go->GetComponents<T>(out);
    });
    return out;
}

}  // namespace Engine
