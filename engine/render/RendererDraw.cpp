// Renderer frame: culling, sprite geometry, then the shadow, main, world-sprite and screen passes.
#include <epoxy/gl.h>

#include <array>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <glm/mat3x3.hpp>
#include <optional>
#include <unordered_map>
#include <variant>

#include "engine/render/RendererState.h"

namespace engine {

using namespace renderer_detail;

namespace {

// Rasterised size of 3D-text glyphs; they are scaled to their world height.
constexpr float kWorldGlyphPixels = 48.0f;

// Points with dot(n, p) + d >= 0 lie on the inner side. The normal is not unit length, so the
// expression gives a sign to test and not a distance in world units.
struct Plane {
    glm::vec3 n;
    float d;
};
using Frustum = std::array<Plane, 6>;

// Reads the six planes straight from the matrix. A point is inside when -w <= x, y, z <= w in clip
// space, so "x >= -w" becomes (row 3 + row 0) dot p >= 0, and the other five follow the same
// pattern. The planes are in whatever space the matrix maps from: world space for both matrices
// that Draw passes in.
Frustum FrustumOf(const glm::mat4& m) {
    Frustum f;
    // glm indexes by column first, so a row has to be gathered from the four columns.
    const glm::vec4 r0(m[0][0], m[1][0], m[2][0], m[3][0]);
    const glm::vec4 r1(m[0][1], m[1][1], m[2][1], m[3][1]);
    const glm::vec4 r2(m[0][2], m[1][2], m[2][2], m[3][2]);
    const glm::vec4 r3(m[0][3], m[1][3], m[2][3], m[3][3]);
    const glm::vec4 planes[6] = {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
    for (int i = 0; i < 6; ++i)
        f[i] = {glm::vec3(planes[i]), planes[i].w};
    return f;
}

struct WorldBox {
    glm::vec3 center;
    glm::vec3 extent;  // half size
};

// Gives the axis-aligned world box that encloses the transformed local box. Taking absolute values
// of the matrix entries adds up the furthest reach of the half sizes along each world axis. A unit
// half-size cube turned 45 degrees about y gets extents of about (1.41, 1, 1.41).
WorldBox Transform(const Bounds& b, const glm::mat4& m) {
    const glm::vec3 c = glm::vec3(m * glm::vec4(b.center, 1.0f));
    const glm::vec3 h = b.size * 0.5f;
    // Only the linear part shapes the extent; the translation has already gone into the centre.
    const glm::mat3 a(m);
    glm::vec3 e;
    for (int i = 0; i < 3; ++i)
        e[i] = std::abs(a[0][i]) * h.x + std::abs(a[1][i]) * h.y + std::abs(a[2][i]) * h.z;
    return {c, e};
}

// Tests the box corner furthest along each plane's normal. With n = (1, 0, 0) and d = 5, a box
// centred at x = -7 with extent 1 gives -2 + 1 = -1 and is outside, while extent 3 gives 1 and
// stays. The test is conservative: a box beyond a frustum corner but not wholly behind one plane
// is kept, which costs a draw but never loses a visible mesh.
bool Outside(const Frustum& f, const WorldBox& box) {
    for (const Plane& p : f) {
        const float dist = glm::dot(p.n, box.center) + p.d;
        // Scales with the length of n just as dist does, so the planes need no normalising before
        // the sum's sign is tested.
        const float r = glm::dot(glm::abs(p.n), box.extent);
        if (dist + r < 0.0f) return true;
    }
    return false;
}

glm::vec3 Rgb(const Color& c) {
    return {c.r, c.g, c.b};
}

// With a buffer bound to GL_ARRAY_BUFFER, GL reads the pointer argument of glVertexAttribPointer
// as a byte offset into that buffer.
const void* ByteOffset(std::size_t bytes) {
    return reinterpret_cast<const void*>(static_cast<std::uintptr_t>(bytes));
}

// Items of one mesh are drawn together once there are at least this many of them.
constexpr std::size_t kMinInstances = 2;

// A list of items split into runs that share a mesh, in the order each mesh first appears.
template <class Item>
std::vector<std::vector<Item>> ByMesh(const std::vector<Item>& list, bool together) {
    std::vector<std::vector<Item>> runs;
    std::unordered_map<const GpuMesh*, std::size_t> runOf;
    for (const Item& item : list) {
        // Without instancing each item becomes its own run, so the callers go through one loop for
        // both cases and always take the single-draw branch.
        if (!together) {
            runs.push_back({item});
            continue;
        }
        // The map stores an index, not a pointer, because runs may reallocate as it grows. Meshes
        // A, B, A give the runs {A, A} and {B}.
        const auto [found, added] = runOf.try_emplace(item->mesh, runs.size());
        if (added) runs.emplace_back();
        runs[found->second].push_back(item);
    }
    return runs;
}

}  // namespace

// Replaces the whole instance buffer, so a pass gathers the data of all its runs and uploads once
// before its first instanced draw. An empty list leaves the buffer as it was, which is fine
// because no run then reads from it.
void Renderer::Impl::UploadInstances(const std::vector<float>& data) {
    if (data.empty()) return;
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
    const std::size_t bytes = data.size() * sizeof(float);
    // A fresh store every time (the driver hands back one the GPU is done with), so the upload
    // never waits for the frame that drew from the last one.
    instanceCapacity = std::max(instanceCapacity, std::max<std::size_t>(bytes, 16 * 1024));
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity), nullptr,
                 GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), data.data());
}

