// What one frame draws of a scene, gathered on the CPU: mesh instances batched by primitive and
// by model (opaque and see-through apart), shadow blobs and particle sprites. Gathering walks the
// active objects once, composing world matrices down the tree; the lists keep their storage from
// frame to frame, so a steady scene gathers without allocating.
#pragma once

#include <array>
#include <cstddef>
#include <vector>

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

// Particles drawn for one effect at most, so a scene asking a huge rate cannot stall a frame.
inline constexpr int kMaxParticlesPerEffect = 256;

struct DrawList {
  std::array<std::vector<MeshInstance>, kPrimitiveCount> opaque;
  std::array<std::vector<MeshInstance>, kPrimitiveCount> transparent;
  // By Model::index of the library gathered from; models[i] null until model i is first drawn.
  std::vector<const Model*> models;
  std::vector<std::vector<MeshInstance>> modelOpaque, modelTransparent;
  std::vector<ShadowBlob> blobs;
  std::vector<ParticleSprite> particles;

  void clear();  // keeps the storage
  std::size_t instanceCount() const;
};

struct GatherOptions {
  double time = 0;           // scaled game time, for particle emission
  bool shadowBlobs = false;  // graphics quality 2 and above
  // Where renderers' models are found; without it every renderer draws its shape.
  ModelLibrary* models = nullptr;
};

void gatherScene(const Scene& scene, const GatherOptions& options, DrawList& out);

}  // namespace gw::client
