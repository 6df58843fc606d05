// Frame cost of the renderer, offscreen on whatever GL the machine has (llvmpipe in CI):
// a city-like frame of 200 voxel-object meshes (with and without the shadow pass, and the same
// geometry merged into one mesh, to show the per-draw-call cost), 800 debris cubes of one mesh
// drawn one call each and in one instanced call, and a menu-like 2D frame of
// 50 quads and 20 texts. Each frame ends with glFinish so the GPU work is inside the time.
// Counters: draw calls and triangles per frame. Ratios of the side-by-side runs print at the end.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <cmath>
#include <cstdio>
#include <glm/gtc/matrix_transform.hpp>
#include <string>

#include "bench/support/BestTimes.h"
#include "engine/render/Renderer.h"
#include "engine/render/Window.h"

namespace {

using namespace engine;

// Member order matters: members are destroyed in reverse, so the renderer goes while the window
// and its GL context still exist.
struct Context {
    std::unique_ptr<Window> window;
    std::unique_ptr<Renderer> renderer;
};

// The window and renderer are made on the first call and shared by later ones. Without a window
// the renderer is not attempted, so both pointers stay null and a benchmark can report a skip.
Context& Gl() {
    static Context context = [] {
        Context c;
        WindowDesc desc;
        desc.headless = true;
        desc.vsync = false;
        c.window = Window::Create(desc);
        if (c.window) c.renderer = Renderer::Create();
        return c;
    }();
    return context;
}

// A voxel object as a greedy mesher leaves it: an 8x8 footprint of columns of random height;
// each column has its top quad and only the parts of its sides that no neighbour hides, and the
// footprint has one bottom quad. Around 300-400 triangles per object.
constexpr int kFoot = 8;
constexpr float kVoxel = 0.25f;

// u and v are half-extents: the corners are centre ± u ± v, so a face of side kVoxel takes vectors
// of length kVoxel / 2. Four new vertices are added per quad and none are shared, which lets
// neighbouring faces keep their own flat normal and colour.
void AppendQuad(MeshData& mesh, glm::vec3 centre, glm::vec3 n, glm::vec3 u, glm::vec3 v,
                const Color& c) {
    // u x v must point along n for the winding the renderer expects.
    if (glm::dot(glm::cross(u, v), n) < 0) std::swap(u, v);
    // Indices are 16-bit, so a mesh built here must stay within 65,536 vertices. A voxel object
    // has at most 64 tops, 256 sides and one bottom: 321 quads, or 1,284 vertices.
    const auto base = static_cast<std::uint16_t>(mesh.positions.size());
    for (const glm::vec3& p : {centre - u - v, centre + u - v, centre + u + v, centre - u + v}) {
        mesh.positions.push_back(p);
        mesh.normals.push_back(n);
        mesh.colors.emplace_back(c.r, c.g, c.b, c.a);
    }
    // Triangles 0-1-2 and 0-2-3 share the diagonal and run the same way round, counter-clockwise
    // seen from the side n points to.
    for (int i : {0, 1, 2, 0, 2, 3})
        mesh.indices16.push_back(static_cast<std::uint16_t>(base + i));
}

// The shape depends on the seed alone, so a given seed yields the same object in each run and
// timings stay comparable. The id is only stored in the mesh.
MeshData VoxelObject(std::uint32_t seed, std::uint64_t id) {
    // A linear congruential step modulo 2^32. Its low bits repeat quickly (the lowest merely
    // alternates), so the top 24 bits are returned for the small remainders taken below.
    auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return seed >> 8;
    };
    const Color palette[] = {{0.85f, 0.78f, 0.65f, 1},
                             {0.70f, 0.42f, 0.35f, 1},
                             {0.55f, 0.62f, 0.72f, 1},
                             {0.45f, 0.60f, 0.35f, 1}};
    int height[kFoot][kFoot];
    Color color[kFoot][kFoot];
    for (int x = 0; x < kFoot; ++x) {
        for (int z = 0; z < kFoot; ++z) {
            height[x][z] = 1 + static_cast<int>(next() % 8);
            color[x][z] = palette[next() % 4];
        }
    }
    // Cells outside the footprint count as height 0, so border columns show their outer sides down
    // to the ground.
    const auto at = [&](int x, int z) {
        return x < 0 || z < 0 || x >= kFoot || z >= kFoot ? 0 : height[x][z];
    };
    MeshData mesh;
    mesh.id = id;
    const float half = kVoxel * 0.5f;
    for (int x = 0; x < kFoot; ++x) {
        for (int z = 0; z < kFoot; ++z) {
            const float h = static_cast<float>(height[x][z]) * kVoxel;
            const glm::vec3 c(x * kVoxel + half, 0, z * kVoxel + half);
            AppendQuad(mesh, c + glm::vec3(0, h, 0), {0, 1, 0}, {0, 0, half}, {half, 0, 0},
                       color[x][z]);
            const int dx[4] = {-1, 1, 0, 0}, dz[4] = {0, 0, -1, 1};
            for (int side = 0; side < 4; ++side) {
                // Only the part of a side above the neighbour is emitted. A column of 5 beside one
                // of 2 gives below = 0.5 and h = 1.25: a quad centred at y = 0.875 with
                // half-height 0.375. Equal or taller neighbours give nothing, so a step between
                // two columns is drawn once, by the taller one.
                const float below = static_cast<float>(at(x + dx[side], z + dz[side])) * kVoxel;
                if (below >= h) continue;
                const glm::vec3 n(dx[side], 0, dz[side]);
                const glm::vec3 mid = c + n * half + glm::vec3(0, (below + h) * 0.5f, 0);
                // The horizontal edge runs across the normal: a side facing x extends along z, and
                // one facing z along x.
                const glm::vec3 along = glm::vec3(std::abs(dz[side]), 0, std::abs(dx[side])) * half;
                AppendQuad(mesh, mid, n, along, {0, (h - below) * 0.5f, 0}, color[x][z]);
            }
        }
    }
    // Half the footprint's width: 8 * 0.25 * 0.5 = 1. It serves as both the centre and the
    // half-extent of the bottom quad, which spans 0 to 2 in x and z.
    const float foot = kFoot * kVoxel * 0.5f;
    AppendQuad(mesh, {foot, 0, foot}, {0, -1, 0}, {foot, 0, 0}, {0, 0, foot}, color[0][0]);
    // Centre and full size: (1, 1, 1) and (2, 2, 2). The height is that of the tallest possible
    // column, 8 voxels, whatever heights were drawn.
    mesh.bounds = {{foot, 2 * kVoxel * 4 * 0.5f, foot}, {2 * foot, 8 * kVoxel, 2 * foot}};
    return mesh;
}

