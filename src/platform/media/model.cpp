/*
 * Turns a glTF binary file into one flat triangle list and keeps the results by name.
 * ModelLibrary::find calls readModel on a name's first use; that loads the file with tinygltf and
 * lets a Baker walk the scene's nodes, passing each node's transform down to its children. Each
 * primitive is read through readFloats and readIndices, checked, then appended to the model's
 * shared vertex and index lists. The first Fault ends the walk, and readModel then drops the
 * half-filled model and turns the fault into the error text. The bounds are taken last, from the
 * finished vertices.
 */
#include "platform/media/model.h"

#include <tiny_gltf.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <map>
#include <string_view>

#include "platform/log.h"

namespace gw {
namespace {

// Column-major 4 x 4, as glTF writes its matrices.
using Matrix = std::array<double, 16>;

constexpr Matrix kIdentity = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

// The element at (row, c) is m[c * 4 + row], and the product applies b first, then a. So a child's
// place in the scene is multiply(parent, local); swapping the two would move it in the wrong
// frame.
Matrix multiply(const Matrix& a, const Matrix& b) {
  Matrix r{};
  for (int c = 0; c < 4; ++c) {
    for (int row = 0; row < 4; ++row) {
      double s = 0;
      for (int k = 0; k < 4; ++k)
        s += a[k * 4 + row] * b[c * 4 + k];
      r[c * 4 + row] = s;
    }
  }
  return r;
}

// A node holds either a full matrix or separate translation, rotation and scale. tinygltf leaves
// the lists that the file omits empty, so the defaults below stand for them.
Matrix localMatrix(const tinygltf::Node& n) {
  if (n.matrix.size() == 16) {
    Matrix m;
    std::copy(n.matrix.begin(), n.matrix.end(), m.begin());
    return m;
  }
  double t[3] = {0, 0, 0}, s[3] = {1, 1, 1}, q[4] = {0, 0, 0, 1};
  if (n.translation.size() == 3) std::copy(n.translation.begin(), n.translation.end(), t);
  if (n.scale.size() == 3) std::copy(n.scale.begin(), n.scale.end(), s);
  if (n.rotation.size() == 4) std::copy(n.rotation.begin(), n.rotation.end(), q);
  const double x = q[0], y = q[1], z = q[2], w = q[3];
  // The rotation's three columns, one to a line, from a unit quaternion (x, y, z, w); it is not
  // normalised here. A quarter turn about z, (0, 0, 0.707, 0.707), gives the first column (0, 1,
  // 0): x turns to y.
  const double r[9] = {1 - 2 * (y * y + z * z), 2 * (x * y + z * w),     2 * (x * z - y * w),
                       2 * (x * y - z * w),     1 - 2 * (x * x + z * z), 2 * (y * z + x * w),
                       2 * (x * z + y * w),     2 * (y * z - x * w),     1 - 2 * (x * x + y * y)};
  Matrix m{};
  for (int c = 0; c < 3; ++c) {
    // Scaling whole columns applies the scale before the rotation, the order glTF asks for.
    for (int row = 0; row < 3; ++row)
      m[c * 4 + row] = r[c * 3 + row] * s[c];
  }
  m[12] = t[0], m[13] = t[1], m[14] = t[2], m[15] = 1;
  return m;
}

struct Fault {
  std::string pointer, message;
};

// An accessor's elements as floats, `width` of them each: float data as it is, integers
// normalised where the accessor says so (vertex colours, quantised positions) unless `whole`.
bool readFloats(const tinygltf::Model& m, int index, int width, std::vector<float>& out,
                const std::string& at, Fault& fault, bool whole = false) {
  auto fail = [&](std::string why) {
    fault = {at, std::move(why)};
    return false;
  };
  if (index < 0 || static_cast<std::size_t>(index) >= m.accessors.size())
    return fail("no such accessor " + std::to_string(index));
  const tinygltf::Accessor& a = m.accessors[static_cast<std::size_t>(index)];
  const int have = tinygltf::GetNumComponentsInType(static_cast<uint32_t>(a.type));
  if (have != width && !(width == 4 && have == 3))
    return fail("expected " + std::to_string(width) + " components, got " + std::to_string(have));
  if (a.sparse.isSparse) return fail("sparse accessors are not read");
  const int size = tinygltf::GetComponentSizeInBytes(static_cast<uint32_t>(a.componentType));
  if (size <= 0) return fail("unknown component type " + std::to_string(a.componentType));
  if (a.bufferView < 0 || static_cast<std::size_t>(a.bufferView) >= m.bufferViews.size())
    return fail("no buffer view");
  const tinygltf::BufferView& v = m.bufferViews[static_cast<std::size_t>(a.bufferView)];
  if (v.buffer < 0 || static_cast<std::size_t>(v.buffer) >= m.buffers.size())
    return fail("no buffer");
  const std::vector<unsigned char>& data = m.buffers[static_cast<std::size_t>(v.buffer)].data;
  const std::size_t element = static_cast<std::size_t>(size) * static_cast<std::size_t>(have);
  const std::size_t stride = v.byteStride ? v.byteStride : element;
  const std::size_t start = v.byteOffset + a.byteOffset;
  const bool normalized = a.normalized && !whole;
  // The last element needs only its own bytes, not a whole stride: two float triples at a stride
  // of 16 take 16 + 12 = 28 bytes. An empty accessor skips the test, as count - 1 would wrap
  // around.
  if (a.count > 0 && (v.byteOffset + v.byteLength > data.size() || stride < element ||
                      start + stride * (a.count - 1) + element > v.byteOffset + v.byteLength))
    return fail("reaches past its buffer");
  out.resize(a.count * static_cast<std::size_t>(width));
  for (std::size_t i = 0; i < a.count; ++i) {
    const unsigned char* p = data.data() + start + stride * i;
    for (int c = 0; c < width; ++c) {
      float f = 1;  // the alpha of a three-component colour
      if (c < have) {
        const unsigned char* q = p + static_cast<std::size_t>(c * size);
        switch (a.componentType) {
          case TINYGLTF_COMPONENT_TYPE_FLOAT:
            std::memcpy(&f, q, 4);
            break;
          case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
            f = normalized ? *q / 255.f : *q;
            break;
          case TINYGLTF_COMPONENT_TYPE_BYTE: {
            auto s = static_cast<int8_t>(*q);
            // -128 / 127 falls just below -1, so it is clamped; -128 and -127 both read as -1.
            f = normalized ? std::max(s / 127.f, -1.f) : s;
            break;
          }
          case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
            uint16_t u;
            std::memcpy(&u, q, 2);
            f = normalized ? u / 65535.f : u;
            break;
          }
          case TINYGLTF_COMPONENT_TYPE_SHORT: {
            int16_t s;
            std::memcpy(&s, q, 2);
            f = normalized ? std::max(s / 32767.f, -1.f) : s;
            break;
          }
          case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT: {
            uint32_t u;
            std::memcpy(&u, q, 4);
            f = static_cast<float>(u);
            break;
          }
          default:
            return fail("component type " + std::to_string(a.componentType) + " is not read");
        }
      }
      out[i * static_cast<std::size_t>(width) + static_cast<std::size_t>(c)] = f;
    }
  }
  return true;
}

bool readIndices(const tinygltf::Model& m, int index, std::size_t vertexCount,
                 std::vector<uint32_t>& out, const std::string& at, Fault& fault) {
  out.clear();
  if (index < 0) {  // not indexed: the vertices in order
    for (std::size_t i = 0; i < vertexCount; ++i)
      out.push_back(static_cast<uint32_t>(i));
  } else {
    if (static_cast<std::size_t>(index) >= m.accessors.size()) {
      fault = {at, "no such accessor " + std::to_string(index)};
      return false;
    }
    const tinygltf::Accessor& a = m.accessors[static_cast<std::size_t>(index)];
    if (a.type != TINYGLTF_TYPE_SCALAR ||
        (a.componentType != TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE &&
         a.componentType != TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT &&
         a.componentType != TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT)) {
      fault = {at, "indices must be unsigned integers"};
      return false;
    }
    // Integers up to 2^24 pass through a float unchanged, far more vertices than a model holds.
    std::vector<float> values;
    // The last argument keeps a byte index of 5 as 5 even where the accessor is marked normalised,
    // instead of 5 / 255.
    if (!readFloats(m, index, 1, values, at, fault, true)) return false;
    // The largest 32-bit index, 4294967295, rounds up to 4294967296 as a float and so is refused
    // here.
    for (float f : values) {
      // Checked before the cast: a value a uint32_t cannot hold has no defined conversion.
      if (!(f >= 0 && f < 4294967296.0f)) {
        fault = {at, "index " + std::to_string(f) + " is no vertex number"};
        return false;
      }
      out.push_back(static_cast<uint32_t>(f));
    }
  }
  // The numbers count within this primitive's own vertices. faceNormals looks vertices up by them
  // without a test of its own, so an index past the end has to stop here.
  for (uint32_t i : out) {
    if (i >= vertexCount) {
      fault = {at, "index " + std::to_string(i) + " past the " + std::to_string(vertexCount) +
                       " vertices"};
      return false;
    }
  }
  // This holds for unindexed primitives too: four vertices with no indices are refused.
  if (out.size() % 3 != 0) {
    fault = {at, "not whole triangles"};
    return false;
  }
  return true;
}

// Holds both models by reference, so they must outlive it. A failed call leaves what was appended
// so far in the output model, which the caller has to discard.
class Baker {
 public:
  Baker(const tinygltf::Model& m, Model& out) : m_(m), out_(out) {}

