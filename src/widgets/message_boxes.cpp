/*
 * Shows message boxes titled with appTitle(): a plain warning, or, for a Status, a box whose icon
 * follows its kind.
 */
#include "widgets/message_boxes.h"

#include "platform/qt_text.h"

#include <QMessageBox>

namespace pv {

void warnUser(QWidget* parent, const QString& text) { QMessageBox::warning(parent, appTitle(), text); }

void showFailure(QWidget* parent, const Status& status) {
  const QString text = toQt(status.text);
  switch (status.kind) {
    // ok shows nothing, so a caller may pass any result through without checking it first.
    case StatusKind::ok: return;
    case StatusKind::ioError: QMessageBox::critical(parent, appTitle(), text); return;
    case StatusKind::cancelled: QMessageBox::information(parent, appTitle(), text); return;
    case StatusKind::badInput:
    case StatusKind::network:
    case StatusKind::service: QMessageBox::warning(parent, appTitle(), text); return;
  }
}

}  // namespace pv
