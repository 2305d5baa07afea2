// The accelerated presenter: the frame's indices go to the GPU as they are, one byte a pixel,
// and a fragment shader looks each one up in a 256 × 1 palette texture while the quad stretches
// the frame with nearest-neighbour sampling. Either row order uploads as it lies in memory; the
// texture coordinates take care of which row is the top.
#include <array>
#include <cstring>
#include <string>

#include "display/gl_util.h"
#include "display/presenter_gl.h"

namespace vavodor {

namespace {

// The quad is drawn from gl_VertexID alone (no vertex buffer): corners (0,0) (1,0) (0,1) (1,1)
// of the destination, top-left first.
constexpr const char* kVertexShader = R"(
uniform vec4 destRect;    // normalised device coordinates: left, top, right, bottom
uniform vec4 sourceRect;  // texture coordinates at the same four edges
out vec2 uv;
void main() {
  vec2 corner = vec2(float(gl_VertexID & 1), float(gl_VertexID >> 1));
  gl_Position = vec4(mix(destRect.x, destRect.z, corner.x), mix(destRect.y, destRect.w, corner.y),
                     0.0, 1.0);
  uv = vec2(mix(sourceRect.x, sourceRect.z, corner.x), mix(sourceRect.y, sourceRect.w, corner.y));
}
)";

constexpr const char* kFragmentShader = R"(
uniform sampler2D frame;    // one 8-bit palette index a texel
uniform sampler2D palette;  // 256 x 1 colours
in vec2 uv;
out vec4 fragColor;
void main() {
  int index = int(texture(frame, uv).r * 255.0 + 0.5);
  fragColor = texelFetch(palette, ivec2(index, 0), 0);
}
)";

