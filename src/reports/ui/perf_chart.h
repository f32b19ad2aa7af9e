#pragma once
#include "reports/perf_view.h"

#include <QString>
#include <QWidget>

#include <optional>
#include <vector>

namespace pv {

// The performance window's chart: one or two series over days, a value axis with a rounded grid,
// date labels, a legend and, under the mouse, a marker with a read-out of the nearest point.
// One paint routine serves the screen and the printer.
class CPerfChart final : public QWidget {
  Q_OBJECT

 public:
  explicit CPerfChart(QWidget* parent = nullptr);

  // An empty list shows `message` in the middle.
  void setData(std::vector<PerfChartPoint> points, bool percentMode, const QString& mainName, const QString& secondName,
               const QString& message);
  void setDark(bool dark);
  // Draws into `area` at `dpi`, sizes given at 96 dpi scaled by dpi / 96; the hover marker only
  // when asked, dark colours only when asked (paper is always light).
  void paintChart(QPainter& painter, const QRect& area, double dpi, bool withHover, bool dark) const;

  const std::vector<PerfChartPoint>& points() const { return m_points; }
  const QString& message() const { return m_message; }
  std::optional<std::size_t> hoverIndex() const { return m_hover; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void leaveEvent(QEvent* event) override;

 private:
  struct Plot;
  Plot plotFor(const QRect& area, double scale, const QFontMetrics& metrics) const;
  void drawSeries(QPainter& painter, const Plot& plot, double scale) const;
  void drawLegend(QPainter& painter, const Plot& plot, double scale, const QColor& ink) const;
  void drawHover(QPainter& painter, const Plot& plot, double scale, bool dark) const;

  std::vector<PerfChartPoint> m_points;
  bool m_percent = false;
  QString m_mainName, m_secondName, m_message;
  std::optional<std::size_t> m_hover;
  bool m_dark = false;
};

}  // namespace pv
