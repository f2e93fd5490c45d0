#include "app/client/scene_renderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "app/client/gl_program.h"
#include "app/client/pattern_images.h"

namespace gw::client {
namespace {

const char* kMeshVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 iM0;
layout(location = 4) in vec4 iM1;
layout(location = 5) in vec4 iM2;
layout(location = 6) in vec4 iM3;
layout(location = 7) in vec4 iColor1;
layout(location = 8) in vec4 iColor2;
layout(location = 9) in vec4 iUv;
layout(location = 10) in vec4 iLayer;
layout(location = 11) in vec4 aColor;
uniform mat4 uViewProj;
uniform vec3 uEye;
uniform vec3 uLightDir;
uniform vec3 uAmbient;
out vec3 vToEye;
out vec3 vLight;
out vec2 vUv;
flat out vec4 vColor1;
flat out vec4 vColor2;
flat out float vLayer;
out vec4 vTint;
void main() {
  mat4 m = mat4(iM0, iM1, iM2, iM3);
  vec4 w = m * vec4(aPos, 1.0);
  mat3 a = mat3(m);
  // The cofactor matrix turns normals correctly under any scale, without an inverse.
  mat3 cof = mat3(cross(a[1], a[2]), cross(a[2], a[0]), cross(a[0], a[1]));
  vec3 n = normalize(cof * aNormal);
  vToEye = uEye - w.xyz;
  if (dot(n, vToEye) < 0.0) n = -n;  // lit from the side the eye sees
  // Lighting per vertex: the shapes are flat-faced or finely divided, and a per-pixel light
  // would cost most of a software renderer's frame.
  vLight = uAmbient + vec3(0.75) * max(dot(n, uLightDir), 0.0);
  vUv = aUv * iUv.xy + iUv.zw;
  vColor1 = iColor1;
  vColor2 = iColor2;
  vLayer = iLayer.x;
  vTint = aColor;
  gl_Position = uViewProj * w;
}
)";

// A batch whose instances all show one pattern reads it from a 2D texture of its own; the rest
// read the pattern each instance names from the strip of all of them (see pattern_images.h). The
// lookup takes the rate of change of the unwrapped coordinate, so the mip level does not jump
// where the repeat wraps. Speed: on the software renderer a lookup into a layer of a texture array
// costs more than one into a 2D texture, and the ground and the road, snow and rock pieces cover
// most of the window (BM_ClientFrame1280x720: 3-6% less wall time than the array).
const char* kPatternStrip = R"(#version 330 core
uniform sampler2D uPatterns;
float patternMask(vec2 uv, float layer) {
  vec2 at = vec2(uv.x, (layer * 256.0 + 64.0 + fract(uv.y) * 128.0) / 2048.0);
  vec2 rate = vec2(1.0, 128.0 / 2048.0);
  return textureGrad(uPatterns, at, dFdx(uv) * rate, dFdy(uv) * rate).r;
}
)";
static_assert(kPatternSize == 128 && kStripSlot == 256 && kPatternCount * kStripSlot == 2048);
constexpr int kStripLevels = 6;  // the last mip level whose slots are 4 rows

const char* kOnePattern = R"(#version 330 core
uniform sampler2D uPattern;
float patternMask(vec2 uv, float layer) {
  return texture(uPattern, uv).r;
}
)";

const char* kMeshFragment = R"(
in vec3 vToEye;
in vec3 vLight;
in vec2 vUv;
flat in vec4 vColor1;
flat in vec4 vColor2;
flat in float vLayer;
in vec4 vTint;
uniform vec3 uFogColor;
uniform float uFogScale;  // -(density^2) / ln 2, so the fog is one exp2 of the squared distance
out vec4 outColor;
void main() {
  float mask = patternMask(vUv, vLayer);
  vec4 albedo = mix(vColor2, vColor1, mask) * vTint;
  // Fog stays per pixel: the ground and long road pieces span hundreds of metres per triangle.
  float fog = 1.0 - exp2(dot(vToEye, vToEye) * uFogScale);
  outColor = vec4(mix(albedo.rgb * vLight, uFogColor, fog), albedo.a);
}
)";

