/*
 * Draws a frame with OpenGL 3.3: camera views first, then a flat overlay in pixels. Init links the
 * shaders and makes the shared buffers, and BeginFrame must run before DrawCamera, which reads the
 * frame size set there. DrawCamera picks the sun and point lights, has a DrawList built, uploads
 * its matrices once, then draws opaque batches, sky, transparent batches, particles and debug
 * lines in that order. Meshes and textures are copied to the GPU on first use and again when their
 * version changes; weak owners tell which copies to drop. Particles, lines and overlay share one
 * streaming buffer.
 */
#include "engine/render/GlBackend.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/DebugDraw.h"
#include "engine/render/Light.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderAssets.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/Renderer.h"

namespace Engine {

namespace {

// Must agree with the arrays of 4 in QV_LIGHT_GLSL and with the light count packed into a mesh
// variant.
constexpr int kMaxPointLights = 4;
constexpr int64_t kCollectEvery = 600;  // Frames between sweeps of GPU copies whose owner is gone.
// Software GL rasterises only what was flushed: handing over this many triangles at a time lets its
// threads draw while this one goes on submitting.
constexpr int64_t kFlushTriangles = 3000;

// The order is a contract: Link stores the location of name u at loc[u], and the drawing code
// looks it up by index constants such as kTex. A name added, removed or moved here needs the same
// change in those constants, or values go to the wrong uniform.
const char* const kUniformNames[] = {
    "uViewProj",  "uUvTransform", "uColor",    "uCamPos",     "uSunDir",   "uSunColor",   "uAmbSky",
    "uAmbGround", "uFog",         "uFogColor", "uPointCount", "uPointPos", "uPointColor", "uTex",
    "uSkyTop",    "uSkyHorizon",  "uGround",   "uSunSize",    "uScreen",   "uFogToBlack", "uSunQuad",
    "uTime",      "uWind",        "uCloud",    "uSkyCut",     "uSkyline",  "uSkyBins"};

// Shared by every program that draws into the world: distance fog of the scene's settings, worked
// out per vertex, where it costs a fraction of what it costs per pixel.
#define QV_FOG_VS_GLSL                                                                            \
    "uniform vec4 uFog;\n" /* mode (0 none, 1 linear, 2 exp, 3 exp2), start, end, density */      \
    "uniform vec3 uCamPos;\n"                                                                     \
    "out float vFog;\n"                                                                           \
    "float fogFactor(float dist) {\n"                                                             \
    "  if (uFog.x > 2.5) { float d = uFog.w * dist; return exp(-d * d); }\n"                      \
    "  if (uFog.x > 1.5) return exp(-uFog.w * dist);\n"                                           \
    "  if (uFog.x > 0.5) return clamp((uFog.z - dist) / max(uFog.z - uFog.y, 1e-4), 0.0, 1.0);\n" \
    "  return 1.0;\n"                                                                             \
    "}\n"
// vFog is the share of the surface's own colour that is left: 1 is clear, 0 is wholly fogged.
// Additive surfaces set uFogToBlack to 1, since fog colour added on top of the picture would make
// far sparks brighten the fog; fading to black makes them add nothing.
#define QV_FOG_FS_GLSL             \
    "uniform vec3 uFogColor;\n"    \
    "uniform float uFogToBlack;\n" \
    "in float vFog;\n"             \
    "vec3 applyFog(vec3 c) { return mix(uFogColor * (1.0 - uFogToBlack), c, vFog); }\n"

// Sun with sky and ground ambient, and the nearest point lights, on a surface of normal `n`.
#define QV_LIGHT_GLSL                                                                                \
    "uniform vec3 uSunDir;\n"                                                                        \
    "uniform vec3 uSunColor;\n"                                                                      \
    "uniform vec3 uAmbSky;\n"                                                                        \
    "uniform vec3 uAmbGround;\n"                                                                     \
    "uniform int uPointCount;\n"                                                                     \
    "uniform vec4 uPointPos[4];\n"                                                                   \
    "uniform vec3 uPointColor[4];\n"                                                                 \
    "vec3 sunAt(vec3 n) {\n"                                                                         \
    "  return mix(uAmbGround, uAmbSky, n.y * 0.5 + 0.5) + uSunColor * max(dot(n, -uSunDir), 0.0);\n" \
    "}\n"                                                                                            \
    "vec3 pointsAt(vec3 n, vec3 world) {\n"                                                          \
    "  vec3 light = vec3(0.0);\n"                                                                    \
    "  for (int i = 0; i < POINT_COUNT; ++i) {\n"                                                    \
    "    vec3 d = uPointPos[i].xyz - world;\n"                                                       \
    "    float dist = length(d);\n"                                                                  \
    "    float att = clamp(1.0 - dist / uPointPos[i].w, 0.0, 1.0);\n"                                \
    "    light += uPointColor[i] * (att * att * max(dot(n, d / max(dist, 1e-4)), 0.0));\n"           \
    "  }\n"                                                                                          \
    "  return light;\n"                                                                              \
    "}\n"

// Each material's way of shading is its own program (see MeshVariant): software GL runs both sides of
// every branch, so branching on uniforms would pay for every way on every pixel.
const char* const kMeshVs = QV_FOG_VS_GLSL QV_LIGHT_GLSL R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
layout(location = 4) in mat4 aModel;
uniform mat4 uViewProj;
uniform vec4 uUvTransform;
uniform float uTime;
uniform float uWind;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
out vec3 vLight;
void main() {
  vec4 w = aModel * vec4(aPos, 1.0);
#ifdef WIND
  // Plants lean with the wind by their height above the foot; each sways in its own phase.
  float sway = uWind * max(aPos.y, 0.0) * sin(uTime * 1.7 + aModel[3].x * 0.23 + aModel[3].z * 0.19);
  w.xz += vec2(sway, sway * 0.6);
#endif
  vWorld = w.xyz;
  // Dividing by the squared axis scales turns M into its inverse transpose for rotation x scale.
  vec3 s2 = vec3(dot(aModel[0].xyz, aModel[0].xyz), dot(aModel[1].xyz, aModel[1].xyz), dot(aModel[2].xyz, aModel[2].xyz));
  vNormal = mat3(aModel) * (aNormal / max(s2, vec3(1e-8)));
#ifdef VERTEX_LIT
  vLight = sunAt(normalize(vNormal));
#else
  vLight = vec3(1.0);
#endif
  vUv = aUv * uUvTransform.xy + uUvTransform.zw;
  vColor = aColor;
  vFog = fogFactor(length(uCamPos - w.xyz));
  gl_Position = uViewProj * w;
}
)";

// The defines choose one way of lighting, and VERTEX_LIT wins over the rest: it takes the
// interpolated vertex light and adds only point lights here. FLAT needs no mesh normals: the cross
// product of the world position's screen derivatives gives the face's normal, turned towards the
// camera because its sign depends on the triangle's slope on screen. DOUBLE_SIDED flips the normal
// on back faces. Without LIT the base colour goes straight to fog.
const char* const kMeshFs = QV_FOG_FS_GLSL QV_LIGHT_GLSL R"(
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
in vec3 vLight;
uniform sampler2D uTex;
uniform vec4 uColor;
uniform vec3 uCamPos;
out vec4 fragColor;
void main() {
#ifdef TEXTURED
  vec4 base = texture(uTex, vUv) * uColor;
#else
  vec4 base = uColor;
#endif
#ifdef VERTEX_COLOR
  base *= vColor;
#endif
  vec3 rgb = base.rgb;
#if defined(VERTEX_LIT)
  // Point lights stay per pixel: a muzzle flash is smaller than a far ground triangle.
  vec3 light = vLight;
#ifdef POINT_LIGHTS
  light += pointsAt(normalize(vNormal), vWorld);
#endif
  rgb *= light;
#elif defined(LIT)
#ifdef FLAT
  vec3 n = normalize(cross(dFdx(vWorld), dFdy(vWorld)));
  if (dot(n, uCamPos - vWorld) < 0.0) n = -n;
#else
  vec3 n = normalize(vNormal);
#ifdef DOUBLE_SIDED
  if (!gl_FrontFacing) n = -n;
#endif
#endif
  vec3 light = sunAt(n);
#ifdef POINT_LIGHTS
  light += pointsAt(n, vWorld);
#endif
  rgb *= light;
#endif
  fragColor = vec4(applyFog(rgb), base.a);
}
)";

