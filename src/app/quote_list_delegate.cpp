/*
 * Paints each cell of the quote list itself from the ListRow it fetches through the list's model,
 * reading the list's mode, dark setting and focus on each call. lookOf settles the background and
 * text colour for a row from its kind and state, and whether values may be coloured at all. Value
 * colours then give gains, losses, lot costs and stale quotes their own ink. Column 0 adds the
 * indent, triangle, alert icon and lot count badge; other columns only draw elided text aligned as
 * the model says.
 */
#include "app/quote_list_delegate.h"

#include "app/app_icons.h"
#include "app/quote_list.h"
#include "widgets/theme.h"
#include "platform/qt_text.h"

#include <QPainter>
#include <QPainterPath>

namespace pv {
namespace {

struct CellLook {
  // When colourValues is false, no positive, negative, neutral or stale ink is applied.
  QColor background, text;
  bool colourValues = true;
};

// Background precedence for ordinary rows: fired alert, then short, then lot. Closed holdings get
// the closed text colour and no value colours. A selection overrides everything; the focused
// selection also drops value colours, while an unfocused one keeps them.
CellLook lookOf(const ListRow& row, bool selected, bool focused, bool dark) {
  CellLook look{listColor(kListRowBackground, dark), listColor(kListText, dark)};
  if (row.kind == RowKind::header) {
    look.background = listColor(kListHeadingBackground, dark);
  } else if (row.kind == RowKind::total) {
    look = {listColor(kListTotalBackground, dark), listColor(kListTotalText, dark), false};
  } else {
    if (row.alertFired) look.background = listColor(kListFiredAlertBackground, dark);
    else if (row.isShort) look.background = listColor(kListShortBackground, dark);
    else if (row.kind == RowKind::lot) look.background = listColor(kListLotBackground, dark);
    if (row.kind == RowKind::holding && row.isClosed) look = {look.background, listColor(kListClosedText, dark), false};
  }
  if (selected && focused) look = {listColor(kListSelectedBackground, dark), listColor(kListSelectedText, dark), false};
  else if (selected) look = {listColor(kListInactiveSelectedBackground, dark), listColor(kListInactiveSelectedText, dark), look.colourValues};
  return look;
}

void drawTriangle(QPainter& p, const QRect& box, bool expanded, const QColor& color) {
  const QPointF c = QRectF(box).center();
  // Half the triangle's size: an open triangle points down and is 8 pixels wide, a closed one
  // points right and is 8 pixels tall, both centred in the box.
  const qreal h = 4;
  QPainterPath path;
  if (expanded) {
    path.moveTo(c.x() - h, c.y() - h / 2);
    path.lineTo(c.x() + h, c.y() - h / 2);
    path.lineTo(c.x(), c.y() + h / 2 + 1);
  } else {
    path.moveTo(c.x() - h / 2, c.y() - h);
    path.lineTo(c.x() + h / 2 + 1, c.y());
    path.lineTo(c.x() - h / 2, c.y() + h);
  }
  path.closeSubpath();
  p.setPen(Qt::NoPen);
  p.setBrush(color);
  p.drawPath(path);
}

}  // namespace

QuoteListDelegate::QuoteListDelegate(CQuoteList* list) : QStyledItemDelegate(list), m_list(list) {}

QSize QuoteListDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
  QSize size = QStyledItemDelegate::sizeHint(option, index);
  // Fixed at 22 to match the default section size the list gives its rows.
  size.setHeight(22);
  return size;
}

void QuoteListDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
  const ListRow* row = m_list->model().rowAt(index.row());
  if (!row) return;
  const ListMode mode = m_list->mode();
  const bool dark = m_list->isDark();
  const bool selected = option.state & QStyle::State_Selected;
  // hasFocus here is why the list repaints on focus changes.
  const CellLook look = lookOf(*row, selected, m_list->hasFocus(), dark);
  const int column = index.column();
  painter->save();
  painter->setRenderHint(QPainter::Antialiasing);
  painter->fillRect(option.rect, look.background);

  QFont font = option.font;
  if (row->kind == RowKind::header || row->kind == RowKind::total) font.setBold(true);
  const bool stale = isStaleCell(*row, mode, column);
  // Stale cells are italic whether or not value colours apply.
  if (stale) font.setItalic(true);
  painter->setFont(font);

  QColor ink = look.text;
  if (look.colourValues) {
    if (const auto value = colouredValue(*row, mode, column)) {
      // Values within 1e-9 of zero count as zero and keep the plain text colour.
      if (*value > 1e-9) ink = listColor(kListPositive, dark);
      else if (*value < -1e-9) ink = listColor(kListNegative, dark);
    }
    // Column 1 of a lot row always uses the neutral ink, even over a gain or loss colour.
    if (column == 1 && row->kind == RowKind::lot) ink = listColor(kListNeutral, dark);
    // Stale ink goes only on the last-price columns: column 2 in a portfolio, columns 2 and 3 in a
    // watchlist.
    const bool lastLike = mode == ListMode::portfolio ? column == 2 : (column == 2 || column == 3);
    if (stale && lastLike) ink = listColor(kListStaleText, dark);
  }
  const QString text = toQt(cellText(*row, mode, column));
  // 4 pixels of padding on each side for the other columns.
  QRect area = option.rect.adjusted(4, 0, -4, 0);

  if (column == 0) {
    // Indent of level × 14 + 4, the same origin CQuoteList::triangleRight uses for hit testing.
    area.setLeft(option.rect.left() + row->level * kIndentStep + 4);
    const bool hasTriangle = row->kind == RowKind::header || (row->kind == RowKind::holding && row->hasLots);
    if (hasTriangle) {
      drawTriangle(*painter, QRect(area.left(), area.top(), kTriangleBox, area.height()), row->expanded, look.text);
    }
    // Text moves past the triangle box even when no triangle is drawn, so names at one level line
    // up.
    area.setLeft(area.left() + kTriangleBox);
    if ((row->kind == RowKind::holding || row->kind == RowKind::watch) && row->hasAlert) {
      const QIcon icon = treeIcon(row->alertFired ? TreeIcon::firedAlert : TreeIcon::waitingAlert);
      icon.paint(painter, QRect(area.left(), area.center().y() - 8, 16, 16));
      area.setLeft(area.left() + 16 + 3);
    }
    // Column 0 text runs to 2 pixels from the cell's right edge instead of the 4 pixel padding.
    area.setRight(option.rect.right() - 2);
    const QFontMetrics metrics(font);
    const QString shown = metrics.elidedText(text, Qt::ElideRight, area.width());
    painter->setPen(ink);
    painter->drawText(area, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, shown);
    if (row->kind == RowKind::holding && row->lotCount > 1) {
      QFont small = font;
      small.setPointSizeF(font.pointSizeF() * 0.8);
      small.setBold(false);
      small.setItalic(false);
      const QFontMetrics smallMetrics(small);
      const QString count = QString::number(row->lotCount);
      // Width is at least the badge's height + 6, so a single digit still gets a wide badge.
      const int badgeWidth = std::max(smallMetrics.horizontalAdvance(count) + 4, smallMetrics.height() + 6);
      const int badgeLeft = area.left() + metrics.horizontalAdvance(shown) + 6;
      const QRect badge(badgeLeft, area.center().y() - smallMetrics.height() / 2 - 1, badgeWidth, smallMetrics.height() + 2);
      // The badge is left out when it would run past the cell; the name is elided first, so a long
      // name can hide the badge.
      if (badge.right() <= option.rect.right() - 2) {
        painter->setPen(Qt::NoPen);
        painter->setBrush(QColor(37, 100, 235));
        painter->drawRoundedRect(badge, 4, 4);
        painter->setFont(small);
        painter->setPen(Qt::white);
        painter->drawText(badge, Qt::AlignCenter, count);
      }
    }
  } else {
    // Alignment comes from the model's TextAlignmentRole, which follows the column's rightAligned
    // flag.
    const int align = index.data(Qt::TextAlignmentRole).toInt();
    painter->setPen(ink);
    painter->drawText(area, align | Qt::TextSingleLine, QFontMetrics(font).elidedText(text, Qt::ElideRight, area.width()));
  }
  painter->restore();
}

}  // namespace pv
