#pragma once
#include <QString>

class QWidget;

namespace pv {

// The save dialog of every file the program writes: the proposed name in the user's documents
// folder, or in the folder of the last file chosen here; the filter; the suffix added to a name
// typed without one; a question before a file is replaced. Empty when cancelled.
QString askSavePath(QWidget* parent, const QString& caption, const QString& proposedName, const QString& filter,
                    const QString& suffix);

// The save dialog of every CSV export.
QString askCsvSavePath(QWidget* parent, const QString& caption, const QString& proposedName);

// The folder the next save dialog opens in.
QString saveFolder();

}  // namespace pv
