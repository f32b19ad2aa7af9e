/*
 * Declares the modal dialog that edits one Transaction held by value in m_txn, with the id of its
 * target portfolio held beside it. enterNewTransaction and editStoredTransaction in
 * transaction_entry.cpp construct it, run exec(), and on Accepted read the two result accessors
 * before the dialog goes out of scope.
 */
#pragma once
#include "accounting/position.h"
#include "model/records.h"

#include <QDialog>

#include <cstdint>
#include <map>
#include <set>
#include <vector>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QDialogButtonBox;
class QLabel;
class QLineEdit;
class QTreeWidget;
class QTreeWidgetItem;

namespace pv {

class DataStore;
class SalePreviewTable;

// One transaction, new or edited. Works on a copy; the caller stores resultTransaction() after OK in the
// portfolio resultPortfolio() names.
class CTransactionDlg final : public QDialog {
  Q_OBJECT

 public:
  // isNew is true from enterNewTransaction. It is false from editStoredTransaction, which passes
  // the id of the portfolio that already holds the transaction.
  CTransactionDlg(DataStore& store, const Transaction& transaction, std::int64_t portfolioId, bool isNew,
                  QWidget* parent = nullptr);

  // The reference lives only as long as the dialog, so enterNewTransaction copies it into a local
  // before setting the stored id.
  const Transaction& resultTransaction() const { return m_txn; }
  // enterNewTransaction looks this id up in the store and returns nothing unless it names an
  // existing node of kind portfolio. editStoredTransaction does not read it.
  std::int64_t resultPortfolio() const { return m_portfolioId; }

  void accept() override;

 private:
  void buildControls();
  void loadFields();
  TransactionType currentType() const;
  Node* currentPortfolio() const;
  void applyTypeLayout();
  void fillLots();
  void updateSummary();
  void updateCompanyName();
  void lotCheckChanged();
  void updatePreview();
  void checkChosenLots(const std::vector<LotPick>& picks);
  std::set<std::int64_t> checkedLots() const;
  bool readFields();
  bool assignLots();

  DataStore& m_store;
  // The working copy that resultTransaction() hands back. The caller's Transaction is never
  // touched.
  Transaction m_txn;
  std::int64_t m_portfolioId;
  bool m_isNew;
  std::vector<std::int64_t> m_portfolios;
  std::map<std::int64_t, double> m_available;
  std::vector<Lot> m_lots;
  std::vector<LotPick> m_chosenPicks;  // what a method row of the preview checked
  bool m_filling = false;

  QComboBox* m_portfolio = nullptr;
  QComboBox* m_type = nullptr;
  QDateEdit* m_date = nullptr;
  QLineEdit* m_symbol = nullptr;
  QLabel* m_company = nullptr;
  QLabel* m_sharesLabel = nullptr;
  QLineEdit* m_shares = nullptr;
  QLabel* m_priceLabel = nullptr;
  QLineEdit* m_price = nullptr;
  QLabel* m_feesLabel = nullptr;
  QLineEdit* m_fees = nullptr;
  QLabel* m_amountLabel = nullptr;
  QLineEdit* m_amount = nullptr;
  QLabel* m_ratioLabel = nullptr;
  QLineEdit* m_ratio = nullptr;
  QLabel* m_acquiredLabel = nullptr;
  QCheckBox* m_acquiredCheck = nullptr;
  QDateEdit* m_acquired = nullptr;
  QLabel* m_kindLabel = nullptr;
  QComboBox* m_kind = nullptr;
  QLineEdit* m_note = nullptr;
  QLabel* m_summary = nullptr;
  QLabel* m_lotCaption = nullptr;
  QTreeWidget* m_lotList = nullptr;
  QLabel* m_previewCaption = nullptr;
  SalePreviewTable* m_preview = nullptr;
  QLabel* m_hint = nullptr;
  QDialogButtonBox* m_buttons = nullptr;
};

}  // namespace pv
