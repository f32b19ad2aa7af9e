// Pennyvale: the desktop program.
#include "app/app_icon.h"
#include "app/portfolio_app.h"
#include "platform/memory_tuning.h"

#include <QApplication>

int main(int argc, char** argv) {
  pv::keepFreedMemoryInTheHeap();
  QApplication application(argc, argv);
  QApplication::setOrganizationName(QStringLiteral("Brindlecote"));
  QApplication::setApplicationName(QStringLiteral("Pennyvale"));
  QApplication::setApplicationVersion(QStringLiteral(PENNYVALE_VERSION));
  QApplication::setWindowIcon(pv::appIcon());
  pv::CPortfolioApp app;
  if (!app.start(QApplication::arguments())) return 0;
  const int status = QApplication::exec();
  app.exit();
  return status;
}
