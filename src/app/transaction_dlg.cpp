/*
 * Implements the dialog that creates or edits one transaction. The constructor builds the
 * controls, loads the transaction into them and then wires the signals. Changing the portfolio,
 * date or symbol refills the open-lot list; changing the type shows only the rows that type uses;
 * editing a number refreshes the summary. Each of these paths ends in updatePreview, which replays
 * a draft sale for this symbol. accept reads the fields into m_txn, assigns lots and validates,
 * and puts the old m_txn back on any failure.
 */
#include "app/transaction_dlg.h"

#include "accounting/sale_preview.h"
#include "accounting/ui/sale_preview_table.h"

#include "accounting/lot_choices.h"
#include "widgets/number_field.h"
#include "app/portfolio_picker.h"
#include "widgets/symbol_field.h"
#include "symbols/ui/symbol_suggest.h"
#include "accounting/transaction_layout.h"
#include "accounting/transaction_validation.h"
#include "model/datastore.h"
#include "model/number_format.h"
#include "model/record_codes.h"
#include "model/text_utils.h"
#include "platform/qt_text.h"
#include "widgets/dialog_buttons.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTreeWidget>

#include <cmath>
#include <set>

namespace pv {
namespace {

// Item data role on column 0 that holds the lot's transaction id; checks are mapped back to lots
// through it.
constexpr int kLotIdRole = Qt::UserRole;

QLineEdit* numberEdit(const char* name, QWidget* parent) {
  auto* edit = new QLineEdit(parent);
  edit->setObjectName(QString::fromLatin1(name));
  edit->setAlignment(Qt::AlignRight);
  return edit;
}

// The & in the text marks the mnemonic that moves focus to the buddy.
QLabel* fieldLabel(const char* text, QWidget* buddy, QWidget* parent) {
  auto* label = new QLabel(QString::fromUtf8(text), parent);
  label->setBuddy(buddy);
  label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  return label;
}

// True for types whose layout shows a list of lots to pick from.
bool sellsLots(TransactionType type) { return transactionLayout(type).lots != TransactionLayout::Lots::none; }

}  // namespace

CTransactionDlg::CTransactionDlg(DataStore& store, const Transaction& transaction, std::int64_t portfolioId, bool isNew,
                                 QWidget* parent)
    : QDialog(parent), m_store(store), m_txn(transaction), m_portfolioId(portfolioId), m_isNew(isNew) {
  setWindowTitle(isNew ? QStringLiteral("New Transaction") : QStringLiteral("Edit Transaction"));
  // loadFields fills the widgets that buildControls creates. The signals are connected only after
  // loading, so filling the fields triggers no handler.
  buildControls();
  loadFields();
  connect(m_portfolio, &QComboBox::currentIndexChanged, this, &CTransactionDlg::fillLots);
  connect(m_type, &QComboBox::currentIndexChanged, this, &CTransactionDlg::applyTypeLayout);
  connect(m_date, &QDateEdit::dateChanged, this, &CTransactionDlg::fillLots);
  // A new symbol changes both the company name and which lots are open.
  connect(m_symbol, &QLineEdit::textChanged, this, [this] {
    updateCompanyName();
    fillLots();
  });
  // updateSummary also refreshes the preview, so every number edit reaches it.
  for (QLineEdit* edit : {m_shares, m_price, m_fees, m_amount, m_ratio})
    connect(edit, &QLineEdit::textChanged, this, &CTransactionDlg::updateSummary);
  // The Acquired date can be edited only while its box is checked.
  connect(m_acquiredCheck, &QCheckBox::toggled, m_acquired, &QWidget::setEnabled);
  // itemChanged also fires while fillLots and checkChosenLots set check states; m_filling makes
  // lotCheckChanged ignore those.
  connect(m_lotList, &QTreeWidget::itemChanged, this, &CTransactionDlg::lotCheckChanged);
  connect(m_preview, &SalePreviewTable::lotsChosen, this, &CTransactionDlg::checkChosenLots);
  // Called by hand because the type was set before this connection existed. It also fills the lots
  // and the preview for the first time.
  applyTypeLayout();
  updateCompanyName();
  // With the symbol known, typing starts at Shares (or the type's first number when it has none).
  QWidget* focus = m_symbol;
  // With a blank symbol on a type that takes one, focus stays on Symbol. Otherwise it goes to the
  // first visible field among Shares, Amount, Split ratio and Note, or stays on Symbol if all four
  // are hidden.
  if (!m_txn.symbol.empty() || !m_symbol->isEnabled())
    for (QWidget* field : std::initializer_list<QWidget*>{m_shares, m_amount, m_ratio, m_note})
      if (!field->isHidden()) {
        focus = field;
        break;
      }
  focus->setFocus();
}

void CTransactionDlg::buildControls() {
  m_portfolio = new QComboBox(this);
  m_portfolio->setObjectName(QStringLiteral("portfolio"));
  m_type = new QComboBox(this);
  m_type->setObjectName(QStringLiteral("type"));
  m_date = makeDatePicker(this);
  m_date->setObjectName(QStringLiteral("date"));
  m_symbol = new QLineEdit(this);
  m_symbol->setObjectName(QStringLiteral("symbol"));
  m_company = new QLabel(this);
  m_company->setObjectName(QStringLiteral("companyName"));
  m_company->setMinimumWidth(160);
  SuggestOptions suggest;
  // Picking a suggestion shows its company name at once, without a store lookup.
  suggest.onPick = [this](const QString&, const QString& name) { m_company->setText(name); };
  suggest.maxSymbolLength = 12;
  attachSymbolSuggest(m_symbol, m_company, std::move(suggest));
  m_shares = numberEdit("shares", this);
  m_price = numberEdit("price", this);
  m_fees = numberEdit("fees", this);
  m_amount = numberEdit("amount", this);
  m_ratio = numberEdit("ratio", this);
  m_acquiredCheck = new QCheckBox(this);
  m_acquiredCheck->setObjectName(QStringLiteral("acquiredCheck"));
  m_acquired = makeDatePicker(this);
  m_acquired->setObjectName(QStringLiteral("acquired"));
  m_kind = new QComboBox(this);
  m_kind->setObjectName(QStringLiteral("kind"));
  m_note = new QLineEdit(this);
  m_note->setObjectName(QStringLiteral("note"));
  m_summary = new QLabel(this);
  m_summary->setObjectName(QStringLiteral("summary"));
  m_lotCaption = new QLabel(this);
  m_lotCaption->setObjectName(QStringLiteral("lotCaption"));
  m_lotList = new QTreeWidget(this);
  m_lotList->setObjectName(QStringLiteral("lots"));
  m_lotList->setRootIsDecorated(false);
  m_lotList->setColumnCount(4);
  m_lotList->setHeaderLabels({QStringLiteral("Acquired"), QStringLiteral("Shares"), QStringLiteral("Cost / Share"),
                              QStringLiteral("Cost")});
  // Widths of Acquired, Shares, Cost / Share and Cost, in that order.
  const int widths[] = {100, 84, 90, 96};
  for (int i = 0; i < 4; ++i) {
    m_lotList->setColumnWidth(i, widths[i]);
    // The numeric headers are right-aligned, matching the cells that fillLots adds.
    if (i > 0) m_lotList->headerItem()->setTextAlignment(i, Qt::AlignRight | Qt::AlignVCenter);
  }
  m_lotList->setMinimumHeight(120);
  m_lotCaption->setBuddy(m_lotList);
  m_previewCaption = new QLabel(QStringLiteral("What this sale would realize:"), this);
  m_preview = new SalePreviewTable(this);
  m_previewCaption->setBuddy(m_preview);
  m_hint = new QLabel(this);
  m_hint->setObjectName(QStringLiteral("hint"));
  m_hint->setWordWrap(true);
  m_buttons = okCancelRow(this);

  m_sharesLabel = fieldLabel("&Shares:", m_shares, this);
  m_priceLabel = fieldLabel("&Price:", m_price, this);
  m_feesLabel = fieldLabel("&Fees:", m_fees, this);
  m_amountLabel = fieldLabel("&Amount:", m_amount, this);
  m_ratioLabel = fieldLabel("Split &ratio:", m_ratio, this);
  m_acquiredLabel = fieldLabel("A&cquired:", m_acquiredCheck, this);
  m_kindLabel = fieldLabel("&Kind:", m_kind, this);

  auto* grid = new QGridLayout;
  grid->setColumnStretch(1, 1);
  grid->setColumnStretch(3, 1);
  // The label columns keep the width of their longest label so that switching types moves nothing.
  grid->setColumnMinimumWidth(0, fontMetrics().horizontalAdvance(QStringLiteral("Split ratio:")) + 4);
  grid->setColumnMinimumWidth(2, fontMetrics().horizontalAdvance(QStringLiteral("Reinvested:")) + 4);
  // Both field columns get at least 150 px and share the extra width equally.
  grid->setColumnMinimumWidth(1, 150);
  grid->setColumnMinimumWidth(3, 150);
  grid->addWidget(fieldLabel("P&ortfolio:", m_portfolio, this), 0, 0);
  grid->addWidget(m_portfolio, 0, 1, 1, 3);
  grid->addWidget(fieldLabel("&Type:", m_type, this), 1, 0);
  grid->addWidget(m_type, 1, 1);
  grid->addWidget(fieldLabel("&Date:", m_date, this), 1, 2);
  grid->addWidget(m_date, 1, 3);
  grid->addWidget(fieldLabel("S&ymbol:", m_symbol, this), 2, 0);
  grid->addWidget(m_symbol, 2, 1);
  grid->addWidget(m_company, 2, 2, 1, 2);
  grid->addWidget(m_sharesLabel, 3, 0);
  grid->addWidget(m_shares, 3, 1);
  grid->addWidget(m_priceLabel, 3, 2);
  grid->addWidget(m_price, 3, 3);
  grid->addWidget(m_feesLabel, 4, 0);
  grid->addWidget(m_fees, 4, 1);
  grid->addWidget(m_amountLabel, 4, 2);
  grid->addWidget(m_amount, 4, 3);
  // Split ratio, Acquired and Kind never show together: they share one row.
  grid->addWidget(m_ratioLabel, 5, 0);
  grid->addWidget(m_ratio, 5, 1);
  // Acquired and Kind are placed over Split ratio in the same cell; applyTypeLayout shows at most
  // one of the three.
  grid->addWidget(m_acquiredLabel, 5, 0);
  auto* acquiredRow = new QHBoxLayout;
  acquiredRow->addWidget(m_acquiredCheck);
  acquiredRow->addWidget(m_acquired, 1);
  grid->addLayout(acquiredRow, 5, 1);
  grid->addWidget(m_kindLabel, 5, 0);
  grid->addWidget(m_kind, 5, 1);
  grid->addWidget(fieldLabel("&Note:", m_note, this), 6, 0);
  grid->addWidget(m_note, 6, 1, 1, 3);
  grid->addWidget(m_summary, 7, 1, 1, 3);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(grid);
  layout->addWidget(m_lotCaption);
  layout->addWidget(m_lotList);
  layout->addWidget(m_previewCaption);
  layout->addWidget(m_preview);
  layout->addWidget(m_hint);
  layout->addWidget(m_buttons);
  // The fixed size constraint makes the dialog resize itself as applyTypeLayout hides and shows
  // rows.
  layout->setSizeConstraint(QLayout::SetFixedSize);
  setMinimumWidth(560);
  m_hint->setFixedWidth(540);

  // Tab order follows the rows; the lot list comes after the note.
  QWidget* const order[] = {m_portfolio, m_type,          m_date,     m_symbol, m_shares, m_price,   m_fees,   m_amount,
                            m_ratio,     m_acquiredCheck, m_acquired, m_kind,   m_note,   m_lotList, m_preview, m_buttons};
  // Chains each widget to the next; hidden widgets are skipped by Qt when tabbing.
  for (size_t i = 1; i < std::size(order); ++i) QWidget::setTabOrder(order[i - 1], order[i]);
}

void CTransactionDlg::loadFields() {
  // The combo's index i matches m_portfolios[i], and currentPortfolio relies on this.
  const std::vector<Node*> portfolios = portfoliosUnder(m_store.portfolios());
  int selected = 0;
  for (const Node* node : portfolios) {
    // selected is the index this item is about to get. An id that matches no portfolio leaves the
    // first one selected.
    if (node->id == m_portfolioId) selected = m_portfolio->count();
    m_portfolios.push_back(node->id);
    m_portfolio->addItem(pathBelowRoot(*node));
  }
  // -1 when there is no portfolio, so currentPortfolio returns null and no lots are listed.
  m_portfolio->setCurrentIndex(portfolios.empty() ? -1 : selected);
  // A saved transaction cannot be moved to another portfolio from here.
  m_portfolio->setEnabled(m_isNew);
  // The combo index equals the TransactionType code, which currentType casts back.
  for (int code = 0; code < kTransactionTypeCount; ++code)
    m_type->addItem(toQt(std::string(transactionTypeLabel(static_cast<TransactionType>(code)))));
  m_type->setCurrentIndex(static_cast<int>(m_txn.type));
  // The four distribution kinds are added in code order, so readFields can cast the index back.
  for (int code = 0; code < 4; ++code)
    m_kind->addItem(toQt(std::string(distributionLabel(static_cast<DistributionKind>(code)))));
  m_kind->setCurrentIndex(static_cast<int>(m_txn.dist));
  // A zero date counts as unset and becomes today. Acquired falls back to the transaction date,
  // then to today.
  m_date->setDate(toQDate(m_txn.date ? m_txn.date : todayDate()));
  m_acquiredCheck->setChecked(m_txn.basisDate != 0);
  m_acquired->setDate(toQDate(m_txn.basisDate ? m_txn.basisDate : m_txn.date ? m_txn.date : todayDate()));
  m_acquired->setEnabled(m_txn.basisDate != 0);
  m_symbol->setText(toQt(m_txn.symbol));
  m_note->setText(toQt(m_txn.note));
  m_chosenPicks = m_txn.lots;  // a saved specific-lot sale keeps its exact shares per lot
  m_shares->setText(fieldText(m_txn.shares, 8));
  m_price->setText(fieldText(m_txn.price, 6));
  m_ratio->setText(fieldText(m_txn.ratio, 6));
  m_fees->setText(fieldText(m_txn.fees, 4));
  m_amount->setText(fieldText(m_txn.amount, 4));
}

TransactionType CTransactionDlg::currentType() const {
  const int index = m_type->currentIndex();
  // An empty type combo reads as buy.
  return index >= 0 ? static_cast<TransactionType>(index) : TransactionType::buy;
}

Node* CTransactionDlg::currentPortfolio() const {
  const int index = m_portfolio->currentIndex();
  // Out of range, including the -1 of an empty combo, gives null.
  if (index < 0 || static_cast<size_t>(index) >= m_portfolios.size()) return nullptr;
  return m_store.findNode(m_portfolios[static_cast<size_t>(index)]);
}

void CTransactionDlg::applyTypeLayout() {
  const TransactionType type = currentType();
  const TransactionLayout& layout = transactionLayout(type);
  using Extra = TransactionLayout::Extra;
  m_symbol->setEnabled(symbolEnabled(type));
  m_sharesLabel->setVisible(layout.shares);
  m_shares->setVisible(layout.shares);
  m_priceLabel->setVisible(layout.price);
  m_price->setVisible(layout.price);
  m_feesLabel->setVisible(layout.fees);
  m_fees->setVisible(layout.fees);
  m_amountLabel->setVisible(layout.amountLabel != nullptr);
  m_amount->setVisible(layout.amountLabel != nullptr);
  // A leading & makes the label's first character its mnemonic.
  if (layout.amountLabel) m_amountLabel->setText(QString::fromUtf8(layout.amountLabel).prepend('&'));
  m_ratioLabel->setVisible(layout.extra == Extra::ratio);
  m_ratio->setVisible(layout.extra == Extra::ratio);
  m_acquiredLabel->setVisible(layout.extra == Extra::acquired);
  m_acquiredCheck->setVisible(layout.extra == Extra::acquired);
  m_acquired->setVisible(layout.extra == Extra::acquired);
  m_kindLabel->setVisible(layout.extra == Extra::kind);
  m_kind->setVisible(layout.extra == Extra::kind);
  const bool lots = layout.lots != TransactionLayout::Lots::none;
  m_lotCaption->setVisible(lots);
  m_lotList->setVisible(lots);
  // Only sell and buy-to-cover realize a gain, so only they show the preview.
  const bool realizes = type == TransactionType::sell || type == TransactionType::buytocover;
  m_previewCaption->setVisible(realizes);
  m_preview->setVisible(realizes);
  m_previewCaption->setText(type == TransactionType::buytocover ? QStringLiteral("What this cover would realize:")
                                                                 : QStringLiteral("What this sale would realize:"));
  m_lotCaption->setText(layout.lots == TransactionLayout::Lots::shortLots
                            ? QStringLiteral("Short lots to cover (check none to use the portfolio's lot method):")
                            : QStringLiteral("Lots to sell (check none to use the portfolio's lot method):"));
  m_hint->setText(QString::fromUtf8(layout.hint));
  // The lot list depends on the type (long lots, short lots or none), so it is refilled, followed
  // by the summary and preview.
  fillLots();
  updateSummary();
}

void CTransactionDlg::fillLots() {
  std::set<std::int64_t> checked;
  // On the first fill, the checks come from the saved lot picks. After that they carry over from
  // the list as the user left it, matched by lot id, so changing the date keeps the checks on lots
  // that are still open.
  if (m_lotList->topLevelItemCount() == 0 && m_lots.empty()) {
    for (const LotPick& pick : m_txn.lots) checked.insert(pick.lot);
  } else {
    for (int i = 0; i < m_lotList->topLevelItemCount(); ++i) {
      const QTreeWidgetItem* item = m_lotList->topLevelItem(i);
      if (item->checkState(0) == Qt::Checked) checked.insert(item->data(0, kLotIdRole).toLongLong());
    }
  }
  // Stops lotCheckChanged from prefilling Shares while items are added with their check states.
  m_filling = true;
  m_lotList->clear();
  m_lots.clear();
  m_available.clear();
  const TransactionType type = currentType();
  const Node* portfolio = currentPortfolio();
  const std::string symbol = normalizeSymbol(fromQt(m_symbol->text()));
  if (sellsLots(type) && portfolio && !symbol.empty()) {
    m_lots = openLotsOn(*portfolio, m_isNew ? 0 : m_txn.id, fromQDate(m_date->date()), symbol,
                        type == TransactionType::buytocover);
    for (const Lot& lot : m_lots) {
      // Short lots can carry negative shares and cost, so the list shows magnitudes. Cost per
      // share divides the signed values, so -10 shares at -1500 cost shows 150. Near-zero shares
      // show 0 rather than dividing.
      const double shares = std::fabs(lot.shares);
      const double perShare = shares <= 1e-12 ? 0.0 : lot.cost / lot.shares;
      auto* item = new QTreeWidgetItem(m_lotList, QStringList{toQt(formatDate(lot.date)), toQt(formatShares(shares)),
                                                              toQt(formatPrice(perShare)),
                                                              toQt(formatMoney(std::fabs(lot.cost)))});
      for (int column = 1; column < 4; ++column) item->setTextAlignment(column, Qt::AlignRight | Qt::AlignVCenter);
      item->setData(0, kLotIdRole, static_cast<qlonglong>(lot.txnId));
      item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
      item->setCheckState(0, checked.count(lot.txnId) ? Qt::Checked : Qt::Unchecked);
      // Open shares per lot id. lotCheckChanged sums them for the checked lots, and assignLots
      // sums all of them as the shares held.
      m_available[lot.txnId] = shares;
    }
  }
  m_filling = false;
  updatePreview();
}

void CTransactionDlg::lotCheckChanged() {
  if (m_filling) return;
  double total = 0;
  for (int i = 0; i < m_lotList->topLevelItemCount(); ++i) {
    const QTreeWidgetItem* item = m_lotList->topLevelItem(i);
    if (item->checkState(0) == Qt::Checked) total += m_available[item->data(0, kLotIdRole).toLongLong()];
  }
  // Prefills Shares with the checked total only when Shares is not positive. For example, checking
  // lots of 40 and 60 with Shares blank writes 100; a typed value is left alone.
  if (total > 0 && !(fieldValue(m_shares) > 0)) m_shares->setText(toQt(formatTrimmed(total, 8)));
  updatePreview();
}

void CTransactionDlg::updateSummary() {
  const TransactionType type = currentType();
  m_summary->setText(toQt(transactionSummary(type, fieldValue(m_shares), fieldValue(m_price), fieldValue(m_fees),
                                             fieldValue(m_amount))));
  updatePreview();
}

std::set<std::int64_t> CTransactionDlg::checkedLots() const {
  std::set<std::int64_t> checked;
  for (int i = 0; i < m_lotList->topLevelItemCount(); ++i) {
    const QTreeWidgetItem* item = m_lotList->topLevelItem(i);
    if (item->checkState(0) == Qt::Checked) checked.insert(item->data(0, kLotIdRole).toLongLong());
  }
  return checked;
}

// Recomputed on every change of the fields or the checks: a replay of this symbol alone.
void CTransactionDlg::updatePreview() {
  // Does nothing when the preview is null or hidden, that is, for types that realize nothing.
  if (!m_preview || m_preview->isHidden()) return;
  const Node* portfolio = currentPortfolio();
  SaleDraft draft;
  draft.symbol = normalizeSymbol(fromQt(m_symbol->text()));
  draft.type = currentType();
  draft.date = fromQDate(m_date->date());
  draft.shares = fieldValue(m_shares);
  draft.price = fieldValue(m_price);
  draft.fees = fieldValue(m_fees);
  draft.replacesId = m_isNew ? 0 : m_txn.id;
  // Needs a portfolio, a symbol, positive shares and at least one open lot; otherwise the preview
  // is cleared.
  if (!portfolio || draft.symbol.empty() || !(draft.shares > 0) || m_lots.empty()) {
    m_preview->clearPreview();
    return;
  }
  double unassigned = 0;
  // Picks follow the current checks, with m_chosenPicks supplying per-lot shares chosen earlier. A
  // shortfall is shown here but refused only in assignLots.
  draft.picks = pickCheckedLots(m_lots, checkedLots(), draft.shares, m_chosenPicks, unassigned);
  m_preview->showPreview(previewSale(*portfolio, draft));
}

void CTransactionDlg::checkChosenLots(const std::vector<LotPick>& picks) {
  std::set<std::int64_t> chosen;
  for (const LotPick& pick : picks) chosen.insert(pick.lot);
  // The checks are set with m_filling on, so lotCheckChanged does not prefill Shares from them.
  m_filling = true;
  for (int i = 0; i < m_lotList->topLevelItemCount(); ++i) {
    QTreeWidgetItem* item = m_lotList->topLevelItem(i);
    item->setCheckState(0, chosen.count(item->data(0, kLotIdRole).toLongLong()) ? Qt::Checked : Qt::Unchecked);
  }
  m_filling = false;
  // The exact per-lot shares from the preview are kept, so later previews and assignLots use them.
  m_chosenPicks = picks;
  updatePreview();
}

void CTransactionDlg::updateCompanyName() { m_company->setText(companyNameFor(m_store, m_symbol->text())); }

bool CTransactionDlg::readFields() {
  const TransactionType type = currentType();
  const TransactionLayout& layout = transactionLayout(type);
  Transaction t = m_txn;
  t.type = type;
  t.date = fromQDate(m_date->date());
  const QString symbolText = m_symbol->text().trimmed();
  // Types that take no symbol save an empty one.
  t.symbol = symbolEnabled(type) ? normalizeSymbol(fromQt(symbolText)) : std::string();
  // Refuses text that normalizes to nothing; empty text passes this check.
  if (symbolEnabled(type) && !symbolText.isEmpty() && t.symbol.empty()) {
    warnUser(this, QStringLiteral("The symbol is not valid."));
    m_symbol->setFocus();
    return false;
  }
  // Fields the type hides are saved as 0, so values typed under another type do not carry over.
  t.shares = layout.shares ? fieldValue(m_shares) : 0;
  t.price = hasPrice(type) ? fieldValue(m_price) : 0;
  t.fees = layout.fees ? fieldValue(m_fees) : 0;
  t.amount = readsAmount(type) ? fieldValue(m_amount) : 0;
  t.ratio = type == TransactionType::split ? fieldValue(m_ratio) : 0;
  // max with 0 turns the -1 of an empty kind combo into the first kind.
  t.dist = static_cast<DistributionKind>(std::max(0, m_kind->currentIndex()));
  // The acquisition date is kept only for sharesin with the box checked; otherwise it is 0.
  t.basisDate = type == TransactionType::sharesin && m_acquiredCheck->isChecked() ? fromQDate(m_acquired->date()) : 0;
  if (type == TransactionType::reinvest) {
    // Fills a missing amount or price from the other two. For example, 4 shares at 25 with no
    // amount gives 100, and 100 for 4 shares with no price gives 25.
    if (t.amount <= 0) t.amount = t.shares * t.price;
    if (t.price <= 0 && t.shares > 0) t.price = t.amount / t.shares;
  }
  t.note = trimText(fromQt(m_note->text()));
  // Lot picks are rebuilt by assignLots from the current checks.
  t.lots.clear();
  // m_txn is replaced before assignLots runs, because assignLots reads the new type and shares
  // from it; accept restores the old value if anything fails.
  m_txn = std::move(t);
  return true;
}

bool CTransactionDlg::assignLots() {
  const TransactionType type = m_txn.type;
  // Types without a lot list need no picks and skip both checks below.
  if (!sellsLots(type)) return true;
  const bool covering = type == TransactionType::buytocover;
  const std::set<std::int64_t> checked = checkedLots();
  double unassigned = 0;
  // unassigned receives the shares that the checked lots cannot cover.
  m_txn.lots = pickCheckedLots(m_lots, checked, m_txn.shares, m_chosenPicks, unassigned);
  // Only a checked selection that falls short by more than 1e-6 shares is refused. With nothing
  // checked, the portfolio's lot method decides.
  if (!checked.empty() && unassigned > 1e-6) {
    warnUser(this, covering ? QStringLiteral("The checked short lots hold fewer shares than you are covering. Check more lots or none.")
                            : QStringLiteral("The checked lots hold fewer shares than you are selling. Check more lots or none."));
    return false;
  }
  double held = 0;
  // Total open shares over all lots listed for this symbol, date and portfolio.
  for (const auto& [lot, shares] : m_available) held += shares;
  // Entering more than is held only asks. For example, holding 50 and selling 60 shows the
  // question, and Yes saves anyway. With no lots listed, held is 0 and any positive entry asks.
  if (m_txn.shares > held + 1e-6) {
    const QString question =
        covering ? QStringLiteral("The portfolio is short %1 shares of %2 on this date, fewer than the %3 you entered.\n\nSave anyway?")
                 : QStringLiteral("The portfolio holds %1 shares of %2 on this date, fewer than the %3 you entered.\n"
                                  "(To sell shares you don't own, use Sell Short.)\n\nSave anyway?");
    const auto answer = QMessageBox::question(
        this, appTitle(), question.arg(toQt(formatShares(held)), toQt(m_txn.symbol), toQt(formatShares(m_txn.shares))),
        QMessageBox::Yes | QMessageBox::No);
    if (answer != QMessageBox::Yes) return false;
  }
  return true;
}

void CTransactionDlg::accept() {
  const Transaction before = m_txn;
  // If reading or lot assignment fails, m_txn goes back to what was loaded, so a retry starts from
  // the same transaction.
  if (!readFields() || !assignLots()) {
    m_txn = before;
    return;
  }
  const std::string error = validateTransaction(m_txn);
  if (!error.empty()) {
    warnUser(this, toQt(error));
    m_txn = before;
    return;
  }
  // Stores the company name shown beside the symbol.
  if (!m_txn.symbol.empty() && !m_company->text().isEmpty()) m_store.setName(m_txn.symbol, fromQt(m_company->text()));
  // Records the chosen portfolio for the caller. The combo is disabled for edits, so there it
  // stays the one the dialog opened with.
  if (const Node* portfolio = currentPortfolio()) m_portfolioId = portfolio->id;
  QDialog::accept();
}

}  // namespace pv
