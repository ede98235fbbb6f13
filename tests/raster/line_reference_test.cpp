// Line drawing against stored reference images: every pixel of a dense-band
// line chart and of a table of line cases (widths, ends, joints, translucent
// overlaps, dashes, clips, aliased lines, hostile geometry) must equal the
// image stored in tests/fixtures/lines, which the line painter made before it
// was rewritten for speed. Any change to how lines are scan-converted shows
// here as a pixel count and a diff image in the test output folder.
//
// ZUDORI_WRITE_LINE_REFERENCES=1 in the environment rewrites the references
// instead of comparing (only for a deliberate change of the drawing rules).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "axis/axis.h"
#include "draw/draw_area.h"
#include "raster/draw_bmp_impl.h"
#include "support/png_file_writer.h"
#include "support/png_reader.h"
#include "xy/line_layer.h"
#include "xy/xy_chart.h"

namespace zd {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

std::string referencePath(const std::string& name) {
  return std::string(ZUDORI_TEST_FIXTURES) + "/lines/" + name + ".png";
}

bool writingReferences() {
  const char* v = std::getenv("ZUDORI_WRITE_LINE_REFERENCES");
  return v != nullptr && v[0] == '1';
}

// Compares pixels with the stored reference; on a difference leaves the
// image drawn and a diff (red where they differ) in the test output folder.
void expectMatchesReference(const std::string& name, const uint32_t* pixels, int32_t width,
                            int32_t height) {
  ASSERT_NE(pixels, nullptr);
  const std::vector<uint32_t> got(pixels, pixels + static_cast<size_t>(width) * height);
  if (writingReferences()) {
    ASSERT_TRUE(test::writePngFile(referencePath(name), got, static_cast<uint32_t>(width),
                                   static_cast<uint32_t>(height)));
    return;
  }
  std::ifstream in(referencePath(name), std::ios::binary);
  ASSERT_TRUE(in) << referencePath(name);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const test::PngImage ref = test::readPng(bytes.data(), bytes.size());
  ASSERT_EQ(ref.width, static_cast<uint32_t>(width)) << name;
  ASSERT_EQ(ref.height, static_cast<uint32_t>(height)) << name;
  std::vector<uint32_t> diff(got.size(), 0x00FFFFFFu);
  int64_t differing = 0;
  for (size_t i = 0; i < got.size(); ++i) {
    if (got[i] != ref.pixels[i]) {
      ++differing;
      diff[i] = 0x00FF0000u;
    }
  }
  EXPECT_EQ(differing, 0) << name << ": pixels differing from the reference";
  if (differing != 0) {
    const std::string out = std::string(ZUDORI_TEST_OUTPUT) + "/line_reference_" + name;
    (void)test::writePngFile(out + ".png", got, static_cast<uint32_t>(width),
                             static_cast<uint32_t>(height));
    (void)test::writePngFile(out + "_diff.png", diff, static_cast<uint32_t>(width),
                             static_cast<uint32_t>(height));
  }
}

// --- the dense band ------------------------------------------------------------------

// The benchmark's series: x = 100 i / (n - 1), y = 50 + 30 sin(2 pi x / 25)
// + 20 (r - 0.5), r from the 32-bit LCG with seed 12345.
void noisySine(int32_t n, std::vector<double>& x, std::vector<double>& y) {
  uint32_t s = 12345u;
  x.resize(static_cast<size_t>(n));
  y.resize(static_cast<size_t>(n));
  for (int32_t i = 0; i < n; ++i) {
    s = s * 1664525u + 1013904223u;
    const double r = s / 4294967296.0;
    const double xi = 100.0 * i / (n - 1);
    x[static_cast<size_t>(i)] = xi;
    y[static_cast<size_t>(i)] = 50.0 + 30.0 * std::sin(2.0 * 3.14159265358979323846 * xi / 25.0) +
                                20.0 * (r - 0.5);
  }
}

struct ChartDeleter {
  void operator()(XYChart* c) const { c->destroy(); }
};

// The 800 x 600 line chart of n noisy points, every point drawn, with a
// frame, grid, axis titles and a chart title, as the benchmark draws it.
void expectDenseBand(int32_t n, int32_t lineWidth, const std::string& name) {
  std::vector<double> x, y;
  noisySine(n, x, y);
  std::unique_ptr<XYChart, ChartDeleter> chart(createXYChart(800, 600, 0xFFFFFF, -1, 0));
  chart->addTitle("Sine and noise", "", 14, 0x000000, -1, -1);
  chart->setPlotArea(80, 50, 690, 490, 0xFFFFFF, -1, 0x000000, 0xDDDDDD, 0xDDDDDD);
  chart->xAxis()->setTitle("x (units)", "", 10, 0x000000);
  chart->yAxis()->setTitle("y (units)", "", 10, 0x000000);
  LineLayer* line = chart->addLineLayer(DoubleArray(n, y.data()), 0x1F5FBF, "series", 0);
  line->setXData(DoubleArray(n, x.data()));
  line->setLineWidth(lineWidth);
  line->setFastLineMode(false);
  DrawArea* area = chart->makeChart3();
  ASSERT_NE(area, nullptr);
  const ValueArray<uint32_t> px = area->getPixelBuffer();
  ASSERT_EQ(px.len, 800 * 600);
  expectMatchesReference(name, px.data, 800, 600);
}

TEST(LineReference, DenseBandChartOfOneHundredThousandPoints) {
  expectDenseBand(100000, 1, "dense_band_100k");
}

TEST(LineReference, DenseBandChartWithThreePixelLines) {
  expectDenseBand(20000, 3, "dense_band_20k_w3");
}

// --- cases on a drawing surface ------------------------------------------------------

struct AreaDeleter {
  void operator()(DrawArea* a) const { a->release(); }
};

// A polyline through the points, as the layers hand segments in.
void polyline(DrawArea& a, const std::vector<double>& p, int32_t color, int32_t width,
              bool closed = false) {
  const size_t n = p.size() / 2;
  if (n < 2) return;
  if (closed) {
    a.closePolyline(width, p[2 * n - 4], p[2 * n - 3], p[2 * n - 2], p[2 * n - 1]);
  } else {
    a.endPolyline();
  }
  for (size_t i = 1; i < n; ++i)
    a.polylineSegment(p[2 * i - 2], p[2 * i - 1], p[2 * i], p[2 * i + 1], color, width);
  a.endPolyline();
}

struct AreaCase {
  const char* name;
  bool antiAlias;
  std::function<void(DrawArea&)> draw;
};

const AreaCase kAreaCases[] = {
    {"widths_and_ends", true,
     [](DrawArea& a) {
       // Every width from 1 to 8 at a shallow and at a steep angle, with
       // fractional ends (the softened end sections).
       for (int32_t w = 1; w <= 8; ++w) {
         const double o = 12.0 * w;
         a.line(5.3, o + 0.25, 95.6, o + 7.7, 0x203080, w);
         a.line(105 + 11.0 * w + 0.4, 8.2, 100 + 11.0 * w + 0.9, 96.5, 0x802030, w);
       }
       // Reversed directions: the extra pixel of an even width swaps sides.
       for (int32_t w = 1; w <= 6; ++w) {
         const double o = 110 + 14.0 * w;
         a.line(95.5, o + 6.3, 4.2, o, 0x208030, w);
         a.line(190.3 - 12.0 * w, 195.5, 186.1 - 12.0 * w, 104.2, 0x306090, w);
       }
     }},
    {"joints", true,
     [](DrawArea& a) {
       // Zigzags that turn between mostly horizontal and mostly vertical
       // segments (the bevel joints) in both turning senses, widths 1 to 6.
       for (int32_t w = 1; w <= 6; ++w) {
         const double ox = 8 + 31.0 * (w - 1);
         const std::vector<double> p = {ox,      10.4,  ox + 22.3, 12.1,  ox + 20.2, 48.7,
                                        ox + 2.5, 51.2, ox + 4.1,  92.6,  ox + 24.8, 95.3,
                                        ox + 23.6, 130.4, ox + 1.2, 128.9};
         polyline(a, p, 0x1F5FBF, w);
       }
       // A closed ring whose first joint meets its closing segment, and an
       // open square path of width 5 turning right then down, then up.
       polyline(a, {20.5, 150.5, 80.5, 150.5, 80.5, 190.5, 20.5, 190.5, 20.5, 150.5}, 0x803000,
                4, true);
       polyline(a, {100, 150, 140, 150, 140, 190, 180, 190, 180, 150}, 0x008030, 5);
     }},
    {"translucent_overlaps", true,
     [](DrawArea& a) {
       // Translucent lines crossing each other and a dense fan, so that the
       // order of compositing shows.
       for (int32_t i = 0; i < 40; ++i) {
         const double t = i * 0.157;
         a.line(100, 100, 100 + 95 * std::cos(t), 100 + 95 * std::sin(t), 0x600000FF, 1 + i % 3);
       }
       std::vector<double> p;
       for (int32_t i = 0; i <= 400; ++i) {
         p.push_back(5 + i * 0.475);
         p.push_back(60 + 40 * std::sin(i * 0.9) + 15 * std::sin(i * 0.05));
       }
       polyline(a, p, 0x40C02020, 1);
       polyline(a, p, 0x9020A020, 2);
     }},
    {"dashes_and_clip", true,
     [](DrawArea& a) {
       const int32_t dash = a.dashLineColor(0x000080, 0x0505);
       const int32_t dot = a.dashLineColor(0x800000, 0x0203);
       a.setClipRect(20, 30, 170, 160);
       std::vector<double> p;
       for (int32_t i = 0; i <= 60; ++i) {
         p.push_back(-10 + i * 3.7);
         p.push_back(100 + 85 * std::sin(i * 0.21));
       }
       polyline(a, p, dash, 2);
       polyline(a, {0, 0, 199, 199, 0, 199, 199, 0}, dot, 3);
       a.line(-50, 95.5, 250, 97.5, 0x008000, 1);
       a.line(95.5, -50, 97.5, 250, 0x008000, 4);
     }},
    {"aliased", false,
     [](DrawArea& a) {
       for (int32_t w = 1; w <= 5; ++w) {
         a.line(5.3, 10.0 * w, 95.6, 10.0 * w + 7.7, 0x203080, w);
         a.line(100 + 12.0 * w, 5.4, 105 + 12.0 * w, 95.5, 0x802030, w);
       }
       polyline(a, {20, 120, 80, 125, 78, 180, 140, 182, 150, 120}, 0x1F5FBF, 4);
       a.line(110, 110, 190, 190, 0x000000, 3);
     }},
    {"one_pixel_runs", true,
     [](DrawArea& a) {
       // One-pixel lines close to an axis, both ways: long runs of one minor
       // coordinate whose shades stay the same or change part way, runs
       // entering and leaving the clip at its sides and ends, ends on and
       // between pixel centres, opaque and translucent colours over each other.
       a.setClipRect(10, 10, 189, 189);
       uint32_t seed = 777u;
       const auto next = [&seed] {
         seed = seed * 1664525u + 1013904223u;
         return seed / 4294967296.0;
       };
       for (int32_t i = 0; i < 160; ++i) {
         const double x = 2 + next() * 196;
         const double y = 2 + next() * 196;
         const double len = 3 + next() * 120;
         const double slope = (next() - 0.5) * (i % 4 == 0 ? 0.6 : 0.04);
         const double along = (next() < 0.5 ? 1 : -1) * len;
         const int32_t color = i % 3 == 0 ? 0x501F5FBF : (i % 3 == 1 ? 0x1F5FBF : 0xA0C03000);
         if (i % 2 == 0) {
           a.line(x, y, x + along * slope, y + along, color, 1);
         } else {
           a.line(x, y, x + along, y + along * slope, color, 1);
         }
       }
       std::vector<double> p;
       for (int32_t i = 0; i <= 3000; ++i) {
         p.push_back(30 + i * 0.02);
         p.push_back(100 + 25 * std::sin(i * 0.37) + 10 * (next() - 0.5));
       }
       polyline(a, p, 0x2060A0, 1);
       a.line(-5.5, 100.25, 205.5, 101.75, 0x000000, 1);
       a.line(100.25, 205.5, 101.75, -5.5, 0x000000, 1);
     }},
    {"runs_over_shapes", true,
     [](DrawArea& a) {
       // Long one-pixel lines over anti-aliased fills (whose edge pixels are
       // resolved only when the drawing ends), over translucent fills and
       // along the clip's sides: exactly vertical and horizontal, nearly so,
       // ends on pixel centres and between them, each way.
       const std::vector<double> px = {20.3, 120.7, 150.2, 60.5};
       const std::vector<double> py = {30.6, 20.2, 110.8, 140.4};
       a.polygon(DoubleArray(4, px.data()), DoubleArray(4, py.data()), 0x203060, 0x80C0E0);
       const std::vector<double> qx = {90.5, 190.2, 170.8};
       const std::vector<double> qy = {100.1, 130.6, 190.3};
       a.polygon(DoubleArray(3, qx.data()), DoubleArray(3, qy.data()), -1, 0x60E08020);
       for (int32_t i = 0; i < 24; ++i) {
         const double o = 8 + i * 7.9;
         const int32_t color = i % 3 == 0 ? 0x1F5FBF : (i % 3 == 1 ? 0x70102080 : 0x00A000);
         if (i % 2 == 0) {
           a.line(o, 3.5 + i * 0.3, o + (i % 5) * 0.11, 196.25, color, 1);
         } else {
           a.line(196.5, o, 3.0 + i * 0.25, o - (i % 4) * 0.13, color, 1);
         }
       }
       a.setClipRect(30, 30, 170, 170);
       a.line(29.6, 0, 30.4, 199, 0x000000, 1);
       a.line(170.4, 199, 169.6, 0, 0x000000, 1);
       a.line(0, 30.2, 199, 29.8, 0x800000, 1);
       a.line(100.5, -400, 100.5, 600, 0x000080, 1);
       a.line(600.25, 101, -400.75, 101, 0x000080, 1);
     }},
    {"hostile_geometry", true,
     [](DrawArea& a) {
       // NaN ends draw nothing; huge ends are cut back along the line; long
       // runs of segments far outside and looping through the clip.
       a.line(kNaN, 10, 100, 10, 0x000000, 3);
       a.line(10, 20, 1e300, 20.5, 0xC00000, 3);
       a.line(-1e12, -1e12 + 40, 1e12, 1e12 + 40, 0x00A000, 2);
       a.line(100.5, -1e9, 101.5, 1e9, 0x0000C0, 1);
       a.line(1e15, 1e15, 1e15 + 10, 1e15 + 3, 0x000000, 5);
       std::vector<double> p;
       for (int32_t i = 0; i < 2000; ++i) {
         const double t = i * 0.0977;
         p.push_back(100 + (60 + i * 0.02) * std::cos(t));
         p.push_back(100 + (60 + i * 0.02) * std::sin(t));
       }
       a.setClipRect(40, 40, 160, 160);
       polyline(a, p, 0x30202080, 1);
       polyline(a, {50, 170, 1e200, 175, 60, 180, kNaN, 185, 70, 190, 150, 150}, 0x805000, 2);
     }},
};

TEST(LineReference, SurfaceCases) {
  for (const AreaCase& c : kAreaCases) {
    SCOPED_TRACE(c.name);
    std::unique_ptr<DrawArea, AreaDeleter> area(createDrawArea());
    area->setSize(200, 200, 0xFFFFFF);
    area->setAntiAlias(c.antiAlias, 2);
    c.draw(*area);
    const ValueArray<uint32_t> px = area->getPixelBuffer();
    ASSERT_EQ(px.len, 200 * 200);
    expectMatchesReference(c.name, px.data, 200, 200);
  }
}

// Lines composited over a transparent canvas: the blending of translucent
// colours over translucent pixels, straight on the canvas.
TEST(LineReference, CanvasOverTransparency) {
  DrawBMPImpl canvas(nullptr, nullptr);
  canvas.setSize(120, 120, 0xFF000000u);
  canvas.beginPolyline();
  for (int32_t i = 0; i < 300; ++i) {
    const double x0 = 5 + i * 0.37, x1 = 5 + (i + 1) * 0.37;
    const double y0 = 60 + 50 * std::sin(i * 1.3), y1 = 60 + 50 * std::sin((i + 1) * 1.3);
    canvas.polylineSegment(0x80A03010u, 1 + i % 2, x0, y0, x1, y1);
  }
  for (int32_t w = 1; w <= 4; ++w) canvas.line(3.5, 20.0 * w, 116.2, 20.0 * w + 9.3, 0x30106090u, w);
  expectMatchesReference("canvas_over_transparency", canvas.pixels.data(), 120, 120);
}

}  // namespace
}  // namespace zd
