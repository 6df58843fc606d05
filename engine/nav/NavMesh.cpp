/*
 * Bakes triangles and boxes into a tiled Detour mesh and answers point and path queries on it,
 * while box obstacles come and go. Build gathers the geometry, turns each tile into compressed
 * height layers held by a tile cache, then builds polygons from those layers and finally the query
 * object. Obstacle changes are only queued in the tile cache and mark the mesh dirty; the next
 * query or Flush rebuilds the affected tiles. Obstacles live in reusable slots whose generation
 * tells a current id from a stale one. Const queries share mutable buffers and may rebuild tiles,
 * so they must not run at the same time.
 */
#include "engine/nav/NavMesh.h"

#include <DetourAlloc.h>
#include <DetourCommon.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <DetourStatus.h>
#include <DetourTileCache.h>
#include <DetourTileCacheBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <glm/trigonometric.hpp>
#include <glm/vec2.hpp>
#include <string>

#include "engine/base/Log.h"

namespace engine {

namespace {

// Longest corridor in polygons, and also the most corners a straightened path can have. A longer
// route is cut off here and reported as Partial.
constexpr int kMaxPathPolys = 2048;
constexpr int kQueryNodes = 8192;
// Rebuild passes allowed in one Flush; each pass rebuilds one tile, so this only guards against a
// tile cache that never reports itself up to date.
constexpr int kMaxFlushPasses = 1 << 16;

// Checked before a box reaches the tile cache code, because AddToCache casts sizes to int to count
// pieces, and a NaN or infinity has no valid int value.
bool FiniteBox(glm::vec3 center, glm::vec3 size, float yaw) {
    for (int k = 0; k < 3; ++k)
        if (!std::isfinite(center[k]) || !std::isfinite(size[k])) return false;
    return std::isfinite(yaw);
}

// Tiles are stored uncompressed: the memory is small next to the rest of a scene, and the library
// ships no compressor of its own.
struct PassThroughCompressor final : dtTileCacheCompressor {
    // Output is exactly as long as the input, so the plain size is already the upper bound.
    int maxCompressedSize(const int bufferSize) override { return bufferSize; }
    dtStatus compress(const unsigned char* buffer, const int bufferSize, unsigned char* compressed,
                      const int maxCompressedSize, int* compressedSize) override {
        if (bufferSize > maxCompressedSize) return DT_FAILURE | DT_BUFFER_TOO_SMALL;
        std::memcpy(compressed, buffer, static_cast<std::size_t>(bufferSize));
        *compressedSize = bufferSize;
        return DT_SUCCESS;
    }
    dtStatus decompress(const unsigned char* compressed, const int compressedSize,
                        unsigned char* buffer, const int maxBufferSize, int* bufferSize) override {
        if (compressedSize > maxBufferSize) return DT_FAILURE | DT_BUFFER_TOO_SMALL;
        std::memcpy(buffer, compressed, static_cast<std::size_t>(compressedSize));
        *bufferSize = compressedSize;
        return DT_SUCCESS;
    }
};

// Layer areas carry our area index + 1 (0 is Recast's "not walkable"); polygon flags carry one bit
// per area so a query filter's include mask is our area mask.
struct AreaFlagsProcess final : dtTileCacheMeshProcess {
    // Turns each polygon's stored area into its filter bit. Our area 2 is stored as 3 and gets
    // flag 1 << 2 = 4. The library's default walkable value counts as our area 0, and a polygon
    // left with flag 0 passes no filter.
    void process(dtNavMeshCreateParams* params, unsigned char* polyAreas,
                 unsigned short* polyFlags) override {
        for (int i = 0; i < params->polyCount; ++i) {
            int area = polyAreas[i];
            if (area == DT_TILECACHE_WALKABLE_AREA) area = 1;
            polyFlags[i] = (area >= 1 && area <= kNavMaxAreas)
                               ? static_cast<unsigned short>(1u << (area - 1))
                               : 0;
        }
    }
};

struct TileCacheDeleter {
    void operator()(dtTileCache* p) const { dtFreeTileCache(p); }
};
struct NavMeshDeleter {
    void operator()(dtNavMesh* p) const { dtFreeNavMesh(p); }
};
struct QueryDeleter {
    void operator()(dtNavMeshQuery* p) const { dtFreeNavMeshQuery(p); }
};
struct HeightfieldDeleter {
    void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
};
struct CompactDeleter {
    void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
};
struct LayerSetDeleter {
    void operator()(rcHeightfieldLayerSet* p) const { rcFreeHeightfieldLayerSet(p); }
};

// A polygon passes when its flags share at least one bit with the mask, so a mask of 0 matches
// nothing. Polygon flags are 16 bits wide, hence only the low half of the mask is used.
dtQueryFilter MakeFilter(NavAreaMask mask) {
    dtQueryFilter filter;
    filter.setIncludeFlags(static_cast<unsigned short>(mask & 0xFFFFu));
    filter.setExcludeFlags(0);
    return filter;
}

// Triangle data lies in parallel arrays: triangle t owns tris[3t] to tris[3t + 2], areas[t] and
// triBounds[t]. Whoever adds a triangle must extend all three together.
struct Geometry {
    std::vector<float> verts;
    std::vector<int> tris;
    std::vector<unsigned char> areas;             // Recast area per triangle (0 = not walkable)
    std::vector<std::array<float, 4>> triBounds;  // min x, min z, max x, max z
    std::vector<std::pair<glm::vec3, glm::vec3>> boxes;  // min, max corners
    float bmin[3] = {0, 0, 0};
    float bmax[3] = {0, 0, 0};
};

void AddTriangle(Geometry& g, const glm::vec3& a, const glm::vec3& b, const glm::vec3& c,
                 unsigned char area) {
    // Each triangle gets its own three vertices, so swapping corners or skipping a triangle never
    // disturbs a neighbour.
    const int base = static_cast<int>(g.verts.size() / 3);
    for (const glm::vec3& v : {a, b, c}) {
        g.verts.insert(g.verts.end(), {v.x, v.y, v.z});
    }
    g.tris.insert(g.tris.end(), {base, base + 1, base + 2});
    g.areas.push_back(area);
    g.triBounds.push_back({std::min({a.x, b.x, c.x}), std::min({a.z, b.z, c.z}),
                           std::max({a.x, b.x, c.x}), std::max({a.z, b.z, c.z})});
}

// The normal's y divided by its length is the cosine of the slope, so the test passes while the
// slope is at most the limit: at 45 degrees the quotient must be at least 0.707. A triangle
// without area has no normal and is not walkable.
bool IsWalkable(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, float slopeDegrees) {
    const glm::vec3 n = glm::cross(b - a, c - a);
    const float len = glm::length(n);
    if (len <= 0.0f) return false;
    return n.y / len >= std::cos(glm::radians(slopeDegrees));
}

// Collects the input in the form the tile builder needs. Leftover indices that do not make up a
// whole triangle are ignored, and a triangle pointing past the vertex list is skipped without
// failing the bake.
Geometry Gather(const NavBuildInput& input, const NavBakeSettings& s) {
    Geometry g;
    const std::size_t triCount = input.indices.size() / 3;
    for (std::size_t t = 0; t < triCount; ++t) {
        const std::uint32_t i0 = input.indices[t * 3], i1 = input.indices[t * 3 + 1],
                            i2 = input.indices[t * 3 + 2];
        if (i0 >= input.vertices.size() || i1 >= input.vertices.size() ||
            i2 >= input.vertices.size())
            continue;
        glm::vec3 a = input.vertices[i0], b = input.vertices[i1], c = input.vertices[i2];
        // Soups come from several tools with either winding; a downward-facing triangle is
        // turned over so only its slope decides.
        if (glm::cross(b - a, c - a).y < 0.0f) std::swap(b, c);
        // Triangles beyond the end of the area list get area 0. One that is too steep or has an
        // area out of range is still kept, stored as 0: nobody can walk on it, but it still
        // blocks.
        const int area = t < input.triangleAreas.size() ? input.triangleAreas[t] : 0;
        const bool walkable = area < kNavMaxAreas && IsWalkable(a, b, c, s.agentMaxSlope);
        AddTriangle(g, a, b, c, walkable ? static_cast<unsigned char>(area + 1) : 0);
    }
    for (const NavBox& box : input.boxes) {
        g.boxes.push_back({box.center - box.size * 0.5f, box.center + box.size * 0.5f});
    }
    // The first point sets both corners. Starting from the zeros in Geometry would stretch the
    // bounds to the world origin for a level that lies far from it.
    bool first = true;
    auto grow = [&](const glm::vec3& p) {
        for (int k = 0; k < 3; ++k) {
            g.bmin[k] = first ? p[k] : std::min(g.bmin[k], p[k]);
            g.bmax[k] = first ? p[k] : std::max(g.bmax[k], p[k]);
        }
        first = false;
    };
    for (std::size_t i = 0; i + 2 < g.verts.size(); i += 3) {
        grow({g.verts[i], g.verts[i + 1], g.verts[i + 2]});
    }
    for (const auto& [lo, hi] : g.boxes) {
        grow(lo);
        grow(hi);
    }
    return g;
}

// One entry of the obstacle table, kept for reuse after removal. An id is valid only while alive
// is set and its generation matches. One obstacle may own several refs, because large boxes are
// split.
struct Slot {
    std::uint32_t generation = 1;
    bool alive = false;
    NavObstacleDesc desc;
    std::vector<dtObstacleRef> refs;  // pieces in the tile cache; empty while switched off
};

}  // namespace

// Member order matters. The tile cache holds pointers to the allocator, compressor and mesh
// process, and the query one to the mesh. Members are destroyed in reverse order, so each user
// goes before what it points to.
struct NavMesh::Impl {
    NavBakeSettings settings;
    PassThroughCompressor compressor;
    AreaFlagsProcess meshProcess;
    dtTileCacheAlloc allocator;
    std::unique_ptr<dtTileCache, TileCacheDeleter> tileCache;
    std::unique_ptr<dtNavMesh, NavMeshDeleter> navMesh;
    std::unique_ptr<dtNavMeshQuery, QueryDeleter> query;
    int tilesX = 0;
    int tilesZ = 0;
    float diagonal = 0.0f;  // of the baked geometry's bounds
    std::vector<Slot> slots;
    std::vector<std::uint32_t> freeSlots;
    int obstacleCount = 0;
    // Set while obstacle requests wait in the tile cache. Mutable, because const queries carry out
    // the rebuild before they answer.
    mutable bool dirty = false;
    // Goes up after a successful build and after a flush that had pending changes, so a reader can
    // compare numbers to learn whether the mesh may have changed.
    mutable std::uint64_t revision = 0;
    // Path queries' working buffers (the corridor's made with the mesh, the corners' at the
    // first full path): a query answered every frame (is the player reachable?) takes nothing
    // from the heap. The Detour query is single-threaded anyway.
    mutable std::vector<dtPolyRef> pathPolys;
    mutable std::vector<float> pathCorners;

