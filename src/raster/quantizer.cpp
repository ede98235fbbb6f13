#include "raster/quantizer.h"

#include <algorithm>
#include <cstring>

#include "raster/draw_bmp_impl.h"

namespace zd {

namespace {

// Added to each channel before the nearest palette entry is looked up;
// row = y mod 4, column = x mod 4.
constexpr int32_t kOrderedDither[4][4] = {
    {23, -1, 17, -7},
    {-12, 11, -20, 4},
    {14, -11, 20, -4},
    {-23, 1, -17, 7},
};

// Distances are below 3 x 255^2, so this start always finds a node.
constexpr int32_t kNoDistance = 0x40000;

constexpr int32_t kNearestCacheBits = 12;
constexpr uint32_t kEmptyKey = 0xFFFFFFFFu;

int32_t childIndex(uint32_t color, int32_t level) {
  const int32_t shift = 7 - level;
  return static_cast<int32_t>((((color >> (16 + shift)) & 1u) << 2) |
                              (((color >> (8 + shift)) & 1u) << 1) | ((color >> shift) & 1u));
}

int32_t clampChannel(int32_t v) { return std::clamp(v, 0, 255); }

int32_t colorDistance(uint32_t a, uint32_t b) {
  int32_t d = 0;
  for (int shift = 0; shift < 24; shift += 8) {
    const int32_t e =
        static_cast<int32_t>((a >> shift) & 0xFF) - static_cast<int32_t>((b >> shift) & 0xFF);
    d += e * e;
  }
  return d;
}

uint32_t hashColor(uint32_t color, int32_t bits) {
  return (color * 2654435761u) >> (32 - bits);
}

}  // namespace

// ColorOctree - building

ColorOctree::ColorOctree(int32_t maxColors, int32_t reservedIndex)
    : maxColors_(0), reservedIndex_(std::clamp(reservedIndex, 0, 255)) {
  maxColors_ = std::clamp(maxColors, 1, 256 - reservedIndex_);
  nodes_.reserve(256);
  nodes_.emplace_back();  // the root, level 0, not a leaf
}

int32_t ColorOctree::newNode(int32_t level) {
  int32_t id;
  if (freeList_ >= 0) {
    id = freeList_;
    freeList_ = nodes_[static_cast<size_t>(id)].next;
    nodes_[static_cast<size_t>(id)] = Node{};
  } else {
    id = static_cast<int32_t>(nodes_.size());
    nodes_.emplace_back();
  }
  Node& n = nodes_[static_cast<size_t>(id)];
  n.level = static_cast<uint8_t>(level);
  if (level >= leafLevel_) {
    n.leaf = true;
    ++leafCount_;
  }
  return id;
}

void ColorOctree::addColor(uint32_t color, uint64_t repeat) {
  if (repeat == 0) return;
  paletteBuilt_ = false;
  const uint64_t r = (color >> 16) & 0xFF, g = (color >> 8) & 0xFF, b = color & 0xFF;

  // The first insertion may open branches and trigger a merge.
  int32_t cur = 0;
  {
    Node& root = nodes_[0];
    root.count += 1;
    root.red += r;
    root.green += g;
    root.blue += b;
  }
  while (!nodes_[static_cast<size_t>(cur)].leaf &&
         nodes_[static_cast<size_t>(cur)].level < leafLevel_) {
    const int32_t level = nodes_[static_cast<size_t>(cur)].level;
    const int32_t slot = childIndex(color, level);
    int32_t child = nodes_[static_cast<size_t>(cur)].children[slot];
    if (child < 0) {
      child = newNode(level + 1);  // may move nodes_
      Node& n = nodes_[static_cast<size_t>(cur)];
      n.children[slot] = child;
      ++n.childCount;
      if (n.childCount == 2 && n.list == kUnlisted) pushFront(cur, kBranching);
    } else {
      const Node& n = nodes_[static_cast<size_t>(cur)];
      if (n.childCount >= 2 && n.list != kReducible) pushFront(cur, kReducible);
    }
    cur = child;
    Node& c = nodes_[static_cast<size_t>(cur)];
    c.count += 1;
    c.red += r;
    c.green += g;
    c.blue += b;
  }
  if (leafCount_ > maxColors_) reduceOctree();

  if (repeat == 1) return;
  // Further insertions of the same colour find its whole path; they add to
  // the sums and list the nodes that a colour now passes through into an
  // existing child. Repeating that changes nothing more, so one walk does.
  const uint64_t k = repeat - 1;
  cur = 0;
  for (;;) {
    Node& n = nodes_[static_cast<size_t>(cur)];
    n.count += k;
    n.red += r * k;
    n.green += g * k;
    n.blue += b * k;
    if (n.leaf || n.level >= leafLevel_) break;
    const int32_t child = n.children[childIndex(color, n.level)];
    if (child < 0) break;  // cannot happen: the first insertion made the path
    if (n.childCount >= 2 && n.list != kReducible) pushFront(cur, kReducible);
    cur = child;
  }
}

int32_t* ColorOctree::listHead(uint8_t list, int32_t level) {
  return list == kReducible ? &reducible_[level] : &branching_[level];
}

void ColorOctree::pushFront(int32_t id, uint8_t list) {
  unlink(id);
  Node& n = nodes_[static_cast<size_t>(id)];
  int32_t* head = listHead(list, n.level);
  n.list = list;
  n.prev = -1;
  n.next = *head;
  if (n.next >= 0) nodes_[static_cast<size_t>(n.next)].prev = id;
  *head = id;
}

void ColorOctree::unlink(int32_t id) {
  Node& n = nodes_[static_cast<size_t>(id)];
  if (n.list == kUnlisted) return;
  if (n.prev >= 0)
    nodes_[static_cast<size_t>(n.prev)].next = n.next;
  else
    *listHead(n.list, n.level) = n.next;
  if (n.next >= 0) nodes_[static_cast<size_t>(n.next)].prev = n.prev;
  n.list = kUnlisted;
  n.next = n.prev = -1;
}

bool ColorOctree::firstSlotOf(const Node& n, int32_t slot) {
  const int32_t child = n.children[slot];
  if (child < 0) return false;
  for (int32_t i = 0; i < slot; ++i)
    if (n.children[i] == child) return false;
  return true;
}

void ColorOctree::freeSubtree(int32_t id) {
  for (int32_t i = 0; i < 8; ++i)
    if (firstSlotOf(nodes_[static_cast<size_t>(id)], i))
      freeSubtree(nodes_[static_cast<size_t>(id)].children[i]);
  unlink(id);
  Node& n = nodes_[static_cast<size_t>(id)];
  if (n.leaf) --leafCount_;
  n = Node{};
  n.next = freeList_;
  freeList_ = id;
}

void ColorOctree::mergeNode(int32_t id) {
  unlink(id);
  for (int32_t i = 0; i < 8; ++i)
    if (firstSlotOf(nodes_[static_cast<size_t>(id)], i))
      freeSubtree(nodes_[static_cast<size_t>(id)].children[i]);
  Node& n = nodes_[static_cast<size_t>(id)];
  std::fill(std::begin(n.children), std::end(n.children), -1);
  n.childCount = 0;
  if (!n.leaf) {
    n.leaf = true;
    ++leafCount_;
  }
  if (n.level < leafLevel_ - 1) leafLevel_ = n.level + 1;
}

int32_t ColorOctree::fewestPixels(int32_t head) const {
  // On equal counts the node nearer the front, the one listed last, wins.
  int32_t best = -1;
  uint64_t bestCount = 0;
  for (int32_t id = head; id >= 0; id = nodes_[static_cast<size_t>(id)].next) {
    const uint64_t count = nodes_[static_cast<size_t>(id)].count;
    if (best < 0 || count < bestCount) {
      best = id;
      bestCount = count;
    }
  }
  return best;
}

void ColorOctree::reduceOctree() {
  paletteBuilt_ = false;
  // The root is folded only when a single colour is all that is allowed: as
  // a leaf it would take every later colour too, and the tree could never
  // give more than one colour again.
  const int32_t lowest = maxColors_ >= 2 ? 1 : 0;
  for (int32_t level = leafLevel_ - 1; level >= lowest; --level) {
    // A node enters the reducible list only once a colour has passed through
    // it into an existing child; with few colours allowed, the deepest
    // branches are often still unlisted, and a listed node higher up would
    // take with it far more colours than needed. So the deepest level that
    // has any branching node is chosen, listed nodes first within it.
    int32_t best = fewestPixels(reducible_[level]);
    if (best < 0) best = fewestPixels(branching_[level]);
    if (best >= 0) {
      mergeNode(best);
      return;
    }
  }
  if (lowest == 0) {
    mergeNode(0);  // one colour allowed: the root is its leaf
    return;
  }
  foldRootBranches();
}

void ColorOctree::foldRootBranches() {
  // Nothing branches below the root: each of its branches holds one colour.
  // Make each a leaf, then fold the branch with the fewest pixels into the
  // branch whose colour is nearest, until few enough remain. A folded
  // branch's slot leads to the branch it joined, so its colours find their
  // entry.
  Node& root = nodes_[0];
  for (int32_t i = 0; i < 8; ++i)
    if (firstSlotOf(root, i) && !nodes_[static_cast<size_t>(root.children[i])].leaf)
      mergeNode(root.children[i]);
  while (leafCount_ > maxColors_) {
    int32_t victim = -1;
    for (int32_t i = 0; i < 8; ++i) {
      if (!firstSlotOf(nodes_[0], i)) continue;
      const int32_t c = nodes_[0].children[i];
      if (victim < 0 || nodes_[static_cast<size_t>(c)].count <
                            nodes_[static_cast<size_t>(victim)].count)
        victim = c;
    }
    if (victim < 0) break;
    const uint32_t from = meanColor(nodes_[static_cast<size_t>(victim)]);
    int32_t target = -1;
    int32_t targetDistance = kNoDistance;
    for (int32_t i = 0; i < 8; ++i) {
      const int32_t c = nodes_[0].children[i];
      if (c == victim || !firstSlotOf(nodes_[0], i)) continue;
      const int32_t d = colorDistance(from, meanColor(nodes_[static_cast<size_t>(c)]));
      if (d < targetDistance) {
        target = c;
        targetDistance = d;
      }
    }
    if (target < 0) break;  // a single branch cannot hold too many leaves
    Node& t = nodes_[static_cast<size_t>(target)];
    const Node& v = nodes_[static_cast<size_t>(victim)];
    t.count += v.count;
    t.red += v.red;
    t.green += v.green;
    t.blue += v.blue;
    freeSubtree(victim);
    for (int32_t& c : nodes_[0].children)
      if (c == victim) c = target;
  }
}

// ColorOctree - palette and lookups

uint32_t ColorOctree::meanColor(const Node& n) const {
  if (n.count == 0) return 0;
  const uint64_t half = n.count / 2;
  const uint64_t r = (n.red + half) / n.count;
  const uint64_t g = (n.green + half) / n.count;
  const uint64_t b = (n.blue + half) / n.count;
  return static_cast<uint32_t>((r << 16) | (g << 8) | b);
}

void ColorOctree::assignPalette(int32_t id) {
  Node& n = nodes_[static_cast<size_t>(id)];
  if (terminal(n)) {
    // At most 256 - reservedIndex entries exist (the merge keeps the leaf
    // count at the maximum); the guard only keeps the array safe.
    if (paletteCount_ < 256) {
      n.paletteIndex = paletteCount_;
      palette_[paletteCount_++] = meanColor(n);
    } else {
      n.paletteIndex = 255;
    }
    return;
  }
  for (int32_t i = 0; i < 8; ++i)
    if (firstSlotOf(nodes_[static_cast<size_t>(id)], i))
      assignPalette(nodes_[static_cast<size_t>(id)].children[i]);
}

const uint32_t* ColorOctree::buildPalette(int32_t& count) {
  std::memset(palette_, 0, sizeof palette_);
  paletteCount_ = reservedIndex_;
  // An empty tree has a root without children: no entries.
  if (nodes_[0].count > 0) assignPalette(0);
  paletteBuilt_ = true;
  nearestKeys_.assign(size_t{1} << kNearestCacheBits, kEmptyKey);
  nearestIndex_.assign(size_t{1} << kNearestCacheBits, 0);
  count = paletteCount_;
  return palette_;
}

void ColorOctree::ensurePalette() {
  if (!paletteBuilt_) {
    int32_t count = 0;
    buildPalette(count);
  }
}

void ColorOctree::nearestInSubtree(int32_t id, int32_t r, int32_t g, int32_t b, int32_t& best,
                                   int32_t& bestDistance) const {
  const Node& n = nodes_[static_cast<size_t>(id)];
  if (terminal(n)) {
    const uint32_t c = palette_[n.paletteIndex];
    const int32_t dr = r - static_cast<int32_t>((c >> 16) & 0xFF);
    const int32_t dg = g - static_cast<int32_t>((c >> 8) & 0xFF);
    const int32_t db = b - static_cast<int32_t>(c & 0xFF);
    const int32_t d = dr * dr + dg * dg + db * db;
    if (d < bestDistance) {
      bestDistance = d;
      best = id;
    }
    return;
  }
  for (int32_t i = 0; i < 8; ++i)
    if (n.children[i] >= 0) nearestInSubtree(n.children[i], r, g, b, best, bestDistance);
}

int32_t ColorOctree::findNearestColor(int32_t& red, int32_t& green, int32_t& blue) {
  ensurePalette();
  red = clampChannel(red);
  green = clampChannel(green);
  blue = clampChannel(blue);
  const uint32_t color = (static_cast<uint32_t>(red) << 16) |
                         (static_cast<uint32_t>(green) << 8) | static_cast<uint32_t>(blue);
  const uint32_t slot = hashColor(color, kNearestCacheBits);
  int32_t index;
  if (nearestKeys_[slot] == color) {
    index = nearestIndex_[slot];
  } else {
    int32_t cur = 0;
    while (!terminal(nodes_[static_cast<size_t>(cur)])) {
      const Node& n = nodes_[static_cast<size_t>(cur)];
      const int32_t child = n.children[childIndex(color, n.level)];
      if (child < 0) {
        int32_t best = cur, bestDistance = kNoDistance;
        nearestInSubtree(cur, red, green, blue, best, bestDistance);
        cur = best;
        break;
      }
      cur = child;
    }
    index = nodes_[static_cast<size_t>(cur)].paletteIndex;
    nearestKeys_[slot] = color;
    nearestIndex_[slot] = static_cast<uint8_t>(index);
  }
  const uint32_t c = palette_[index];
  red = static_cast<int32_t>((c >> 16) & 0xFF);
  green = static_cast<int32_t>((c >> 8) & 0xFF);
  blue = static_cast<int32_t>(c & 0xFF);
  return index;
}

int32_t ColorOctree::getPaletteIndex(uint32_t color) {
  ensurePalette();
  color &= 0xFFFFFF;
  int32_t cur = 0;
  while (!terminal(nodes_[static_cast<size_t>(cur)])) {
    const Node& n = nodes_[static_cast<size_t>(cur)];
    const int32_t child = n.children[childIndex(color, n.level)];
    if (child < 0) {
      // A colour that was never inserted: its nearest entry.
      int32_t r = static_cast<int32_t>(color >> 16), g = static_cast<int32_t>((color >> 8) & 0xFF),
              b = static_cast<int32_t>(color & 0xFF);
      return findNearestColor(r, g, b);
    }
    cur = child;
  }
  return nodes_[static_cast<size_t>(cur)].paletteIndex;
}

// Mapping pixels to a palette

namespace {

// Runs of equal pixels are frequent in charts: feed each run at once.
void addPixels(ColorOctree& tree, PixelView view, bool skip, uint32_t skipColor) {
  const size_t n = view.count();
  size_t i = 0;
  while (i < n) {
    const uint32_t c = view.pixels[i] & 0xFFFFFF;
    size_t j = i + 1;
    while (j < n && (view.pixels[j] & 0xFFFFFF) == c) ++j;
    if (!skip || c != skipColor) tree.addColor(c, j - i);
    i = j;
  }
}

// The mapping loop, over the quantizer type so that the octree's own calls
// need no virtual dispatch, and over where each index goes (an index buffer,
// or the pixels themselves for reduceColors).
template <typename Q, typename Sink>
int32_t mapPixels(PixelView view, uint32_t transparentColor, int32_t ditherMethod, Q& quantizer,
                  uint32_t palette[256], int32_t transparentIndex, Sink&& sink) {
  int32_t count = 0;
  const uint32_t* built = quantizer.buildPalette(count);
  std::memcpy(palette, built, 256 * sizeof(uint32_t));
  count = std::clamp(count, 0, 256);
  const bool reserved = transparentIndex >= 0 && transparentIndex < 256;
  if (reserved) {
    palette[transparentIndex] = transparentColor;
    count = std::max(count, transparentIndex + 1);
  }
  const uint32_t match = transparentColor & 0xFFFFFF;
  const int32_t w = view.width, h = view.height;
  const uint8_t tIndex = static_cast<uint8_t>(reserved ? transparentIndex : 0);

  if (ditherMethod == 1) {
    for (int32_t y = 0; y < h; ++y) {
      const size_t row = static_cast<size_t>(y) * static_cast<size_t>(w);
      const int32_t* offsets = kOrderedDither[y & 3];
      for (int32_t x = 0; x < w; ++x) {
        const uint32_t p = view.pixels[row + static_cast<size_t>(x)] & 0xFFFFFF;
        if (reserved && p == match) {
          sink(row + static_cast<size_t>(x), tIndex);
          continue;
        }
        const int32_t d = offsets[x & 3];
        int32_t r = clampChannel(static_cast<int32_t>(p >> 16) + d);
        int32_t g = clampChannel(static_cast<int32_t>((p >> 8) & 0xFF) + d);
        int32_t b = clampChannel(static_cast<int32_t>(p & 0xFF) + d);
        sink(row + static_cast<size_t>(x), static_cast<uint8_t>(quantizer.findNearestColor(r, g, b)));
      }
    }
  } else if (ditherMethod == 2) {
    // Two rows of error per channel: [channel][x] of the current row and of
    // the next.
    const size_t uw = static_cast<size_t>(w);
    std::vector<int32_t> errors(6 * uw, 0);
    int32_t* cur = errors.data();
    int32_t* next = errors.data() + 3 * uw;
    for (int32_t y = 0; y < h; ++y) {
      std::fill(next, next + 3 * uw, 0);
      const size_t row = static_cast<size_t>(y) * uw;
      for (int32_t x = 0; x < w; ++x) {
        const size_t ux = static_cast<size_t>(x);
        const uint32_t p = view.pixels[row + ux] & 0xFFFFFF;
        if (reserved && p == match) {
          sink(row + ux, tIndex);
          continue;
        }
        int32_t v[3] = {static_cast<int32_t>(p >> 16), static_cast<int32_t>((p >> 8) & 0xFF),
                        static_cast<int32_t>(p & 0xFF)};
        int32_t q[3];
        for (int32_t c = 0; c < 3; ++c) {
          v[c] = clampChannel(v[c] + cur[static_cast<size_t>(c) * uw + ux]);
          q[c] = v[c];
        }
        sink(row + ux, static_cast<uint8_t>(quantizer.findNearestColor(q[0], q[1], q[2])));
        for (int32_t c = 0; c < 3; ++c) {
          const int32_t e = v[c] - q[c];
          int32_t* curRow = cur + static_cast<size_t>(c) * uw;
          int32_t* nextRow = next + static_cast<size_t>(c) * uw;
          // Arithmetic shifts: negative errors round towards minus infinity.
          if (x + 1 < w) curRow[ux + 1] += (7 * e + 8) >> 4;
          if (x > 0) nextRow[ux - 1] += (3 * e + 8) >> 4;
          nextRow[ux] += (5 * e + 8) >> 4;
          if (x + 1 < w) nextRow[ux + 1] += (e + 8) >> 4;
        }
      }
      std::swap(cur, next);
    }
  } else {
    const size_t n = view.count();
    uint32_t last = 0;
    uint8_t lastIndex = 0;
    bool haveLast = false;
    for (size_t i = 0; i < n; ++i) {
      const uint32_t p = view.pixels[i] & 0xFFFFFF;
      if (reserved && p == match) {
        sink(i, tIndex);
        continue;
      }
      if (!haveLast || p != last) {
        last = p;
        lastIndex = static_cast<uint8_t>(quantizer.getPaletteIndex(p));
        haveLast = true;
      }
      sink(i, lastIndex);
    }
  }
  return count;
}

// Colour to index for the exact path: open addressing over 1024 slots, four
// times the most entries it ever holds.
class ExactColorMap {
 public:
  ExactColorMap() { std::fill(std::begin(keys_), std::end(keys_), kEmptyKey); }

