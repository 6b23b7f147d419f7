/*
 * Turns a baked mesh into one flat run of bytes and back, refusing bytes that do not hold
 * together. Serialize appends each field through Writer and ends with a checksum over everything
 * before it. Deserialize checks length, magic, version and checksum, then takes the fields through
 * Reader in the order they were written, and passes each tile through TileProblem. The result
 * grows in a separate object that replaces this one only at the end. The write order and the read
 * order must change together, and kFormatVersion with them.
 */
#include "engine/nav/NavMeshData.h"

#include <DetourNavMesh.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace Engine {

namespace {

constexpr uint32_t kMagic = 0x5641'4e51;  // "QNAV" read as little-endian bytes.
// Caps the tile count a header may claim (4,194,304) before Deserialize sizes its tile vector from
// it.
constexpr uint32_t kMaxTiles = 1u << 22;

// A count of zero passes, so a tile without detail vertices is accepted.
bool Finite(const float* v, int64_t count) {
    for (int64_t i = 0; i < count; ++i) {
        if (!std::isfinite(v[i]))
            return false;
    }
    return true;
}

// A tile's content checked the way Detour will read it, so a file whose checksum was forged to fit
// never loads a mesh with indices that point outside it. Empty when it fits.
std::string TileProblem(const std::vector<uint8_t>& bytes) {
    if (bytes.size() < sizeof(dtMeshHeader))
        return "is shorter than its header";
    // The header and the arrays below are copied out rather than cast in place, so reading them
    // does not depend on how the bytes are aligned.
    dtMeshHeader h;
    std::memcpy(&h, bytes.data(), sizeof h);
    if (h.magic != DT_NAVMESH_MAGIC || h.version != DT_NAVMESH_VERSION)
        return "is not a Detour tile";
    // Counts are signed, so negative ones must go before they become vector sizes. Each ground
    // polygon needs its own detail mesh: with 10 polygons of which 2 are off-mesh links, at least
    // 8 detail meshes are required.
    if (h.vertCount < 0 || h.polyCount < 0 || h.maxLinkCount < 0 || h.detailMeshCount < 0 ||
        h.detailVertCount < 0 || h.detailTriCount < 0 || h.bvNodeCount < 0 || h.offMeshConCount < 0 ||
        h.offMeshConCount > h.polyCount || h.detailMeshCount < h.polyCount - h.offMeshConCount ||
        !Finite(h.bmin, 3) || !Finite(h.bmax, 3) || !std::isfinite(h.bvQuantFactor))
        return "has counts out of range";
    // Detour pads each section to four bytes: 13 becomes 16, while 12 stays 12.
    const auto align = [](int64_t n) { return (n + 3) & ~int64_t{3}; };
    const int64_t header = align(sizeof(dtMeshHeader));
    // The products are taken in 64 bits. A count of 2,000,000,000 gives 24,000,000,000 bytes here,
    // which a 32-bit product could not hold, so the length test below sees the true size.
    const int64_t verts = align(int64_t{12} * h.vertCount);
    const int64_t polys = align(int64_t{sizeof(dtPoly)} * h.polyCount);
    const int64_t links = align(int64_t{sizeof(dtLink)} * h.maxLinkCount);
    const int64_t details = align(int64_t{sizeof(dtPolyDetail)} * h.detailMeshCount);
    const int64_t detailVerts = align(int64_t{12} * h.detailVertCount);
    const int64_t detailTris = align(int64_t{4} * h.detailTriCount);
    const int64_t bv = align(int64_t{sizeof(dtBVNode)} * h.bvNodeCount);
    const int64_t offMesh = align(int64_t{sizeof(dtOffMeshConnection)} * h.offMeshConCount);
    // Each copy further down relies on this test. Trailing bytes beyond the sections are accepted.
    if (header + verts + polys + links + details + detailVerts + detailTris + bv + offMesh >
        static_cast<int64_t>(bytes.size()))
        return "is shorter than its counts say";
    const uint8_t* at = bytes.data() + header;
    std::vector<float> v(static_cast<size_t>(h.vertCount) * 3);
    std::memcpy(v.data(), at, v.size() * sizeof(float));
    if (!Finite(v.data(), static_cast<int64_t>(v.size())))
        return "has a vertex that is not a finite number";
    at += verts;
    std::vector<dtPoly> p(static_cast<size_t>(h.polyCount));
    std::memcpy(p.data(), at, p.size() * sizeof(dtPoly));
    // An off-mesh link is a segment with two ends, while ground needs at least a triangle.
    for (const dtPoly& poly : p) {
        if (poly.vertCount < (poly.getType() == DT_POLYTYPE_OFFMESH_CONNECTION ? 2 : 3) ||
            poly.vertCount > DT_VERTS_PER_POLYGON)
            return "has a polygon with a wrong number of corners";
        for (int k = 0; k < poly.vertCount; ++k) {
            if (poly.verts[k] >= h.vertCount)
                return "has a polygon corner outside its vertices";
            // Neighbours are stored plus one, with 0 meaning none. In a tile of 5 polygons, 5
            // names the last one and 6 is refused. Values with DT_EXT_LINK describe a tile border,
            // not a polygon, so they skip the range test.
            const unsigned short n = poly.neis[k];
            if (n != 0 && !(n & DT_EXT_LINK) && n > h.polyCount)
                return "has a polygon neighbour outside the tile";
        }
    }
    // The links are stepped over unread, because Detour fills that section itself when the tile is
    // added.
    at += polys + links;
    std::vector<dtPolyDetail> d(static_cast<size_t>(h.detailMeshCount));
    std::memcpy(d.data(), at, d.size() * sizeof(dtPolyDetail));
    at += details;
    std::vector<float> dv(static_cast<size_t>(h.detailVertCount) * 3);
    std::memcpy(dv.data(), at, dv.size() * sizeof(float));
    if (!Finite(dv.data(), static_cast<int64_t>(dv.size())))
        return "has a detail vertex that is not a finite number";
    at += detailVerts;
    const uint8_t* tris = at;
    for (size_t i = 0; i < d.size(); ++i) {
        const dtPolyDetail& m = d[i];
        // The sum is widened so that a base near the top of the 32-bit range cannot wrap round to
        // a small number and pass.
        if (int64_t{m.vertBase} + m.vertCount > h.detailVertCount ||
            int64_t{m.triBase} + m.triCount > h.detailTriCount)
            return "has detail meshes outside its detail data";
        // Triangle indices count the polygon's own corners first, then its extra detail vertices.
        // With 4 corners and 3 extra vertices, 0 to 6 are valid. A detail mesh beyond the last
        // polygon has no corners to borrow.
        const int corners = i < p.size() ? p[i].vertCount : 0;
        for (unsigned int t = 0; t < m.triCount; ++t) {
            for (int k = 0; k < 3; ++k) {
                // Each triangle takes four bytes, three indices and a flag byte, hence the step of
                // 4.
                if (tris[(m.triBase + t) * 4 + static_cast<unsigned>(k)] >= corners + m.vertCount)
                    return "has a detail triangle outside its polygon";
            }
        }
    }
    at += detailTris;
    std::vector<dtBVNode> nodes(static_cast<size_t>(h.bvNodeCount));
    std::memcpy(nodes.data(), at, nodes.size() * sizeof(dtBVNode));
    for (const dtBVNode& node : nodes) {
        // A node with i >= 0 is a leaf naming a polygon; a negative i says how many nodes to skip.
        // It is negated in 64 bits because the lowest 32-bit value has no positive counterpart.
        if (node.i >= h.polyCount || (node.i < 0 && -int64_t{node.i} > h.bvNodeCount))
            return "has a search tree node outside the tile";
    }
    at += bv;
    std::vector<dtOffMeshConnection> cons(static_cast<size_t>(h.offMeshConCount));
    std::memcpy(cons.data(), at, cons.size() * sizeof(dtOffMeshConnection));
    for (const dtOffMeshConnection& con : cons) {
        // The six floats are the two end points of the link.
        if (con.poly >= h.polyCount || !Finite(con.pos, 6) || !std::isfinite(con.rad))
            return "has an off-mesh link outside the tile";
    }
    return {};
}

// Each byte is mixed in before the multiply, so swapping two bytes changes the result as well as
// altering one.
uint64_t Checksum(const uint8_t* data, size_t size) {
    uint64_t h = 0xcbf29ce484222325ull;
    for (size_t i = 0; i < size; ++i) {
        h ^= data[i];
        h *= 0x100000001b3ull;
    }
    return h;
}

// Appends to a vector it does not own, which must outlive it. Values go in as raw memory, one
// field at a time, so no struct padding reaches the file.
class Writer {
public:
    explicit Writer(std::vector<uint8_t>& target) : out(target) {}
    template <class T>
    void Put(const T& v) {
        Raw(&v, sizeof(T));
    }
    // Chosen over the template for vectors, so exactly three components are written, matching
    // Reader's own overload.
    void Put(const Vector3& v) {
        Put(v.x);
        Put(v.y);
        Put(v.z);
    }
    void Bytes(const std::vector<uint8_t>& b) { Raw(b.data(), b.size()); }
    void Raw(const void* data, size_t size) {
        if (size == 0)
            return;
        const size_t at = out.size();
        out.resize(at + size);
        std::memcpy(out.data() + at, data, size);
    }

private:
    std::vector<uint8_t>& out;
};

// Keeps `at` no greater than the input size: it advances only after a length check, so the
// subtraction in those checks cannot go below zero. A failed read of a single value moves nothing.
class Reader {
public:
    explicit Reader(std::span<const uint8_t> source) : in(source) {}
    template <class T>
    bool Get(T& v) {
        if (in.size() - at < sizeof(T))
            return false;
        std::memcpy(&v, in.data() + at, sizeof(T));
        at += sizeof(T);
        return true;
    }
    bool Get(Vector3& v) { return Get(v.x) && Get(v.y) && Get(v.z); }
    bool Bytes(std::vector<uint8_t>& b, size_t size) {
        if (in.size() - at < size)
            return false;
        b.assign(in.data() + at, in.data() + at + size);
        at += size;
        return true;
    }
    size_t left() const { return in.size() - at; }

private:
    std::span<const uint8_t> in;
    size_t at = 0;
};

void PutSettings(Writer& w, const NavMeshBuildSettings& s) {
    w.Put(s.agentRadius);
    w.Put(s.agentHeight);
    w.Put(s.agentClimb);
    w.Put(s.agentSlope);
    w.Put(s.cellSize);
    w.Put(s.cellHeight);
    w.Put(static_cast<int32_t>(s.tileSize));
    w.Put(s.minRegionArea);
    w.Put(s.detailSampleDistance);
    w.Put(s.detailMaxError);
}

// Reading stops at the first field that does not fit, leaving `s` partly filled; the caller
// discards it then.
bool GetSettings(Reader& r, NavMeshBuildSettings& s) {
    int32_t tileSize = 0;
    bool ok = r.Get(s.agentRadius) && r.Get(s.agentHeight) && r.Get(s.agentClimb) && r.Get(s.agentSlope) &&
              r.Get(s.cellSize) && r.Get(s.cellHeight) && r.Get(tileSize) && r.Get(s.minRegionArea) &&
              r.Get(s.detailSampleDistance) && r.Get(s.detailMaxError);
    s.tileSize = tileSize;
    return ok;
}

}  // namespace