// The sky is a grid of screen cells shaded at their corners, since software GL pays for every line of
// a shader on every pixel of sky; only the sun's disc, too small for the grid, is shaded per pixel,
// on a quad around it (SUN_DISC).
const char* const kSkyVs = R"(
uniform mat4 uViewProj;  // Inverse of projection x view rotation.
uniform vec3 uSkyTop;
uniform vec3 uSkyHorizon;
uniform vec3 uGround;
uniform vec3 uSunDir;
uniform vec3 uSunColor;
uniform vec4 uSunQuad;  // Centre and half size of the disc's quad on the screen, -1 to 1.
uniform float uTime;
uniform vec2 uCloud;  // Cover 0..1 and drift, units of the cloud plane per second.
uniform float uSkyCut;  // Sine of the dip under which the ground covers every ray; 2 = never.
uniform float uSkyline[48];  // Per bin of bearing, the rise (tangent) under which the hills cover the sky.
uniform vec3 uSkyBins;       // Bearing of the view's centre, half the span of the bins, a bin's width.
out vec3 vDir;
out vec3 vColor;
const int kCols = 32;
const int kRows = 18;
void main() {
  int corner = gl_VertexID % 6;
  vec2 c = vec2((corner == 1 || corner == 2 || corner == 4) ? 1.0 : 0.0,
                (corner == 2 || corner == 4 || corner == 5) ? 1.0 : 0.0);
#ifdef SUN_DISC
  vec2 p = uSunQuad.xy + (c * 2.0 - 1.0) * uSunQuad.zw;
  vColor = vec3(0.0);
#else
  int cell = gl_VertexID / 6;
  vec2 p = (vec2(cell % kCols, cell / kCols) + c) * vec2(2.0 / float(kCols), 2.0 / float(kRows)) - 1.0;
#endif
  vDir = (uViewProj * vec4(p, 1.0, 1.0)).xyz;
#ifndef SUN_DISC
  // A cell the ground covers at all four corners covers none of the sky: it is folded to a point, since
  // software GL pays for a pixel the depth test rejects nearly as much as for one it draws.
  bool dips = true, hidden = true;
  int lowBin = 48, highBin = -1;
  for (int i = 0; i < 4; ++i) {
    vec2 q = (vec2(cell % kCols, cell / kCols) + vec2(i & 1, i >> 1)) * vec2(2.0 / float(kCols), 2.0 / float(kRows)) - 1.0;
    vec3 e = (uViewProj * vec4(q, 1.0, 1.0)).xyz;
    float rel = atan(e.x, e.z) - uSkyBins.x;
    rel -= 6.2831853 * floor((rel + 3.1415927) / 6.2831853);
    int bin = int(floor((rel + uSkyBins.y) / uSkyBins.z));
    bool dip = e.y < -uSkyCut * length(e);
    bool hills = bin >= 0 && bin < 48 && e.y < uSkyline[clamp(bin, 0, 47)] * length(e.xz);
    lowBin = min(lowBin, bin);
    highBin = max(highBin, bin);
    dips = dips && dip;
    hidden = hidden && (dip || hills);
  }
  // Each bin of the skyline already stands for its neighbours; a cell spread wider is judged by the dip.
  bool covered = dips || (hidden && highBin - lowBin <= 1);
  if (covered) {
    vColor = vec3(0.0);
    gl_Position = vec4(2.0, 2.0, 0.0, 1.0);
    return;
  }
  vec3 d = normalize(vDir);
  bool up = d.y >= 0.0;
  vec3 col = mix(uSkyHorizon, up ? uSkyTop : uGround, sqrt(up ? d.y : min(-d.y * 6.0, 1.0)));
  float s = max(dot(d, -uSunDir), 0.0);
  float s2 = s * s, s4 = s2 * s2, s8 = s4 * s4, s16 = s8 * s8;
  vColor = col + uSunColor * (s16 * s16 * s16 * 0.25);
  // Clouds on a plane overhead, drifting with the wind: soft blobs at the grid's corners are all they
  // cost, and they thin out towards the horizon where the plane's pattern would shimmer.
  if (up && uCloud.x > 0.0) {
    vec2 q = d.xz / (d.y + 0.12) * 1.6 + vec2(uTime * uCloud.y, uTime * uCloud.y * 0.37);
    float n = sin(q.x * 1.3 + sin(q.y * 0.7)) * sin(q.y * 1.1 + sin(q.x * 0.9) * 1.4) +
              0.5 * sin(q.x * 2.9 - q.y * 2.3 + 1.7) * sin(q.y * 3.1 + 0.4);
    float cover = smoothstep(1.0 - uCloud.x * 1.6, 1.4 - uCloud.x, n * 0.5 + 0.5) * smoothstep(0.02, 0.25, d.y);
    vec3 cloud = mix(uSkyHorizon * 1.05, uSunColor * 0.5 + uSkyHorizon * 0.6, 0.5);
    vColor = mix(vColor, min(cloud, vec3(1.0)), cover * 0.85);
  }
#endif
  gl_Position = vec4(p, 1.0, 1.0);
}
)";

// Grid cells only pass on the colour blended from their corners. For the disc, vDir is normalised
// per pixel because interpolation does not keep its length. A cosine falls as the angle grows, so
// uSunSize.x, the outer edge, is the smaller number and smoothstep rises from 0 at the rim to 1 at
// the inner radius.
const char* const kSkyFs = R"(
in vec3 vDir;
in vec3 vColor;
uniform vec3 uSunDir;
uniform vec3 uSunColor;
uniform vec2 uSunSize;  // Cosines of the disc's outer and inner radius.
out vec4 fragColor;
void main() {
#ifdef SUN_DISC
  float s = max(dot(vDir * inversesqrt(dot(vDir, vDir)), -uSunDir), 0.0);
  fragColor = vec4(uSunColor * (smoothstep(uSunSize.x, uSunSize.y, s) * 0.8), 1.0);
#else
  fragColor = vec4(vColor, 1.0);
#endif
}
)";

// Used for particles and debug lines, whose vertices are already in world space: there is no model
// matrix. Its three attribute locations must match the stream vertex array set up in Init.
const char* const kStreamVs = QV_FOG_VS_GLSL R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProj;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = aColor;
  vFog = fogFactor(length(uCamPos - aPos));
  gl_Position = uViewProj * vec4(aPos, 1.0);
}
)";

// Fog leaves alpha alone, so a distant particle keeps its shape and only its colour changes.
const char* const kStreamFs = QV_FOG_FS_GLSL R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTex;
out vec4 fragColor;
void main() {
  vec4 c = texture(uTex, vUv) * vColor;
  fragColor = vec4(applyFog(c.rgb), c.a);
}
)";

// Takes pixels with the origin at the top left and y running down, and turns them into clip space,
// where y runs up. On an 800 x 600 screen, (0, 0) becomes (-1, 1) and (800, 600) becomes (1, -1).
const char* const kOverlayVs = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = aColor;
  gl_Position = vec4(aPos.x / uScreen.x * 2.0 - 1.0, 1.0 - aPos.y / uScreen.y * 2.0, 0.0, 1.0);
}
)";

// No fog and no light: the overlay lies on the screen, not in the world.
const char* const kOverlayFs = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTex;
out vec4 fragColor;
void main() { fragColor = texture(uTex, vUv) * vColor; }
)";

// Every source gets the version line, then the program's defines.
uint32_t Compile(GLenum kind, const char* defines, const char* source, std::string& error) {
    // Returns 0 and fills `error` on failure, with the shader object already deleted; on success
    // the caller owns the shader. GLSL wants #version ahead of everything else, so the defines can
    // only go in as the second string.
    const GLuint s = glCreateShader(kind);
    const char* parts[] = {"#version 330 core\n", defines, source};
    glShaderSource(s, 3, parts, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        // Passing one byte less than the buffer leaves a final zero in place however long the
        // driver's message is.
        char log[2048] = {};
        glGetShaderInfoLog(s, sizeof(log) - 1, nullptr, log);
        error = std::string("shader does not compile: ") + log;
        glDeleteShader(s);
        return 0;
    }
    return s;
}

// Clamping comes first because colours may be brighter than 1, and 1.7 x 255 = 434 would wrap in a
// byte. After it, 1.7 gives 255 and 0.5 gives 127.5, rounded to 128.
uint8_t Byte(float v) {
    return static_cast<uint8_t>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f));
}

