/*
 * FaultyPrinter owns one paint engine and one print engine and passes both to
 * QPrinter::setEngines, so a QPainter opened on it only reaches these stubs. The constructor's
 * Fault decides which one call fails: PrintEngine::newPage returns false for Fault::newPage,
 * PaintEngine::end returns false for Fault::end, and every other call succeeds. The print engine
 * reads the paint engine's active flag to report the printer state, which links the two for the
 * printer's whole lifetime.
 */
#pragma once
// A printer that fails where a real one can: when a page after the first is started, or when the
// finished document is handed over. It draws nothing and writes no file.
#include <QPageLayout>
#include <QPaintEngine>
#include <QPrintEngine>
#include <QPrinter>

#include <climits>

namespace pv::test {

class FaultyPrinter final : public QPrinter {
 public:
  enum class Fault { newPage, end };

  explicit FaultyPrinter(Fault fault) : m_paint(fault == Fault::end), m_print(fault == Fault::newPage, m_paint) {
    setEngines(&m_print, &m_paint);
  }

 private:
  class PaintEngine final : public QPaintEngine {
   public:
    // Reports every feature as supported, and the drawing overrides below discard their input.
    explicit PaintEngine(bool failAtEnd) : QPaintEngine(AllFeatures), m_failAtEnd(failAtEnd) {}
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return !m_failAtEnd; }
    void updateState(const QPaintEngineState&) override {}
    void drawRects(const QRect*, int) override {}
    void drawRects(const QRectF*, int) override {}
    void drawLines(const QLine*, int) override {}
    void drawLines(const QLineF*, int) override {}
    void drawPath(const QPainterPath&) override {}
    void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
    void drawPolygon(const QPoint*, int, PolygonDrawMode) override {}
    void drawTextItem(const QPointF&, const QTextItem&) override {}
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    void drawImage(const QRectF&, const QImage&, const QRectF&, Qt::ImageConversionFlags) override {}
    Type type() const override { return User; }

   private:
    bool m_failAtEnd;
  };

  // An A4 sheet at 600 dpi with no unprintable edge.
  class PrintEngine final : public QPrintEngine {
   public:
    PrintEngine(bool failAtNewPage, const QPaintEngine& paint) : m_failAtNewPage(failAtNewPage), m_paint(paint) {}
    // Settings are dropped, so property() keeps returning the same layout and resolution whatever
    // the printing code asks for. Any other key gives an empty QVariant.
    void setProperty(PrintEnginePropertyKey, const QVariant&) override {}
    QVariant property(PrintEnginePropertyKey key) const override {
      if (key == PPK_QPageLayout)
        return QVariant::fromValue(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
      if (key == PPK_Resolution) return kDpi;
      return {};
    }
    bool newPage() override { return !m_failAtNewPage; }
    bool abort() override { return true; }
    int metric(QPaintDevice::PaintDeviceMetric metric) const override {
      switch (metric) {
        // Millimetres become pixels at 10/254 inch per mm, multiplying before the integer
        // division: 210*600*10/254 = 4960 (cut from 4960.6), and 297 gives 7015.
        case QPaintDevice::PdmWidth: return 210 * kDpi * 10 / 254;
        case QPaintDevice::PdmHeight: return 297 * kDpi * 10 / 254;
        case QPaintDevice::PdmWidthMM: return 210;
        case QPaintDevice::PdmHeightMM: return 297;
        case QPaintDevice::PdmDpiX:
        case QPaintDevice::PdmDpiY:
        case QPaintDevice::PdmPhysicalDpiX:
        case QPaintDevice::PdmPhysicalDpiY: return kDpi;
        case QPaintDevice::PdmDepth: return 32;
        case QPaintDevice::PdmNumColors: return INT_MAX;
        case QPaintDevice::PdmDevicePixelRatio: return 1;
        case QPaintDevice::PdmDevicePixelRatioScaled: return static_cast<int>(QPaintDevice::devicePixelRatioFScale());
      }
      // Metrics that the switch does not name report 0.
      return 0;
    }
    QPrinter::PrinterState printerState() const override {
      // The state follows the paint engine, so it reads Active only while that engine is marked
      // active.
      return m_paint.isActive() ? QPrinter::Active : QPrinter::Idle;
    }

   private:
    static constexpr int kDpi = 600;
    bool m_failAtNewPage;
    const QPaintEngine& m_paint;
  };

  // Declared before m_print because m_print keeps a reference to it. Members are built in
  // declaration order, so this order makes the reference point at a constructed object.
  PaintEngine m_paint;
  PrintEngine m_print;
};

}  // namespace pv::test
