/*
 * Builds the shared generator, default-seeded, on the first call to Global().
 */
#include "engine/math/Random.h"

namespace Engine {

RandomGenerator& Random::Global() {
    static RandomGenerator generator;
    return generator;
}

}  // namespace Engine