  // The index of the colour, inserting it with the next index when new; -1
  // when it is new and 256 entries exist.
  int32_t find(uint32_t color) {
    uint32_t slot = hashColor(color, kBits);
    for (;;) {
      if (keys_[slot] == color) return values_[slot];
      if (keys_[slot] == kEmptyKey) break;
      slot = (slot + 1) & (kSlots - 1);
    }
    if (count_ > 255) return -1;
    keys_[slot] = color;
    values_[slot] = static_cast<uint8_t>(count_);
    colors_[count_] = color;
    return count_++;
  }

  [[nodiscard]] int32_t count() const { return count_; }
  [[nodiscard]] uint32_t color(int32_t index) const { return colors_[index]; }

 private:
  static constexpr int32_t kBits = 10;
  static constexpr uint32_t kSlots = 1u << kBits;
  uint32_t keys_[kSlots];
  uint8_t values_[kSlots] = {};
  uint32_t colors_[256] = {};
  int32_t count_ = 0;
};

}  // namespace

int32_t mapToPalette(PixelView view, uint32_t transparentColor, int32_t ditherMethod,
                     Quantizer& quantizer, uint32_t palette[256], uint8_t* indices,
                     int32_t transparentIndex) {
  return mapPixels(view, transparentColor, ditherMethod, quantizer, palette, transparentIndex,
                   [indices](size_t i, uint8_t index) { indices[i] = index; });
}

int32_t makeIndexedImage(PixelView view, const RasterOutputSettings& settings,
                         uint32_t palette[256], uint8_t* indices, int32_t& transparentIndex,
                         bool force) {
  std::memset(palette, 0, 256 * sizeof(uint32_t));
  transparentIndex = -1;
  const uint32_t t = settings.transparentColor;
  const bool hasT = hasTransparentColor(t);

  ExactColorMap map;
  if (hasT) (void)map.find(t & 0xFFFFFF);
  const size_t n = view.count();
  const uint32_t* px = view.pixels;
  bool overflow = false;
  // Run by run: charts are mostly long runs of one pixel value, found four
  // pixels at a time; a value that differs only in transparency starts a
  // run of its own and finds its colour in the map.
  for (size_t i = 0; i < n;) {
    const int32_t index = map.find(px[i] & 0xFFFFFF);
    if (index < 0) {
      overflow = true;
      break;
    }
    const uint32_t v = px[i];
    size_t j = i + 1;
    while (j + 4 <= n && ((px[j] ^ v) | (px[j + 1] ^ v) | (px[j + 2] ^ v) | (px[j + 3] ^ v)) == 0)
      j += 4;
    while (j < n && px[j] == v) ++j;
    std::memset(indices + i, index, j - i);
    i = j;
  }

  if (!overflow) {
    for (int32_t i = 0; i < map.count(); ++i) palette[i] = map.color(i);
    transparentIndex = hasT ? 0 : -1;
    return map.count();
  }
  if (!hasT) {
    if (!force) return 0;
    ColorOctree tree(256, 0);
    addPixels(tree, view, false, 0);
    return mapPixels(view, t, settings.ditherMethod, tree, palette, -1,
                     [indices](size_t i, uint8_t index) { indices[i] = index; });
  }
  ColorOctree tree(255, 1);
  addPixels(tree, view, true, t & 0xFFFFFF);
  transparentIndex = 0;
  return mapPixels(view, t, settings.ditherMethod, tree, palette, 0,
                   [indices](size_t i, uint8_t index) { indices[i] = index; });
}

int32_t reduceColors(uint32_t* pixels, int32_t width, int32_t height, int32_t colorCount,
                     bool greyscale, int32_t ditherMethod) {
  const PixelView view{pixels, width, height};
  const size_t n = view.count();
  if (greyscale) {
    for (size_t i = 0; i < n; ++i) {
      const uint32_t p = pixels[i];
      const uint32_t v = (((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF)) / 3;
      pixels[i] = v | (v << 8) | (v << 16);
    }
  }
  ColorOctree tree(std::clamp(colorCount, 2, 256), 0);
  addPixels(tree, view, false, 0);
  uint32_t palette[256];
  const int32_t count = mapPixels(view, kNoTransparentColor, ditherMethod, tree, palette, -1,
                                  [pixels, &palette](size_t i, uint8_t index) {
                                    pixels[i] = palette[index] & 0xFFFFFF;
                                  });
  return count;
}

// The canvas operations

RasterOutputSettings outputSettingsOf(const DrawBMPImpl& canvas) {
  RasterOutputSettings s;
  s.paletteMode = canvas.paletteMode;
  s.ditherMethod = canvas.ditherMethod;
  s.transparentColor = canvas.transparentColor;
  s.interlace = canvas.interlace;
  s.bgTransparent = canvas.bgTransparent;
  return s;
}

int32_t DrawBMPImpl::reduceColors(int32_t colorCount, bool greyscale) {
  commitSuperPixels();
  return zd::reduceColors(pixels.data(), width, height, colorCount, greyscale, ditherMethod);
}

}  // namespace zd