std::vector<uint8_t> NavMeshData::Serialize() const {
    std::vector<uint8_t> out;
    // Only an estimate to avoid regrowing: room for the header, then 12 bytes for each tile's
    // position and size. Too low a figure would cost a reallocation, not correctness.
    size_t total = 128;
    for (const Tile& t : tiles)
        total += 12 + t.bytes.size();
    out.reserve(total + sizeof(uint64_t));
    Writer w(out);
    w.Put(kMagic);
    w.Put(kFormatVersion);
    w.Put(sourceHash);
    w.Put(origin);
    w.Put(tileWorldSize);
    w.Put(static_cast<int32_t>(maxTiles));
    w.Put(static_cast<int32_t>(maxPolysPerTile));
    PutSettings(w, settings);
    w.Put(static_cast<uint32_t>(tiles.size()));
    for (const Tile& t : tiles) {
        w.Put(static_cast<int32_t>(t.x));
        w.Put(static_cast<int32_t>(t.z));
        w.Put(static_cast<uint32_t>(t.bytes.size()));
        w.Bytes(t.bytes);
    }
    // The checksum is computed before Put appends it, so it covers all earlier bytes but not
    // itself.
    w.Put(Checksum(out.data(), out.size()));
    return out;
}

bool NavMeshData::Deserialize(std::span<const uint8_t> bytes, std::string& error) {
    // Eight bytes of checksum plus four each for magic and version make 16 the shortest length let
    // through. That is why the first two Get calls need no check.
    if (bytes.size() < sizeof(uint64_t) + 8) {
        error = "file too short (" + std::to_string(bytes.size()) + " bytes)";
        return false;
    }
    const size_t body = bytes.size() - sizeof(uint64_t);
    uint64_t stored = 0;
    std::memcpy(&stored, bytes.data() + body, sizeof(stored));
    Reader r(bytes.first(body));
    uint32_t magic = 0, version = 0;
    r.Get(magic);
    r.Get(version);
    // Magic and version come before the checksum, so a foreign or outdated file is reported as
    // such and not as damaged.
    if (magic != kMagic) {
        error = "not a navigation mesh file";
        return false;
    }
    if (version != kFormatVersion) {
        error = "format version " + std::to_string(version) + ", expected " + std::to_string(kFormatVersion);
        return false;
    }
    if (Checksum(bytes.data(), body) != stored) {
        error = "checksum mismatch (damaged file)";
        return false;
    }

    NavMeshData read;
    int32_t maxT = 0, maxP = 0;
    uint32_t count = 0;
    if (!r.Get(read.sourceHash) || !r.Get(read.origin) || !r.Get(read.tileWorldSize) || !r.Get(maxT) ||
        !r.Get(maxP) || !GetSettings(r, read.settings) || !r.Get(count)) {
        error = "header cut short";
        return false;
    }
    // Written as a negated comparison so that NaN is refused too. The count is compared with maxT
    // only after maxT is known to be positive; 5 tiles in a grid of 4 are refused.
    if (!(read.tileWorldSize > 0.f) || maxT < 1 || maxP < 1 || count > kMaxTiles ||
        count > static_cast<uint32_t>(maxT)) {
        error = "header values out of range";
        return false;
    }
    read.maxTiles = maxT;
    read.maxPolysPerTile = maxP;
    read.tiles.resize(count);
    for (uint32_t i = 0; i < count; ++i) {
        Tile& t = read.tiles[i];
        int32_t x = 0, z = 0;
        uint32_t size = 0;
        // The claimed size is held against the bytes left before anything is allocated for it.
        if (!r.Get(x) || !r.Get(z) || !r.Get(size) || size == 0 || size > r.left() ||
            !r.Bytes(t.bytes, size)) {
            error = "tile " + std::to_string(i) + " cut short";
            return false;
        }
        if (x < 0 || z < 0) {
            error = "tile " + std::to_string(i) + " has a negative grid position";
            return false;
        }
        if (const std::string problem = TileProblem(t.bytes); !problem.empty()) {
            error = "tile " + std::to_string(i) + " " + problem;
            return false;
        }
        t.x = x;
        t.z = z;
    }
    // Left-over bytes mean the tile count and the content disagree, even when the checksum
    // matches.
    if (r.left() != 0) {
        error = "unexpected bytes after the last tile";
        return false;
    }
    *this = std::move(read);
    return true;
}

}  // namespace Engine
