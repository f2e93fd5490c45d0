// What the page's script can ask the game, for a test driving the page as a player would: where
// a widget is drawn (to tap it), whether an object is active and where it is, a reflected value
// as the input scripts' checks read it, the steering the active vehicle takes, the active scene
// and a stored preference. They read the game's own state and change nothing.
#include <emscripten.h>

#include <cmath>
#include <cstdio>
#include <optional>
#include <string>

#include "platform/inspect.h"

#include "platform/prefs.h"
#include "platform/runtime.h"
#include "platform/scene.h"
#include "platform/ui/layout.h"
#include "platform/vehicles/vehicle_controller.h"
#include "platform/vehicles/vehicles.h"

namespace {

gw::Runtime* runtime() {
  return gw::Runtime::exists() ? &gw::Runtime::current() : nullptr;
}

gw::Scene* activeScene() {
  gw::Runtime* rt = runtime();
  return rt ? rt->activeScene() : nullptr;
}

}  // namespace

extern "C" {

// The active scene's name; empty before the first scene.
EMSCRIPTEN_KEEPALIVE const char* gw_scene() {
  static std::string name;
  gw::Scene* scene = activeScene();
  name = scene ? scene->name() : "";
  return name.c_str();
}

// 1 when the object at `path` is active in the hierarchy, 0 when not, -1 when there is none.
EMSCRIPTEN_KEEPALIVE int gw_active(const char* path) {
  gw::Scene* scene = activeScene();
  gw::GameObject* obj = scene ? scene->find(path) : nullptr;
  if (!obj) return -1;
  return obj->activeInHierarchy() ? 1 : 0;
}

// "x y width height" of where the object at `path` is drawn, in CSS pixels of a screen of
// width x height; empty when it is not on screen.
EMSCRIPTEN_KEEPALIVE const char* gw_rect(const char* path, double width, double height) {
  static std::string text;
  text.clear();
  gw::Scene* scene = activeScene();
  gw::GameObject* obj = scene ? scene->find(path) : nullptr;
  if (!obj) return text.c_str();
  const gw::ScreenSize screen{static_cast<float>(width), static_cast<float>(height)};
  if (std::optional<gw::ScreenRect> r = gw::screenRect(*obj, screen)) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "%g %g %g %g", r->x, r->y, r->width, r->height);
    text = buf;
  }
  return text.c_str();
}

// "x y z" of the object at `path` in the world; empty when there is none.
EMSCRIPTEN_KEEPALIVE const char* gw_position(const char* path) {
  static std::string text;
  text.clear();
  gw::Scene* scene = activeScene();
  if (gw::GameObject* obj = scene ? scene->find(path) : nullptr) {
    const gw::Vec3 p = obj->transform().position();
    char buf[96];
    std::snprintf(buf, sizeof buf, "%g %g %g", p.x, p.y, p.z);
    text = buf;
  }
  return text.c_str();
}

// The value at `field` (a dotted path such as "localEulerAngles.y") of the object at `path`'s part
// `part` (a component class or "Transform"), or of the service `path` names when it is not an
// object path, as JSON text; empty when there is no such value.
EMSCRIPTEN_KEEPALIVE const char* gw_value(const char* path, const char* part, const char* field) {
  static std::string text;
  text.clear();
  gw::Runtime* rt = runtime();
  gw::Scene* scene = activeScene();
  if (!rt || !scene) return text.c_str();
  const gw::ClassInfo* cls = nullptr;
  void* owner = nullptr;
  if (path[0] == '/') {
    gw::GameObject* obj = scene->find(path);
    cls = gw::inspect::objectPartClass(part);
    if (obj && cls) owner = gw::inspect::partOf(*obj, *cls);
  } else if (const gw::inspect::ServiceInfo* service = gw::inspect::findService(path)) {
    cls = service->cls;
    owner = service->get(*rt);
  }
  gw::inspect::Path steps;
  if (!owner || !gw::inspect::compile(cls->type, field, steps).empty()) return text.c_str();
  gw::inspect::Reading r = gw::inspect::read(cls->type, owner, steps);
  if (r.value) text = r.value->dump();
  return text.c_str();
}

// The steering (-1..1, right positive) the active vehicle took at the last physics step; NaN
// while no vehicle is driven.
EMSCRIPTEN_KEEPALIVE double gw_steer() {
  gw::Runtime* rt = runtime();
  gw::VehicleController* v = rt ? rt->service<gw::Vehicles>().active() : nullptr;
  return v ? v->input().steer : std::nan("");
}

// The stored integer preference `key`, `def` when it is not stored.
EMSCRIPTEN_KEEPALIVE int gw_pref(const char* key, int def) {
  gw::Runtime* rt = runtime();
  return rt ? rt->prefs().getInt(key, def) : def;
}

}  // extern "C"
