// Building the pyramid chart's solid: the layers become rings and bands of
// faces in a scene of the chart's own, in a normalised model (the base ring
// of radius 1 at height 0, the apex at height 2) that the view transform
// scales to the chart's radius and height; then the view and the light.
#include <algorithm>
#include <cmath>

#include "charts/pyramid_chart_impl.h"
#include "core/int_clamp.h"
#include "draw/draw_area.h"
#include "threed/three_d_face.h"

namespace zd {

namespace {

// Stacks the layers from the base ring upwards: each band of faces starts at the ring the previous
// one left, and a gap closes the ring with caps and opens a new one. Heights are running sums of
// absolute values, scaled to leave room for the gaps. The last layer ends in an apex or, in a
// funnel, in a band with a cap. After that the view is applied and everything projected, and only
// then are normals read to choose the light and the label face, which painting uses too.
constexpr double kPi = 3.14159265358979;
constexpr double kTwoPi = 6.28318530717958;
constexpr int32_t kNoColor = static_cast<int32_t>(0xFF000000u);
// Tube fractions are held below 1: at 1 the funnel's slope has no finite
// value.
constexpr double kMaxTubeFraction = 0.999;
// Group ids of the tube parts of a split layer lie this far above the
// layers' own.
constexpr int32_t kTubeGroup = 10000000;

// NaN and infinities become 0, which means no tube; 1.2 becomes 0.999.
double heldFraction(double v) { return std::isfinite(v) ? std::clamp(v, 0.0, kMaxTubeFraction) : 0; }

// Row by row, out = a * b. out must not be a or b, since it is written while both are still read.
void multiply3(const double a[9], const double b[9], double out[9]) {
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c)
      out[r * 3 + c] = a[r * 3] * b[c] + a[r * 3 + 1] * b[3 + c] + a[r * 3 + 2] * b[6 + c];
}

}  // namespace

// The working state of one build.
struct PyramidChartImpl::Builder {
  PyramidChartImpl& chart;
  ThreeDScene& scene;
  int32_t n;
  bool circular;
  bool edgeOn;
  std::vector<int32_t> stops;
  // v and e hold the current ring, s the side edges of the band in work. Each band replaces v and
  // e with its upper ring, so the next one shares those edges. nv, one normal per corner, is
  // filled for a circular solid only.
  std::vector<ThreeDPoint*> v, nv;
  std::vector<ThreeDEdge*> e, s;
  std::vector<double> cosT, sinT;

  void setCapLighting(ThreeDFace* f, double diffuse) const {
    f->setLighting(2 * chart.lighting_[0], diffuse, 0, 0);
  }

  // Shading by the kind of face; a gradient runs across the face from a to b.
  void finishFace(ThreeDFace* f, ThreeDPoint* a, ThreeDPoint* b, PyramidLayerImpl& layer,
                  int32_t group, bool marked) {
    const double* l = chart.lighting_;
    if (circular && n >= 3) {
      f->setLighting(2 * l[0], 2.8 * l[1], 2 * l[2], l[3]);
    } else if (!stops.empty() && chart.shadingMode_ != 2) {
      f->setBrush(new Lighting3D(a, b, static_cast<int32_t>(stops.size()), stops.data()));
    } else {
      f->setLighting(2 * l[0], 2 * l[1], 0, 0);
    }
    if (marked) f->flags |= 1u;
    f->groupId = group;
    // The faces of a layer come one after another: f is the scene's last.
    const auto at = static_cast<int32_t>(scene.faces().size()) - 1;
    // Only the first face and a count are kept, so nothing else may be added between the faces of
    // a layer. Caps do not pass through here: they are added before the first band or after the
    // last.
    if (layer.faceCount == 0) layer.firstFace = at;
    ++layer.faceCount;
  }

  void addLayerBand(PyramidLayerImpl& layer, int32_t group, double r, double y, int32_t color,
                    bool marked) {
    const int32_t border = chart.borderColorOf(layer);
    for (int32_t i = 0; i < n; ++i) {
      ThreeDPoint* p = scene.addVertex(r * cosT[i], y, r * sinT[i]);
      s[i] = scene.addEdge(v[i], p, border);
      if (marked) s[i]->flags |= 1u;
      v[i] = p;
    }
    // A second loop, because face i also needs side edge i + 1, and the last face needs side edge
    // 0.
    for (int32_t i = 0; i < n; ++i) {
      const int32_t j = (i + 1) % n;
      // The lower edge is saved before its slot takes the upper one; the face needs both.
      ThreeDEdge* e0 = e[i];
      e[i] = scene.addEdge(v[i], v[j], border);
      ThreeDEdge* ring[4] = {e0, s[i], e[i], s[j]};
      ThreeDFace* f;
      if (circular && n >= 3) {
        // A cone has the same slope at every height, so lower and upper corners share their
        // normals.
        ThreeDPoint* normals[4] = {nv[j], nv[i], nv[i], nv[j]};
        f = scene.addFace(ring, normals, 4, color);
      } else {
        f = scene.addFace4(ring, 4, color);
      }
      finishFace(f, s[i]->a, s[j]->a, layer, group, marked);
    }
  }