  bool node(int index, const Matrix& parent, int depth, Fault& fault) {
    const std::string at = "/nodes/" + std::to_string(index);
    // The depth limit ends a cycle: a node listed as its own child is refused on reaching depth
    // 65. An honest tree that goes as deep is refused too.
    if (index < 0 || static_cast<std::size_t>(index) >= m_.nodes.size() || depth > 64) {
      fault = {at, "no such node, or nodes in a cycle"};
      return false;
    }
    const tinygltf::Node& n = m_.nodes[static_cast<std::size_t>(index)];
    const Matrix world = multiply(parent, localMatrix(n));
    if (n.mesh >= 0 && !mesh(n.mesh, world, fault)) return false;
    for (int child : n.children) {
      if (!node(child, world, depth + 1, fault)) return false;
    }
    return true;
  }

 private:
  bool mesh(int index, const Matrix& world, Fault& fault) {
    const std::string at = "/meshes/" + std::to_string(index);
    if (static_cast<std::size_t>(index) >= m_.meshes.size()) {
      fault = {at, "no such mesh"};
      return false;
    }
    const auto& prims = m_.meshes[static_cast<std::size_t>(index)].primitives;
    for (std::size_t p = 0; p < prims.size(); ++p) {
      if (!primitive(prims[p], world, at + "/primitives/" + std::to_string(p), fault)) return false;
    }
    return true;
  }

