/*
 * A modal dialog edits a portfolio node. The constructor fills the fields from the node. accept
 * validates the fields and copies them back only on OK, so Cancel leaves the node untouched. An
 * empty name keeps the dialog open.
 */
#include "app/portfolio_dlg.h"

#include "widgets/number_field.h"
#include "model/record_codes.h"
#include "model/records.h"
#include "model/text_utils.h"
#include "platform/qt_text.h"
#include "widgets/dialog_buttons.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace pv {

CPortfolioDlg::CPortfolioDlg(Node& portfolio, QWidget* parent)
    : QDialog(parent),
      m_node(portfolio),
      m_name(new QLineEdit(toQt(portfolio.name), this)),
      m_currency(new QLineEdit(toQt(portfolio.currency), this)),
      m_costMethod(new QComboBox(this)),
      m_lotMethod(new QComboBox(this)),
      m_trackCash(new QCheckBox(QStringLiteral("Track cash (deposits, withdrawals, proceeds, dividends) and show a Cash row"), this)) {
  setWindowTitle(QStringLiteral("Portfolio Properties"));
  m_name->setObjectName(QStringLiteral("name"));
  m_currency->setObjectName(QStringLiteral("currency"));
  m_costMethod->setObjectName(QStringLiteral("costMethod"));
  m_lotMethod->setObjectName(QStringLiteral("lotMethod"));
  m_trackCash->setObjectName(QStringLiteral("trackCash"));
  // Row 0 means lots and row 1 means average; accept maps the rows back the same way, so the order
  // must not change.
  m_costMethod->addItems({QStringLiteral("Lots (each purchase is a lot)"), QStringLiteral("Average cost")});
  m_costMethod->setCurrentIndex(portfolio.costMethod == CostMethod::average ? 1 : 0);
  // Codes 0 to 3 are added in enum order, so a row index equals the LotMethod value; the lines
  // that set and read the index both rely on this.
  for (int code = 0; code < 4; ++code) m_lotMethod->addItem(toQt(std::string(lotMethodLabel(static_cast<LotMethod>(code)))));
  m_lotMethod->setCurrentIndex(static_cast<int>(portfolio.lotMethod));
  m_trackCash->setChecked(portfolio.trackCash);
  auto* form = new QFormLayout;
  form->addRow(QStringLiteral("&Name:"), m_name);
  form->addRow(QStringLiteral("&Currency:"), m_currency);
  form->addRow(QStringLiteral("Cost &basis shown:"), m_costMethod);
  form->addRow(QStringLiteral("&Sell lots:"), m_lotMethod);
  // The count is taken once, when the dialog opens.
  auto* count = new QLabel(
      QStringLiteral("%1 transactions. Both cost bases are always computed; the one chosen here is shown in the list and the tree.")
          .arg(portfolio.transactions.size()),
      this);
  count->setWordWrap(true);
  auto* buttons = okCancelRow(this);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(m_trackCash);
  layout->addWidget(count);
  layout->addWidget(buttons);
  setMinimumWidth(480);
  // The name starts selected, so typing replaces it.
  m_name->setFocus();
  m_name->selectAll();
}

void CPortfolioDlg::accept() {
  const std::string name = trimText(fromQt(m_name->text()));
  // A name of only spaces is rejected; focus returns to the field and the dialog stays open.
  if (name.empty()) {
    warnUser(this, QStringLiteral("Enter a name."));
    m_name->setFocus();
    return;
  }
  // Trimmed and upper-cased, so " eur " becomes "EUR"; an empty entry becomes "USD" below.
  std::string currency = upperAscii(trimText(fromQt(m_currency->text())));
  m_node.name = name;
  m_node.currency = currency.empty() ? "USD" : currency;
  m_node.costMethod = m_costMethod->currentIndex() == 1 ? CostMethod::average : CostMethod::lots;
  // An index of -1 (no row selected) falls back to fifo.
  m_node.lotMethod = m_lotMethod->currentIndex() >= 0 ? static_cast<LotMethod>(m_lotMethod->currentIndex()) : LotMethod::fifo;
  m_node.trackCash = m_trackCash->isChecked();
  // The node is written before the base accept closes the dialog with Accepted.
  QDialog::accept();
}

}  // namespace pv
