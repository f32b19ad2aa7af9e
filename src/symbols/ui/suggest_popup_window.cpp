/*
 * Draws the suggestion list as a frameless tool-tip window under a symbol field and reports mouse
 * hovers and clicks as row numbers. It reads rows, highlight and added flags from the
 * SuggestionList it refers to, so that list must outlive the window. It never changes the list;
 * the owner reacts to rowHovered and rowClicked. place sets both the window size and the symbol
 * column width that paintEvent uses, so it belongs after every change of rows.
 */
#include "symbols/ui/suggest_popup_window.h"

#include "platform/qt_text.h"
#include "symbols/suggestion_list.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>

#include <algorithm>

namespace pv {
namespace {

constexpr int kMinSymbolWidth = 40;
constexpr int kMinPopupWidth = 260;
constexpr int kTextMargin = 6;
constexpr int kNameGap = 8;
// Grey text marks rows already in the caller's list, except on the highlighted row.
const QColor kAddedText(128, 128, 128);

QString addedMark() { return QStringLiteral("(added)"); }

}  // namespace

SuggestPopupWindow::SuggestPopupWindow(const SuggestionList& list, QWidget* field)
    : QWidget(field, Qt::ToolTip | Qt::FramelessWindowHint), m_list(list) {
  setObjectName(QStringLiteral("symbolSuggestions"));
  // Together with NoFocus, this keeps keyboard focus in the field while the window shows.
  setAttribute(Qt::WA_ShowWithoutActivating);
  setFocusPolicy(Qt::NoFocus);
  // Tracking makes mouseMoveEvent fire without a button held, which hover highlighting needs.
  setMouseTracking(true);
  setCursor(Qt::ArrowCursor);
  setFont(field->font());
}

QFont SuggestPopupWindow::boldFont() const {
  QFont bold = font();
  bold.setBold(true);
  return bold;
}

// The row height is the font height plus six pixels of padding. rowAt, place and paintEvent all
// share this value.
int SuggestPopupWindow::rowHeight() const { return QFontMetrics(font()).height() + 6; }

int SuggestPopupWindow::rowAt(QPoint point) const {
  // The 1-pixel top border is subtracted first. With rows 20 high, y 21 is row 1. The y >= 1 test
  // is needed because integer division turns y -5 into row 0.
  const int row = (point.y() - 1) / rowHeight();
  return point.y() >= 1 && row < static_cast<int>(m_list.rows().size()) ? row : -1;
}

void SuggestPopupWindow::place(const QWidget* field, const QWidget* anchor) {
  const QFontMetrics bold(boldFont());
  // The symbol column is as wide as the widest bold symbol, and at least 40 pixels.
  m_symbolWidth = kMinSymbolWidth;
  for (const SymbolSuggestion& row : m_list.rows())
    m_symbolWidth = std::max(m_symbolWidth, bold.horizontalAdvance(toQt(row.symbol)));

  const QRect fieldRect(field->mapToGlobal(QPoint(0, 0)), field->size());
  int right = fieldRect.right();
  // The anchor widens the window to its right edge only while it is visible.
  if (anchor && anchor->isVisible()) right = std::max(right, anchor->mapToGlobal(QPoint(anchor->width() - 1, 0)).x());
  const int width = std::max(kMinPopupWidth, right - fieldRect.left() + 1);
  // The two extra pixels are the top and bottom border lines.
  const int height = static_cast<int>(m_list.rows().size()) * rowHeight() + 2;
  int top = fieldRect.bottom() + 2;
  if (const QScreen* screen = field->screen()) {
    const QRect work = screen->availableGeometry();
    // The window moves above the field only when it overflows the work area below and fits above.
    // Otherwise it stays below, even if cut off.
    if (top + height > work.bottom() + 1 && fieldRect.top() - height - 1 >= work.top())
      top = fieldRect.top() - height - 1;
  }
  setGeometry(fieldRect.left(), top, width, height);
}

void SuggestPopupWindow::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const QPalette colours = palette();
  painter.fillRect(rect(), colours.color(QPalette::Base));
  painter.setPen(colours.color(QPalette::Mid));
  // The rectangle is shrunk by one because drawRect with a one-pixel pen reaches one pixel past
  // the right and bottom edges.
  painter.drawRect(rect().adjusted(0, 0, -1, -1));

  const QFont normal = font();
  const QFont bold = boldFont();
  const QFontMetrics normalMetrics(normal);
  const int height = rowHeight();
  const int nameLeft = kTextMargin + m_symbolWidth + kNameGap;
  for (int i = 0; i < static_cast<int>(m_list.rows().size()); ++i) {
    const SymbolSuggestion& row = m_list.rows()[static_cast<size_t>(i)];
    // Rows start inside the border at 1,1, the same offset that rowAt subtracts.
    const QRect line(1, 1 + i * height, width() - 2, height);
    QColor text = colours.color(QPalette::Text);
    // The highlight colours take precedence over the grey of an added row.
    if (i == m_list.highlight()) {
      painter.fillRect(line, colours.color(QPalette::Highlight));
      text = colours.color(QPalette::HighlightedText);
    } else if (m_list.added(static_cast<size_t>(i))) {
      text = kAddedText;
    }
    painter.setPen(text);
    painter.setFont(bold);
    painter.drawText(QRect(kTextMargin, line.top(), m_symbolWidth, height), Qt::AlignLeft | Qt::AlignVCenter,
                     toQt(row.symbol));
    painter.setFont(normal);
    int nameRight = width() - kTextMargin;
    if (m_list.added(static_cast<size_t>(i))) {
      const int markWidth = normalMetrics.horizontalAdvance(addedMark());
      painter.drawText(QRect(nameRight - markWidth, line.top(), markWidth, height), Qt::AlignRight | Qt::AlignVCenter,
                       addedMark());
      nameRight -= markWidth + kNameGap;
    }
    // The width is clamped at 0, so a narrow window gives an empty name instead of a negative
    // width.
    const int nameWidth = std::max(0, nameRight - nameLeft);
    painter.drawText(QRect(nameLeft, line.top(), nameWidth, height), Qt::AlignLeft | Qt::AlignVCenter,
                     normalMetrics.elidedText(toQt(row.name), Qt::ElideRight, nameWidth));
  }
}

void SuggestPopupWindow::mouseMoveEvent(QMouseEvent* event) {
  // Only a move onto a different row is reported, so moving within the highlighted row emits
  // nothing.
  if (const int row = rowAt(event->position().toPoint()); row >= 0 && row != m_list.highlight()) emit rowHovered(row);
}

void SuggestPopupWindow::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  if (const int row = rowAt(event->position().toPoint()); row >= 0) emit rowClicked(row);
}

}  // namespace pv