    // Drops the mesh and every obstacle but keeps the slots themselves. Clearing the list would
    // restart generations at 1, and an id from before could then match a new obstacle.
    void Reset() {
        query.reset();
        tileCache.reset();
        navMesh.reset();
        for (Slot& slot : slots) {
            // A dead slot had its generation raised when it was removed, so only live ones need it
            // here.
            if (slot.alive) ++slot.generation;
            slot.alive = false;
            slot.refs.clear();
        }
        freeSlots.clear();
        // Filled from the highest index down because slots are taken from the back: three slots
        // give 2, 1, 0, and slot 0 is used first.
        for (std::uint32_t i = static_cast<std::uint32_t>(slots.size()); i-- > 0;) {
            freeSlots.push_back(i);
        }
        obstacleCount = 0;
        dirty = false;
        tilesX = tilesZ = 0;
    }

    // Rasterises the geometry near one tile into columns of solid spans, strikes out places where
    // an agent cannot stand, shrinks the rest by the agent radius, and splits it into layers, one
    // per floor, which go into the tile cache. False means that a step failed and the whole bake
    // has to be given up; Build then resets everything.
    bool BuildTileLayers(rcContext& ctx, const Geometry& g, const rcConfig& base, int tx, int tz) {
        rcConfig cfg = base;
        const float tileWorld = static_cast<float>(cfg.tileSize) * cfg.cs;
        cfg.bmin[0] = g.bmin[0] + static_cast<float>(tx) * tileWorld;
        cfg.bmin[1] = g.bmin[1];
        cfg.bmin[2] = g.bmin[2] + static_cast<float>(tz) * tileWorld;
        cfg.bmax[0] = cfg.bmin[0] + tileWorld;
        cfg.bmax[1] = g.bmax[1];
        cfg.bmax[2] = cfg.bmin[2] + tileWorld;
        // The tile is widened on its four sides so that geometry just outside takes part. Without
        // it, erosion and the ledge filter would treat the tile's edge as the end of the world and
        // leave gaps between tiles. The layer step cuts the border off again.
        const float border = static_cast<float>(cfg.borderSize) * cfg.cs;
        cfg.bmin[0] -= border;
        cfg.bmin[2] -= border;
        cfg.bmax[0] += border;
        cfg.bmax[2] += border;

        std::vector<int> tris;
        std::vector<unsigned char> areas;
        for (std::size_t t = 0; t < g.triBounds.size(); ++t) {
            const auto& b = g.triBounds[t];
            // Bounds are ordered min x, min z, max x, max z, so b[1] and b[3] are compared with z,
            // which is index 2 in the config. Geometry that merely touches the edge is kept.
            if (b[0] > cfg.bmax[0] || b[2] < cfg.bmin[0] || b[1] > cfg.bmax[2] ||
                b[3] < cfg.bmin[2])
                continue;
            tris.insert(tris.end(), g.tris.begin() + static_cast<std::ptrdiff_t>(t * 3),
                        g.tris.begin() + static_cast<std::ptrdiff_t>(t * 3 + 3));
            areas.push_back(g.areas[t]);
        }
        std::vector<std::pair<glm::vec3, glm::vec3>> boxes;
        for (const auto& box : g.boxes) {
            if (box.first.x > cfg.bmax[0] || box.second.x < cfg.bmin[0] ||
                box.first.z > cfg.bmax[2] || box.second.z < cfg.bmin[2])
                continue;
            boxes.push_back(box);
        }
        // A tile with nothing in it is a success without layers, not a failed bake.
        if (tris.empty() && boxes.empty()) return true;

        std::unique_ptr<rcHeightfield, HeightfieldDeleter> solid(rcAllocHeightfield());
        if (!solid || !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax,
                                           cfg.cs, cfg.ch))
            return false;
        // Indices refer to the complete vertex list, so all vertices are passed and only the
        // triangles are narrowed to this tile.
        if (!tris.empty() &&
            !rcRasterizeTriangles(&ctx, g.verts.data(), static_cast<int>(g.verts.size() / 3),
                                  tris.data(), areas.data(), static_cast<int>(areas.size()), *solid,
                                  cfg.walkableClimb))
            return false;
        // Boxes are solid all the way through: one span per covered column, from the box's
        // bottom to its walkable top. Triangles alone would leave a hollow a short agent fits in.
        for (const auto& [lo, hi] : boxes) {
            const auto cell = [&](float v, float origin, float size) {
                return static_cast<int>(std::floor((v - origin) / size));
            };
            // Half a cell of inset on both sides selects the columns whose centre lies in the box.
            // With cells of 0.5 and origin 0, a box from 1.2 to 2.8 covers columns 2 to 5, with
            // centres 1.25 to 2.75. Clamping to the grid cuts off what belongs to other tiles.
            const int x0 = std::max(0, cell(lo.x + cfg.cs * 0.5f, cfg.bmin[0], cfg.cs));
            const int x1 = std::min(cfg.width - 1, cell(hi.x - cfg.cs * 0.5f, cfg.bmin[0], cfg.cs));
            const int z0 = std::max(0, cell(lo.z + cfg.cs * 0.5f, cfg.bmin[2], cfg.cs));
            const int z1 =
                std::min(cfg.height - 1, cell(hi.z - cfg.cs * 0.5f, cfg.bmin[2], cfg.cs));
            // The bottom is rounded down and the top up, with at least one cell between them so
            // that a flat box still yields a span. With a cell height of 0.2 above the origin, a
            // box from 0.3 to 0.9 fills 1 to 5.
            const int smin = std::clamp(cell(lo.y, cfg.bmin[1], cfg.ch), 0, RC_SPAN_MAX_HEIGHT - 1);
            const int smax = std::clamp(static_cast<int>(std::ceil((hi.y - cfg.bmin[1]) / cfg.ch)),
                                        smin + 1, RC_SPAN_MAX_HEIGHT);
            for (int z = z0; z <= z1; ++z) {
                for (int x = x0; x <= x1; ++x) {
                    // Area 1 is our area 0 after the shift by one, so box tops belong to the
                    // default area.
                    if (!rcAddSpan(&ctx, *solid, x, z, static_cast<unsigned short>(smin),
                                   static_cast<unsigned short>(smax), 1, cfg.walkableClimb))
                        return false;
                }
            }
        }
        // This filter can make spans walkable, while the next two only take walkability away.
        // Running it first lets them check what it added.
        rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
        rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
        rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

