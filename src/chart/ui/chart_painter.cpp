/*
 * Paints the whole chart in three layers. paintStatic lays out and draws the button rows, title,
 * price box, time axis, price pane and indicator panes, and fills a ChartLayout. paintDrawings
 * draws the user's drawings, clipped to the price pane. paintHover adds button highlights, the
 * data box, the legends and the crosshair. The later two layers read only what paintStatic left in
 * the layout, so paint runs them in that order. Each layer scales the painter by the device scale,
 * works in unscaled units, and saves and restores the painter state around its work.
 */
#include "chart/ui/chart_painter.h"

#include "chart/chart_doc.h"
#include "chart/chart_format.h"
#include "chart/chart_tables.h"
#include "chart/indicator_results.h"
#include "chart/ui/chart_paint_kit.h"
#include "model/day_number.h"

#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace pv {
namespace {

constexpr double kToolbarHeight = 38;
constexpr double kDrawingRowHeight = 34;
// Room below the button rows for the title, the price box and its offline line. paintHover
// subtracts this offset from the chart area's top to find the rows' height again.
constexpr double kChartAreaOffset = 46;
constexpr double kAxisWidth = 74;
constexpr double kTimeAxisHeight = 22;
constexpr double kLeftMargin = 8;
constexpr double kBottomBarHeight = 30;
// If the plot is narrower or shorter than this, paintStatic returns without drawing bars, and
// hasPlot stays false.
constexpr double kMinPlot = 80;
// A shorter price pane is not painted, and its drawings and legend are skipped as well.
constexpr double kMinPricePane = 40;
const QColor kLabelBox(75, 85, 99);
const QColor kOfflineColor(196, 110, 0);

// The paper shows the chart without the rows of buttons above and below it.
double rowsHeight(const ChartScene& scene, bool printing) {
  if (printing) return 0;
  // The drawing row is counted only when the scene has drawings and the drawBar setting is on.
  return kToolbarHeight + (scene.drawings && scene.doc->settings().drawBar ? kDrawingRowHeight : 0);
}

// Buttons of the toolbar row and the bottom bar, laid out left to right.
class ButtonRow {
 public:
  ButtonRow(QPainter& painter, const PaintKit& kit, ChartLayout& layout, double top, double height, bool printing)
      : m_painter(painter), m_kit(kit), m_layout(layout), m_top(top), m_height(height), m_printing(printing) {}

  // Buttons that would pass `right` are left out, and every one after them: a narrow panel shows
  // the first buttons whole rather than all of them over each other.
  void limit(double right) { m_right = right; }
  QRectF add(double x, double width, int kind, int value, const QString& tip) {
    // Once one button fails to fit, every later add fails too, even a narrower one, and returns a
    // null rect that callers test with isNull.
    if (m_full || x + width > m_right) {
      m_full = true;
      return {};
    }
    return place(x, width, kind, value, tip);
  }
  // A button whatever the limit: the overflow button in the room kept for it.
  QRectF place(double x, double width, int kind, int value, const QString& tip) {
    // The button is centred vertically in its row: a 38 px row with a 28 px button leaves 5 px
    // above it.
    const QRectF rect(x, m_top + (m_height - kChartButtonHeight) / 2, width, kChartButtonHeight);
    // Printed output gets no hit regions.
    if (!m_printing) m_layout.hits.push_back({rect, kind, value, tip});
    return rect;
  }
  QRectF textButton(double x, const QString& label, const QFont& font, int kind, int value, const QString& tip,
                    double padding = 8) {
    const QRectF rect = add(x, textWidth(font, label) + 2 * padding, kind, value, tip);
    // A skipped button returns a zero-width rect at x, so a caller taking right() keeps x
    // unchanged, and callers that test width see 0.
    if (rect.isNull()) return QRectF(x, 0, 0, 0);
    m_painter.setFont(font);
    m_painter.setPen(m_kit.text);
    m_painter.drawText(rect, Qt::AlignCenter, label);
    return rect;
  }
  void highlight(const QRectF& rect) {
    m_painter.setPen(Qt::NoPen);
    m_painter.setBrush(m_kit.selectedFill);
    m_painter.drawRoundedRect(rect, 4, 4);
  }
  double separator(double x) {
    // Once the row is full, a separator adds no space. Otherwise it takes 12 px, with its line at
    // x + 6, inset 9 px from the row's top and bottom.
    if (m_full) return x;
    m_painter.setPen(QPen(m_kit.separator, 1));
    m_painter.drawLine(QPointF(x + 6, m_top + 9), QPointF(x + 6, m_top + m_height - 9));
    return x + 12;
  }

