#pragma once

#include <array>
#include <initializer_list>
#include <string>
#include <string_view>

namespace Engine {

// The 32 object layers by name; layer 2 is the one ray casts ignore.
class Layers {
public:
    static constexpr int kCount = 32;
    static constexpr int kDefault = 0;
    static constexpr int kIgnoreRaycast = 2;
    static constexpr int kUI = 5;

    // -1 for an unknown name.
    static int NameToLayer(std::string_view name);
    static const std::string& LayerToName(int layer);
    static void SetName(int layer, std::string name);
    // A mask with the bits of the named layers; unknown names add nothing.
    static int GetMask(std::initializer_list<std::string_view> names);

private:
    static std::array<std::string, kCount>& Names();
};

}  // namespace Engine
