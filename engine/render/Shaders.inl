// GLSL bodies shared by desktop GL 3.3 core and GLES 3.0; GlProgram puts the #version and
// precision prelude in front. Keep them inside the common subset.

// With uInstanced set, the world matrix and the tint come per instance from attributes 3-6 and
// 7 (one draw for every item of a mesh) instead of from the uniforms.
constexpr const char* kMeshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in mat4 aWorld;
layout(location = 7) in vec4 aTint;
uniform mat4 uWorld;
uniform mat3 uNormalMatrix;
uniform mat4 uViewProj;
uniform mat4 uLightViewProj;
uniform vec4 uTint;
uniform float uInstanced;
out vec3 vNormal;
out vec4 vColor;
out vec3 vWorld;
out vec4 vLightPos;
void main() {
    bool instanced = uInstanced > 0.5;
    mat4 model = instanced ? aWorld : uWorld;
    vec4 world = model * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vNormal = (instanced ? transpose(inverse(mat3(aWorld))) : uNormalMatrix) * aNormal;
    vColor = aColor * (instanced ? aTint : uTint);
    vLightPos = uLightViewProj * world;
    gl_Position = uViewProj * world;
}
)";

constexpr const char* kMeshFragment = R"(
in vec3 vNormal;
in vec4 vColor;
in vec3 vWorld;
in vec4 vLightPos;
layout(location = 0) out vec4 oColor;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
uniform vec3 uCameraPos;
uniform vec3 uFogColor;
uniform float uFogDensity;
uniform float uShadowOn;
uniform vec2 uShadowTexel;
uniform sampler2DShadow uShadowMap;

float Shadow(vec3 n) {
    vec3 p = vLightPos.xyz / vLightPos.w * 0.5 + 0.5;
    if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
    float slope = 1.0 - abs(dot(n, uLightDir));
    float ref = p.z - (0.0015 + 0.003 * slope);
    float lit = 0.0;
    lit += texture(uShadowMap, vec3(p.xy + vec2(-0.5, -0.5) * uShadowTexel, ref));
    lit += texture(uShadowMap, vec3(p.xy + vec2( 0.5, -0.5) * uShadowTexel, ref));
    lit += texture(uShadowMap, vec3(p.xy + vec2(-0.5,  0.5) * uShadowTexel, ref));
    lit += texture(uShadowMap, vec3(p.xy + vec2( 0.5,  0.5) * uShadowTexel, ref));
    return lit * 0.25;
}

void main() {
    vec3 n = normalize(vNormal);
    float direct = max(dot(n, -uLightDir), 0.0);
    if (uShadowOn > 0.5 && direct > 0.0) direct *= Shadow(n);
    // Hemisphere ambient plus a fixed shade per axis, so that faces in shadow still read apart.
    vec3 ambient = mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5);
    ambient *= 1.0 - 0.16 * abs(n.x) - 0.08 * abs(n.z);
    vec3 lit = vColor.rgb * (ambient + uLightColor * direct);
    float d = distance(vWorld, uCameraPos) * uFogDensity;
    float fog = 1.0 - exp(-d * d);
    oColor = vec4(mix(lit, uFogColor, fog), vColor.a);
}
)";

constexpr const char* kShadowVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 3) in mat4 aWorld;
uniform mat4 uLightWorld;
uniform mat4 uLightViewProj;
uniform float uInstanced;
void main() {
    vec4 p = vec4(aPosition, 1.0);
    gl_Position = uInstanced > 0.5 ? uLightViewProj * (aWorld * p) : uLightWorld * p;
}
)";

constexpr const char* kShadowFragment = R"(
layout(location = 0) out vec4 oColor;
void main() {
    oColor = vec4(1.0);
}
)";

// Drawn after the opaque meshes at the far plane, so only uncovered pixels run it. The far-plane
// point is unprojected per vertex (it is linear before the divide) and divided per pixel.
constexpr const char* kSkyVertex = R"(
uniform mat4 uInvViewProj;
out vec4 vFar;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vFar = uInvViewProj * vec4(p, 1.0, 1.0);
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

constexpr const char* kSkyFragment = R"(
in vec4 vFar;
layout(location = 0) out vec4 oColor;
uniform vec3 uCameraPos;
uniform vec3 uZenith;
uniform vec3 uHorizon;
uniform vec3 uGround;
void main() {
    float y = normalize(vFar.xyz / vFar.w - uCameraPos).y;
    float t = smoothstep(0.0, 1.0, sqrt(min(abs(y) * (y >= 0.0 ? 1.0 : 4.0), 1.0)));
    vec3 c = mix(uHorizon, y >= 0.0 ? uZenith : uGround, t);
    oColor = vec4(c, 1.0);
}
)";

// Sprites: thin lines, ribbons, particles, bars, glyphs and screen quads share one vertex format.
// aMode: 0 plain colour, 1 texture * colour, 2 glyph coverage in .r, 3 soft round particle.
constexpr const char* kSpriteVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in float aMode;
uniform mat4 uViewProj;
out vec2 vUv;
out vec4 vColor;
out float vMode;
void main() {
    vUv = aUv;
    vColor = aColor;
    vMode = aMode;
    gl_Position = uViewProj * vec4(aPosition, 1.0);
}
)";

constexpr const char* kSpriteFragment = R"(
in vec2 vUv;
in vec4 vColor;
in float vMode;
layout(location = 0) out vec4 oColor;
uniform sampler2D uTexture;
void main() {
    vec4 c = vColor;
    if (vMode > 2.5) {
        float d = length(vUv * 2.0 - 1.0);
        c.a *= 1.0 - smoothstep(0.55, 1.0, d);
    } else if (vMode > 1.5) {
        c.a *= texture(uTexture, vUv).r;
    } else if (vMode > 0.5) {
        c *= texture(uTexture, vUv);
    }
    if (c.a <= 0.0) discard;
    oColor = c;
}
)";
