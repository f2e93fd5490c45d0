// SceneRenderer: draws a gathered frame with OpenGL 3.3: every mesh instance batched by
// primitive or model in one instanced call per batch, lit by one directional light with the scene's
// ambient colour and fogged with distance, then the ground, the sky (a gradient with clouds and
// a sun, turned by the sky material's "_Rotation") where nothing else is, then shadow blobs, see-
// through meshes and particle sprites. GPU buffers grow to the largest frame seen and are
// reused, so steady frames allocate nothing.
#pragma once

#include <array>
#include <string>

#include "app/client/camera_source.h"
#include "app/client/draw_list.h"
#include "app/client/gl_api.h"
#include "app/client/mat4.h"
#include "platform/math.h"

namespace gw::client {

struct SkyLook {
  Color zenith{0.32f, 0.52f, 0.85f, 1};
  float rotationDegrees = 0;  // the sky material's "_Rotation"
  bool clouds = true;
};

struct LightLook {
  Color ambient{0.5f, 0.5f, 0.55f, 1};
  bool denseFog = false;  // the scene asks for fog: thicker than the depth haze
};

class SceneRenderer {
 public:
  SceneRenderer() = default;
  SceneRenderer(const SceneRenderer&) = delete;
  SceneRenderer& operator=(const SceneRenderer&) = delete;

  // Needs a current context with the functions loaded. False with a reason on failure.
  bool init(std::string& error);
  // Frees the GL objects while the context that made them is still current; the context's end
  // frees whatever is left without it.
  void release();

  void draw(const DrawList& list, const CameraPose& camera, const SkyLook& sky,
            const LightLook& light, int width, int height);
  // In place of a draw when the interface hides the whole scene: the window in one colour.
  void clear(Color color, int width, int height);

  // Draw calls issued by the last draw, for tests and the benchmark.
  int lastDrawCalls() const { return drawCalls_; }

  // Where the ground sits, a little below y = 0 so scene floors at 0 draw over it.
  static constexpr float kGroundY = -0.05f;

 private:
  struct Mesh {
    GLuint vao = 0, vertices = 0, indices = 0, instances = 0;
    GLsizei indexCount = 0;
    std::size_t capacity = 0;  // instances the buffer holds
  };

  static void makeMesh(Mesh& mesh, const MeshData& data);
  void uploadInstances(Mesh& mesh, const std::vector<MeshInstance>& list);
  void drawModels(const DrawList& list, const std::vector<std::vector<MeshInstance>>& batches,
                  std::vector<Mesh>& meshes);
  void drawBatch(Mesh& mesh, const std::vector<MeshInstance>& list);
  void makeSkyDome();
  template <class T>
  void uploadSprites(GLuint buffer, std::size_t& capacity, const std::vector<T>& list);

  std::array<Mesh, kPrimitiveCount> meshes_;
  // The see-through batches fill instance buffers of their own: refilling one that an opaque
  // draw of the same frame reads would make the driver finish that draw first.
  std::array<Mesh, kPrimitiveCount> seeThrough_;
  std::vector<Mesh> modelMeshes_, modelSeeThrough_;  // by Model::index
  Mesh ground_;
  Mesh skyDome_;
  GLuint meshProgram_ = 0, skyProgram_ = 0, blobProgram_ = 0, particleProgram_ = 0;
  GLuint patterns_ = 0;
  GLuint blobVao_ = 0, blobBuffer_ = 0;
  std::size_t blobCapacity_ = 0;
  GLuint particleVao_ = 0, particleBuffer_ = 0;
  std::size_t particleCapacity_ = 0;
  std::vector<MeshInstance> groundList_;
  int drawCalls_ = 0;
};

}  // namespace gw::client