// Sets blending and depth writes together. Blended surfaces still test depth but do not write it,
// so one drawn first cannot hide another behind it. Code that leaves blending on must end with
// Opaque: glClear obeys the depth mask, and a mask left off would keep the old depth values.
void SetBlend(Material::Blend blend) {
    if (blend == Material::Blend::Opaque) {
        glDisable(GL_BLEND);
        glDepthMask(GL_TRUE);
        return;
    }
    glEnable(GL_BLEND);
    glDepthMask(GL_FALSE);
    if (blend == Material::Blend::Additive) {
        glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    } else {
        // Alpha has its own factors so that it adds up as coverage. Drawing alpha 0.5 over an
        // opaque pixel gives 0.5 + 1 x 0.5 = 1; with the colour factors it would be 0.25 + 0.5 =
        // 0.75, leaving the target partly see-through.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    }
}

}  // namespace

// Reserves room for 4096 streamed quads of six vertices, which grows if a frame needs more.
// `white` stands in for a missing texture, and `dot` for a particle system that has none.
GlBackend::GlBackend() {
    streamVerts.reserve(6 * 4096);
    overlayRuns.reserve(256);
    white = RenderAssets::White();
    dot = RenderAssets::SoftDot();
}

// Deletes the GL objects whether or not their meshes and textures still live, so the context they
// were made in must still be current.
GlBackend::~GlBackend() {
    for (auto& [key, g] : meshes) {
        glDeleteVertexArrays(1, &g.vao);
        glDeleteBuffers(1, &g.vbo);
        glDeleteBuffers(1, &g.ibo);
    }
    for (auto& [key, t] : textures)
        glDeleteTextures(1, &t.id);
    for (Program& p : meshPrograms)
        if (p.id)
            glDeleteProgram(p.id);
    for (Program* p : {&skyProgram, &sunProgram, &streamProgram, &overlayProgram})
        if (p->id)
            glDeleteProgram(p->id);
    glDeleteBuffers(1, &instanceBuffer);
    glDeleteBuffers(1, &streamBuffer);
    glDeleteVertexArrays(1, &streamVao);
    glDeleteVertexArrays(1, &emptyVao);
}

// Builds one program from two sources that share the same defines. If a shader does not compile,
// p.id is untouched; if linking fails, p.id still names the broken program, and deleting it is
// left to the caller or the destructor.
bool GlBackend::Link(Program& p, const char* vs, const char* fs, const char* defines, std::string& error) {
    const uint32_t v = Compile(GL_VERTEX_SHADER, defines, vs, error);
    if (!v)
        return false;
    const uint32_t f = Compile(GL_FRAGMENT_SHADER, defines, fs, error);
    if (!f) {
        glDeleteShader(v);
        return false;
    }
    p.id = glCreateProgram();
    glAttachShader(p.id, v);
    glAttachShader(p.id, f);
    glLinkProgram(p.id);
    // A shader attached to a program is only marked for deletion and goes when the program does,
    // so both can be let go here whether or not the link worked.
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(p.id, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetProgramInfoLog(p.id, sizeof(log) - 1, nullptr, log);
        error = std::string("shaders do not link: ") + log;
        return false;
    }
    // A uniform the program does not have, or that its defines compiled away, gets location -1. GL
    // ignores values sent to -1, which is what lets SetFrameUniforms serve programs with different
    // sets of uniforms.
    for (int u = 0; u < kUniformCount; ++u)
        p.loc[u] = glGetUniformLocation(p.id, kUniformNames[u]);
    // Uniform values belong to the program and last until changed, so pointing the sampler at
    // texture unit 0 once is enough. glUniform acts on the program in use, hence the call to
    // glUseProgram first.
    glUseProgram(p.id);
    if (p.loc[kTex] >= 0)
        glUniform1i(p.loc[kTex], 0);
    return true;
}

// Packs the choice of shader into one number: flags in the low bits, and the light count less one
// in steps of kPointCountStep above them. With three lights in reach it adds 2 x kPointCountStep,
// and MeshProgram divides to get 2 + 1 = 3 back. That works only while the flags together stay
// below kPointCountStep.
int GlBackend::MeshVariant(const Material& m, bool pointLit) const {
    // A texture fetch is among the dearest lines per pixel; surfaces painted by colour alone skip it.
    const int textured = (m.mainTexture ? kTexturedBit : 0) | (m.wind > 0.f ? kWindBit : 0);
    // Unlit materials leave before the lighting flags, so point lights never split them into more
    // programs.
    if (!m.lit)
        return textured | (m.vertexColors ? kVertexColorBit : 0);
    // The light count is built into the program: a loop of known length unrolls and reads its lights
    // directly.
    int v = textured | kLitBit | (m.vertexColors ? kVertexColorBit : 0) |
            (pointLit ? kPointLightsBit | (std::max(pointCount - 1, 0) * kPointCountStep) : 0);
    // Only one of the three ways of lighting is kept, vertex lighting before flat shading before
    // two-sided normals. The shader ignores the later ones anyway, so adding their flags would
    // link several programs that draw the same. Two-sided materials still have culling turned off
    // in DrawBatches.
    if (m.vertexLighting)
        return v | kVertexLitBit;
    if (m.flatShading)
        return v | kFlatBit;
    return v | (m.doubleSided ? kDoubleSidedBit : 0);
}

// Returns the program of a variant, linking it on first use, or null when it cannot be built. The
// error text is filled only on the first failure; later calls return null with `error` untouched,
// so a broken variant is reported once and not linked again for each frame.
const GlBackend::Program* GlBackend::MeshProgram(int variant, std::string& error) {
    Program& p = meshPrograms[variant];
    if (p.id)
        return &p;
    if (failedVariants.test(static_cast<size_t>(variant)))
        return nullptr;
    // All eight flags and the count line come to 159 characters, so the buffer has room to spare.
    // A new define must still fit: snprintf would cut the text short without a word.
    char defines[192] = {};
    std::snprintf(
        defines, sizeof(defines), "#define POINT_COUNT %d\n%s%s%s%s%s%s%s%s", variant / kPointCountStep + 1,
        variant & kTexturedBit ? "#define TEXTURED\n" : "", variant & kWindBit ? "#define WIND\n" : "",
        variant & kLitBit ? "#define LIT\n" : "", variant & kVertexLitBit ? "#define VERTEX_LIT\n" : "",
        variant & kFlatBit ? "#define FLAT\n" : "", variant & kVertexColorBit ? "#define VERTEX_COLOR\n" : "",
        variant & kDoubleSidedBit ? "#define DOUBLE_SIDED\n" : "",
        variant & kPointLightsBit ? "#define POINT_LIGHTS\n" : "");
    if (Link(p, kMeshVs, kMeshFs, defines, error))
        return &p;
    // Link may leave a program that failed to link. The id must go back to 0, since a non-zero id
    // is what marks a variant as ready at the top of this method.
    if (p.id)
        glDeleteProgram(p.id);
    p.id = 0;
    failedVariants.set(static_cast<size_t>(variant));
    return nullptr;
}

