/*
 * Shows a 480 x 240 splash centred on the main window's screen, or on the primary screen when
 * there is no main window. It is painted with a gradient, the app mark and three lines of text. An
 * application-wide event filter sends the first key or mouse press to dismiss, and a single-shot
 * timer does the same after kShowMilliseconds. dismiss acts only once: it closes the window, which
 * then deletes itself, and repaints the main window.
 */
#include "app/splash_wnd.h"

#include "app/app_icon.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLinearGradient>
#include <QPainter>
#include <QScreen>
#include <QTimer>

namespace pv {

CSplashWnd::CSplashWnd(QWidget* mainWindow)
    : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      m_mainWindow(mainWindow) {
  // The window deletes itself when closed, so the creator must not delete it or use the pointer
  // after it closes.
  setAttribute(Qt::WA_DeleteOnClose);
  setFixedSize(480, 240);  // logical pixels: Qt scales them with the screen
  if (QScreen* screen = mainWindow ? mainWindow->screen() : QGuiApplication::primaryScreen())
    move(screen->availableGeometry().center() - rect().center());
  // Installed on the application object, so presses aimed at any window pass through this filter
  // first.
  qApp->installEventFilter(this);
  // The timer is tied to this object and so cannot fire after the splash is gone.
  QTimer::singleShot(kShowMilliseconds, this, &CSplashWnd::dismiss);
}

CSplashWnd::~CSplashWnd() { qApp->removeEventFilter(this); }

void CSplashWnd::dismiss() {
  // The timer and a press can both reach dismiss; the flag makes the second call do nothing.
  if (m_dismissed) return;
  m_dismissed = true;
  // Removed at once rather than in the destructor, so presses made after closing reach the program
  // normally.
  qApp->removeEventFilter(this);
  close();
  // Repaints the area the splash covered.
  if (m_mainWindow) m_mainWindow->update();
}

bool CSplashWnd::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::MouseButtonPress:
    case QEvent::NonClientAreaMouseButtonPress:
      dismiss();
      // Returning true consumes the press, so the program does not act on it.
      return true;
    default:
      return QWidget::eventFilter(watched, event);
  }
}

void CSplashWnd::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  QLinearGradient background(0, 0, width(), height());
  background.setColorAt(0, QColor(0x12, 0x3B, 0x2C));
  background.setColorAt(1, QColor(0x1F, 0x6F, 0x43));
  p.fillRect(rect(), background);
  p.setPen(QColor(255, 255, 255, 40));
  p.drawRect(rect().adjusted(0, 0, -1, -1));

  const int mark = 96;
  // The 96 px mark is centred vertically, raised 10 px, and rendered at the device pixel ratio.
  p.drawPixmap(36, (height() - mark) / 2 - 10, appMark(mark, devicePixelRatioF()));

  QFont title = font();
  title.setPointSizeF(30);
  title.setWeight(QFont::DemiBold);
  p.setFont(title);
  p.setPen(Qt::white);
  p.drawText(QRect(150, 62, width() - 170, 56), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Pennyvale"));

  QFont line = font();
  line.setPointSizeF(11);
  p.setFont(line);
  p.setPen(QColor(0xD8, 0xEE, 0xE0));
  p.drawText(QRect(152, 118, width() - 170, 24), Qt::AlignLeft | Qt::AlignVCenter,
             QStringLiteral("Portfolios, lots and gains, to the cent"));
  p.setPen(QColor(0xA8, 0xCC, 0xB6));
  p.drawText(QRect(152, height() - 44, width() - 170, 20), Qt::AlignLeft | Qt::AlignVCenter,
             QStringLiteral("Version " PENNYVALE_VERSION));
}

}  // namespace pv
