// Pennyvale: the desktop program.
#include "app/app_icon.h"
#include "app/command_line.h"
#include "app/portfolio_app.h"
#include "platform/memory_tuning.h"

#include <QApplication>
#include <QFont>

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
  QFont font = QApplication::font();
  font.setFamilies({QStringLiteral("Segoe UI"), QStringLiteral("Tahoma"), QStringLiteral("Arial"),
                    QStringLiteral("DejaVu Sans"), QStringLiteral("Liberation Sans")});
  font.setStyleHint(QFont::SansSerif);
  QApplication::setFont(font);
#endif
  QGuiApplication::setDesktopFileName(QStringLiteral("com.brindlecote.Pennyvale"));
  pv::CPortfolioApp app;
  if (!app.start(QApplication::arguments())) return 0;
  const int status = QApplication::exec();
  app.exit();
  return status;
}