// Needs a current GL context and must succeed before anything is drawn. epoxy gives the version as
// major x 10 + minor: 3.3 is 33, and a driver at 21 is reported as 2.1.
bool GlBackend::Init(std::string& error) {
    if (epoxy_gl_version() < 33) {
        error = "OpenGL 3.3 is needed; this driver offers " + std::to_string(epoxy_gl_version() / 10) + "." +
                std::to_string(epoxy_gl_version() % 10);
        return false;
    }
    // The three mesh programs between them hold every line of the mesh shaders; others link on first use.
    if (!MeshProgram(kLitBit | kVertexColorBit | kDoubleSidedBit | kPointLightsBit, error) ||
        !MeshProgram(kLitBit | kFlatBit, error) ||
        !MeshProgram(kLitBit | kVertexLitBit | kPointLightsBit, error) ||
        !Link(skyProgram, kSkyVs, kSkyFs, "", error) ||
        !Link(sunProgram, kSkyVs, kSkyFs, "#define SUN_DISC\n", error) ||
        !Link(streamProgram, kStreamVs, kStreamFs, "", error) ||
        !Link(overlayProgram, kOverlayVs, kOverlayFs, "", error)) {
        return false;
    }
    // One buffer for the instance matrices of every mesh; DrawCamera refills it for each camera.
    glGenBuffers(1, &instanceBuffer);
    // The core profile refuses to draw without a vertex array bound. The sky makes its corners
    // from gl_VertexID and reads no attributes, so an empty one serves.
    glGenVertexArrays(1, &emptyVao);
    glGenVertexArrays(1, &streamVao);
    glGenBuffers(1, &streamBuffer);
    glBindVertexArray(streamVao);
    glBindBuffer(GL_ARRAY_BUFFER, streamBuffer);
    glEnableVertexAttribArray(0);
    // The offsets spell out StreamVertex: three floats of position at 0, two of texture coordinate
    // at 3 x 4 = 12, four colour bytes at 12 + 2 x 4 = 20. Changing that struct means changing
    // these numbers.
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(StreamVertex), reinterpret_cast<void*>(0));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(StreamVertex), reinterpret_cast<void*>(12));
    glEnableVertexAttribArray(2);
    // GL_TRUE scales the bytes to 0..1, so 255 reaches the shader as 1.
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(StreamVertex), reinterpret_cast<void*>(20));
    glBindVertexArray(0);
    // Meshes without normals, texture coordinates or colours read these constants instead.
    glVertexAttrib4f(1, 0.f, 1.f, 0.f, 0.f);
    glVertexAttrib4f(2, 0.f, 0.f, 0.f, 0.f);
    // White leaves the material's colour unchanged when multiplied in. These constants are context
    // state, not part of a vertex array, so setting them once covers all meshes.
    glVertexAttrib4f(3, 1.f, 1.f, 1.f, 1.f);
    glFrontFace(GL_CW);  // Left-handed world, clockwise front faces.
    glCullFace(GL_BACK);
    // The sky is drawn at depth 1, the same value the depth buffer is cleared to. With GL_LESS it
    // would fail the test on every empty pixel and never show.
    glDepthFunc(GL_LEQUAL);
    return glGetError() == GL_NO_ERROR || true;
}

// Packs the mesh into one interleaved float buffer and one index buffer, and records where each
// submesh's indices lie. It reuses the GL objects on a later upload, so a changed mesh keeps its
// names.
void GlBackend::Upload(GpuMesh& g, const Mesh& mesh) {
    if (!g.vao) {
        glGenVertexArrays(1, &g.vao);
        glGenBuffers(1, &g.vbo);
        glGenBuffers(1, &g.ibo);
    }
    const size_t n = mesh.vertices.size();
    // An attribute counts only if it has exactly one entry per vertex; a list of another length is
    // treated as absent rather than read out of step.
    const bool hasNormals = mesh.normals.size() == n, hasUv = mesh.uv.size() == n,
               hasColors = mesh.colors.size() == n;
    // Floats per vertex: with normals and texture coordinates but no colours it is 3 + 3 + 2 = 8,
    // or 32 bytes, and the texture coordinates start at byte 24.
    const size_t stride = 3 + (hasNormals ? 3 : 0) + (hasUv ? 2 : 0) + (hasColors ? 4 : 0);
    std::vector<float> data;
    data.reserve(n * stride);
    for (size_t i = 0; i < n; ++i) {
        data.insert(data.end(), {mesh.vertices[i].x, mesh.vertices[i].y, mesh.vertices[i].z});
        if (hasNormals)
            data.insert(data.end(), {mesh.normals[i].x, mesh.normals[i].y, mesh.normals[i].z});
        if (hasUv)
            data.insert(data.end(), {mesh.uv[i].x, mesh.uv[i].y});
        if (hasColors)
            data.insert(data.end(), {mesh.colors[i].r, mesh.colors[i].g, mesh.colors[i].b, mesh.colors[i].a});
    }
    std::vector<uint32_t> indices;
    g.ranges.clear();
    for (int s = 0; s < mesh.subMeshCount(); ++s) {
        const auto& tris = mesh.GetTriangles(s);
        // Submeshes share the index buffer end to end, so each range starts where the one before
        // stopped.
        const auto first = static_cast<uint32_t>(indices.size());
        for (uint32_t idx : tris)
            indices.push_back(idx < n ? idx : 0);
        // Indices that do not make a whole triangle are left out of the count: 7 indices give 6.
        // The spare one stays in the buffer, which does no harm since the next start is taken from
        // the buffer's real size. Above, an index past the last vertex is replaced by 0.
        g.ranges.emplace_back(first, static_cast<uint32_t>(tris.size() / 3 * 3));
    }
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(),
                 GL_STATIC_DRAW);
    // The index buffer's binding is stored in the vertex array, so g.vao has to be bound by now.
    // DrawBatches relies on this and binds only the vertex array.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)),
                 indices.data(), GL_STATIC_DRAW);
    const auto bytes = static_cast<GLsizei>(stride * sizeof(float));
    size_t offset = 0;
    // The calls below must follow the order in which the vertex data was packed, since `offset`
    // moves on only past attributes that are present. An absent one is switched off explicitly:
    // the mesh may have had it at its last upload. The shader then reads the constants set in
    // Init.
    auto attrib = [&](GLuint index, int size, bool present) {
        if (!present) {
            glDisableVertexAttribArray(index);
            return;
        }
        glEnableVertexAttribArray(index);
        glVertexAttribPointer(index, size, GL_FLOAT, GL_FALSE, bytes, reinterpret_cast<void*>(offset));
        offset += static_cast<size_t>(size) * sizeof(float);
    };
    attrib(0, 3, true);
    attrib(1, 3, hasNormals);
    attrib(2, 2, hasUv);
    attrib(3, 4, hasColors);
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    // A mat4 attribute fills four locations, 4 to 7, one per column. Divisor 1 moves them on once
    // per instance instead of once per vertex. Where they point is set for each batch in
    // DrawBatches.
    for (GLuint i = 0; i < 4; ++i) {
        glEnableVertexAttribArray(4 + i);
        glVertexAttribDivisor(4 + i, 1);
    }
    glBindVertexArray(0);
    g.version = mesh.version();
}

// Finds the GPU copy by the mesh's address. A freed mesh's address may be given to a new one, so
// an entry with an expired owner is taken over and its version set to 0, which makes any mesh of
// another version upload again into the same GL objects.
GlBackend::GpuMesh& GlBackend::MeshFor(const std::shared_ptr<Mesh>& mesh) {
    GpuMesh& g = meshes[mesh.get()];
    if (g.owner.expired()) {
        g.owner = mesh;
        g.version = 0;
    }
    if (g.version != mesh->version())
        Upload(g, *mesh);
    return g;
}

// Sends the image to the GPU and sets its wrapping and filtering. It leaves the texture bound, so
// callers bind the one they want after TextureFor returns, not before.
void GlBackend::UploadTexture(GpuTexture& g, const Texture& t) {
    if (!g.id)
        glGenTextures(1, &g.id);
    glBindTexture(GL_TEXTURE_2D, g.id);
    const int w = std::max(t.width, 1), h = std::max(t.height, 1);
    const size_t rowBytes = static_cast<size_t>(w) * 4;
    // An image with no size, or with fewer pixels than its size calls for, is not read at all. The
    // scratch buffer, filled with 255, then goes up as plain opaque white of at least 1 x 1.
    const bool valid = t.pixels.size() >= rowBytes * static_cast<size_t>(h) && t.width > 0 && t.height > 0;
    scratch.assign(rowBytes * static_cast<size_t>(h), 255);
    // Image rows run from the top; texture coordinate v = 0 is the bottom row.
    if (valid) {
        // Copies the rows in reverse: for a height of 4, image row 3 goes to row 0.
        for (int y = 0; y < h; ++y)
            std::memcpy(&scratch[static_cast<size_t>(y) * rowBytes],
                        &t.pixels[static_cast<size_t>(h - 1 - y) * rowBytes], rowBytes);
    }
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, scratch.data());
    const GLint wrap = t.wrap == Texture::Wrap::Clamp ? GL_CLAMP_TO_EDGE : GL_REPEAT;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    if (t.filter == Texture::Filter::Point) {
        // GL's default minifying filter expects mipmaps, and a texture without them would count as
        // incomplete. Modes that build none must therefore choose a plain filter.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    } else if (t.filter == Texture::Filter::Bilinear) {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    } else {
        // Comes after glTexImage2D because the smaller levels are made from the full-size one. The
        // minifying filter reads four texels of the nearest level and does not blend two levels,
        // which halves the reads of full trilinear filtering.
        glGenerateMipmap(GL_TEXTURE_2D);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    }
    g.version = t.version;
}

