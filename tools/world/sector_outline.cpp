#include "sector_outline.h"

#include <CGAL/Constrained_Delaunay_triangulation_2.h>
#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/Triangulation_face_base_with_info_2.h>
#include <CGAL/Triangulation_vertex_base_with_info_2.h>

#include <cmath>
#include <exception>
#include <map>
#include <unordered_map>

namespace vavodor::world {

namespace {

using Kernel = CGAL::Exact_predicates_inexact_constructions_kernel;
using VertexBase = CGAL::Triangulation_vertex_base_with_info_2<int32_t, Kernel>;
using FaceInfoBase = CGAL::Triangulation_face_base_with_info_2<int32_t, Kernel>;
using FaceBase = CGAL::Constrained_triangulation_face_base_2<Kernel, FaceInfoBase>;
using Tds = CGAL::Triangulation_data_structure_2<VertexBase, FaceBase>;
using Cdt = CGAL::Constrained_Delaunay_triangulation_2<Kernel, Tds, CGAL::Exact_predicates_tag>;
using CgalPoint = Kernel::Point_2;

constexpr int32_t kUnset = -1;
constexpr double kCellSize = 256.0;
// How far from a line an edge's ends may lie and still be a piece of it: crossings are rounded to
// whole units.
constexpr double kOnLine = 0.75;

// The lines near each cell of a square grid, for finding the line an edge lies on.
class LineGrid {
 public:
  LineGrid(const std::vector<OutlinePoint>& points, const std::vector<OutlineLine>& lines)
      : points(points), lines(lines) {
    for (size_t i = 0; i < lines.size(); ++i) {
      const OutlinePoint& a = points[lines[i].a];
      const OutlinePoint& b = points[lines[i].b];
      const int64_t x0 = Cell(std::min(a.x, b.x) - 1), x1 = Cell(std::max(a.x, b.x) + 1);
      const int64_t z0 = Cell(std::min(a.z, b.z) - 1), z1 = Cell(std::max(a.z, b.z) + 1);
      for (int64_t x = x0; x <= x1; ++x) {
        for (int64_t z = z0; z <= z1; ++z)
          cells[Key(x, z)].push_back(static_cast<int32_t>(i));
      }
    }
  }

  // The lines the segment pq lies along (both ends within kOnLine of the line and inside its
  // length).
  std::vector<int32_t> Along(double px, double pz, double qx, double qz) const {
    std::vector<int32_t> found;
    const double mx = (px + qx) / 2, mz = (pz + qz) / 2;
    const auto it = cells.find(Key(Cell(static_cast<int64_t>(std::floor(mx))),
                                   Cell(static_cast<int64_t>(std::floor(mz)))));
    if (it == cells.end())
      return found;
    for (int32_t i : it->second) {
      const OutlinePoint& a = points[lines[i].a];
      const OutlinePoint& b = points[lines[i].b];
      const double dx = double(b.x - a.x), dz = double(b.z - a.z);
      const double length = std::sqrt(dx * dx + dz * dz);
      if (length == 0)
        continue;
      const auto near = [&](double x, double z) {
        const double across = (dx * (z - double(a.z)) - dz * (x - double(a.x))) / length;
        const double along = (dx * (x - double(a.x)) + dz * (z - double(a.z))) / length;
        return std::abs(across) <= kOnLine && along >= -kOnLine && along <= length + kOnLine;
      };
      if (near(px, pz) && near(qx, qz) && near(mx, mz))
        found.push_back(i);
    }
    return found;
  }

 private:
  static int64_t Cell(int64_t v) { return static_cast<int64_t>(std::floor(double(v) / kCellSize)); }
  static int64_t Key(int64_t x, int64_t z) { return (x << 32) ^ (z & 0xFFFFFFFF); }

