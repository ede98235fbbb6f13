// A font face that names a font file, with synthetic styles as asked, for
// the PDF font tests: the device reads only its file, index, styles, names
// and size; it renders nothing itself.
#pragma once

#include <string>

#include "text/font_face.h"
#include "vector/pdf_embedded_font.h"

namespace zd::test {

// A face opened from a file, with synthetic styles as asked.
class FileFace final : public FontFace {
 public:
  explicit FileFace(std::string file, int32_t style = 0, int size = 12, int32_t index = 0)
      : file_(std::move(file)), style_(style), size_(size), index_(index) {}
  FontFace* createScaledFace(double) override { return nullptr; }
  FontGlyph* renderGlyph(int32_t, int32_t) override { return nullptr; }
  FontGlyph* fallbackGlyph(int32_t, int32_t) override { return nullptr; }
  void addRef() override {}
  void release() override {}
  bool isItalic() override { return isSyntheticItalic(); }
  bool isBold() override { return isSyntheticBold(); }
  bool isSyntheticItalic() override { return (style_ & pdf::kSyntheticItalic) != 0; }
  bool isSyntheticBold() override { return (style_ & pdf::kSyntheticBold) != 0; }
  int32_t getPixelSize() override { return size_; }
  const char* getFamilyName() override { return "Arial"; }
  const char* getPostScriptName() override { return nullptr; }
  const char* getFileName() override { return file_.c_str(); }
  int32_t getFaceIndex() override { return index_; }

 private:
  std::string file_;
  int32_t style_;
  int size_;
  int32_t index_;
};

}  // namespace zd::test
