/*
 * Expands one function list twice, first into null pointers and then into lookups that stop at the
 * first name SDL cannot resolve, leaving the pointers after it untouched.
 */
#include "app/client/gl_api.h"

#include <SDL.h>

namespace gw::gl {

#define GW_GL_DEFINE(type, name) type name = nullptr;
GW_GL_FUNCTIONS(GW_GL_DEFINE)
#undef GW_GL_DEFINE

bool load(std::string& error) {
// For Clear, "gl" #name joins into the lookup string "glClear".
#define GW_GL_LOAD(type, name)                                      \
  name = reinterpret_cast<type>(SDL_GL_GetProcAddress("gl" #name)); \
  if (!name) {                                                      \
    error = "OpenGL function gl" #name " is missing";               \
    return false;                                                   \
  }
  GW_GL_FUNCTIONS(GW_GL_LOAD)
#undef GW_GL_LOAD
  return true;
}

}  // namespace gw::gl