// The sky is a dome of directions around the eye, drawn on the far plane. Its gradient and
// clouds change slowly across the sky and are worked out per vertex, so a pixel of it only takes
// its colour; the sun's small glow, which needs the exact direction of each pixel, is a square of
// its own about the sun. The material's rotation turns both about the vertical.
const char* kSkyVertex = R"(#version 330 core
layout(location = 0) in vec3 aDir;
layout(location = 1) in float aBand;  // how cloudy the sky is that way, above 0.6 the clouds begin
uniform mat4 uViewProj;               // the camera's rotation and projection, no translation
uniform vec2 uTurn;                   // cos and sin of the sky's rotation
uniform vec3 uZenith;
uniform vec3 uHorizon;
uniform vec3 uGround;
uniform float uClouds;
out vec3 vColor;
void main() {
  float e = aDir.y;
  vec3 sky = mix(uHorizon, uZenith, smoothstep(0.0, 0.45, e));
  float cloud = uClouds * smoothstep(0.6, 0.85, aBand) * smoothstep(0.02, 0.1, e) *
                (1.0 - smoothstep(0.22, 0.45, e));
  sky = mix(sky, vec3(0.97), cloud * 0.8);
  vec3 below = mix(uHorizon, uGround, smoothstep(0.0, 0.05, -e));
  vColor = e >= 0.0 ? sky : below;  // both are the horizon's colour on the horizon's ring
  vec3 d = vec3(aDir.x * uTurn.x - aDir.z * uTurn.y, aDir.y, aDir.z * uTurn.x + aDir.x * uTurn.y);
  gl_Position = (uViewProj * vec4(d, 1.0)).xyww;  // on the far plane: only where nothing else is
}
)";

const char* kSkyFragment = R"(#version 330 core
in vec3 vColor;
out vec4 outColor;
void main() {
  outColor = vec4(vColor, 1.0);
}
)";

// The glow falls off as the cosine to the sun to the 300th power, here as the exponential that
// matches it near the sun and is as good as 0 where they part; it is under half a step of an
// 8-bit colour from 12 degrees off the sun, so a square reaching that far holds all of it. It is
// added to the sky under it.
const char* kSunVertex = R"(#version 330 core
uniform mat4 uViewProj;
uniform vec2 uTurn;
uniform vec3 uSunDir;
uniform vec3 uSunRight;  // across the square, each as long as the reach
uniform vec3 uSunUp;
out vec3 vDir;
void main() {
  vec2 corner = vec2(gl_VertexID & 1, (gl_VertexID >> 1) & 1) * 2.0 - 1.0;
  vDir = uSunDir + corner.x * uSunRight + corner.y * uSunUp;
  vec3 d = vec3(vDir.x * uTurn.x - vDir.z * uTurn.y, vDir.y, vDir.z * uTurn.x + vDir.x * uTurn.y);
  gl_Position = (uViewProj * vec4(d, 1.0)).xyww;
}
)";

const char* kSunFragment = R"(#version 330 core
in vec3 vDir;
uniform vec3 uSunDir;
out vec4 outColor;
void main() {
  float c = dot(vDir, uSunDir) * inversesqrt(dot(vDir, vDir));
  float glow = exp2(432.8 * (c - 1.0));  // 300 / ln 2
  outColor = vec4(vec3(1.0, 0.9, 0.7) * glow, 1.0);
}
)";

// Needs no vertex data: gl_VertexID 0 to 3 gives the corners (-1,-1), (1,-1), (-1,1), (1,1), in
// triangle strip order. The square lies flat in x and z, and its half side is the radius.
const char* kBlobVertex = R"(#version 330 core
layout(location = 0) in vec4 iCentreRadius;
layout(location = 1) in vec4 iAlpha;
uniform mat4 uViewProj;
out vec2 vLocal;
out float vAlpha;
void main() {
  vec2 corner = vec2(gl_VertexID & 1, (gl_VertexID >> 1) & 1) * 2.0 - 1.0;
  vLocal = corner;
  vAlpha = iAlpha.x;
  vec3 p = iCentreRadius.xyz + vec3(corner.x, 0.0, corner.y) * iCentreRadius.w;
  gl_Position = uViewProj * vec4(p, 1.0);
}
)";

// Black at full strength out to 0.35 of the radius, then fading to nothing at 1, so the square's
// corners stay invisible.
const char* kBlobFragment = R"(#version 330 core
in vec2 vLocal;
in float vAlpha;
out vec4 outColor;
void main() {
  float r = length(vLocal);
  outColor = vec4(0.0, 0.0, 0.0, vAlpha * (1.0 - smoothstep(0.35, 1.0, r)));
}
)";

