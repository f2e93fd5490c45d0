#include "app/client/draw_list.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "app/client/mat4.h"
#include "platform/media/particle_system.h"
#include "platform/media/renderer.h"
#include "platform/object.h"
#include "platform/ui/canvas.h"

namespace gw::client {
namespace {

// Blobs only for things of everyday size above the ground: not for floors, roads or hills.
constexpr float kMaxBlobRadius = 6;
constexpr float kBlobFadeHeight = 15;

void copyColor(float* out, Color c) {
  out[0] = c.r, out[1] = c.g, out[2] = c.b, out[3] = c.a;
}

Color times(Color a, Color b) {
  return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

void addMesh(const MeshRenderer& r, const Mat4& world, const GatherOptions& o, DrawList& out) {
  MeshInstance inst;
  std::memcpy(inst.model, world.m, sizeof inst.model);
  Color base = Color::white();
  Color c1 = base, c2 = base;
  Uv tiling{1, 1}, offset{};
  float layer = static_cast<float>(TexturePattern::Plain);
  if (const Material* m = r.material()) {
    base = m->color();
    c1 = c2 = base;
    offset = m->mainTextureOffset();
    if (const Texture* t = m->mainTexture()) {
      c1 = times(base, t->color());
      c2 = times(base, t->color2());
      tiling = t->tiling();
      layer = static_cast<float>(t->pattern());
    }
  }
  copyColor(inst.color1, c1);
  copyColor(inst.color2, c2);
  inst.uv[0] = tiling.x, inst.uv[1] = tiling.y, inst.uv[2] = offset.x, inst.uv[3] = offset.y;
  inst.layer[0] = layer, inst.layer[1] = inst.layer[2] = inst.layer[3] = 0;
  bool seeThrough = std::min(c1.a, c2.a) < 0.99f;
  const Model* model = o.models && !r.model().empty() ? o.models->find(r.model()) : nullptr;
  // The shape's bounds, or the model's: a unit box centred on the origin for every primitive.
  Vec3 lo{-0.5f, -0.5f, -0.5f}, hi{0.5f, 0.5f, 0.5f};
  if (model) {
    const std::size_t i = model->index;
    if (out.models.size() <= i) {
      out.models.resize(i + 1);
      out.modelOpaque.resize(i + 1);
      out.modelTransparent.resize(i + 1);
    }
    out.models[i] = model;
    (seeThrough ? out.modelTransparent : out.modelOpaque)[i].push_back(inst);
    lo = model->boundsMin, hi = model->boundsMax;
  } else {
    auto mesh = static_cast<std::size_t>(r.mesh());
    if (mesh >= static_cast<std::size_t>(kPrimitiveCount)) return;
    (seeThrough ? out.transparent : out.opaque)[mesh].push_back(inst);
    if (r.mesh() == MeshPrimitive::Plane || r.mesh() == MeshPrimitive::Quad) return;
  }

  if (!o.shadowBlobs || seeThrough || !r.castShadow()) return;
  Vec3 centre = world.transformPoint((lo + hi) * 0.5f);
  float radius = 0.5f * std::max(world.column(0).length() * (hi.x - lo.x),
                                 world.column(2).length() * (hi.z - lo.z));
  if (centre.y <= 0.05f || radius > kMaxBlobRadius) return;
  float alpha = 0.5f * std::clamp(1 - centre.y / kBlobFadeHeight, 0.f, 1.f);
  if (alpha <= 0) return;
  out.blobs.push_back({centre.x, 0.03f, centre.z, radius * 1.7f, alpha, {0, 0, 0}});
}

float unitHash(uint32_t i, uint32_t salt) {
  uint32_t h = i * 2654435761u ^ salt * 2246822519u;
  h ^= h >> 15;
  h *= 2246822519u;
  h ^= h >> 13;
  return static_cast<float>(h & 0xffffu) / 65535.f;
}

// Particles rise and spread from the emitter, along its own axes: an emitter turned over lets
// them fall, and a widened one spreads them over its width (snowfall over a whole field).
// Particle i is born at start + i / rate, so the picture depends on time alone and needs no
// particle state between frames.
void addParticles(const ParticleSystem& ps, const Mat4& world, double time, DrawList& out) {
  float rate = ps.rate(), life = ps.lifetime();
  if (!(rate > 0) || !(life > 0)) return;
  double since = time - ps.playStartTime();
  if (since < 0) return;
  auto newest = static_cast<int64_t>(since * rate);
  int64_t alive =
      std::min<int64_t>(static_cast<int64_t>(std::ceil(life * rate)), kMaxParticlesPerEffect);
  // Room for the whole effect at once: a list growing by its particles as an effect begins
  // would allocate in frame after frame.
  std::vector<ParticleSprite>& sprites = out.particles;
  if (sprites.capacity() < sprites.size() + kMaxParticlesPerEffect)
    sprites.reserve(std::max(2 * sprites.capacity(), sprites.size() + kMaxParticlesPerEffect));
  Vec3 origin = world.transformPoint({0, 0, 0});
  Color c = ps.color();
  for (int64_t i = std::max<int64_t>(0, newest - alive + 1); i <= newest; ++i) {
    double age = since - static_cast<double>(i) / rate;
    if (age < 0 || age > life) continue;
    auto a = static_cast<float>(age);
    auto idx = static_cast<uint32_t>(i);
    Vec3 v{unitHash(idx, 1) - 0.5f, 0.8f + 0.6f * unitHash(idx, 2), unitHash(idx, 3) - 0.5f};
    Vec3 p = origin + (world.transformPoint(v) - origin) * (a * 1.5f);
    float fade = 1 - a / life;
    sprites.push_back({p.x, p.y, p.z, ps.size() * (0.6f + a / life), {c.r, c.g, c.b, c.a * fade}});
  }
}

void visit(const GameObject& obj, const Mat4& parent, const GatherOptions& o, DrawList& out) {
  if (!obj.activeSelf()) return;
  const Transform& t = obj.transform();
  Mat4 world = parent * Mat4::pose(t.localPosition(), t.localRotation(), t.localScale());
  for (const auto& c : obj.components()) {
    if (!c->enabled()) continue;
    if (const auto* r = dynamic_cast<const MeshRenderer*>(c.get())) {
      addMesh(*r, world, o, out);
    } else if (const auto* ps = dynamic_cast<const ParticleSystem*>(c.get())) {
      if (ps->isPlaying()) addParticles(*ps, world, o.time, out);
    } else if (dynamic_cast<const Canvas*>(c.get())) {
      return;  // an interface: drawn by the interface pass
    }
  }
  for (const auto& child : obj.children())
    visit(*child, world, o, out);
}

}  // namespace

void DrawList::clear() {
  for (auto& v : opaque)
    v.clear();
  for (auto& v : transparent)
    v.clear();
  for (auto& v : modelOpaque)
    v.clear();
  for (auto& v : modelTransparent)
    v.clear();
  blobs.clear();
  particles.clear();
}

std::size_t DrawList::instanceCount() const {
  std::size_t n = 0;
  for (const auto& v : opaque)
    n += v.size();
  for (const auto& v : transparent)
    n += v.size();
  for (const auto& v : modelOpaque)
    n += v.size();
  for (const auto& v : modelTransparent)
    n += v.size();
  return n;
}

void gatherScene(const Scene& scene, const GatherOptions& options, DrawList& out) {
  out.clear();
  Mat4 identity;
  for (const auto& obj : scene.root().children())
    visit(*obj, identity, options, out);
}

}  // namespace gw::client
