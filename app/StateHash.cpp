/*
 * Folds the poses of the chosen objects into one running 64-bit value and returns it as sixteen
 * hex digits, or an empty string without a current runtime. Each step builds on the last, so the
 * order in which the runtime visits the objects matters.
 */
#include "app/StateHash.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "engine/core/Runtime.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Collider.h"

namespace Quorvane {

namespace {
// FNV-1a over the exact bits, so the smallest difference shows.
void Mix(uint64_t& h, float v) {
    uint32_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    // Shifting takes the lowest byte first whatever the machine's byte order.
    for (int i = 0; i < 4; ++i) {
        h ^= (bits >> (8 * i)) & 0xffu;
        h *= 1099511628211ull;
    }
}
}  // namespace

std::string StateHash::Compute() {
    uint64_t h = 14695981039346656037ull;
    Engine::Runtime* runtime = Engine::Runtime::Current();
    if (!runtime)
        return {};
    runtime->ForEachObject([&](Engine::GameObject* go) {
        if (!go->GetComponent<Engine::Collider>() && !go->GetComponent<Engine::NavMeshAgent>())
            return;
        const Engine::Vector3 p = go->transform()->position();
        const Engine::Quaternion q = go->transform()->rotation();
        for (float v : {p.x, p.y, p.z, q.x, q.y, q.z, q.w})
            Mix(h, v);
    });
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(h));
    return text;
}

}  // namespace Quorvane
