// A surface drawn without a chart around it: a drawing surface, four axes,
// a scene with the 3D charts' view, the data laid out and projected, for the
// tests of the surface drawing, colouring and lines.
#pragma once

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "axis/axis_impl.h"
#include "axis/color_axis_impl.h"
#include "chart/value_formatter.h"
#include "draw/draw_area.h"
#include "draw/draw_area_impl.h"
#include "draw/meta_draw_impl.h"
#include "draw/meta_draw_stream.h"
#include "draw/shaded_mesh.h"
#include "support/kvg_records.h"
#include "support/png_reader.h"
#include "threed/surface_data.h"
#include "threed/surface_draw.h"
#include "threed/three_d_scene.h"

namespace zd::test {

// The records of a drawing as its recording holds them: the opcode of each
// and, for a shaded mesh, how many nodes and triangles it holds.
struct RecordedRecord {
  Op op{};
  int32_t meshNodes = 0;
  int32_t meshTriangles = 0;
};
inline std::vector<RecordedRecord> recordedRecords(DrawArea* d) {
  auto& m = *static_cast<MetaDrawImpl*>(static_cast<DrawAreaImpl*>(d)->getMetaDraw());
  const int32_t stop = m.closeForReading();
  std::vector<RecordedRecord> out;
  for (int32_t pos = 0; pos < stop;) {
    const RecordSpan span = recordAt(m.stream().words(), pos, stop);
    if (!span.valid) break;
    RecordedRecord r{static_cast<Op>(span.opcode)};
    if (r.op == Op::ShadedMesh) {
      RecordReader in(m.stream().words(), span);
      (void)in.readColor();
      (void)in.readColor();
      (void)in.readDouble();
      (void)in.readDouble();
      r.meshNodes = in.readDoublesInPlace().size() / 3;
      (void)in.readDoublesInPlace();
      r.meshTriangles = in.readInts().size() / kMeshTriangleWords;
    }
    out.push_back(r);
    pos = span.end;
  }
  return out;
}

class SurfaceTestScene {
 public:
  SurfaceTestScene(int32_t width = 200, int32_t height = 200, int32_t plot = 100) {
    d = createDrawArea();
    d->setSize(width, height, 0xFFFFFF);
    x = dynamic_cast<AxisImpl*>(createAxis(nullptr, d, &formatter));
    y = dynamic_cast<AxisImpl*>(createAxis(nullptr, d, &formatter));
    z = dynamic_cast<AxisImpl*>(createAxis(nullptr, d, &formatter));
    c = createColorAxis(nullptr, d, &formatter);
    for (AxisImpl* a : {x, y, z, static_cast<AxisImpl*>(c)}) a->setAutoScale(0, 0, 0);
    view.drawArea = d;
    view.xAxis = x;
    view.yAxis = y;
    view.zAxis = z;
    view.colorAxis = c;
    view.plotWidth = plot;
    view.plotHeight = plot;
    view.plotDepth = plot;
    centerX = width / 2;
    centerY = height / 2;
  }
  ~SurfaceTestScene() {
    x->destroy();
    y->destroy();
    z->destroy();
    c->destroy();
    d->release();
  }
  SurfaceTestScene(const SurfaceTestScene&) = delete;
  SurfaceTestScene& operator=(const SurfaceTestScene&) = delete;