// Offsets are baked into the positions; normals are copied as they are because a translation does
// not turn them. Indices widen to 32 bits since 200 objects together can exceed what 16 bits
// address.
MeshData Merge(const std::vector<std::pair<MeshData, glm::vec3>>& parts, std::uint64_t id) {
    MeshData out;
    out.id = id;
    out.indexFormat = IndexFormat::UInt32;
    for (const auto& [mesh, offset] : parts) {
        // Taken before this part's vertices are appended, so its local index 0 maps to its first
        // vertex in the merged mesh.
        const auto base = static_cast<std::uint32_t>(out.positions.size());
        for (const glm::vec3& p : mesh.positions)
            out.positions.push_back(p + offset);
        out.normals.insert(out.normals.end(), mesh.normals.begin(), mesh.normals.end());
        out.colors.insert(out.colors.end(), mesh.colors.begin(), mesh.colors.end());
        for (std::uint16_t i : mesh.indices16)
            out.indices32.push_back(base + i);
    }
    return out;
}

// Both frames refer to meshes owned by the renderer, so the scene has to be emptied before the
// renderer is destroyed.
struct CityScene {
    std::vector<MeshHandle> meshes;
    MeshHandle merged;
    RenderFrame frame;
    RenderFrame mergedFrame;
    std::int64_t vertices = 0;
};

