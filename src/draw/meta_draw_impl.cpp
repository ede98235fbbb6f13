#include "draw/meta_draw_impl.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <tuple>

#include "core/file.h"
#include "core/reserve.h"
#include "core/serial.h"
#include "core/settings.h"
#include "draw/draw_area.h"
#include "draw/draw_bmp.h"
#include "draw/glyph_container.h"

namespace zd {

namespace {

// Values from 0xFF800000 up mean something of their own wherever a word may
// be read as a colour (dynamic colour ids share the raster canvas's id table
// with symbol ids), so serial numbers that wrapped into that range are
// skipped.
constexpr uint32_t kFirstSpecialValue = 0xFF800000u;

uint32_t takeRecordingId() {
  for (;;) {
    const auto id = static_cast<uint32_t>(nextSerialId());
    if (id < kFirstSpecialValue) return id;
  }
}

}  // namespace

// MetaDraw - object ---------------------------------------------------------

MetaDrawImpl::MetaDrawImpl(DrawArea* owner)
    : id_(takeRecordingId()), owner_(owner), shapeImpl_(this) {
  shape_ = &shapeImpl_;
  pending_.recording = this;
  scratchText.resize(64);
}

MetaDrawImpl::~MetaDrawImpl() {
  outputOptions_.clear();
  std::vector<int32_t>().swap(registeredIds_);
  // Brushes first: a brush may hold colours whose objects the registry keeps.
  std::map<int32_t, MetaBrush*> brushes;
  brushes.swap(brushes_);
  for (auto& [id, brush] : brushes)
    if (brush) brush->release();
  forgetPackedTexts();
  std::vector<RegistryEntry> objects;
  objects.swap(objects_);
  for (const RegistryEntry& entry : objects) releaseEntry(entry);
  stream_.release();
  shapeImpl_.release();
}

void MetaDrawImpl::setSubDrawMode(MetaDraw* parent) {
  auto* p = static_cast<MetaDrawImpl*>(parent);
  // A parent chain that came back here would make every colour resolution
  // and option lookup loop for ever.
  for (MetaDrawImpl* r = p; r; r = r->parent_)
    if (r == this) return;
  parent_ = p;
  if (!p) return;
  // A sub-area records one piece of work (a symbol, a turned block of text),
  // often a few records; thousands of them may stand in one text. Their
  // words start few and double as they are needed, so that each costs about
  // what it draws rather than the 40 KB a surface's recording starts with.
  constexpr int32_t kSubRecordingFirstLength = 64;
  stream_.setFirstLength(kSubRecordingFirstLength);
  shapeImpl_.setFirstLength(kSubRecordingFirstLength);
  record<Op::SetSubDrawMode>();
}

MetaDrawImpl* MetaDrawImpl::root() {
  MetaDrawImpl* r = this;
  while (r->parent_) r = r->parent_;
  return r;
}

// MetaDraw - framing ----------------------------------------------------------

bool MetaDrawImpl::beginRecord(Op op, int64_t argWords) {
  if (!isColorRecord(op) && op != Op::InitDynamicLayer) {
    flushPendingLines();
  } else {
    liftPendingRun();
  }
  return stream_.begin(opcodeOf(op), argWords);
}

int32_t MetaDrawImpl::closeForReading() {
  flushPendingLines();
  stream_.close();
  return stream_.end();
}

int32_t MetaDrawImpl::freeze() {
  // Segments still pending belong to what is frozen: written out here they
  // stand before the mark and reach every output.
  flushPendingLines();
  return stream_.freeze();
}

// MetaDraw - pending lines ------------------------------------------------------

void MetaDrawImpl::polylineSegment(uint32_t color, int32_t width, double x0, double y0, double x1,
                                   double y1) {
  const uint32_t c = resolveColor(color);
  // A NaN compares unequal, so it always starts a new run.
  if (!(x0 == pending_.lastX && y0 == pending_.lastY)) flushPendingLines();
  if (pending_.empty()) {
    // An open run records its start twice; readers tell it from a closed one
    // by the two equal first points.
    addPendingPoint(0, width, x0, y0);
    addPendingPoint(0, width, x0, y0);
  }
  addPendingPoint(c, width, x1, y1);
}

void MetaDrawImpl::polylineRun(uint32_t color, int32_t width, const double* xy, int32_t points) {
  if (points < 2) return;
  polylineSegment(color, width, xy[0], xy[1], xy[2], xy[3]);
  // A colour that realises a brush is resolved again at every segment, as
  // the calls would; a plain one resolves to itself each time.
  const uint32_t c = lookupColor(color);
  const bool plain = realiseDepth_ > 10 || findBrush(static_cast<int32_t>(c)) == nullptr;
  int32_t i = 2;
  PendingLines& p = pending_;
  while (i < points) {
    // The run continues with this style and writes straight into its open
    // record: the points the calls would add, reserved at once.
    if (plain && !p.dropped && p.runStart >= 0 && p.lifted.empty() && p.entries() > 3 &&
        p.color == c && p.width == width && xy[2 * i - 2] == p.lastX &&
        xy[2 * i - 1] == p.lastY) {
      const int32_t k = points - i;
      WordBuffer& w = stream_.body();
      if (w.reserve(4 * static_cast<int64_t>(k))) {
        for (int32_t j = i; j < points; ++j) {
          w.putDouble(xy[2 * j]);
          w.putDouble(xy[2 * j + 1]);
        }
        p.points += static_cast<size_t>(k);
        p.lastX = xy[2 * points - 2];
        p.lastY = xy[2 * points - 1];
        return;
      }
    }
    polylineSegment(color, width, xy[2 * i - 2], xy[2 * i - 1], xy[2 * i], xy[2 * i + 1]);
    ++i;
  }
}

void MetaDrawImpl::closePolyline(int32_t width, double x0, double y0, double x1, double y1) {
  flushPendingLines();
  addPendingPoint(0, width, x0, y0);
  addPendingPoint(0, width, x1, y1);
}

void MetaDrawImpl::endPolyline() { flushPendingLines(); }

void MetaDrawImpl::addPendingPoint(uint32_t color, int32_t width, double x, double y) {
  PendingLines& p = pending_;
  bool restyled = false;
  if (p.entries() == 3) {
    // A style and the two points that only start a run: the run takes the
    // colour of its first real segment.
    p.styles[0].color = color;
    p.color = color;
    restyled = true;
  }
  if (p.empty() || (!restyled && color != p.color) || width != p.width) {
    p.mixed = !p.empty();
    p.styles.push_back({p.points, color, width});
    p.color = color;
    p.width = width;
  }
  ++p.points;
  p.lastX = x;
  p.lastY = y;
  lowerPendingRun();
  if (p.dropped) return;
  if (p.runStart < 0) {
    // Colour, width and count are written when the run ends.
    if (!stream_.begin(opcodeOf(Op::PolyLine), 3)) {
      p.dropped = true;
      return;
    }
    p.runStart = stream_.openRecordStart();
    WordBuffer& w = stream_.body();
    w.put(0);
    w.put(0);
    w.put(0);
  }
  WordBuffer& w = stream_.body();
  if (!w.reserve(4)) {
    dropPendingRun();
    return;
  }
  w.putDouble(x);
  w.putDouble(y);
}

void MetaDrawImpl::liftPendingRun() {
  PendingLines& p = pending_;
  if (p.runStart < 0) return;
  const uint32_t* w = stream_.words();
  p.lifted.assign(w + p.runStart + 2, w + stream_.writePosition());
  stream_.truncate(p.runStart);
  p.runStart = -1;
}

void MetaDrawImpl::lowerPendingRun() {
  PendingLines& p = pending_;
  if (p.lifted.empty()) return;
  const auto n = static_cast<int32_t>(p.lifted.size());
  if (stream_.begin(opcodeOf(Op::PolyLine), n)) {
    p.runStart = stream_.openRecordStart();
    stream_.body().putWords(p.lifted.data(), n);
  } else {
    p.dropped = true;
  }
  std::vector<uint32_t>().swap(p.lifted);
}

void MetaDrawImpl::dropPendingRun() {
  PendingLines& p = pending_;
  if (p.runStart >= 0) stream_.truncate(p.runStart);
  p.runStart = -1;
  p.dropped = true;
}

bool MetaDrawImpl::rewriteRunAsMultiLine() {
  PendingLines& p = pending_;
  const auto points = static_cast<int64_t>(p.points);
  const int64_t total = 2 + 5 * points + 3 * static_cast<int64_t>(p.styles.size());
  const int64_t now = 5 + 4 * points;
  WordBuffer& body = stream_.body();
  if (!body.reserve(total - now)) return false;
  uint32_t* const w = body.data() + p.runStart;
  // From the last point back: every item's place lies at or after where its
  // point stands now, and after every point not yet moved.
  int64_t out = total;
  size_t style = p.styles.size();
  for (int64_t i = points - 1; i >= 0; --i) {
    out -= 5;
    std::memmove(w + out + 1, w + 5 + 4 * i, 4 * sizeof(uint32_t));
    w[out] = 1;
    for (; style > 0 && p.styles[style - 1].before == static_cast<size_t>(i); --style) {
      out -= 3;
      w[out] = 0;
      w[out + 1] = p.styles[style - 1].color;
      w[out + 2] = static_cast<uint32_t>(p.styles[style - 1].width);
    }
  }
  w[1] = opcodeOf(Op::MultiLine);
  body.setPosition(static_cast<int32_t>(p.runStart + total));
  return true;
}

void MetaDrawImpl::flushPendingLines() {
  PendingLines& p = pending_;
  if (p.busy) return;
  p.busy = true;
  lowerPendingRun();
  if (p.runStart >= 0) {
    if (p.entries() < 4) {
      // Only the start of a run: nothing to draw.
      stream_.truncate(p.runStart);
    } else if (p.mixed) {
      if (!rewriteRunAsMultiLine()) stream_.truncate(p.runStart);
    } else {
      // One style, then every point: colour, width, the count and the
      // doubles.
      uint32_t* const w = stream_.body().data() + p.runStart;
      w[2] = p.styles[0].color;
      w[3] = static_cast<uint32_t>(p.styles[0].width);
      w[4] = static_cast<uint32_t>(2 * p.points);
    }
  }
  // The entries go; the last point, the style in force and mixed stay, so
  // that a segment continuing the run starts a new record of the same style.
  // A run too long for the stream was dropped whole.
  p.styles.clear();
  p.points = 0;
  p.runStart = -1;
  p.dropped = false;
  p.busy = false;
}

// MetaDraw - colours ------------------------------------------------------------

uint32_t MetaDrawImpl::lookupColor(uint32_t color) {
  if (!owner_) return color == 0xFFFFFFFFu ? 0xFF000000u : color;
  return static_cast<uint32_t>(owner_->getARGBColor(static_cast<int32_t>(color)));
}

uint32_t MetaDrawImpl::resolveColor(uint32_t color) {
  const uint32_t c = lookupColor(color);
  // Brushes resolve their own colours, which may realise further brushes;
  // past eleven levels (a chain, or a brush that depends on itself) the
  // colour is used without realisation.
  if (realiseDepth_ > 10) return c;
  ++realiseDepth_;
  if (MetaBrush* brush = findBrush(static_cast<int32_t>(c))) brush->realise(root());
  --realiseDepth_;
  return c;
}

MetaDrawImpl::MetaBrush* MetaDrawImpl::findBrush(int32_t id) const {
  for (const MetaDrawImpl* r = this; r; r = r->parent_) {
    if (r->brushes_.empty()) continue;
    const auto found = r->brushes_.find(id);
    if (found != r->brushes_.end() && found->second) return found->second;
  }
  return nullptr;
}

void MetaDrawImpl::storeBrush(int32_t id, MetaBrush* brush) {
  if (!brush) {
    eraseBrush(id);
    return;
  }
  // The recording owns the brush from here on, also when there is no room
  // for it.
  decltype(brushes_)::iterator it;
  bool inserted = false;
  try {
    std::tie(it, inserted) = brushes_.try_emplace(id, brush);
  } catch (...) {
    brush->release();
    throw;
  }
  if (inserted) return;
  MetaBrush* old = it->second;
  it->second = brush;
  // The old brush may be the one asking (a brush that replaces itself).
  if (old && old != brush) old->release();
}

void MetaDrawImpl::eraseBrush(int32_t id) {
  const auto found = brushes_.find(id);
  if (found == brushes_.end()) return;
  MetaBrush* brush = found->second;
  brushes_.erase(found);
  if (brush) brush->release();
}

// MetaDraw - registry -------------------------------------------------------------

std::vector<MetaDrawImpl::RegistryEntry>::iterator MetaDrawImpl::entryPlace(int32_t id) {
  // The newest entry is the one most often asked for.
  if (objects_.empty() || objects_.back().id < id) return objects_.end();
  // Ids are unique: an entry that holds id stands where a search would put
  // it. The one after the entry found last is tried first, then that one.
  const size_t last = lastFound_.load(std::memory_order_relaxed);
  for (const size_t k : {last + 1, last}) {
    if (k < objects_.size() && objects_[k].id == id) {
      lastFound_.store(k, std::memory_order_relaxed);
      return objects_.begin() + static_cast<std::ptrdiff_t>(k);
    }
  }
  const auto place =
      std::lower_bound(objects_.begin(), objects_.end(), id,
                       [](const RegistryEntry& e, int32_t key) { return e.id < key; });
  lastFound_.store(static_cast<size_t>(place - objects_.begin()), std::memory_order_relaxed);
  return place;
}

std::vector<MetaDrawImpl::RegistryEntry>::const_iterator MetaDrawImpl::entryPlace(
    int32_t id) const {
  return const_cast<MetaDrawImpl*>(this)->entryPlace(id);
}

const MetaDrawImpl::RegistryEntry* MetaDrawImpl::findObject(int32_t id, ObjectKind kind) const {
  const auto found = entryPlace(id);
  if (found == objects_.end() || found->id != id || found->kind != kind) return nullptr;
  return &*found;
}

int32_t MetaDrawImpl::newObjectId() const {
  // Serial numbers are 64 bits, ids 32: after a wrap the low half may name an
  // object still registered, so such numbers are passed over.
  // An id above every registered one is free without a search: so are all
  // of them until the serial numbers wrap (a chart registers one object per
  // text it draws).
  for (;;) {
    const auto id = static_cast<uint32_t>(nextSerialId());
    if (id >= kFirstSpecialValue) continue;
    const auto candidate = static_cast<int32_t>(id);
    const auto place = entryPlace(candidate);
    if (place == objects_.end() || place->id != candidate) return candidate;
  }
}

int32_t MetaDrawImpl::registerObject(ObjectKind kind, void* object, int32_t count) {
  // The recording holds the object (or the reference taken for it) from here
  // on, also when there is no room to register it.
  RegistryEntry entry{0, kind, object, count};
  try {
    // Mostly there is room: the call is spared then.
    if (registeredIds_.size() == registeredIds_.capacity()) reserveOneMore(registeredIds_);
    if (objects_.size() == objects_.capacity()) reserveOneMore(objects_);
    entry.id = newObjectId();
    // Ids mostly rise: the entry then goes at the end without a search.
    if (objects_.empty() || objects_.back().id < entry.id)
      objects_.push_back(entry);
    else
      objects_.insert(entryPlace(entry.id), entry);
    registeredIds_.push_back(entry.id);
    return entry.id;
  } catch (...) {
    releaseEntry(entry);
    throw;
  }
}

void MetaDrawImpl::forgetPackedTexts() {
  packedTexts_.clear();
  packedTextsUsed_ = 0;
}

void MetaDrawImpl::eraseObject(int32_t id) {
  const auto found = entryPlace(id);
  if (found == objects_.end() || found->id != id) return;
  const RegistryEntry entry = *found;
  objects_.erase(found);
  releaseEntry(entry);
}

void MetaDrawImpl::releaseEntry(const RegistryEntry& entry) {
  switch (entry.kind) {
    case ObjectKind::Symbol:
      if (entry.count == 1) {
        if (DrawArea* surface = static_cast<MetaDrawImpl*>(entry.object)->owner())
          surface->release();
      }
      break;
    case ObjectKind::Pixels:
      break;
    case ObjectKind::ImageBytes:
      std::free(entry.object);
      break;
    case ObjectKind::Glyphs:
      static_cast<GlyphContainer*>(entry.object)->release();
      break;
  }
}

void MetaDrawImpl::unregisterLast(int32_t id) {
  eraseObject(id);
  if (!registeredIds_.empty() && registeredIds_.back() == id) registeredIds_.pop_back();
}

int32_t MetaDrawImpl::enterSymbol(MetaDraw* source) {
  if (!source) return -1;
  auto* nested = static_cast<MetaDrawImpl*>(source);
  auto id = static_cast<int32_t>(nested->getId());
  const auto found = entryPlace(id);
  if (found != objects_.end() && found->id == id) {
    if (found->kind == ObjectKind::Symbol && found->object == nested) return id;
    // The recording's id names another object here (serial numbers wrapped):
    // the symbol may stand under an id of its own already, else it gets one.
    for (const RegistryEntry& entry : objects_)
      if (entry.kind == ObjectKind::Symbol && entry.object == nested) return entry.id;
    id = newObjectId();
  }
  if (!record<Op::DefineSymbol>(id)) return -1;
  // The symbol keeps its surface alive, so that the caller may release the
  // source at once. A recording of the same surface (merged into itself, or
  // into a temporary recording of its owner) needs no reference, and holding
  // one would keep the surface alive for ever.
  DrawArea* surface = nested->owner();
  const bool holds = surface && surface != owner_;
  // Room first, so that the reference taken is always registered.
  reserveOneMore(registeredIds_);
  reserveOneMore(objects_);
  const auto entry = objects_.insert(entryPlace(id), RegistryEntry{id, ObjectKind::Symbol, nested, 0});
  if (holds) {
    surface->addRef();
    entry->count = 1;
  }
  registeredIds_.push_back(id);
  return id;
}

// MetaDraw - images and owner services --------------------------------------------

void MetaDrawImpl::loadStream(uint32_t length, char* bytes, int32_t imageType, int32_t width,
                              int32_t height) {
  if (!bytes) length = 0;
  // The registry keeps lengths in 32 signed bits; longer bytes cannot be
  // described and are refused (the recording owns them, so they are freed).
  if (length > 0x7FFFFFFFu) {
    std::free(bytes);
    return;
  }
  const int32_t id = registerObject(ObjectKind::ImageBytes, bytes, static_cast<int32_t>(length));
  if (!record<Op::LoadStream>(id, imageType, width, height)) unregisterLast(id);
}

ByteBlock MetaDrawImpl::readImageBytes(const char* name) {
  // Read as the owner's loads read, under the same file limit: a recording
  // is no way around it.
  // A recording without an owner reads resources and files directly.
  return owner_ ? owner_->readImageBytes(name, fileLimitSetting())
                : readNamedBytes(name, fileLimitSetting());
}

DrawArea* MetaDrawImpl::loadImageArea(const char* name) {
  return owner_ ? owner_->loadImageArea(name) : nullptr;
}

DrawBMP* MetaDrawImpl::getOwnerCanvas() { return owner_ ? owner_->getCanvas() : nullptr; }

// MetaDraw - replays and documents ---------------------------------------------------
// The SVG replay and document are in meta_draw_vector_replay.cpp, the PDF
// ones in meta_draw_pdf_replay.cpp.

// MetaDraw - output options ------------------------------------------------------------

const char* MetaDrawImpl::getOutputOption(const char* name) const {
  if (parent_) return parent_->getOutputOption(name);
  if (optionSource_) return optionSource_->getOutputOption(name);
  return outputOptions_.getOutputOption(name);
}

double MetaDrawImpl::getOutputOptionNumber(const char* name, double defaultValue) const {
  return OutputOptions::number(getOutputOption(name), defaultValue);
}

double MetaDrawImpl::getOutputOptionPositive(const char* name, double defaultValue) const {
  return OutputOptions::positive(getOutputOption(name), defaultValue);
}

void MetaDrawImpl::setOutputOptions(const char* options) { outputOptions_.setOutputOptions(options); }

MetaDraw* MetaDrawImpl::setOptionSource(MetaDraw* source) {
  MetaDraw* previous = optionSource_;
  // A lookup follows the parent, else the option source; a chain that came
  // back here would never end, so such a source is not taken.
  for (auto* r = static_cast<MetaDrawImpl*>(source); r;
       r = r->parent_ ? r->parent_ : static_cast<MetaDrawImpl*>(r->optionSource_))
    if (r == this) return previous;
  optionSource_ = source;
  return previous;
}

// MetaDraw - marks ------------------------------------------------------------------------

void MetaDrawImpl::beginSuperPixelMode() { record<Op::BeginSuperPixelMode>(); }

int32_t MetaDrawImpl::initDynamicLayer() {
  // Segments drawn before the mark belong before it; left pending they would
  // be written after the InitDynamicLayer record and dropped with the layer.
  flushPendingLines();
  dynamicLayerMark_ = stream_.writePosition();
  registeredAtMark_ = static_cast<int32_t>(registeredIds_.size());
  record<Op::InitDynamicLayer>();
  return dynamicLayerMark_;
}

int32_t MetaDrawImpl::removeDynamicLayer(DrawBMP* canvas) {
  if (dynamicLayerMark_ < 0) return 0;
  // Pending segments are drawn after the cut, as they would have been.
  liftPendingRun();
  const bool restored = canvas ? canvas->restoreDynamicLayer() : false;
  stream_.truncate(stream_.isFrozen() ? stream_.overwriteMark() : dynamicLayerMark_);
  // Copies kept for reuse may be the layer's own; they go with it.
  forgetPackedTexts();
  const auto keep = static_cast<size_t>(registeredAtMark_);
  for (size_t i = registeredIds_.size(); i > keep; --i) {
    const int32_t id = registeredIds_[i - 1];
    eraseObject(id);
    if (restored) canvas->removeDynamicColor(id);
  }
  if (registeredIds_.size() > keep) registeredIds_.resize(keep);
  const int32_t mark = dynamicLayerMark_;
  dynamicLayerMark_ = -1;
  return mark;
}

MetaDraw::Mark MetaDrawImpl::markEnd() {
  flushPendingLines();
  // The mark falls between records: the open one is closed here, so that a
  // cut back to the mark leaves it whole instead of open with no length.
  if (!stream_.isFrozen()) stream_.close();
  return {stream_.writePosition(), static_cast<int32_t>(registeredIds_.size())};
}

void MetaDrawImpl::cutBack(const Mark& mark) noexcept {
  if (mark.position < 0 || mark.position > stream_.writePosition()) return;
  // A run begun after the mark goes with the records; its lists keep their
  // storage for the next run.
  PendingLines& p = pending_;
  p.styles.clear();
  p.points = 0;
  p.runStart = -1;
  p.dropped = false;
  p.mixed = false;
  p.lifted.clear();
  p.busy = false;
  stream_.truncate(mark.position);
  forgetPackedTexts();
  const auto keep = static_cast<size_t>(std::max(mark.registered, 0));
  for (size_t i = registeredIds_.size(); i > keep; --i) eraseObject(registeredIds_[i - 1]);
  if (registeredIds_.size() > keep) registeredIds_.resize(keep);
  if (dynamicLayerMark_ > mark.position) dynamicLayerMark_ = -1;
}

}  // namespace zd
