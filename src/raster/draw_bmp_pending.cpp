// Canvas operations whose real definitions are not written yet. Each one here
// does nothing (brush factories hand the id back unregistered, writers report
// failure, the decoder and the resampler produce nothing), so that the library
// links meanwhile. Whoever defines an operation in its own file deletes its
// entry here; the file goes when it is empty.
#include "raster/draw_bmp_impl.h"

namespace zd {

// --- later: text, merges, fills, warps, the other writers, decoding, resampling -------
void DrawBMPImpl::text(GlyphContainer*, int32_t, int32_t, int32_t, int32_t, uint32_t) {}
void DrawBMPImpl::mergeWithScaling(DrawBMP*, int32_t, int32_t, int32_t, int32_t, int32_t) {}
void DrawBMPImpl::mergeWithRotation(DrawBMP*, double, double, double) {}
void DrawBMPImpl::mergeBitMap(int32_t, const uint32_t*, int32_t, int32_t, int32_t) {}
void DrawBMPImpl::fill2(int32_t, int32_t, uint32_t, uint32_t) {}
void DrawBMPImpl::fill(int32_t, int32_t, uint32_t) {}
void DrawBMPImpl::rAffineTransform(uint32_t, int32_t, double, double, double, double, double,
                                   double, double) {}
void DrawBMPImpl::affineTransform(double, double, double, double, double, double, uint32_t,
                                  int32_t, double) {}
void DrawBMPImpl::sphereTransform(int32_t, int32_t, uint32_t, int32_t, double) {}
void DrawBMPImpl::hCylinderTransform(int32_t, uint32_t, int32_t, double) {}
void DrawBMPImpl::vCylinderTransform(int32_t, uint32_t, int32_t, double) {}
void DrawBMPImpl::vTriangleTransform(int32_t, uint32_t, int32_t, double) {}
void DrawBMPImpl::hTriangleTransform(int32_t, uint32_t, int32_t, double) {}
void DrawBMPImpl::shearTransform(uint32_t, int32_t, double, double, double) {}
void DrawBMPImpl::waveTransform(int32_t, bool, uint32_t, int32_t, double, double, double,
                                double) {}
bool DrawBMPImpl::outGIF(qor::ostream&) { return false; }
bool DrawBMPImpl::outJPG(qor::ostream&, int32_t) { return false; }
bool DrawBMPImpl::outWMP(qor::ostream&) { return false; }

bool decodeImage(const char*, int32_t, int32_t, DecodedImage&) { return false; }
std::vector<uint32_t> rescaleImage(const uint32_t*, int32_t, int32_t, int32_t, int32_t) {
  return {};
}

}  // namespace zd
