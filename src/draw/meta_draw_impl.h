// MetaDrawImpl: the recording of one drawing surface.
//
// The object and its framing, colour resolution, pending lines, marks,
// symbols and lifecycle live in meta_draw_impl.cpp; the drawing operations
// and the path builder in meta_draw_records.cpp; the colour operations in
// meta_draw_colours.cpp; the KVG printer, the replays and the document
// writers in files of their own.
//
// Ownership: the recording owns its stream, its brushes, the objects of its
// registry (references on symbol surfaces, its packed copies of the glyphs
// of each text, encoded image bytes) and its scratch storage. It does not own its owner surface,
// its parent or its option source, nor the pixel arrays handed to
// mergeBitMap.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <map>
#include <vector>

#include "draw/glyph_container.h"
#include "draw/meta_draw.h"
#include "draw/meta_draw_stream.h"
#include "draw/output_options.h"

namespace zd {

class MetaTransformableZColor;

class MetaDrawImpl;

// The path builder of one recording: the items of the Shape record under
// construction, in a word array of its own with the stream's growth rule.
class MetaShapeImpl final : public MetaDraw::MetaShape {
 public:
  explicit MetaShapeImpl(MetaDrawImpl* recording) : recording_(recording) {}

  void clearShape() override { words_.setPosition(0); }
  void addLineEdge(uint32_t color, int32_t flag, double x0, double y0, double x1,
                   double y1) override;
  void addArcEdge(uint32_t color, double a0, double a1, double a2, double a3, double a4, double a5,
                  double a6, double a7) override;
  void addArc2Edge(uint32_t color, int32_t flag, double a0, double a1, double a2, double a3,
                   double a4, double a5, double a6, double a7, double a8, double a9) override;
  void drawShape(MetaDraw* target, uint32_t color, int32_t flag1, int32_t flag2) override;
  void drawPolygon(MetaDraw* target, uint32_t color, int32_t flag, const double* x,
                   const double* y, int32_t n, uint32_t fillColor) override;

  // The items added since the last clearShape.
  [[nodiscard]] const uint32_t* words() const { return words_.data(); }
  [[nodiscard]] int32_t size() const { return words_.position(); }
  void setLimit(int32_t limit) { words_.setLimit(limit); }
  void setFirstLength(int32_t length) { words_.setFirstLength(length); }
  void release() { words_.release(); }

 private:
  MetaDrawImpl* recording_;
  WordBuffer words_;
};

class MetaDrawImpl final : public MetaDraw {
 public:
  // A recorded brush: a colour whose record depends on where it is used,
  // kept in the brush registry under its dynamic colour id until a drawing
  // record first resolves the id, when realise writes its colour record(s)
  // into the root recording. Brushes never reach a replay.
  class MetaBrush {
   public:
    explicit MetaBrush(int32_t brushId) : id(brushId) {}
    virtual ~MetaBrush() = default;
    // Destroys the brush. The registry gives brushes back through this.
    virtual void release() { delete this; }
    // Writes the brush's colour record(s) into target (the root recording),
    // realising first the brushes of the colours it depends on.
    virtual void realise(MetaDrawImpl* target) = 0;

    int32_t id;

   protected:
    MetaBrush(const MetaBrush&) = default;
    MetaBrush& operator=(const MetaBrush&) = default;
  };

  // What the object registry keeps under an id.
  enum class ObjectKind : int32_t {
    Symbol = 0,      // a nested recording (MetaDrawImpl*); count 1 when the
                     // entry holds a reference on that recording's owner
    Pixels = 1,      // const uint32_t* and pixel count; the caller's
    ImageBytes = 2,  // char* and length; owned, freed with free()
    Glyphs = 3,      // GlyphContainer*, one reference
  };
  struct RegistryEntry {
    int32_t id;
    ObjectKind kind;
    void* object;
    int32_t count;
  };

