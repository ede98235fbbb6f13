// The layout methods of a tree map: each places a list of nodes inside a
// rectangle so that every node's area is in proportion to its value.
//   1 squarify: bands whose items come out as near to squares as they can;
//   2 strips: rows of items across the whole width;
//   3, 4 halving: the list split in two by value or by count, recursively,
//        along the longer side;
//   5 slices: side by side along x at even depths, along y at odd ones.
// Values are read once per layout; values so large that their sum would
// overflow are scaled down together, so that their proportions stay.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace zd {

class TreeMapNodeImpl;

class AbstractMapLayout {
 public:
  AbstractMapLayout() = default;
  AbstractMapLayout(const AbstractMapLayout&) = delete;
  AbstractMapLayout& operator=(const AbstractMapLayout&) = delete;
  virtual ~AbstractMapLayout() = default;
  virtual void layout(int32_t count, TreeMapNodeImpl* const* nodes, double x1, double y1,
                      double x2, double y2) = 0;
};

class SquarifyLayout final : public AbstractMapLayout {
 public:
  void layout(int32_t count, TreeMapNodeImpl* const* nodes, double x1, double y1, double x2,
              double y2) override;
};

class StripLayout final : public AbstractMapLayout {
 public:
  void layout(int32_t count, TreeMapNodeImpl* const* nodes, double x1, double y1, double x2,
              double y2) override;
};

class BinaryTreeLayout final : public AbstractMapLayout {
 public:
  explicit BinaryTreeLayout(bool byValue) : byValue_(byValue) {}
  void layout(int32_t count, TreeMapNodeImpl* const* nodes, double x1, double y1, double x2,
              double y2) override;

 private:
  bool byValue_;
};

class SliceLayout final : public AbstractMapLayout {
 public:
  explicit SliceLayout(bool alongX) : alongX_(alongX) {}
  void layout(int32_t count, TreeMapNodeImpl* const* nodes, double x1, double y1, double x2,
              double y2) override;

 private:
  bool alongX_;
};

// The layout of a method (any value not listed above is squarify), for a
// node of the given depth; null for method 6, which lays out nothing.
[[nodiscard]] std::unique_ptr<AbstractMapLayout> makeMapLayout(int32_t method, int32_t depth);

}  // namespace zd
