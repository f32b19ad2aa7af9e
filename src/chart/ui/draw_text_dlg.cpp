/*
 * Builds the modal note editor: a plain-text box seeded with the note, a prompt label tied to it,
 * and an OK/Cancel row. text() reads the box back as a std::string after exec() returns.
 */
#include "chart/ui/draw_text_dlg.h"

#include "widgets/dialog_buttons.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace pv {

// Tab moves focus rather than inserting a tab, and all the text starts selected, so typing
// replaces the old note.
CDrawTextDlg::CDrawTextDlg(const std::string& text, QWidget* parent)
    : QDialog(parent), m_edit(new QPlainTextEdit(this)) {
  setWindowTitle(QStringLiteral("Text Note"));
  m_edit->setObjectName(QStringLiteral("noteEdit"));
  m_edit->setPlainText(QString::fromStdString(text));
  m_edit->setTabChangesFocus(true);
  m_edit->setMinimumSize(320, 120);
  auto* prompt = new QLabel(QStringLiteral("Note text (Enter starts a new line; empty removes the note):"), this);
  prompt->setBuddy(m_edit);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(prompt);
  layout->addWidget(m_edit);
  layout->addWidget(okCancelRow(this));
  m_edit->selectAll();
  m_edit->setFocus();
}

std::string CDrawTextDlg::text() const { return m_edit->toPlainText().toStdString(); }

}  // namespace pv