  // The pending-line list: its entries, a style (colour, width) or a point
  // (x, y) each, in order. The points go straight into the stream, as the
  // body of an open PolyLine record whose colour, width and count are
  // written when the run ends (or rewritten as a MultiLine record when the
  // run changed style); only the few styles are kept apart (each with the
  // number of points before it), so that a long run costs its points once.
  struct PendingStyle {
    size_t before;  // points ahead of it in the list
    uint32_t color;
    int32_t width;
  };
  struct PendingLines {
    bool mixed = false;
    double lastX = 0;
    double lastY = 0;
    uint32_t color = 0;
    int32_t width = 0;
    MetaDrawImpl* recording = nullptr;
    std::vector<PendingStyle> styles;
    size_t points = 0;
    // Where the run's record starts in the stream, -1 while it has none.
    int32_t runStart = -1;
    // The run did not fit the stream: it is dropped whole.
    bool dropped = false;
    // The run's record words after the length and opcode, while a record
    // that goes before the run is written (see liftPendingRun).
    std::vector<uint32_t> lifted;
    bool busy = false;

    [[nodiscard]] size_t entries() const { return styles.size() + points; }
    [[nodiscard]] bool empty() const { return styles.empty() && points == 0; }
  };

  // A recording of owner (not owned; may be null for a recording that
  // resolves no colours). Takes its id from the serial counter.
  explicit MetaDrawImpl(DrawArea* owner);
  ~MetaDrawImpl() override;

  // --- MetaDraw --------------------------------------------------------------
  void setSubDrawMode(MetaDraw* parent) override;
  void destroy() override { delete this; }
  int32_t freeze() override;
  bool isFrozen() const override { return stream_.isFrozen(); }
  ByteBlock readImageBytes(const char* name) override;
  DrawArea* loadImageArea(const char* name) override;
  void loadStream(uint32_t length, char* bytes, int32_t imageType, int32_t width,
                  int32_t height) override;
  void dump(qor::ostream& out) override;
  bool writeSVG(qor::ostream& out) override;
  bool writePDF(qor::ostream& out) override;
  DrawSVG* createSVG(DrawSVG* parent) override;
  DrawBMP* getOwnerCanvas() override;
  DrawPDF* createPDF(DrawPDF* parent) override;
  uint32_t getId() const override { return id_; }
  const char* getOutputOption(const char* name) const override;
  double getOutputOptionNumber(const char* name, double defaultValue) const override;
  double getOutputOptionPositive(const char* name, double defaultValue) const override;
  void setOutputOptions(const char* options) override;
  MetaDraw* setOptionSource(MetaDraw* source) override;
  void beginSuperPixelMode() override;
  int32_t initDynamicLayer() override;
  int32_t removeDynamicLayer(DrawBMP* canvas) override;
  Mark markEnd() override;
  void cutBack(const Mark& mark) noexcept override;
  int32_t replayToCanvas(DrawBMP* canvas, int32_t position) override;

  void setSize(int32_t width, int32_t height, uint32_t bgColor) override;
  void resize(int32_t width, int32_t height) override;
  void affineTransform(uint32_t bgColor, int32_t filter, double a, double b, double c, double d,
                       double e, double f, double blur) override;
  void setClipRect(int32_t left, int32_t top, int32_t right, int32_t bottom) override;
  void setBgColor(uint32_t color) override;
  void mergeWithScaling(MetaDraw* source, int32_t x, int32_t y, int32_t width, int32_t height,
                        int32_t transparency) override;
  void mergeWithRotation(MetaDraw* source, double x, double y, double angle) override;
  void mergeBitMap(int32_t count, const uint32_t* pixels, int32_t width, int32_t x,
                   int32_t y) override;
  void line(uint32_t color, int32_t width, double x0, double y0, double x1, double y1) override;
  void endPolyline() override;
  void closePolyline(int32_t width, double x0, double y0, double x1, double y1) override;
  void polylineSegment(uint32_t color, int32_t width, double x0, double y0, double x1,
                       double y1) override;
  void polylineRun(uint32_t color, int32_t width, const double* xy, int32_t points) override;
  void multiRoundedRect(double x0, double y0, double x1, double y1, int32_t r0, int32_t r1,
                        int32_t r2, int32_t r3, uint32_t edge0, uint32_t edge1, uint32_t edge2,
                        uint32_t edge3, uint32_t fillColor) override;
  void setBgRoundedClip(int32_t r0, int32_t r1, int32_t r2, int32_t r3, uint32_t color) override;
  void setBgDropShadow(uint32_t shadowColor, int32_t offsetX, int32_t offsetY, int32_t blurRadius,
                       uint32_t outerColor) override;
  void polygon(DoubleArray x, DoubleArray y, uint32_t edgeColor, uint32_t fillColor) override;
  void exactPolygon(DoubleArray x, DoubleArray y, uint32_t color) override;
  void gouraudShadedTriangle(uint32_t color, double x0, double y0, double k0, double x1,
                             double y1, double k1, double x2, double y2, double k2) override;
  bool shadedMesh(uint32_t zColor, DoubleArray nodes, DoubleArray factors,
                  IntArray triangles) override;
  void commitSuperPixels() override;
  void fillBetweenCurves(bool swap, LineObj* curveA, LineObj* curveB, uint32_t c1, uint32_t c2,
                         uint32_t c3, uint32_t c4, int32_t xOffset, int32_t yOffset,
                         int32_t columns, int32_t extent) override;