  bool primitive(const tinygltf::Primitive& prim, const Matrix& world, const std::string& at,
                 Fault& fault) {
    if (prim.mode != TINYGLTF_MODE_TRIANGLES && prim.mode != -1) {
      fault = {at + "/mode", "only triangles are drawn"};
      return false;
    }
    auto attribute = [&](const char* name) {
      auto it = prim.attributes.find(name);
      return it == prim.attributes.end() ? -1 : it->second;
    };
    const int position = attribute("POSITION");
    if (position < 0) {
      fault = {at + "/attributes", "no POSITION"};
      return false;
    }
    std::vector<float> pos, nrm, col;
    const std::string attrs = at + "/attributes/";
    if (!readFloats(m_, position, 3, pos, attrs + "POSITION", fault)) return false;
    const std::size_t count = pos.size() / 3;
    const int normal = attribute("NORMAL"), color = attribute("COLOR_0");
    if (normal >= 0 && !readFloats(m_, normal, 3, nrm, attrs + "NORMAL", fault)) return false;
    if (color >= 0 && !readFloats(m_, color, 4, col, attrs + "COLOR_0", fault)) return false;
    // The loop below reads all the lists with one vertex number, so a shorter one would be read
    // past its end.
    if ((normal >= 0 && nrm.size() != count * 3) || (color >= 0 && col.size() != count * 4)) {
      fault = {attrs, "attributes of different lengths"};
      return false;
    }
    std::vector<uint32_t> idx;
    if (!readIndices(m_, prim.indices, count, idx, at + "/indices", fault)) return false;

    // Stays white when there is no material or no full factor, so the vertex colour then passes
    // unchanged. A factor of 0.5 and a vertex colour of 0.5 give 0.25.
    double base[4] = {1, 1, 1, 1};
    if (prim.material >= 0) {
      if (static_cast<std::size_t>(prim.material) >= m_.materials.size()) {
        fault = {at + "/material", "no such material"};
        return false;
      }
      const auto& f = m_.materials[static_cast<std::size_t>(prim.material)]
                          .pbrMetallicRoughness.baseColorFactor;
      if (f.size() == 4) std::copy(f.begin(), f.end(), base);
    }

    // Indices in the file start at 0 for each primitive. With 24 vertices already baked, first is
    // 24 and this primitive's index 2 is stored as 26.
    const auto first = static_cast<uint32_t>(out_.vertices.size());
    for (std::size_t i = 0; i < count; ++i) {
      ModelVertex v{};
      const float* p = &pos[i * 3];
      for (int r = 0; r < 3; ++r) {
        v.position[r] = static_cast<float>(world[r] * p[0] + world[4 + r] * p[1] +
                                           world[8 + r] * p[2] + world[12 + r]);
      }
      if (!nrm.empty()) normalOf(world, &nrm[i * 3], v.normal);
      for (int c = 0; c < 4; ++c) {
        const double vc = col.empty() ? 1.0 : col[i * 4 + static_cast<std::size_t>(c)];
        v.color[c] = static_cast<float>(base[c] * vc);
      }
      out_.vertices.push_back(v);
    }
    for (uint32_t i : idx)
      out_.indices.push_back(first + i);
    // This has to come last: it needs the vertices in out_ with their transformed positions, and
    // it takes the unshifted indices, adding first itself.
    if (nrm.empty()) faceNormals(first, idx);
    return true;
  }

