/*
 * Wraps a QFileDialog in save mode with a CSV filter and a csv default suffix, returning the first
 * selected path, or an empty string when the dialog was cancelled.
 */
#include "widgets/csv_save_dialog.h"

#include <QFileDialog>

namespace pv {

QString askCsvSavePath(QWidget* parent, const QString& caption, const QString& proposed) {
  QFileDialog dialog(parent, caption, proposed, QStringLiteral("CSV files (*.csv);;All files (*.*)"));
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setDefaultSuffix(QStringLiteral("csv"));
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  return dialog.selectedFiles().front();
}

}  // namespace pv
