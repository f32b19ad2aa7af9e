#pragma once
#include <QDialog>

namespace pv {

// Getting Started: offers the first steps and returns the one chosen as the dialog's result.
class CWelcomeDlg final : public QDialog {
  Q_OBJECT

 public:
  enum Choice { none = 0, importCsv = 1, importQif = 2, importOfx = 3, newPortfolio = 4, newWatchlist = 5 };

  explicit CWelcomeDlg(QWidget* parent = nullptr);
};

}  // namespace pv
