#include "body_converter.h"

#include <tiny_obj_loader.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <sstream>
#include <string>

#include "data/little_endian.h"

namespace vavodor::world {

namespace {

using Corner = std::array<int64_t, 3>;

// The line of each face ("f ..." line) of the file, in order, so messages can name it.
std::vector<int32_t> FaceLines(const std::filesystem::path& path) {
  std::vector<int32_t> lines;
  std::ifstream in(path);
  std::string line;
  for (int32_t number = 1; std::getline(in, line); ++number) {
    const size_t start = line.find_first_not_of(" \t");
    if (start != std::string::npos && line.compare(start, 2, "f ") == 0)
      lines.push_back(number);
  }
  return lines;
}

// Whole units where the coordinate has a whole value, else as it stands ("inf", "nan", 1e+30).
std::string CoordinateText(double c) {
  if (std::fabs(c) < 1e15)
    return std::to_string(std::llround(c));
  std::ostringstream text;
  text << c;
  return text.str();
}

// The OBJ text with every vertex-weight line ("vw", a tinyobj extension bodies have no use for)
// blanked with spaces, so that lines keep their numbers: the parser converts a weight line's
// joint numbers to int unchecked, which for a huge number has no defined result. Lines end at
// CR, LF or CR LF, as the parser splits them.
bool ReadObjText(const std::filesystem::path& path, std::string& text) {
  std::ifstream in(path, std::ios::binary);
  if (!in)
    return false;
  std::ostringstream whole;
  whole << in.rdbuf();
  if (in.bad())
    return false;
  text = whole.str();
  for (size_t start = 0; start < text.size();) {
    size_t end = text.find_first_of("\r\n", start);
    if (end == std::string::npos)
      end = text.size();
    const size_t word = text.find_first_not_of(" \t", start);
    if (word != std::string::npos && word + 2 < end && text.compare(word, 2, "vw") == 0 &&
        (text[word + 2] == ' ' || text[word + 2] == '\t')) {
      std::fill(text.begin() + static_cast<std::ptrdiff_t>(start),
                text.begin() + static_cast<std::ptrdiff_t>(end), ' ');
    }
    start = end + 1;
  }
  return true;
}

Corner Normal(const Corner& p0, const Corner& p1, const Corner& p2) {
  const Corner a = {p1[0] - p0[0], p1[1] - p0[1], p1[2] - p0[2]};
  const Corner b = {p2[0] - p1[0], p2[1] - p1[1], p2[2] - p1[2]};
  return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

}  // namespace

bool ObjToBody(const std::filesystem::path& objPath, const BodySource& body,
               std::vector<uint8_t>& bod, Diagnostics& diagnostics) {
  const std::string file = objPath.string();
  const std::string usedBy =
      " (polygon template \"" + body.body.name + "\", " + body.body.where.Describe() + ")";
  tinyobj::ObjReaderConfig config;
  config.triangulate = false;
  config.vertex_color = false;
  tinyobj::ObjReader reader;
  std::string text;
  if (!ReadObjText(objPath, text)) {
    diagnostics.Error(SourceLocation{file, 0},
                      "cannot read the body: cannot open the file" + usedBy);
    return false;
  }
  // Bodies take no materials, so none are read.
  if (!reader.ParseFromString(text, "", config)) {
    std::string why = reader.Error();
    while (!why.empty() && (why.back() == '\n' || why.back() == '\r'))
      why.pop_back();
    diagnostics.Error(SourceLocation{file, 0},
                      "cannot read the body: " + (why.empty() ? "unreadable" : why) + usedBy);
    return false;
  }
  const int32_t errorsBefore = diagnostics.ErrorCount();
  const std::vector<tinyobj::real_t>& raw = reader.GetAttrib().vertices;
  std::vector<Corner> vertices(raw.size() / 3);
  for (size_t i = 0; i < vertices.size(); ++i) {
    const std::array<double, 3> v = {raw[3 * i], raw[3 * i + 1], raw[3 * i + 2]};
    for (int axis = 0; axis < 3; ++axis) {
      const double flip = axis == 2 ? -1.0 : 1.0;
      const double scaled = flip * (v[axis] * body.scale[axis] + body.offset[axis]);
      // Checked before rounding: llround has no result for a NaN, an infinity or a value
      // beyond 64 bits, which a huge scale or OBJ coordinate gives.
      if (!(std::fabs(scaled) < kBodyCoordinateLimit + 0.5)) {
        diagnostics.Error(SourceLocation{file, 0},
                          "vertex " + std::to_string(i + 1) + " lies " + CoordinateText(scaled) +
                              " units along an axis from the body's origin; at most " +
                              std::to_string(kBodyCoordinateLimit) + usedBy);
        return false;
      }
      vertices[i][axis] = std::llround(scaled);
    }
  }

  const std::vector<int32_t> lines = FaceLines(objPath);
  std::vector<std::vector<int32_t>> faces;
  for (const tinyobj::shape_t& shape : reader.GetShapes()) {
    size_t next = 0;
    for (unsigned char count : shape.mesh.num_face_vertices) {
      const size_t face = faces.size();
      const SourceLocation where{file, face < lines.size() ? lines[face] : 0};
      std::vector<int32_t> corners;
      for (size_t k = 0; k < count; ++k)
        corners.push_back(shape.mesh.indices[next + k].vertex_index);
      next += count;
      faces.push_back(corners);
      bool inRange = true;
      for (int32_t index : corners) {
        inRange = inRange && index >= 0 && static_cast<size_t>(index) < vertices.size();
      }
      if (!inRange) {
        diagnostics.Error(where, "a face refers to a vertex the file does not have" + usedBy);
        continue;
      }
      if (count != 3 && count != 4) {
        diagnostics.Error(where, "a face with " + std::to_string(count) +
                                     " corners; bodies take triangles and quads only" + usedBy);
        continue;
      }
      const Corner n = Normal(vertices[corners[0]], vertices[corners[1]], vertices[corners[2]]);
      if (n[0] == 0 && n[1] == 0 && n[2] == 0) {
        diagnostics.Error(where,
                          "the face's first three corners lie on one line (after scaling "
                          "to whole units), so it has no facing" +
                              usedBy);
      }
    }
  }
  if (faces.empty()) {
    diagnostics.Error(SourceLocation{file, 0}, "the body has no faces" + usedBy);
  }
  if (diagnostics.ErrorCount() != errorsBefore)
    return false;

  bod.clear();
  AppendU32(bod, static_cast<uint32_t>(vertices.size()));
  AppendU32(bod, static_cast<uint32_t>(faces.size()));
  for (const Corner& v : vertices) {
    for (int64_t c : v)
      AppendI32(bod, static_cast<int32_t>(c));
  }
  for (const std::vector<int32_t>& face : faces) {
    AppendU32(bod, static_cast<uint32_t>(face.size()));
    for (int32_t index : face)
      AppendI32(bod, index);
  }
  return true;
}

}  // namespace vavodor::world
