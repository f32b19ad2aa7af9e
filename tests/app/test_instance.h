#pragma once
#include <QCoreApplication>
#include <QString>

// A single-instance name of this test process alone, so tests running side by side (and a
// Pennyvale the developer has open) never take each other for the running program.
inline QString testInstanceName() {
  return QStringLiteral("pennyvale-test-%1").arg(QCoreApplication::applicationPid());
}