// The corner is spread along the camera's right and up axes, so each sprite faces the viewer. The
// w component is the full width, hence the half; for a blob it is the radius.
const char* kParticleVertex = R"(#version 330 core
layout(location = 0) in vec4 iPosSize;
layout(location = 1) in vec4 iColor;
uniform mat4 uViewProj;
uniform vec3 uCamRight;
uniform vec3 uCamUp;
out vec2 vLocal;
out vec4 vColor;
void main() {
  vec2 corner = vec2(gl_VertexID & 1, (gl_VertexID >> 1) & 1) * 2.0 - 1.0;
  vLocal = corner;
  vColor = iColor;
  vec3 p = iPosSize.xyz + (corner.x * uCamRight + corner.y * uCamUp) * iPosSize.w * 0.5;
  gl_Position = uViewProj * vec4(p, 1.0);
}
)";

// Fades with the squared distance from the centre: halfway out, the alpha is 0.75 of the sprite's
// own. The corners, where the factor would go negative, are dropped.
const char* kParticleFragment = R"(#version 330 core
in vec2 vLocal;
in vec4 vColor;
out vec4 outColor;
void main() {
  float r2 = dot(vLocal, vLocal);
  if (r2 > 1.0) discard;
  outColor = vec4(vColor.rgb, vColor.a * (1.0 - r2));
}
)";

constexpr float kHazeDensity = 0.0025f;
constexpr float kFogDensity = 0.02f;
const Vec3 kSunDir = Vec3{-0.4f, 0.8f, -0.45f}.normalized();
const float kSunReach = std::tan(12 * kDegToRad);

// The dome's rings, in degrees of elevation: every 2 degrees through the clouds, which lie
// between 1 and 26 degrees above the horizon, and few elsewhere: a software renderer shades the
// dome's vertices and sets up its triangles on the frame's one serial thread.
constexpr float kSkyRings[] = {-90, -3, 0,  2,  4,  6,  8,  10, 12, 14,
                               16,  18, 20, 22, 24, 26, 40, 60, 90};
constexpr int kSkySegments = 72;  // 5 degrees of azimuth: the bands' shortest wave is 28

// How cloudy the sky is towards a direction of azimuth `az` (atan(x, z)) and elevation `e`,
// both in radians: above 0.6 the clouds begin.
float cloudBand(float az, float e) {
  // The result stays between 0 and 1. The azimuth factors 3, 7 and 13 are whole numbers, so -180
  // and 180 degrees give the same value and the clouds show no seam where the dome closes.
  return 0.5f + 0.25f * std::sin(az * 7 + 2 * std::sin(az * 3)) +
         0.25f * std::sin(az * 13 + e * 25);
}

// Writes to the program in use, so UseProgram must come first with the same program. A name the
// linked program lacks gives location -1, which OpenGL silently ignores.
void uniform3(GLuint program, const char* name, Vec3 v) {
  float f[3] = {v.x, v.y, v.z};
  gl::Uniform3fv(gl::GetUniformLocation(program, name), 1, f);
}
void uniform3(GLuint program, const char* name, Color c) {
  uniform3(program, name, Vec3{c.r, c.g, c.b});
}

// A t of 0 gives a and 1 gives b; t is not clamped. Alpha is set to 1 whatever the inputs hold.
Color mixColor(Color a, Color b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, 1};
}

// Records into the bound vertex array that this attribute reads from the buffer now bound to
// GL_ARRAY_BUFFER, so both must be bound before the call. The offset travels as a pointer because
// that is the form the OpenGL function takes.
void floatAttribute(GLuint location, int size, GLsizei stride, std::size_t offset,
                    bool perInstance) {
  gl::EnableVertexAttribArray(location);
  gl::VertexAttribPointer(location, size, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offset));
  // A divisor of 1 moves on once per instance; without it the attribute would advance with every
  // vertex.
  if (perInstance) gl::VertexAttribDivisor(location, 1);
}

