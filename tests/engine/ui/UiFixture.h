/*
 * Sets up a small engine for UI tests: the constructor registers Receiver, points the asset roots
 * at the test fixtures, fixes the screen size and puts ui into runtime's frame. A test then loads
 * a scene through loader, or builds one with MakeCanvas and AddElement, and drives it with Step.
 * Receiver keeps the values of its messages in order of arrival, so a test can compare whole
 * lists.
 */
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/io/AssetPaths.h"
#include "engine/io/SceneLoader.h"
#include "engine/reflect/Registry.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIScreen.h"
#include "engine/ui/UISystem.h"

namespace UiTest {

// Records what the fixture menu's widgets send it.
struct Receiver : public Engine::Behaviour {
    std::vector<int> adds;
    std::vector<float> levels;
    std::vector<bool> sounds;
    void Add(int n) { adds.push_back(n); }
    void SetLevel(float v) { levels.push_back(v); }
    void SetSound(bool on) { sounds.push_back(on); }
    static void Describe(Engine::TypeInfo<Receiver>& t) {
        t.Message("Add", &Receiver::Add)
            .Message("SetLevel", &Receiver::SetLevel)
            .Message("SetSound", &Receiver::SetSound);
    }
};

// A runtime with the UI system in its frame, on a 1920 × 1080 screen.
class UiFixture : public ::testing::Test {
protected:
    UiFixture() {
        Engine::Registry::Global().Register<Receiver>("Receiver");
        Engine::AssetPaths::SetRoots({QUORVANE_TEST_FIXTURES});
        Engine::UIScreen::Set(1920, 1080);
        runtime.AddModule(&ui, 1000);
    }
    // Members are destroyed in reverse order, ui before runtime, so the module is taken out here
    // while both still exist.
    ~UiFixture() override { runtime.RemoveModule(&ui); }

    // Advances by a fixed 1/60 s a frame, so Step(30) covers half a second; zero or a negative
    // count runs no frame.
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i)
            runtime.Frame(1 / 60.f);
    }
    // A canvas object with a rectangle child; returns the child's RectTransform.
    Engine::RectTransform* AddElement(Engine::GameObject* parent, const std::string& name) {
        Engine::GameObject* go = Engine::GameObject::Create(name);
        go->transform()->SetParent(parent->transform(), false);
        return go->AddComponent<Engine::RectTransform>();
    }
    Engine::GameObject* MakeCanvas(const std::string& name = "Canvas", int sortOrder = 0) {
        Engine::GameObject* go = Engine::GameObject::Create(name);
        go->AddComponent<Engine::Canvas>()->sortOrder = sortOrder;
        return go;
    }

    Engine::Runtime runtime;
    Engine::UISystem ui;
    Engine::SceneLoader loader{runtime};
};

}  // namespace UiTest