        std::unique_ptr<rcCompactHeightfield, CompactDeleter> chf(rcAllocCompactHeightfield());
        if (!chf ||
            !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf))
            return false;
        if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf)) return false;
        std::unique_ptr<rcHeightfieldLayerSet, LayerSetDeleter> layers(
            rcAllocHeightfieldLayerSet());
        if (!layers ||
            !rcBuildHeightfieldLayers(&ctx, *chf, cfg.borderSize, cfg.walkableHeight, *layers))
            return false;

        // The tile cache was sized for this many layers per column, so further ones cannot be
        // stored.
        const int count = std::min(layers->nlayers, settings.maxLayersPerTile);
        if (layers->nlayers > count) {
            Log::Warning("Navigation bake: floors above " + std::to_string(count) +
                         " layers dropped in tile " + std::to_string(tx) + "," +
                         std::to_string(tz));
        }
        for (int i = 0; i < count; ++i) {
            const rcHeightfieldLayer& layer = layers->layers[i];
            dtTileCacheLayerHeader header{};
            header.magic = DT_TILECACHE_MAGIC;
            header.version = DT_TILECACHE_VERSION;
            header.tx = tx;
            // The library lays tiles out in x and y; its y is our z.
            header.ty = tz;
            header.tlayer = i;
            dtVcopy(header.bmin, layer.bmin);
            dtVcopy(header.bmax, layer.bmax);
            header.width = static_cast<unsigned char>(layer.width);
            header.height = static_cast<unsigned char>(layer.height);
            header.minx = static_cast<unsigned char>(layer.minx);
            header.maxx = static_cast<unsigned char>(layer.maxx);
            header.miny = static_cast<unsigned char>(layer.miny);
            header.maxy = static_cast<unsigned char>(layer.maxy);
            header.hmin = static_cast<unsigned short>(layer.hmin);
            header.hmax = static_cast<unsigned short>(layer.hmax);
            unsigned char* data = nullptr;
            int dataSize = 0;
            if (dtStatusFailed(dtBuildTileCacheLayer(&compressor, &header, layer.heights,
                                                     layer.areas, layer.cons, &data, &dataSize)))
                return false;
            // On success the tile cache owns the data and frees it, as the flag asks. On failure
            // it is still ours and has to be freed here.
            if (dtStatusFailed(
                    tileCache->addTile(data, dataSize, DT_COMPRESSEDTILE_FREE_DATA, nullptr))) {
                dtFree(data);
                return false;
            }
        }
        return true;
    }

    // The tile cache marks exactly the box it is given; growing it by the agent radius keeps
    // agent centres that far from the obstacle, like the bake's erosion does for walls. A cell
    // height of slack on both ends absorbs the height quantisation of the walkable layers.
    // One cache obstacle remembers at most DT_MAX_TOUCHED_TILES tiles and silently ignores the
    // rest, so a box is split into pieces whose world footprint is no wider than half a tile
    // (each touches at most 2 x 2 tile columns, borders included). A turned box is split along
    // its own axes into turned pieces, smaller by the growth of a turned square's footprint.
    bool AddToCache(Slot& slot) {
        const NavObstacleDesc& d = slot.desc;
        const glm::vec3 half(d.size.x * 0.5f + settings.agentRadius,
                             d.size.y * 0.5f + settings.cellHeight,
                             d.size.z * 0.5f + settings.agentRadius);
        slot.refs.clear();
        const float c = std::cos(d.yaw), s = std::sin(d.yaw);
        const float spread = std::abs(c) + std::abs(s);
        // A square of side p turned by yaw has a footprint p * (|cos| + |sin|) wide, hence the
        // division. With 48 cells of 0.25 the limit is 6: a box 11 wide after growth becomes 2
        // pieces of 5.5. Turned by 45 degrees, the limit falls to 4.24 and it needs 3 pieces.
        const float piece =
            static_cast<float>(settings.tileSize) * settings.cellSize * 0.5f / spread;
        const int nx = std::max(1, static_cast<int>(std::ceil(half.x * 2.0f / piece)));
        const int nz = std::max(1, static_cast<int>(std::ceil(half.z * 2.0f / piece)));
        const float stepX = half.x * 2.0f / static_cast<float>(nx);
        const float stepZ = half.z * 2.0f / static_cast<float>(nz);
        for (int iz = 0; iz < nz; ++iz) {
            for (int ix = 0; ix < nx; ++ix) {
                // The piece's centre in the box's own frame, then turned as the tile cache turns
                // its boxes (x' = c x + s z, z' = -s x + c z).
                const float u = -half.x + stepX * (static_cast<float>(ix) + 0.5f);
                const float v = -half.z + stepZ * (static_cast<float>(iz) + 0.5f);
                bool added;
                // An unturned box goes in as an axis-aligned one given by its corners, the other
                // kind by centre, half extents and angle.
                if (d.yaw == 0.0f) {
                    const float bmin[3] = {d.center.x + u - stepX * 0.5f, d.center.y - half.y,
                                           d.center.z + v - stepZ * 0.5f};
                    const float bmax[3] = {bmin[0] + stepX, d.center.y + half.y, bmin[2] + stepZ};
                    added = AddPiece(slot, [&](dtObstacleRef* ref) {
                        return tileCache->addBoxObstacle(bmin, bmax, ref);
                    });
                } else {
                    const float center[3] = {d.center.x + c * u + s * v, d.center.y,
                                             d.center.z - s * u + c * v};
                    const float extents[3] = {stepX * 0.5f, half.y, stepZ * 0.5f};
                    added = AddPiece(slot, [&](dtObstacleRef* ref) {
                        return tileCache->addBoxObstacle(center, extents, d.yaw, ref);
                    });
                }
                // All or nothing: pieces already added are taken back, so a failed slot is left
                // without refs.
                if (!added) {
                    RemoveFromCache(slot);
                    return false;
                }
            }
        }
        return true;
    }

    template <class AddFn>
    bool AddPiece(Slot& slot, AddFn add) {
        // The callback may run twice, so it must only make the request and change nothing else.
        // The ref is recorded after success, which keeps refs limited to pieces the cache really
        // holds.
        dtObstacleRef ref = 0;
        dtStatus status = add(&ref);
        if (dtStatusFailed(status)) {
            // The request queue and the obstacle table free up once pending requests are built.
            FlushAll();
            status = add(&ref);
        }
        if (dtStatusFailed(status)) return false;
        slot.refs.push_back(ref);
        dirty = true;
        return true;
    }

    // Queues the removal of each piece and forgets the refs at once; the polygons come back with
    // the next flush. If the request queue is full, a flush empties it and the request is made
    // again.
    void RemoveFromCache(Slot& slot) {
        for (const dtObstacleRef ref : slot.refs) {
            if (dtStatusFailed(tileCache->removeObstacle(ref))) {
                FlushAll();
                tileCache->removeObstacle(ref);
            }
            dirty = true;
        }
        slot.refs.clear();
    }

    // Works off the queued obstacle requests until the tile cache reports itself up to date, and
    // returns the number of passes. With no mesh or nothing pending it returns 0 at once, which is
    // why each query can afford to call it.
    int FlushAll() const {
        if (!tileCache || !dirty) return 0;
        int passes = 0;
        bool upToDate = false;
        while (!upToDate && passes < kMaxFlushPasses) {
            if (dtStatusFailed(tileCache->update(0.0f, navMesh.get(), &upToDate))) break;
            ++passes;
        }
        dirty = false;
        ++revision;
        return passes;
    }

    // Null for a null id, an index out of range, a dead slot or an old generation. The pointer
    // goes into the slot list, so do not hold it across AddObstacle, which may make the list grow.
    Slot* Find(NavObstacleId id) {
        if (id.IsNull() || id.index >= slots.size()) return nullptr;
        Slot& slot = slots[id.index];
        return slot.alive && slot.generation == id.generation ? &slot : nullptr;
    }
    const Slot* Find(NavObstacleId id) const { return const_cast<Impl*>(this)->Find(id); }

    // Half extents of the box in which a path's ends look for a polygon. Sideways it is twice the
    // agent radius but at least 1: radius 0.3 gives 1, radius 0.8 gives 1.6.
    glm::vec3 QueryExtents() const {
        const float r = std::max(settings.agentRadius * 2.0f, 1.0f);
        return {r, settings.agentHeight, r};
    }
};