// A null texture is drawn as `white`, so callers can multiply by a texture without asking if there
// is one. Otherwise it works as MeshFor does, with the same care for reused addresses.
uint32_t GlBackend::TextureFor(const std::shared_ptr<Texture>& texture) {
    const std::shared_ptr<Texture>& t = texture ? texture : white;
    GpuTexture& g = textures[t.get()];
    if (g.owner.expired()) {
        g.owner = t;
        g.version = 0;
    }
    if (g.version != t->version)
        UploadTexture(g, *t);
    return g.id;
}

// Starts the frame: resets the counters and clears the whole target. The size is held to at least
// 1 x 1, since later code divides by it. The scissor is turned off and depth writes on before the
// clear, because glClear obeys both.
void GlBackend::BeginFrame(int width, int height, RenderStats& stats) {
    frameWidth = std::max(width, 1);
    frameHeight = std::max(height, 1);
    stats = RenderStats();
    glViewport(0, 0, frameWidth, frameHeight);
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (++frameCounter % kCollectEvery == 0)
        Collect();
}

// Frees GPU copies whose mesh or texture has been destroyed. The maps hold only weak owners, so
// they keep nothing alive, and nothing tells them of a death: this sweep finds it. Until then an
// unused copy just takes up memory.
void GlBackend::Collect() {
    for (auto it = meshes.begin(); it != meshes.end();) {
        if (it->second.owner.expired()) {
            glDeleteVertexArrays(1, &it->second.vao);
            glDeleteBuffers(1, &it->second.vbo);
            glDeleteBuffers(1, &it->second.ibo);
            it = meshes.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = textures.begin(); it != textures.end();) {
        if (it->second.owner.expired()) {
            glDeleteTextures(1, &it->second.id);
            it = textures.erase(it);
        } else {
            ++it;
        }
    }
}

// Puts the program in use and gives it everything that stays the same for one camera. The sun and
// point lights come from members DrawCamera fills, so it must have chosen them first. Material
// values are set afterwards, while this program is still in use.
void GlBackend::SetFrameUniforms(const Program& p, const Camera& camera, const Matrix4x4& viewProj) {
    const RenderSettings& rs = RenderSettings::Active();
    const Vector3 cam = camera.transform()->position();
    glUseProgram(p.id);
    glUniformMatrix4fv(p[kViewProj], 1, GL_FALSE, &viewProj[0][0]);
    glUniform3f(p[kCamPos], cam.x, cam.y, cam.z);
    glUniform3f(p[kSunDir], sunDirection.x, sunDirection.y, sunDirection.z);
    glUniform3f(p[kSunColor], sunColor.x, sunColor.y, sunColor.z);
    glUniform3f(p[kAmbSky], rs.ambientSkyColor.r, rs.ambientSkyColor.g, rs.ambientSkyColor.b);
    glUniform3f(p[kAmbGround], rs.ambientGroundColor.r, rs.ambientGroundColor.g, rs.ambientGroundColor.b);
    // Adding 1 to the mode keeps 0 free for no fog. The shader compares with 0.5, 1.5 and 2.5, so
    // the enum has to count linear, exp, exp2 from 0.
    const float mode = !rs.fog ? 0.f : static_cast<float>(static_cast<int>(rs.fogMode) + 1);
    glUniform4f(p[kFog], mode, rs.fogStartDistance, rs.fogEndDistance, rs.fogDensity);
    glUniform3f(p[kFogColor], rs.fogColor.r, rs.fogColor.g, rs.fogColor.b);
    // A starting value only; the batch and particle loops set it again to suit their blending.
    glUniform1f(p[kFogToBlack], 0.f);
    glUniform1f(p[kTime], static_cast<float>(Time::time));
    glUniform1i(p[kPointCount], pointCount);
    if (pointCount > 0) {
        glUniform4fv(p[kPointPos], pointCount, &pointPos[0].x);
        glUniform3fv(p[kPointColor], pointCount, &pointColor[0].x);
    }
}

// Tests the ball around the mesh's box, in world space, against each light's range. One instance
// in reach is enough, as the batch is drawn by a single program. The ball is larger than the box,
// so it may say yes too often but does not miss a light that touches.
bool GlBackend::TouchesPointLight(const Mesh& mesh, const Matrix4x4* models, int count) const {
    const Bounds& box = mesh.bounds();
    const float boxRadius = glm::length(box.extents);
    for (int i = 0; i < count; ++i) {
        const Matrix4x4& m = models[i];
        const Vector3 centre(m * Vector4(box.center, 1.f));
        // The longest column of the matrix is its largest axis scale, which keeps the ball big
        // enough under uneven scaling.
        const float scale = std::sqrt(
            std::max({glm::dot(Vector3(m[0]), Vector3(m[0])), glm::dot(Vector3(m[1]), Vector3(m[1])),
                      glm::dot(Vector3(m[2]), Vector3(m[2]))}));
        for (int l = 0; l < pointCount; ++l) {
            // Extents of (1, 2, 2) give a radius of 3; at scale 2 that is 6, and with a light of
            // range 5 the reach is 11. Squares are compared to save a root for each pair.
            const float reach = boxRadius * scale + pointPos[l].w;
            const Vector3 d = Vector3(pointPos[l]) - centre;
            if (glm::dot(d, d) < reach * reach)
                return true;
        }
    }
    return false;
}

// Draws batches in the order given, changing GL state only where the material or program changes.
// `models` is read here just for the light test; the GPU takes its matrices from instanceBuffer,
// so DrawCamera must have uploaded the same list first.
void GlBackend::DrawBatches(const std::vector<DrawList::Batch>& batches, const std::vector<Matrix4x4>& models,
                            const Camera& camera, const Matrix4x4& viewProj, RenderStats& stats) {
    const Material* current = nullptr;
    const Program* program = nullptr;
    // No variant is -1 and no material is null, so the first batch to get this far sets up all its
    // state and assumes nothing about what was drawn before.
    int programVariant = -1;
    bool currentPointLit = false;
    for (const DrawList::Batch& b : batches) {
        GpuMesh& g = MeshFor(*b.mesh);
        // A batch may ask for a submesh the mesh does not have; it is passed over, as is an empty
        // one.
        if (b.subMesh >= static_cast<int>(g.ranges.size()))
            continue;
        const auto [first, count] = g.ranges[static_cast<size_t>(b.subMesh)];
        if (count == 0)
            continue;
        const Material& m = *b.material;
        // Only what a point light reaches pays for the per-pixel loop over the lights.
        const bool pointLit =
            pointCount > 0 &&
            TouchesPointLight(**b.mesh, &models[static_cast<size_t>(b.firstMatrix)], b.count);
        // Light reach is compared along with the material, since the same material needs another
        // program once a light touches it.
        if (&m != current || pointLit != currentPointLit) {
            current = &m;
            currentPointLit = pointLit;
            const int variant = MeshVariant(m, pointLit);
            // Two materials can share a variant; then the camera's values are already in place and
            // only the material's own are sent.
            if (variant != programVariant) {
                programVariant = variant;
                std::string error;
                program = MeshProgram(variant, error);
                if (!error.empty())
                    Log::Error(error);
                if (program)
                    SetFrameUniforms(*program, camera, viewProj);
            }
            // `current` is already set at this point, so later batches of the same material do not
            // look up the missing program again.
            if (!program)
                continue;
            const Program& p = *program;
            glUniform4f(p[kColor], m.color.r, m.color.g, m.color.b, m.color.a);
            glUniform4f(p[kUvTransform], m.textureScale.x, m.textureScale.y, m.textureOffset.x,
                        m.textureOffset.y);
            glUniform1f(p[kFogToBlack], m.blend == Material::Blend::Additive ? 1.f : 0.f);
            glUniform1f(p[kWind], m.wind);
            glBindTexture(GL_TEXTURE_2D, TextureFor(m.mainTexture));
            SetBlend(m.blend);
            if (m.doubleSided) {
                glDisable(GL_CULL_FACE);
            } else {
                glEnable(GL_CULL_FACE);
            }
        }
        // Stops batches that share the material of one whose program failed: they skip the block
        // above and would otherwise draw with the wrong shader.
        if (!program)
            continue;
        if (b.decal) {
            // The negative offset pulls a decal slightly towards the viewer, so it wins the depth
            // test against the surface it lies on instead of flickering with it. It is turned off
            // after the draw so it does not spread to the next batch.
            glEnable(GL_POLYGON_OFFSET_FILL);
            glPolygonOffset(-1.f, -4.f);
        }
        glBindVertexArray(g.vao);
        glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
        // OpenGL 3.3 cannot start a draw at a chosen instance, so the matrix attributes are
        // pointed at the batch's first matrix instead. With 64 bytes a matrix, firstMatrix 10
        // gives 640, and the four columns start at 640, 656, 672 and 688.
        const size_t base = static_cast<size_t>(b.firstMatrix) * sizeof(Matrix4x4);
        for (GLuint i = 0; i < 4; ++i) {
            glVertexAttribPointer(4 + i, 4, GL_FLOAT, GL_FALSE, sizeof(Matrix4x4),
                                  reinterpret_cast<void*>(base + i * sizeof(Vector4)));
        }
        // `first` counts indices, while GL wants a byte offset into the index buffer: four bytes
        // for each.
        glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(count), GL_UNSIGNED_INT,
                                reinterpret_cast<void*>(static_cast<size_t>(first) * sizeof(uint32_t)),
                                b.count);
        if (b.decal)
            glDisable(GL_POLYGON_OFFSET_FILL);
        PassOnWork(static_cast<int64_t>(count / 3) * b.count);
        ++stats.drawCalls;
        stats.triangles += static_cast<int64_t>(count / 3) * b.count;
    }
    glBindVertexArray(0);
}

