// The OpenGL pieces the two presenters share: the GL headers (core entry points come straight
// from libGL), shader building, and the state a presenter changes and gives back. Internal to
// the presenter library.
#pragma once

#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>

#include <cstdint>
#include <string>

#include "display/presenter.h"

namespace vavodor::gl {

// The context's version, (0, 0) when it cannot be told.
struct Version {
  int32_t major = 0;
  int32_t minor = 0;
};
Version ContextVersion();
Version ShadingLanguageVersion();

// Forgets errors left by earlier calls, so that the next glGetError speaks of what follows.
void ClearErrors();

// The "#version" line for the context: 330 core where GLSL 3.30 exists, else 130.
std::string ShaderVersionLine();

// Compiles and links a program of the two sources; 0 with the compiler's log in *error.
GLuint BuildProgram(const std::string& vertexSource, const std::string& fragmentSource,
                    std::string* error);

// Switches off the tests that would clip or blend the frame and gives back their previous
// state, with the viewport, on destruction.
class StateGuard {
 public:
  StateGuard();
  ~StateGuard();
  StateGuard(const StateGuard&) = delete;
  StateGuard& operator=(const StateGuard&) = delete;

 private:
  GLboolean blend, scissor, depth, cull;
  GLint viewport[4];
};

// The destination clipped to nothing when empty: false when there is nothing to draw.
bool Drawable(const PresentRect& source, const PresentRect& dest, int32_t drawableWidth,
              int32_t drawableHeight);

}  // namespace vavodor::gl