  // Colour operations (meta_draw_colours.cpp).
  void adjustBrightness(uint32_t id, uint32_t baseColor, double factor) override;
  void dashLineColor(uint32_t id, uint32_t baseColor, int32_t dashPattern) override;
  void relativeLinearGradientColor(uint32_t id, ColorArray stops, double angle, double length,
                                   double offset) override;
  void linearGradientColor(uint32_t id, ColorArray stops, bool periodic, double x0, double y0,
                           double x1, double y1) override;
  void radialGradientColor(uint32_t id, int32_t cx, int32_t cy, int32_t rx, int32_t ry,
                           ColorArray stops, bool periodic) override;
  void angleGradientColor(uint32_t id, ColorArray stops, double a, double b, double c, double d,
                          double e, double f) override;
  void transformedColor(uint32_t id, uint32_t baseColor, double a, double b, double c, double d,
                        double e, double f) override;
  void preciseTransformColor(uint32_t id, uint32_t baseColor, double a, double b, double c,
                             double d, double e, double f) override;
  void patternColor(uint32_t id, ColorArray colors, int32_t width, int32_t height,
                    int32_t originX, int32_t originY) override;
  void patternColor2(uint32_t id, const char* fileName, int32_t originX, int32_t originY) override;
  void lightingColor(uint32_t id, IntArray stops, uint32_t baseColor, bool flag, double angle,
                     double scale, double x, double y) override;
  void linearLightingColor(uint32_t id, IntArray stops, uint32_t baseColor, bool periodic,
                           double x0, double y0, double x1, double y1) override;
  void relativeLinearLightingColor(uint32_t id, IntArray stops, uint32_t baseColor, double angle,
                                   double length, double offset) override;
  void radialLightingColor(uint32_t id, IntArray stops, uint32_t baseColor, int32_t cx,
                           int32_t cy, int32_t rx, int32_t ry) override;
  void brushedTextureColor(uint32_t id, uint32_t baseColor, int32_t textureSize) override;
  void xyZoneColor(uint32_t id, AbstractAxis* axis, double threshold, uint32_t color1,
                   uint32_t color2) override;
  void rectColor(uint32_t id, uint32_t color, double x0, double y0, double x1,
                 double y1) override;
  void scaleColor(uint32_t id, AbstractAxis* axis, DoubleArray scale) override;
  void multiLayerColor(uint32_t id, ColorArray colors) override;
  void transformableZColor(uint32_t id, TransformableGradient* gradient) override;
  void setZColorTransform(uint32_t id, double a, double b, double c, double f) override;
  // The z colour id (its strip prepared on first use), its strip and the
  // scale and offset that take a z value onto it; null when id is no z
  // colour or its strip could not be made.
  MetaTransformableZColor* zColorStrip(uint32_t id, uint32_t& strip, double& scale,
                                       double& offset);

  void text(GlyphContainer* glyphs, int32_t from, int32_t to, int32_t x, int32_t y,
            uint32_t color) override;

  // --- writing records ---------------------------------------------------------
  // Writes a whole record whose argument types match its letters (see
  // MetaDrawStream::write). A drawing record first writes out the pending
  // lines; colour records, SetSubDrawMode and InitDynamicLayer do not. False
  // when the record would not fit the stream (nothing is written then).
  template <Op op, class... A>
  bool record(const A&... args) {
    if constexpr (!isColorRecord(op) && op != Op::InitDynamicLayer) {
      flushPendingLines();
    } else {
      liftPendingRun();
    }
    return stream_.write<op>(args...);
  }
  // Begins a record whose body the caller writes with stream().body(): room
  // for argWords words is made first. Pending lines as for record().
  [[nodiscard]] bool beginRecord(Op op, int64_t argWords);

