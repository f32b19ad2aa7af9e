#include "widgets/save_dialog.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QStandardPaths>

namespace pv {
namespace {

// Kept for the run only: the UI thread is the only one that saves through a dialog.
QString& lastFolder() {
  static QString folder;
  return folder;
}

}  // namespace

QString saveFolder() {
  if (!lastFolder().isEmpty() && QFileInfo(lastFolder()).isDir()) return lastFolder();
  // Without a documents folder (a bare Linux account) the home folder is the next best place,
  // never the folder the program happened to be started from.
  const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  return !documents.isEmpty() && QFileInfo(documents).isDir() ? documents : QDir::homePath();
}

QString askSavePath(QWidget* parent, const QString& caption, const QString& proposedName, const QString& filter,
                    const QString& suffix) {
  QFileDialog dialog(parent, caption, QDir(saveFolder()).filePath(proposedName), filter);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setDefaultSuffix(suffix);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  const QString path = dialog.selectedFiles().front();
  lastFolder() = QFileInfo(path).absolutePath();
  return path;
}

QString askCsvSavePath(QWidget* parent, const QString& caption, const QString& proposedName) {
  return askSavePath(parent, caption, proposedName, QStringLiteral("CSV files (*.csv);;All files (*.*)"),
                     QStringLiteral("csv"));
}

}  // namespace pv
