#pragma once
#include "model/status.h"

#include <QString>

class QWidget;

namespace pv {

// The title of every message box the program shows.
inline QString appTitle() { return QStringLiteral("Pennyvale"); }

// A warning box: an entry that cannot be taken; the dialog stays open.
void warnUser(QWidget* parent, const QString& text);

// A failed operation in a box whose icon follows the kind of failure: the system refusing a read
// or write is an error, content that cannot be used a warning.
void showFailure(QWidget* parent, const Status& status);

}  // namespace pv
