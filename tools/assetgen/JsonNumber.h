#pragma once

#include <charconv>
#include <string>

namespace Assetgen {

// The double whose shortest text equals the float's shortest round-trip text, so JSON holds "0.1", not
// "0.10000000149011612", and reads back as the same float.
inline double ShortFloat(float value) {
    char text[32];
    const auto end = std::to_chars(text, text + sizeof(text), value).ptr;
    double result = 0.0;
    std::from_chars(text, end, result);
    return result == 0.0 ? 0.0 : result;  // No "-0" in the files.
}

/// Seconds and other lengths in the manifests, rounded to milliseconds.
inline double Millis(double seconds) {
    return ShortFloat(static_cast<float>(static_cast<long long>(seconds * 1000.0 + 0.5)) / 1000.f);
}

}  // namespace Assetgen
