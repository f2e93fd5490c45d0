// What one frame draws of a scene, gathered on the CPU: opaque mesh instances batched by primitive
// and by model, see-through ones in drawing order, shadow blobs and particle sprites. Gathering
// walks the active objects once, composing world matrices down the tree; the lists keep their
// storage from frame to frame, so a steady scene gathers without allocating.
#pragma once

#include <array>
#include <cstddef>
#include <vector>

#include "app/client/mat4.h"
#include "app/client/mesh_shapes.h"
#include "platform/scene.h"

namespace gw::client {

// The GPU's per-instance record: 32 floats.
struct MeshInstance {
  float model[16];
  float color1[4];  // the pattern's 1: material colour times the texture's first colour
  float color2[4];  // the pattern's 0: material colour times the texture's second colour
  float uv[4];      // tiling x, y, offset x, y
  float layer[4];   // pattern layer, then unused
};

struct ShadowBlob {
  float x, y, z, radius;
  float alpha, pad[3];
};

struct ParticleSprite {
  float x, y, z, size;
  float color[4];
};

// A see-through instance. They are drawn after everything opaque, farthest first, so each one
// blends over what lies behind it.
struct SeeThroughInstance {
  float distance2 = 0;  // from the eye to its centre, squared
  uint32_t order = 0;   // in gather order: equal distances keep a fixed order
  uint32_t mesh = 0;    // a primitive below kPrimitiveCount, else kPrimitiveCount + Model::index
  MeshInstance instance;
};

// Particles drawn for one effect at most, so a scene asking a huge rate cannot stall a frame.
inline constexpr int kMaxParticlesPerEffect = 256;

// What the camera sees: gathering leaves out what lies wholly outside it, takes a model's lower
// detail where the model covers few pixels, and orders see-through meshes from the eye.
struct View {
  View(const Mat4& viewProj, Vec3 eye, float fovDegrees, int heightPixels);
  // Whether any of a sphere lies inside the view.
  bool sees(Vec3 centre, float radius) const;

  Vec3 eye;
  float planes[6][4];   // inward and normalised: inside where x*a + y*b + z*c + d >= 0 for all six
  float pixelsPerUnit;  // across one unit at unit distance: height / (2 tan(fov / 2))
};

// Below this height on the window (in pixels, across its bounding sphere) a model with a lower
// detail is drawn with that.
inline constexpr float kLowerDetailPixels = 72;

struct DrawList {
  std::array<std::vector<MeshInstance>, kPrimitiveCount> opaque;
  // By Model::index of the library gathered from; models[i] null until model i may first be drawn.
  std::vector<const Model*> models;
  std::vector<std::vector<MeshInstance>> modelOpaque;
  std::vector<SeeThroughInstance> seeThrough;  // farthest first
  std::vector<ShadowBlob> blobs;
  std::vector<ParticleSprite> particles;
  // The instances each batch could take, in view or not, and models[i] is set for every model
  // that could be drawn: the batches keep room for all of them and the renderer readies their
  // buffers, so a thing coming into view allocates nothing.
  std::array<std::size_t, kPrimitiveCount> opaqueRoom{};
  std::vector<std::size_t> modelRoom;
  std::size_t seeThroughRoom = 0, blobRoom = 0;

  void clear();  // keeps the storage
  std::size_t instanceCount() const;
};

struct GatherOptions {
  double time = 0;           // scaled game time, for particle emission
  bool shadowBlobs = false;  // graphics quality 2 and above
  // Where renderers' models are found; without it every renderer draws its shape.
  ModelLibrary* models = nullptr;
  // Without a view, everything is gathered in full detail and see-through meshes keep scene order.
  const View* view = nullptr;
};

void gatherScene(const Scene& scene, const GatherOptions& options, DrawList& out);

}  // namespace gw::client