// Points the mesh's instance attributes at the part of the shared buffer that starts at
// firstInstance. The offset goes into the attribute pointers, since the draw call used here has no
// parameter for a first instance. Pair each call with UnbindInstances after the draw.
void Renderer::Impl::BindInstances(const GpuMesh& mesh, std::size_t firstInstance) {
    glBindVertexArray(mesh.vao);
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
    const std::size_t stride = kInstanceFloats * sizeof(float);
    const std::size_t base = firstInstance * stride;
    for (GLuint column = 0; column < 5; ++column) {
        // Attributes 3-6 take the matrix's columns, 7 the tint: consecutive vec4s.
        const GLuint attrib = kInstanceWorldAttrib + column;
        glEnableVertexAttribArray(attrib);
        glVertexAttribPointer(attrib, 4, GL_FLOAT, GL_FALSE, static_cast<GLsizei>(stride),
                              ByteOffset(base + column * 4 * sizeof(float)));
        // A divisor of 1 advances the attribute once per instance instead of once per vertex.
        glVertexAttribDivisor(attrib, 1);
    }
    static_assert(kInstanceTintAttrib == kInstanceWorldAttrib + 4);
}

// Works on the vertex array that is currently bound, so it must run before another mesh is bound.
// Attributes left enabled would stay in that mesh's array object and be fetched by its later
// non-instanced draws too.
void Renderer::Impl::UnbindInstances() {
    // The mesh's own array object goes back to per-vertex data only.
    for (GLuint attrib = kInstanceWorldAttrib; attrib <= kInstanceTintAttrib; ++attrib) {
        glVertexAttribDivisor(attrib, 0);
        glDisableVertexAttribArray(attrib);
    }
}

namespace {

// The instance data of a run of items: each item's world matrix, then its tint.
template <class List>
void AppendInstances(std::vector<float>& out, const List& run) {
    // Writes 16 matrix floats in column order and then 4 tint floats, 20 per item. This must match
    // the stride and the five vec4 attributes that BindInstances sets up.
    for (const auto* v : run) {
        const float* world = glm::value_ptr(v->item->world);
        out.insert(out.end(), world, world + 16);
        const Color& t = v->item->tint;
        out.insert(out.end(), {t.r, t.g, t.b, t.a});
    }
}

}  // namespace

