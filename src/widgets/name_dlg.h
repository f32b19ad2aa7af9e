#pragma once
#include <QDialog>
#include <QStringList>

class QComboBox;
class QLabel;

namespace pv {

// The small name dialog: a prompt over an editable drop-down. In name mode the text must not be
// empty (unless allowed); in pick mode it must be one of the offered entries.
class CNameDlg final : public QDialog {
  Q_OBJECT

 public:
  enum class Mode { name, pick };

  CNameDlg(const QString& title, const QString& prompt, const QString& proposed, QWidget* parent = nullptr);

  void setMode(Mode mode) { m_mode = mode; }
  void setAllowEmpty(bool allow) { m_allowEmpty = allow; }
  void setEntries(const QStringList& entries);
  // The trimmed text after OK.
  QString text() const;

  void accept() override;

 private:
  QComboBox* m_combo;
  Mode m_mode = Mode::name;
  bool m_allowEmpty = false;
  QStringList m_entries;
};

}  // namespace pv