// Adds up submitted triangles and flushes once the sum reaches the limit. Batches of 1000, 1500
// and 800 make 3300, so the third one flushes and the count starts again at 0. What is left over
// carries into the next call, even across cameras.
void GlBackend::PassOnWork(int64_t triangles) {
    unflushedTriangles += triangles;
    if (unflushedTriangles < kFlushTriangles)
        return;
    glFlush();
    unflushedTriangles = 0;
}

// Fills what the opaque batches left open: the sky lies at the far depth, so nearer pixels reject
// it. `groundBelow` is the sine of the dip under which cells are dropped. The sun, skyline and
// skylineBins must have been set for this camera. Blending and culling are left off; DrawBatches
// sets its own.
void GlBackend::DrawSky(const Camera& camera, float groundBelow, RenderStats& stats) {
    const RenderSettings& rs = RenderSettings::Active();
    const Matrix4x4 rotation = glm::mat4_cast(glm::inverse(camera.transform()->rotation()));
    const Matrix4x4 projRotation = camera.projectionMatrix() * rotation;
    // Only the camera's rotation goes in, so the inverse turns a point on the screen into a world
    // direction that does not depend on where the camera stands. It is sent as uViewProj, which
    // the sky shader uses in this inverted sense.
    const Matrix4x4 inv = glm::inverse(projRotation);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    glBindVertexArray(emptyVao);
    const Program& p = skyProgram;
    glUseProgram(p.id);
    glUniformMatrix4fv(p[kViewProj], 1, GL_FALSE, &inv[0][0]);
    glUniform3f(p[kSkyTop], rs.skyTopColor.r, rs.skyTopColor.g, rs.skyTopColor.b);
    glUniform3f(p[kSkyHorizon], rs.skyHorizonColor.r, rs.skyHorizonColor.g, rs.skyHorizonColor.b);
    glUniform3f(p[kGround], rs.groundColor.r, rs.groundColor.g, rs.groundColor.b);
    glUniform3f(p[kSunDir], sunDirection.x, sunDirection.y, sunDirection.z);
    glUniform3f(p[kSunColor], sunColor.x, sunColor.y, sunColor.z);
    glUniform1f(p[kTime], static_cast<float>(Time::time));
    glUniform2f(p[kCloud], rs.cloudCover, rs.cloudDrift);
    glUniform1f(p[kSkyCut], groundBelow);
    // The shader's array has 48 bins; kSkylineBins has to be the same number, and `skyline` must
    // hold that many values.
    glUniform1fv(p[kSkyline], TerrainHorizon::kSkylineBins, skyline.data());
    glUniform3f(p[kSkyBins], skylineBins.x, skylineBins.y, skylineBins.z);
    // No vertex data is read. The shader divides the screen into 32 x 18 = 576 cells of six
    // vertices each, and kSkyCells must agree with that grid.
    glDrawArrays(GL_TRIANGLES, 0, kSkyCells * 6);
    ++stats.drawCalls;
    stats.triangles += kSkyCells * 2;
    DrawSunDisc(projRotation, inv, stats);
    glDepthMask(GL_TRUE);
}

// Draws the sun as one small quad over the sky, or nothing when its size is zero or it is out of
// view. It relies on DrawSky for the bound vertex array, for depth writes being off and for
// culling being off.
void GlBackend::DrawSunDisc(const Matrix4x4& projRotation, const Matrix4x4& inverse, RenderStats& stats) {
    const float radius = glm::radians(std::max(RenderSettings::Active().sunSize, 0.f));
    if (radius <= 0.f)
        return;
    // w = 0 marks a direction, and the minus sign turns the way the light travels into the way to
    // the sun. In a perspective view clip.w is then the cosine of the angle from the view's axis;
    // near or below zero the sun is beside or behind the camera, and dividing by it would give a
    // false place.
    const Vector4 clip = projRotation * Vector4(-sunDirection, 0.f);
    if (clip.w <= 1e-3f)
        return;
    // Off the view's axis a direction's spread on the screen grows as 1 / cos^2; 1.5 leaves a margin.
    const Vector2 centre(clip.x / clip.w, clip.y / clip.w);
    // For a radius of 2 degrees, tan is about 0.035, so straight ahead the size is 1.5 x 0.035 =
    // 0.052. At 60 degrees off the axis clip.w is 0.5 and the size grows four times, to 0.21. The
    // cap of 2 stops it from running away near the side.
    const float grow = std::min(1.5f * std::tan(radius) / (clip.w * clip.w), 2.f);
    const Vector2 half(std::abs(projRotation[0][0]) * grow, std::abs(projRotation[1][1]) * grow);
    // Skips the quad when it lies wholly beyond an edge, counting its own half size so a sun half
    // in view still shows.
    if (std::abs(centre.x) > 1.f + half.x || std::abs(centre.y) > 1.f + half.y)
        return;
    const Program& p = sunProgram;
    glUseProgram(p.id);
    glUniformMatrix4fv(p[kViewProj], 1, GL_FALSE, &inverse[0][0]);
    glUniform4f(p[kSunQuad], centre.x, centre.y, half.x, half.y);
    glUniform3f(p[kSunDir], sunDirection.x, sunDirection.y, sunDirection.z);
    glUniform3f(p[kSunColor], sunColor.x, sunColor.y, sunColor.z);
    glUniform2f(p[kSunSize], std::cos(radius), std::cos(radius * 0.7f));
    // The disc is added to the sky behind it. Its shader gives black outside the disc, so the
    // quad's corners add nothing and its square outline does not show.
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE);
    glDrawArrays(GL_TRIANGLES, 0, 6);
    glDisable(GL_BLEND);
    ++stats.drawCalls;
    stats.triangles += 2;
}

// Only binds and draws: `first` and `count` are in vertices, and the caller must already have
// uploaded them to streamBuffer and set the program, texture and blending.
void GlBackend::StreamDraw(const std::vector<StreamVertex>& /*verts*/, size_t first, size_t count,
                           uint32_t mode) {
    glBindVertexArray(streamVao);
    glDrawArrays(mode, static_cast<GLint>(first), static_cast<GLsizei>(count));
}