void Renderer::Impl::Draw(const RenderFrame& frame, GLuint fbo, glm::ivec2 size,
                          FrameStats& stats) {
    // Cleared before the size check, so a frame that is skipped reports zeros and not the counts
    // of the one before.
    stats = {};
    if (size.x <= 0 || size.y <= 0) return;
    const Camera& cam = frame.camera;
    const Environment& env = frame.environment;
    const glm::vec2 viewport(size);
    const glm::mat4 viewProj = cam.ViewProjection(viewport);
    const Frustum frustum = FrustumOf(viewProj);
    // A light direction of nearly zero length cannot be normalised without dividing by about zero,
    // so it falls back to straight down.
    const glm::vec3 lightDir = glm::length(env.lightDirection) > 1e-6f
                                   ? glm::normalize(env.lightDirection)
                                   : glm::vec3(0, -1, 0);
    atlas.BeginFrame();

    // Which meshes are live and visible; casters for the shadow map.
    struct Visible {
        // Both pointers are borrowed: one from the mesh pool, one from frame.meshes. They are used
        // only within this call.
        const GpuMesh* mesh;
        const MeshItem* item;
        WorldBox box;
        // Items out of view are kept in the list, because they may still throw a shadow into the
        // view.
        bool inView;
    };
    std::vector<Visible> items;
    items.reserve(frame.meshes.size());
    for (const MeshItem& item : frame.meshes) {
        const GpuMesh* mesh = meshes.Get(item.mesh);
        // A handle with no live mesh, or a mesh without indices, is dropped here, so later code
        // can use the mesh pointer unchecked. Such items do not count as culled.
        if (mesh == nullptr || mesh->indexCount == 0) continue;
        const WorldBox box = Transform(mesh->bounds, item.world);
        const bool inView = !Outside(frustum, box);
        if (!inView) ++stats.meshesCulled;
        items.push_back({mesh, &item, box, inView});
    }

    // ---- CPU geometry for every sprite-like thing, uploaded in one buffer.
    std::vector<SpriteVertex> verts;
    const glm::vec3 camRight = cam.Right(), camUp = cam.Up(), camFwd = cam.Forward();
    // Lines without a positive width go first, two vertices each, so that they fill the range [0,
    // thinCount) that is later drawn as GL_LINES. Everything after that range is triangles.
    for (const LineItem& l : frame.lines) {
        if (l.width > 0) continue;
        verts.push_back(Vertex(l.from, {0, 0}, l.color, kPlain));
        verts.push_back(Vertex(l.to, {0, 0}, l.color, kPlain));
    }
    const std::size_t thinCount = verts.size();
    for (const LineItem& l : frame.lines) {
        if (l.width <= 0) continue;
        const glm::vec3 dir = l.to - l.from;
        const glm::vec3 mid = (l.from + l.to) * 0.5f;
        // The cross product is at right angles to both the line and the direction from the camera
        // to its midpoint, so the ribbon turns its flat side to the viewer. It vanishes for a
        // zero-length line or one pointing straight at the camera, and the camera's right axis
        // stands in.
        glm::vec3 side = glm::cross(dir, mid - cam.position);
        if (glm::dot(side, side) < 1e-12f) side = camRight;
        side = glm::normalize(side) * (l.width * 0.5f);
        PushQuad(verts, l.from - side, l.from + side, l.to + side, l.to - side, {0, 0}, {1, 1},
                 l.color, kPlain);
    }
    for (const BarItem& b : frame.bars) {
        const glm::vec3 r = camRight * (b.size.x * 0.5f), u = camUp * (b.size.y * 0.5f);
        const glm::vec3 p = b.position;
        PushQuad(verts, p - r + u, p + r + u, p + r - u, p - r - u, {0, 0}, {1, 1}, b.backColor,
                 kPlain);
        // A fill outside 0..1 would make the bar overrun its back quad or turn inside out.
        const float fill = std::clamp(b.fill, 0.0f, 1.0f);
        if (fill > 0) {
            // Nudged towards the camera so the fill never fights the back quad for depth.
            const glm::vec3 q = p - camFwd * (0.002f * glm::distance(p, cam.position) + 0.001f);
            // r is half the bar's width, so the fill spans 2 * fill * r from the left edge. For a
            // bar 2 wide with fill 0.25 it runs from -1 to -0.5 about the centre.
            const glm::vec3 left = q - r, rightEdge = q - r + r * (2.0f * fill);
            PushQuad(verts, left + u, rightEdge + u, rightEdge - u, left - u, {0, 0}, {1, 1},
                     b.fillColor, kPlain);
        }
    }
    for (const ParticleItem& p : frame.particles) {
        const glm::vec3 r = camRight * (p.size * 0.5f), u = camUp * (p.size * 0.5f);
        PushQuad(verts, p.position - r + u, p.position + r + u, p.position + r - u,
                 p.position - r - u, {0, 0}, {1, 1}, p.color, kDisc);
    }
    for (const Text3DItem& t : frame.texts) {
        FontSlot* slot = FontFor(t.font);
        if (slot == nullptr) continue;
        TextStyle style;
        style.size = kWorldGlyphPixels;
        style.color = t.color;
        style.richText = t.richText;
        style.align = TextAlign::Center;
        const TextLayout layout = LayoutText(*slot->font, t.text, style);
        // World units per layout pixel. A height of 0.6 gives 0.6 / 48 = 0.0125, so a layout 200
        // pixels wide becomes 2.5 units wide.
        const float scale = t.height / kWorldGlyphPixels;
        // The layout starts at its top-left corner, so moving half its size left and up centres
        // the text on t.position. Passing -camUp as the second axis makes layout y, which grows
        // downwards, run down in the world.
        const glm::vec3 origin = t.position - camRight * (layout.size.x * 0.5f * scale) +
                                 camUp * (layout.size.y * 0.5f * scale);
        AppendText(verts, *slot->font, slot->key, layout, kWorldGlyphPixels, origin, camRight,
                   -camUp, scale);
    }
    // Marks where world geometry ends. The screen items that follow share the buffer but are drawn
    // with another projection.
    const std::size_t worldEnd = verts.size();

    // Screen items in order, batched while the texture and clip stay the same.
    struct Batch {
        // A vertex range in verts. Items that are skipped add no vertices, so the items merged
        // into a batch are contiguous and one draw covers them.
        std::size_t first, count;
        GLuint texture;
        std::optional<ScreenRect> clip;
    };
    std::vector<Batch> batches;
    for (const ScreenItem& item : frame.screen) {
        const std::size_t start = verts.size();
        GLuint texture = 0;  // 0: does not sample, joins any batch
        const std::optional<ScreenRect>* clip = nullptr;
        if (const auto* q = std::get_if<ScreenQuad>(&item)) {
            if (q->texture) {
                const GpuTexture* tex = textures.Get(q->texture);
                if (tex == nullptr) continue;
                texture = tex->id;
            }
            AppendScreenQuad(verts, *q);
            clip = &q->clip;
        } else {
            const auto& t = std::get<ScreenText>(item);
            FontSlot* slot = FontFor(t.font);
            if (slot == nullptr) continue;
            const TextLayout layout = LayoutText(*slot->font, t.text, t.style);
            AppendText(verts, *slot->font, slot->key, layout, t.style.size, {t.position, 0.0f},
                       {1, 0, 0}, {0, 1, 0}, 1.0f);
            texture = atlasTex;
            clip = &t.clip;
        }
        const std::size_t count = verts.size() - start;
        if (count == 0) continue;
        // Only the last batch may grow, which keeps the items in painting order. An untextured
        // quad, a text and another untextured quad with equal clips become one batch: it starts
        // with texture 0, takes the atlas from the text and keeps it for the last quad.
        if (!batches.empty() && batches.back().clip == *clip &&
            (texture == 0 || batches.back().texture == 0 || batches.back().texture == texture)) {
            batches.back().count += count;
            if (texture != 0) batches.back().texture = texture;
        } else {
            batches.push_back({start, count, texture, *clip});
        }
    }

    // ---- GL: glyph rows, vertex upload.
    int y0, y1;
    // Comes after all text has been laid out and appended, so glyph rows changed by this frame
    // reach the texture before anything samples them. y1 is exclusive.
    if (atlas.TakeDirtyRows(y0, y1)) {
        glBindTexture(GL_TEXTURE_2D, atlasTex);
        // Atlas rows are one byte per pixel and tightly packed. The default alignment of 4 would
        // misread them when the width is not a multiple of 4.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, y0, atlas.Size(), y1 - y0, GL_RED, GL_UNSIGNED_BYTE,
                        atlas.Pixels() + static_cast<std::size_t>(y0) * atlas.Size());
    }
    glBindBuffer(GL_ARRAY_BUFFER, spriteVbo);
    const std::size_t bytes = verts.size() * sizeof(SpriteVertex);
    if (bytes > spriteCapacity) {
        // Grows with room to spare, so that slowly rising vertex counts do not reallocate each
        // frame. A first frame of 10,000 bytes allocates 65,536 * 3 / 2 = 98,304, and one of
        // 100,000 bytes allocates 150,000.
        spriteCapacity = std::max<std::size_t>(bytes, 64 * 1024) * 3 / 2;
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(spriteCapacity), nullptr,
                     GL_STREAM_DRAW);
    }
    if (bytes > 0)
        glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), verts.data());

    // ---- Shadow pass: an orthographic light box around the casters, or around the part of the
    // view within shadowDistance when the casters spread further.
    glm::mat4 lightViewProj(1.0f);
    const bool shadows = env.shadows && !items.empty();
    if (shadows) {
        glm::vec3 lo(1e30f), hi(-1e30f);
        for (const Visible& v : items) {
            if (!v.item->castShadow) continue;
            lo = glm::min(lo, v.box.center - v.box.extent);
            hi = glm::max(hi, v.box.center + v.box.extent);
        }
        glm::vec3 centre = (lo + hi) * 0.5f;
        // Half the diagonal, the radius of a sphere around the casters' box, so the light box
        // covers them whatever direction the light comes from.
        float radius = glm::length(hi - lo) * 0.5f;
        const float focus = std::max(env.shadowDistance, 1.0f) * 0.5f;
        // Written as a negation so that a NaN radius takes this branch as well. With no casters lo
        // and hi keep their start values, the length overflows to infinity and the view-based box
        // is used. A shadowDistance of 40 gives a radius of 20 centred 20 units ahead, reaching
        // from the camera to 40 units along its axis.
        if (!(radius <= focus)) {
            centre = cam.position + camFwd * focus;
            radius = focus;
        }
        radius = std::max(radius, 0.5f);
        // lookAt needs an up vector that is not parallel to the view direction, so a nearly
        // vertical light uses z instead of y.
        const glm::vec3 up = std::abs(lightDir.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
        // The eye sits two radii back and the far plane is at four, so the centre falls at
        // mid-depth. Casters up to one radius in front of the sphere, towards the light, still
        // land in the map.
        const glm::mat4 lightView = glm::lookAtLH(centre - lightDir * (radius * 2.0f), centre, up);
        lightViewProj =
            glm::orthoLH_NO(-radius, radius, -radius, radius, 0.0f, radius * 4.0f) * lightView;
        const Frustum lightFrustum = FrustumOf(lightViewProj);

        glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
        glViewport(0, 0, desc.shadowMapSize, desc.shadowMapSize);
        glDisable(GL_SCISSOR_TEST);
        glEnable(GL_DEPTH_TEST);
        // glClear obeys the depth mask and the scissor rectangle, so both are set before it. The
        // clear runs even if no caster is left, which keeps the previous frame's depths out of the
        // main pass.
        glDepthMask(GL_TRUE);
        glDepthFunc(GL_LEQUAL);
        glClear(GL_DEPTH_BUFFER_BIT);
        // Two-sided casting: thin or open voxel pieces still shadow.
        glDisable(GL_CULL_FACE);
        // Pushes the stored depths away from the light, more on steep slopes, so that lit surfaces
        // do not shadow themselves.
        glEnable(GL_POLYGON_OFFSET_FILL);
        glPolygonOffset(1.5f, 2.0f);
        glUseProgram(shadowProgram.Id());
        glUniformMatrix4fv(shadowLightViewProj, 1, GL_FALSE, glm::value_ptr(lightViewProj));
        std::vector<const Visible*> casters;
        for (const Visible& v : items) {
            if (v.item->castShadow && !Outside(lightFrustum, v.box)) casters.push_back(&v);
        }
        const std::vector<std::vector<const Visible*>> runs = ByMesh(casters, instancing);
        std::vector<float> instances;
        for (const std::vector<const Visible*>& run : runs) {
            if (run.size() >= kMinInstances) AppendInstances(instances, run);
        }
        UploadInstances(instances);
        // Advances only over instanced runs, in the order AppendInstances wrote them. Runs of 3, 1
        // and 2 items upload 5 instances: the first run starts at 0, the last at 3.
        std::size_t nextInstance = 0;
        for (const std::vector<const Visible*>& run : runs) {
            const GpuMesh& mesh = *run.front()->mesh;
            if (run.size() >= kMinInstances) {
                glUniform1f(shadowInstanced, 1.0f);
                BindInstances(mesh, nextInstance);
                glDrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, mesh.indexType, nullptr,
                                        static_cast<GLsizei>(run.size()));
                UnbindInstances();
                glUniform1f(shadowInstanced, 0.0f);
                nextInstance += run.size();
            } else {
                // A single item gets the light and world matrices already multiplied, while an
                // instanced run has the shader combine them from the attributes.
                const glm::mat4 m = lightViewProj * run.front()->item->world;
                glUniformMatrix4fv(shadowLightWorld, 1, GL_FALSE, glm::value_ptr(m));
                glBindVertexArray(mesh.vao);
                glDrawElements(GL_TRIANGLES, mesh.indexCount, mesh.indexType, nullptr);
            }
            ++stats.shadowDrawCalls;
            stats.shadowTriangles += mesh.indexCount / 3 * static_cast<std::int64_t>(run.size());
        }
        glDisable(GL_POLYGON_OFFSET_FILL);
    }

    // ---- Main pass.
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glViewport(0, 0, size.x, size.y);
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glClearColor(env.skyHorizon.r, env.skyHorizon.g, env.skyHorizon.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glDisable(GL_BLEND);
    // Opaque meshes front to back, so hidden fragments fail the depth test before shading;
    // see-through ones (tint alpha below 1) after the sky, back to front.
    std::vector<const Visible*> order, translucent;
    order.reserve(items.size());
    for (const Visible& v : items)
        if (v.inView) (v.item->tint.a < 1.0f ? translucent : order).push_back(&v);
    // Distance along the view direction to the box centre. It orders whole items, not their
    // triangles.
    const auto depthOf = [&](const Visible* v) {
        return glm::dot(v->box.center - cam.position, camFwd);
    };
    std::sort(order.begin(), order.end(),
              [&](const Visible* a, const Visible* b) { return depthOf(a) < depthOf(b); });
    std::sort(translucent.begin(), translucent.end(),
              [&](const Visible* a, const Visible* b) { return depthOf(a) > depthOf(b); });

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    // Left-handed world seen through a left-handed projection: outward faces wind clockwise.
    glFrontFace(GL_CW);
    glUseProgram(meshProgram.Id());
    glUniformMatrix4fv(mu.viewProj, 1, GL_FALSE, glm::value_ptr(viewProj));
    glUniformMatrix4fv(mu.lightViewProj, 1, GL_FALSE, glm::value_ptr(lightViewProj));
    glUniform3fv(mu.lightDir, 1, glm::value_ptr(lightDir));
    glUniform3fv(mu.lightColor, 1, glm::value_ptr(Rgb(env.lightColor) * env.lightIntensity));
    glUniform3fv(mu.ambientSky, 1, glm::value_ptr(Rgb(env.ambientSky)));
    glUniform3fv(mu.ambientGround, 1, glm::value_ptr(Rgb(env.ambientGround)));
    glUniform3fv(mu.cameraPos, 1, glm::value_ptr(cam.position));
    glUniform3fv(mu.fogColor, 1, glm::value_ptr(Rgb(env.skyHorizon)));
    glUniform1f(mu.fogDensity, env.fogDensity);
    // When shadows are off the map was not redrawn and lightViewProj is still the identity, so the
    // shader has to be told to ignore both.
    glUniform1f(mu.shadowOn, shadows ? 1.0f : 0.0f);
    const float texel = 1.0f / static_cast<float>(desc.shadowMapSize);
    glUniform2f(mu.shadowTexel, texel, texel);
    // The mesh and sprite programs both sample from unit 0, so each pass binds its own texture
    // there before drawing.
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, shadowTex);
    glUniform1i(mu.shadowMap, 0);
    glUniform1f(mu.instanced, 0.0f);
    const auto drawOne = [&](const Visible* v) {
        const glm::mat4& world = v->item->world;
        // The inverse transpose keeps normals at right angles to their surfaces under non-uniform
        // scale, where the world matrix itself would tilt them.
        const glm::mat3 normal = glm::transpose(glm::inverse(glm::mat3(world)));
        glUniformMatrix4fv(mu.world, 1, GL_FALSE, glm::value_ptr(world));
        glUniformMatrix3fv(mu.normalMatrix, 1, GL_FALSE, glm::value_ptr(normal));
        const Color& t = v->item->tint;
        glUniform4f(mu.tint, t.r, t.g, t.b, t.a);
        glBindVertexArray(v->mesh->vao);
        glDrawElements(GL_TRIANGLES, v->mesh->indexCount, v->mesh->indexType, nullptr);
        ++stats.drawCalls;
        ++stats.meshesDrawn;
        stats.triangles += v->mesh->indexCount / 3;
    };
    const auto drawMeshes = [&](const std::vector<const Visible*>& list) {
        for (const Visible* v : list)
            drawOne(v);
    };
    // Opaque items of one mesh in one call each (at the place of the mesh's nearest item);
    // see-through ones stay one by one, as their back-to-front order matters.
    {
        const std::vector<std::vector<const Visible*>> runs = ByMesh(order, instancing);
        std::vector<float> instances;
        for (const std::vector<const Visible*>& run : runs) {
            if (run.size() >= kMinInstances) AppendInstances(instances, run);
        }
        UploadInstances(instances);
        std::size_t nextInstance = 0;
        for (const std::vector<const Visible*>& run : runs) {
            if (run.size() < kMinInstances) {
                drawOne(run.front());
                continue;
            }
            const GpuMesh& mesh = *run.front()->mesh;
            glUniform1f(mu.instanced, 1.0f);
            BindInstances(mesh, nextInstance);
            glDrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, mesh.indexType, nullptr,
                                    static_cast<GLsizei>(run.size()));
            UnbindInstances();
            // drawOne relies on this flag being 0, so it is put back after each instanced run;
            // single and instanced runs may alternate.
            glUniform1f(mu.instanced, 0.0f);
            nextInstance += run.size();
            ++stats.drawCalls;
            ++stats.instancedDrawCalls;
            stats.meshesDrawn += static_cast<int>(run.size());
            stats.triangles += mesh.indexCount / 3 * static_cast<std::int64_t>(run.size());
        }
    }

    // Sky last among the opaque things: only pixels no mesh covered run its shader.
    if (env.drawSky) {
        glEnable(GL_DEPTH_TEST);
        // The depth buffer was cleared to the far value, and a fragment at exactly that depth
        // passes GL_LEQUAL but would fail GL_LESS.
        glDepthFunc(GL_LEQUAL);
        glDepthMask(GL_FALSE);
        glDisable(GL_CULL_FACE);
        glUseProgram(skyProgram.Id());
        const glm::mat4 inv = glm::inverse(viewProj);
        glUniformMatrix4fv(su.invViewProj, 1, GL_FALSE, glm::value_ptr(inv));
        glUniform3fv(su.cameraPos, 1, glm::value_ptr(cam.position));
        glUniform3fv(su.zenith, 1, glm::value_ptr(Rgb(env.skyZenith)));
        glUniform3fv(su.horizon, 1, glm::value_ptr(Rgb(env.skyHorizon)));
        glUniform3fv(su.ground, 1, glm::value_ptr(Rgb(env.skyGround)));
        // The three vertices come from no buffer, yet a core profile still requires a vertex array
        // object to be bound for a draw.
        glBindVertexArray(emptyVao);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        ++stats.drawCalls;
        ++stats.triangles;
        glDepthMask(GL_TRUE);
    }

    if (!translucent.empty()) {
        glEnable(GL_CULL_FACE);
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        // See-through meshes are still hidden by opaque ones through the depth test, but they do
        // not write depth, so they cannot block what is blended after them.
        glDepthMask(GL_FALSE);
        glUseProgram(meshProgram.Id());
        glBindTexture(GL_TEXTURE_2D, shadowTex);
        drawMeshes(translucent);
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
    }

    // ---- World sprites: thin lines, ribbons, bars, particles, 3D texts.
    glDisable(GL_CULL_FACE);
    glUseProgram(spriteProgram.Id());
    glUniformMatrix4fv(spriteViewProj, 1, GL_FALSE, glm::value_ptr(viewProj));
    glUniform1i(spriteTexture, 0);
    glBindTexture(GL_TEXTURE_2D, atlasTex);
    glBindVertexArray(spriteVao);
    // Drawn while blending is off and depth writes are on, so thin lines behave as opaque and hide
    // the sprites behind them.
    if (thinCount > 0) {
        glDrawArrays(GL_LINES, 0, static_cast<GLsizei>(thinCount));
        ++stats.drawCalls;
    }
    if (worldEnd > thinCount) {
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
        glDrawArrays(GL_TRIANGLES, static_cast<GLint>(thinCount),
                     static_cast<GLsizei>(worldEnd - thinCount));
        ++stats.drawCalls;
        stats.triangles += static_cast<std::int64_t>((worldEnd - thinCount) / 3);
        glDepthMask(GL_TRUE);
    }

    // ---- Screen space, pixels from the top-left.
    if (!batches.empty()) {
        glDisable(GL_DEPTH_TEST);
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        // Bottom is the viewport height and top is 0, so y grows downwards.
        const glm::mat4 ortho = glm::ortho(0.0f, viewport.x, viewport.y, 0.0f, -1.0f, 1.0f);
        glUniformMatrix4fv(spriteViewProj, 1, GL_FALSE, glm::value_ptr(ortho));
        for (const Batch& b : batches) {
            if (b.clip) {
                glEnable(GL_SCISSOR_TEST);
                const ScreenRect& c = *b.clip;
                // glScissor counts from the bottom-left, so the rectangle's lower edge is flipped.
                // In a viewport 720 high, a clip at y 100 with height 50 starts at 720 - 150 =
                // 570. Negative sizes are raised to 0, since GL rejects them with an error and
                // would keep the old rectangle.
                glScissor(static_cast<GLint>(std::floor(c.x)),
                          static_cast<GLint>(std::floor(viewport.y - (c.y + c.height))),
                          static_cast<GLsizei>(std::max(0.0f, std::ceil(c.width))),
                          static_cast<GLsizei>(std::max(0.0f, std::ceil(c.height))));
            } else {
                glDisable(GL_SCISSOR_TEST);
            }
            glBindTexture(GL_TEXTURE_2D, b.texture ? b.texture : whiteTex);
            glDrawArrays(GL_TRIANGLES, static_cast<GLint>(b.first), static_cast<GLsizei>(b.count));
            ++stats.drawCalls;
            ++stats.screenDrawCalls;
            stats.triangles += static_cast<std::int64_t>(b.count / 3);
        }
        // A clip left enabled would also limit later clears.
        glDisable(GL_SCISSOR_TEST);
    }
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
    glBindVertexArray(0);
    // Hands the frame's commands to the driver. A buffer swap does that for a window, but a
    // frame drawn into a render target (or on a surface whose swap does nothing) would otherwise
    // leave them queued: a frame without a framebuffer change (the menu: screen items only)
    // never flushed, and the queue grew by every frame's commands.
    glFlush();
    // The shadow pass was counted apart, so the totals take it in only here, once.
    stats.drawCalls += stats.shadowDrawCalls;
    stats.triangles += stats.shadowTriangles;
}

}  // namespace engine
