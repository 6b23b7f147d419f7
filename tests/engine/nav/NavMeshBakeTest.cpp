/*
 * Bakes navigation meshes from small worlds built in code and checks what comes out: queries and
 * paths, refusal of bad input, equal bytes for one and three workers, the source hash,
 * serialization and the cache on disk. The query functions in NavMesh take no mesh argument, so a
 * test first loads a NavMeshSystem and keeps it alive while it queries. Many tests start from
 * Arena() and then change a single thing, so that a difference in the result can be traced to it.
 */
#include <gtest/gtest.h>

#include <unistd.h>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>

#include "engine/core/Log.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshCache.h"
#include "engine/nav/NavMeshSystem.h"
#include "tests/engine/nav/NavWorld.h"

using namespace Engine;
using namespace NavTest;

namespace {

bool InsideWall(Vector3 p, float margin) {
    return std::abs(p.x) < 6.f + margin && std::abs(p.z) < 0.5f + margin;
}

class NavMeshBakeTest : public ::testing::Test {
protected:
    // One bake serves the whole suite, so tests must treat `arena` as read-only; SetUp loads it
    // into a new system for each of them.
    static void SetUpTestSuite() { arena = new NavMeshData(Bake(Arena())); }
    static void TearDownTestSuite() {
        delete arena;
        arena = nullptr;
    }
    // A fatal failure here keeps the test body from running, so no query is made without a mesh.
    void SetUp() override { ASSERT_TRUE(system.Load(*arena)); }