 private:
  QPainter& m_painter;
  const PaintKit& m_kit;
  ChartLayout& m_layout;
  double m_top, m_height;
  bool m_printing;
  // Effectively no limit until limit() is called.
  double m_right = 1e9;
  bool m_full = false;
};

void paintStyleIcon(QPainter& p, const PaintKit& kit, const QRectF& r, int style) {
  const QPointF c = r.center();
  p.setPen(QPen(kit.text, 1.2));
  p.setBrush(Qt::NoBrush);
  switch (style) {
    case kStyleBars:
      for (int i = -1; i <= 1; i += 2) {
        const double x = c.x() + i * 4;
        p.drawLine(QPointF(x, c.y() - 6), QPointF(x, c.y() + 6));
        p.drawLine(QPointF(x - 3, c.y() - 2 * i), QPointF(x, c.y() - 2 * i));
        p.drawLine(QPointF(x, c.y() + 3 * i), QPointF(x + 3, c.y() + 3 * i));
      }
      break;
    case kStyleCandles:
    case kStyleHollowCandles:
      for (int i = -1; i <= 1; i += 2) {
        const double x = c.x() + i * 4;
        p.drawLine(QPointF(x, c.y() - 7), QPointF(x, c.y() + 7));
        // For hollow candles, only the right body (i > 0) is filled with the text colour; the left
        // one is filled with the background.
        p.setBrush(style == kStyleCandles || i > 0 ? QBrush(kit.text) : QBrush(kit.background));
        // The bodies are offset by i, so the left one sits 1 px higher than the right.
        p.drawRect(QRectF(x - 2.5, c.y() - 4 + i, 5, 8));
      }
      break;
    // Any other style, such as line, area or baseline, draws the zigzag path; area and baseline
    // add their fill or their mid line.
    default: {
      QPainterPath path;
      path.moveTo(c.x() - 8, c.y() + 4);
      path.lineTo(c.x() - 3, c.y() - 2);
      path.lineTo(c.x() + 1, c.y() + 2);
      path.lineTo(c.x() + 8, c.y() - 5);
      if (style == kStyleArea) {
        QPainterPath area = path;
        area.lineTo(c.x() + 8, c.y() + 7);
        area.lineTo(c.x() - 8, c.y() + 7);
        area.closeSubpath();
        p.fillPath(area, QColor(kit.text.red(), kit.text.green(), kit.text.blue(), 70));
      }
      if (style == kStyleBaseline) p.drawLine(QPointF(c.x() - 8, c.y()), QPointF(c.x() + 8, c.y()));
      p.strokePath(path, p.pen());
    }
  }
}

void paintToolbar(QPainter& p, const PaintKit& kit, const ChartScene& scene, ChartLayout& layout, double width,
                  bool printing) {
  const ChartSettings& s = scene.doc->settings();
  ButtonRow row(p, kit, layout, 0, kToolbarHeight, printing);
  // The gear is added before any limit is set, so it is placed whatever the width, and the limit
  // is then taken from its left edge.
  const QRectF gear = row.add(width - 6 - 32, 32, kHitGear, 0, QStringLiteral("Chart settings"));
  p.setPen(QPen(kit.text, 1.4));
  p.setBrush(Qt::NoBrush);
  p.drawEllipse(gear.center(), 3, 3);
  for (int k = 0; k < 8; ++k) {
    const double a = k * M_PI / 4;
    p.drawLine(gear.center() + QPointF(std::cos(a) * 5, std::sin(a) * 5),
               gear.center() + QPointF(std::cos(a) * 8, std::sin(a) * 8));
  }
  // Room stays for the overflow button, should anything not fit.
  constexpr double kOverflowWidth = 28;
  // Buttons must end before the gear minus 6 px minus the overflow button's width, so the overflow
  // button always has room.
  row.limit(gear.left() - 6 - kOverflowWidth);
  const auto closeRow = [&] {
    p.setPen(QPen(kit.grid, 1));
    p.drawLine(QPointF(0, kToolbarHeight - 0.5), QPointF(width, kToolbarHeight - 0.5));
  };
  double x = 6;
  // Places the overflow button at the current x, carrying the toolbar item where the row stopped,
  // and closes the row. Everything after that item, including the brand mark, is left out.
  const auto overflow = [&](int item) {
    const QRectF more = row.place(x, kOverflowWidth, kHitOverflow, item, QStringLiteral("More chart buttons"));
    p.setFont(kit.bold);
    p.setPen(kit.text);
    p.drawText(more, Qt::AlignCenter, QStringLiteral("\u00BB"));
    closeRow();
  };
  // If the symbol button does not fit, the row is already full, so the compare test below fails
  // and the overflow starts at the compare item.
  x = row.textButton(x, qtext(scene.doc->symbol()), kit.bold, kHitSymbol, 0, QStringLiteral("Change symbol")).right();
  const QRectF compare = row.add(x, 28, kHitCompare, 0, QStringLiteral("Compare with another symbol"));
  if (compare.isNull()) return overflow(kToolbarCompare);
  p.setPen(QPen(kit.text, 1.3));
  p.setBrush(Qt::NoBrush);
  p.drawEllipse(compare.center(), 7, 7);
  p.drawLine(compare.center() - QPointF(3.5, 0), compare.center() + QPointF(3.5, 0));
  p.drawLine(compare.center() - QPointF(0, 3.5), compare.center() + QPointF(0, 3.5));
  x = row.separator(compare.right());
  for (int i = 0; i < static_cast<int>(IntervalTable.size()); ++i) {
    const IntervalRow& r = IntervalTable[static_cast<std::size_t>(i)];
    const QRectF rect = row.textButton(x, QString::fromLatin1(r.shortName), i == s.interval ? kit.bold : kit.regular,
                                       kHitInterval, i, QString::fromLatin1(r.label), 6);
    // The item is kToolbarInterval + i, so the overflow knows which interval was the first one
    // left out.
    if (rect.width() <= 0) return overflow(kToolbarInterval + i);
    x = rect.right();
  }
  x = row.separator(x);
  for (int style = 0; style < kStyleCount; ++style) {
    const QRectF rect = row.add(x, 32, kHitStyle, style, QString::fromLatin1(chartStyleName(style)));
    if (rect.isNull()) return overflow(kToolbarStyle + style);
    // The highlight is drawn before the icon so that the icon sits on top of it.
    if (style == s.style) row.highlight(rect);
    paintStyleIcon(p, kit, rect, style);
    x = rect.right();
  }
  x = row.separator(x);
  const QString indicators = QStringLiteral("Indicators");
  const QRectF menu = row.add(x, textWidth(kit.regular, indicators) + 28, kHitIndicators, 0,
                              QStringLiteral("Add or remove indicators"));
  if (menu.isNull()) return overflow(kToolbarIndicators);
  p.setFont(kit.regular);
  p.setPen(kit.text);
  // The label is inset 8 px on the left and leaves 20 px on the right for the drop-down triangle.
  p.drawText(menu.adjusted(8, 0, -20, 0), Qt::AlignVCenter | Qt::AlignLeft, indicators);
  QPainterPath triangle;
  const QPointF t(menu.right() - 13, menu.center().y() - 2);
  triangle.moveTo(t - QPointF(4, 0));
  triangle.lineTo(t + QPointF(4, 0));
  triangle.lineTo(t + QPointF(0, 4.5));
  triangle.closeSubpath();
  p.fillPath(triangle, kit.text);
  x = row.separator(menu.right());
  const QRectF pencil = row.add(
      x, 32, kHitPencil, 0, s.drawBar ? QStringLiteral("Hide drawing tools") : QStringLiteral("Show drawing tools"));
  if (pencil.isNull()) return overflow(kToolbarPencil);
  // The pencil is highlighted only when the drawing row is actually shown.
  if (s.drawBar && scene.drawings) row.highlight(pencil);
  p.setPen(QPen(kit.text, 1.4));
  const QPointF pc = pencil.center();
  p.drawLine(pc + QPointF(-6, 6), pc + QPointF(5, -5));
  p.drawLine(pc + QPointF(-6, 6), pc + QPointF(-3, 6));
  p.drawLine(pc + QPointF(3, -7), pc + QPointF(7, -3));
  // The brand mark may use the space between the pencil and the gear.
  if (scene.brand) paintBrandMark(p, kit, *scene.brand, layout, pencil.right(), gear.left() - 6, 0, kToolbarHeight);
  closeRow();
}

void paintBottomBar(QPainter& p, const PaintKit& kit, const ChartScene& scene, ChartLayout& layout, QSizeF size,
                    bool printing) {
  const double top = size.height() - kBottomBarHeight;
  p.setPen(QPen(kit.grid, 1));
  p.drawLine(QPointF(0, top + 0.5), QPointF(size.width(), top + 0.5));
  ButtonRow row(p, kit, layout, top, kBottomBarHeight, printing);
  // There is no overflow button in this row; buttons that do not fit are simply left out.
  row.limit(size.width() - 6);
  double x = 6;
  for (int direction : {-1, 1}) {
    const QRectF rect = row.add(x, 24, kHitScroll, direction,
                                direction < 0 ? QStringLiteral("Scroll back in time (press and hold)")
                                              : QStringLiteral("Scroll forward in time (press and hold)"));
    QPainterPath arrow;
    const QPointF c = rect.center();
    arrow.moveTo(c + QPointF(4 * direction, 0));
    arrow.lineTo(c + QPointF(-3 * direction, -5));
    arrow.lineTo(c + QPointF(-3 * direction, 5));
    arrow.closeSubpath();
    p.fillPath(arrow, kit.secondary);
    x = rect.right();
  }
  x += 6;
  const int current = scene.doc->settings().range;
  for (int i = 0; i < static_cast<int>(RangeTable.size()); ++i) {
    const RangeRow& r = RangeTable[static_cast<std::size_t>(i)];
    // A range button that does not fit returns a zero-width rect, so x stays where it was.
    x = row.textButton(x, QString::fromLatin1(r.shortName), i == current ? kit.smallBold : kit.small, kHitRange, i,
                       QString::fromLatin1(r.label), 7)
            .right();
  }
  const QString log = QStringLiteral("log");
  const bool on = scene.doc->settings().logScale;
  const double logWidth = textWidth(on ? kit.smallBold : kit.small, log) + 16;
  // The log button is right-aligned and is shown only when it fits at least 12 px after the last
  // range button.
  if (x + 12 + logWidth <= size.width() - 6) {
    const QRectF rect =
        row.add(size.width() - 6 - logWidth, logWidth, kHitLog, 0, QStringLiteral("Logarithmic price scale"));
    if (on) row.highlight(rect);
    p.setFont(on ? kit.smallBold : kit.small);
    p.setPen(kit.text);
    p.drawText(rect, Qt::AlignCenter, log);
  }
}

void paintTitle(QPainter& p, const PaintKit& kit, const ChartScene& scene, ChartLayout& layout, double top) {
  const CChartDoc& doc = *scene.doc;
  // The title reads symbol · interval, followed by the series name and the exchange, each only
  // when it is not empty.
  QString title = qtext(doc.symbol()) + QStringLiteral(" \u00B7 ") +
                  QString::fromLatin1(intervalRow(doc.settings().interval).shortName);
  if (const QuoteSeries* s = doc.series().get()) {
    if (!s->name.empty()) title += QStringLiteral(" \u00B7 ") + qtext(s->name);
    if (!s->exchange.empty()) title += QStringLiteral(" \u00B7 ") + qtext(s->exchange);
  }
  p.setFont(kit.regular);
  p.setPen(kit.text);
  const QRectF rect(10, top, textWidth(kit.regular, title), 20);
  p.drawText(rect, Qt::AlignLeft | Qt::AlignVCenter, title);
  // Marks where the data box may start, 12 px after the title.
  layout.titleEnd = rect.right() + 12;
}

// The price box: the last price, its change, and the offline line after a failed download.
// Returns its left edge.
double paintPriceBox(QPainter& p, const PaintKit& kit, const CChartDoc& doc, double right, double top) {
  const QuoteSeries* s = doc.series().get();
  // With no series, the box is empty and its left edge is right, so the data box may run up to 12
  // px from the window's edge.
  if (!s) return right;
  const double change = s->last - s->prevClose;
  // The change text is left out when prevClose is not positive, but the price colour still follows
  // the sign of last − prevClose.
  const QString changeLabel = s->prevClose > 0 ? qtext(changeText(s->last, s->prevClose)) : QString();
  p.setFont(kit.small);
  p.setPen(change >= 0 ? kit.up : kit.down);
  const double changeWidth = textWidth(kit.small, changeLabel);
  p.drawText(QRectF(right - changeWidth, top, changeWidth, 20), Qt::AlignRight | Qt::AlignVCenter, changeLabel);
  const QString price = qtext(priceText(s->last));
  const double priceWidth = textWidth(kit.lastPrice, price);
  // Lays out from the right: change text, then an 8 px gap, then the price.
  const double left = right - changeWidth - 8 - priceWidth;
  p.setFont(kit.lastPrice);
  p.setPen(kit.text);
  p.drawText(QRectF(left, top, priceWidth, 20), Qt::AlignLeft | Qt::AlignVCenter, price);
  if (doc.failed()) {
    const QString offline =
        QStringLiteral("Offline \u2013 cached ") + qtext(formatLocalTime(s->fetched, "%m/%d %H:%M"));
    p.setFont(kit.axis);
    p.setPen(kOfflineColor);
    const double w = textWidth(kit.axis, offline);
    // The offline line sits right-aligned under the price row, starting 19 px below its top.
    p.drawText(QRectF(right - w, top + 19, w, 14), Qt::AlignRight | Qt::AlignVCenter, offline);
  }
  return left;
}

void paintStateMessage(QPainter& p, const PaintKit& kit, const CChartDoc& doc, const QRectF& area) {
  const QPointF centre = area.center();
  p.setFont(kit.regular);
  p.setPen(kit.text);
  // Any state other than failed shows "Loading" with the symbol.
  const QString headline = doc.state() == ChartState::failed
                               ? QStringLiteral("Charting information is temporarily unavailable.")
                               : QStringLiteral("Loading ") + qtext(doc.symbol()) + QStringLiteral("\u2026");
  p.drawText(QRectF(area.left(), centre.y() - 10 - 12, area.width(), 24), Qt::AlignCenter, headline);
  if (doc.state() == ChartState::failed && !doc.error().empty()) {
    p.setFont(kit.small);
    p.setPen(kit.secondary);
    p.drawText(QRectF(area.left(), centre.y() + 12 - 10, area.width(), 20), Qt::AlignCenter, qtext(doc.error()));
  }
}

void paintTimeAxis(QPainter& p, const PaintKit& kit, const ChartScene& scene, const ChartLayout& layout) {
  const QuoteSeries& s = *scene.doc->series();
  const bool intraday = isIntradayInterval(scene.doc->settings().interval);
  // The index of the final visible bar.
  const std::size_t last = layout.first + layout.count - 1;
  const TimeLabelMode mode = timeLabelMode(s, intraday, layout.first, last);
  // Month labels are narrower, so they are allowed closer together: at least 44 px apart, against
  // 64 px for other modes.
  const double gap = mode == TimeLabelMode::months ? 44 : 64;
  double previousX = -1e9;
  std::int64_t previousKey = 0;
  p.setFont(kit.axis);
  // Keys change rarely; with many bars per pixel a label per column is the most there can be.
  for (std::size_t i = layout.first; i <= last; ++i) {
    const std::int64_t key = timeLabelKey(s, s.bars[i].time, mode);
    // A label marks a bar whose key differs from the bar before it, so the first visible bar never
    // gets one.
    if (i > layout.first && key != previousKey) {
      // The line stands at the slot's left edge, not at the bar's centre.
      const double x = layout.barCentre(i) - layout.slotWidth / 2;
      // A label is also skipped within 20 px of the plot's right edge, where it would run into the
      // value axis.
      if (x - previousX >= gap && x <= layout.plot.right() - 20) {
        p.setPen(QPen(kit.grid, 1));
        p.drawLine(QPointF(x, layout.plot.top()), QPointF(x, layout.plot.bottom()));
        p.setPen(kit.secondary);
        // Centred on its line, but never cut by the window's left edge.
        const QString label = qtext(timeLabelText(s, s.bars[i].time, mode));
        const double w = textWidth(kit.axis, label);
        p.drawText(QRectF(std::max(x - w / 2, 2.0), layout.plot.bottom() + 4, w + 2, 14), Qt::AlignLeft | Qt::AlignTop,
                   label);
        previousX = x;
      }
    }
    // The key advances even when no label is drawn, so a change that was skipped for spacing does
    // not carry over to the next bar.
    previousKey = key;
  }
}

std::vector<IndicatorId> paneIndicators(const ChartScene& scene) {
  std::vector<IndicatorId> ids;
  // Comparison charts get no indicator panes.
  if (!scene.doc->comparisons().empty()) return ids;
  for (std::size_t i = 0; i < kIndicatorCount; ++i) {
    const auto id = static_cast<IndicatorId>(i);
    // A pane needs the indicator to be a pane indicator, switched on, and to have a result; panes
    // follow indicator id order.
    if (isPaneIndicator(id) && scene.doc->settings().isOn(id) && scene.indicators && scene.indicators->result(id))
      ids.push_back(id);
  }
  return ids;
}

int extraSlots(const ChartScene& scene, const QuoteSeries& s) {
  if (!scene.doc->comparisons().empty() || !scene.indicators || !scene.doc->settings().isOn(IndicatorId::ichimoku))
    return 0;
  const IndicatorResult* cloud = scene.indicators->result(IndicatorId::ichimoku);
  if (!cloud || scene.indicators->barCount() != s.bars.size()) return 0;
  // Empty slots for the cloud's forward shift are added only when the window ends at the last bar.
  // For example, with 100 bars, window 20 + 80 and shift 26, slotWidth becomes the plot width /
  // 106.
  return scene.window.first + scene.window.count == s.bars.size() ? std::max(cloud->shift, 0) : 0;
}

void paintCrosshair(QPainter& p, const PaintKit& kit, const ChartScene& scene, const ChartLayout& layout,
                    const ChartHover& hover) {
  const QuoteSeries& s = *scene.doc->series();
  const double x = layout.barCentre(static_cast<std::size_t>(hover.bar));
  QPen dashed(kit.crosshair, 1, Qt::DashLine);
  p.setPen(dashed);
  // The vertical line runs from the chart area's top, through the title rows, down to the plot's
  // bottom.
  p.drawLine(QPointF(x, layout.chartArea.top()), QPointF(x, layout.plot.bottom()));
  p.setFont(kit.axis);
  const QString date = qtext(barDateText(s, s.bars[static_cast<std::size_t>(hover.bar)].time,
                                         isIntradayInterval(scene.doc->settings().interval)));
  const double dw = textWidth(kit.axis, date) + 12;
  // The date box is centred on the bar but kept inside the plot horizontally.
  const QRectF dateBox(std::clamp(x - dw / 2, layout.plot.left(), layout.plot.right() - dw), layout.plot.bottom() + 2,
                       dw, 18);
  p.fillRect(dateBox, kLabelBox);
  p.setPen(Qt::white);
  p.drawText(dateBox, Qt::AlignCenter, date);
  for (const PaneRegion& pane : layout.panes) {
    // The horizontal line and value tag appear only in the pane that contains the mouse.
    if (hover.mouse.y() < pane.top || hover.mouse.y() >= pane.bottom) continue;
    p.setPen(dashed);
    p.drawLine(QPointF(layout.plot.left(), hover.mouse.y()), QPointF(layout.plot.right(), hover.mouse.y()));
    const QRectF box(layout.plot.right() + 1, hover.mouse.y() - 8, kAxisWidth - 2, 16);
    p.fillRect(box, kLabelBox);
    p.setPen(Qt::white);
    p.drawText(box, Qt::AlignCenter, paneValueText(pane, pane.value(hover.mouse.y())));
  }
}

void paintDataBox(QPainter& p, const PaintKit& kit, const ChartScene& scene, const ChartLayout& layout, std::size_t bar,
                  double top) {
  const QuoteSeries& s = *scene.doc->series();
  const Bar& b = s.bars[bar];
  const double previous = bar > 0 ? s.bars[bar - 1].close : b.open;
  const QColor valueColor = b.close >= previous ? kit.up : kit.down;
  struct Entry {
    QString label;  // "O", "H" ... in the secondary colour before the value
    QString text;
    QColor color;
    // Ranks run from 0, the most important, to 5.
    int rank;  // what a narrow chart keeps first: the close and its change
    bool shown = false;
  };
  const auto widthOf = [&kit](const Entry& entry) {
    return (entry.label.isEmpty() ? 0 : textWidth(kit.small, entry.label) + 3) + textWidth(kit.small, entry.text) + 8;
  };
  std::vector<Entry> entries = {
      {{}, qtext(barDateText(s, b.time, isIntradayInterval(scene.doc->settings().interval))), kit.text, 2},
      {QStringLiteral("O"), qtext(priceText(b.open)), valueColor, 3},
      {QStringLiteral("H"), qtext(priceText(b.high)), valueColor, 4},
      {QStringLiteral("L"), qtext(priceText(b.low)), valueColor, 5},
      {QStringLiteral("C"), qtext(priceText(b.close)), valueColor, 0},
      // The first bar has no previous close; its own open stands in, as for its colour.
      {{}, qtext(changeText(b.close, previous)), valueColor, 1},
  };
  // Whatever does not fit before the price box is left out rather than printed under it, the
  // least telling first; what stays keeps its order.
  double room = layout.dataBoxEnd - layout.titleEnd + 8;
  // Ranks are tried in order. The first entry that does not fit sets room to 0, so no lower-ranked
  // entry is shown even if it is narrower. With 150 px of room, close (60) and change (50) fit;
  // the date (70) does not, and O, H and L are dropped.
  for (int rank = 0; rank < static_cast<int>(entries.size()); ++rank)
    for (Entry& entry : entries)
      if (entry.rank == rank && widthOf(entry) <= room) {
        entry.shown = true;
        room -= widthOf(entry);
      } else if (entry.rank == rank) {
        room = 0;
      }
  // Shown entries are drawn in list order, not rank order.
  double x = layout.titleEnd;
  p.setFont(kit.small);
  for (const Entry& entry : entries) {
    if (!entry.shown) continue;
    if (!entry.label.isEmpty()) {
      p.setPen(kit.secondary);
      p.drawText(QRectF(x, top, 20, 20), Qt::AlignLeft | Qt::AlignVCenter, entry.label);
      x += textWidth(kit.small, entry.label) + 3;
    }
    const double width = textWidth(kit.small, entry.text);
    p.setPen(entry.color);
    p.drawText(QRectF(x, top, width + 2, 20), Qt::AlignLeft | Qt::AlignVCenter, entry.text);
    x += width + 8;
  }
}

}  // namespace

