// Colour quantization: turning the true-colour canvas into at most 256
// palette entries and one index per pixel, for the palette forms of the PNG,
// GIF and BMP writers and for the canvas's reduceColors.
//
// A canvas with few enough distinct colours gets an exact palette in
// first-seen order; otherwise an octree chooses the palette and the pixels are
// mapped to it plainly, through a 4 x 4 ordered dither or by Floyd-Steinberg
// error diffusion. Everything here works on a plain view of the pixels and the
// canvas settings, so that the writers can be used and tested without a
// canvas.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace zd {

class DrawBMPImpl;

// Canvas pixels 0xTTRRGGBB (TT transparency, 0 opaque), width x height, rows
// top to bottom without gaps. Not owned.
struct PixelView {
  const uint32_t* pixels = nullptr;
  int32_t width = 0;
  int32_t height = 0;

  [[nodiscard]] size_t count() const {
    return width > 0 && height > 0 ? static_cast<size_t>(width) * static_cast<size_t>(height)
                                   : 0;
  }
};

// The canvas settings that the image writers read.
struct RasterOutputSettings {
  // 0 automatic, 1 always a palette, 2 never, 128 to 137 true colour at zlib
  // level mode - 128; other values act as 0.
  int32_t paletteMode = 0;
  // 0 none, 1 ordered 4 x 4, 2 Floyd-Steinberg; other values none.
  int32_t ditherMethod = 0;
  // kNoTransparentColor, kAlphaChannel, kAlphaWhenBgTransparent, or a colour
  // whose low 24 bits are written as transparent.
  uint32_t transparentColor = 0xFF000000;
  bool interlace = false;
  // The background is not fully opaque.
  bool bgTransparent = false;
};

inline constexpr uint32_t kNoTransparentColor = 0xFF000000;
inline constexpr uint32_t kAlphaChannel = 0xFFFFFFFF;
inline constexpr uint32_t kAlphaWhenBgTransparent = 0xFFFFFFFE;

// Whether the transparent-colour setting names a real colour: the values
// from 0xFFFFFFF6 up are reserved for alpha requests.
[[nodiscard]] constexpr bool hasTransparentColor(uint32_t transparentColor) {
  return transparentColor != kNoTransparentColor && transparentColor <= 0xFFFFFFF5u;
}

// The writer settings a canvas holds.
[[nodiscard]] RasterOutputSettings outputSettingsOf(const DrawBMPImpl& canvas);

// The palette-chooser interface of the mapping step.
class Quantizer {
 public:
  virtual ~Quantizer() = default;
  // The palette entry nearest to the colour; the three channels (0 to 255)
  // are overwritten with that entry's colour.
  virtual int32_t findNearestColor(int32_t& red, int32_t& green, int32_t& blue) = 0;
  // The palette index of a colour that was inserted (low 24 bits count).
  virtual int32_t getPaletteIndex(uint32_t color) = 0;
  // The palette (0x00RRGGBB entries, 256 of them); count receives the number
  // of entries used, reserved ones included. Owned by the quantizer.
  virtual const uint32_t* buildPalette(int32_t& count) = 0;

 protected:
  Quantizer() = default;
  Quantizer(const Quantizer&) = default;
  Quantizer& operator=(const Quantizer&) = default;
};

// The octree of one quantization. Colours descend by one bit of each channel
// a level; when more leaves exist than colours are allowed, the node with the
// fewest pixels among the deepest mergeable ones is folded into a leaf.
// Node sums are kept along every insertion path, so a merge needs no
// recomputation and palette entries are the mean colours of the leaves.
class ColorOctree {
 public:
  // maxColors is capped to 256 - reservedIndex (and kept at least 1);
  // reservedIndex (0 to 255) is the first palette index handed out.
  ColorOctree(int32_t maxColors, int32_t reservedIndex);

  // Inserts the low 24 bits of a pixel repeat times (repeat >= 1); the same
  // as that many single insertions, and the way runs of equal pixels are fed.
  void addColor(uint32_t color, uint64_t repeat = 1);
  // Lowers the number of colours: folds into a leaf the node with the
  // fewest pixels at the deepest level that has a node of two or more
  // children, preferring there the nodes a colour has passed through into an
  // existing child. The root is folded only when one colour is allowed; when
  // nothing below it branches, the root's branches become leaves and the one
  // with the fewest pixels joins the branch of the nearest colour, until few
  // enough remain.
  void reduceOctree();

  // Assigns palette indices from the reserved index on and returns the
  // palette; count receives reserved index + entries. Owned by the tree.
  const uint32_t* buildPalette(int32_t& count);
  int32_t getPaletteIndex(uint32_t color);
  int32_t findNearestColor(int32_t& red, int32_t& green, int32_t& blue);

  [[nodiscard]] int32_t leafCount() const { return leafCount_; }
  [[nodiscard]] int32_t leafLevel() const { return leafLevel_; }