  // Writes the pending-line list out as one PolyLine or MultiLine record and
  // empties it.
  void flushPendingLines();
  // Takes the pending run's words out of the stream, for a record that goes
  // before the run (a colour record, InitDynamicLayer) or a cut of the
  // stream; the run returns behind it when its next point comes or it is
  // written out.
  void liftPendingRun();
  // Writes out the pending lines and closes the open record, as every reader
  // does before it reads; returns where reading stops.
  int32_t closeForReading();

  // --- colours -------------------------------------------------------------------
  // A colour as a drawing record holds it: the owner's getARGBColor, then the
  // realisation into the root recording of the first brush registered under
  // the result in this recording or its parents (at most eleven levels deep).
  uint32_t resolveColor(uint32_t color);
  // The owner's getARGBColor alone (no realisation).
  [[nodiscard]] uint32_t lookupColor(uint32_t color);
  // The first non-null brush under id in this recording or its parents.
  [[nodiscard]] MetaBrush* findBrush(int32_t id) const;
  // Stores brush under id, releasing the brush stored there before (a null
  // brush erases the id).
  void storeBrush(int32_t id, MetaBrush* brush);
  // Releases the brush under id and removes the entry; nothing when absent.
  void eraseBrush(int32_t id);
  [[nodiscard]] const std::map<int32_t, MetaBrush*>& brushes() const { return brushes_; }
  // The last recording of the parent chain (this one without a parent).
  [[nodiscard]] MetaDrawImpl* root();
  // (width, height) while a SetSize record resolves its background colour,
  // else (-1, -1).
  [[nodiscard]] int32_t resolutionWidth() const { return resolutionWidth_; }
  [[nodiscard]] int32_t resolutionHeight() const { return resolutionHeight_; }

  // --- registry --------------------------------------------------------------------
  // The entry under id when it is of the kind, else null.
  [[nodiscard]] const RegistryEntry* findObject(int32_t id, ObjectKind kind) const;
  // The entries in order of their ids.
  [[nodiscard]] const std::vector<RegistryEntry>& objects() const { return objects_; }
  [[nodiscard]] const std::vector<int32_t>& registeredIds() const { return registeredIds_; }
  // Enters source as a symbol (a DefineSymbol record the first time) and
  // returns its id; -1 (nothing recorded) for a null source or a full stream.
  int32_t enterSymbol(MetaDraw* source);

  // --- readers' state ------------------------------------------------------------------
  [[nodiscard]] const MetaDrawStream& stream() const { return stream_; }
  MetaDrawStream& stream() { return stream_; }
  [[nodiscard]] DrawArea* owner() const { return owner_; }
  [[nodiscard]] MetaDrawImpl* parent() const { return parent_; }
  [[nodiscard]] MetaDraw* optionSource() const { return optionSource_; }
  [[nodiscard]] const PendingLines& pendingLines() const { return pending_; }
  [[nodiscard]] MetaShapeImpl& pathBuilder() { return shapeImpl_; }
  [[nodiscard]] int32_t dynamicLayerMark() const { return dynamicLayerMark_; }

  // The replays' (and the dump's) re-entry counter and scale.
  int32_t replayDepth = 0;
  double lastReplayScale = 1.0;
  // The replays' cursor: the record being read and the next word.
  int32_t readCursor = 0;
  int32_t recordPosition = 0;
  // Scratch storage of the replays, grown as needed and never shrunk.
  std::vector<double> scratchX;
  std::vector<double> scratchY;
  std::vector<char> scratchText;

 private:
  // Appends a point to the pending-line list, adding a style entry first when
  // the colour or width changes.
  void addPendingPoint(uint32_t color, int32_t width, double x, double y);
  // Puts a lifted run back at the end of the stream.
  void lowerPendingRun();
  // Drops the pending run's words from the stream: it did not fit.
  void dropPendingRun();
  // Rewrites the open PolyLine body of a run that changed style as the
  // body of a MultiLine record, in place; false when it does not fit.
  bool rewriteRunAsMultiLine();
  // A fresh object id from the serial counter: never one the registry holds,
  // never a value that could read as a dynamic colour id.
  [[nodiscard]] int32_t newObjectId() const;
  // Enters an object under a new id and lists it with the registered ids.
  int32_t registerObject(ObjectKind kind, void* object, int32_t count);
  // Where the entry under id stands or would stand in objects_.
  [[nodiscard]] std::vector<RegistryEntry>::iterator entryPlace(int32_t id);
  [[nodiscard]] std::vector<RegistryEntry>::const_iterator entryPlace(int32_t id) const;
  // Removes the entry under id, if any, and gives back what it holds.
  void eraseObject(int32_t id);
  // Forgets the kept copies (the registry holds them).
  void forgetPackedTexts();
  // Gives back what an entry holds, as its kind requires.
  static void releaseEntry(const RegistryEntry& entry);
  // Removes the entry under id (the last registered one) after a record that
  // referred to it could not be written.
  void unregisterLast(int32_t id);

