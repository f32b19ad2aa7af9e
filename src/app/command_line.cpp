#include "app/command_line.h"

namespace pv {

bool wantsNoSplash(const QStringList& arguments) {
  for (const QString& argument : arguments) {
    if (argument.size() < 2 || (argument[0] != '/' && argument[0] != '-')) continue;
    if (argument.mid(1).compare(QLatin1String("nosplash"), Qt::CaseInsensitive) == 0) return true;
  }
  return false;
}

}  // namespace pv
