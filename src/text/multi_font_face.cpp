// MultiFontFace - font lists opened lazily, in order.
#include "text/multi_font_face.h"

#include "text/sized_font_face.h"

namespace zd {

// Members initialise in declaration order, so names copies the full list from pending before
// openNextFace starts cutting names off its front.
MultiFontFace::MultiFontFace(LibTTFFontDriver* drv, const char* list, int32_t index,
                             double sizePoints, double widthPoints)
    : driver(drv),
      pending(list && *list ? list : "Arial"),
      names(pending),
      faceIndex(index),
      size(sizePoints),
      width(widthPoints) {
  // If no name opens, faces stays empty; both places that construct this class test for that and
  // delete the object.
  if (FontFace* first = openNextFace()) {
    ascent = first->ascent;
    descent = first->descent;
    lineSpacing = first->lineSpacing;
  }
}

MultiFontFace::~MultiFontFace() {
  for (FontFace* face : faces) face->release();
}

FontFace* MultiFontFace::openNextFace() {
  // Both flags are per call: failed covers only names tried since the last face opened, so an
  // earlier failure does not enable a later optional name.
  const bool hadFaces = !faces.empty();
  bool failed = false;
  while (!pending.empty()) {
    const size_t semicolon = pending.find(';');
    std::string name = pending.substr(0, semicolon);
    // Consumed before the attempt, so a name is tried once whether or not it opens.
    pending.erase(0, semicolon == std::string::npos ? pending.size() : semicolon + 1);
    const size_t first = name.find_first_not_of(" \t");
    if (first != std::string::npos && name[first] == '?') {
      // An optional name only replaces names that failed to open.
      if (hadFaces && !failed) continue;
      name.erase(0, first + 1);
    }
    FontFace* face = driver ? driver->getFont(name.c_str(), faceIndex, size, width) : nullptr;
    if (face) {
      faces.push_back(face);
      return face;
    }
    failed = true;
  }
  return nullptr;
}

FontFace* MultiFontFace::createScaledFace(double scale) {
  // Built from names, since pending may already be partly used up. The copy reopens fonts lazily
  // from the start of the list.
  auto* scaled = new MultiFontFace(driver, names.c_str(), faceIndex, scaledPointSize(size, scale),
                                   scaledPointSize(width, scale));
  FontFace* result = scaled;
  if (scaled->faces.empty()) {
    delete scaled;
    // Nothing opened at the new size, so the caller gets this face unscaled; either way the result
    // carries one new reference.
    result = this;
  }
  result->addRef();
  return result;
}

FontGlyph* MultiFontFace::renderGlyph(int32_t character, int32_t textAACode) {
  for (FontFace* face : faces) {
    if (FontGlyph* glyph = face->renderGlyph(character, textAACode)) return glyph;
  }
  // Runs only after the loop above has ended, because openNextFace appends to faces and would
  // invalidate its iterators. A character no font has opens the whole list; later misses then
  // search only open faces.
  while (FontFace* face = openNextFace()) {
    if (FontGlyph* glyph = face->renderGlyph(character, textAACode)) return glyph;
  }
  return nullptr;
}

FontGlyph* MultiFontFace::fallbackGlyph(int32_t character, int32_t textAACode) {
  return faces.empty() ? nullptr : faces[0]->fallbackGlyph(character, textAACode);
}

void MultiFontFace::release() {
  if (--refCount <= 0) delete this;
}

void MultiFontFace::releaseRefs(int32_t count) {
  // Without this check, a zero count on a face nobody has referenced yet would delete it.
  if (count <= 0) return;
  refCount -= count;
  if (refCount <= 0) delete this;
}

// A list face is only handed out with at least one face open (see
// createMultiFontFace); the answers below still hold for an empty one.
bool MultiFontFace::isItalic() { return !faces.empty() && faces[0]->isItalic(); }
bool MultiFontFace::isBold() { return !faces.empty() && faces[0]->isBold(); }
bool MultiFontFace::isSyntheticItalic() {
  return !faces.empty() && faces[0]->isSyntheticItalic();
}
bool MultiFontFace::isSyntheticBold() { return !faces.empty() && faces[0]->isSyntheticBold(); }
int32_t MultiFontFace::getPixelSize() {
  return faces.empty() ? pointsToPixels(size) : faces[0]->getPixelSize();
}
const char* MultiFontFace::getFamilyName() {
  return faces.empty() ? "" : faces[0]->getFamilyName();
}
const char* MultiFontFace::getPostScriptName() {
  return faces.empty() ? nullptr : faces[0]->getPostScriptName();
}
const char* MultiFontFace::getFileName() { return faces.empty() ? "" : faces[0]->getFileName(); }
int32_t MultiFontFace::getFaceIndex() {
  return faces.empty() ? faceIndex : faces[0]->getFaceIndex();
}

FontFace* createMultiFontFace(LibTTFFontDriver* driver, const char* names, int32_t faceIndex,
                              double size, double width) {
  auto* face = new MultiFontFace(driver, names, faceIndex, size, width);
  if (face->faces.empty()) {
    delete face;
    return nullptr;
  }
  // The count starts at 0, so this is the caller's reference.
  face->addRef();
  return face;
}

}  // namespace zd
