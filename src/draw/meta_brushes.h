// The recorded brushes: colours whose colour record can only be written once
// the colour is used, because it depends on the context of that use (the
// colour a palette reference or another dynamic colour resolves to, the size
// of the surface, an axis laid out later, a surface chart's colour scale).
//
// A colour operation of the recording stores a brush in the recording's brush
// registry under the dynamic colour id; when a drawing record (or another
// brush) resolves the id, the brush is realised: it writes its colour
// record(s) into the target, which is always the root recording, resolving
// its own colours there first so that the records of the colours it depends
// on come before its own. Brushes never draw and never reach a replay.
//
// Ownership: the registry owns its brushes and gives them back through
// release(). A brush owns its stop, colour and scale arrays and the axis or
// gradient it was handed, which it releases when it is destroyed.
//
// Re-entry: a brush whose colour resolves, directly or through other brushes,
// to its own id would realise itself again from within its own realisation.
// Every brush ignores such a nested call, so that a self-reference costs one
// record, not one per level of the depth limit, and a brush that replaces
// itself in the registry after writing is never touched once it is gone.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "draw/abstract_axis.h"
#include "draw/meta_draw_impl.h"
#include "draw/transformable_gradient.h"

namespace zd {

namespace detail {

// floor(v) as a 32-bit integer, clamped to the int32 range; NaN gives 0.
// Brush coordinates and stop positions come from chart data and axis scales,
// which may be huge or undefined.
[[nodiscard]] int32_t floorToInt(double v);
// A colour carried in a double (a scale lists values and colours in turn):
// floor(v + 0.5) taken modulo 2^32, so that both the signed and the unsigned
// reading of a colour give the same word; NaN and values beyond 2^63 give
// 0xFF000000 (no colour).
[[nodiscard]] uint32_t colorFromDouble(double v);

// Marks a brush as being realised for the lifetime of the guard; entered()
// is false for a nested realisation of the same brush.
class RealiseGuard {
 public:
  explicit RealiseGuard(bool& busy) : busy_(busy), entered_(!busy) { busy_ = true; }
  ~RealiseGuard() {
    if (entered_) busy_ = false;
  }
  RealiseGuard(const RealiseGuard&) = delete;
  RealiseGuard& operator=(const RealiseGuard&) = delete;
  [[nodiscard]] bool entered() const { return entered_; }
  // Ends the guard early, before the brush hands its id to a new brush and
  // may thereby be destroyed.
  void leave() {
    if (entered_) busy_ = false;
    entered_ = false;
  }

 private:
  bool& busy_;
  bool entered_;
};

}  // namespace detail

// The colour of a context-dependent base colour with its brightness scaled:
// an AdjustBrightness record whenever the base resolves to a new colour.
class MetaBrightnessAdjustmentBrush final : public MetaDrawImpl::MetaBrush {
 public:
  MetaBrightnessAdjustmentBrush(int32_t brushId, uint32_t baseColor, double factor)
      : MetaBrush(brushId), baseColor_(baseColor), factor_(factor),
        lastColor_(static_cast<uint32_t>(brushId)) {}
  void realise(MetaDrawImpl* target) override;

  [[nodiscard]] uint32_t baseColor() const { return baseColor_; }
  [[nodiscard]] double factor() const { return factor_; }
  [[nodiscard]] uint32_t lastColor() const { return lastColor_; }

 private:
  uint32_t baseColor_;
  double factor_;
  uint32_t lastColor_;  // starts as the id: nothing written yet
  bool busy_ = false;
};

// A dashed-line colour over a context-dependent base colour: a DashLineColor
// record whenever the base resolves to a new colour.
class MetaDashLineBrush final : public MetaDrawImpl::MetaBrush {
 public:
  MetaDashLineBrush(int32_t brushId, uint32_t baseColor, int32_t dashPattern)
      : MetaBrush(brushId), baseColor_(baseColor), dashPattern_(dashPattern),
        lastColor_(static_cast<uint32_t>(brushId)) {}
  void realise(MetaDrawImpl* target) override;

