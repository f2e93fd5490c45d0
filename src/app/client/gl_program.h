// Compiling and linking GLSL programs, with the driver's log in the error text.
#pragma once

#include <string>

#include "app/client/gl_api.h"

namespace gw::client {

// 0 on failure, with `error` naming the stage and the driver's log.
GLuint buildProgram(const char* name, const char* vertexSource, const char* fragmentSource,
                    std::string& error);

}  // namespace gw::client
