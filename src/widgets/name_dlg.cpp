/*
 * Builds a prompt over an editable combo box and checks the entry when OK is pressed; accept keeps
 * the dialog open with a warning until the text passes the rule of the current mode.
 */
#include "widgets/name_dlg.h"

#include "model/text_utils.h"
#include "platform/qt_text.h"
#include "widgets/dialog_buttons.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QVBoxLayout>

namespace pv {

CNameDlg::CNameDlg(const QString& title, const QString& prompt, const QString& proposed, QWidget* parent)
    : QDialog(parent), m_combo(new QComboBox(this)) {
  setWindowTitle(title);
  auto* label = new QLabel(prompt, this);
  m_combo->setEditable(true);
  // With NoInsert, Enter in the edit does not add the typed text to the drop-down list.
  m_combo->setInsertPolicy(QComboBox::NoInsert);
  m_combo->setMinimumWidth(320);
  m_combo->setEditText(proposed);
  m_combo->lineEdit()->selectAll();
  label->setBuddy(m_combo);
  auto* buttons = okCancelRow(this);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(label);
  layout->addWidget(m_combo);
  layout->addWidget(buttons);
  // A fixed height equal to the size hint means the dialog can only grow wider.
  setFixedHeight(sizeHint().height());
}

void CNameDlg::setEntries(const QStringList& entries) {
  // The typed text survives clear() and addItems(), which would otherwise replace it with the
  // first entry.
  const QString current = m_combo->currentText();
  m_entries = entries;
  m_combo->clear();
  m_combo->addItems(entries);
  m_combo->setEditText(current);
  m_combo->lineEdit()->selectAll();
}

QString CNameDlg::text() const { return toQt(trimText(fromQt(m_combo->currentText()))); }

void CNameDlg::accept() {
  const QString entered = text();
  // Pick mode compares the trimmed text with the entries exactly and case-sensitively.
  if (m_mode == Mode::pick && !m_entries.contains(entered)) {
    QMessageBox::warning(this, QStringLiteral("Pennyvale"), QStringLiteral("Pick one of the entries in the list."));
    return;
  }
  if (m_mode == Mode::name && entered.isEmpty() && !m_allowEmpty) {
    QMessageBox::warning(this, QStringLiteral("Pennyvale"), QStringLiteral("Enter a name."));
    return;
  }
  QDialog::accept();
}

}  // namespace pv