// Mipmapped, trilinear and repeating, alike for the strip and the single patterns, so a surface
// looks the same through either.
void patternSampling(GLenum target) {
  gl::GenerateMipmap(target);
  gl::TexParameteri(target, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  gl::TexParameteri(target, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  gl::TexParameteri(target, GL_TEXTURE_WRAP_S, GL_REPEAT);
  gl::TexParameteri(target, GL_TEXTURE_WRAP_T, GL_REPEAT);
}

// The pattern every instance of a batch shows, or -1 where they differ.
int onePattern(const std::vector<MeshInstance>& list) {
  const float first = list.front().layer[0];
  for (const MeshInstance& m : list) {
    if (m.layer[0] != first) return -1;
  }
  const int p = static_cast<int>(first);
  return p >= 0 && p < kPatternCount ? p : -1;
}

// Points the bound vertex array's instance attributes at the bound buffer.
void pointInstances() {
  const auto is = static_cast<GLsizei>(sizeof(MeshInstance));
  for (int c = 0; c < 4; ++c) {
    floatAttribute(static_cast<GLuint>(3 + c), 4, is, offsetof(MeshInstance, model) + c * 16, true);
  }
  floatAttribute(7, 4, is, offsetof(MeshInstance, color1), true);
  floatAttribute(8, 4, is, offsetof(MeshInstance, color2), true);
  floatAttribute(9, 4, is, offsetof(MeshInstance, uv), true);
  floatAttribute(10, 4, is, offsetof(MeshInstance, layer), true);
}

}  // namespace

void SceneRenderer::release() {
  if (!gl::DeleteBuffers) return;  // never initialised
  auto release = [](Mesh& m) {
    gl::DeleteBuffers(1, &m.vertices);
    gl::DeleteBuffers(1, &m.indices);
    gl::DeleteBuffers(1, &m.instances);
    gl::DeleteVertexArrays(1, &m.vao);
    m = Mesh{};
  };
  for (Mesh& m : meshes_)
    release(m);
  for (Mesh& m : seeThrough_)
    gl::DeleteVertexArrays(1, &m.vao);  // its buffers are its opaque mesh's and the shared one
  for (Mesh& m : modelMeshes_)
    release(m);
  seeThrough_.clear();
  modelMeshes_.clear();
  gl::DeleteBuffers(1, &seeThroughInstances_);
  seeThroughInstances_ = 0;
  release(ground_);
  gl::DeleteBuffers(1, &blobBuffer_);
  gl::DeleteBuffers(1, &particleBuffer_);
  gl::DeleteVertexArrays(1, &blobVao_);
  gl::DeleteVertexArrays(1, &particleVao_);
  gl::DeleteVertexArrays(1, &sunVao_);
  gl::DeleteTextures(1, &patterns_);
  if (patternImages_[0]) gl::DeleteTextures(kPatternCount, patternImages_.data());
  patternImages_.fill(0);
  release(skyDome_);
  for (GLuint* p : {&meshProgram_, &onePatternProgram_, &skyProgram_, &sunProgram_, &blobProgram_,
                    &particleProgram_}) {
    if (*p) gl::DeleteProgram(*p);
    *p = 0;
  }
  // Zero names are ignored by the deletes, so a second release frees nothing twice.
  blobBuffer_ = particleBuffer_ = blobVao_ = particleVao_ = sunVao_ = patterns_ = 0;
}

bool SceneRenderer::init(std::string& error) {
  const std::string layersFragment = std::string(kPatternStrip) + kMeshFragment;
  const std::string oneFragment = std::string(kOnePattern) + kMeshFragment;
  meshProgram_ = buildProgram("mesh", kMeshVertex, layersFragment.c_str(), error);
  onePatternProgram_ =
      meshProgram_ ? buildProgram("mesh", kMeshVertex, oneFragment.c_str(), error) : 0;
  skyProgram_ = onePatternProgram_ ? buildProgram("sky", kSkyVertex, kSkyFragment, error) : 0;
  sunProgram_ = skyProgram_ ? buildProgram("sun", kSunVertex, kSunFragment, error) : 0;
  blobProgram_ = sunProgram_ ? buildProgram("shadow", kBlobVertex, kBlobFragment, error) : 0;
  particleProgram_ =
      blobProgram_ ? buildProgram("particle", kParticleVertex, kParticleFragment, error) : 0;
  if (!particleProgram_) return false;

  for (int p = 0; p < kPrimitiveCount; ++p)
    makeMesh(meshes_[static_cast<std::size_t>(p)], buildPrimitive(static_cast<MeshPrimitive>(p)));
  gl::GenBuffers(1, &seeThroughInstances_);
  makeMesh(ground_, buildPrimitive(MeshPrimitive::Plane));

  // Each pattern twice: in the strip and as a 2D texture of its own.
  gl::PixelStorei(GL_UNPACK_ALIGNMENT, 1);
  std::vector<uint8_t> strip(kStripBytes);
  gl::GenTextures(kPatternCount, patternImages_.data());
  for (int p = 0; p < kPatternCount; ++p) {
    std::vector<uint8_t> img = buildPattern(static_cast<TexturePattern>(p));
    gl::BindTexture(GL_TEXTURE_2D, patternImages_[static_cast<std::size_t>(p)]);
    gl::TexImage2D(GL_TEXTURE_2D, 0, GL_R8, kPatternSize, kPatternSize, 0, GL_RED, GL_UNSIGNED_BYTE,
                   img.data());
    patternSampling(GL_TEXTURE_2D);
    placeInStrip(p, img, strip);
  }
  gl::GenTextures(1, &patterns_);
  gl::BindTexture(GL_TEXTURE_2D, patterns_);
  gl::TexImage2D(GL_TEXTURE_2D, 0, GL_R8, kPatternSize, kStripSlot * kPatternCount, 0, GL_RED,
                 GL_UNSIGNED_BYTE, strip.data());
  gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, kStripLevels);
  patternSampling(GL_TEXTURE_2D);

  makeSkyDome();
  gl::GenVertexArrays(1, &sunVao_);
  auto makeSprites = [](GLuint& vao, GLuint& buffer, GLsizei stride) {
    gl::GenVertexArrays(1, &vao);
    gl::BindVertexArray(vao);
    gl::GenBuffers(1, &buffer);
    gl::BindBuffer(GL_ARRAY_BUFFER, buffer);
    floatAttribute(0, 4, stride, 0, true);
    floatAttribute(1, 4, stride, 16, true);
    gl::BindVertexArray(0);
  };
  makeSprites(blobVao_, blobBuffer_, sizeof(ShadowBlob));
  makeSprites(particleVao_, particleBuffer_, sizeof(ParticleSprite));

  // A wide field under everything: rock-patterned grass, one pattern repeat every 10 m.
  MeshInstance g{};
  Mat4 pose = Mat4::pose({0, kGroundY, 0}, Quat::identity(), {200, 1, 200});
  for (int i = 0; i < 16; ++i)
    g.model[i] = pose.m[i];
  const float c1[4] = {0.40f, 0.47f, 0.30f, 1}, c2[4] = {0.30f, 0.36f, 0.22f, 1};
  const float uv[4] = {200, 200, 0, 0};
  for (int i = 0; i < 4; ++i) {
    g.color1[i] = c1[i];
    g.color2[i] = c2[i];
    g.uv[i] = uv[i];
  }
  g.layer[0] = static_cast<float>(TexturePattern::Rock);
  groundList_.assign(1, g);
  uploadInstances(ground_, groundList_);
  return true;
}