void ChartPainter::paintStatic(QPainter& p, QSizeF size, const ChartScene& scene, double scale, bool printing,
                               ChartLayout& layout) const {
  // The layout is rebuilt from scratch on every static paint, which clears the previous hit
  // regions and panes.
  layout = {};
  p.save();
  p.setRenderHint(QPainter::Antialiasing, true);
  p.setRenderHint(QPainter::TextAntialiasing, true);
  p.scale(scale, scale);
  // From here on, all geometry is in unscaled units.
  size /= scale;
  // The kit holds a reference to the document's colours, which must stay alive while it is used.
  const PaintKit kit(scene.doc->settings().colors);
  p.fillRect(QRectF(QPointF(0, 0), size), kit.background);
  if (!printing) paintToolbar(p, kit, scene, layout, size.width(), printing);
  const double rows = rowsHeight(scene, printing);
  // True only when the drawing row is included, which rowsHeight allows only when scene.drawings
  // is set.
  if (rows > kToolbarHeight) {
    const double used = scene.drawings->paintRow(p, QRectF(0, kToolbarHeight, size.width(), kDrawingRowHeight), layout);
    if (scene.brand)
      paintBrandMark(p, kit, *scene.brand, layout, used, size.width() - 6, kToolbarHeight, kDrawingRowHeight);
  }
  paintTitle(p, kit, scene, layout, rows + 5);
  // The data box must end 12 px before the price box.
  layout.dataBoxEnd = paintPriceBox(p, kit, *scene.doc, size.width() - 10, rows + 5) - 12;
  if (!printing) paintBottomBar(p, kit, scene, layout, size, printing);
  const double bottomBar = printing ? 0 : kBottomBarHeight;

  // The chart area runs from the left margin to the value axis column, and from below the title
  // rows to above the bottom bar; the plot excludes the time axis.
  layout.chartArea = QRectF(QPointF(kLeftMargin, rows + kChartAreaOffset),
                            QPointF(size.width() - kAxisWidth, size.height() - bottomBar));
  layout.plot = layout.chartArea.adjusted(0, 0, 0, -kTimeAxisHeight);
  const QuoteSeries* series = scene.doc->series().get();
  // With no bars or no window, only the state message is drawn, and hasPlot stays false so the
  // other layers skip the plot.
  if (!series || series->bars.empty() || !scene.window.set) {
    paintStateMessage(p, kit, *scene.doc, layout.chartArea);
    p.restore();
    return;
  }
  if (layout.plot.width() < kMinPlot || layout.plot.height() < kMinPlot) {
    p.restore();
    return;
  }
  layout.first = scene.window.first;
  layout.count = scene.window.count;
  // The visible bars plus any cloud slots share the plot width equally.
  layout.slotWidth =
      layout.plot.width() / static_cast<double>(layout.count + static_cast<std::size_t>(extraSlots(scene, *series)));
  layout.hasPlot = true;

  const std::vector<IndicatorId> panes = paneIndicators(scene);
  const double h = layout.plot.height();
  double paneHeight = 0;
  if (!panes.empty()) {
    const auto n = static_cast<double>(panes.size());
    // Each pane is 20% of the plot height, clamped to 60–150 px. All panes together may take at
    // most 60% of the plot, but each keeps at least 24 px. For h = 400 with 4 panes: 80 each would
    // make 320 > 240, so each gets 60. For h = 200 with 6 panes: 20 each is raised to 24, for a
    // total of 144.
    paneHeight = std::min(150.0, std::max(60.0, 0.2 * h));
    if (n * paneHeight > 0.6 * h) paneHeight = 0.6 * h / n;
    paneHeight = std::max(paneHeight, 24.0);
  }
  // The price pane gets whatever height remains above the indicator panes.
  const double priceBottom = layout.plot.bottom() - paneHeight * static_cast<double>(panes.size());
  layout.pricePane = QRectF(QPointF(layout.plot.left(), layout.plot.top()), QPointF(layout.plot.right(), priceBottom));

  // The time axis is drawn first, so its grid lines lie under the series.
  paintTimeAxis(p, kit, scene, layout);
  PaneRegion price;
  price.top = layout.plot.top();
  price.bottom = priceBottom;
  // The price region is kept even when it is too short to paint, so panes[0] is always the price
  // pane. paintHover relies on this when it skips index 0.
  if (layout.pricePane.height() >= kMinPricePane) {
    paintPricePane(p, kit, scene, layout, price, printing);
  }
  // The drawings map prices through the price pane's region.
  layout.panes.push_back(price);
  double top = priceBottom;
  for (IndicatorId id : panes) {
    PaneRegion pane;
    pane.top = top;
    pane.bottom = top + paneHeight;
    pane.indicator = static_cast<int>(id);
    p.setPen(QPen(kit.grid, 1));
    // The separator runs on through the value axis column to the window's right edge.
    p.drawLine(QPointF(layout.plot.left(), top), QPointF(size.width(), top));
    paintIndicatorPane(p, kit, scene, layout, id, pane);
    layout.panes.push_back(pane);
    top += paneHeight;
  }
  p.setPen(QPen(kit.frame, 1));
  p.drawLine(layout.plot.bottomLeft(), layout.plot.bottomRight());
  p.drawLine(layout.plot.topRight(), layout.plot.bottomRight());
  p.restore();
}

