#include "chart/ui/new_chart_dlg.h"

#include "chart/chart_symbols.h"
#include "widgets/dialog_buttons.h"
#include "widgets/message_boxes.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QVBoxLayout>

namespace pv {

CNewChartDlg::CNewChartDlg(Mode mode, const std::string& symbol, QWidget* parent)
    : QDialog(parent), m_edit(new QLineEdit(this)) {
  const QString current = QString::fromStdString(symbol);
  const bool compare = mode == Mode::compare;
  setWindowTitle(compare ? QStringLiteral("Compare With") : QStringLiteral("Change Symbol"));
  auto* prompt =
      new QLabel(compare ? QStringLiteral("Compare ") + current + QStringLiteral(" with (e.g. ^GSPC, QQQ, DELL):")
                         : QStringLiteral("Show this chart for symbol (more symbols open new charts):"),
                 this);
  prompt->setBuddy(m_edit);
  if (!compare) m_edit->setText(current);
  m_edit->selectAll();
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(prompt);
  layout->addWidget(m_edit);
  layout->addWidget(okCancelRow(this));
  m_edit->setFocus();
}

std::string CNewChartDlg::text() const { return m_edit->text().toStdString(); }

void CNewChartDlg::accept() {
  if (ParseSymbolList(text()).empty()) {
    QMessageBox::information(
        this, appTitle(), QStringLiteral("Please enter at least one valid stock symbol (letters, digits, . - ^ =)."));
    m_edit->setFocus();
    return;
  }
  QDialog::accept();
}

}  // namespace pv
