#pragma once

class QDialog;
class QDialogButtonBox;

namespace pv {

// The OK / Cancel row of a dialog, wired to its accept() and reject(); the caller lays it out.
QDialogButtonBox* okCancelRow(QDialog* dialog);

}  // namespace pv
