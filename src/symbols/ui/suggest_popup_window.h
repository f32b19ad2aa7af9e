#pragma once
#include <QWidget>

namespace pv {

class SuggestionList;

// The rows under a symbol field: symbol in bold, company name, "(added)" for symbols the
// caller's list holds already. A tool window that never takes the focus from the field.
class SuggestPopupWindow final : public QWidget {
  Q_OBJECT

 public:
  SuggestPopupWindow(const SuggestionList& list, QWidget* field);

  // Sizes the window for the list's rows and puts it under `field` (above it when the screen
  // has no room below), at least as wide as the stretch from the field to `anchor`'s right edge.
  void place(const QWidget* field, const QWidget* anchor);
  int rowHeight() const;
  const SuggestionList& list() const { return m_list; }
  int rowAt(QPoint point) const;

 signals:
  void rowHovered(int row);
  void rowClicked(int row);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  QFont boldFont() const;

  const SuggestionList& m_list;
  int m_symbolWidth = 40;
};

}  // namespace pv