    static NavMeshData* arena;
    NavMeshSystem system;
};
NavMeshData* NavMeshBakeTest::arena = nullptr;

TEST_F(NavMeshBakeTest, MeshFollowsTheTerrainAndKeepsTheAgentRadiusFromObstacles) {
    NavMeshHit hit;
    // The ground at x = 10 lies at 1 * (10 + 20) / 40 = 0.75, so the probe starts 4.25 m above it
    // and needs the reach of 6.
    ASSERT_TRUE(NavMesh::SamplePosition(Vector3(10.f, 5.f, 10.f), hit, 6.f));
    EXPECT_NEAR(hit.position.y, GroundHeight(kArenaSize, kArenaRise, 10.f), 0.25f);
    EXPECT_NEAR(hit.position.x, 10.f, 0.01f);

    // From inside the wall the nearest walkable point lies outside it, an agent radius away.
    ASSERT_TRUE(NavMesh::SamplePosition(Vector3(2.f, 1.f, 0.1f), hit, 4.f));
    // The margin comes to 0.24, about one 0.25 cell short of the full 0.5. As x stays near 2, well
    // within the wall's length, the hit passes only with |z| of at least 0.74.
    EXPECT_FALSE(InsideWall(hit.position, 0.5f - 0.26f)) << hit.position.x << ", " << hit.position.z;
    EXPECT_NEAR(hit.position.x, 2.f, 0.3f);

    // The terrain ends at z = 20, which is 40 m from this point. `hit` goes in still holding the
    // previous result, so the check after it shows that a failed query resets the flag.
    EXPECT_FALSE(NavMesh::SamplePosition(Vector3(0.f, 1.f, 60.f), hit, 5.f)) << "nothing within reach";
    EXPECT_FALSE(hit.hit);
}

TEST_F(NavMeshBakeTest, PathGoesAroundTheWall) {
    NavMeshPath path;
    ASSERT_TRUE(NavMesh::CalculatePath(Vector3(0.f, 0.f, -5.f), Vector3(0.f, 0.f, 5.f), path));
    EXPECT_EQ(path.status, NavMeshPathStatus::Complete);
    // A straight line has two corners; passing an end of the wall takes at least one more between
    // them.
    ASSERT_GE(path.corners.size(), 3u);
    EXPECT_NEAR(path.corners.front().z, -5.f, 0.01f);
    EXPECT_NEAR(path.corners.back().z, 5.f, 0.01f);
    float length = 0.f;
    for (size_t i = 1; i < path.corners.size(); ++i) {
        length += glm::distance(path.corners[i - 1], path.corners[i]);
        // Each leg stays clear of the wall: sample along it.
        for (float t = 0.f; t <= 1.f; t += 0.05f) {
            const Vector3 p = glm::mix(path.corners[i - 1], path.corners[i], t);
            EXPECT_FALSE(InsideWall(p, 0.f)) << p.x << ", " << p.z;
        }
    }
    // The shortest way round a wall end at (6, 0) has two legs of sqrt(36 + 25) = 7.81 each, 15.62
    // in all. With 0.5 of slack the bound is 15.12, well above the 10 m of the blocked straight
    // line.
    EXPECT_GT(length, 2.f * std::sqrt(36.f + 25.f) - 0.5f);
}

TEST(NavMeshBake, WalkableMeshesBakeEitherWindingAndUnconnectedOnesGivePartialPaths) {
    struct Case {
        float rampDegrees;
        float agentSlope;
        bool flip;
        bool walkable;
    };
    // The 30 degree ramp must bake under a 45 degree limit whichever way its triangles are wound,
    // and must drop out under a 20 degree limit.
    for (const Case& c :
         {Case{30.f, 45.f, false, true}, Case{30.f, 45.f, true, true}, Case{30.f, 20.f, false, false}}) {
        SCOPED_TRACE(testing::Message()
                     << c.rampDegrees << " deg ramp, slope " << c.agentSlope << ", flip " << c.flip);
        NavMeshBuildInput input;
        input.settings.cellSize = 0.25f;
        input.settings.agentSlope = c.agentSlope;
        input.terrains.push_back(Terrain(20.f));
        // A raised ramp off to the side: from y = 4 up to 4 + 6 tan(angle), never touching the ground.
        const float top = 4.f + 6.f * std::tan(c.rampDegrees * 3.14159265f / 180.f);
        input.walkable.push_back(
            Quad(Vector3(2, 4, -3), Vector3(2, 4, 3), Vector3(8, top, 3), Vector3(8, top, -3), c.flip));

        NavMeshSystem system;
        ASSERT_TRUE(system.Load(Bake(input)));
        NavMeshHit hit;
        // Halfway along the ramp. At 30 degrees `top` is about 7.46, which puts this point at y =
        // 5.73; the ground is at 0, so a reach of 0.5 can only find the ramp.
        const Vector3 onRamp(5.f, (4.f + top) / 2.f, 0.f);
        EXPECT_EQ(NavMesh::SamplePosition(onRamp, hit, 0.5f), c.walkable);
        // Without a walkable ramp there is no goal up there, so the path checks don't apply.
        if (!c.walkable)
            continue;
        EXPECT_NEAR(hit.position.y, onRamp.y, 0.3f);
        NavMeshPath path;
        // False here does not mean an empty result: the path still comes back with its Partial
        // status and the corners up to where it ends.
        EXPECT_FALSE(NavMesh::CalculatePath(Vector3(-5.f, 0.f, 0.f), onRamp, path));
        EXPECT_EQ(path.status, NavMeshPathStatus::Partial);
        ASSERT_FALSE(path.corners.empty());
        EXPECT_LT(path.corners.back().y, 1.f)
            << "ends on the ground, at the reachable point nearest the ramp";
    }
}

TEST(NavMeshBake, BadInputIsRefusedWithAReason) {
    struct Case {
        // Only a part of the message, looked up with find, so the words around it are free to
        // change.
        const char* expected;
        // Breaks one thing in an otherwise good input, a flat 20 m terrain with the default
        // settings.
        std::function<void(NavMeshBuildInput&)> spoil;
    };
    const Case cases[] = {
        {"agentRadius", [](NavMeshBuildInput& in) { in.settings.agentRadius = -1.f; }},
        {"agentHeight", [](NavMeshBuildInput& in) { in.settings.agentHeight = 0.f; }},
        {"agentSlope", [](NavMeshBuildInput& in) { in.settings.agentSlope = 90.f; }},
        {"cellSize", [](NavMeshBuildInput& in) { in.settings.cellSize = std::nanf(""); }},
        {"tileSize", [](NavMeshBuildInput& in) { in.settings.tileSize = 8; }},
        {"nothing walkable", [](NavMeshBuildInput& in) { in.terrains.clear(); }},
        {"terrain 0 has no height samples", [](NavMeshBuildInput& in) { in.terrains[0].data = nullptr; }},
        {"walkable mesh 0: index 7 past the last vertex",
         [](NavMeshBuildInput& in) {
             // Three indices make a complete triangle, so the count is fine and only the range
             // check can object: the mesh has a single vertex and index 7 does not exist.
             in.walkable.push_back({{Vector3(0.f)}, {0, 0, 7}});
         }},
        {"obstacle mesh 0: index count",
         [](NavMeshBuildInput& in) {
             // One index cannot form a triangle; the count has to be a multiple of three.
             in.obstacleMeshes.push_back({{Vector3(0.f)}, {0}});
         }},
        {"too many to address",
         [](NavMeshBuildInput& in) {
             // 4096 m in cells of 0.1 m is 40960 cells a side, or 2560 tiles of 16 cells, which
             // makes over 6.5 million tiles. The resolution of 2 keeps the terrain itself down to
             // four samples.
             in.terrains[0] = Terrain(4096.f, 0.f, 2);
             in.settings.cellSize = 0.1f;
             in.settings.tileSize = 16;
         }},
        {"no walkable area left",
         [](NavMeshBuildInput& in) {
             // The box is well formed, but its half extents of 30 cover the whole 20 m terrain, so
             // nothing is left to stand on.
             in.obstacleBoxes.push_back({Vector3(0.f), Vector3(30.f, 5.f, 30.f), Quaternion(1, 0, 0, 0)});
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        NavMeshBuildInput input;
        input.terrains.push_back(Terrain(20.f));
        c.spoil(input);
        NavMeshData out;
        // An arbitrary mark: had Build written to `out` before refusing, it would be gone.
        out.maxTiles = 77;
        std::string error;
        EXPECT_FALSE(NavMeshBuilder::Build(input, out, error));
        EXPECT_NE(error.find(c.expected), std::string::npos) << error;
        EXPECT_EQ(out.maxTiles, 77) << "the target is left as it was";
    }
}

TEST(NavMeshBake, AnyNumberOfWorkersBakesTheSameBytes) {
    const NavMeshBuildInput input = Arena();
    NavMeshData one, three;
    std::string error;
    ASSERT_TRUE(NavMeshBuilder::Build(input, one, error, 1)) << error;
    ASSERT_TRUE(NavMeshBuilder::Build(input, three, error, 3)) << error;
    // Guards the comparison below: with a single tile, three workers would have nothing to share
    // out and the test would show little.
    EXPECT_GT(one.tiles.size(), 3u);
    EXPECT_EQ(one.Serialize(), three.Serialize());
}

TEST(NavMeshBake, EverySourceAndSettingChangesTheHash) {
    // Each change is applied alone to a fresh Arena(). The rotation is a half turn about Y, which
    // maps the box onto itself and must change the hash all the same: what counts is the stored
    // value, not the shape it yields.
    const std::function<void(NavMeshBuildInput&)> changes[] = {
        [](NavMeshBuildInput& in) { in.settings.agentRadius += 0.1f; },
        [](NavMeshBuildInput& in) { in.settings.tileSize += 1; },
        [](NavMeshBuildInput& in) { in.terrains[0].origin.y += 0.01f; },
        [](NavMeshBuildInput& in) {
            // Changes one sample of 41 x 41, from 1 / 20 * 3 / 40 = 0.00375 to 0.5, while origin
            // and resolution stay as they were.
            auto copy = std::make_shared<TerrainData>(*in.terrains[0].data);
            copy->SetHeight(3, 4, 0.5f);
            in.terrains[0].data = copy;
        },
        [](NavMeshBuildInput& in) { in.obstacleBoxes[0].center.x += 0.01f; },
        [](NavMeshBuildInput& in) { in.obstacleBoxes[0].rotation = Quaternion(0.f, 0.f, 1.f, 0.f); },
        [](NavMeshBuildInput& in) {
            // The four corners lie on one line, so the triangles have no area. That is enough
            // here, since the input is hashed and not baked.
            in.obstacleMeshes.push_back(Quad(Vector3(0), Vector3(1), Vector3(2), Vector3(3)));
        },
        [](NavMeshBuildInput& in) {
            in.walkable.push_back(Quad(Vector3(0), Vector3(1), Vector3(2), Vector3(3)));
        },
    };
    const uint64_t base = Arena().Hash();
    EXPECT_EQ(Arena().Hash(), base) << "the same sources hash the same";
    for (size_t i = 0; i < std::size(changes); ++i) {
        NavMeshBuildInput input = Arena();
        changes[i](input);
        // Compares with the base only; two changes are not checked against each other.
        EXPECT_NE(input.Hash(), base) << "change " << i;
    }
}

TEST(NavMeshBake, DamagedDataIsRefusedWithoutCrashing) {
    const NavMeshData good = Bake(Arena());
    const std::vector<uint8_t> bytes = good.Serialize();
    NavMeshData back;
    std::string error;
    ASSERT_TRUE(back.Deserialize(bytes, error)) << error;
    EXPECT_EQ(back.Serialize(), bytes) << "a round trip keeps every byte";

    struct Case {
        const char* expected;
        std::function<void(std::vector<uint8_t>&)> spoil;
    };
    // Bytes 0 and 4 sit in the leading fields, which are refused with reasons of their own. A
    // flipped bit in the middle and a lost tail are both reported through the checksum.
    const Case cases[] = {
        {"too short", [](std::vector<uint8_t>& b) { b.resize(6); }},
        {"not a navigation mesh", [](std::vector<uint8_t>& b) { b[0] ^= 0xff; }},
        {"format version", [](std::vector<uint8_t>& b) { b[4] += 1; }},
        {"checksum", [](std::vector<uint8_t>& b) { b[b.size() / 2] ^= 0x10; }},
        {"checksum", [](std::vector<uint8_t>& b) { b.resize(b.size() - 100); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        std::vector<uint8_t> spoilt = bytes;
        c.spoil(spoilt);
        NavMeshData target;
        // Set beforehand so that a refused Deserialize can be seen to leave its target alone.
        target.maxTiles = 5;
        EXPECT_FALSE(target.Deserialize(spoilt, error));
        EXPECT_NE(error.find(c.expected), std::string::npos) << error;
        EXPECT_EQ(target.maxTiles, 5);
    }

    // Whole-looking data whose tiles are not Detour tiles: the load fails and says so.
    NavMeshData garbage = good;
    // These tiles are changed in memory and never go through Deserialize, so no checksum catches
    // them and Load has to notice by itself.
    for (auto& tile : garbage.tiles)
        std::fill(tile.bytes.begin(), tile.bytes.end(), uint8_t{0x5a});
    // Has to exist before Load runs, or the error would not be captured.
    Log::Capture log;
    NavMeshSystem system;
    EXPECT_FALSE(system.Load(garbage));
    EXPECT_FALSE(system.hasMesh());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "is damaged"))
        << (log.Entries().empty() ? "" : log.Entries()[0].text);
}

// Gives each test a cache folder that does not exist yet, so a first Run has nothing to load and
// the cache must create the folder itself. The process id in the name keeps test programs running
// side by side out of each other's files.
class NavMeshCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = std::filesystem::path(testing::TempDir()) / ("navcache-" + std::to_string(::getpid()));
        std::filesystem::remove_all(folder);
    }
    void TearDown() override { std::filesystem::remove_all(folder); }
    NavMeshCacheOutcome Run(const NavMeshBuildInput& input, NavMeshData& out) {
        // Starts as Failed, which no caller expects from Run, so a LoadOrBuild that forgets to
        // report its outcome is noticed.
        NavMeshCacheOutcome outcome = NavMeshCacheOutcome::Failed;
        EXPECT_TRUE(NavMeshCache::LoadOrBuild(input, folder.string(), out, &outcome));
        return outcome;
    }
    std::filesystem::path folder;

    // Writes `data` with its first tile changed by `damage`, under a checksum that fits the change.
    template <class F>
    static void Forge(const std::string& file, NavMeshData data, F damage) {
        // `data` is a copy, so the caller's mesh stays whole for later comparison. The damage has
        // to come before Serialize, which works out the checksum.
        damage(data.tiles.at(0).bytes);
        const std::vector<uint8_t> bytes = data.Serialize();
        // The stream is a temporary and closes at the end of this statement, so the file is
        // complete when the next Run reads it.
        std::ofstream(file, std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
};

TEST_F(NavMeshCacheTest, LoadsWhenSourcesMatchAndBakesWhenTheyChange) {
    NavMeshBuildInput input = Arena();
    NavMeshData first, second;
    EXPECT_EQ(Run(input, first), NavMeshCacheOutcome::Built);
    // The name depends on the hash of the sources. Moved sources therefore look for another file,
    // which is why the second half expects Built and not Rebuilt.
    const std::string file = NavMeshCache::FilePath(folder.string(), input.Hash());
    EXPECT_TRUE(std::filesystem::exists(file));
    EXPECT_EQ(Run(input, second), NavMeshCacheOutcome::Loaded);
    EXPECT_EQ(second.Serialize(), first.Serialize());

    input.obstacleBoxes[0].center.x = 3.f;
    NavMeshData moved;
    EXPECT_EQ(Run(input, moved), NavMeshCacheOutcome::Built);
    EXPECT_NE(NavMeshCache::FilePath(folder.string(), input.Hash()), file);
    EXPECT_NE(moved.Serialize(), first.Serialize());
}

TEST_F(NavMeshCacheTest, DamagedFileIsLoggedAndBakedAgain) {
    const NavMeshBuildInput input = Arena();
    NavMeshData baked;
    ASSERT_EQ(Run(input, baked), NavMeshCacheOutcome::Built);
    const std::string file = NavMeshCache::FilePath(folder.string(), input.Hash());
    // The entries run in order on the same file. Each finds a good one, because the Run before it
    // replaced what the previous entry had damaged.
    const std::function<void()> damages[] = {
        [&] { std::filesystem::resize_file(file, std::filesystem::file_size(file) / 2); },
        [&] {
            // Opening for both reading and writing keeps the content; put then overwrites the one
            // byte at offset 200 and the file size stays the same.
            std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
            f.seekp(200);
            f.put('\x7f');
        },
        [&] { std::ofstream(file, std::ios::trunc) << "hello"; },
        // Forged: the content is damaged but the checksum is recomputed to fit it.
        [&] {
            Forge(file, baked, [](std::vector<uint8_t>& tile) { std::fill(tile.begin(), tile.end(), 0x5a); });
        },
        [&] {
            Forge(file, baked, [](std::vector<uint8_t>& tile) {
                // The first 100 bytes stay as baked, so looking at the start of the tile is not
                // enough to find this damage.
                std::fill(tile.begin() + 100, tile.end(), uint8_t{0xff});  // Every index past the end.
            });
        },
    };
    for (size_t i = 0; i < std::size(damages); ++i) {
        SCOPED_TRACE(i);
        damages[i]();
        Log::Capture log;
        NavMeshData again;
        // Rebuilt, as opposed to Built, says that a file was there but could not be used.
        EXPECT_EQ(Run(input, again), NavMeshCacheOutcome::Rebuilt);
        EXPECT_TRUE(log.Contains(LogLevel::Warning, "baking again"));
        EXPECT_TRUE(log.Contains(LogLevel::Warning, file));
        EXPECT_EQ(again.Serialize(), baked.Serialize());
        EXPECT_EQ(Run(input, again), NavMeshCacheOutcome::Loaded) << "the file was replaced";
    }
}

TEST_F(NavMeshCacheTest, AFailedBakeWritesNothing) {
    NavMeshBuildInput input = Arena();
    input.settings.agentHeight = -1.f;
    Log::Capture log;
    NavMeshData out;
    // Starts as Loaded so that Failed has to be written by the call. Run is no help here, as it
    // expects success.
    NavMeshCacheOutcome outcome = NavMeshCacheOutcome::Loaded;
    EXPECT_FALSE(NavMeshCache::LoadOrBuild(input, folder.string(), out, &outcome));
    EXPECT_EQ(outcome, NavMeshCacheOutcome::Failed);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "agentHeight"));
    // The fixture removed the folder beforehand, so this shows that a failed bake does not even
    // create it.
    EXPECT_FALSE(std::filesystem::exists(folder));
}

}  // namespace
