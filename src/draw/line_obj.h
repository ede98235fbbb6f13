// LineObj: a chart line (of a line layer's data set, a trend layer or a
// mark) as the band between two curves samples it, one value per pixel
// column. The XY layers implement it and own the objects they hand out.
#pragma once

namespace zd {

class LineObj {
 public:
  virtual ~LineObj() = default;

  // The line's value at a position (MissingValue where it has none). Sets the
  // column flag for that position, which the caller reads right after.
  virtual double valueAt(double position) = 0;
  [[nodiscard]] bool columnFlag() const { return columnFlag_; }

 protected:
  LineObj() = default;
  LineObj(const LineObj&) = default;
  LineObj& operator=(const LineObj&) = default;

  void setColumnFlag(bool flag) { columnFlag_ = flag; }

 private:
  bool columnFlag_ = false;
};

}  // namespace zd