void NearestTexture(GLuint texture) {
  glBindTexture(GL_TEXTURE_2D, texture);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

class AcceleratedPresenter : public Presenter {
 public:
  ~AcceleratedPresenter() override {
    glDeleteProgram(program);
    const GLuint textures[2] = {frameTexture, paletteTexture};
    glDeleteTextures(2, textures);
    glDeleteVertexArrays(1, &vertexArray);
  }

  bool Start(std::string* error) {
    gl::ClearErrors();
    const std::string version = gl::ShaderVersionLine();
    program = gl::BuildProgram(version + kVertexShader, version + kFragmentShader, error);
    if (program == 0) {
      return false;
    }
    destRectAt = glGetUniformLocation(program, "destRect");
    sourceRectAt = glGetUniformLocation(program, "sourceRect");
    glUseProgram(program);
    glUniform1i(glGetUniformLocation(program, "frame"), 0);
    glUniform1i(glGetUniformLocation(program, "palette"), 1);
    glUseProgram(0);

    glGenVertexArrays(1, &vertexArray);
    glGenTextures(1, &frameTexture);
    glGenTextures(1, &paletteTexture);
    // Opaque black until the first palette arrives.
    for (int32_t i = 0; i < 256; ++i) {
      paletteRgba[i * 4 + 3] = 255;
    }
    NearestTexture(paletteTexture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 256, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 paletteRgba.data());
    NearestTexture(frameTexture);
    // A one-channel 8-bit texture is what the path rests on: see that the context takes it.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, 4, 1, 0, GL_RED, GL_UNSIGNED_BYTE, nullptr);
    glBindTexture(GL_TEXTURE_2D, 0);
    const GLenum failure = glGetError();
    if (failure != GL_NO_ERROR) {
      *error =
          "the palette lookup textures cannot be made (GL error " + std::to_string(failure) + ")";
      return false;
    }
    return true;
  }

  bool IsAccelerated() const override { return true; }

  void SetPalette(const uint8_t* rgbTriples) override {
    std::array<uint8_t, 1024> rgba{};
    for (int32_t i = 0; i < 256; ++i) {
      rgba[i * 4] = rgbTriples[i * 3];
      rgba[i * 4 + 1] = rgbTriples[i * 3 + 1];
      rgba[i * 4 + 2] = rgbTriples[i * 3 + 2];
      rgba[i * 4 + 3] = 255;
    }
    // The surface hands over its palette with every frame; it rarely changes.
    if (rgba == paletteRgba) {
      return;
    }
    paletteRgba = rgba;
    glBindTexture(GL_TEXTURE_2D, paletteTexture);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 256, 1, GL_RGBA, GL_UNSIGNED_BYTE, paletteRgba.data());
    glBindTexture(GL_TEXTURE_2D, 0);
  }

  void UploadFrame(const uint8_t* indices, int32_t width, int32_t height, int32_t stride,
                   int32_t rowOrder) override {
    if (width <= 0 || height <= 0) {
      return;
    }
    glBindTexture(GL_TEXTURE_2D, frameTexture);
    if (width != frameWidth || height != frameHeight) {
      glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, width, height, 0, GL_RED, GL_UNSIGNED_BYTE, nullptr);
      frameWidth = width;
      frameHeight = height;
    }
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, stride);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, width, height, GL_RED, GL_UNSIGNED_BYTE, indices);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glBindTexture(GL_TEXTURE_2D, 0);
    frameRowOrder = rowOrder;
  }

  void Present(const PresentRect& source, const PresentRect& dest, int32_t drawableWidth,
               int32_t drawableHeight) override {
    if (frameWidth == 0 || !gl::Drawable(source, dest, drawableWidth, drawableHeight)) {
      return;
    }
    gl::StateGuard guard;
    glViewport(0, 0, drawableWidth, drawableHeight);
    glUseProgram(program);
    const float w = static_cast<float>(drawableWidth);
    const float h = static_cast<float>(drawableHeight);
    glUniform4f(destRectAt, 2.0f * dest.x / w - 1.0f, 1.0f - 2.0f * dest.y / h,
                2.0f * (dest.x + dest.width) / w - 1.0f, 1.0f - 2.0f * (dest.y + dest.height) / h);
    // Texture row 0 is memory row 0: the top row of a top-down frame, the bottom row of a
    // bottom-up one.
    const float fw = static_cast<float>(frameWidth);
    const float fh = static_cast<float>(frameHeight);
    float top = source.y / fh;
    float bottom = (source.y + source.height) / fh;
    if (frameRowOrder != kTopDown) {
      top = 1.0f - top;
      bottom = 1.0f - bottom;
    }
    glUniform4f(sourceRectAt, source.x / fw, top, (source.x + source.width) / fw, bottom);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, paletteTexture);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, frameTexture);
    glBindVertexArray(vertexArray);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    glBindVertexArray(0);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, 0);
    glUseProgram(0);
  }

 private:
  GLuint program = 0;
  GLuint vertexArray = 0;
  GLuint frameTexture = 0;
  GLuint paletteTexture = 0;
  GLint destRectAt = -1;
  GLint sourceRectAt = -1;
  int32_t frameWidth = 0;
  int32_t frameHeight = 0;
  int32_t frameRowOrder = kTopDown;
  std::array<uint8_t, 1024> paletteRgba{};
};

}  // namespace

bool SoftwareRenderer() {
  const GLubyte* name = glGetString(GL_RENDERER);
  if (name == nullptr) {
    return false;
  }
  const std::string renderer = reinterpret_cast<const char*>(name);
  for (const char* software :
       {"llvmpipe", "softpipe", "swrast", "Software Rasterizer", "SwiftShader"}) {
    if (renderer.find(software) != std::string::npos) {
      return true;
    }
  }
  return false;
}

bool GpuPathAvailable() {
  const gl::Version version = gl::ContextVersion();
  const gl::Version glsl = gl::ShadingLanguageVersion();
  const bool capable =
      version.major >= 3 && (glsl.major > 1 || (glsl.major == 1 && glsl.minor >= 30));
  // A rasteriser that runs on the CPU spends several ns a pixel on the shader's two lookups,
  // more than rendering the frame costs; there the CPU conversion is the faster path.
  return capable && !SoftwareRenderer();
}

std::unique_ptr<Presenter> CreateAcceleratedPresenter(std::string* error) {
  std::string reason;
  auto presenter = std::make_unique<AcceleratedPresenter>();
  if (!presenter->Start(&reason)) {
    if (error != nullptr) {
      *error = "accelerated presentation: " + reason;
    }
    return nullptr;
  }
  return presenter;
}

}  // namespace vavodor
