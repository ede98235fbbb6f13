// WebChartViewer: writes the HTML that places an interactive chart in a web
// page, and the short replies the page's viewer script asks for when the
// user zooms or scrolls. It keeps named attributes: the viewer state that
// travels between server and browser (names beginning with a digit or a
// letter), the server's own settings (names beginning with ":", which the
// browser can never set), the chart's geometry and the full ranges of
// zoomable axes.
//
// Everything the browser sends (the state text, the query) is hostile: the
// decoded state takes only records named with letters, digits and '_' and
// finite numbers, and every text is escaped for the context it lands in
// (HTML attribute, script string, HTML comment).
//
// Browser-side names, all with the prefix zd (the page's script provides the
// objects and functions):
//   <id>_zdState, <id>_zdCallback   hidden fields (state, callback URL)
//   zdLoopBack                      the callback URL's loop-back parameter
//   <!--ZD_SCRIPT ... ZD_SCRIPT-->  the partial reply's script
//   <!--ZD_MAP ... ZD_MAP-->        the partial reply's image map
//   this.zdDecodeState(state), zdImage.zdOnUpdateCompleted,
//   window.zdViewer.msgBox(text, code), zdImageBuffer.src,
//   this.zdOnPartialLoad(false), window['<id>_zdPendingModel'],
//   window['<id>_zdModel'], window.zdViewer.initChart(id)
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "core/value_array.h"

namespace zd {

class Axis;
class BaseChart;

class WebChartViewer {
 public:
  // Deletes the viewer, never its chart or axes.
  virtual void destroy() = 0;
  virtual ~WebChartViewer() = default;
  // Borrows the chart (it must outlive every later call that renders) and
  // renders it in the format code.
  virtual void setChart(BaseChart* chart, int32_t format) = 0;
  virtual double getAttrNumber(const char* name, double defaultValue) = 0;
  // Valid until the attribute changes.
  virtual const char* getAttrText(const char* name, const char* defaultValue) = 0;
  virtual void setAttrNumber(const char* name, double value) = 0;
  virtual void setAttrText(const char* name, const char* text) = 0;
  // The texts below stay valid until the next call of either.
  virtual const char* renderPartialUpdate(const char* message, int32_t messageCode) = 0;
  virtual const char* renderHTML(const char* callbackPath, const char* query,
                                 const char* extraImageAttributes) = 0;
  // A gzip member of the text (or the text itself when that fails), valid
  // until the next call.
  virtual ByteBlock compressText(const char* text, int32_t level) = 0;
  virtual void setFullRange(const char* id, double minimum, double maximum) = 0;
  virtual double getValueAtViewPort(const char* id, double position, bool log) = 0;
  virtual double getViewPortAtValue(const char* id, double value, bool log) = 0;
  // Kind 4: log scale, 5: date scale, else linear.
  virtual void syncAxisWithViewPort(Axis* axis, const char* id, int32_t kind) = 0;
};

class WebChartViewerImpl final : public WebChartViewer {
 public:
  [[nodiscard]] static WebChartViewer* create() { return new WebChartViewerImpl(); }

  void destroy() override { delete this; }
  void setChart(BaseChart* chart, int32_t format) override;
  double getAttrNumber(const char* name, double defaultValue) override;
  const char* getAttrText(const char* name, const char* defaultValue) override;
  void setAttrNumber(const char* name, double value) override;
  void setAttrText(const char* name, const char* text) override;
  const char* renderPartialUpdate(const char* message, int32_t messageCode) override;
  const char* renderHTML(const char* callbackPath, const char* query,
                         const char* extraImageAttributes) override;
  ByteBlock compressText(const char* text, int32_t level) override;
  void setFullRange(const char* id, double minimum, double maximum) override;
  double getValueAtViewPort(const char* id, double position, bool log) override;
  double getViewPortAtValue(const char* id, double value, bool log) override;
  void syncAxisWithViewPort(Axis* axis, const char* id, int32_t kind) override;

 private:
  struct Attribute {
    double number = MissingValue;
    std::string text;
  };
  Attribute* find(const std::string& name);
  const std::string& valueText(Attribute& a);
  std::string text(const char* name);
  void applyChartMetrics(const char* text);
  void decodeState(const char* text);
  void encodeState(std::string& out, bool scriptForm);
  void commitPendingSyncAxis();
  std::string chartImage(bool scriptForm);
  std::string imageMap();

  std::map<std::string, Attribute> attributes_;
  std::vector<char> compressBuffer_;
  std::string outputText_;
  BaseChart* chart_ = nullptr;  // not owned
  int32_t imageFormat_ = 0;
  std::vector<std::pair<Axis*, std::string>> pendingSyncs_;
};

}  // namespace zd
