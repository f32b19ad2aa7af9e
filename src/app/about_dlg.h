#pragma once
#include <QDialog>

#include <functional>

namespace pv {

// "About Pennyvale": the mark, the version line, a fixed line and the maker's web address.
class CAboutDlg final : public QDialog {
  Q_OBJECT

 public:
  using OpenUrl = std::function<void(const QString&)>;

  CAboutDlg(QString makerSite, OpenUrl openUrl, QWidget* parent = nullptr);

  static QString versionLine();
};

}  // namespace pv