  [[nodiscard]] uint32_t baseColor() const { return baseColor_; }
  [[nodiscard]] int32_t dashPattern() const { return dashPattern_; }
  [[nodiscard]] uint32_t lastColor() const { return lastColor_; }

 private:
  uint32_t baseColor_;
  int32_t dashPattern_;
  uint32_t lastColor_;
  bool busy_ = false;
};

// A linear gradient given relative to the box it fills: direction
// (-sin a, cos a) * length, the gradient running from offset to offset + 1
// times that direction. Realised in absolute pixels while a SetSize record
// resolves its background (the surface size is known then), otherwise as a
// RelativeLinearGradientColor record that each device scales by its own
// size. Either way it writes once and then leaves the target's registry.
class MetaRelativeLinearGradientBrush final : public MetaDrawImpl::MetaBrush {
 public:
  // stops: (position, colour) pairs already resolved; copied.
  MetaRelativeLinearGradientBrush(int32_t brushId, ColorArray stops, double angle, double length,
                                  double offset);
  void realise(MetaDrawImpl* target) override;

  [[nodiscard]] ColorArray stops() const {
    return ColorArray(static_cast<int32_t>(stops_.size()), stops_.data());
  }
  [[nodiscard]] double directionX() const { return dirX_; }
  [[nodiscard]] double directionY() const { return dirY_; }
  [[nodiscard]] double offset() const { return offset_; }

 private:
  std::vector<uint32_t> stops_;
  double dirX_;
  double dirY_;
  double offset_;
  bool busy_ = false;
};

// The brush of a colour whose record was written at once but refers to other
// colours (a base colour, or the layers of a multi-layer colour): realising
// it resolves those colours, which realises their brushes so that their
// records come first. It writes nothing itself.
class RegisterDependentBrush final : public MetaDrawImpl::MetaBrush {
 public:
  // Depends on the single colour.
  RegisterDependentBrush(int32_t brushId, uint32_t color) : MetaBrush(brushId), color_(color) {}
  // Depends on each listed colour in turn (copied); an empty list on nothing.
  RegisterDependentBrush(int32_t brushId, ColorArray colors);
  void realise(MetaDrawImpl* target) override;

  [[nodiscard]] uint32_t color() const { return color_; }
  // The listed colours; count 0 means the brush depends on color() alone.
  [[nodiscard]] int32_t count() const { return count_; }
  [[nodiscard]] const std::vector<uint32_t>& colors() const { return colors_; }

 private:
  uint32_t color_ = 0;
  int32_t count_ = 0;
  std::vector<uint32_t> colors_;
  bool list_ = false;  // made from a list (possibly empty)
  bool busy_ = false;
};

// A linear lighting over a context-dependent base colour, relative to the box
// it fills: direction (sin a, cos a) * length (the sine's sign is the
// opposite of the relative gradient's). It writes a lighting record for the
// resolved base (absolute while a SetSize record resolves its background,
// relative otherwise) and then leaves its id to a dependent brush of that
// base, so that later uses only realise the base's own brush.
class MetaRelativeLinearLightingBrush final : public MetaDrawImpl::MetaBrush {
 public:
  // stops: lighting (position, brightness) pairs; copied.
  MetaRelativeLinearLightingBrush(int32_t brushId, IntArray stops, uint32_t baseColor,
                                  double angle, double length, double offset);
  void realise(MetaDrawImpl* target) override;

  [[nodiscard]] uint32_t baseColor() const { return baseColor_; }
  [[nodiscard]] uint32_t lastColor() const { return lastColor_; }
  [[nodiscard]] IntArray stops() const {
    return IntArray(static_cast<int32_t>(stops_.size()), stops_.data());
  }
  [[nodiscard]] double directionX() const { return dirX_; }
  [[nodiscard]] double directionY() const { return dirY_; }
  [[nodiscard]] double offset() const { return offset_; }