NavMesh::NavMesh() : impl_(std::make_unique<Impl>()) {
}
NavMesh::~NavMesh() = default;

// Replaces whatever was there. The old mesh and all obstacle ids are gone from the first step on,
// even if the bake then fails, so callers must add their obstacles again after a successful one.
bool NavMesh::Build(const NavBuildInput& input, const NavBakeSettings& settings) {
    Impl& m = *impl_;
    m.Reset();
    m.settings = settings;
    const Geometry g = Gather(input, settings);
    if (g.tris.empty() && g.boxes.empty()) {
        Log::Warning("Navigation bake skipped: no walkable geometry");
        return false;
    }

    rcConfig cfg{};
    cfg.cs = settings.cellSize;
    cfg.ch = settings.cellHeight;
    cfg.walkableSlopeAngle = settings.agentMaxSlope;
    // Sizes become whole cells, rounded to the careful side: height and radius up, climb down.
    // With a cell height of 0.3, an agent 2.0 high needs 7 cells of headroom, and a climb of 0.4
    // allows just 1.
    cfg.walkableHeight = static_cast<int>(std::ceil(settings.agentHeight / cfg.ch));
    cfg.walkableClimb = static_cast<int>(std::floor(settings.agentMaxClimb / cfg.ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(settings.agentRadius / cfg.cs));
    cfg.maxEdgeLen = static_cast<int>(settings.edgeMaxLength / cfg.cs);
    cfg.maxSimplificationError = settings.edgeMaxError;
    cfg.minRegionArea = static_cast<int>(settings.regionMinSize * settings.regionMinSize);
    cfg.mergeRegionArea = static_cast<int>(settings.regionMergeSize * settings.regionMergeSize);
    cfg.maxVertsPerPoly = std::clamp(settings.vertsPerPoly, 3, DT_VERTS_PER_POLYGON);
    cfg.tileSize = std::clamp(settings.tileSize, 8, 200);
    // The border covers the erosion radius plus three spare cells. A radius of 3 cells gives a
    // border of 6, so a tile of 48 cells is rasterised 60 wide.
    cfg.borderSize = cfg.walkableRadius + 3;
    cfg.width = cfg.tileSize + cfg.borderSize * 2;
    cfg.height = cfg.width;
    // Tile size is clamped above, so what can exceed the limit is a large agent radius on small
    // cells. At 200 cells per tile, a radius of 24 cells still fits (254) and 25 does not (256).
    if (cfg.width > 255) {
        Log::Warning("Navigation bake skipped: tile size too large");
        return false;
    }

    m.diagonal = glm::distance(glm::vec3(g.bmin[0], g.bmin[1], g.bmin[2]),
                               glm::vec3(g.bmax[0], g.bmax[1], g.bmax[2]));
    int gridW = 0, gridH = 0;
    rcCalcGridSize(g.bmin, g.bmax, cfg.cs, &gridW, &gridH);
    // Rounded up so that a partly covered last tile counts: 100 cells at 48 per tile give 3 tiles.
    m.tilesX = std::max(1, (gridW + cfg.tileSize - 1) / cfg.tileSize);
    m.tilesZ = std::max(1, (gridH + cfg.tileSize - 1) / cfg.tileSize);
    const int layersPerTile = std::max(1, settings.maxLayersPerTile);

    dtTileCacheParams tcp{};
    dtVcopy(tcp.orig, g.bmin);
    tcp.cs = cfg.cs;
    tcp.ch = cfg.ch;
    tcp.width = cfg.tileSize;
    tcp.height = cfg.tileSize;
    tcp.walkableHeight = settings.agentHeight;
    tcp.walkableRadius = settings.agentRadius;
    tcp.walkableClimb = settings.agentMaxClimb;
    tcp.maxSimplificationError = settings.edgeMaxError;
    tcp.maxTiles = m.tilesX * m.tilesZ * layersPerTile;
    // This counts pieces in the tile cache, whereas AddObstacle compares whole obstacles with the
    // same setting. Split boxes use several entries and can therefore fill the table earlier. The
    // upper limit comes from the 16 bits an obstacle ref has for its index.
    tcp.maxObstacles = std::clamp(settings.maxObstacles, 1, 0xFFFF);

    m.tileCache.reset(dtAllocTileCache());
    if (!m.tileCache ||
        dtStatusFailed(m.tileCache->init(&tcp, &m.allocator, &m.compressor, &m.meshProcess))) {
        Log::Warning("Navigation bake failed: tile cache");
        m.Reset();
        return false;
    }

    // Refs are 32-bit: tile bits and polygon bits share 22 bits.
    const unsigned tileSlots = dtNextPow2(static_cast<unsigned>(tcp.maxTiles));
    const int tileBits = std::min(static_cast<int>(dtIlog2(tileSlots)), 14);
    const int polyBits = 22 - tileBits;
    dtNavMeshParams nmp{};
    dtVcopy(nmp.orig, g.bmin);
    nmp.tileWidth = static_cast<float>(cfg.tileSize) * cfg.cs;
    nmp.tileHeight = nmp.tileWidth;
    nmp.maxTiles = 1 << tileBits;
    nmp.maxPolys = 1 << polyBits;
    m.navMesh.reset(dtAllocNavMesh());
    if (!m.navMesh || dtStatusFailed(m.navMesh->init(&nmp))) {
        Log::Warning("Navigation bake failed: mesh");
        m.Reset();
        return false;
    }

    rcContext ctx(false);
    for (int tz = 0; tz < m.tilesZ; ++tz) {
        for (int tx = 0; tx < m.tilesX; ++tx) {
            if (!m.BuildTileLayers(ctx, g, cfg, tx, tz)) {
                Log::Warning("Navigation bake failed: tile " + std::to_string(tx) + "," +
                             std::to_string(tz));
                m.Reset();
                return false;
            }
        }
    }
    // Only now do the stored layers become polygons. Obstacles play no part yet, since Reset has
    // dropped them all.
    for (int tz = 0; tz < m.tilesZ; ++tz) {
        for (int tx = 0; tx < m.tilesX; ++tx) {
            m.tileCache->buildNavMeshTilesAt(tx, tz, m.navMesh.get());
        }
    }

    // Made last on purpose: IsBuilt looks only at the query, so its presence means that every
    // earlier step succeeded.
    m.query.reset(dtAllocNavMeshQuery());
    if (!m.query || dtStatusFailed(m.query->init(m.navMesh.get(), kQueryNodes))) {
        Log::Warning("Navigation bake failed: query");
        m.Reset();
        return false;
    }
    m.pathPolys.resize(kMaxPathPolys);
    ++m.revision;
    return true;
}

bool NavMesh::IsBuilt() const {
    return impl_->query != nullptr;
}
const NavBakeSettings& NavMesh::Settings() const {
    return impl_->settings;
}

std::optional<NavHit> NavMesh::SamplePosition(glm::vec3 position, float maxDistance,
                                              NavAreaMask mask) const {
    const Impl& m = *impl_;
    // Written as a negated comparison so that a NaN distance is refused along with negative ones.
    if (!m.query || !(maxDistance >= 0.0f)) return std::nullopt;
    m.FlushAll();
    const float slack = m.settings.cellHeight;
    // Past the mesh's own size a larger box finds nothing new, but it would make the tile
    // search loop over an enormous grid.
    const float reach = std::min(maxDistance, m.diagonal + 1.0f);
    const float center[3] = {position.x, position.y, position.z};
    const float half[3] = {reach, reach + slack, reach};
    const dtQueryFilter filter = MakeFilter(mask);
    dtPolyRef ref = 0;
    float nearest[3];
    // Finding nothing is not an error for Detour: the call succeeds and leaves the ref 0, so both
    // have to be checked.
    if (dtStatusFailed(m.query->findNearestPoly(center, half, &filter, &ref, nearest)) || !ref)
        return std::nullopt;
    const glm::vec3 point(nearest[0], nearest[1], nearest[2]);
    const glm::vec2 flat(point.x - position.x, point.z - position.z);
    // Height differences within one cell height count as none, since the mesh is only that exact.
    // With a cell height of 0.2, a point 0.5 lower and 0.4 to the side has dy 0.3 and distance
    // 0.5.
    const float dy = std::max(0.0f, std::abs(point.y - position.y) - slack);
    const float distance = std::sqrt(glm::dot(flat, flat) + dy * dy);
    // The search area is a box, and its corners lie further away than the radius: at reach 1, a
    // flat corner is 1.41 off. This makes the limit a true distance.
    if (distance > maxDistance) return std::nullopt;
    unsigned char area = 0;
    m.navMesh->getPolyArea(ref, &area);
    return NavHit{point, std::max(0, static_cast<int>(area) - 1), distance};
}

// The polygon corridor from `from` toward `to` into the shared buffer; the status says how far
// it got, `end` is the target's mesh point and `count` the corridor's length.
NavPathStatus NavMesh::FindCorridor(glm::vec3 from, glm::vec3 to, NavAreaMask mask, float* start,
                                    float* end, int& count) const {
    const Impl& m = *impl_;
    count = 0;
    if (!m.query) return NavPathStatus::Invalid;
    // Pending obstacles are built in first, so the answer accounts for changes made just before
    // the call.
    m.FlushAll();
    const dtQueryFilter filter = MakeFilter(mask);
    const glm::vec3 ext = m.QueryExtents();
    const float half[3] = {ext.x, ext.y, ext.z};
    const float a[3] = {from.x, from.y, from.z};
    const float b[3] = {to.x, to.y, to.z};
    dtPolyRef startRef = 0, endRef = 0;
    m.query->findNearestPoly(a, half, &filter, &startRef, start);
    m.query->findNearestPoly(b, half, &filter, &endRef, end);
    // Either end may lack a polygon, because it is too far from the mesh or because the mask
    // excludes the areas near it.
    if (!startRef || !endRef) return NavPathStatus::Invalid;

    // Build has already given the buffer this size, so normally nothing is allocated here.
    m.pathPolys.resize(kMaxPathPolys);
    const dtStatus status = m.query->findPath(startRef, endRef, start, end, &filter,
                                              m.pathPolys.data(), &count, kMaxPathPolys);
    if (dtStatusFailed(status) || count == 0) {
        count = 0;
        return NavPathStatus::Invalid;
    }
    // Detour also succeeds when it only gets close to the target. The path is complete only if the
    // last polygon is the target's own and the partial flag is clear, which also rules out a
    // corridor cut off by the buffer.
    const bool reached = m.pathPolys[static_cast<std::size_t>(count) - 1] == endRef &&
                         !dtStatusDetail(status, DT_PARTIAL_RESULT);
    return reached ? NavPathStatus::Complete : NavPathStatus::Partial;
}

// Finds the corridor, then pulls it straight into corner points. An invalid request returns the
// path as constructed, without corners.
NavPath NavMesh::CalculatePath(glm::vec3 from, glm::vec3 to, NavAreaMask mask) const {
    const Impl& m = *impl_;
    NavPath path;
    float start[3], end[3];
    int count = 0;
    const NavPathStatus status = FindCorridor(from, to, mask, start, end, count);
    if (status == NavPathStatus::Invalid) return path;
    float goal[3];
    dtVcopy(goal, end);
    // On a partial path the target lies outside the last polygon reached, so the goal is moved to
    // the closest point on that polygon and the corners end where the agent can actually get to.
    if (status != NavPathStatus::Complete) {
        m.query->closestPointOnPoly(m.pathPolys[static_cast<std::size_t>(count) - 1], end, goal,
                                    nullptr);
    }
    // Three floats per corner. The size never changes, so only the first full path allocates.
    m.pathCorners.resize(kMaxPathPolys * 3);
    int corners = 0;
    m.query->findStraightPath(start, goal, m.pathPolys.data(), count, m.pathCorners.data(), nullptr,
                              nullptr, &corners, kMaxPathPolys);
    path.status = status;
    path.corners.reserve(static_cast<std::size_t>(corners));
    for (int i = 0; i < corners; ++i) {
        path.corners.emplace_back(m.pathCorners[static_cast<std::size_t>(i) * 3],
                                  m.pathCorners[static_cast<std::size_t>(i) * 3 + 1],
                                  m.pathCorners[static_cast<std::size_t>(i) * 3 + 2]);
    }
    return path;
}

// Stops at the corridor and skips the corners, which makes it the cheaper call when only
// reachability matters.
NavPathStatus NavMesh::PathStatus(glm::vec3 from, glm::vec3 to, NavAreaMask mask) const {
    float start[3], end[3];
    int count = 0;
    return FindCorridor(from, to, mask, start, end, count);
}

NavObstacleId NavMesh::AddObstacle(const NavObstacleDesc& desc) {
    Impl& m = *impl_;
    if (!m.tileCache) {
        Log::Warning("Navigation obstacle refused: no navigation mesh");
        return {};
    }
    // Obstacles that are switched off count as well, since they keep their slot.
    if (m.obstacleCount >= m.settings.maxObstacles) {
        Log::Warning("Navigation obstacle refused: obstacle table full");
        return {};
    }
    if (!FiniteBox(desc.center, desc.size, desc.yaw)) {
        Log::Warning("Navigation obstacle refused: its box is not finite");
        return {};
    }
    std::uint32_t index;
    if (!m.freeSlots.empty()) {
        index = m.freeSlots.back();
        m.freeSlots.pop_back();
    } else {
        index = static_cast<std::uint32_t>(m.slots.size());
        m.slots.emplace_back();
    }
    // The reference stays valid because nothing below makes the slot list grow.
    Slot& slot = m.slots[index];
    slot.desc = desc;
    slot.refs.clear();
    // An obstacle added switched off gets a slot and an id but no pieces. If the pieces do not
    // fit, the slot goes straight back; no id was handed out, so its generation can stay.
    if (desc.enabled && !m.AddToCache(slot)) {
        m.freeSlots.push_back(index);
        Log::Warning("Navigation obstacle refused: obstacle table full");
        return {};
    }
    slot.alive = true;
    ++m.obstacleCount;
    return {index, slot.generation};
}

// Keeps the current yaw. A stale id has no description and gives false.
bool NavMesh::SetObstacleBox(NavObstacleId id, glm::vec3 center, glm::vec3 size) {
    const std::optional<NavObstacleDesc> current = Obstacle(id);
    return current && SetObstacleBox(id, center, size, current->yaw);
}

bool NavMesh::SetObstacleBox(NavObstacleId id, glm::vec3 center, glm::vec3 size, float yaw) {
    Impl& m = *impl_;
    Slot* slot = m.Find(id);
    if (!slot) return false;
    if (!FiniteBox(center, size, yaw)) {
        Log::Warning("Navigation obstacle box refused: not finite");
        return false;
    }
    // An unchanged box costs no rebuild, so callers may send the same box every frame.
    if (slot->desc.center == center && slot->desc.size == size && slot->desc.yaw == yaw)
        return true;
    slot->desc.center = center;
    slot->desc.size = size;
    slot->desc.yaw = yaw;
    // While switched off, only the description changes; SetObstacleEnabled later adds the pieces
    // from the box stored then.
    if (slot->desc.enabled) {
        // The tile cache cannot change an obstacle in place: replace it.
        m.RemoveFromCache(*slot);
        if (!m.AddToCache(*slot)) Log::Warning("Navigation obstacle dropped: obstacle table full");
    }
    return true;
}

bool NavMesh::SetObstacleEnabled(NavObstacleId id, bool enabled) {
    Impl& m = *impl_;
    Slot* slot = m.Find(id);
    if (!slot) return false;
    // Adding again while already on would overwrite the refs and leave the first pieces in the
    // cache with no way to remove them.
    if (slot->desc.enabled == enabled) return true;
    slot->desc.enabled = enabled;
    if (enabled) {
        if (!m.AddToCache(*slot)) Log::Warning("Navigation obstacle dropped: obstacle table full");
    } else {
        m.RemoveFromCache(*slot);
    }
    return true;
}

bool NavMesh::RemoveObstacle(NavObstacleId id) {
    Impl& m = *impl_;
    Slot* slot = m.Find(id);
    if (!slot) return false;
    m.RemoveFromCache(*slot);
    slot->alive = false;
    // Raised straight away, so the old id is stale before the slot is reused, although the hole in
    // the mesh closes only with the next flush.
    ++slot->generation;
    m.freeSlots.push_back(id.index);
    --m.obstacleCount;
    return true;
}

bool NavMesh::IsObstacleAlive(NavObstacleId id) const {
    return impl_->Find(id) != nullptr;
}

// Returns a copy, which stays valid however the slots change afterwards.
std::optional<NavObstacleDesc> NavMesh::Obstacle(NavObstacleId id) const {
    const Slot* slot = impl_->Find(id);
    if (!slot) return std::nullopt;
    return slot->desc;
}

int NavMesh::ObstacleCount() const {
    return impl_->obstacleCount;
}
// Lets the owner choose when to pay for the rebuild, which would otherwise fall on the first query
// after a change.
int NavMesh::Flush() const {
    return impl_->FlushAll();
}
std::uint64_t NavMesh::Revision() const {
    return impl_->revision;
}

// The tile table has a fixed size and unused entries carry no header, so those are passed over.
// Nothing is flushed first: the count describes the mesh as last rebuilt.
int NavMesh::TileCount() const {
    const dtNavMesh* mesh = impl_->navMesh.get();
    if (!mesh) return 0;
    int count = 0;
    for (int i = 0; i < mesh->getMaxTiles(); ++i) {
        const dtMeshTile* tile = mesh->getTile(i);
        if (tile && tile->header) ++count;
    }
    return count;
}

int NavMesh::PolyCount() const {
    const dtNavMesh* mesh = impl_->navMesh.get();
    if (!mesh) return 0;
    int count = 0;
    for (int i = 0; i < mesh->getMaxTiles(); ++i) {
        const dtMeshTile* tile = mesh->getTile(i);
        if (tile && tile->header) count += tile->header->polyCount;
    }
    return count;
}

// The mesh stays owned here and the pointer dies with the next Build. It does not flush either, so
// call Flush first if pending obstacles matter.
dtNavMesh* NavMesh::DetourMesh() const {
    return impl_->navMesh.get();
}
glm::vec3 NavMesh::QueryExtents() const {
    return impl_->QueryExtents();
}

}  // namespace engine
