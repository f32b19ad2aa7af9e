/*
 * Splits the tip at its own line feeds, lays each paragraph out with QTextLayout at the given
 * width, and joins the escaped lines with <br> inside one paragraph that is not wrapped again.
 */
#include "chart/ui/chart_tooltip.h"

#include <QFont>
#include <QStringList>
#include <QTextLayout>

namespace pv {

QString wrappedTipText(const QString& text, const QFont& font, double maxWidth) {
  QStringList lines;
  QTextOption option;
  option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  for (const QString& paragraph : text.split(QLatin1Char('\n'))) {
    QTextLayout layout(paragraph, font);
    layout.setTextOption(option);
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
      line.setLineWidth(maxWidth);
      // A line broken at a word boundary keeps the space it broke on, so trailing spaces are
      // trimmed before the line is escaped.
      QString part = paragraph.mid(line.textStart(), line.textLength());
      while (part.endsWith(QLatin1Char(' '))) part.chop(1);
      lines << part.toHtmlEscaped();
    }
    layout.endLayout();
  }
  // Kept from wrapping again: the tip label would otherwise choose a width of its own.
  return QStringLiteral("<p style=\"white-space:pre\">") + lines.join(QStringLiteral("<br>")) + QStringLiteral("</p>");
}

}  // namespace pv