  void addApex(PyramidLayerImpl& layer) {
    const int32_t border = chart.borderColorOf(layer);
    ThreeDPoint* apex = scene.addVertex(0, 2, 0);
    for (int32_t i = 0; i < n; ++i) {
      s[i] = scene.addEdge(v[i], apex, border);
      s[i]->flags |= 1u;
    }
    for (int32_t i = 0; i < n; ++i) {
      const int32_t j = (i + 1) % n;
      ThreeDEdge* ring[3] = {e[i], s[i], s[j]};
      ThreeDFace* f;
      if (circular && n >= 3) {
        // A cone has no single normal at its tip, so each face uses the mean of its two side
        // normals there.
        double ax = nv[i]->x + nv[j]->x, ay = nv[i]->y + nv[j]->y, az = nv[i]->z + nv[j]->z;
        normalize3(ax, ay, az);
        ThreeDPoint* normals[3] = {nv[j], nv[i], scene.addNormal(ax, ay, az)};
        f = scene.addFace(ring, normals, 3, layer.color);
      } else {
        f = scene.addFace4(ring, 3, layer.color);
      }
      finishFace(f, e[i]->a, e[i]->b, layer, layer.index + 1, true);
    }
  }

  // A cap over the current ring: the ring as it runs for a bottom cap,
  // reversed for a top cap, so that both face outwards.
  ThreeDFace* addCap(int32_t color, bool top) {
    // Works on a copy: the next band may still need the ring in its own order.
    std::vector<ThreeDEdge*> ring = e;
    if (top) std::reverse(ring.begin(), ring.end());
    return scene.addFace3(ring, color);
  }

  void newRing(double r, double y, int32_t border) {
    for (int32_t i = 0; i < n; ++i) v[i] = scene.addVertex(r * cosT[i], y, r * sinT[i]);
    for (int32_t i = 0; i < n; ++i) e[i] = scene.addEdge(v[i], v[(i + 1) % n], border);
  }
};

