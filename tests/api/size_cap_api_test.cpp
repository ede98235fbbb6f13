// Sizes past the pixel cap through the shared library: a surface or chart
// whose size was refused draws nothing, so every output fails (false, no
// bytes) and no file is created or truncated; a size accepted afterwards
// brings the outputs back.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <string>

#include "zudori/zudori.h"

namespace {

constexpr int kWhite = 0xFFFFFF;

bool exists(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0;
}

std::string contentOf(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string outputPath(const std::string& name) {
  const std::string path = std::string(ZUDORI_TEST_OUTPUT) + "/size_cap_" + name;
  std::remove(path.c_str());
  return path;
}

// The sizes refused: past 2^28 pixels, by much and by one row.
struct Refused {
  int width;
  int height;
};
constexpr Refused kRefused[] = {{20000, 20000}, {16384, 16385}};

// Every output to memory of a surface, by name; each answers its bytes (empty
// on failure) and checks that failure hands back null and 0.
struct MemoryOutput {
  const char* name;
  std::function<bool(CDrawArea*, const char**, int*)> out;
};

const MemoryOutput kMemoryOutputs[] = {
    {"outPNG2", CDrawArea_outPNG2},
    {"outGIF2", CDrawArea_outGIF2},
    {"outJPG2", [](CDrawArea* a, const char** d, int* n) { return CDrawArea_outJPG2(a, d, n, 80); }},
    {"outWMP2", CDrawArea_outWMP2},
    {"outBMP2", CDrawArea_outBMP2},
    {"outKVG2", CDrawArea_outKVG2},
};

struct FileOutput {
  const char* name;
  std::function<bool(CDrawArea*, const char*)> out;
};

const FileOutput kFileOutputs[] = {
    {"a.png", CDrawArea_out},
    {"b.kvg", CDrawArea_out},
    {"c.gif", CDrawArea_outGIF},
    {"d.png", CDrawArea_outPNG},
    {"e.jpg", [](CDrawArea* a, const char* f) { return CDrawArea_outJPG(a, f, 80); }},
    {"f.wbmp", CDrawArea_outWMP},
    {"g.bmp", CDrawArea_outBMP},
    {"h.kvg", CDrawArea_outKVG},
};

void expectEveryOutputFails(CDrawArea* area, const std::string& what) {
  for (const MemoryOutput& o : kMemoryOutputs) {
    const char* data = reinterpret_cast<const char*>(1);
    int length = -1;
    EXPECT_FALSE(o.out(area, &data, &length)) << what << ' ' << o.name;
    EXPECT_EQ(data, nullptr) << what << ' ' << o.name;
    EXPECT_EQ(length, 0) << what << ' ' << o.name;
  }
  for (const FileOutput& o : kFileOutputs) {
    const std::string fresh = outputPath(std::string("fresh_") + o.name);
    EXPECT_FALSE(o.out(area, fresh.c_str())) << what << ' ' << o.name;
    EXPECT_FALSE(exists(fresh)) << what << ' ' << o.name << " created a file";
    // A file already there is neither truncated nor replaced.
    const std::string kept = outputPath(std::string("kept_") + o.name);
    std::ofstream(kept) << "earlier";
    EXPECT_FALSE(o.out(area, kept.c_str())) << what << ' ' << o.name;
    EXPECT_EQ(contentOf(kept), "earlier") << what << ' ' << o.name;
    std::remove(kept.c_str());
  }
}

TEST(SizeCapApi, ARefusedSurfaceSizeMakesEveryOutputFail) {
  for (const Refused& r : kRefused) {
    const std::string what = std::to_string(r.width) + " x " + std::to_string(r.height);
    CDrawArea* area = CDrawArea_create();
    CDrawArea_setSize(area, r.width, r.height, kWhite);
    CDrawArea_rect(area, 0, 0, 100, 100, 0x000000, 0xFF0000, 0);
    expectEveryOutputFails(area, what);
    // A size that fits brings the outputs back.
    CDrawArea_setSize(area, 30, 20, kWhite);
    const char* data = nullptr;
    int length = 0;
    EXPECT_TRUE(CDrawArea_outPNG2(area, &data, &length)) << what;
    EXPECT_GT(length, 0);
    EXPECT_TRUE(CDrawArea_outKVG2(area, &data, &length)) << what;
    CDrawArea_destroy(area);
  }
}

TEST(SizeCapApi, ARasterScalePastTheCapFailsTheRasterOutputsOnly) {
  // 10000 x 10000 fits, but not at twice the size: the raster outputs fail,
  // while the recording, which knows no raster scale, is still written.
  CDrawArea* area = CDrawArea_create();
  CDrawArea_setSize(area, 10000, 10000, kWhite);
  CDrawArea_setOutputOptions(area, "bmpscale=2");
  const char* data = nullptr;
  int length = -1;
  EXPECT_FALSE(CDrawArea_outPNG2(area, &data, &length));
  EXPECT_EQ(length, 0);
  const std::string png = outputPath("scaled.png");
  EXPECT_FALSE(CDrawArea_outPNG(area, png.c_str()));
  EXPECT_FALSE(exists(png));
  EXPECT_TRUE(CDrawArea_outKVG2(area, &data, &length));
  EXPECT_GT(length, 0);
  CDrawArea_destroy(area);
}

TEST(SizeCapApi, AChartPastTheCapFailsEveryOutput) {
  for (const Refused& r : kRefused) {
    const std::string what = std::to_string(r.width) + " x " + std::to_string(r.height);
    CXYChart* chart = CXYChart_create(r.width, r.height, kWhite, -1, 0);
    CBaseChart* base = XYChart2BaseChart(chart);
    EXPECT_EQ(CBaseChart_getWidth(base), r.width);
    const std::string png = outputPath("chart.png");
    EXPECT_FALSE(CBaseChart_makeChart(base, png.c_str())) << what;
    EXPECT_FALSE(exists(png)) << what;
    EXPECT_FALSE(CBaseChart_makeChart(base, nullptr)) << what;
    for (const int format : {0, 1, 2, 3, 4, 8, 9}) {
      const char* data = reinterpret_cast<const char*>(1);
      int length = -1;
      EXPECT_FALSE(CBaseChart_makeChart2(base, format, &data, &length)) << what << ' ' << format;
      EXPECT_EQ(data, nullptr) << what << ' ' << format;
      EXPECT_EQ(length, 0) << what << ' ' << format;
    }
    CBaseChart_destroy(base);
  }
}

TEST(SizeCapApi, AChartWhoseShadowPassesTheCapFails) {
  // The chart fits; its drop shadow would take the surface past the cap.
  CXYChart* chart = CXYChart_create(16384, 16384, kWhite, -1, 0);
  CBaseChart* base = XYChart2BaseChart(chart);
  CBaseChart_setDropShadow(base, 0x808080, 5, 5, 5);
  const char* data = nullptr;
  int length = -1;
  EXPECT_FALSE(CBaseChart_makeChart2(base, 0, &data, &length));
  EXPECT_EQ(length, 0);
  CBaseChart_destroy(base);
}

}  // namespace