  // Normals turn with the cofactor of the transform's 3 x 3, which holds under any scale.
  static void normalOf(const Matrix& w, const float* n, float* out) {
    auto at = [&](int row, int col) { return w[col * 4 + row]; };
    double c[3][3];
    for (int i = 0; i < 3; ++i) {
      for (int j = 0; j < 3; ++j) {
        // Taking the next two rows and columns in a cycle gives each cofactor its sign. With x
        // scaled by 2 the diagonal is 1, 2, 2, so the normal (1, 1, 0) turns to (1, 2, 0) before
        // it is brought to length 1.
        const int i1 = (i + 1) % 3, i2 = (i + 2) % 3, j1 = (j + 1) % 3, j2 = (j + 2) % 3;
        c[i][j] = at(i1, j1) * at(i2, j2) - at(i1, j2) * at(i2, j1);
      }
    }
    double r[3];
    for (int i = 0; i < 3; ++i)
      r[i] = c[i][0] * n[0] + c[i][1] * n[1] + c[i][2] * n[2];
    const double len = std::sqrt(r[0] * r[0] + r[1] * r[1] + r[2] * r[2]);
    for (int i = 0; i < 3; ++i)
      out[i] = len > 0 ? static_cast<float>(r[i] / len) : 0.f;
  }

  // For a primitive that brings no normals: each vertex gets the sum of its faces' normals.
  void faceNormals(uint32_t first, const std::vector<uint32_t>& idx) {
    auto& vs = out_.vertices;
    for (std::size_t t = 0; t + 2 < idx.size(); t += 3) {
      ModelVertex* v[3] = {&vs[first + idx[t]], &vs[first + idx[t + 1]], &vs[first + idx[t + 2]]};
      Vec3 a{v[0]->position[0], v[0]->position[1], v[0]->position[2]};
      Vec3 b{v[1]->position[0], v[1]->position[1], v[1]->position[2]};
      Vec3 c{v[2]->position[0], v[2]->position[1], v[2]->position[2]};
      // The cross product is left at its full length, twice the triangle's area, so larger faces
      // weigh more. Corners (0, 0, 0), (2, 0, 0) and (0, 2, 0) add (0, 0, 4) to each vertex, for
      // an area of 2.
      Vec3 n = cross(b - a, c - a);
      for (ModelVertex* x : v) {
        x->normal[0] += n.x, x->normal[1] += n.y, x->normal[2] += n.z;
      }
    }
    // Works to the end of the list, which is right only while this primitive's vertices are the
    // last ones appended.
    for (std::size_t i = first; i < vs.size(); ++i) {
      Vec3 n = Vec3{vs[i].normal[0], vs[i].normal[1], vs[i].normal[2]}.normalized();
      vs[i].normal[0] = n.x, vs[i].normal[1] = n.y, vs[i].normal[2] = n.z;
    }
  }

  const tinygltf::Model& m_;
  Model& out_;
};

}  // namespace

