#pragma once
#include <QDialog>

#include <string>

class QPlainTextEdit;

namespace pv {

// The Text Note dialog: a multi-line edit of a note, line feeds shown as line breaks.
class CDrawTextDlg final : public QDialog {
  Q_OBJECT

 public:
  static constexpr int kEditId = 1400;
  explicit CDrawTextDlg(const std::string& text, QWidget* parent = nullptr);

  std::string text() const;

 private:
  QPlainTextEdit* m_edit;
};

}  // namespace pv