  const std::vector<OutlinePoint>& points;
  const std::vector<OutlineLine>& lines;
  std::unordered_map<int64_t, std::vector<int32_t>> cells;
};

int64_t Area2(const OutlinePoint& a, const OutlinePoint& b, const OutlinePoint& c) {
  return (b.x - a.x) * (c.z - a.z) - (b.z - a.z) * (c.x - a.x);
}

}  // namespace

Status BuildSubdivision(const std::vector<OutlinePoint>& points,
                        const std::vector<OutlineLine>& lines,
                        const std::vector<std::array<int32_t, 2>>& fences,
                        Subdivision& subdivision) {
  subdivision = Subdivision{};
  subdivision.points = points;
  Cdt cdt;
  std::vector<Cdt::Vertex_handle> handles(points.size());
  try {
    for (size_t i = 0; i < points.size(); ++i) {
      handles[i] = cdt.insert(CgalPoint(double(points[i].x), double(points[i].z)));
    }
    for (const OutlineLine& line : lines) {
      if (handles[line.a] != handles[line.b])
        cdt.insert_constraint(handles[line.a], handles[line.b]);
    }
    for (const auto& fence : fences) {
      if (handles[fence[0]] != handles[fence[1]])
        cdt.insert_constraint(handles[fence[0]], handles[fence[1]]);
    }
  } catch (const std::exception& e) {
    return Status::Error(std::string("the triangulation of the map's lines failed: ") + e.what());
  }

  // Points where lines cross came from the triangulation itself; round them to whole units.
  // A given point at the place of an earlier one shares its vertex and its number.
  std::map<Cdt::Vertex_handle, int32_t> given;
  for (size_t i = 0; i < points.size(); ++i)
    given.try_emplace(handles[i], static_cast<int32_t>(i));
  for (auto v = cdt.finite_vertices_begin(); v != cdt.finite_vertices_end(); ++v) {
    const auto it = given.find(v);
    if (it != given.end()) {
      v->info() = it->second;
      continue;
    }
    v->info() = static_cast<int32_t>(subdivision.points.size());
    subdivision.points.push_back(
        OutlinePoint{std::llround(v->point().x()), std::llround(v->point().y())});
    ++subdivision.crossings;
  }

  std::map<std::pair<int32_t, int32_t>, bool> fenceEdges;
  for (const auto& fence : fences) {
    fenceEdges[{handles[fence[0]]->info(), handles[fence[1]]->info()}] = true;
    fenceEdges[{handles[fence[1]]->info(), handles[fence[0]]->info()}] = true;
  }
  const auto isFence = [&](int32_t a, int32_t b) { return fenceEdges.count({a, b}) != 0; };

  // Number the finite faces.
  int32_t count = 0;
  for (auto f = cdt.all_faces_begin(); f != cdt.all_faces_end(); ++f)
    f->info() = cdt.is_infinite(f) ? kUnset : count++;
  subdivision.triangles.resize(count);
  const LineGrid grid(points, lines);
  const std::vector<OutlinePoint>& all = subdivision.points;

  // Claims on each piece of floor: sector → total length of the lines that name it.
  std::vector<int32_t> piece(count, kUnset);
  std::vector<std::map<int32_t, double>> claims;
  for (auto f = cdt.finite_faces_begin(); f != cdt.finite_faces_end(); ++f) {
    OutlineTriangle& t = subdivision.triangles[f->info()];
    // CGAL's corners i, i + 1, i + 2 run anticlockwise; its edge i is opposite corner i, which is
    // our edge i + 1 (from corner i + 1 to corner i + 2).
    for (int k = 0; k < 3; ++k)
      t.corner[k] = f->vertex(k)->info();
    for (int k = 0; k < 3; ++k) {
      const int cgalEdge = (k + 2) % 3;
      const auto n = f->neighbor(cgalEdge);
      t.neighbour[k] = cdt.is_infinite(n) ? -1 : n->info();
      const int32_t a = t.corner[k], b = t.corner[(k + 1) % 3];
      t.fence[k] = isFence(a, b);
    }
  }
  // The map line under each constrained edge.
  for (auto f = cdt.finite_faces_begin(); f != cdt.finite_faces_end(); ++f) {
    OutlineTriangle& t = subdivision.triangles[f->info()];
    for (int k = 0; k < 3; ++k) {
      const int cgalEdge = (k + 2) % 3;
      if (!cdt.is_constrained(Cdt::Edge(f, cgalEdge)) || t.fence[k])
        continue;
      const OutlinePoint& p = all[t.corner[k]];
      const OutlinePoint& q = all[t.corner[(k + 1) % 3]];
      const std::vector<int32_t> along =
          grid.Along(double(p.x), double(p.z), double(q.x), double(q.z));
      if (!along.empty())
        t.line[k] = along.front();
    }
  }
  // Flood the pieces across edges that are no map line.
  std::vector<std::vector<int32_t>> members;
  for (int32_t start = 0; start < count; ++start) {
    if (piece[start] != kUnset)
      continue;
    const int32_t id = static_cast<int32_t>(members.size());
    members.emplace_back();
    claims.emplace_back();
    std::vector<int32_t> stack = {start};
    piece[start] = id;
    while (!stack.empty()) {
      const int32_t i = stack.back();
      stack.pop_back();
      members[id].push_back(i);
      const OutlineTriangle& t = subdivision.triangles[i];
      for (int k = 0; k < 3; ++k) {
        const OutlinePoint& p = all[t.corner[k]];
        const OutlinePoint& q = all[t.corner[(k + 1) % 3]];
        const double length = std::hypot(double(q.x - p.x), double(q.z - p.z));
        if (t.line[k] >= 0) {
          // Claims of every line along this edge; the triangle lies to the left of p → q.
          for (int32_t l : grid.Along(double(p.x), double(p.z), double(q.x), double(q.z))) {
            const OutlineLine& line = lines[l];
            const OutlinePoint& a = points[line.a];
            const OutlinePoint& b = points[line.b];
            const bool sameWay = (b.x - a.x) * (q.x - p.x) + (b.z - a.z) * (q.z - p.z) > 0;
            claims[id][sameWay ? line.left : line.right] += length;
          }
          continue;
        }
        const int32_t n = t.neighbour[k];
        if (n < 0) {
          claims[id][kNoSector] += length;  // open to the outside of everything
          continue;
        }
        if (piece[n] == kUnset) {
          piece[n] = id;
          stack.push_back(n);
        }
      }
    }
  }
  for (size_t id = 0; id < members.size(); ++id) {
    int32_t best = kNoSector;
    double weight = -1;
    for (const auto& [sector, length] : claims[id]) {
      if (length > weight) {
        best = sector;
        weight = length;
      }
    }
    for (int32_t i : members[id]) {
      OutlineTriangle& t = subdivision.triangles[i];
      const bool flat =
          Area2(all[t.corner[0]], all[t.corner[1]], all[t.corner[2]]) <= 0;  // turned by rounding
      t.sector = flat ? kNoSector : best;
    }
  }
  return Status::Ok();
}

}  // namespace vavodor::world