  uint32_t id_;
  DrawArea* owner_;
  MetaDrawImpl* parent_ = nullptr;
  MetaDraw* optionSource_ = nullptr;
  MetaDrawStream stream_;
  PendingLines pending_;
  MetaShapeImpl shapeImpl_;
  // Kept sorted by id: ids mostly rise, so entries mostly go at the end, and
  // a chart registers one per text it draws (a label per point).
  std::vector<RegistryEntry> objects_;
  // The place of the entry found last: a replay asks for the objects in the
  // order they were registered, so the next one is mostly the one after it.
  // Replays on several threads may share it; it is only a hint.
  mutable std::atomic<size_t> lastFound_{0};
  std::map<int32_t, MetaBrush*> brushes_;
  int32_t realiseDepth_ = 0;
  std::vector<int32_t> registeredIds_;
  // Texts' copies by the container and range they were made from, in a
  // table of slots picked by hashing both (a later text may take an
  // earlier one's place): labels that read alike are painted from one laid-out text, and
  // so share one copy. A container freed and another made at its address is
  // told apart by comparing the glyphs; the character and glyph it began
  // with when copied tell most such texts apart without reading the copy
  // (labels laid out one after another are made at one address). The table
  // grows with the texts remembered, to at most kPackedTextSlots; a sub-area
  // that records a text or two keeps a slot or two.
  struct PackedText {
    const GlyphContainer* source = nullptr;
    int32_t from = 0;
    int32_t to = 0;
    // Null in a free slot. Not a reference of its own: the registry entry
    // of the text it was made for holds the copy while the slot names it
    // (the slots go with the entries after the mark, and with the entry of
    // a text whose record found no room).
    GlyphContainer* copy = nullptr;
    const FontGlyph* firstGlyph = nullptr;
    uint32_t firstCharacter = 0;
  };
  static constexpr size_t kPackedTextSlots = 1024;
  // A text is looked for in its home slot and the few after it.
  static constexpr size_t kPackedTextProbes = 8;
  [[nodiscard]] size_t packedTextHome(const GlyphContainer* source, int32_t from,
                                      int32_t to) const;
  [[nodiscard]] PackedText* findPackedText(const GlyphContainer* source, int32_t from,
                                           int32_t to);
  // A free slot near the text's home, or null.
  [[nodiscard]] PackedText* freePackedTextSlot(const PackedText& text);
  // Into a free slot near its home, else over the text at home.
  void placePackedText(const PackedText& text);
  // Doubles the table, below its largest size, when it is a quarter used
  // or when crowded (a text found no free slot near its home); called
  // before a copy is made, so that keeping it cannot fail.
  void growPackedTexts(bool crowded);
  // The kept copy (made for an earlier text at glyphs' address and range),
  // with one more reference, when glyphs [from, to) read the same as it now
  // (colours mapped by colors); else null.
  [[nodiscard]] GlyphContainer* reusePackedText(const PackedText& kept,
                                                const GlyphContainer& glyphs, int32_t from,
                                                int32_t to, GlyphColorMap& colors);
  // Keeps copy (registered) of a text that begins with first for
  // reusePackedText: in the slot of the text's earlier copy when there is
  // one (earlier), else in a slot of its own.
  void rememberPackedText(const GlyphContainer* glyphs, int32_t from, int32_t to,
                          const GlyphRecord& first, GlyphContainer* copy, PackedText* earlier);
  std::vector<PackedText> packedTexts_;
  size_t packedTextsUsed_ = 0;
  // The triangles of a shaded mesh with their colours resolved, reused from
  // one mesh to the next.
  std::vector<int32_t> meshScratch_;
  int32_t dynamicLayerMark_ = -1;
  int32_t registeredAtMark_ = 0;
  OutputOptions outputOptions_;
  int32_t resolutionWidth_ = -1;
  int32_t resolutionHeight_ = -1;
};

}  // namespace zd
