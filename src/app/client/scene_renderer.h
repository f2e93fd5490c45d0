// SceneRenderer: draws a gathered frame with OpenGL 3.3: every mesh instance batched by
// primitive or model in one instanced call per batch, lit by one directional light with the
// scene's ambient colour and fogged with distance, then the ground, the sky (a gradient with
// clouds and a sun's glow, turned by the sky material's "_Rotation") where nothing else is, then
// shadow blobs, see-through meshes farthest first, and particle sprites. GPU buffers grow to the
// largest frame seen and are reused, so steady frames allocate nothing.
#pragma once

#include <array>
#include <string>

#include "app/client/camera_source.h"
#include "app/client/draw_list.h"
#include "app/client/gl_api.h"
#include "app/client/mat4.h"
#include "app/client/pattern_images.h"
#include "platform/math.h"

namespace gw::client {

struct SkyLook {
  Color zenith{0.32f, 0.52f, 0.85f, 1};
  float rotationDegrees = 0;  // the sky material's "_Rotation"
  bool clouds = true;
};

// The parts of a drawn frame, for measuring what each costs: a benchmark leaves one out on every
// other frame.
enum RenderPart : unsigned {
  kPartShapes = 1u << 0,  // opaque primitives
  kPartModels = 1u << 1,  // opaque models
  kPartGround = 1u << 2,
  kPartSky = 1u << 3,
  kPartBlobs = 1u << 4,
  kPartSeeThrough = 1u << 5,
  kPartParticles = 1u << 6,
  kPartInterface = 1u << 7,  // the frame view's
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
  // RenderPart bits left out of the following draws.
  void setSkipped(unsigned parts) { skipped_ = parts; }
  bool skips(RenderPart part) const { return (skipped_ & part) != 0; }

  // Where the ground sits, a little below y = 0 so scene floors at 0 draw over it.
  static constexpr float kGroundY = -0.05f;

 private:
  struct Mesh {
    GLuint vao = 0, vertices = 0, indices = 0, instances = 0;
    GLsizei indexCount = 0;
    std::size_t capacity = 0;  // instances the buffer holds
  };

  static void makeMesh(Mesh& mesh, const MeshData& data);
  // A vertex array over the vertices and indices of `shape` and the instances of `instances`.
  static void makeVertexArray(Mesh& mesh, const Mesh& shape, GLuint instances);
  // Makes the buffers of every model the list may draw, and room for their see-through meshes.
  void readyModels(const DrawList& list);
  void uploadInstances(Mesh& mesh, const std::vector<MeshInstance>& list);
  void drawModels(const DrawList& list);
  // Binds the program and texture that read the batch's patterns.
  void usePatterns(const std::vector<MeshInstance>& list);
  void drawBatch(Mesh& mesh, const std::vector<MeshInstance>& list);
  // The see-through mesh of a SeeThroughInstance::mesh number: a vertex array made on its first
  // use over its opaque mesh's buffers.
  Mesh& seeThroughMesh(uint32_t mesh);
  void drawSeeThrough(const DrawList& list);
  void makeSkyDome();
  void drawSun(const Mat4& skyViewProj, const float* cosSin);
  template <class T>
  void uploadSprites(GLuint buffer, std::size_t& capacity, const std::vector<T>& list);

  std::array<Mesh, kPrimitiveCount> meshes_;
  std::vector<Mesh> modelMeshes_;  // by Model::index
  // See-through meshes read one instance buffer of their own, filled for each run of one mesh in
  // drawing order; refilling a buffer that an opaque draw of the same frame reads would make the
  // driver finish that draw first.
  std::vector<Mesh> seeThrough_;  // by SeeThroughInstance::mesh
  GLuint seeThroughInstances_ = 0;
  std::vector<MeshInstance> seeThroughList_;
  Mesh ground_;
  Mesh skyDome_;
  GLuint meshProgram_ = 0, onePatternProgram_ = 0, skyProgram_ = 0, sunProgram_ = 0,
         blobProgram_ = 0, particleProgram_ = 0;
  GLuint patterns_ = 0;                                // one layer per pattern
  std::array<GLuint, kPatternCount> patternImages_{};  // the same, one 2D texture each
  GLuint blobVao_ = 0, blobBuffer_ = 0, sunVao_ = 0;
  std::size_t blobCapacity_ = 0;
  GLuint particleVao_ = 0, particleBuffer_ = 0;
  std::size_t particleCapacity_ = 0;
  std::vector<MeshInstance> groundList_;
  int drawCalls_ = 0;
  unsigned skipped_ = 0;
};

}  // namespace gw::client