void SceneRenderer::makeMesh(Mesh& mesh, const MeshData& data) {
  gl::GenBuffers(1, &mesh.vertices);
  gl::BindBuffer(GL_ARRAY_BUFFER, mesh.vertices);
  gl::BufferData(GL_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(data.vertices.size() * sizeof(MeshVertex)),
                 data.vertices.data(), GL_STATIC_DRAW);
  gl::GenBuffers(1, &mesh.indices);
  gl::BindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.indices);
  gl::BufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(data.indices.size() * sizeof(uint32_t)),
                 data.indices.data(), GL_STATIC_DRAW);
  mesh.indexCount = static_cast<GLsizei>(data.indices.size());
  gl::GenBuffers(1, &mesh.instances);
  makeVertexArray(mesh, mesh, mesh.instances);
}

void SceneRenderer::makeVertexArray(Mesh& mesh, const Mesh& shape, GLuint instances) {
  gl::GenVertexArrays(1, &mesh.vao);
  gl::BindVertexArray(mesh.vao);
  gl::BindBuffer(GL_ARRAY_BUFFER, shape.vertices);
  const auto vs = static_cast<GLsizei>(sizeof(MeshVertex));
  floatAttribute(0, 3, vs, offsetof(MeshVertex, position), false);
  floatAttribute(1, 3, vs, offsetof(MeshVertex, normal), false);
  floatAttribute(2, 2, vs, offsetof(MeshVertex, uv), false);
  floatAttribute(11, 4, vs, offsetof(MeshVertex, color), false);
  gl::BindBuffer(GL_ELEMENT_ARRAY_BUFFER, shape.indices);
  mesh.indexCount = shape.indexCount;
  gl::BindBuffer(GL_ARRAY_BUFFER, instances);
  pointInstances();
  gl::BindVertexArray(0);
}

void SceneRenderer::uploadInstances(Mesh& mesh, const std::vector<MeshInstance>& list) {
  gl::BindBuffer(GL_ARRAY_BUFFER, mesh.instances);
  std::size_t bytes = list.size() * sizeof(MeshInstance);
  // Grows to half as much again as needed: 100 instances reserve 150, and the next growth comes at
  // 151, to 226. The buffer keeps its name, so the vertex array's attributes still point at it.
  if (list.size() > mesh.capacity) {
    mesh.capacity = list.size() + list.size() / 2;
    gl::BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.capacity * sizeof(MeshInstance)),
                   nullptr, GL_STREAM_DRAW);
  }
  gl::BufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), list.data());
}

