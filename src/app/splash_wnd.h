#pragma once
#include <QWidget>

namespace pv {

// The start-up splash: a borderless top-most window of 480 x 240 that closes itself after two
// seconds, or at once on the first key or mouse press anywhere in the program (that press is
// swallowed so it does not also act on the main window).
class CSplashWnd final : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kShowMilliseconds = 2000;

  explicit CSplashWnd(QWidget* mainWindow);
  ~CSplashWnd() override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void dismiss();

  QWidget* m_mainWindow;
  bool m_dismissed = false;
};

}  // namespace pv
