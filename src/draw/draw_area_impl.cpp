// DrawArea - the object: construction, reference counting and destruction,
// the size and clip state, background records, the dynamic layer, the KVG
// outputs, and the fonts, search path and resources held on the surface.
#include "draw/draw_area_impl.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/file.h"
#include "draw/draw_bmp.h"
#include "draw/meta_draw.h"
#include "draw/meta_draw_impl.h"
#include "draw/ttf_text.h"

namespace zd {

// --- geometry helpers shared by the drawing files ----------------------------

namespace detail {

double normaliseAngle(double degrees) {
  double a = std::fmod(degrees, 360.0);
  if (a < 0) a += 360;
  // fmod of a tiny negative value plus 360 may round up to 360 itself.
  return a >= 360 ? 0 : a;
}

void exactSinCos(double degrees, double& s, double& c) {
  const double rest = std::fmod(degrees, 90.0);
  if (rest == 0) {
    // A multiple of 90 degrees (a finite value): the quadrant decides.
    double k = std::floor(std::fmod(degrees, 360.0) / 90 + 0.5);
    if (k < 0) k += 4;
    static constexpr double kSin[4] = {0, 1, 0, -1};
    static constexpr double kCos[4] = {1, 0, -1, 0};
    const int q = static_cast<int>(k) & 3;
    s = kSin[q];
    c = kCos[q];
    return;
  }
  const double r = degToRad(degrees);
  s = std::sin(r);
  c = std::cos(r);
}

}  // namespace detail

// --- construction and lifetime -------------------------------------------------

DrawAreaImpl::DrawAreaImpl() : recording_(new MetaDrawImpl(this)) {
  // The first surface of a process comes before its data can take the
  // memory the font service needs to start.
  prepareTextEngine();
  try {
    fontTable_ = {"arial.ttf", "arialbd.ttf", "ariali.ttf", "arialbi.ttf"};
  } catch (...) {
    recording_->destroy();
    throw;
  }
}

DrawArea* DrawAreaImpl::create() { return new DrawAreaImpl(); }

DrawArea* createDrawArea() { return DrawAreaImpl::create(); }

DrawAreaImpl::~DrawAreaImpl() {
  for (auto& named : namedObjects_)
    if (named.second) named.second->release();
  for (DrawArea* image : registeredImages_)
    if (image) image->release();
  if (recording_) recording_->destroy();
  recording_ = nullptr;
  if (canvas_) canvas_->destroy();
  canvas_ = nullptr;
  for (auto& entry : imageResources_)
    if (entry.second) entry.second->release();
  imageResources_.clear();
  for (auto& entry : libraryImageCopies_) entry.second.copy->release();
  for (DrawArea* copy : retiredImageCopies_) copy->release();
  byteResources_.clear();  // the bytes stay the caller's
}

void DrawAreaImpl::addRef() { refCount_.fetch_add(1, std::memory_order_relaxed); }

void DrawAreaImpl::release() {
  // Acquire-release, so that the thread deleting the surface sees every
  // change made on the threads that gave their references back before it.
  if (refCount_.fetch_sub(1, std::memory_order_acq_rel) <= 1) delete this;
}

// --- canvas and layer ------------------------------------------------------------

void DrawAreaImpl::enableVectorOutput() {}

void DrawAreaImpl::initDynamicLayer() {
  if (layerMark_ >= 0) removeDynamicLayer();
  layerMark_ = recording_->initDynamicLayer();
  savedDynamicColorCounter_ = dynamicColorCounter_;
  savedColorCacheLength_ = static_cast<int32_t>(colorCache_.size());
  setClipRect(0, 0, width_ - 1, height_ - 1);
}

void DrawAreaImpl::removeDynamicLayer() {
  if (layerMark_ < 0) return;
  const int32_t mark = recording_->removeDynamicLayer(canvas_);
  replayPosition_ = std::min(replayPosition_, mark);
  dynamicColorCounter_ = std::min(dynamicColorCounter_, savedDynamicColorCounter_);
  if (reservedDynamicIndex_ >= dynamicColorCounter_) reservedDynamicIndex_ = -1;
  truncateCache(static_cast<size_t>(std::max(savedColorCacheLength_, 0)));
  layerMark_ = -1;
}

DrawArea::Checkpoint DrawAreaImpl::checkpoint() {
  const MetaDraw::Mark end = recording_->markEnd();
  Checkpoint point;
  point.recordEnd = end.position;
  point.recordObjects = end.registered;
  point.width = width_;
  point.height = height_;
  point.sizeRefused = sizeRefused_;
  point.clip[0] = clipLeft_;
  point.clip[1] = clipTop_;
  point.clip[2] = clipRight_;
  point.clip[3] = clipBottom_;
  point.dynamicColors = dynamicColorCounter_;
  point.reservedDynamicIndex = reservedDynamicIndex_;
  point.colorCacheLength = colorCache_.size();
  point.registeredImages = registeredImages_.size();
  point.namedObjects = namedObjects_.size();
  point.canvas = canvas_;
  point.replayPosition = replayPosition_;
  return point;
}

void DrawAreaImpl::rollBack(const Checkpoint& point) noexcept {
  recording_->cutBack({point.recordEnd, point.recordObjects});
  width_ = point.width;
  height_ = point.height;
  sizeRefused_ = point.sizeRefused;
  clipLeft_ = point.clip[0];
  clipTop_ = point.clip[1];
  clipRight_ = point.clip[2];
  clipBottom_ = point.clip[3];
  dynamicColorCounter_ = point.dynamicColors;
  reservedDynamicIndex_ = point.reservedDynamicIndex;
  truncateCache(point.colorCacheLength);
  while (registeredImages_.size() > point.registeredImages) {
    if (registeredImages_.back()) registeredImages_.back()->release();
    registeredImages_.pop_back();
  }
  while (namedObjects_.size() > point.namedObjects) {
    if (namedObjects_.back().second) namedObjects_.back().second->release();
    namedObjects_.pop_back();
  }
  // A canvas that saw records past the point, or that is not the one the
  // point knew, holds pixels the recording no longer has.
  if (canvas_ && (canvas_ != point.canvas || replayPosition_ > point.recordEnd)) {
    canvas_->destroy();
    canvas_ = nullptr;
    replayPosition_ = 0;
  }
  if (layerMark_ > point.recordEnd) layerMark_ = -1;
}

// --- size, clip and background ---------------------------------------------------

// The pixel count the raster canvas would have at the scale the output
// options ask for, checked against the cap. A scale that is not a positive
// number counts as 1, as the raster replay takes it.
bool DrawAreaImpl::sizeFits(int64_t width, int64_t height) {
  double scale = recording_->getOutputOptionNumber("bmpscale", 1) *
                 recording_->getOutputOptionNumber("dpi", 96) / 96;
  if (!(scale > 0) || !std::isfinite(scale)) scale = 1;
  const double w = std::ceil(static_cast<double>(width) * scale);
  const double h = std::ceil(static_cast<double>(height) * scale);
  return w * h <= static_cast<double>(kMaxAreaPixels);
}

bool DrawAreaImpl::isSizeRefused() { return sizeRefused_ || !sizeFits(width_, height_); }

void DrawAreaImpl::storeSize(int32_t width, int32_t height) {
  sizeRefused_ = false;
  width_ = width;
  height_ = height;
  setClipRect(0, 0, width_ - 1, height_ - 1);
}

void DrawAreaImpl::setSize(int32_t width, int32_t height, int32_t bgColor) {
  width = std::max(width, 1);
  height = std::max(height, 1);
  if (!sizeFits(width, height)) {
    sizeRefused_ = true;
    return;
  }
  recording_->setSize(width, height, static_cast<uint32_t>(bgColor));
  storeSize(width, height);
}

void DrawAreaImpl::resize(int32_t width, int32_t height, int32_t, double) {
  width = std::max(width, 1);
  height = std::max(height, 1);
  if (!sizeFits(width, height)) {
    sizeRefused_ = true;
    return;
  }
  recording_->resize(width, height);
  storeSize(width, height);
}

void DrawAreaImpl::setClipRect(int32_t left, int32_t top, int32_t right, int32_t bottom) {
  clipLeft_ = std::max(left, 0);
  clipTop_ = std::max(top, 0);
  clipRight_ = std::min(right, width_ - 1);
  clipBottom_ = std::min(bottom, height_ - 1);
  recording_->setClipRect(clipLeft_, clipTop_, clipRight_, clipBottom_);
}

int32_t* DrawAreaImpl::getClipRect(int32_t* out) {
  if (out) {
    out[0] = clipLeft_;
    out[1] = clipTop_;
    out[2] = clipRight_;
    out[3] = clipBottom_;
  }
  return out;
}

void DrawAreaImpl::setBgColor(int32_t color) { recording_->setBgColor(static_cast<uint32_t>(color)); }

void DrawAreaImpl::setBgDropShadow(int32_t shadowColor, int32_t offsetX, int32_t offsetY,
                                   int32_t blurRadius, int32_t outerColor) {
  // In 64 bits: offsets and radius are the caller's and may be extreme. A
  // negative blur radius counts as none, as the canvas counts it.
  const int64_t r = std::max<int32_t>(blurRadius, 0);
  const int64_t left = std::max<int64_t>(r - offsetX, 0);
  const int64_t top = std::max<int64_t>(r - offsetY, 0);
  const int64_t right = std::max<int64_t>(offsetX + r, 0);
  const int64_t bottom = std::max<int64_t>(offsetY + r, 0);
  const int64_t width = std::max<int64_t>(width_ + left + right, 1);
  const int64_t height = std::max<int64_t>(height_ + top + bottom, 1);
  if (!sizeFits(width, height)) {
    sizeRefused_ = true;
    return;
  }
  recording_->setBgDropShadow(static_cast<uint32_t>(shadowColor), offsetX, offsetY, blurRadius,
                              static_cast<uint32_t>(outerColor));
  storeSize(static_cast<int32_t>(width), static_cast<int32_t>(height));
}

void DrawAreaImpl::commitSuperPixels() { recording_->commitSuperPixels(); }

void DrawAreaImpl::beginSuperPixelMode() { recording_->beginSuperPixelMode(); }

// --- output ----------------------------------------------------------------------

bool DrawAreaImpl::writeKVG(qor::ostream& out) {
  recording_->dump(out);
  setOutputOptions(nullptr);
  return !out.failed();
}

bool DrawAreaImpl::outKVG(const char* fileName) {
  // A refused size left the recording without the size its drawing was made
  // for: no file is created. The raster scale is no concern of a recording.
  if (sizeRefused_) return false;
  return qor::writeFile(fileName, [this](qor::ostream& out) { return writeKVG(out); });
}

ByteBlock DrawAreaImpl::outKVG2() {
  outputBuffer_.rewind();
  if (sizeRefused_) return ByteBlock();
  if (!writeKVG(outputBuffer_)) return ByteBlock();
  return outputBuffer_.bytes();
}

void DrawAreaImpl::setOutputOptions(const char* options) { recording_->setOutputOptions(options); }

// --- fonts, search path, resources -----------------------------------------------

void DrawAreaImpl::setSearchPath(const char* path) { searchPath_ = path ? path : ""; }

void DrawAreaImpl::setDefaultFonts(const char* normal, const char* bold, const char* italic,
                                   const char* boldItalic) {
  const char* names[4] = {normal, bold, italic, boldItalic};
  if (fontTable_.size() < 4) fontTable_.resize(4);
  for (size_t i = 0; i < 4; ++i)
    if (names[i] && *names[i]) fontTable_[i] = names[i];
}

void DrawAreaImpl::setFontTable(int32_t index, const char* fontName) {
  // The table holds indices 0 to 255; anything else, negative ones included,
  // is ignored.
  if (index < 0 || index > 255) return;
  if (static_cast<size_t>(index) >= fontTable_.size()) fontTable_.resize(static_cast<size_t>(index) + 1);
  fontTable_[static_cast<size_t>(index)] = fontName ? fontName : "";
}

void DrawAreaImpl::setResource(const char* name, ByteBlock bytes) {
  if (name == nullptr || *name == '\0') return;
  if (bytes.len != 0 && bytes.data != nullptr)
    byteResources_[name] = bytes;
  else
    byteResources_.erase(name);
}

ByteBlock DrawAreaImpl::ownByteResource(const char* name) const {
  if (name == nullptr) return ByteBlock();
  auto found = byteResources_.find(name);
  return found == byteResources_.end() ? ByteBlock() : found->second;
}

}  // namespace zd
