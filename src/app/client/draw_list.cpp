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
// The blob's alpha reaches zero at this height of the object's centre.
constexpr float kBlobFadeHeight = 15;

void copyColor(float* out, Color c) {
  out[0] = c.r, out[1] = c.g, out[2] = c.b, out[3] = c.a;
}

Color times(Color a, Color b) {
  return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

// The model to draw for a renderer: its lower detail where it covers few pixels.
const Model* detailFor(const Model& model, Vec3 centre, float radius, const GatherOptions& o) {
  if (!model.lowerDetail || !o.view) return &model;
  const float distance = (centre - o.view->eye).length();
  const bool small = 2 * radius * o.view->pixelsPerUnit < kLowerDetailPixels * distance;
  return small ? model.lowerDetail.get() : &model;
}

void addMesh(const MeshRenderer& r, const Mat4& world, const GatherOptions& o, DrawList& out) {
  const Model* model = o.models && !r.model().empty() ? o.models->find(r.model()) : nullptr;
  if (!model && static_cast<std::size_t>(r.mesh()) >= static_cast<std::size_t>(kPrimitiveCount))
    return;
  Vec3 lo, hi;
  if (model) {
    lo = model->boundsMin, hi = model->boundsMax;
  } else {
    primitiveBounds(r.mesh(), lo, hi);
  }
  const Vec3 centre = world.transformPoint((lo + hi) * 0.5f);
  const Vec3 size{world.column(0).length() * (hi.x - lo.x),
                  world.column(1).length() * (hi.y - lo.y),
                  world.column(2).length() * (hi.z - lo.z)};
  // The bounding box's half diagonal: a sphere that holds it however it is turned.
  const float reach = 0.5f * size.length();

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
  const bool seeThrough = std::min(c1.a, c2.a) < 0.99f;

  if (model) {
    for (const Model* m : {model, static_cast<const Model*>(model->lowerDetail.get())}) {
      if (!m) continue;
      if (out.models.size() <= m->index) {
        out.models.resize(m->index + 1);
        out.modelOpaque.resize(m->index + 1);
        out.modelRoom.resize(m->index + 1);
      }
      out.models[m->index] = m;
      if (!seeThrough) ++out.modelRoom[m->index];
    }
  }
  if (seeThrough) {
    ++out.seeThroughRoom;
  } else if (!model) {
    ++out.opaqueRoom[static_cast<std::size_t>(r.mesh())];
  }

  // See-through things are few, and drawn wherever they are: one first drawn when it comes into
  // view would make the driver build its shaders for blending in the middle of play.
  if (seeThrough || !o.view || o.view->sees(centre, reach)) {
    uint32_t mesh = static_cast<uint32_t>(r.mesh());
    if (model) {
      model = detailFor(*model, centre, reach, o);
      mesh = static_cast<uint32_t>(kPrimitiveCount) + model->index;
    }
    if (seeThrough) {
      const Vec3 d = o.view ? centre - o.view->eye : Vec3{};
      out.seeThrough.push_back(
          {d.lengthSquared(), static_cast<uint32_t>(out.seeThrough.size()), mesh, inst});
    } else {
      (model ? out.modelOpaque[model->index] : out.opaque[mesh]).push_back(inst);
    }
  }

  if (!o.shadowBlobs || seeThrough || !r.castShadow()) return;
  if (!model && (r.mesh() == MeshPrimitive::Plane || r.mesh() == MeshPrimitive::Quad)) return;
  const float radius = 0.5f * std::max(size.x, size.z);
  if (centre.y <= 0.05f || radius > kMaxBlobRadius) return;
  float alpha = 0.5f * std::clamp(1 - centre.y / kBlobFadeHeight, 0.f, 1.f);
  if (alpha <= 0) return;
  // A blob shows under a caster that may itself be out of view.
  const Vec3 foot{centre.x, 0.03f, centre.z};
  const float blobRadius = radius * 1.7f;
  ++out.blobRoom;
  if (o.view && !o.view->sees(foot, blobRadius * std::sqrt(2.f))) return;
  out.blobs.push_back({foot.x, foot.y, foot.z, blobRadius, alpha, {0, 0, 0}});
}

// Room for `room` and half as many again, so a few things more in the scene fit too.
template <class T>
void keepRoom(std::vector<T>& list, std::size_t room) {
  if (list.capacity() < room) list.reserve(room + room / 2);
}

// Repeatable pseudo-random value from 0 to 1 inclusive. The salt gives one particle separate
// values for each axis, and the same particle keeps them in every frame.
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

// An inactive object hides its whole subtree, while a disabled component is skipped alone.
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
      // Returning here also leaves the children unvisited; a mesh listed before the canvas on this
      // object has already been added.
      return;  // an interface: drawn by the interface pass
    }
  }
  for (const auto& child : obj.children())
    visit(*child, world, o, out);
}

}  // namespace

View::View(const Mat4& viewProj, Vec3 eyeAt, float fovDegrees, int heightPixels) : eye(eyeAt) {
  // Each clip plane is the last row of the matrix plus or minus one of the others.
  for (int p = 0; p < 6; ++p) {
    const int row = p / 2;
    const float sign = p % 2 ? -1.f : 1.f;
    float len2 = 0;
    for (int c = 0; c < 4; ++c) {
      planes[p][c] = viewProj.at(3, c) + sign * viewProj.at(row, c);
      if (c < 3) len2 += planes[p][c] * planes[p][c];
    }
    const float inv = len2 > 0 ? 1 / std::sqrt(len2) : 0;
    for (float& f : planes[p])
      f *= inv;
  }
  pixelsPerUnit = static_cast<float>(heightPixels) / (2 * std::tan(fovDegrees * kDegToRad / 2));
}

bool View::sees(Vec3 c, float radius) const {
  for (const auto& p : planes) {
    if (c.x * p[0] + c.y * p[1] + c.z * p[2] + p[3] < -radius) return false;
  }
  return true;
}

void DrawList::clear() {
  for (auto& v : opaque)
    v.clear();
  for (auto& v : modelOpaque)
    v.clear();
  seeThrough.clear();
  blobs.clear();
  opaqueRoom.fill(0);
  std::fill(modelRoom.begin(), modelRoom.end(), 0);
  seeThroughRoom = blobRoom = 0;
  particles.clear();
}

std::size_t DrawList::instanceCount() const {
  std::size_t n = 0;
  for (const auto& v : opaque)
    n += v.size();
  for (const auto& v : modelOpaque)
    n += v.size();
  return n + seeThrough.size();
}

void gatherScene(const Scene& scene, const GatherOptions& options, DrawList& out) {
  out.clear();
  Mat4 identity;
  for (const auto& obj : scene.root().children())
    visit(*obj, identity, options, out);
  for (std::size_t m = 0; m < out.opaque.size(); ++m)
    keepRoom(out.opaque[m], out.opaqueRoom[m]);
  for (std::size_t m = 0; m < out.modelOpaque.size(); ++m)
    keepRoom(out.modelOpaque[m], out.modelRoom[m]);
  keepRoom(out.seeThrough, out.seeThroughRoom);
  keepRoom(out.blobs, out.blobRoom);
  std::sort(out.seeThrough.begin(), out.seeThrough.end(),
            [](const SeeThroughInstance& a, const SeeThroughInstance& b) {
              return a.distance2 != b.distance2 ? a.distance2 > b.distance2 : a.order < b.order;
            });
}

}  // namespace gw::client