void SceneRenderer::usePatterns(const std::vector<MeshInstance>& list) {
  const int pattern = onePattern(list);
  if (pattern < 0) {
    gl::UseProgram(meshProgram_);
    return;
  }
  gl::UseProgram(onePatternProgram_);
  gl::ActiveTexture(GL_TEXTURE1);
  gl::BindTexture(GL_TEXTURE_2D, patternImages_[static_cast<std::size_t>(pattern)]);
}

void SceneRenderer::drawBatch(Mesh& mesh, const std::vector<MeshInstance>& list) {
  if (list.empty()) return;
  usePatterns(list);
  uploadInstances(mesh, list);
  gl::BindVertexArray(mesh.vao);
  gl::DrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr,
                            static_cast<GLsizei>(list.size()));
  ++drawCalls_;
}

void SceneRenderer::drawModels(const DrawList& list) {
  for (std::size_t i = 0; i < list.modelOpaque.size(); ++i) {
    if (!list.modelOpaque[i].empty()) drawBatch(modelMeshes_[i], list.modelOpaque[i]);
  }
}

void SceneRenderer::readyModels(const DrawList& list) {
  // A model's buffers are made the first frame it may be drawn and kept for the process.
  if (modelMeshes_.size() < list.models.size()) modelMeshes_.resize(list.models.size());
  for (std::size_t i = 0; i < list.models.size(); ++i) {
    if (list.models[i] && !modelMeshes_[i].vao)
      makeMesh(modelMeshes_[i], buildModel(*list.models[i]));
  }
  const std::size_t meshes = static_cast<std::size_t>(kPrimitiveCount) + list.models.size();
  if (seeThrough_.size() < meshes) seeThrough_.resize(meshes);
}

SceneRenderer::Mesh& SceneRenderer::seeThroughMesh(uint32_t mesh) {
  Mesh& m = seeThrough_[mesh];
  if (!m.vao) {
    const auto primitives = static_cast<uint32_t>(kPrimitiveCount);
    makeVertexArray(m, mesh < primitives ? meshes_[mesh] : modelMeshes_[mesh - primitives],
                    seeThroughInstances_);
  }
  return m;
}

void SceneRenderer::drawSeeThrough(const DrawList& list) {
  if (list.seeThrough.empty()) return;
  seeThroughList_.clear();
  seeThroughList_.reserve(list.seeThroughRoom);
  for (const SeeThroughInstance& s : list.seeThrough)
    seeThroughList_.push_back(s.instance);
  // Back to front, each run of one mesh in one call. Each run's instances are given the buffer
  // anew (the driver keeps the storage a queued draw reads), so every run reads from its start.
  for (std::size_t first = 0; first < list.seeThrough.size();) {
    const uint32_t mesh = list.seeThrough[first].mesh;
    std::size_t end = first + 1;
    while (end < list.seeThrough.size() && list.seeThrough[end].mesh == mesh)
      ++end;
    Mesh& m = seeThroughMesh(mesh);
    gl::BindBuffer(GL_ARRAY_BUFFER, seeThroughInstances_);
    gl::BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>((end - first) * sizeof(MeshInstance)),
                   seeThroughList_.data() + first, GL_STREAM_DRAW);
    gl::BindVertexArray(m.vao);
    gl::DrawElementsInstanced(GL_TRIANGLES, m.indexCount, GL_UNSIGNED_INT, nullptr,
                              static_cast<GLsizei>(end - first));
    ++drawCalls_;
    first = end;
  }
}

// Same growth rule as uploadInstances, but the capacity is passed by reference, so the member
// belonging to that buffer is updated.
template <class T>
void SceneRenderer::uploadSprites(GLuint buffer, std::size_t& capacity,
                                  const std::vector<T>& list) {
  gl::BindBuffer(GL_ARRAY_BUFFER, buffer);
  if (list.size() > capacity) {
    capacity = list.size() + list.size() / 2;
    gl::BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity * sizeof(T)), nullptr,
                   GL_STREAM_DRAW);
  }
  gl::BufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(list.size() * sizeof(T)),
                    list.data());
}

