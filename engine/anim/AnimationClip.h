#pragma once

#include <string>
#include <vector>

#include "engine/math/Vector.h"

namespace Engine {

enum class WrapMode {
    Default = 0,  ///< Takes the wrap mode of the Animation that plays it (and Once when that is Default too).
    Once = 1,     ///< Stops at the end and goes back to the start.
    Loop = 2,     ///< Starts again from the beginning.
    PingPong = 3,      ///< Runs back and forth.
    ClampForever = 4,  ///< Holds the last pose and keeps playing.
};

// Keyframed motion of named nodes below the object that plays it: translation, rotation and scale curves.
// Built in code or imported from glTF; shared by every Animation that holds it. Times in seconds.
class AnimationClip {
public:
    enum class Property { Position = 0, Rotation = 1, Scale = 2 };
    enum class Interpolation { Linear = 0, Step = 1 };

    // One curve: keys of one property of one node.
    struct Channel {
        std::string
            path;  ///< Node below the animated object: "" is the object itself, "Hips/Tail" a descendant.
        Property property = Property::Position;
        Interpolation interpolation = Interpolation::Linear;
        std::vector<float> times;     ///< Ascending key times. [Limit: >= 0]
        std::vector<Vector4> values;  ///< One per key: (x, y, z, 0) or a rotation (x, y, z, w).
    };

    std::string name;
    WrapMode wrapMode = WrapMode::Default;
    float frameRate = 30.f;  ///< Keys per second the clip was made with; informative. [Limit: > 0]

    const std::vector<Channel>& channels() const { return curves; }
    /// The time of its last key; 0 for a clip without keys.
    float length() const { return duration; }

    // Adds a curve; returns false (and adds nothing) when times and values differ in count, a time goes back,
    // or a time is negative.
    bool AddPositionCurve(std::string path, std::vector<float> times, const std::vector<Vector3>& values,
                          Interpolation interpolation = Interpolation::Linear);
    bool AddScaleCurve(std::string path, std::vector<float> times, const std::vector<Vector3>& values,
                       Interpolation interpolation = Interpolation::Linear);
    bool AddRotationCurve(std::string path, std::vector<float> times, const std::vector<Quaternion>& values,
                          Interpolation interpolation = Interpolation::Linear);
    bool AddChannel(Channel channel);

    // The value of channel `index` at `time` (clamped to its keys); rotations come back normalised.
    Vector4 Sample(int index, float time) const {
        int key = 0;
        return Sample(index, time, key);
    }
    // The same, starting the key search at `key` and leaving there the key found, which makes playing
    // forwards or backwards through a clip cheap. [Limit: key any value; it is clamped]
    Vector4 Sample(int index, float time, int& key) const;
    Vector3 SamplePosition(int index, float time) const;
    Quaternion SampleRotation(int index, float time) const;

private:
    std::vector<Channel> curves;
    float duration = 0.f;
};

}  // namespace Engine
