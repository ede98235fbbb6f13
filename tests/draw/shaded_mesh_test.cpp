// Shaded meshes: a ShadedMesh record draws on every output exactly as the
// z colour transforms and shaded triangles it stands for, prints in KVG as
// those records, passes over triangles whose indices lie outside its tables,
// leaves out a triangle that draws nothing, and is refused for a colour that
// is no z colour.
#include "draw/shaded_mesh.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "colour_doubles.h"
#include "draw/draw_area.h"
#include "draw/draw_area_impl.h"
#include "draw/meta_draw_impl.h"
#include "support/fixed_pdf_date.h"
#include "support/svg_ids.h"

namespace zd {
namespace {

using test::GradientDouble;

constexpr int32_t kSize = 60;

struct AreaRelease {
  void operator()(DrawArea* d) const { d->release(); }
};
using AreaPtr = std::unique_ptr<DrawArea, AreaRelease>;

// Six nodes of a small hill (x, y, value) and four triangles over them: two
// in the z colour, one flat in a plain colour, one in the z colour again
// after it, so that the transform must be set anew.
struct Mesh {
  std::vector<double> nodes = {5, 5, 0, 30, 8, 4, 55, 4, 9, 6, 50, 3, 32, 55, 10, 54, 52, 6};
  std::vector<double> factors = {1, 0.6, 1.3, 0.9};
  std::vector<int32_t> triangles;
  Mesh() {
    add(0, 1, 3, 0, true, 0, 1, 2);
    add(1, 4, 3, 0, true, 1, 2, 3);
    add(1, 2, 4, 0x3366AA, false, 0, 0, 0);
    add(2, 5, 4, 0, true, 3, 1, 2);
  }
  void add(int32_t a, int32_t b, int32_t c, int32_t color, bool z, int32_t f0, int32_t f1,
           int32_t f2) {
    const auto first = static_cast<uint32_t>(a) | (z ? kMeshZColorFlag : 0u);
    triangles.insert(triangles.end(), {static_cast<int32_t>(first), b, c, color, f0, f1, f2});
  }
};

struct Outputs {
  std::string png, svg, pdf, kvg;
};

std::string bytes(ByteBlock b) { return std::string(b.data, static_cast<size_t>(b.len)); }

// One area drawn either with one shadedMesh call or triangle by triangle as
// a surface drew before meshes, inside a super-pixel block or not.
Outputs draw(const Mesh& m, bool asMesh, bool superPixels) {
  AreaPtr d(createDrawArea());
  d->setSize(kSize, kSize, 0xFFFFFF);
  const int32_t z = d->transformableZColor(new GradientDouble({0, 10}, true, nullptr));
  if (superPixels) d->beginSuperPixelMode();
  std::vector<int32_t> words = m.triangles;
  for (size_t t = 0; t < words.size(); t += kMeshTriangleWords)
    if (static_cast<uint32_t>(words[t]) & kMeshZColorFlag) words[t + 3] = z;
  if (asMesh) {
    EXPECT_TRUE(d->shadedMesh(z, DoubleArray(static_cast<int32_t>(m.nodes.size()), m.nodes.data()),
                              DoubleArray(static_cast<int32_t>(m.factors.size()), m.factors.data()),
                              IntArray(static_cast<int32_t>(words.size()), words.data())));
  } else {
    for (size_t t = 0; t < words.size(); t += kMeshTriangleWords) {
      const int32_t* w = words.data() + t;
      const double* n[3] = {&m.nodes[3 * (static_cast<uint32_t>(w[0]) & ~kMeshZColorFlag)],
                            &m.nodes[3 * static_cast<size_t>(w[1])],
                            &m.nodes[3 * static_cast<size_t>(w[2])]};
      if (static_cast<uint32_t>(w[0]) & kMeshZColorFlag) {
        const PlaneFit p = fitPlane(n[0][0], n[0][1], n[0][2], n[1][0], n[1][1], n[1][2],
                                    n[2][0], n[2][1], n[2][2]);
        d->setZColorTransform(z, p.a, p.b, p.c, 1.0);
      }
      d->shadedTriangle(w[3], n[0][0], n[0][1], m.factors[static_cast<size_t>(w[4])], n[1][0],
                        n[1][1], m.factors[static_cast<size_t>(w[5])], n[2][0], n[2][1],
                        m.factors[static_cast<size_t>(w[6])]);
    }
  }
  if (superPixels) d->commitSuperPixels();
  Outputs o;
  o.kvg = bytes(d->outKVG2());
  o.png = bytes(d->outPNG3());
  o.svg = test::withoutSvgIds(bytes(d->outSVG3()));
  o.pdf = bytes(d->outPDF2());
  return o;
}

size_t count(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

TEST(ShadedMesh, DrawsOnEveryOutputAsItsTrianglesOneByOne) {
  // The two documents may be written a second apart.
  const test::FixedPdfDate date;
  const Mesh m;
  for (const bool superPixels : {false, true}) {
    const Outputs mesh = draw(m, true, superPixels);
    const Outputs each = draw(m, false, superPixels);
    ASSERT_FALSE(mesh.png.empty());
    EXPECT_EQ(mesh.png, each.png) << superPixels;
    EXPECT_EQ(mesh.svg, each.svg) << superPixels;
    EXPECT_EQ(mesh.pdf, each.pdf) << superPixels;
    // The script reads as the three transforms and four triangles drawn one
    // by one, with no line of the mesh itself.
    EXPECT_EQ(mesh.kvg, each.kvg) << superPixels;
    EXPECT_EQ(count(mesh.kvg, "ShadedMesh("), 0u);
    EXPECT_EQ(count(mesh.kvg, "GouraudShadedTriangle("), 4u);
    EXPECT_EQ(count(mesh.kvg, "TransformedColor("), 3u);
  }
}

// The names of a script's lines from the first transform or triangle on.
std::vector<std::string> lineNames(const std::string& kvg) {
  std::vector<std::string> names;
  for (size_t at = 0; at < kvg.size(); at = kvg.find('\n', at) + 1) {
    const std::string name = kvg.substr(at, kvg.find('(', at) - at);
    if (!names.empty() || name == "TransformedColor" || name == "GouraudShadedTriangle")
      names.push_back(name);
  }
  return names;
}

TEST(ShadedMesh, PrintsEachTriangleWithItsNodesFactorsAndColour) {
  const Outputs o = draw(Mesh(), true, false);
  // The flat triangle in its own colour takes no transform.
  const std::vector<std::string> expected = {
      "TransformedColor", "GouraudShadedTriangle", "TransformedColor", "GouraudShadedTriangle",
      "GouraudShadedTriangle", "TransformedColor", "GouraudShadedTriangle"};
  EXPECT_EQ(lineNames(o.kvg), expected) << o.kvg;
  // Nodes 1, 2 and 4 with factor 0 at each corner.
  EXPECT_NE(o.kvg.find("\nGouraudShadedTriangle(30, 8, 1, 55, 4, 1, 32, 55, 1, 0x3366aa)\n"),
            std::string::npos)
      << o.kvg;
}

TEST(ShadedMesh, PassesOverTrianglesOutsideItsTables) {
  Mesh bad;
  bad.add(0, 1, 6, 0, true, 0, 0, 0);   // node 6 of six
  bad.add(0, 1, 3, 0, true, 0, 0, 4);   // factor 4 of four
  bad.add(-1, 1, 3, 0x00FF00, false, 0, 0, 0);
  const Outputs kept = draw(bad, true, false);
  const Outputs good = draw(Mesh(), true, false);
  EXPECT_EQ(kept.png, good.png);
  EXPECT_EQ(kept.kvg, good.kvg);
}

TEST(ShadedMesh, LeavesOutATriangleThatDrawsNothingAndKeepsTheOthers) {
  // The triangle that draws nothing comes after two kept ones and before two
  // more: the record holds the four others, in their order.
  const Mesh m;
  Mesh gap;
  gap.triangles.assign(m.triangles.begin(), m.triangles.begin() + 2 * kMeshTriangleWords);
  gap.add(0, 2, 5, static_cast<int32_t>(0xFF000000u), false, 0, 0, 0);
  gap.triangles.insert(gap.triangles.end(), m.triangles.begin() + 2 * kMeshTriangleWords,
                       m.triangles.end());
  const Outputs full = draw(m, true, false);
  const Outputs kept = draw(gap, true, false);
  EXPECT_EQ(kept.kvg, full.kvg);
  EXPECT_EQ(kept.png, full.png);
}

TEST(ShadedMesh, IsRefusedForAColourThatIsNoZColour) {
  AreaPtr d(createDrawArea());
  d->setSize(kSize, kSize, 0xFFFFFF);
  Mesh m;
  const std::string before = bytes(d->outKVG2());
  EXPECT_FALSE(d->shadedMesh(0x123456, DoubleArray(static_cast<int32_t>(m.nodes.size()), m.nodes.data()),
                             DoubleArray(static_cast<int32_t>(m.factors.size()), m.factors.data()),
                             IntArray(static_cast<int32_t>(m.triangles.size()), m.triangles.data())));
  EXPECT_EQ(bytes(d->outKVG2()), before);
  // Without a triangle in the z colour there is nothing to transform.
  Mesh plain;
  plain.triangles.clear();
  plain.add(1, 2, 4, 0x3366AA, false, 0, 1, 2);
  EXPECT_TRUE(d->shadedMesh(0, DoubleArray(static_cast<int32_t>(plain.nodes.size()), plain.nodes.data()),
                            DoubleArray(static_cast<int32_t>(plain.factors.size()), plain.factors.data()),
                            IntArray(static_cast<int32_t>(plain.triangles.size()), plain.triangles.data())));
  const std::string kvg = bytes(d->outKVG2());
  EXPECT_EQ(count(kvg, "GouraudShadedTriangle("), 1u);
  EXPECT_EQ(count(kvg, "TransformedColor("), 0u);
  EXPECT_EQ(count(kvg, "ShadedMesh("), 0u);
}

}  // namespace
}  // namespace zd
