// PDF device - the document: creation, the object table, numbers, the page
// object and page sizes, and the whole file with its cross-reference table.
//
// Objects are numbered in the order they are made; 1 (the shared resource
// dictionary) and 2 (the page tree) are filled in last but written first.
// "/CreationDate" comes from the clock, or from SOURCE_DATE_EPOCH (seconds
// since 1970, written in UTC) when that is set, so that one drawing can
// always give the same bytes.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "core/compress.h"
#include "core/number_text.h"
#include "core/serial.h"
#include "core/stream.h"
#include "draw/meta_draw.h"
#include "vector/pdf_device.h"

namespace zd {

namespace pdf {

namespace {

// Builds a PDF as a table of numbered objects held by the root device and writes it out in one
// pass. Drawing code adds operators to content_; writePdfPage wraps that content in a form, places
// it on a page and returns the page's object number. writePdfDocument takes such numbers, or makes
// one page itself, then fills in the page tree, catalog and resources before the first byte goes
// out. Child devices pass their objects up to the root, so numbers are unique within a file. A
// "/X" name carries an index into the root's xobjects_ list, whereas a reference ending in "0 R"
// carries an object number.
constexpr uint32_t kNoColor = 0xFF000000u;
// Coordinates and sizes never need more; a larger value would print digits
// no viewer reads.
constexpr double kNumberLimit = 1e9;

// The seconds of the creation date: SOURCE_DATE_EPOCH when it holds a
// number, else the clock.
std::time_t creationTime() {
  // An empty value, trailing text such as "12x" or a negative number falls through to the clock.
  // The test of *end makes the whole string count, not just its leading digits.
  if (const char* s = std::getenv("SOURCE_DATE_EPOCH"); s && *s) {
    char* end = nullptr;
    const long long v = std::strtoll(s, &end, 10);
    if (end && *end == 0 && v >= 0) return static_cast<std::time_t>(v);
  }
  return std::time(nullptr);
}

}  // namespace

void appendInt(std::string& out, int64_t v) {
  // The longest value, the smallest int64_t, takes 20 characters with its sign, so 24 bytes hold
  // it and the closing zero.
  char text[24];
  const int n = std::snprintf(text, sizeof text, "%lld", static_cast<long long>(v));
  out.append(text, static_cast<size_t>(n));
}

// Appends one operand and a trailing space, so callers can chain numbers and operators without
// adding separators. NaN and infinity become 0, since PDF has no notation for them.
void writePdfNumber(std::string& out, double v) {
  if (!std::isfinite(v)) v = 0;
  v = std::clamp(v, -kNumberLimit, kNumberLimit);
  const double a = std::fabs(v);
  char text[64];
  if (a < 1e-10) {
    out.append("0 ");
    return;
  }
  // Thousandths below a million (every rounded coordinate) are written
  // digit by digit: the same text "%.10g" gives, without the formatter.
  if (a < 1e6) {
    const auto k = static_cast<int64_t>(std::llround(v * 1000));
    // The exact comparison lets through just those values that are a whole number of thousandths,
    // as pdfRound returns them. Anything finer takes the printf path below and keeps its digits.
    if (static_cast<double>(k) / 1000 == v && k != 0) {
      // The text is built backwards from the end of the buffer. For 12.5, k is 12500, giving frac
      // 500 and m 12; frac shrinks to 5 with one digit, and the result is "12.5 ".
      uint64_t m = static_cast<uint64_t>(k < 0 ? -k : k);
      char* end = text + sizeof text;
      char* p = end;
      *--p = ' ';
      int frac = static_cast<int>(m % 1000);
      m /= 1000;
      if (frac != 0) {
        int digits = 3;
        while (frac % 10 == 0) {
          frac /= 10;
          --digits;
        }
        // Counting digits, rather than stopping when frac reaches 0, keeps the zeros after the
        // point: 0.005 has frac 5 and three digits, so it gives "005".
        for (int i = 0; i < digits; ++i) {
          *--p = static_cast<char>('0' + frac % 10);
          frac /= 10;
        }
        *--p = '.';
      }
      // Runs at least once, so a value below one still gets its leading 0, as in "-0.05 ".
      do {
        *--p = static_cast<char>('0' + m % 10);
        m /= 10;
      } while (m != 0);
      if (k < 0) *--p = '-';
      out.append(p, static_cast<size_t>(end - p));
      return;
    }
  }
  // PDF does not allow exponents. "%.10g" would switch to one below 0.0001, hence the fixed format
  // there; at the top, the clamp to 1e9 keeps the value within ten digits.
  if (a < 0.0001)
    std::snprintf(text, sizeof text, "%.10f", v);
  else
    std::snprintf(text, sizeof text, "%.10g", v);
  // snprintf uses the decimal point of the current locale, while PDF accepts a full stop and
  // nothing else.
  out.append(fixDecimalPoint(text));
  out.push_back(' ');
}

// Rounds to thousandths with halves going up, for negative values too: 0.0625 gives 0.063 and
// -0.0625 gives -0.062.
double pdfRound(double v) { return std::floor(v * 1000 + 0.5) / 1000; }

// Drawings count y downwards and PDF counts it upwards, so y is negated and rounded in one step:
// (10, 20.25) becomes "10 -20.25 ". The image therefore lies below the origin, between -height and
// 0.
void writePdfPoint(std::string& out, double x, double y) {
  writePdfNumber(out, pdfRound(x));
  writePdfNumber(out, std::floor(0.5 - 1000 * y) / 1000);
}

// PDF device - creation and the object table ---------------------------------------------

DrawPDFImpl::DrawPDFImpl(MetaDraw* options, DrawPDFImpl* parent)
    : serialId_(nextSerialId()), options_(options), parent_(parent) {
  // Slot 0 stays empty for good and becomes the free entry that heads the cross-reference table.
  // With slots 1 and 2 reserved, the first object added gets number 3.
  objects_.resize(3);
  preciseText_ = !options || options->getOutputOptionNumber("precisetext", 1.0) > 0;
}

DrawPDFImpl::~DrawPDFImpl() = default;

DrawPDFImpl& DrawPDFImpl::root() {
  DrawPDFImpl* d = this;
  while (d->parent_) d = d->parent_;
  return *d;
}

// Climbs to the root before storing, so the number returned is valid throughout the file. Null
// bytes or a size of 0 give an object with a dictionary alone.
int32_t DrawPDFImpl::addPdfObject(const char* dictionary, int32_t n, const unsigned char* bytes) {
  if (parent_) return parent_->addPdfObject(dictionary, n, bytes);
  auto object = std::make_unique<PdfObject>();
  if (dictionary) object->dictionary = dictionary;
  if (n > 0 && bytes) {
    object->hasStream = true;
    // Very short streams are stored as they are. If the bound or the compression fails, deflated
    // stays false and the raw bytes are assigned below, so a failure costs size but no content.
    if (n >= 31) {
      const int32_t bound = zlibBound(n);
      if (bound > 0) {
        object->stream.resize(static_cast<size_t>(bound));
        const int32_t packed = zlibCompress(object->stream.data(), bound, bytes, n, 6);
        if (packed > 0) {
          object->stream.resize(static_cast<size_t>(packed));
          object->deflated = true;
        }
      }
    }
    if (!object->deflated) object->stream.assign(bytes, bytes + n);
  }
  objects_.push_back(std::move(object));
  return static_cast<int32_t>(objects_.size() - 1);
}

// Stores the bytes unchanged; deflated tells whether the caller has compressed them already. An
// empty stream drops the flag, so no filter is announced without data.
int32_t DrawPDFImpl::addPdfStreamObject(const char* dictionary, std::vector<unsigned char> stream,
                                        bool deflated) {
  if (parent_) return parent_->addPdfStreamObject(dictionary, std::move(stream), deflated);
  auto object = std::make_unique<PdfObject>();
  if (dictionary) object->dictionary = dictionary;
  // Has to be read before the vector is moved from two lines below.
  object->hasStream = !stream.empty();
  object->deflated = deflated && object->hasStream;
  object->stream = std::move(stream);
  objects_.push_back(std::move(object));
  return static_cast<int32_t>(objects_.size() - 1);
}

// PDF device - pages and the document -----------------------------------------------------

int32_t DrawPDFImpl::writePdfPage() {
  if (!options_) return -1;
  const double w = options_->getOutputOptionPositive("width", width_);
  const double h = options_->getOutputOptionPositive("height", height_);
  const double pw = options_->getOutputOptionPositive("pagewidth", w);
  const double ph = options_->getOutputOptionPositive("pageheight", h);
  // By default the drawing is centred: a page width of 1000 and a drawing width of 800 leave 100
  // on the left. Options that are not finite fall back to the same value.
  double lx = options_->getOutputOptionNumber("leftx", (pw - w) * 0.5);
  double ty = options_->getOutputOptionNumber("topy", (ph - h) * 0.5);
  if (!std::isfinite(lx)) lx = (pw - w) * 0.5;
  if (!std::isfinite(ty)) ty = (ph - h) * 0.5;
  // Points per drawing unit: at 96 dpi this is 0.75, so an 800 by 600 drawing fills 600 by 450
  // points.
  const double s = 72 / options_->getOutputOptionPositive("dpi", 96);

  // k is an index for the "/X" name, while c below is an object number; the two must not be
  // swapped.
  const int32_t k = makeContentForm();
  std::string content;
  writePdfNumber(content, w / width_ * s);
  content.append("0 0 ");
  writePdfNumber(content, h / height_ * s);
  writePdfNumber(content, pdfRound(lx * s));
  writePdfNumber(content, pdfRound(-ty * s));
  content.append("cm /X");
  appendInt(content, k);
  content.append(" Do ");
  const int32_t c = addPdfObject(nullptr, static_cast<int32_t>(content.size()),
                                 reinterpret_cast<const unsigned char*>(content.data()));

  std::string page = "/Type/Page /MediaBox[ ";
  // The box lies below the origin because y is flipped. The 600 by 450 page above gives "0 -450
  // 600 0", and min and max keep the lower corner first.
  writePdfNumber(page, pdfRound(std::min(pw * s, 0.0)));
  writePdfNumber(page, pdfRound(std::min(-ph * s, 0.0)));
  writePdfNumber(page, pdfRound(std::max(pw * s, 0.0)));
  writePdfNumber(page, pdfRound(std::max(-ph * s, 0.0)));
  page.append("] /Parent 2 0 R /Resources 1 0 R /Contents ");
  appendInt(page, c);
  page.append(" 0 R /Group<</S/Transparency/CS/DeviceRGB/I true>> ");
  return addPdfObject(page.c_str(), 0, nullptr);
}

// The position in the list becomes the name and the entry the object number: {5, 9} with 'X' gives
// "/X0 5 0 R /X1 9 0 R ". Content already written uses these positions, so the lists must not be
// reordered.
void DrawPDFImpl::writeResourceDict(std::string& out, const std::vector<int32_t>& list,
                                    char prefix) {
  out.append("<< ");
  for (size_t i = 0; i < list.size(); ++i) {
    out.push_back('/');
    out.push_back(prefix);
    appendInt(out, static_cast<int64_t>(i));
    out.push_back(' ');
    appendInt(out, list[i]);
    out.append(" 0 R ");
  }
  out.append(">> ");
}

bool DrawPDFImpl::writePdfDocument(qor::ostream& out, int32_t count, const int32_t* pages) {
  std::vector<int32_t> list;
  if (count > 0 && pages) list.assign(pages, pages + count);

  const std::time_t when = creationTime();
  std::tm t{};
  if (std::getenv("SOURCE_DATE_EPOCH"))
    gmtime_r(&when, &t);
  else
    localtime_r(&when, &t);
  char info[96];
  std::snprintf(info, sizeof info, "/CreationDate(D:%04d%02d%02d%02d%02d%02d)/Creator(zudori)",
                t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec);
  // The page is closed before anything else is added, so a device without
  // options leaves the table as it was.
  if (list.empty()) {
    if (!options_) return false;
  }
  DrawPDFImpl& r = root();
  int32_t i = r.infoObject_;
  // A later write of the same device updates the info object in place instead of adding another;
  // the catalog below is treated alike.
  if (i < 0)
    i = r.infoObject_ = addPdfObject(info, 0, nullptr);
  else
    r.objects_[static_cast<size_t>(i)]->dictionary = info;
  if (list.empty()) {
    const int32_t n = writePdfPage();
    if (n < 0) return false;
    list.push_back(n);
  }

  std::string tree = "/Type/Pages/Kids[ ";
  for (const int32_t p : list) {
    appendInt(tree, p);
    tree.append(" 0 R ");
  }
  tree.append("]/Count ");
  appendInt(tree, static_cast<int64_t>(list.size()));
  tree.push_back(' ');
  // The reserved slots 2 and, further down, 1 are replaced on each write, so they describe the
  // current pages and resources.
  r.objects_[2] = std::make_unique<PdfObject>();
  r.objects_[2]->dictionary = tree;

  std::string catalog = "/Type/Catalog /Pages 2 0 R /OpenAction[ ";
  appendInt(catalog, list.front());
  catalog.append(" 0 R /XYZ 0 0 1] ");
  int32_t catalogNumber = r.catalogObject_;
  if (catalogNumber < 0)
    catalogNumber = r.catalogObject_ = addPdfObject(catalog.c_str(), 0, nullptr);
  else
    r.objects_[static_cast<size_t>(catalogNumber)]->dictionary = catalog;

  std::string resources = "/ProcSet[/PDF /Text /ImageB /ImageC] /XObject ";
  writeResourceDict(resources, r.xobjects_, 'X');
  resources.append("/ExtGState ");
  writeResourceDict(resources, r.extGStates_, 'G');
  resources.append("/Pattern ");
  writeResourceDict(resources, r.patterns_, 'P');
  resources.append("/Font ");
  // Indexed by font number, so that "/F" names match the numbers the fonts report. Each font's
  // object number is remembered in fontObjects_, and a second write reuses it.
  std::vector<int32_t> fonts(r.fontTable_.size(), 0);
  for (auto& [key, font] : r.fontTable_) {
    const int32_t at = font->getFontNumber();
    const auto known = r.fontObjects_.find(at);
    const int32_t number =
        known != r.fontObjects_.end() ? known->second : font->writeFontObject(r);
    r.fontObjects_[at] = number;
    if (at >= 0 && static_cast<size_t>(at) < fonts.size()) fonts[static_cast<size_t>(at)] = number;
  }
  writeResourceDict(resources, fonts, 'F');
  r.objects_[1] = std::make_unique<PdfObject>();
  r.objects_[1]->dictionary = resources;

  out.puts("%PDF-1.4\n");
  static const unsigned char kBinaryMark[] = {0x25, 0xE2, 0xE3, 0xCF, 0xD3, 0x0A};
  out.write(kBinaryMark, sizeof kBinaryMark);
  // Sized once the last object has been added; nothing below may extend the table, or offsets and
  // cross-references would no longer match it.
  std::vector<int32_t> offsets(r.objects_.size(), 0);
  char line[64];
  for (size_t n = 0; n < r.objects_.size(); ++n) {
    const PdfObject* o = r.objects_[n].get();
    if (!o) continue;
    // Must be taken right before the object's header, as the cross-reference entry has to point at
    // its number.
    offsets[n] = out.tell();
    std::snprintf(line, sizeof line, "%zu 0 obj\n<<", n);
    out.puts(line);
    out.write(o->dictionary.data(), static_cast<int32_t>(o->dictionary.size()));
    if (o->hasStream) {
      if (o->deflated) out.puts("/Filter/FlateDecode");
      // Counts the stored bytes, after any compression, and leaves out the line break before
      // "endstream".
      std::snprintf(line, sizeof line, "/Length %zu", o->stream.size());
      out.puts(line);
    }
    out.puts(">>\n");
    if (o->hasStream) {
      out.puts("stream\n");
      out.write(o->stream.data(), static_cast<int32_t>(o->stream.size()));
      out.puts("\nendstream\n");
    }
    out.puts("endobj\n");
  }
  const int32_t xref = out.tell();
  std::snprintf(line, sizeof line, "xref\n0 %zu\n", r.objects_.size());
  out.puts(line);
  for (const int32_t offset : offsets) {
    // The file header comes before all objects, so an offset of 0 can only mean an empty slot.
    // Both forms are exactly 20 bytes long, which readers rely on to find an entry by its number.
    if (offset == 0)
      out.puts("0000000000 65535 f \n");
    else {
      std::snprintf(line, sizeof line, "%010d 00000 n \n", offset);
      out.puts(line);
    }
  }
  std::snprintf(line, sizeof line, "trailer\n<<\n/Size %zu\n", r.objects_.size());
  out.puts(line);
  std::snprintf(line, sizeof line, "/Root %d 0 R\n/Info %d 0 R\n>>\nstartxref\n", catalogNumber, i);
  out.puts(line);
  std::snprintf(line, sizeof line, "%d\n", xref);
  out.puts(line);
  out.puts("%%EOF");
  // Output errors are not checked along the way, so this result is the one sign that the file was
  // not fully written.
  return !out.failed();
}

// PDF device - page sizes -----------------------------------------------------------------

void DrawPDFImpl::closeClip() {
  // The pending polyline was drawn under the clip, so it must be flushed before the "Q " that ends
  // it.
  if (clipOpen_) {
    flushPolyline();
    content_.emplace_back("Q ");
  }
  clipOpen_ = false;
}

// Changes the size without scaling what is drawn. The background goes to the front of the content
// so that it lies beneath it; kNoColor adds none.
void DrawPDFImpl::setSize(int32_t w, int32_t h, uint32_t bg) {
  closeClip();
  width_ = w;
  height_ = h;
  if (bg != kNoColor) {
    std::string path;
    writeRoundedRectPath(path, 0, 0, w, h, 0, 0, 0, 0);
    content_.insert(content_.begin(), paintPath(path, kNoColor, bg));
  }
}

void DrawPDFImpl::resize(int32_t w, int32_t h) {
  // The old size is the divisor below, so an empty image is left alone.
  if (width_ <= 0 || height_ <= 0) return;
  closeClip();
  // The content has to be captured in a form before it is reset. The form is then drawn scaled:
  // going from 400 to 200 wide writes 0.5. The size fields change last because the scale needs the
  // old values.
  const int32_t k = makeContentForm();
  resetContent();
  std::string piece = "q ";
  writePdfNumber(piece, static_cast<double>(w) / width_);
  piece.append("0 0 ");
  writePdfNumber(piece, static_cast<double>(h) / height_);
  piece.append("0 0 cm /X");
  appendInt(piece, k);
  piece.append(" Do Q ");
  append(std::move(piece));
  width_ = w;
  height_ = h;
}

}  // namespace pdf

// The caller owns the new device. A parent must be a device made here, and must outlive the
// child's use, since the child adds its objects through it.
DrawPDF* createDrawPDF(MetaDraw* options, DrawPDF* parent) {
  return new pdf::DrawPDFImpl(options, static_cast<pdf::DrawPDFImpl*>(parent));
}

}  // namespace zd
