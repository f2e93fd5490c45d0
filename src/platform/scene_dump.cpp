/*
 * Turns a scene into a JSON tree and prints that tree as indented text. dumpScene gathers the
 * assets, then calls object() on each top-level object, which recurses through the children;
 * write() then walks the finished tree and chooses the line breaks.
 */
#include "platform/scene_dump.h"

#include "platform/reflect_json.h"

namespace gw {
namespace {

using Json = ReflectedJson;

Json object(const GameObject& o) {
  Json j = Json::object();
  j["name"] = o.name();
  j["tag"] = o.tag();
  j["active"] = o.activeSelf();
  const Transform& t = o.transform();
  j["position"] = vectorToJson(t.localPosition());
  j["rotation"] = vectorToJson(t.localEulerAngles());
  j["scale"] = vectorToJson(t.localScale());
  Json components = Json::array();
  for (const auto& c : o.components()) {
    Json cj = Json::object();
    cj["type"] = c->className();
    cj["enabled"] = c->enabled();
    // Field accessors take the owner as mutable storage; the dump only reads through them.
    Json values = fieldsToJson(c->classInfo().type, erase(const_cast<Component&>(*c)));
    // Merged beside "type" and "enabled"; a reflected field with either name would replace that
    // entry.
    cj.update(values);
    components.push_back(std::move(cj));
  }
  j["components"] = std::move(components);
  Json children = Json::array();
  for (const auto& child : o.children()) {
    // Destruction is deferred to the end of the frame, so a destroyed object can still hang in the
    // tree. Skipping it leaves out its whole subtree.
    if (!child->isDestroyed()) children.push_back(object(*child));
  }
  j["children"] = std::move(children);
  return j;
}

// Looks one level deep: [1, 2] is flat, [[1, 2]] is not, and an empty array is.
bool isFlat(const Json& array) {
  for (const Json& e : array) {
    if (e.is_structured()) return false;
  }
  return true;
}

// Objects and lists of structured values one entry a line; short flat lists on one line.
void write(const Json& v, int indent, std::string& out) {
  // Entries sit two spaces deeper than the closing bracket: at indent 2 they start at column 4 and
  // the bracket at column 2. The opening bracket gets no padding, as the caller has already begun
  // its line.
  const std::string pad(static_cast<std::size_t>(indent) + 2, ' ');
  if (v.is_object() && !v.empty()) {
    out += "{\n";
    bool first = true;
    for (auto it = v.begin(); it != v.end(); ++it) {
      out += first ? "" : ",\n";
      first = false;
      // Dumping the key as a JSON string gives it quotes and escapes.
      out += pad + Json(it.key()).dump() + ": ";
      write(it.value(), indent + 2, out);
    }
    out += "\n" + std::string(static_cast<std::size_t>(indent), ' ') + "}";
  } else if (v.is_array() && !v.empty() && !isFlat(v)) {
    out += "[\n";
    for (std::size_t i = 0; i < v.size(); ++i) {
      out += i ? ",\n" : "";
      out += pad;
      write(v[i], indent + 2, out);
    }
    out += "\n" + std::string(static_cast<std::size_t>(indent), ' ') + "]";
  } else if (v.is_array()) {
    // An empty array ends up here as "[]"; an empty object falls through to the plain dump below.
    out += "[";
    for (std::size_t i = 0; i < v.size(); ++i)
      out += (i ? ", " : "") + v[i].dump();
    out += "]";
  } else {
    out += v.dump();
  }
}

}  // namespace

std::string dumpScene(const Scene& scene) {
  Json j = Json::object();
  j["scene"] = scene.name();
  Json assets = Json::array();
  for (const auto& a : scene.assets()) {
    Json aj = Json::object();
    aj["type"] = a->classInfo().name;
    aj["name"] = a->name();
    aj.update(fieldsToJson(a->classInfo().type, erase(const_cast<Asset&>(*a))));
    assets.push_back(std::move(aj));
  }
  j["assets"] = std::move(assets);
  Json objects = Json::array();
  // Starts at the hidden root's children, so the root itself is never printed.
  for (const auto& o : scene.root().children()) {
    if (!o->isDestroyed()) objects.push_back(object(*o));
  }
  j["objects"] = std::move(objects);
  std::string out;
  write(j, 0, out);
  out += "\n";
  return out;
}

}  // namespace gw
