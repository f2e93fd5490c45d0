#include "app/state_digest.h"

#include <cstdio>
#include <cstring>
#include <string_view>
#include <variant>

#include "platform/prefs.h"
#include "platform/reflect_json.h"
#include "platform/runtime.h"
#include "platform/scene.h"

namespace gw {
namespace {

// FNV-1a: small, and the same on every machine and build.
class Hasher {
 public:
  void bytes(const void* data, std::size_t n) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < n; ++i) {
      h_ ^= p[i];
      h_ *= 0x100000001b3ull;
    }
  }
  // Texts end in a zero byte, so "ab" + "c" and "a" + "bc" differ.
  void text(std::string_view s) {
    bytes(s.data(), s.size());
    bytes("", 1);
  }
  void flag(bool b) {
    const unsigned char c = b ? 1 : 0;
    bytes(&c, 1);
  }
  // Low byte first, whatever the machine's byte order.
  void word(uint32_t w) {
    const unsigned char b[4] = {static_cast<unsigned char>(w), static_cast<unsigned char>(w >> 8),
                                static_cast<unsigned char>(w >> 16),
                                static_cast<unsigned char>(w >> 24)};
    bytes(b, sizeof b);
  }
  // By bit pattern: the digest tells apart values that print alike.
  void number(float f) {
    uint32_t bits = 0;
    std::memcpy(&bits, &f, sizeof bits);
    word(bits);
  }
  void vec(Vec3 v) {
    number(v.x);
    number(v.y);
    number(v.z);
  }
  // Every reflected field but those that follow the wall clock. Floats print as the shortest
  // text that reads back as the same float, so the text is exact.
  void fields(const TypeDesc& type, void* owner) {
    for (const FieldDesc& f : type.fields) {
      if (f.wallClock()) continue;
      text(f.name);
      text(valueToJson(*f.type, f.access(owner)).dump());
    }
  }
  uint64_t value() const { return h_; }

 private:
  uint64_t h_ = 0xcbf29ce484222325ull;
};

}  // namespace

uint64_t stateDigest(Runtime& rt) {
  Hasher h;
  if (Scene* scene = rt.activeScene()) {
    h.text(scene->name());
    scene->forEachObject([&](GameObject& obj) {
      h.text(obj.path());
      h.flag(obj.activeSelf());
      const Transform& t = obj.transform();
      h.vec(t.localPosition());
      const Quat q = t.localRotation();
      h.number(q.x);
      h.number(q.y);
      h.number(q.z);
      h.number(q.w);
      h.vec(t.localScale());
      for (const auto& c : obj.components()) {
        h.text(c->classInfo().name);
        h.flag(c->enabled());
        h.fields(c->classInfo().type, erase(*c));
      }
    });
    for (const auto& a : scene->assets()) {
      h.text(a->name());
      h.fields(a->classInfo().type, erase(*a));
    }
  }
  for (const auto& [key, value] : rt.prefs().values()) {
    h.text(key);
    if (const auto* i = std::get_if<int32_t>(&value)) {
      h.text("int");
      h.word(static_cast<uint32_t>(*i));
    } else {
      h.text("float");
      h.number(std::get<float>(value));
    }
  }
  return h.value();
}

std::string digestText(uint64_t digest) {
  char buf[17];
  std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(digest));
  return buf;
}

}  // namespace gw
