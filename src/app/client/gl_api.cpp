/*
 * Defines one null pointer per entry of GW_GL_FUNCTIONS and fills them through the host's lookup;
 * calls through gw::gl need a load that returned true.
 */
#include "app/client/gl_api.h"

namespace gw::gl {
namespace {

Dialect gDialect = Dialect::kCore33;

}  // namespace

#define GW_GL_DEFINE(type, name) type name = nullptr;
GW_GL_FUNCTIONS(GW_GL_DEFINE)
#undef GW_GL_DEFINE

bool load(void* (*lookup)(const char* name), Dialect dialect, std::string& error) {
  // Stored before the lookups, so it changes even when load fails.
  gDialect = dialect;
#define GW_GL_LOAD(type, name)                        \
  name = reinterpret_cast<type>(lookup("gl" #name));  \
  if (!name) {                                        \
    error = "OpenGL function gl" #name " is missing"; \
    return false;                                     \
  }
  GW_GL_FUNCTIONS(GW_GL_LOAD)
#undef GW_GL_LOAD
  return true;
}

Dialect dialect() {
  return gDialect;
}

}  // namespace gw::gl
