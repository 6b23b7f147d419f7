/*
 * Gives the engine tests a behaviour that leaves a trace of what the runtime did to it. Lifecycle
 * callbacks append to one shared list, while updates, fixed steps and hits go into counters on the
 * object. Describe publishes fields and messages by name, and RegisterTestComponents enters both
 * classes in the global registry.
 */
#pragma once

#include <string>
#include <vector>

#include "engine/core/RefField.h"
#include "engine/core/Runtime.h"
#include "engine/reflect/Registry.h"

namespace EngineTest {

// Every callback of every Recorder lands here as "name:Callback".
inline std::vector<std::string>& Calls() {
    // Built on the first call and kept until the program ends. Nothing here empties it, so entries
    // of earlier tests in the same process stay in front of new ones.
    static std::vector<std::string> calls;
    return calls;
}

class Recorder : public Engine::Behaviour {
public:
    int updates = 0;
    int fixedUpdates = 0;
    int hits = 0;
    float speed = 1.f;
    Engine::Ref<Engine::GameObject> other;
    Engine::Ref<Engine::Transform> otherTransform;

    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override {
        ++updates;
        Note("Update");
    }
    void FixedUpdate() override { ++fixedUpdates; }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }

    void Hit() { ++hits; }
    void HitBy(int amount) { hits += amount; }

    static void Describe(Engine::TypeInfo<Recorder>& t) {
        t.Field("speed", &Recorder::speed)
            .Field("other", &Recorder::other)
            .Field("otherTransform", &Recorder::otherTransform)
            .Message("Hit", &Recorder::Hit)
            .Message("HitBy", &Recorder::HitBy);
    }

private:
    // The name is read at the moment of the callback, so an object named "A" logs "A:Awake", and
    // the new name after a rename.
    void Note(const char* what) { Calls().push_back(gameObject()->name + ":" + what); }
};

// Inherits Recorder's messages but registers none of its own.
class QuietRecorder : public Recorder {
public:
    static void Describe(Engine::TypeInfo<QuietRecorder>& t) { t.Base<Recorder>(); }
};

inline void RegisterTestComponents() {
    Engine::Registry::Global().Register<Recorder>("Recorder");
    Engine::Registry::Global().Register<QuietRecorder>("QuietRecorder");
}

}  // namespace EngineTest
