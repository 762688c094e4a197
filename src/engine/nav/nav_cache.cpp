/*
 * Keeps a baked navigation mesh in a file and gives it back only while the geometry and settings
 * it was baked from are unchanged. loadOrBuild hashes the input, tries the file under that hash,
 * and on any failure bakes anew and saves the result. The bytes run: magic, version, input hash,
 * layout, tiles, checksum. serialize and deserialize must agree on that order and on each field's
 * width. Values are copied as they lie in memory, so the file has the byte order of the machine
 * that wrote it.
 */
#include "engine/nav/nav_cache.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "core/log.h"

namespace nh {

namespace {

constexpr char kMagic[4] = {'N', 'H', 'N', 'M'};
// Bumped whenever the bake itself changes, so caches of the old bake read as stale (2: doorways
// baked as polygons of their own, moving things left out).
constexpr uint32_t kBakeRevision = 2;

// 64-bit FNV-1a: xor a byte in, then multiply, with the product wrapping. Feeding data in pieces
// gives the same result as feeding it at once, so boundaries between lists count only if their
// sizes are hashed too.
class Fnv1a {
public:
    void bytes(const void* data, size_t n) {
        auto* p = static_cast<const uint8_t*>(data);
        for (size_t i = 0; i < n; ++i) h_ = (h_ ^ p[i]) * 0x100000001b3ull;
    }
    // Hashes the object's raw bytes, so T must have no padding; 0.0 and -0.0 hash differently.
    template <class T> void value(const T& v) { bytes(&v, sizeof(v)); }
    uint64_t result() const { return h_; }

private:
    uint64_t h_ = 0xcbf29ce484222325ull;
};

class Writer {
public:
    std::vector<uint8_t> out;
    template <class T> void value(const T& v) {
        // Byte by byte: GCC 12 misreads a range insert into a fresh vector as an overflow.
        auto* p = reinterpret_cast<const uint8_t*>(&v);
        std::copy(p, p + sizeof(v), std::back_inserter(out));
    }
    void bytes(const std::vector<uint8_t>& b) { out.insert(out.end(), b.begin(), b.end()); }
};

// A cursor over bytes it does not own, which must outlive it. A read that does not fit returns
// false and leaves both the cursor and the output as they were.
class Reader {
public:
    Reader(const uint8_t* p, size_t n) : p_(p), end_(p + n) {}
    template <class T> bool value(T& v) {
        if (size_t(end_ - p_) < sizeof(v)) return false;
        std::memcpy(&v, p_, sizeof(v));
        p_ += sizeof(v);
        return true;
    }
    bool bytes(std::vector<uint8_t>& b, size_t n) {
        // Checked before assigning, so a wrong length in the file cannot cause a huge allocation.
        // Comparing with what is left also avoids forming a pointer past the end.
        if (size_t(end_ - p_) < n) return false;
        b.assign(p_, p_ + n);
        p_ += n;
        return true;
    }
    bool done() const { return p_ == end_; }

private:
    const uint8_t* p_;
    const uint8_t* end_;
};

// Writes a temporary file beside the target, syncs it, then renames it over the target. A failure
// before the rename leaves the old file whole, and readers never see a half-written one at path.
bool writeFileDurably(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::filesystem::path target(path);
    std::error_code ec;
    // The error is not looked at here: if the folder is missing, the open below fails.
    if (target.has_parent_path()) std::filesystem::create_directories(target.parent_path(), ec);
    std::string tmp = path + ".tmp";
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) return false;
    size_t done = 0;
    while (done < bytes.size()) {
        // write may take fewer bytes than offered: if 60 of 100 go out, the next turn offers the
        // remaining 40 from offset 60.
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n <= 0) {
            ::close(fd);
            ::unlink(tmp.c_str());
            return false;
        }
        done += size_t(n);
    }
    bool ok = ::fsync(fd) == 0;
    // close stands first so that it runs even when fsync failed; otherwise the descriptor would
    // leak.
    ok = ::close(fd) == 0 && ok;
    if (!ok || ::rename(tmp.c_str(), path.c_str()) != 0) {
        ::unlink(tmp.c_str());
        return false;
    }
    // The rename itself only lasts once the folder is synced.
    std::string dir = target.has_parent_path() ? target.parent_path().string() : ".";
    // By now the new file is in place, so trouble syncing the folder does not change the result.
    int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    return true;
}

} // namespace