// Built once and shared by the city benchmarks, which keeps mesh generation and upload out of
// their timed loops.
CityScene& City() {
    static CityScene scene = [] {
        CityScene s;
        Renderer& r = *Gl().renderer;
        std::vector<std::pair<MeshData, glm::vec3>> parts;
        s.frame.camera.LookAt({-8, 30, -14}, {25, 0, 12});
        s.frame.camera.fieldOfView = 60;
        for (int i = 0; i < 200; ++i) {
            // A grid of 20 by 10. Objects are 2 units wide and 2.6 apart, leaving gaps of 0.6;
            // object 45 stands at (13, 0, 5.2).
            const glm::vec3 at(static_cast<float>(i % 20) * 2.6f, 0,
                               static_cast<float>(i / 20) * 2.6f);
            // Ids 1 to 200 go to the objects; 1000, 2000 and 2001 are used for the merged mesh,
            // the cube and the ground, so none collide.
            MeshData mesh =
                VoxelObject(static_cast<std::uint32_t>(i) + 1, static_cast<std::uint64_t>(i) + 1);
            s.meshes.push_back(r.CreateMesh(mesh));
            s.frame.meshes.push_back({s.meshes.back(), glm::translate(glm::mat4(1.0f), at)});
            // Moved only after CreateMesh has read it; the data is still needed for the merge.
            parts.emplace_back(std::move(mesh), at);
        }
        s.merged = r.CreateMesh(Merge(parts, 1000));
        // Copying the frame keeps camera and environment equal; only the draw list is replaced.
        // The merged mesh needs no offset of its own.
        s.mergedFrame = s.frame;
        s.mergedFrame.meshes = {{s.merged}};
        return s;
    }();
    return scene;
}

void Frame(benchmark::State& state, const RenderFrame& frame, glm::ivec2 size) {
    Renderer* r = Gl().renderer.get();
    if (r == nullptr) {
        state.SkipWithError("no GL context");
        return;
    }
    const RenderTargetHandle target = r->CreateRenderTarget(size.x, size.y);
    r->Render(frame, target);  // warm-up: glyphs, shader variants
    // Finishes the warm-up's GPU work so that it does not spill into the first timed iteration.
    glFinish();
    double cpu = 0;
    for (auto _ : state) {
        r->Render(frame, target);
        glFinish();
        cpu += r->LastFrameStats().cpuMilliseconds;
    }
    // Counts come from the last frame alone, which is enough because the same frame is drawn in
    // each iteration; only the CPU time is averaged.
    const FrameStats& s = r->LastFrameStats();
    state.counters["draw_calls"] = s.drawCalls;
    state.counters["shadow_calls"] = s.shadowDrawCalls;
    state.counters["triangles"] = static_cast<double>(s.triangles);
    state.counters["culled"] = s.meshesCulled;
    state.counters["render_cpu_ms"] = cpu / static_cast<double>(state.iterations());
    r->ReleaseRenderTarget(target);
}

void BM_City200Meshes(benchmark::State& state) {
    // A copy, so the shadow switch does not change the shared scene.
    RenderFrame frame = City().frame;
    frame.environment.shadows = state.range(0) != 0;
    Frame(state, frame, {1280, 720});
}
// Wall time is used because waiting in glFinish need not show up as CPU time of this thread.
// ArgName and UseRealTime also shape the reported name, which main looks up.
BENCHMARK(BM_City200Meshes)
    ->Arg(1)
    ->Arg(0)
    ->ArgName("shadows")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_CityMergedIntoOneMesh(benchmark::State& state) {
    Frame(state, City().mergedFrame, {1280, 720});
}
BENCHMARK(BM_CityMergedIntoOneMesh)->Unit(benchmark::kMillisecond)->UseRealTime();