std::unique_ptr<Model> readModel(const std::filesystem::path& file, std::string& error) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) {
    error = "no such model file: " + file.string();
    return nullptr;
  }
  tinygltf::TinyGLTF reader;
  tinygltf::Model gltf;
  std::string err, warn;
  if (!reader.LoadBinaryFromFile(&gltf, &err, &warn, file.string())) {
    error = file.string() + ": not a glTF binary file: " + (err.empty() ? warn : err);
    return nullptr;
  }
  auto model = std::make_unique<Model>();
  Baker baker(gltf, *model);
  Fault fault;
  if (gltf.scenes.empty()) fault = {"/scenes", "no scene"};
  // tinygltf leaves defaultScene at -1 when the file names none; the first scene is used then.
  const std::size_t scene =
      gltf.defaultScene >= 0 ? static_cast<std::size_t>(gltf.defaultScene) : 0;
  if (fault.message.empty() && scene >= gltf.scenes.size())
    fault = {"/scene", "no such scene " + std::to_string(scene)};
  if (fault.message.empty()) {
    for (int root : gltf.scenes[scene].nodes) {
      if (!baker.node(root, kIdentity, 0, fault)) break;
    }
  }
  // Past this test the model has at least one triangle, so the loop below has vertices to take the
  // bounds from.
  if (fault.message.empty() && model->indices.empty()) fault = {"/meshes", "no triangles"};
  if (!fault.message.empty()) {
    error = file.string() + ":" + fault.pointer + ": " + fault.message;
    return nullptr;
  }
  const float inf = std::numeric_limits<float>::infinity();
  model->boundsMin = {inf, inf, inf};
  model->boundsMax = {-inf, -inf, -inf};
  for (const ModelVertex& v : model->vertices) {
    Vec3 p{v.position[0], v.position[1], v.position[2]};
    model->boundsMin = {std::min(model->boundsMin.x, p.x), std::min(model->boundsMin.y, p.y),
                        std::min(model->boundsMin.z, p.z)};
    model->boundsMax = {std::max(model->boundsMax.x, p.x), std::max(model->boundsMax.y, p.y),
                        std::max(model->boundsMax.z, p.z)};
  }
  return model;
}

ModelLibrary& ModelLibrary::of(const std::filesystem::path& folder) {
  // The key is the path as it is spelled, so two spellings of one folder get two libraries, each
  // reading its models anew.
  static std::map<std::filesystem::path, std::unique_ptr<ModelLibrary>> libraries;
  std::unique_ptr<ModelLibrary>& lib = libraries[folder];
  if (!lib) lib.reset(new ModelLibrary(folder));
  return *lib;
}

ModelLibrary& ModelLibrary::ofAssets(const std::filesystem::path& assetsDir) {
  return of(assetsDir / "models");
}

// The returned pointer stays good for the life of the library, as entries are never removed and
// each model sits behind its own pointer.
const Model* ModelLibrary::find(const std::string& name, std::string* error) {
  auto it = entries_.find(name);
  if (it == entries_.end()) {
    Entry e;
    // A separator or a leading dot could lead out of the folder or into a subfolder such as lod/,
    // so names with them never reach the disk.
    if (name.empty() || name.find_first_of("/\\") != std::string::npos || name[0] == '.') {
      e.error = "a model is named by its file in models/, without \".glb\": " + name;
    } else {
      e.model = readModel(folder_ / (name + ".glb"), e.error);
      if (e.model) {
        e.model->name = name;
        // Numbers go to successful reads only, which keeps them dense. The first model takes 0 and
        // its lower detail, if read, 1; the next model then takes 2. The name has to be set before
        // readLowerDetail, which builds its path from it.
        e.model->index = nextIndex_++;
        readLowerDetail(*e.model);
      } else {
        Log::warning("model " + name +
                     " cannot be read, renderers naming it draw their shape: " + e.error);
      }
    }
    it = entries_.emplace(name, std::move(e)).first;
  }
  if (error) *error = it->second.error;
  return it->second.model.get();
}

void ModelLibrary::readLowerDetail(Model& model) {
  const std::filesystem::path file = folder_ / "lod" / (model.name + ".glb");
  std::error_code ec;
  if (!std::filesystem::exists(file, ec)) return;
  std::string error;
  model.lowerDetail = readModel(file, error);
  if (!model.lowerDetail) {
    Log::warning("model " + model.name +
                 "'s lower detail cannot be read, it is drawn in full: " + error);
    return;
  }
  model.lowerDetail->name = model.name + " (lower detail)";
  model.lowerDetail->index = nextIndex_++;
}

std::string checkModelName(const std::filesystem::path& assetsDir, const std::string& name) {
  // An empty name is accepted here, though find would refuse it. Any other name is read now if it
  // was not before, so a later find gets the stored result.
  if (name.empty()) return "";
  std::string error;
  ModelLibrary::ofAssets(assetsDir).find(name, &error);
  return error;
}

}  // namespace gw