 private:
  uint32_t baseColor_;
  uint32_t lastColor_;
  std::vector<int32_t> stops_;
  double dirX_;
  double dirY_;
  double offset_;
  bool busy_ = false;
};

// Two colours either side of a threshold value on an axis. The threshold's
// pixel coordinate is taken from the axis at the first realisation (after
// layout); on a descending axis the colours are exchanged then, once. A
// ZoneColor record is written whenever the resolved colours change.
class MetaXYZoneBrush final : public MetaDrawImpl::MetaBrush {
 public:
  // Takes the axis over (not null).
  MetaXYZoneBrush(int32_t brushId, AbstractAxisPtr axis, double threshold, uint32_t color1,
                  uint32_t color2)
      : MetaBrush(brushId), axis_(std::move(axis)), threshold_(threshold), color1_(color1),
        color2_(color2) {}
  void realise(MetaDrawImpl* target) override;

  [[nodiscard]] bool prepared() const { return prepared_; }
  [[nodiscard]] bool vertical() const { return vertical_; }
  [[nodiscard]] int32_t thresholdCoordinate() const { return coordinate_; }
  [[nodiscard]] uint32_t firstColor() const { return color1_; }
  [[nodiscard]] uint32_t secondColor() const { return color2_; }

 private:
  AbstractAxisPtr axis_;
  double threshold_;
  uint32_t color1_;
  uint32_t color2_;
  bool prepared_ = false;
  bool vertical_ = false;
  int32_t coordinate_ = 0;
  uint32_t lastSecond_ = 0;
  uint32_t lastFirst_ = 0;
  bool busy_ = false;
};

// A colour scale along an axis: values and colours in turn, ending with a
// colour (smooth: each value a gradient stop) or a value (stepped: each
// colour fills the band up to the next value). Realised once, as a linear
// gradient along the axis in pixels with stop positions in millionths.
class MetaScaleColorBrush final : public MetaDrawImpl::MetaBrush {
 public:
  // Takes the axis over (not null); copies the scale.
  MetaScaleColorBrush(int32_t brushId, AbstractAxisPtr axis, DoubleArray scale);
  void realise(MetaDrawImpl* target) override;

  [[nodiscard]] bool realised() const { return realised_; }
  [[nodiscard]] const std::vector<double>& scale() const { return scale_; }

 private:
  AbstractAxisPtr axis_;
  std::vector<double> scale_;
  bool realised_ = false;
};

// The colour scale of a surface chart as one horizontal gradient strip of
// 4096 units (the strip colour, a dynamic id of its own), onto which each
// z-colour transform maps z values. The strip is written once, by the first
// realisation or transform.
class MetaTransformableZColor final : public MetaDrawImpl::MetaBrush {
 public:
  // Takes the gradient over (not null).
  MetaTransformableZColor(int32_t brushId, TransformableGradient* gradient)
      : MetaBrush(brushId), gradient_(gradient) {}
  void realise(MetaDrawImpl* target) override { prepareZColor(target); }

  // Once per brush: fixes the lowest and highest level and writes the strip
  // gradient into target under a new dynamic id of target's surface. A
  // gradient without levels gives a strip of its colours just around 0.
  void prepareZColor(MetaDrawImpl* target);

  [[nodiscard]] bool prepared() const { return prepared_; }
  [[nodiscard]] double lowestLevel() const { return lowest_; }
  [[nodiscard]] double highestLevel() const { return highest_; }
  // The strip's dynamic id; 0 until prepared, and when no id could be had.
  [[nodiscard]] uint32_t stripColor() const { return strip_; }
  // The id of the strip transformed without brightness change, taken from
  // the surface by the first transform whose brightness is not 1; 0 until
  // then.
  [[nodiscard]] uint32_t brightnessId() const { return brightnessId_; }
  void setBrightnessId(uint32_t shade) { brightnessId_ = shade; }

 private:
  TransformableGradientPtr gradient_;
  bool prepared_ = false;
  double lowest_ = 0;
  double highest_ = 0;
  uint32_t strip_ = 0;
  uint32_t brightnessId_ = 0;
};

}  // namespace zd