// A collapse in the single-cube setting: 800 cubes of one shared mesh tumbling over a ground
// plate, each turned and tinted its own way; drawn with one call per cube (instanced:0) and with
// one instanced call for them all (instanced:1).
void BM_Debris800Cubes(benchmark::State& state) {
    // Checked here as well as in Frame, because the meshes below are created first.
    Renderer* r = Gl().renderer.get();
    if (r == nullptr) {
        state.SkipWithError("no GL context");
        return;
    }
    // Static because the library may call this function several times, for both arguments and
    // while choosing an iteration count; the mesh is created once.
    static const MeshHandle cube = [r] {
        MeshData mesh;
        mesh.id = 2000;
        const float h = kVoxel * 0.5f;
        for (const glm::vec3& n : {glm::vec3(1, 0, 0), glm::vec3(-1, 0, 0), glm::vec3(0, 1, 0),
                                   glm::vec3(0, -1, 0), glm::vec3(0, 0, 1), glm::vec3(0, 0, -1)}) {
            // u only has to be perpendicular to n: x for the top and bottom, y for the rest. With
            // v = n x u, u x v points along n, so AppendQuad has nothing to swap.
            const glm::vec3 u = std::abs(n.y) > 0.5f ? glm::vec3(h, 0, 0) : glm::vec3(0, h, 0);
            AppendQuad(mesh, n * h, n, u, glm::cross(n, u), {1, 1, 1, 1});
        }
        mesh.bounds = {glm::vec3(0), glm::vec3(kVoxel)};
        return r->CreateMesh(mesh);
    }();
    static const MeshHandle ground = r->CreateMesh(VoxelObject(4242, 2001));
    RenderFrame frame;
    frame.camera.LookAt({-6, 8, -10}, {0, 1, 0});
    frame.meshes.push_back({ground, glm::scale(glm::mat4(1.0f), glm::vec3(6, 0.2f, 6))});
    // A fixed seed gives both instancing modes the same cubes, so the ratio compares only the way
    // they are drawn.
    std::uint32_t seed = 17;
    const auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<float>((seed >> 8) % 10000) / 10000.0f;
    };
    for (int i = 0; i < 800; ++i) {
        glm::mat4 world =
            glm::translate(glm::mat4(1.0f), {next() * 8 - 4, next() * 4, next() * 8 - 4});
        // The axis always has y = 1 before normalising, so its length cannot be zero.
        world = glm::rotate(world, next() * 6.28f, glm::normalize(glm::vec3(next(), 1, next())));
        frame.meshes.push_back(
            {cube, world, {0.4f + 0.6f * next(), 0.3f + 0.5f * next(), 0.3f, 1}});
    }
    r->SetInstancing(state.range(0) != 0);
    Frame(state, frame, {1280, 720});
    // Instancing is switched back on so that the per-cube mode does not carry over into later
    // benchmarks.
    r->SetInstancing(true);
}
BENCHMARK(BM_Debris800Cubes)
    ->Arg(0)
    ->Arg(1)
    ->ArgName("instanced")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_Menu50Quads20Texts(benchmark::State& state) {
    RenderFrame frame;
    frame.camera.LookAt({0, 2, -5}, {0, 2, 0});
    // Without a renderer an empty handle is used, and Frame then reports the skip.
    const TextureHandle picture =
        Gl().renderer ? Gl().renderer->CreateTexture(Image::Filled(64, 64, {200, 120, 40, 255}))
                      : TextureHandle{};
    for (int i = 0; i < 50; ++i) {
        ScreenQuad q;
        // Ten columns by five rows: quad 23 lands at (580, 460). Ten quads are textured and eight
        // filled radially; 0 and 35 are both.
        q.rect = {40.0f + (i % 10) * 180.0f, 80.0f + (i / 10) * 190.0f, 160, 160};
        q.color = {0.1f, 0.15f, 0.3f, 0.85f};
        if (i % 5 == 0) q.texture = picture;
        if (i % 7 == 0) {
            q.fill = FillMethod::Radial360;
            q.fillAmount = 0.6f;
        }
        frame.screen.push_back(q);
        // Texts go on the first two rows, each pushed right after its quad. Even ones carry a
        // colour tag, so markup parsing is part of the load.
        if (i < 20) {
            ScreenText t;
            t.position = {q.rect.x + 10, q.rect.y + 60};
            t.text = i % 2 ? "开始游戏" : "<color=#ffd000>关卡</color> " + std::to_string(i);
            t.style.size = 32;
            frame.screen.push_back(t);
        }
    }
    Frame(state, frame, {1920, 1080});
}
BENCHMARK(BM_Menu50Quads20Texts)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (Gl().window)
        std::printf("GL: %s on %s\n", Gl().window->GlVersion().c_str(),
                    Gl().window->GlRenderer().c_str());
    brickfall_bench::BestTimesReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const auto ratio = [&](const char* a, const char* b) {
        if (const double r = reporter.Ratio(a, b); r > 0)
            std::printf("ratio %s / %s = %.2f\n", a, b, r);
    };
    // These strings must match the registered names with their argument and time suffixes; a
    // renamed benchmark or argument needs the same edit here.
    ratio("BM_City200Meshes/shadows:1/real_time", "BM_City200Meshes/shadows:0/real_time");
    ratio("BM_City200Meshes/shadows:0/real_time", "BM_CityMergedIntoOneMesh/real_time");
    ratio("BM_Debris800Cubes/instanced:0/real_time", "BM_Debris800Cubes/instanced:1/real_time");
    City() = CityScene{};  // handles only; GPU objects go with the renderer
    // The statics would otherwise live until after main returns. The renderer is released first,
    // while its context still exists.
    Gl().renderer.reset();
    Gl().window.reset();
    benchmark::Shutdown();
    return 0;
}
