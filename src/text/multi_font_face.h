// MultiFontFace: the face of a ';' list of font names. The first name is the
// main font, the others supply the characters it lacks; fonts are opened
// lazily, in order, when a character needs them. Unlike the sized faces it is
// owned by its references: the last release deletes it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "text/font_face.h"
#include "text/font_file.h"

namespace zd {

class MultiFontFace final : public FontFace {
 public:
  // A null or empty list means "Arial". Opens the first font it can; the
  // metrics are copied from it.
  MultiFontFace(LibTTFFontDriver* driver, const char* names, int32_t faceIndex, double size,
                double width);
  ~MultiFontFace() override;

  FontFace* createScaledFace(double scale) override;
  FontGlyph* renderGlyph(int32_t character, int32_t textAACode) override;
  FontGlyph* fallbackGlyph(int32_t character, int32_t textAACode) override;
  void addRef() override { ++refCount; }
  void release() override;
  void addRefs(int32_t count) override { refCount += count; }
  void releaseRefs(int32_t count) override;
  bool isItalic() override;
  bool isBold() override;
  bool isSyntheticItalic() override;
  bool isSyntheticBold() override;
  int32_t getPixelSize() override;
  const char* getFamilyName() override;
  const char* getPostScriptName() override;
  const char* getFileName() override;
  int32_t getFaceIndex() override;

  // Opens the next usable name of pending and appends its face; null when
  // the list is used up. A "?name" stands in for the names before it only
  // when they failed to open.
  FontFace* openNextFace();

  LibTTFFontDriver* driver;  // not owned
  std::string pending;       // the part of the list not yet opened
  std::string names;         // the whole list, for scaled copies
  int32_t faceIndex;
  double size;               // points
  double width;              // points
  int32_t refCount = 0;
  std::vector<FontFace*> faces;  // one reference each, in the order opened
};

}  // namespace zd
