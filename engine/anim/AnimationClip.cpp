/*
 * Stores keyframe curves and reads values back from them at a given time. The typed add functions
 * widen their keys to Vector4 and hand over to AddChannel, the one place that checks a curve,
 * prepares its rotations and extends the clip's duration. Sample then finds the two keys around a
 * time and blends them, relying on the key order and the non-empty curve that AddChannel insisted
 * on.
 */
#include "engine/anim/AnimationClip.h"

#include <algorithm>
#include <iterator>

#include "engine/math/Quat.h"

namespace Engine {

namespace {
Vector4 Widen(const Vector3& v) {
    return Vector4(v, 0.f);
}
}  // namespace

bool AnimationClip::AddChannel(Channel channel) {
    if (channel.times.size() != channel.values.size() || channel.times.empty())
        return false;
    for (size_t i = 0; i < channel.times.size(); ++i) {
        // Equal neighbouring times are accepted and make a jump: with keys at 0, 1, 1 and 2,
        // sampling at exactly 1 gives the second of the two values there.
        if (channel.times[i] < 0.f || (i > 0 && channel.times[i] < channel.times[i - 1]))
            return false;
    }
    if (channel.property == Property::Rotation) {
        // Neighbouring keys on the same side of the sphere blend the short way round.
        for (size_t i = 1; i < channel.values.size(); ++i) {
            // q and -q are the same rotation, so flipping the sign changes only the path of the
            // blend. Each key is compared with its already adjusted predecessor, so one pass fixes
            // the whole curve.
            if (glm::dot(channel.values[i], channel.values[i - 1]) < 0.f)
                channel.values[i] = -channel.values[i];
        }
    }
    duration = std::max(duration, channel.times.back());
    curves.push_back(std::move(channel));
    return true;
}

bool AnimationClip::AddPositionCurve(std::string path, std::vector<float> times,
                                     const std::vector<Vector3>& values, Interpolation interpolation) {
    Channel c{std::move(path), Property::Position, interpolation, std::move(times), {}};
    std::transform(values.begin(), values.end(), std::back_inserter(c.values), Widen);
    return AddChannel(std::move(c));
}

bool AnimationClip::AddScaleCurve(std::string path, std::vector<float> times,
                                  const std::vector<Vector3>& values, Interpolation interpolation) {
    Channel c{std::move(path), Property::Scale, interpolation, std::move(times), {}};
    std::transform(values.begin(), values.end(), std::back_inserter(c.values), Widen);
    return AddChannel(std::move(c));
}

bool AnimationClip::AddRotationCurve(std::string path, std::vector<float> times,
                                     const std::vector<Quaternion>& values, Interpolation interpolation) {
    Channel c{std::move(path), Property::Rotation, interpolation, std::move(times), {}};
    for (const Quaternion& q : values)
        c.values.emplace_back(q.x, q.y, q.z, q.w);
    return AddChannel(std::move(c));
}

Vector4 AnimationClip::Sample(int index, float time, int& cursor) const {
    const Channel& c = curves[static_cast<size_t>(index)];
    const std::vector<float>& t = c.times;
    // Times at or outside the ends return here and leave the cursor as it was. A numeric time on a
    // one-key channel also ends here, so the search below has at least two keys.
    if (time <= t.front())
        return c.values.front();
    if (time >= t.back())
        return c.values.back();
    // `key` is the last key at or before `time`; it is next to the one found last frame as time moves on.
    const size_t last = t.size() - 1;
    // Stops at last - 1 so that key + 1 is a valid index whatever cursor came in.
    size_t key = std::min(static_cast<size_t>(std::max(cursor, 0)), last - 1);
    if (t[key] > time || t[key + 1] <= time) {
        if (key + 2 <= last && t[key + 1] <= time && t[key + 2] > time) {
            ++key;
        } else {
            // Larger jumps and backward moves out of the interval search all keys. With keys 0, 1,
            // 2, 3 and cursor 0, time 1.5 just steps to key 1, while 2.5 comes here and finds key
            // 2.
            key = static_cast<size_t>(std::upper_bound(t.begin(), t.end(), time) - t.begin()) - 1;
        }
    }
    cursor = static_cast<int>(key);
    const size_t next = key + 1;
    if (c.interpolation == Interpolation::Step)
        return c.values[key];
    const float span = t[next] - t[key];
    const float f = span > 0.f ? (time - t[key]) / span : 0.f;
    const Vector4 a = c.values[key], b = c.values[next];
    if (c.property != Property::Rotation)
        return a + (b - a) * f;
    // Close keys (the usual case) blend linearly and normalise, which matches a slerp to well under a degree.
    if (glm::dot(a, b) > 0.99f)
        return glm::normalize(a + (b - a) * f);
    // The quaternion constructor takes w first, while the stored keys hold it last.
    const Quaternion q =
        Quat::SlerpUnclamped(Quaternion(a.w, a.x, a.y, a.z), Quaternion(b.w, b.x, b.y, b.z), f);
    return Vector4(q.x, q.y, q.z, q.w);
}

Vector3 AnimationClip::SamplePosition(int index, float time) const {
    return Vector3(Sample(index, time));
}

Quaternion AnimationClip::SampleRotation(int index, float time) const {
    const Vector4 v = Sample(index, time);
    return Quaternion(v.w, v.x, v.y, v.z);
}

}  // namespace Engine