bool PyramidChartImpl::buildSolid() {
  // Cleared before any test, so that a false return leaves no scene. up_ and shift_ belonged to
  // the old scene and must go with it.
  scene_.reset();
  up_ = nullptr;
  shift_ = nullptr;
  reference_ = labelFace_ = splitLayer_ = -1;
  for (PyramidLayerImpl& layer : layers_) {
    layer.firstFace = layer.faceCount = 0;
    layer.topCap = layer.bottomCap = nullptr;
    layer.partCount = 1;
  }
  if (layers_.empty() || total_ == 0 || !std::isfinite(total_)) return false;

  const double tubeRadius = heldFraction(tubeRadius_);
  const double tubeHeight = heldFraction(tubeHeight_);
  // A funnel is the same solid turned upside down, so any tube setting adds half a turn.
  const double e = elevation_ + (tubeRadius > 0 || tubeHeight > 0 ? 180 : 0);
  const bool flatView = std::fmod(e, 180.0) == 0;
  const bool circular = sides_ <= 1;
  int32_t n = facetCount();
  std::vector<int32_t> stops;
  // fmod, never an integer remainder: above 360 sides the divisor is 0 and
  // the NaN it gives makes such a solid not edge-on.
  const bool rotationOnEdge = std::fmod(rotation_, static_cast<double>(360 / n)) == 0;
  const bool edgeOn = flatView && (circular || rotationOnEdge);
  const auto stopsOf = [this] {
    // Two pairs of a position and a factor times 1024; the default gradient gives {0, 2048, 256,
    // 768}.
    return std::vector<int32_t>{0, clampToInt32(gradient_[1] * 1024), 256,
                                clampToInt32(gradient_[0] * 1024)};
  };
  if (circular) {
    if (flatView && shadingMode_ == 1) n = 2;
    if (n == 2) stops = stopsOf();
  } else {
    // Seen exactly from the side with a face towards the viewer, the solid is built as just two
    // flat sides, front and back.
    if (flatView && rotationOnEdge) n = 2;
    if (shadingMode_ != 2) stops = stopsOf();
  }

  double gapSum = 0;
  int32_t reference = -1;
  for (int32_t i = 0; i < layerCount(); ++i) {
    PyramidLayerImpl& layer = layerAt(i);
    if (!layer.isValid()) continue;
    if (reference < 0) reference = i;
    if (i + 1 < layerCount()) gapSum += gapOf(layer);
  }
  // The layers share what the gaps leave, so the gaps must add up to less than 1. The negated test
  // also rejects NaN.
  if (reference < 0 || !(gapSum < 1)) return false;

  scene_ = std::make_unique<ThreeDScene>();
  ThreeDScene& scene = *scene_;
  facets_ = n;
  edgeOn_ = edgeOn;
  reference_ = reference;
  Builder b{*this, scene, n, circular, edgeOn, stops, {}, {}, {}, {}, {}, {}};
  const auto count = static_cast<size_t>(n);
  b.v.resize(count);
  b.e.resize(count);
  b.s.resize(count);
  b.cosT.resize(count);
  b.sinT.resize(count);
  for (int32_t i = 0; i < n; ++i) {
    // The offsets centre face 0 on the positive z axis: 4 corners lie at 45, 135, 225 and 315
    // degrees, 2 corners at 0 and 180.
    const double theta = ((i - 0.5) / n + 0.25) * kTwoPi;
    b.cosT[i] = std::cos(theta);
    b.sinT[i] = std::sin(theta);
  }
  PyramidLayerImpl& ref = layerAt(reference);
  for (int32_t i = 0; i < n; ++i) b.v[i] = scene.addVertex(b.cosT[i], 0, b.sinT[i]);
  if (circular) {
    b.nv.resize(count);
    for (int32_t i = 0; i < n; ++i) {
      // The slope falls by radius 1 over height 2, so its normal rises by half of what it points
      // outwards.
      double x = b.cosT[i], y = 0.5, z = b.sinT[i];
      normalize3(x, y, z);
      b.nv[i] = scene.addNormal(x, y, z);
    }
  }
  for (int32_t i = 0; i < n; ++i) b.e[i] = scene.addEdge(b.v[i], b.v[(i + 1) % n], borderColorOf(ref));
  const double ambient2 = 2 * lighting_[0];
  if (!edgeOn) {
    ref.bottomCap = b.addCap(ref.color, false);
    ref.bottomCap->setLighting(ambient2, 2 * lighting_[1], 0, 0);
  }

  // Enlarged so that the layers fill only the rest: a sum of 100 with gaps of 0.2 gives 125, and a
  // layer of 50 takes 0.4 of the height.
  const double total = total_ / (1 - gapSum);
  // The radius lost per unit of height, chosen so that the slope meets the tube's radius where the
  // tube begins. Radius 0.2 and height 0.2 give 1, and at 0.8 the radius is 0.2.
  const double k = (1 - tubeRadius) / (1 - tubeHeight);
  double sum = 0;
  double previous = 1;
  shift_ = scene.addVector(0, 0, 0);
  up_ = scene.addVector(0, 1, 0);

  for (int32_t i = reference; i < layerCount(); ++i) {
    PyramidLayerImpl& layer = layerAt(i);
    if (!layer.isValid()) continue;
    sum += std::fabs(layer.value);
    const double f = sum / total;
    // The index test catches a sum that rounding leaves just off 1.
    if ((f == 1 || i == layerCount() - 1) && tubeRadius <= 0 && tubeHeight <= 0) {
      b.addApex(layer);
      break;
    }
    const double r = std::max(1 - k * f, tubeRadius);
    // The layer starts on the slope and ends in the tube, so it takes two bands. The small
    // tolerances keep one that ends just at the joint whole.
    if (previous > tubeRadius + 0.00001 && 1.00001 - k * f < tubeRadius) {
      const double half = std::fabs(layer.value) / total / 2;
      // d is the layer's middle less the start of the tube; its sign tells which band holds the
      // middle and gets marked.
      const double d = f - (1 - tubeHeight) - half;
      // From that band's middle to the layer's, in model height. A layer from 0.6 to 0.8 with the
      // tube at 0.75 has half 0.1 and d -0.05, so the shift is 0.05: band middle 0.675, layer
      // middle 0.7, doubled for the model's height of 2.
      shift_->y += d < 0 ? half - std::fabs(d) : -(half - std::fabs(d));
      b.addLayerBand(layer, layer.index + 1, tubeRadius, 2 * ((1 - tubeRadius) / k), layer.color,
                     d < 0);
      // The ring between the two bands lies inside one layer, so it loses its border colour.
      for (ThreeDEdge* edge : b.e) edge->color = kNoColor;
      b.addLayerBand(layer, layer.index + kTubeGroup, tubeRadius, 2 * f,
                     getChartDrawArea()->adjustBrightness(layer.color, 0.9), d >= 0);
      layer.partCount = 2;
      splitLayer_ = i;
    } else {
      b.addLayerBand(layer, layer.index + 1, r, 2 * f, layer.color, true);
    }
    int32_t next = -1;
    for (int32_t j = i + 1; j < layerCount(); ++j)
      if (layerAt(j).isValid()) {
        next = j;
        break;
      }
    if (next < 0) {
      if (!edgeOn) {
        layer.topCap = b.addCap(layer.color, true);
        layer.topCap->setLighting(ambient2, 2 * lighting_[1], 0, 0);
      }
      break;
    }
    const double g = gapOf(layer);
    // Without a gap the next layer goes on from this ring, and no caps are needed between them.
    if (g == 0) {
      previous = r;
      continue;
    }
    if (!edgeOn) {
      layer.topCap = b.addCap(layer.color, true);
      layer.topCap->setLighting(ambient2, 0, 0, 0);
    }
    // The gap counts as height too, so the next layer starts above it on the same slope.
    sum += g * total;
    const double f2 = sum / total;
    const double r2 = std::max(1 - k * f2, tubeRadius);
    PyramidLayerImpl& upper = layerAt(next);
    b.newRing(r2, 2 * f2, borderColorOf(upper));
    if (!edgeOn) {
      upper.bottomCap = b.addCap(upper.color, false);
      upper.bottomCap->setLighting(ambient2, 0, 0, 0);
    }
    previous = r2;
  }

  // The view: the model's height 2 and radius 1 become the chart's pixels.
  scene.setTranslation(0, -1, 0);
  // The corners of a square ring lie at 0.707 in x and z; the factor brings its sides out to the
  // full radius.
  const double g = n == 4 ? 1.4142135623730951 : 1;
  const double radius = radius_ > 0 ? radius_ : 1;
  // Pixels scale by the radius, so height is corrected here: 150 at radius 100 gives 0.75, and 2 *
  // 0.75 * 100 is 150.
  const double h = height_ / (2 * radius);
  const double rot = circular ? 0 : rotation_;  // stored negated: Ry(-rotation)
  const auto rad = [](double deg) { return deg * kPi / 180; };
  const double ct = std::cos(rad(twist_)), st = std::sin(rad(twist_));
  const double ce = std::cos(rad(e)), se = std::sin(rad(e));
  const double cr = std::cos(rad(rot)), sr = std::sin(rad(rot));
  const double rz[9] = {ct, -st, 0, st, ct, 0, 0, 0, 1};
  const double rx[9] = {1, 0, 0, 0, ce, -se, 0, se, ce};
  const double ry[9] = {cr, 0, sr, 0, 1, 0, -sr, 0, cr};
  const double scale[9] = {g, 0, 0, 0, h, 0, 0, 0, g};
  double m1[9], m2[9], m[9];
  // The scale acts first, then rotation, elevation and last the twist, which therefore turns the
  // picture in its own plane.
  multiply3(rz, rx, m1);
  multiply3(m1, ry, m2);
  multiply3(m2, scale, m);
  scene.setRotation(m);
  // The negative y factor is there because pixel rows grow downwards.
  scene.setPixelTransform(radius, -radius, centerX_, centerY_);
  scene.projectAll();

  // The light comes from the front-most side face of the reference layer.
  const auto limit = std::min(ref.faces().size(), count);
  double best = 0;
  for (size_t i = 0; i < limit; ++i) {
    const double* nrm = ref.faces()[i]->getNormal();
    if (nrm[2] <= 0) continue;
    // The small share of the upward part lets a later face win a tie in z when its normal points
    // up.
    if (labelFace_ < 0 || nrm[2] + 0.00001 * nrm[1] > best) {
      labelFace_ = static_cast<int32_t>(i);
      best = nrm[2];
    }
  }
  if (labelFace_ >= 0) {
    ThreeDFace* f = ref.faces()[static_cast<size_t>(labelFace_)];
    double d[3] = {0, 0, 0};
    // A smooth face is represented by the mean of its corner normals, a flat one by its own
    // normal.
    if (!f->vertexNormals.empty()) {
      for (const ThreeDPoint* p : f->vertexNormals) {
        d[0] += p->x;
        d[1] += p->y;
        d[2] += p->z;
      }
      const auto c = static_cast<double>(f->vertexNormals.size());
      for (double& x : d) x /= c;
    } else {
      const double* nrm = f->getNormal();
      d[0] = nrm[0];
      d[1] = nrm[1];
      d[2] = nrm[2];
    }
    scene.setLightDirection(d[0], d[1], d[2]);
    scene.setViewDirection(d[0], d[1], d[2]);
  }
  return true;
}

}  // namespace zd