void SceneRenderer::makeSkyDome() {
  struct DomeVertex {
    float dir[3];
    float band;
  };
  std::vector<DomeVertex> vertices;
  for (float ring : kSkyRings) {
    const float e = ring * kDegToRad;
    // The last column repeats the first at +180 degrees, giving 73 vertices per ring, so the
    // closing quads need no wrapped index.
    for (int s = 0; s <= kSkySegments; ++s) {
      const float az = (static_cast<float>(s) / kSkySegments * 2 - 1) * 180 * kDegToRad;
      vertices.push_back({{std::cos(e) * std::sin(az), std::sin(e), std::cos(e) * std::cos(az)},
                          cloudBand(az, e)});
    }
  }
  std::vector<uint32_t> indices;
  const uint32_t ring = kSkySegments + 1;
  for (uint32_t r = 0; r + 1 < std::size(kSkyRings); ++r) {
    for (uint32_t s = 0; s < kSkySegments; ++s) {
      // Vertex a lies on ring r and b straight above it on the next. For r = 1 and s = 0 they are
      // 73 and 146, giving triangles 73, 146, 74 and 74, 146, 147.
      uint32_t a = r * ring + s, b = a + ring;
      indices.insert(indices.end(), {a, b, a + 1, a + 1, b, b + 1});
    }
  }
  gl::GenVertexArrays(1, &skyDome_.vao);
  gl::BindVertexArray(skyDome_.vao);
  gl::GenBuffers(1, &skyDome_.vertices);
  gl::BindBuffer(GL_ARRAY_BUFFER, skyDome_.vertices);
  gl::BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(DomeVertex)),
                 vertices.data(), GL_STATIC_DRAW);
  const auto vs = static_cast<GLsizei>(sizeof(DomeVertex));
  floatAttribute(0, 3, vs, offsetof(DomeVertex, dir), false);
  floatAttribute(1, 1, vs, offsetof(DomeVertex, band), false);
  gl::GenBuffers(1, &skyDome_.indices);
  gl::BindBuffer(GL_ELEMENT_ARRAY_BUFFER, skyDome_.indices);
  gl::BufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)), indices.data(),
                 GL_STATIC_DRAW);
  skyDome_.indexCount = static_cast<GLsizei>(indices.size());
  gl::BindVertexArray(0);
}

void SceneRenderer::drawSun(const Mat4& skyViewProj, const float* cosSin) {
  const Vec3 right = cross(kSunDir, Vec3{0, 1, 0}).normalized() * kSunReach;
  const Vec3 up = cross(right, kSunDir).normalized() * kSunReach;
  gl::UseProgram(sunProgram_);
  gl::UniformMatrix4fv(gl::GetUniformLocation(sunProgram_, "uViewProj"), 1, GL_FALSE,
                       skyViewProj.m);
  gl::Uniform2fv(gl::GetUniformLocation(sunProgram_, "uTurn"), 1, cosSin);
  uniform3(sunProgram_, "uSunDir", kSunDir);
  uniform3(sunProgram_, "uSunRight", right);
  uniform3(sunProgram_, "uSunUp", up);
  gl::Enable(GL_BLEND);
  gl::BlendFunc(GL_ONE, GL_ONE);
  gl::BindVertexArray(sunVao_);  // no attributes: the corners come from the vertex numbers
  gl::DrawArrays(GL_TRIANGLE_STRIP, 0, 4);
  ++drawCalls_;
  gl::Disable(GL_BLEND);
}