void ChartPainter::paintDrawings(QPainter& p, const ChartScene& scene, const ChartLayout& layout, double scale,
                                 bool printing) const {
  // Drawings are skipped without a plot, with a price pane that is too short, without drawings,
  // and on comparison charts.
  if (!layout.hasPlot || layout.pricePane.height() < kMinPricePane || !scene.drawings ||
      !scene.doc->comparisons().empty())
    return;
  p.save();
  p.setRenderHint(QPainter::Antialiasing, true);
  p.setRenderHint(QPainter::TextAntialiasing, true);
  p.scale(scale, scale);
  // Clipped so that drawings never spill into the indicator panes or the axes.
  p.setClipRect(layout.pricePane);
  scene.drawings->paintDrawings(p, layout, printing);
  p.restore();
}

void ChartPainter::paintHover(QPainter& p, const ChartScene& scene, const ChartLayout& layout, const ChartHover& hover,
                              double scale, bool printing) const {
  p.save();
  p.setRenderHint(QPainter::Antialiasing, true);
  p.scale(scale, scale);
  const PaintKit kit(scene.doc->settings().colors);
  if (!printing) {
    for (int region : {hover.hotRegion, hover.pressedRegion}) {
      // An index that is not in the current hit list is ignored.
      if (region < 0 || region >= static_cast<int>(layout.hits.size())) continue;
      // Text at this opacity over the background gives the hover and pressed fills while the
      // button's label stays readable beneath.
      const double share = region == hover.pressedRegion ? 0.14 : 0.08;
      p.setPen(Qt::NoPen);
      // The alpha comes out as 20 for hover and 35 for pressed.
      p.setBrush(QColor(kit.text.red(), kit.text.green(), kit.text.blue(), static_cast<int>(share * 255)));
      p.drawRoundedRect(layout.hits[static_cast<std::size_t>(region)].rect, 4, 4);
    }
  }
  if (!layout.hasPlot) {
    p.restore();
    return;
  }
  // Only a hovered bar inside the visible window counts; otherwise the legends show the last
  // visible bar.
  const bool hovered = !printing && hover.bar >= static_cast<int>(layout.first) &&
                       hover.bar < static_cast<int>(layout.first + layout.count);
  const std::size_t bar = hovered ? static_cast<std::size_t>(hover.bar) : layout.first + layout.count - 1;
  const double rows = layout.chartArea.top() - kChartAreaOffset;
  if (scene.doc->comparisons().empty()) paintDataBox(p, kit, scene, layout, bar, rows + 5);
  if (layout.pricePane.height() >= kMinPricePane) paintPriceLegend(p, kit, scene, layout, bar);
  // Starts at 1 because panes[0] is the price pane, whose legend is painted above.
  for (std::size_t i = 1; i < layout.panes.size(); ++i) paintPaneLegend(p, kit, scene, layout.panes[i], layout, bar);
  if (hovered) paintCrosshair(p, kit, scene, layout, hover);
  p.restore();
}

void ChartPainter::paint(QPainter& painter, QSizeF size, const ChartScene& scene, const ChartHover& hover, double scale,
                         bool printing, ChartLayout& layout) const {
  // The order matters: the later layers read the layout that paintStatic has just filled.
  paintStatic(painter, size, scene, scale, printing, layout);
  paintDrawings(painter, scene, layout, scale, printing);
  paintHover(painter, scene, layout, hover, scale, printing);
}

}  // namespace pv
