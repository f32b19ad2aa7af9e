#pragma once
#include "chart/chart_defaults.h"
#include "chart/ui/chart_painter.h"

#include <QDateTime>
#include <QRect>
#include <QString>

class QPainter;
class QWidget;

namespace pv {

class CChartDoc;

// The printed page's title: symbol, name, interval and range.
QString PrintTitle(const CChartDoc& doc);

// One printed page: the header (with the options' header on), the footer and the chart painted at
// dpi / 96 into what is left of `page`, in the Light scheme when the options ask for it.
void PrintPage(QPainter& painter, const QRect& page, int dpi, const ChartScene& scene, const PrintOptions& options,
               const QDateTime& printedAt);

// Asks for a printer (landscape or portrait as the settings said at the first print of this run)
// and prints the chart on one page. True when it was printed.
bool PrintChart(QWidget* parent, const ChartScene& scene, const PrintOptions& options);

}  // namespace pv