const char* describe(NavCacheStatus status) {
    switch (status) {
    case NavCacheStatus::Loaded:
        return "loaded";
    case NavCacheStatus::Missing:
        return "missing";
    case NavCacheStatus::WrongFormat:
        return "not a navigation cache";
    case NavCacheStatus::WrongVersion:
        return "another format version";
    case NavCacheStatus::Corrupt:
        return "corrupt";
    case NavCacheStatus::Stale:
        return "baked from other input";
    case NavCacheStatus::Rejected:
        return "tiles rejected";
    }
    return "?";
}

uint64_t NavCache::inputHash(const NavGeometry& geometry, const NavBuildSettings& settings) {
    uint64_t h = inputHash(geometry.vertices, geometry.indices, settings);
    // Without doorways the hash equals that of the plain vertex and index overload; otherwise that
    // hash seeds a second one over the boxes, whose order counts.
    if (geometry.doorways.empty()) return h;
    Fnv1a d;
    d.value(h);
    d.value(uint64_t(geometry.doorways.size()));
    for (const NavGeometry::Box& b : geometry.doorways) {
        d.value(b.min);
        d.value(b.max);
    }
    return d.result();
}

uint64_t NavCache::inputHash(const std::vector<Vec3>& vertices, const std::vector<int>& indices,
                             const NavBuildSettings& s) {
    Fnv1a h;
    // Part of the input hash rather than the file version, so a bump makes old files read as
    // Stale, not WrongVersion.
    h.value(kBakeRevision);
    h.value(uint64_t(vertices.size()));
    for (auto& v : vertices) h.value(v);
    h.value(uint64_t(indices.size()));
    h.bytes(indices.data(), indices.size() * sizeof(int));
    // Field by field: padding bytes in the struct must not reach the hash.
    for (float f : {s.cellSize, s.cellHeight, s.agentHeight, s.agentRadius, s.agentMaxClimb, s.agentMaxSlope,
                    s.regionMinSize, s.regionMergeSize, s.edgeMaxLength, s.edgeMaxError,
                    s.detailSampleDistance, s.detailSampleMaxError})
        h.value(f);
    h.value(s.vertsPerPoly);
    h.value(s.tileSize);
    return h.result();
}

// The checksum comes last and covers every byte before it, the magic included. A change to the
// fields here needs the same change in deserialize and a new kVersion.
std::vector<uint8_t> NavCache::serialize(const NavMesh& mesh, uint64_t inputHash) {
    Writer w;
    w.out.insert(w.out.end(), std::begin(kMagic), std::end(kMagic));
    w.value(kVersion);
    w.value(inputHash);
    const NavMeshLayout& l = mesh.layout();
    w.value(l.origin.x);
    w.value(l.origin.y);
    w.value(l.origin.z);
    w.value(l.tileWidth);
    w.value(l.tileDepth);
    // Counts are written as 32 bits whatever the width of int, matching the reads in deserialize.
    w.value(int32_t(l.maxTiles));
    w.value(int32_t(l.maxPolysPerTile));
    w.value(int32_t(mesh.tiles().size()));
    for (auto& t : mesh.tiles()) {
        w.value(int32_t(t.x));
        w.value(int32_t(t.y));
        w.value(uint32_t(t.data.size()));
        w.bytes(t.data);
    }
    Fnv1a sum;
    sum.bytes(w.out.data(), w.out.size());
    w.value(sum.result());
    // out is a member, not a local variable, so without the move it would be copied.
    return std::move(w.out);
}