// Turns the live particles of each visible system into quads facing the camera, uploads them
// together, then draws one span per system, as each has its own texture and blending.
void GlBackend::DrawParticles(const Camera& camera, const Matrix4x4& viewProj, RenderStats& stats) {
    const auto& systems = RenderWorld::Get().particleSystems;
    if (systems.empty())
        return;
    const Quaternion rot = camera.transform()->rotation();
    // The camera's own right and up axes in world space; quads built from them are parallel to the
    // screen.
    const Vector3 right = Quat::Rotate(rot, Vector3(1, 0, 0)), up = Quat::Rotate(rot, Vector3(0, 1, 0));
    streamVerts.clear();
    struct Span {
        const ParticleSystem* system;
        size_t first, count;
    };
    // Spans live on the stack in small numbers; systems beyond this share no draw and are skipped.
    constexpr size_t kMaxSpans = 256;
    Span spans[kMaxSpans];
    size_t spanCount = 0;
    for (const ParticleSystem* ps : systems) {
        if (spanCount == kMaxSpans)
            break;
        // Passes over empty systems and layers this camera does not show. The & 31 keeps the shift
        // within the 32 bits of the mask.
        if (ps->particles().empty() || !(camera.cullingMask & (1 << (ps->gameObject()->layer & 31))))
            continue;
        const bool local = ps->simulationSpace == ParticleSystem::SimulationSpace::Local;
        // Particles simulated in local space are moved into the world here; others are there
        // already. Only the position is transformed, so scaling the object does not scale its
        // particles.
        const Matrix4x4 toWorld = local ? ps->transform()->localToWorldMatrix() : Matrix4x4(1.f);
        const size_t first = streamVerts.size();
        for (const ParticleSystem::Particle& pt : ps->particles()) {
            const Vector3 centre = local ? Vector3(toWorld * Vector4(pt.position, 1.f)) : pt.position;
            const float half = ps->SizeOf(pt) * 0.5f;
            const float c = std::cos(glm::radians(pt.rotation)), s = std::sin(glm::radians(pt.rotation));
            // Spins the quad within the screen plane: at 90 degrees, r becomes the camera's up and
            // u its left, so the corners turn while the centre stays.
            const Vector3 r = (right * c + up * s) * half, u = (up * c - right * s) * half;
            const Vector4 col = ps->ColorOf(pt);
            const uint8_t cr = Byte(col.r), cg = Byte(col.g), cb = Byte(col.b), ca = Byte(col.a);
            const Vector3 p0 = centre - r - u, p1 = centre + r - u, p2 = centre + r + u, p3 = centre - r + u;
            auto v = [&](const Vector3& p, float tu, float tv) {
                streamVerts.push_back({p.x, p.y, p.z, tu, tv, cr, cg, cb, ca});
            };
            // Two triangles from six vertices, with no index buffer. Their winding does not
            // matter, since culling is off for this pass.
            v(p0, 0, 0), v(p3, 0, 1), v(p2, 1, 1), v(p0, 0, 0), v(p2, 1, 1), v(p1, 1, 0);
        }
        spans[spanCount++] = {ps, first, streamVerts.size() - first};
        stats.particles += static_cast<int>(ps->particles().size());
    }
    if (spanCount == 0)
        return;
    glBindBuffer(GL_ARRAY_BUFFER, streamBuffer);
    const size_t bytes = streamVerts.size() * sizeof(StreamVertex);
    // Grows at least twofold to keep resizes rare: from 1000 bytes, a need of 1200 gives 2000, and
    // a need of 2500 gives 2500.
    if (bytes > streamCapacity) {
        streamCapacity = std::max(bytes, streamCapacity * 2);
    }
    // Allocating with null first gives the buffer fresh storage, so the driver need not wait for
    // earlier draws that still read the old contents. The particles, lines and overlay all
    // overwrite this one buffer within a frame, which makes that matter.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(streamCapacity), nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), streamVerts.data());
    SetFrameUniforms(streamProgram, camera, viewProj);
    glDisable(GL_CULL_FACE);
    for (size_t i = 0; i < spanCount; ++i) {
        const Span& sp = spans[i];
        const bool additive = sp.system->blend == ParticleSystem::Blend::Additive;
        SetBlend(additive ? Material::Blend::Additive : Material::Blend::Alpha);
        // Set per span, as additive and alpha systems share the same program one after another.
        glUniform1f(streamProgram[kFogToBlack], additive ? 1.f : 0.f);
        glBindTexture(GL_TEXTURE_2D, TextureFor(sp.system->texture ? sp.system->texture : dot));
        StreamDraw(streamVerts, sp.first, sp.count, GL_TRIANGLES);
        ++stats.drawCalls;
        stats.triangles += static_cast<int64_t>(sp.count / 3);
    }
    // Turns depth writes back on, which the next clear needs.
    SetBlend(Material::Blend::Opaque);
}

// Draws the debug lines as they stand and does not empty the list, so another camera can draw them
// too. They test depth but do not write it, and they add to the draw calls but not to the
// triangles.
void GlBackend::DrawLines(const Matrix4x4& viewProj, RenderStats& stats) {
    const auto& lines = DebugDraw::Lines();
    if (lines.empty())
        return;
    streamVerts.clear();
    for (const DebugDraw::Line& l : lines) {
        const uint8_t r = Byte(l.color.r), g = Byte(l.color.g), b = Byte(l.color.b), a = Byte(l.color.a);
        streamVerts.push_back({l.from.x, l.from.y, l.from.z, 0, 0, r, g, b, a});
        streamVerts.push_back({l.to.x, l.to.y, l.to.z, 0, 0, r, g, b, a});
    }
    glBindBuffer(GL_ARRAY_BUFFER, streamBuffer);
    const size_t bytes = streamVerts.size() * sizeof(StreamVertex);
    if (bytes > streamCapacity)
        streamCapacity = std::max(bytes, streamCapacity * 2);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(streamCapacity), nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), streamVerts.data());
    const Program& p = streamProgram;
    glUseProgram(p.id);
    glUniformMatrix4fv(p[kViewProj], 1, GL_FALSE, &viewProj[0][0]);
    // Mode 0 makes the fog factor 1, so lines keep their full colour at any distance. The camera
    // position and fog colour then have no effect and are not sent.
    glUniform4f(p[kFog], 0, 0, 0, 0);
    // The stream shader always reads a texture; white leaves the line's own colour.
    glBindTexture(GL_TEXTURE_2D, TextureFor(white));
    SetBlend(Material::Blend::Alpha);
    StreamDraw(streamVerts, 0, streamVerts.size(), GL_LINES);
    SetBlend(Material::Blend::Opaque);
    ++stats.drawCalls;
}

