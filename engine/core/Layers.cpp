/*
 * Maps layer names to indices and bit masks through one shared table, which SetName can change
 * while the program runs.
 */
#include "engine/core/Layers.h"

namespace Engine {

std::array<std::string, Layers::kCount>& Layers::Names() {
    static std::array<std::string, kCount> names = {"Default", "TransparentFX", "Ignore Raycast",
                                                    "",        "Water",         "UI"};
    return names;
}

int Layers::NameToLayer(std::string_view name) {
    // Unnamed slots hold empty strings, so an empty name would otherwise match slot 3.
    if (name.empty())
        return -1;
    const auto& names = Names();
    for (int i = 0; i < kCount; ++i) {
        if (names[static_cast<size_t>(i)] == name)
            return i;
    }
    return -1;
}

const std::string& Layers::LayerToName(int layer) {
    static const std::string none;
    if (layer < 0 || layer >= kCount)
        return none;
    return Names()[static_cast<size_t>(layer)];
}

void Layers::SetName(int layer, std::string name) {
    if (layer >= 0 && layer < kCount)
        Names()[static_cast<size_t>(layer)] = std::move(name);
}

// With the initial names, {"Water", "UI"} gives 1 << 4 | 1 << 5, which is 48.
int Layers::GetMask(std::initializer_list<std::string_view> names) {
    int mask = 0;
    for (std::string_view n : names) {
        int l = NameToLayer(n);
        if (l >= 0)
            mask |= 1 << l;
    }
    return mask;
}

}  // namespace Engine