// Checks run from cheap to costly: magic, version, checksum, input hash, then the tiles. The first
// to fail sets the status, and mesh stays null.
NavCacheLoad NavCache::deserialize(const std::vector<uint8_t>& bytes, uint64_t expectedHash,
                                   const NavBuildSettings& settings) {
    NavCacheLoad result;
    if (bytes.size() < sizeof(kMagic) || std::memcmp(bytes.data(), kMagic, sizeof(kMagic)) != 0) {
        result.status = NavCacheStatus::WrongFormat;
        return result;
    }
    Reader r(bytes.data() + sizeof(kMagic), bytes.size() - sizeof(kMagic));
    uint32_t version = 0;
    if (!r.value(version)) {
        result.status = NavCacheStatus::Corrupt;
        return result;
    }
    if (version != kVersion) {
        result.status = NavCacheStatus::WrongVersion;
        return result;
    }
    // Nothing past the version is believed before the checksum holds.
    uint64_t stored = 0;
    // The smallest size is 4 + 4 + 16 = 24 bytes. It keeps the subtractions below from wrapping
    // and guarantees that the input hash can be read, which is why that read goes unchecked.
    if (bytes.size() < sizeof(kMagic) + sizeof(version) + sizeof(uint64_t) * 2) {
        result.status = NavCacheStatus::Corrupt;
        return result;
    }
    size_t body = bytes.size() - sizeof(stored);
    std::memcpy(&stored, bytes.data() + body, sizeof(stored));
    Fnv1a sum;
    sum.bytes(bytes.data(), body);
    if (sum.result() != stored) {
        result.status = NavCacheStatus::Corrupt;
        return result;
    }
    uint64_t hash = 0;
    // Starts again after the version and stops before the checksum, so done() later means that the
    // tiles end exactly there. In a 24-byte file body is 16, leaving 8 bytes: just the hash.
    r = Reader(bytes.data() + sizeof(kMagic) + sizeof(version), body - sizeof(kMagic) - sizeof(version));
    r.value(hash);
    if (hash != expectedHash) {
        result.status = NavCacheStatus::Stale;
        return result;
    }

    NavMeshLayout layout;
    int32_t maxTiles = 0, maxPolys = 0, tileCount = 0;
    // The && chain reads the fields in the order serialize wrote them and stops at the first that
    // does not fit.
    bool ok = r.value(layout.origin.x) && r.value(layout.origin.y) && r.value(layout.origin.z) &&
              r.value(layout.tileWidth) && r.value(layout.tileDepth) && r.value(maxTiles) &&
              r.value(maxPolys) && r.value(tileCount) && tileCount >= 0 && tileCount <= maxTiles;
    std::vector<NavTile> tiles;
    for (int32_t i = 0; ok && i < tileCount; ++i) {
        NavTile t;
        int32_t x = 0, y = 0;
        uint32_t size = 0;
        // A failed read ends the loop; the partly filled tile is still pushed, but the whole list
        // is dropped below.
        ok = r.value(x) && r.value(y) && r.value(size) && r.bytes(t.data, size);
        t.x = x;
        t.y = y;
        tiles.push_back(std::move(t));
    }
    // Bytes left over after the last tile count as corruption too.
    if (!ok || !r.done()) {
        result.status = NavCacheStatus::Corrupt;
        return result;
    }
    layout.maxTiles = maxTiles;
    layout.maxPolysPerTile = maxPolys;
    std::string error;
    // The reason for a refusal stays in the local error; callers see only Rejected.
    result.mesh = NavMesh::fromTiles(layout, std::move(tiles), settings, &error);
    result.status = result.mesh ? NavCacheStatus::Loaded : NavCacheStatus::Rejected;
    return result;
}

bool NavCache::save(const std::string& path, const NavMesh& mesh, uint64_t inputHash) {
    if (writeFileDurably(path, serialize(mesh, inputHash))) return true;
    log::warning("navigation: could not write the cache " + path);
    return false;
}

NavCacheLoad NavCache::load(const std::string& path, uint64_t expectedHash,
                            const NavBuildSettings& settings) {
    std::ifstream in(path, std::ios::binary);
    // Any failure to open the file ends here, not just its absence.
    if (!in) return {};
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return deserialize(bytes, expectedHash, settings);
}

// The hash is computed once and serves both the lookup and the save, so the next run with equal
// input finds this file.
NavLoadOrBuild NavCache::loadOrBuild(const std::string& path, const NavGeometry& geometry,
                                     const NavBuildSettings& settings) {
    NavLoadOrBuild out;
    uint64_t hash = inputHash(geometry, settings);
    NavCacheLoad cached = load(path, hash, settings);
    out.cacheStatus = cached.status;
    if (cached.mesh) {
        out.mesh = std::move(cached.mesh);
        out.fromCache = true;
        return out;
    }
    // A missing file is normal on a first run and is not logged.
    if (cached.status != NavCacheStatus::Missing)
        log::info("navigation: cache " + path + " " + describe(cached.status) + ", baking again");
    out.mesh = NavMesh::build(geometry, settings, &out.error);
    // A failed save only warns: the fresh mesh is returned all the same and the next run bakes
    // again. A failed bake writes nothing.
    if (out.mesh) save(path, *out.mesh, hash);
    return out;
}

} // namespace nh