  // The view of the 3D charts: rotation about the vertical, then elevation.
  void setView(double elevation, double rotation, double perspective = 0) {
    scene = std::make_unique<ThreeDScene>();
    view.scene = scene.get();
    scene->setTranslation(-view.plotWidth * 0.5, -view.plotHeight * 0.5, -view.plotDepth * 0.5);
    const double e = elevation * 3.14159265358979 / 180, r = -rotation * 3.14159265358979 / 180;
    const double rx[9] = {1, 0, 0, 0, std::cos(e), -std::sin(e), 0, std::sin(e), std::cos(e)};
    const double ry[9] = {std::cos(r), 0, std::sin(r), 0, 1, 0, -std::sin(r), 0, std::cos(r)};
    double m[9];
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j) {
        m[3 * i + j] = 0;
        for (int k = 0; k < 3; ++k) m[3 * i + j] += rx[3 * i + k] * ry[3 * k + j];
      }
    scene->setRotation(m);
    if (perspective != 0) {
      const double q = perspective / 100;
      const double w = view.plotWidth, dp = view.plotDepth;
      scene->setEyeDistance(std::sqrt(w * w + dp * dp) * 0.5 * (1 + q) / q);
    }
    scene->setPixelTransform(1, -1, centerX, centerY);
    x->setLength(view.plotWidth);
    y->setLength(view.plotDepth);
    z->setLength(view.plotHeight);
    c->setLength(view.plotHeight);
  }
  // A prepared grid of nx x ny nodes over the whole plot box, z = f(i, j)
  // in plot units (kSurfaceMissing for none), the vertices projected as the
  // 3D base does before drawing.
  template <class F>
  void prepare(int32_t nx, int32_t ny, F f) {
    if (!scene) setView(30, 45);
    state.gridXCoor.resize(static_cast<size_t>(nx));
    state.gridYCoor.resize(static_cast<size_t>(ny));
    for (int32_t i = 0; i < nx; ++i)
      state.gridXCoor[static_cast<size_t>(i)] = view.plotWidth * i / (nx - 1.0);
    for (int32_t j = 0; j < ny; ++j)
      state.gridYCoor[static_cast<size_t>(j)] = view.plotDepth * j / (ny - 1.0);
    state.zData.assign(static_cast<size_t>(nx) * static_cast<size_t>(ny), kSurfaceMissing);
    state.gridVertices.assign(static_cast<size_t>(nx), std::vector<ThreeDPoint*>(static_cast<size_t>(ny)));
    for (int32_t j = 0; j < ny; ++j)
      for (int32_t i = 0; i < nx; ++i) {
        const double v = f(i, j);
        state.zData[static_cast<size_t>(j) * static_cast<size_t>(nx) + static_cast<size_t>(i)] = v;
        if (v == kSurfaceMissing) continue;
        state.gridVertices[static_cast<size_t>(i)][static_cast<size_t>(j)] =
            scene->addVertex(state.gridXCoor[static_cast<size_t>(i)], v, state.gridYCoor[static_cast<size_t>(j)]);
      }
    z->autoScale(0, view.plotHeight);
    c->autoScale(0, view.plotHeight);
    x->autoScale(0, view.plotWidth);
    y->autoScale(0, view.plotDepth);
    scene->projectAll();
  }
  // The data laid out by the chart's own step, then projected.
  void layout() {
    if (!scene) setView(30, 45);
    layoutSurfaceData(state, view);
    scene->projectAll();
  }
  void draw(int32_t backCorner = 0) { drawSurface(state, view, backCorner); }

  // The records of the drawing's script.
  [[nodiscard]] std::vector<KvgRecord> records() {
    const ByteBlock b = d->outKVG2();
    return parseKvgRecords(std::string(b.data, static_cast<size_t>(b.len)));
  }
  [[nodiscard]] size_t count(const std::string& name) {
    size_t n = 0;
    for (const KvgRecord& r : records()) n += r.name == name;
    return n;
  }
  [[nodiscard]] PngImage png() {
    const ByteBlock b = d->outPNG3();
    return readPng(b.data, static_cast<size_t>(b.len));
  }

  DrawArea* d = nullptr;
  ValueFormatter formatter;
  AxisImpl* x = nullptr;
  AxisImpl* y = nullptr;
  AxisImpl* z = nullptr;
  ColorAxisImpl* c = nullptr;
  std::unique_ptr<ThreeDScene> scene;
  SurfaceView view;
  SurfaceState state;
  int32_t centerX = 0, centerY = 0;
};

}  // namespace zd::test
