// Pennyvale: the desktop program.
#include "app/app_icon.h"
#include "app/command_line.h"
#include "app/portfolio_app.h"
#include "platform/memory_tuning.h"

#include <QApplication>
#include <QFont>
#include <QStringList>

#include <cstdio>

int main(int argc, char** argv) {
  // Answered before Qt starts, so it works where there is no display.
  QStringList arguments;
  for (int i = 0; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
  if (const QString answer = pv::informationRequested(arguments); !answer.isEmpty()) {
    std::fputs(answer.toLocal8Bit().constData(), stdout);
    return 0;
  }
  pv::keepFreedMemoryInTheHeap();
  QApplication application(argc, argv);
  QApplication::setOrganizationName(QStringLiteral("Brindlecote"));
  QApplication::setApplicationName(QStringLiteral("Pennyvale"));
  QApplication::setApplicationVersion(QStringLiteral(PENNYVALE_VERSION));
  QApplication::setWindowIcon(pv::appIcon());
#ifdef Q_OS_WIN
  // Windows' own interface face, then the faces that stand in for it where it is missing (older
  // systems; Wine, which lists only the host's fonts by file); a family the system lacks would
  // otherwise fall back to a serif.
  const QStringList faces = {QStringLiteral("Segoe UI"), QStringLiteral("Tahoma"), QStringLiteral("Arial"),
                             QStringLiteral("DejaVu Sans"), QStringLiteral("Liberation Sans")};
  QFont font = QApplication::font();
  font.setFamilies(faces);
  font.setStyleHint(QFont::SansSerif);
  QApplication::setFont(font);
  // The menus, lists, tips and status bar keep sizes of their own from the system.
  for (const char* kind : {"QMenuBar", "QMenu", "QStatusBar", "QAbstractItemView", "QHeaderView", "QTipLabel",
                           "QMessageBoxLabel", "QComboMenuItem", "QDockWidgetTitle"}) {
    QFont own = QApplication::font(kind);
    own.setFamilies(faces);
    own.setStyleHint(QFont::SansSerif);
    QApplication::setFont(own, kind);
  }
#endif
  QGuiApplication::setDesktopFileName(QStringLiteral("com.brindlecote.Pennyvale"));
  pv::CPortfolioApp app;
  if (!app.start(QApplication::arguments())) return 0;
  const int status = QApplication::exec();
  app.exit();
  return status;
}