void SceneRenderer::clear(Color color, int width, int height) {
  // Since draw begins with a clear, the count covers one frame, and a clear on its own leaves it
  // at 0.
  drawCalls_ = 0;
  gl::Viewport(0, 0, width, height);
  gl::ClearColor(color.r, color.g, color.b, 1);
  gl::Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void SceneRenderer::draw(const DrawList& list, const CameraPose& camera, const SkyLook& sky,
                         const LightLook& light, int width, int height) {
  clear(Color{0, 0, 0, 1}, width, height);

  const float aspect = height > 0 ? static_cast<float>(width) / static_cast<float>(height) : 1;
  const Mat4 viewProj = viewProjection(camera, aspect);
  const Vec3 right = camera.rotation.rotate({1, 0, 0});
  const Vec3 up = camera.rotation.rotate({0, 1, 0});
  const Color horizon = mixColor(sky.zenith, Color{0.86f, 0.9f, 0.95f, 1}, 0.65f);
  const Color below{0.42f, 0.45f, 0.40f, 1};

  // Opaque things first, the ground after what stands on it and the sky last, so the depth test
  // rejects hidden pixels before they are shaded.
  gl::Enable(GL_DEPTH_TEST);
  gl::Disable(GL_CULL_FACE);
  gl::Disable(GL_BLEND);
  gl::DepthFunc(GL_LESS);
  gl::DepthMask(GL_TRUE);
  const float density = light.denseFog ? kFogDensity : kHazeDensity;
  for (GLuint program : {onePatternProgram_, meshProgram_}) {
    gl::UseProgram(program);
    gl::UniformMatrix4fv(gl::GetUniformLocation(program, "uViewProj"), 1, GL_FALSE, viewProj.m);
    uniform3(program, "uEye", camera.position);
    uniform3(program, "uLightDir", kSunDir);
    uniform3(program, "uAmbient", light.ambient);
    uniform3(program, "uFogColor", horizon);
    gl::Uniform1f(gl::GetUniformLocation(program, "uFogScale"), -density * density / std::log(2.f));
  }
  gl::Uniform1i(gl::GetUniformLocation(meshProgram_, "uPatterns"), 0);
  gl::UseProgram(onePatternProgram_);
  gl::Uniform1i(gl::GetUniformLocation(onePatternProgram_, "uPattern"), 1);
  gl::ActiveTexture(GL_TEXTURE0);
  gl::BindTexture(GL_TEXTURE_2D, patterns_);
  readyModels(list);
  if (!skips(kPartShapes)) {
    for (std::size_t m = 0; m < meshes_.size(); ++m)
      drawBatch(meshes_[m], list.opaque[m]);
  }
  if (!skips(kPartModels)) drawModels(list);
  if (!skips(kPartGround)) {
    usePatterns(groundList_);
    gl::BindVertexArray(ground_.vao);
    gl::DrawElementsInstanced(GL_TRIANGLES, ground_.indexCount, GL_UNSIGNED_INT, nullptr, 1);
    ++drawCalls_;
  }

  gl::DepthFunc(GL_LEQUAL);
  gl::DepthMask(GL_FALSE);
  gl::UseProgram(skyProgram_);
  const Mat4 skyViewProj =
      Mat4::perspective(camera.fieldOfView, aspect, camera.nearClip, camera.farClip) *
      Mat4::view({0, 0, 0}, camera.rotation);
  gl::UniformMatrix4fv(gl::GetUniformLocation(skyProgram_, "uViewProj"), 1, GL_FALSE,
                       skyViewProj.m);
  const float turn = sky.rotationDegrees * kDegToRad;
  const float cosSin[2] = {std::cos(turn), std::sin(turn)};
  gl::Uniform2fv(gl::GetUniformLocation(skyProgram_, "uTurn"), 1, cosSin);
  uniform3(skyProgram_, "uZenith", sky.zenith);
  uniform3(skyProgram_, "uHorizon", horizon);
  uniform3(skyProgram_, "uGround", below);
  gl::Uniform1f(gl::GetUniformLocation(skyProgram_, "uClouds"), sky.clouds ? 1.f : 0.f);
  if (!skips(kPartSky)) {
    gl::BindVertexArray(skyDome_.vao);
    gl::DrawElements(GL_TRIANGLES, skyDome_.indexCount, GL_UNSIGNED_INT, nullptr);
    ++drawCalls_;
    // Drawn out of view too (clipped, it costs next to nothing): first drawn when it comes into
    // view, it would make the driver build its shaders in the middle of play.
    drawSun(skyViewProj, cosSin);
  }
  gl::DepthFunc(GL_LESS);

  gl::Enable(GL_BLEND);
  gl::BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  if (!list.blobs.empty() && !skips(kPartBlobs)) {
    uploadSprites(blobBuffer_, blobCapacity_, list.blobs);
    gl::UseProgram(blobProgram_);
    gl::UniformMatrix4fv(gl::GetUniformLocation(blobProgram_, "uViewProj"), 1, GL_FALSE,
                         viewProj.m);
    gl::BindVertexArray(blobVao_);
    gl::DrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(list.blobs.size()));
    ++drawCalls_;
  }
  gl::UseProgram(meshProgram_);
  if (!skips(kPartSeeThrough)) drawSeeThrough(list);
  if (!list.particles.empty() && !skips(kPartParticles)) {
    uploadSprites(particleBuffer_, particleCapacity_, list.particles);
    gl::UseProgram(particleProgram_);
    gl::UniformMatrix4fv(gl::GetUniformLocation(particleProgram_, "uViewProj"), 1, GL_FALSE,
                         viewProj.m);
    uniform3(particleProgram_, "uCamRight", right);
    uniform3(particleProgram_, "uCamUp", up);
    gl::BindVertexArray(particleVao_);
    gl::DrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(list.particles.size()));
    ++drawCalls_;
  }
  gl::DepthMask(GL_TRUE);
  gl::Disable(GL_BLEND);
  gl::BindVertexArray(0);
}

}  // namespace gw::client
