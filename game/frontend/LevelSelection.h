#pragma once

#include "engine/core/RefField.h"
#include "engine/reflect/TypeInfo.h"

namespace Quorvane {

// A button that shows its loading picture and goes to the main menu.
class LevelSelection : public Engine::Behaviour {
public:
    static constexpr int kMenuScene = 1;
    Engine::Ref<Engine::GameObject> Loading_Img;

    void Level_1();

    static void Describe(Engine::TypeInfo<LevelSelection>& t);
};

}  // namespace Quorvane
