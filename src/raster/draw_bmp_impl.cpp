/*
 * Keeps a canvas's pixel buffer, where a 32-bit value is either a plain colour or a marker for a
 * pixel whose sub-samples still wait in one of two record pools. Dynamic colour ids are turned
 * into plain colours by brushes looked up here, first on the canvas itself and then, in sub-draw
 * mode, on its parents. A marker means something only beside the pools that issued it, so code
 * that swaps the buffer, backs it up or reads a pixel settles the markers or resets the pools in
 * step. Each size change resets the clip, which bounds background fills.
 */
#include "raster/draw_bmp_impl.h"

#include <algorithm>
#include <cstring>
#include <numeric>

#include "draw/meta_draw.h"

namespace zd {

namespace {

// Lies below kSuperPixelMarker, so it can be stored in the buffer without being taken for a
// marker.
constexpr uint32_t kNone = 0xFF000000u;

// The value a background fill stores for a plain colour: every fully
// transparent colour as 0xFF000000.
constexpr uint32_t storedBackground(uint32_t c) { return (c >> 24) == 0xFFu ? kNone : c; }

// Such ids are also numerically above kSuperPixelMarker, so isSuperPixel accepts them too. They
// have to be resolved before anything is stored in the buffer.
bool isDynamicColor(uint32_t c) { return (c >> 16) == 0xFFFEu; }

}  // namespace

// The caller receives a heap object and ends its life with destroy(), which deletes it.
DrawBMP* createDrawBMP(MetaDraw* options, DrawBMP* parent) {
  return new DrawBMPImpl(options, parent);
}

// --- life ---------------------------------------------------------------------

DrawBMPImpl::DrawBMPImpl(MetaDraw* opts, DrawBMP* parent)
    : options(opts), parentCanvas(parent), parentImpl(dynamic_cast<DrawBMPImpl*>(parent)) {
  preciseText = options == nullptr || options->getOutputOptionNumber("precisetext", 1.0) > 0.0;
  attachShape();
  // From 0 x 0 the content-keeping branch runs: one pixel of no colour, the
  // clip on it, bgTransparent untouched.
  setSize(1, 1, kNone);
}

// The brushes, pools, backup and path go with their members; the symbol
// canvases are not the canvas's to delete.
DrawBMPImpl::~DrawBMPImpl() = default;

void DrawBMPImpl::destroy() { delete this; }

// Lets findBrush go on to the parent canvas when this one has no brush for an id.
void DrawBMPImpl::setSubDrawMode() { subDrawMode = true; }

void DrawBMPImpl::setPixelScale(int32_t n) { pixelScale = n; }

// --- symbols --------------------------------------------------------------------

void DrawBMPImpl::setSymbolCanvas(int32_t id, DrawBMP* canvas) { symbolCanvases[id] = canvas; }

DrawBMP* DrawBMPImpl::getSymbolCanvas(int32_t id) {
  const auto it = symbolCanvases.find(id);
  return it == symbolCanvases.end() ? nullptr : it->second;
}

// Drops only the map entry; the canvas it pointed to lives on.
void DrawBMPImpl::removeSymbolCanvas(int32_t id) { symbolCanvases.erase(id); }

// --- size, clip, background -------------------------------------------------------

void DrawBMPImpl::loadStream(int32_t length, const char* bytes, int32_t imageType, int32_t w,
                             int32_t h) {
  const bool known = imageType == 0 || imageType == 1 || imageType == 2 || imageType == 4;
  if (known && bytes != nullptr && length > 0) {
    DecodedImage image;
    if (decodeImage(bytes, length, imageType, image)) {
      // A decode that fails the size checks leaves the content as it was.
      (void)replacePixels(std::move(image.pixels), image.width, image.height);
    }
  }
  // Runs whether or not the decode succeeded, so an unknown type or a bad stream still brings the
  // existing content to w x h.
  if (getWidth() != w || getHeight() != h) resize(w, h);
}

void DrawBMPImpl::setSize(int32_t w, int32_t h, uint32_t bg) {
  w = std::max(w, 1);
  h = std::max(h, 1);
  if (!sizeAllowed(w, h)) return;
  bgColor = bg;
  // A 1 x 1 canvas counts as not yet sized: its single pixel is dropped instead of being copied
  // into the corner of the new buffer.
  if (width == 1 && height == 1) {
    // The first real size: a fresh canvas painted with the background.
    std::vector<uint32_t> next(static_cast<size_t>(w) * static_cast<size_t>(h));
    pixels.swap(next);
    width = w;
    height = h;
    resetClip();
    resetSuperPixelPools();
    // Has to follow resetClip, because the fill covers only the clip; the new buffer holds zeros,
    // which is opaque black, until then.
    setBgColor(bg);
    return;
  }
  (void)growKeepingContent(w, h, bg);
}

// Keeps the top left overlap of old and new size and paints the rest with bg. Going from 100 x 50
// to 80 x 60 copies 80 columns of 50 rows and paints rows 50 to 59. Markers are copied as they
// are, so the pools must not be reset here.
bool DrawBMPImpl::growKeepingContent(int32_t w, int32_t h, uint32_t bg) {
  if (!sizeAllowed(w, h)) return false;
  const auto newWidth = static_cast<size_t>(w);
  std::vector<uint32_t> next(newWidth * static_cast<size_t>(h));
  const int32_t keepColumns = std::min(width, w);
  const int32_t keepRows = std::min(height, h);
  const bool plain = bg < kSuperPixelMarker;
  const uint32_t plainValue = storedBackground(plain ? bg : kNone);
  const auto paint = [&](uint32_t* out, int32_t y, int32_t from) {
    if (plain) {
      std::fill(out + from, out + w, plainValue);
    } else {
      for (int32_t x = from; x < w; ++x) out[x] = storedBackground(resolve(bg, x, y));
    }
  };
  for (int32_t y = 0; y < keepRows; ++y) {
    uint32_t* out = next.data() + static_cast<size_t>(y) * newWidth;
    std::memcpy(out, row(y), static_cast<size_t>(keepColumns) * sizeof(uint32_t));
    paint(out, y, keepColumns);
  }
  for (int32_t y = keepRows; y < h; ++y)
    paint(next.data() + static_cast<size_t>(y) * newWidth, y, 0);
  pixels.swap(next);
  width = w;
  height = h;
  resetClip();
  return true;
}

bool DrawBMPImpl::replacePixels(std::vector<uint32_t>&& image, int32_t w, int32_t h) {
  if (!sizeAllowed(w, h) || image.size() != static_cast<size_t>(w) * static_cast<size_t>(h)) {
    return false;
  }
  // A decoded value from 0xFF800000 up would later be read as a marker for a record it does not
  // own.
  for (uint32_t& p : image) {
    if (p >= kSuperPixelMarker) p = kNone;
  }
  pixels = std::move(image);
  width = w;
  height = h;
  resetClip();
  // Whatever markers the old buffer held went with it.
  resetSuperPixelPools();
  return true;
}

void DrawBMPImpl::resize(int32_t w, int32_t h) {
  w = std::max(w, 1);
  h = std::max(h, 1);
  if (!sizeAllowed(w, h)) return;
  const uint32_t* source = committedPixels();
  // An empty result (no resampler, or a size it refused) keeps the canvas.
  (void)replacePixels(rescaleImage(source, width, height, w, h), w, h);
}

ValueArray<uint32_t> DrawBMPImpl::getPixels() {
  const uint32_t* data = committedPixels();
  return {width * height, data};
}

// Edges are inclusive and only clamped, not reordered. On a canvas 100 wide, left 120 and right
// 150 become 120 and 99, and left > right is how an empty clip is recognised.
void DrawBMPImpl::setClipRect(int32_t left, int32_t top, int32_t right, int32_t bottom) {
  clipRect = ClipRect{std::max(left, 0), std::max(top, 0), std::min(right, width - 1),
                      std::min(bottom, height - 1)};
}

void DrawBMPImpl::setBgColor(uint32_t c) {
  bgColor = c;
  if (isDynamicColor(c)) {
    if (ColorBrush* brush = findBrush(c)) {
      // Only the columns need this test, since an empty row range makes the loop below run zero
      // times.
      if (clipRect.left > clipRect.right) return;
      bgTransparent = false;
      for (int32_t y = clipRect.top; y <= clipRect.bottom; ++y) {
        brush->fillSpan(*this, clipRect.left, clipRect.right + 1, y, pixels.data(),
                        static_cast<size_t>(y) * static_cast<size_t>(width) +
                            static_cast<size_t>(clipRect.left));
      }
      return;
    }
  }
  // A dynamic colour without a brush, like every other value with a top
  // byte of 0xFF, is stored as no colour.
  bgTransparent = (c >> 24) != 0;
  const uint32_t value = storedBackground(c);
  if (clipRect.empty()) return;
  if (clipRect.left == 0 && clipRect.top == 0 && clipRect.right == width - 1 &&
      clipRect.bottom == height - 1) {
    std::fill(pixels.begin(), pixels.end(), value);
    return;
  }
  for (int32_t y = clipRect.top; y <= clipRect.bottom; ++y) {
    uint32_t* r = row(y);
    std::fill(r + clipRect.left, r + clipRect.right + 1, value);
  }
}

// --- colours -------------------------------------------------------------------------

ColorBrush* DrawBMPImpl::findBrush(uint32_t id) {
  const uint32_t n = id & 0xFFFFu;
  // The nearest canvas wins. The walk ends at the first canvas not in sub-draw mode, or where the
  // parent is not a DrawBMPImpl and parentImpl is therefore null.
  for (DrawBMPImpl* canvas = this; canvas != nullptr;
       canvas = canvas->subDrawMode ? canvas->parentImpl : nullptr) {
    if (static_cast<int64_t>(n) < canvas->brushCount && n < canvas->brushTable.size()) {
      if (ColorBrush* brush = canvas->brushTable[n].get()) return brush;
    }
  }
  return nullptr;
}

ColorBrush* DrawBMPImpl::findBrushFor(DrawBMP* canvas, uint32_t id) {
  auto* impl = dynamic_cast<DrawBMPImpl*>(canvas);
  return impl != nullptr ? impl->findBrush(id) : nullptr;
}

uint32_t DrawBMPImpl::resolveDynamic(uint32_t c, int32_t x, int32_t y) {
  // Brushes resolve their own base colours through this canvas, so a brush
  // built on its own id would recurse: the depth and the budget stop it.
  if (resolveDepth >= kMaxBrushChain) return kNone;
  // Only the outermost call refills the budget, so nested calls made by brushes draw on the same
  // allowance.
  if (resolveDepth == 0) resolveBudget = kMaxBrushEvaluations;
  // Restores the depth on every return path below.
  struct Nesting {
    int32_t& depth;
    explicit Nesting(int32_t& d) : depth(d) { ++depth; }
    ~Nesting() { --depth; }
    Nesting(const Nesting&) = delete;
    Nesting& operator=(const Nesting&) = delete;
  } nesting(resolveDepth);
  for (int32_t step = 0; step < kMaxBrushChain; ++step) {
    if (!isDynamicColor(c) || resolveBudget <= 0) return kNone;
    ColorBrush* brush = findBrush(c);
    if (brush == nullptr) return kNone;
    --resolveBudget;
    c = brush->colorAt(x, y);
    // Anything from the marker value up goes round again: another dynamic id is looked up in turn,
    // and any other such value ends as kNone.
    if (c < kSuperPixelMarker) return c;
  }
  return kNone;
}

// The low 16 bits of id choose the slot, and a brush already there is deleted, so pointers from an
// earlier findBrush go stale. Growth leaves spare slots: n = 250 with a table of 100 asks for
// max(350, 200) = 350, subject to the size cap.
uint32_t DrawBMPImpl::registerBrush(uint32_t id, std::unique_ptr<ColorBrush> brush) {
  const size_t n = id & 0xFFFFu;
  if (brushTable.size() <= n) {
    const size_t grown =
        std::min(std::max(n + 100, 2 * brushTable.size()), static_cast<size_t>(kMaxBrushTableSize));
    brushTable.resize(grown);
  }
  brushTable[n] = std::move(brush);
  brushCount = std::max(brushCount, static_cast<int32_t>(n + 1));
  return id;
}

uint32_t DrawBMPImpl::getPixel(int32_t x, int32_t y) {
  // The value for outside differs from 0xFF000000, which a fully transparent pixel inside can
  // return.
  if (x < 0 || y < 0 || x >= width || y >= height) return 0xFFFFFFFFu;
  // Settles the whole canvas, not just this pixel, so markers held by a caller are invalid
  // afterwards.
  commitSuperPixels();
  return row(y)[x];
}

void DrawBMPImpl::replayWarning(const char*, ...) {}

// --- super pixels ----------------------------------------------------------------------

int32_t DrawBMPImpl::poolLimit(int32_t hardLimit) const {
  const int64_t area = static_cast<int64_t>(width) * height;
  return static_cast<int32_t>(std::min<int64_t>(hardLimit, std::max<int64_t>(100, area)));
}

namespace {

// Takes a record of `words` words from a pool, creating the pool at
// `initial` records and doubling it, up to `limit`; -1 when it is full.
int32_t takeRecord(std::vector<uint32_t>& records, std::vector<int32_t>& freeList, int32_t& count,
                   int32_t words, int32_t initial, int32_t limit) {
  // The free list is a stack: entries from count on are free indices, those before it are handed
  // out. Its size is also the pool's capacity.
  const auto capacity = static_cast<int32_t>(freeList.size());
  if (count >= capacity) {
    // With initial 1000 and limit 20000 the capacity goes 1000, 2000, 4000, 8000, 16000, 20000,
    // and then -1 is returned. Growing may move the records, so record pointers must not be kept
    // across a take.
    const int32_t grown =
        std::min(capacity == 0 ? std::max(initial, 100) : capacity * 2, std::max(limit, 100));
    if (grown <= capacity) return -1;
    records.resize(static_cast<size_t>(grown) * static_cast<size_t>(words));
    freeList.resize(static_cast<size_t>(grown));
    std::iota(freeList.begin() + capacity, freeList.end(), capacity);
  }
  return freeList[static_cast<size_t>(count++)];
}

// Puts the index where the next take will find it. Each record must be given back once only, or
// two pixels would share it.
void giveBack(std::vector<int32_t>& freeList, int32_t& count, int32_t index) {
  if (count <= 0) return;
  --count;
  freeList[static_cast<size_t>(count)] = index;
}

}  // namespace

int32_t DrawBMPImpl::takeMixedRecord() {
  const int64_t area = static_cast<int64_t>(width) * height;
  const auto initial = static_cast<int32_t>(std::min<int64_t>(area / 20, kMaxMixedRecords));
  return takeRecord(mixedPixels, mixedFree, mixedCount, kMixedRecordWords, initial,
                    poolLimit(kMaxMixedRecords));
}

int32_t DrawBMPImpl::takeSampledRecord() {
  const int64_t area = static_cast<int64_t>(width) * height;
  const auto initial = static_cast<int32_t>(std::min<int64_t>(area / 50, kMaxSampledRecords));
  return takeRecord(sampledPixels, sampledFree, sampledCount, kSampledRecordWords, initial,
                    poolLimit(kMaxSampledRecords));
}

// Checks the index against the pool's capacity, not whether the record is currently handed out.
// Plain colours give null.
uint32_t* DrawBMPImpl::superPixelRecord(uint32_t marker) {
  if (!isSuperPixel(marker)) return nullptr;
  const auto index = static_cast<size_t>(marker & kMarkerIndexMask);
  if ((marker & kSampledMarkerBit) != 0) {
    return index < sampledFree.size() ? sampledRecord(static_cast<int32_t>(index)) : nullptr;
  }
  return index < mixedFree.size() ? mixedRecord(static_cast<int32_t>(index)) : nullptr;
}

void DrawBMPImpl::storeMixed(uint32_t& pixel, uint32_t a, uint32_t b, uint32_t mask) {
  const int32_t index = takeMixedRecord();
  if (index < 0) {
    // With the pool full the pixel is settled at once. Black and white with 8 mask bits set give
    // (255 x 8 + 8) >> 4 = 128 per channel.
    pixel = resolveMixed(a, b, mask);
    return;
  }
  uint32_t* record = mixedRecord(index);
  record[0] = a;
  record[1] = b;
  record[2] = mask & 0xFFFFu;
  pixel = mixedMarker(index);
}

void DrawBMPImpl::storeSampled(uint32_t& pixel, const uint32_t* samples) {
  const int32_t index = takeSampledRecord();
  if (index < 0) {
    pixel = resolveSamples(samples);
    return;
  }
  std::memcpy(sampledRecord(index), samples, kSampledRecordWords * sizeof(uint32_t));
  pixel = sampledMarker(index);
}

void DrawBMPImpl::releaseSuperPixel(uint32_t marker) {
  if (superPixelRecord(marker) == nullptr) return;
  const auto index = static_cast<int32_t>(marker & kMarkerIndexMask);
  if ((marker & kSampledMarkerBit) != 0) {
    giveBack(sampledFree, sampledCount, index);
  } else {
    giveBack(mixedFree, mixedCount, index);
  }
}

uint32_t DrawBMPImpl::resolveSuperPixel(uint32_t marker) {
  const uint32_t* record = superPixelRecord(marker);
  if (record == nullptr) return kNone;
  const uint32_t color = (marker & kSampledMarkerBit) != 0
                             ? resolveSamples(record)
                             : resolveMixed(record[0], record[1], record[2]);
  // The record may be reused from here on, so the colour is computed first and the caller must
  // overwrite the marker with it.
  releaseSuperPixel(marker);
  return color;
}

void DrawBMPImpl::compositeIntoSuperPixel(uint32_t marker, uint32_t color) {
  if ((color >> 24) == 0xFFu) return;
  uint32_t* record = superPixelRecord(marker);
  if (record == nullptr) return;
  // A mixed record's third word is the mask, not a colour, so blending stops after two. The new
  // colour covers both parts and the split between them stays.
  const int32_t n = (marker & kSampledMarkerBit) != 0 ? kSampledRecordWords : 2;
  for (int32_t i = 0; i < n; ++i) record[i] = blendOver(color, record[i]);
}

void DrawBMPImpl::commitSuperPixels() {
  if (!hasPendingSuperPixels()) return;
  for (uint32_t& p : pixels) {
    if (p >= kSuperPixelMarker) p = resolveSuperPixel(p);
  }
  // Records whose markers were overwritten without being given back are
  // reclaimed here too.
  resetSuperPixelPools();
}

// Makes every record free again while keeping the capacity. Markers still in the buffer would then
// point at records due to be reissued, so they must be gone first.
void DrawBMPImpl::resetSuperPixelPools() {
  mixedCount = 0;
  std::iota(mixedFree.begin(), mixedFree.end(), 0);
  sampledCount = 0;
  std::iota(sampledFree.begin(), sampledFree.end(), 0);
}

// --- dynamic layer -------------------------------------------------------------------

void DrawBMPImpl::initDynamicLayer() {
  // The backup holds colours only: markers would outlive their records.
  commitSuperPixels();
  // Storage is reused when the areas match, even if the shapes differ, as with 200 x 100 and 100 x
  // 200.
  if (static_cast<int64_t>(layerBackupWidth) * layerBackupHeight !=
      static_cast<int64_t>(width) * height) {
    layerBackup.clear();
    layerBackup.shrink_to_fit();
  }
  layerBackup.assign(pixels.begin(), pixels.end());
  layerBackupWidth = width;
  layerBackupHeight = height;
  hasLayerBackup = true;
}

// Works once per initDynamicLayer: the swap hands the current pixels to the backup, so a second
// call returns false. The canvas also takes back the size it had at the backup.
bool DrawBMPImpl::restoreDynamicLayer() {
  if (!hasLayerBackup) return false;
  pixels.swap(layerBackup);
  std::swap(width, layerBackupWidth);
  std::swap(height, layerBackupHeight);
  resetClip();
  // The abandoned pixels are spare storage now; their markers are gone.
  resetSuperPixelPools();
  hasLayerBackup = false;
  return true;
}

}  // namespace zd
