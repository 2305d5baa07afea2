/*
 * Holds the OpenGL work around a presenter's drawing: reading versions, building shader programs
 * and guarding state. The version string decides which "#version" line shaders get, and
 * BuildProgram compiles and links the sources, releasing its objects on failure. StateGuard
 * brackets a draw, saving state when constructed and restoring it when destroyed. All but the
 * plain size check need a current context.
 */
#include "display/gl_util.h"

#include <cstdio>
#include <vector>

namespace vavodor::gl {

namespace {

// "4.5 (Core Profile) Mesa 22.3.6", "1.30", "OpenGL ES 3.0 …": the first "major.minor" found.
Version ParseVersion(const GLubyte* text) {
  Version version;
  if (text == nullptr) {
    return version;
  }
  const char* s = reinterpret_cast<const char*>(text);
  while (*s != '\0' && (*s < '0' || *s > '9')) {
    ++s;
  }
  int major = 0;
  int minor = 0;
  // Both numbers must be read, otherwise the version stays (0, 0). The minor part is a whole
  // number: "4.5" gives 5, but "1.30" gives 30.
  if (std::sscanf(s, "%d.%d", &major, &minor) == 2) {
    version = {major, minor};
  }
  return version;
}

// On failure the message is written through error without a null check, so callers must pass a
// string.
GLuint CompileShader(GLenum kind, const std::string& source, std::string* error) {
  const GLuint shader = glCreateShader(kind);
  if (shader == 0) {
    *error = "cannot create a shader";
    return 0;
  }
  const char* text = source.c_str();
  glShaderSource(shader, 1, &text, nullptr);
  glCompileShader(shader);
  GLint ok = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok != GL_TRUE) {
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    // At least one zeroed byte is kept, so log.data() is a valid empty string even when the driver
    // has no log.
    std::vector<char> log(static_cast<size_t>(length > 1 ? length : 1), '\0');
    glGetShaderInfoLog(shader, static_cast<GLsizei>(log.size()), nullptr, log.data());
    *error = std::string(kind == GL_VERTEX_SHADER ? "vertex" : "fragment") +
             " shader does not compile: " + log.data();
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

}  // namespace

void ClearErrors() {
  // Bounded: a context that is lost can report an error for ever.
  for (int i = 0; i < 32 && glGetError() != GL_NO_ERROR; ++i) {
  }
}

Version ContextVersion() {
  return ParseVersion(glGetString(GL_VERSION));
}

Version ShadingLanguageVersion() {
  return ParseVersion(glGetString(GL_SHADING_LANGUAGE_VERSION));
}

// GLSL minor versions have two digits, hence 30: "3.30" passes, while "1.50" or an unreadable
// version (0, 0) gets 130. The line ends in a newline, so source text can follow directly.
std::string ShaderVersionLine() {
  const Version glsl = ShadingLanguageVersion();
  const bool has330 = glsl.major > 3 || (glsl.major == 3 && glsl.minor >= 30);
  return has330 ? "#version 330 core\n" : "#version 130\n";
}

GLuint BuildProgram(const std::string& vertexSource, const std::string& fragmentSource,
                    std::string* error) {
  const GLuint vertex = CompileShader(GL_VERTEX_SHADER, vertexSource, error);
  if (vertex == 0) {
    return 0;
  }
  const GLuint fragment = CompileShader(GL_FRAGMENT_SHADER, fragmentSource, error);
  if (fragment == 0) {
    glDeleteShader(vertex);
    return 0;
  }
  const GLuint program = glCreateProgram();
  glAttachShader(program, vertex);
  glAttachShader(program, fragment);
  // The binding takes effect at link time, so it must come before glLinkProgram.
  glBindFragDataLocation(program, 0, "fragColor");
  glLinkProgram(program);
  // Attached shaders are only marked for deletion here; they go when the program is deleted.
  glDeleteShader(vertex);
  glDeleteShader(fragment);
  GLint ok = GL_FALSE;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (ok != GL_TRUE) {
    GLint length = 0;
    glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
    std::vector<char> log(static_cast<size_t>(length > 1 ? length : 1), '\0');
    glGetProgramInfoLog(program, static_cast<GLsizei>(log.size()), nullptr, log.data());
    *error = std::string("shader program does not link: ") + log.data();
    glDeleteProgram(program);
    return 0;
  }
  return program;
}

// The initialisers read the switches before the body turns them off. The viewport is saved but
// left unchanged for the caller to set.
StateGuard::StateGuard()
    : blend(glIsEnabled(GL_BLEND)),
      scissor(glIsEnabled(GL_SCISSOR_TEST)),
      depth(glIsEnabled(GL_DEPTH_TEST)),
      cull(glIsEnabled(GL_CULL_FACE)) {
  glGetIntegerv(GL_VIEWPORT, viewport);
  glDisable(GL_BLEND);
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
}

namespace {
void Restore(GLenum cap, GLboolean on) {
  if (on) {
    glEnable(cap);
  } else {
    glDisable(cap);
  }
}
}  // namespace

// The same context must still be current here, or the saved state would go to another one.
StateGuard::~StateGuard() {
  Restore(GL_BLEND, blend);
  Restore(GL_SCISSOR_TEST, scissor);
  Restore(GL_DEPTH_TEST, depth);
  Restore(GL_CULL_FACE, cull);
  glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
}

// Checks sizes only; a rectangle positioned outside the drawable still passes.
bool Drawable(const PresentRect& source, const PresentRect& dest, int32_t drawableWidth,
              int32_t drawableHeight) {
  return source.width > 0 && source.height > 0 && dest.width > 0 && dest.height > 0 &&
         drawableWidth > 0 && drawableHeight > 0;
}

}  // namespace vavodor::gl
