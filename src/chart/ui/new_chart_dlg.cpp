/*
 * Dialog asking for chart symbols, either to replace the chart's symbol or to compare with. A
 * single search callback, stored through setChartSymbolSearch, decides whether each new dialog
 * offers a Search button. The found text replaces the box in change mode and is appended in
 * compare mode. accept keeps the dialog open while ParseSymbolList finds no symbol in the text.
 */
#include "chart/ui/new_chart_dlg.h"

#include "chart/chart_symbols.h"
#include "widgets/dialog_buttons.h"
#include "widgets/message_boxes.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace pv {
namespace {

// The function-local static holds one callback shared by every dialog, created on first use.
ChartSymbolSearch& symbolSearch() {
  static ChartSymbolSearch search;
  return search;
}

}  // namespace

void setChartSymbolSearch(ChartSymbolSearch search) { symbolSearch() = std::move(search); }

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
  // Change mode starts with the current symbol selected, so typing replaces it; compare mode
  // starts empty.
  if (!compare) m_edit->setText(current);
  m_edit->selectAll();
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(prompt);
  // An empty std::function tests false, so no Search button is added.
  if (symbolSearch()) {
    auto* row = new QHBoxLayout;
    row->addWidget(m_edit, 1);
    auto* search = new QPushButton(QStringLiteral("&Search..."), this);
    search->setObjectName(QStringLiteral("search"));
    // With autoDefault off, the Search button does not take over as the default button when it has
    // focus.
    search->setAutoDefault(false);
    connect(search, &QPushButton::clicked, this, [this, compare] {
      const std::string found = symbolSearch()(this);
      if (found.empty()) return;
      // A new symbol for the chart replaces the box; symbols to compare with add to it.
      m_edit->setText(QString::fromStdString(compare ? AppendSymbolText(text(), found) : found));
      // Moves the cursor to the end without selecting, so further typing appends.
      m_edit->end(false);
      m_edit->setFocus();
    });
    row->addWidget(search);
    layout->addLayout(row);
  } else {
    layout->addWidget(m_edit);
  }
  layout->addWidget(okCancelRow(this));
  m_edit->setFocus();
}

std::string CNewChartDlg::text() const { return m_edit->text().toStdString(); }

void CNewChartDlg::accept() {
  // With no valid symbol, the dialog stays open and focus returns to the box.
  if (ParseSymbolList(text()).empty()) {
    QMessageBox::information(
        this, appTitle(), QStringLiteral("Please enter at least one valid stock symbol (letters, digits, . - ^ =)."));
    m_edit->setFocus();
    return;
  }
  QDialog::accept();
}

}  // namespace pv
