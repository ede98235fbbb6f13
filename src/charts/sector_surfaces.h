// The faces a pie is drawn from: the top face of each sector, the flat side
// faces at its two radii and the curved walls at its rim and donut hole.
// Every face carries a depth value, its angular distance from the direction
// the pie faces (0 at the front, pi for faces hidden behind the pie), and
// the faces of all sectors are painted in one order, far ones first, so that
// a 3D pie needs no depth buffer. A flat pie is made of top faces only.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace zd {

class DrawArea;
class SectorImpl;
struct SectorStyle;

class SectorSurface {
 public:
  // Kinds: at equal depth value, side faces are painted first, then walls,
  // then top faces.
  static constexpr int32_t kSide = 0;
  static constexpr int32_t kWall = 1;
  static constexpr int32_t kTop = 2;

  SectorSurface(int32_t kind, double depth) : kind_(kind), depth_(depth) {}
  SectorSurface(const SectorSurface&) = delete;
  SectorSurface& operator=(const SectorSurface&) = delete;
  virtual ~SectorSurface() = default;
  virtual void draw(DrawArea* d) = 0;

  [[nodiscard]] int32_t kind() const { return kind_; }
  [[nodiscard]] double depth() const { return depth_; }

 private:
  int32_t kind_;
  double depth_;
};

// The values a top face is painted from; part 0 is a whole face, 2 the part
// before a split and 1 the part after it.
struct TopFace {
  int32_t centerX, centerY, rx, ry, innerRx, innerRy;
  double start, end;
  int32_t color, edgeColor, edgeWidth, shading, part;
};

class TopSectorSurface final : public SectorSurface {
 public:
  TopSectorSurface(double depth, const TopFace& face) : SectorSurface(kTop, depth), f_(face) {}
  void draw(DrawArea* d) override;
  [[nodiscard]] const TopFace& face() const { return f_; }

 private:
  TopFace f_;
};

struct WallFace {
  int32_t centerX, centerY, rx, ry;
  double start, end;
  int32_t depthX, depthY, color, edgeColor, shading;
};

class CylinderSectorSurface final : public SectorSurface {
 public:
  CylinderSectorSurface(double depth, const WallFace& face)
      : SectorSurface(kWall, depth), f_(face) {}
  void draw(DrawArea* d) override;
  [[nodiscard]] const WallFace& face() const { return f_; }

 private:
  WallFace f_;
};

struct SideFace {
  double innerX, innerY, outerX, outerY;
  int32_t depthX, depthY, color, edgeColor;
};

class SideSectorSurface final : public SectorSurface {
 public:
  SideSectorSurface(double depth, const SideFace& face) : SectorSurface(kSide, depth), f_(face) {}
  void draw(DrawArea* d) override;
  [[nodiscard]] const SideFace& face() const { return f_; }

 private:
  SideFace f_;
};

using SurfaceList = std::vector<std::unique_ptr<SectorSurface>>;

// The faces of every present sector, laid out and styled (each sector's own
// styling, else the defaults), in painting order (orderSectorSurfaces
// applied), for a pie facing direction front; perSectorDepths tells that
// the sectors have depths of their own. d answers whether a colour is
// opaque: faces hidden behind the pie are made only for colours that are
// not.
[[nodiscard]] SurfaceList buildSectorSurfaces(DrawArea* d,
                                              const std::vector<SectorImpl>& sectors,
                                              const SectorStyle& defaults, double front,
                                              bool perSectorDepths);

// Sorts the faces into painting order from the last element to the first:
// ascending depth groups (a group holds the values within 1e-10 of its
// smallest), and within a group top faces, then walls, then side faces. The
// key is strict, so the sort is sound for any values.
void orderSectorSurfaces(SurfaceList& list);

// Paints the list from its last element to its first, releasing each face
// once painted.
void paintSectorSurfaces(DrawArea* d, SurfaceList list);

}  // namespace zd
