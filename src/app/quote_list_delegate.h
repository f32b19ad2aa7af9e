#pragma once
#include <QStyledItemDelegate>

namespace pv {

class CQuoteList;

// Paints the list's cells: row colours by kind and state, gains in green and losses in red,
// stale quotes in italics, and the first column's indent, triangle, alert mark and lot badge.
class QuoteListDelegate final : public QStyledItemDelegate {
 public:
  static constexpr int kIndentStep = 14;
  static constexpr int kTriangleBox = 14;

  explicit QuoteListDelegate(CQuoteList* list);
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

 private:
  CQuoteList* m_list;
};

}  // namespace pv
