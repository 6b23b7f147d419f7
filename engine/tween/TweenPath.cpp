/*
 * Turns a list of points into a path that can be read by distance travelled. Build stores the
 * knots, adds a closing one for loops and measures each segment, filling knotDistance with running
 * totals and, for Catmull-Rom, `samples` with lengths inside each segment. PointAt and TangentAt
 * use Locate to turn a distance into a segment and its parameter t, then evaluate the curve there.
 * Wrap maps distances beyond the end back onto the path and is applied by the caller.
 */
#include "engine/tween/TweenPath.h"

#include <algorithm>
#include <cmath>

namespace Engine {

void TweenPath::Build(std::vector<Vector3> points, PathType type, bool closed, int loopStart) {
    shape = type;
    loopKnot = std::clamp(loopStart, 0, std::max(0, static_cast<int>(points.size()) - 1));
    // A loop needs two distinct knots to go round.
    isClosed = closed && static_cast<int>(points.size()) - loopKnot >= 2;
    knots = std::move(points);
    if (knots.empty())
        knots.push_back(Vector3(0.f));
    // The loop's first knot is repeated at the end, so the closing segment is measured and
    // evaluated like the others.
    if (isClosed)
        knots.push_back(knots[static_cast<size_t>(loopKnot)]);

    const int segments = knotCount() - 1;
    knotDistance.assign(static_cast<size_t>(knotCount()), 0.f);
    samples.assign(shape == PathType::CatmullRom ? static_cast<size_t>(segments) * kSamplesPerSegment : 0,
                   0.f);
    for (int s = 0; s < segments; ++s) {
        float segmentLength = 0.f;
        if (shape == PathType::Linear) {
            segmentLength = glm::length(knots[static_cast<size_t>(s) + 1] - knots[static_cast<size_t>(s)]);
        } else {
            // The curve's length is approximated by short chords. Each table entry holds the
            // length from the segment's start up to t = j / kSamplesPerSegment; the zero at t = 0
            // is not stored, hence the -1 in the index.
            Vector3 previous = Evaluate(s, 0.f);
            for (int j = 1; j <= kSamplesPerSegment; ++j) {
                const Vector3 p = Evaluate(s, static_cast<float>(j) / kSamplesPerSegment);
                segmentLength += glm::length(p - previous);
                samples[static_cast<size_t>(s) * kSamplesPerSegment + static_cast<size_t>(j) - 1] =
                    segmentLength;
                previous = p;
            }
        }
        knotDistance[static_cast<size_t>(s) + 1] = knotDistance[static_cast<size_t>(s)] + segmentLength;
    }
}

// The curve runs from p1 to p2, while p0 and p3 only shape its tangents. At an open end the
// missing neighbour is replaced by the end knot itself.
void TweenPath::ControlPoints(int segment, Vector3& p0, Vector3& p1, Vector3& p2, Vector3& p3) const {
    const int last = knotCount() - 1;
    const auto at = [this](int i) { return knots[static_cast<size_t>(i)]; };
    p1 = at(segment);
    p2 = at(segment + 1);
    if (segment == 0) {
        p0 = p1;
    } else if (isClosed && segment == loopKnot) {
        // The last knot is a copy of the loop's first, so the one before it is the true
        // predecessor.
        p0 = at(last - 1);  // Entering the loop's first knot from its last one keeps every lap smooth.
    } else {
        p0 = at(segment - 1);
    }
    if (segment + 2 <= last) {
        p3 = at(segment + 2);
    } else {
        // For the same reason, the knot that follows the closing segment is loopKnot + 1.
        p3 = isClosed ? at(loopKnot + 1) : p2;
    }
}

Vector3 TweenPath::Evaluate(int segment, float t) const {
    if (shape == PathType::Linear) {
        const Vector3 a = knots[static_cast<size_t>(segment)], b = knots[static_cast<size_t>(segment) + 1];
        return t <= 0.f ? a : (t >= 1.f ? b : a + (b - a) * t);
    }
    Vector3 p0, p1, p2, p3;
    ControlPoints(segment, p0, p1, p2, p3);
    // A segment between two equal points stays put; the curve formula would loop out and back.
    if (t <= 0.f || p1 == p2)
        return p1;
    if (t >= 1.f)
        return p2;
    const float t2 = t * t, t3 = t2 * t;
    // On one axis with points 0, 1, 3, 4 and t = 0.5 this is 0.5 * (2 + 1.5 + 0.75 - 0.25) = 2,
    // midway between p1 and p2.
    return 0.5f * (2.f * p1 + (p2 - p0) * t + (2.f * p0 - 5.f * p1 + 4.f * p2 - p3) * t2 +
                   (3.f * p1 - p0 - 3.f * p2 + p3) * t3);
}

// The result is not normalised, and it is zero between two equal knots, so callers have to cope
// with a missing direction.
Vector3 TweenPath::Derivative(int segment, float t) const {
    Vector3 p0, p1, p2, p3;
    ControlPoints(segment, p0, p1, p2, p3);
    if (shape == PathType::Linear || p1 == p2)
        return p2 - p1;
    return 0.5f * ((p2 - p0) + 2.f * (2.f * p0 - 5.f * p1 + 4.f * p2 - p3) * t +
                   3.f * (3.f * p1 - p0 - 3.f * p2 + p3) * t * t);
}

void TweenPath::Locate(float distance, int& segment, float& t) const {
    const int segments = knotCount() - 1;
    if (segments <= 0) {
        segment = -1;
        t = 0.f;
        return;
    }
    distance = std::clamp(distance, 0.f, length());
    auto it = std::upper_bound(knotDistance.begin(), knotDistance.end(), distance);
    // With knots at 0, 4 and 10, distance 4 gives segment 1 at its start, because upper_bound
    // skips equal entries. Distance 10 runs past the last entry, and the clamp brings it back to
    // segment 1.
    segment = std::clamp(static_cast<int>(it - knotDistance.begin()) - 1, 0, segments - 1);
    const float local = distance - knotDistance[static_cast<size_t>(segment)];
    const float segmentLength =
        knotDistance[static_cast<size_t>(segment) + 1] - knotDistance[static_cast<size_t>(segment)];
    // Segments without length have no share to work out; t = 0 avoids dividing by zero.
    if (segmentLength <= 0.f) {
        t = 0.f;
        return;
    }
    if (shape == PathType::Linear) {
        t = local / segmentLength;
        return;
    }
    const float* table = &samples[static_cast<size_t>(segment) * kSamplesPerSegment];
    // Equal steps of t do not cover equal distances on the curve, so t is looked up by length.
    // Entry j ends the stretch from j / kSamplesPerSegment to (j + 1) / kSamplesPerSegment, and
    // the position inside it is interpolated linearly.
    const float* hit = std::lower_bound(table, table + kSamplesPerSegment, local);
    // Rounding can leave `local` just above the last entry, so the index is held inside the table.
    const int j = std::min(static_cast<int>(hit - table), kSamplesPerSegment - 1);
    const float before = j == 0 ? 0.f : table[j - 1];
    const float span = table[j] - before;
    const float within = span > 0.f ? (local - before) / span : 0.f;
    t = (static_cast<float>(j) + within) / kSamplesPerSegment;
}

Vector3 TweenPath::PointAt(float distance) const {
    int segment;
    float t;
    Locate(distance, segment, t);
    return segment < 0 ? knots.front() : Evaluate(segment, t);
}

Vector3 TweenPath::TangentAt(float distance) const {
    int segment;
    float t;
    Locate(distance, segment, t);
    return segment < 0 ? Vector3(0.f) : Derivative(segment, t);
}

float TweenPath::Wrap(float distance) const {
    const float total = length();
    // The exact end stays the end, even on a closed path, and negative distances stop at 0 instead
    // of going round backwards.
    if (distance <= total)
        return std::max(distance, 0.f);
    if (!isClosed)
        return total;
    // Laps cover only the loop, not the lead-in before it. With a total of 10 and the loop
    // starting at 4, distance 13 becomes 4 + fmod(9, 6) = 7.
    const float loopFrom = KnotDistance(loopKnot);
    const float lap = total - loopFrom;
    return lap > 0.f ? loopFrom + std::fmod(distance - loopFrom, lap) : total;
}

}  // namespace Engine
