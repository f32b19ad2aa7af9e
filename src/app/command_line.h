#pragma once
#include <QStringList>

namespace pv {

// True when an argument is "nosplash" after "/" or "-", in any case.
bool wantsNoSplash(const QStringList& arguments);

}  // namespace pv