 private:
  // Which list of its level a node is in. A node with two or more children
  // is in one of them: the reducible list once a colour has passed through
  // it into an existing child, else the branching list.
  static constexpr uint8_t kUnlisted = 0;
  static constexpr uint8_t kReducible = 1;
  static constexpr uint8_t kBranching = 2;

  struct Node {
    uint64_t count = 0;
    uint64_t red = 0, green = 0, blue = 0;
    // Only the root's slots may share a child: a branch folded into another.
    int32_t children[8] = {-1, -1, -1, -1, -1, -1, -1, -1};
    int32_t next = -1, prev = -1;  // list of the level (or free list)
    int32_t paletteIndex = 0;
    uint8_t level = 0;
    uint8_t childCount = 0;  // occupied slots
    bool leaf = false;
    uint8_t list = kUnlisted;
  };

  int32_t newNode(int32_t level);
  void freeSubtree(int32_t node);
  int32_t* listHead(uint8_t list, int32_t level);
  void pushFront(int32_t node, uint8_t list);
  void unlink(int32_t node);
  void mergeNode(int32_t node);
  [[nodiscard]] int32_t fewestPixels(int32_t head) const;
  void foldRootBranches();
  // Whether the slot holds a child not already met at an earlier slot.
  [[nodiscard]] static bool firstSlotOf(const Node& n, int32_t slot);
  [[nodiscard]] bool terminal(const Node& n) const { return n.leaf || n.level >= leafLevel_; }
  [[nodiscard]] uint32_t meanColor(const Node& n) const;
  void assignPalette(int32_t node);
  void ensurePalette();
  void nearestInSubtree(int32_t node, int32_t r, int32_t g, int32_t b, int32_t& best,
                        int32_t& bestDistance) const;

  std::vector<Node> nodes_;  // node 0 is the root
  int32_t freeList_ = -1;
  int32_t reducible_[8] = {-1, -1, -1, -1, -1, -1, -1, -1};
  int32_t branching_[8] = {-1, -1, -1, -1, -1, -1, -1, -1};
  int32_t leafLevel_ = 8;
  int32_t leafCount_ = 0;
  int32_t maxColors_;
  int32_t reservedIndex_;
  int32_t paletteCount_ = 0;
  bool paletteBuilt_ = false;
  uint32_t palette_[256] = {};
  // Nearest-colour answers by colour: dithering asks the same few values
  // again and again. Valid only while the palette is.
  std::vector<uint32_t> nearestKeys_;
  std::vector<uint8_t> nearestIndex_;
};

// The Quantizer that the writers hand around: an octree behind the interface.
class OctreeQuantizer final : public Quantizer {
 public:
  OctreeQuantizer(int32_t maxColors, int32_t reservedIndex) : tree_(maxColors, reservedIndex) {}

  int32_t findNearestColor(int32_t& red, int32_t& green, int32_t& blue) override {
    return tree_.findNearestColor(red, green, blue);
  }
  int32_t getPaletteIndex(uint32_t color) override { return tree_.getPaletteIndex(color); }
  const uint32_t* buildPalette(int32_t& count) override { return tree_.buildPalette(count); }

  [[nodiscard]] ColorOctree& tree() { return tree_; }

 private:
  ColorOctree tree_;
};

// One palette index per pixel (indices holds view.count() bytes) and the
// palette (256 entries, 0x00RRGGBB; a quantized palette's transparent entry
// keeps the top byte of the setting). Exact in first-seen order when at most
// 256 colours (the transparent colour counted, at index 0) occur; otherwise
// quantized when force is set or a transparent colour is, else refused.
// transparentIndex receives 0 with a transparent colour, else -1.
// Returns the number of palette entries, 0 when refused.
[[nodiscard]] int32_t makeIndexedImage(PixelView view, const RasterOutputSettings& settings,
                                       uint32_t palette[256], uint8_t* indices,
                                       int32_t& transparentIndex, bool force);

// Maps every pixel to the quantizer's palette with the dither method.
// transparentIndex 0 to 255 reserves that entry for the transparent colour
// (stored there as given); any other value reserves none. Returns the number
// of palette entries.
[[nodiscard]] int32_t mapToPalette(PixelView view, uint32_t transparentColor,
                                   int32_t ditherMethod, Quantizer& quantizer,
                                   uint32_t palette[256], uint8_t* indices,
                                   int32_t transparentIndex);

// The canvas operation: optionally greys the pixels ((R + G + B) / 3), then
// quantizes them to colorCount (clamped to 2 ... 256) colours with the dither
// method and replaces each by its opaque palette colour. Returns the number
// of palette entries.
int32_t reduceColors(uint32_t* pixels, int32_t width, int32_t height, int32_t colorCount,
                     bool greyscale, int32_t ditherMethod);

}  // namespace zd
