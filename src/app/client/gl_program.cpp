/*
 * Builds a GLSL program from two sources: compile makes each stage and adapts its version line to
 * the loaded dialect, then buildProgram links them and hands the program to the caller to delete.
 * A current context and a successful gl::load must come first.
 */
#include "app/client/gl_program.h"

#include <string_view>

namespace gw::client {
namespace {

constexpr std::string_view kCoreVersion = "#version 330 core\n";
constexpr std::string_view kEs3Version =
    "#version 300 es\nprecision highp float;\nprecision highp int;\n"
    "precision highp sampler2D;\n";

GLuint compile(GLenum stage, const char* source, std::string& log) {
  std::string text = source;
  // Only a source starting with exactly kCoreVersion is rewritten; GLSL wants #version ahead of
  // everything else, so the replacement happens in place at the front.
  if (gl::dialect() == gl::Dialect::kEs3 && text.starts_with(kCoreVersion))
    text.replace(0, kCoreVersion.size(), kEs3Version);
  const char* sourceText = text.c_str();
  GLuint s = gl::CreateShader(stage);
  gl::ShaderSource(s, 1, &sourceText, nullptr);
  gl::CompileShader(s);
  GLint ok = 0;
  gl::GetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char buf[2048];
    gl::GetShaderInfoLog(s, sizeof buf, nullptr, buf);
    log = buf;
    gl::DeleteShader(s);
    return 0;
  }
  return s;
}

}  // namespace

GLuint buildProgram(const char* name, const char* vertexSource, const char* fragmentSource,
                    std::string& error) {
  std::string log;
  GLuint vs = compile(GL_VERTEX_SHADER, vertexSource, log);
  if (!vs) {
    error = std::string(name) + " vertex shader: " + log;
    return 0;
  }
  GLuint fs = compile(GL_FRAGMENT_SHADER, fragmentSource, log);
  if (!fs) {
    // No program owns the vertex shader yet, so it is deleted by hand.
    gl::DeleteShader(vs);
    error = std::string(name) + " fragment shader: " + log;
    return 0;
  }
  GLuint p = gl::CreateProgram();
  gl::AttachShader(p, vs);
  gl::AttachShader(p, fs);
  gl::LinkProgram(p);
  // GL keeps a deleted shader alive while it is attached, so from here deleting the program frees
  // both stages.
  gl::DeleteShader(vs);
  gl::DeleteShader(fs);
  GLint ok = 0;
  gl::GetProgramiv(p, GL_LINK_STATUS, &ok);
  if (!ok) {
    char buf[2048];
    gl::GetProgramInfoLog(p, sizeof buf, nullptr, buf);
    error = std::string(name) + " link: " + buf;
    gl::DeleteProgram(p);
    return 0;
  }
  return p;
}

}  // namespace gw::client
