/*
 * Counts heap allocations while a warmed-up physics world steps, moves a character and answers
 * queries, and expects none. The global operator new and the hook given to Bullet both pass on to
 * malloc and raise one shared counter, but only while g_counting is set. The test runs 1000 frames
 * first, so that buffers can grow to their working size, and then measures 200 more. With the
 * address sanitizer the replacements are left out and the test skips itself.
 */
#include <LinearMath/btAlignedAllocator.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <new>

#include "tests/engine/physics/PhysicsTestWorld.h"

namespace {
// Atomic because operator new can be called from any thread.
std::atomic<bool> g_counting{false};
std::atomic<int> g_allocations{0};

void* CountedBulletAlloc(size_t size) {
    if (g_counting)
        ++g_allocations;
    return std::malloc(size);
}
void CountedBulletFree(void* p) {
    std::free(p);
}
}  // namespace

// The sanitizers bring their own allocator; counting is for the plain build only.
#if !defined(__SANITIZE_ADDRESS__)
// Every heap allocation of this test program passes here; only the measured window counts.
// The replaced pair is malloc/free on both sides; GCC cannot see that across the replacement.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
    if (g_counting)
        ++g_allocations;
    // malloc(0) may return null, which would be taken for a lack of memory, while operator new
    // owes its caller a real pointer even for size 0. Hence at least one byte.
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
#pragma GCC diagnostic pop
#endif

using namespace Engine;

namespace {

class AllocationTest : public PhysicsTest::PhysicsTestBase {};

TEST_F(AllocationTest, StepsQueriesAndControllerMovesAllocateNothingOnceWarm) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "allocations are counted only without the sanitizers";
#endif
    btAlignedAllocSetCustom(CountedBulletAlloc, CountedBulletFree);
    auto data = MakeTerrain(33, Vector3(64, 10, 64),
                            [](float x, float z) { return 3.f + std::sin(x * 0.2f) * std::cos(z * 0.2f); });
    Terrain(data, Vector3(-32, 0, -32));
    for (int i = 0; i < 6; ++i)
        Box("Prop", Vector3(-10.f + 4.f * float(i), 5, 6), Vector3(1, 2, 1));
    Box("Zone", Vector3(0, 4, 0), Vector3(6, 4, 6), 0, true);
    std::vector<Rigidbody*> bodies;
    for (int i = 0; i < 6; ++i)
        bodies.push_back(DynamicBox("Crate", Vector3(-6.f + 2.f * float(i), 9, -6), Vector3(1, 1, 1)));
    CharacterController* cc = Add<CharacterController>(
        Object("Player", Vector3(0, 6, -3)), [](CharacterController& c) { c.center = Vector3(0, 1, 0); });
    std::vector<RaycastHit> hits;
    // Room is made up front so that the result lists need not grow inside the measured window.
    hits.reserve(32);
    std::vector<Collider*> overlaps;
    overlaps.reserve(32);
    int found = 0;
    const auto frame = [&](int i) {
        const float a = float(i) * 0.05f;
        cc->Move(Vector3(std::cos(a) * 0.1f, -0.2f, std::sin(a) * 0.1f));
        // The kick keeps crates leaving and meeting the ground, so contacts come and go. Five
        // kicks fall into the measured window, at frames 1000, 1040, 1080, 1120 and 1160.
        if (i % 40 == 0) {
            for (Rigidbody* rb : bodies)
                rb->AddForce(Vector3(0, 6, 0), ForceMode::VelocityChange);
        }
        world.FixedStep(kStep);
        world.DispatchContacts();
        RaycastHit hit;
        // Hits are added up so that the test can show at the end that the queries found something.
        found += Physics::Raycast(Vector3(-20, 6, 6), Vector3(1, 0, 0), hit, 100.f);
        found += Physics::RaycastAll(Vector3(0, 20, 0), Vector3(0, -1, 0), hits, 100.f);
        found += Physics::SphereCast(Vector3(0, 8, -10), 0.25f, Vector3(0, 0, 1), hit, 30.f);
        found += Physics::OverlapSphere(Vector3(0, 4, 0), 5.f, overlaps);
        world.EndOfFrame();
    };
    for (int i = 0; i < 1000; ++i)
        frame(i);
    g_counting = true;
    for (int i = 1000; i < 1200; ++i)
        frame(i);
    // Counting ends before the checks, which may allocate on their own account.
    g_counting = false;
    btAlignedAllocSetCustom(nullptr, nullptr);
    EXPECT_GT(found, 0);
    EXPECT_EQ(g_allocations.load(), 0);
}

}  // namespace