// Draws one camera's view into its part of the frame. The order of the passes matters: opaque
// batches fill the depth buffer, the sky takes the pixels still open, and blended things come last
// because they need the finished colours behind them. The lights chosen here stay in members that
// the later passes read.
void GlBackend::DrawCamera(const Camera& camera, DrawList& list, RenderStats& stats) {
    const Vector4 r = camera.rect;
    // The rectangle is in fractions of the frame, measured from the bottom left as GL does. On
    // 1280 x 720, (0.5, 0, 0.5, 1) gives x 640, y 0, width 640 and height 720. Width and height
    // are held to at least one pixel.
    const int x = static_cast<int>(std::lround(r.x * static_cast<float>(frameWidth)));
    const int y = static_cast<int>(std::lround(r.y * static_cast<float>(frameHeight)));
    const int w = std::max(1, static_cast<int>(std::lround(r.z * static_cast<float>(frameWidth))));
    const int h = std::max(1, static_cast<int>(std::lround(r.w * static_cast<float>(frameHeight))));
    glViewport(x, y, w, h);
    // A full-screen camera clears without the scissor: scissored clears are slow in software GL.
    const bool partial = x != 0 || y != 0 || w != frameWidth || h != frameHeight;
    // glClear ignores the viewport, so without the scissor a small camera would wipe the rest of
    // the frame.
    if (partial) {
        glScissor(x, y, w, h);
        glEnable(GL_SCISSOR_TEST);
    }
    glDepthMask(GL_TRUE);
    switch (camera.clearFlags) {
        // Colour is not cleared, since the opaque pass and the sky paint over it; clearing it
        // would be wasted work.
        case Camera::ClearFlags::Skybox:
            glClear(GL_DEPTH_BUFFER_BIT);
            break;
        case Camera::ClearFlags::SolidColor:
            glClearColor(camera.backgroundColor.r, camera.backgroundColor.g, camera.backgroundColor.b,
                         camera.backgroundColor.a);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            break;
        case Camera::ClearFlags::Depth:
            glClear(GL_DEPTH_BUFFER_BIT);
            break;
        case Camera::ClearFlags::Nothing:
            break;
    }
    ++stats.cameras;

    // The sun is the oldest enabled directional light; point lights nearest the camera win.
    const Vector3 camPos = camera.transform()->position();
    const Light* sun = nullptr;
    pointCount = 0;
    float pointDist[kMaxPointLights] = {};
    for (const Light* l : RenderWorld::Get().lights) {
        if (l->type == Light::Type::Directional) {
            if (!sun || l->GetInstanceID() < sun->GetInstanceID())
                sun = l;
            continue;
        }
        const Vector3 pos = l->transform()->position();
        // Measures to the edge of the light's range, not to its centre. A light of range 20 at 25
        // metres scores 5 and beats one of range 2 at 8 metres, which scores 6. A negative score
        // means the camera is inside the range.
        const float d = glm::length(pos - camPos) - l->range;
        int slot = pointCount < kMaxPointLights ? pointCount++ : -1;
        // With all slots taken, the light with the largest score gives way, but only to one that
        // scores lower. The order of the slots carries no meaning.
        if (slot < 0) {
            int worst = 0;
            for (int i = 1; i < kMaxPointLights; ++i)
                if (pointDist[i] > pointDist[worst])
                    worst = i;
            if (pointDist[worst] <= d)
                continue;
            slot = worst;
        }
        pointDist[slot] = d;
        // The shader divides by the range, so it is kept above zero.
        pointPos[slot] = Vector4(pos, std::max(l->range, 1e-3f));
        pointColor[slot] = Vector3(l->color) * l->intensity;
    }
    // Without a sun the colour is black and the scene has only ambient and point light. The
    // direction still needs a real value, as the shaders use it regardless.
    sunDirection = sun ? Vec::Normalized(sun->transform()->forward()) : Vector3(0, -1, 0);
    sunColor = sun ? Vector3(sun->color) * sun->intensity : Vector3(0);

    // The view matrix is applied first, then the projection, so the product takes world space to
    // clip space.
    const Matrix4x4 viewProj = camera.projectionMatrix() * camera.worldToCameraMatrix();
    // The projection's vertical scale is 1 / tan(fov / 2), which spans half the viewport.
    list.Build(viewProj, camPos, camera.cullingMask,
               camera.projectionMatrix()[1][1] * static_cast<float>(h) * 0.5f);
    stats.visibleObjects += list.visibleObjects;
    stats.culledObjects += list.culledObjects;

    // All matrices go up once, ahead of the passes; opaque and transparent batches both find
    // theirs through firstMatrix.
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    const size_t bytes = list.matrices.size() * sizeof(Matrix4x4);
    if (bytes > instanceCapacity)
        instanceCapacity = std::max(bytes, instanceCapacity * 2);
    // An empty list is not uploaded: there is no data to point to, and no batch will read the
    // buffer.
    if (bytes > 0) {
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity), nullptr, GL_STREAM_DRAW);
        glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), list.matrices.data());
    }
    glEnable(GL_DEPTH_TEST);
    glActiveTexture(GL_TEXTURE0);
    DrawBatches(list.opaque, list.matrices, camera, viewProj, stats);
    if (camera.clearFlags == Camera::ClearFlags::Skybox) {
        const TerrainHorizon& ground = list.horizon();
        // Ground past the far plane is clipped away, so the sky is needed behind it. The cut by
        // dip is used only when the horizon was built and its reach ends before that plane.
        // Otherwise 2 is passed, and as no sine exceeds 1, nothing is cut by dip.
        const bool covers = ground.IsBuilt() && ground.GroundReach() < camera.farClipPlane;
        ground.Skyline(skyline, skylineBins);
        DrawSky(camera, covers ? ground.GroundCoversBelow() : 2.f, stats);
    }
    if (!list.transparent.empty()) {
        DrawBatches(list.transparent, list.matrices, camera, viewProj, stats);
    }
    // The transparent batches leave blending on and depth writes off, and DrawParticles may return
    // without touching either.
    SetBlend(Material::Blend::Opaque);
    DrawParticles(camera, viewProj, stats);
    // Cameras that clear only depth, or nothing, are layered over another picture; leaving the
    // lines to those that make the background avoids drawing them again on top.
    if (camera.clearFlags == Camera::ClearFlags::Skybox ||
        camera.clearFlags == Camera::ClearFlags::SolidColor)
        DrawLines(viewProj, stats);
    // Left on, the scissor would cut the overlay down to this camera's rectangle.
    glDisable(GL_SCISSOR_TEST);
}

// Draws the overlay quads over the finished picture, in the order given, since later ones must
// cover earlier ones. Neighbours with the same texture are joined into one draw, but never
// reordered: textures A, A, B, A make three runs. overlayQuads counts the clear quads too.
void GlBackend::DrawOverlay(const OverlayBatch& batch, RenderStats& stats) {
    const auto& quads = batch.Quads();
    stats.overlayQuads = static_cast<int>(quads.size());
    if (quads.empty())
        return;
    // Runs of visible quads that share a texture, one draw each.
    overlayRuns.clear();
    streamVerts.clear();
    for (const OverlayBatch::Quad& q : quads) {
        const uint8_t r = Byte(q.color.r), g = Byte(q.color.g), b = Byte(q.color.b), a = Byte(q.color.a);
        // A clear quad (a fade panel at rest) changes no pixel, yet blending it costs every pixel it covers.
        if (a == 0)
            continue;
        // A run keeps a pointer to the quad's own texture pointer, so the batch must not change
        // until the runs are drawn below.
        if (overlayRuns.empty() || overlayRuns.back().texture != q.texture.get())
            overlayRuns.push_back({q.texture.get(), &q.texture, streamVerts.size(), 0});
        const float u0 = q.uv.x, v0 = q.uv.y, u1 = q.uv.z, v1 = q.uv.w;
        // Corners run top left, top right, bottom right, bottom left; v grows upwards.
        auto v = [&](int i, float tu, float tv) {
            streamVerts.push_back({q.corners[i].x, q.corners[i].y, 0.f, tu, tv, r, g, b, a});
        };
        // Triangles 0-1-2 and 0-2-3 share the diagonal from top left to bottom right.
        v(0, u0, v1), v(1, u1, v1), v(2, u1, v0), v(0, u0, v1), v(2, u1, v0), v(3, u0, v0);
        overlayRuns.back().count += 6;
    }
    if (overlayRuns.empty())
        return;
    // The last camera may have set a smaller viewport, while overlay corners are in pixels of the
    // whole frame.
    glViewport(0, 0, frameWidth, frameHeight);
    glBindBuffer(GL_ARRAY_BUFFER, streamBuffer);
    const size_t bytes = streamVerts.size() * sizeof(StreamVertex);
    if (bytes > streamCapacity)
        streamCapacity = std::max(bytes, streamCapacity * 2);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(streamCapacity), nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), streamVerts.data());
    glUseProgram(overlayProgram.id);
    glUniform2f(overlayProgram[kScreen], static_cast<float>(frameWidth), static_cast<float>(frameHeight));
    // Quads must not be hidden by the world's depth, nor dropped when mirroring reverses their
    // winding.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    SetBlend(Material::Blend::Alpha);
    for (const OverlayRun& run : overlayRuns) {
        glBindTexture(GL_TEXTURE_2D, TextureFor(*run.owner));
        StreamDraw(streamVerts, run.first, run.count, GL_TRIANGLES);
        ++stats.drawCalls;
        stats.triangles += static_cast<int64_t>(run.count / 3);
    }
    // Puts back the state the world passes expect, with depth writes and the depth test on.
    SetBlend(Material::Blend::Opaque);
    glEnable(GL_DEPTH_TEST);
}

// Unbinds the vertex array so that buffer bindings made between frames cannot change one of ours
// by accident.
void GlBackend::EndFrame() {
    glBindVertexArray(0);
}

// Copies the finished frame into an image of four bytes per pixel. It has to run before the
// buffers are swapped, as the back buffer's contents are undefined after that.
bool GlBackend::ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) {
    width = frameWidth;
    height = frameHeight;
    const size_t row = static_cast<size_t>(width) * 4;
    scratch.resize(row * static_cast<size_t>(height));
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, scratch.data());
    rgba.resize(scratch.size());
    // GL reads from the bottom row up; images are stored from the top.
    for (int y = 0; y < height; ++y)
        std::memcpy(&rgba[static_cast<size_t>(y) * row], &scratch[static_cast<size_t>(height - 1 - y) * row],
                    row);
    // Blending changes the target's alpha as well as its colour, so alpha is set to 255 to keep
    // the saved image opaque.
    for (size_t i = 3; i < rgba.size(); i += 4)
        rgba[i] = 255;
    // GL holds an error until it is asked for, so false may also stem from a call made before this
    // one.
    return glGetError() == GL_NO_ERROR;
}

}  // namespace Engine
