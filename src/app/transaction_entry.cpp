/*
 * Runs CTransactionDlg modally for adding or editing, then writes the accepted result into the
 * DataStore and saves with a user notice. Cancelling the dialog, or an unknown id or portfolio,
 * leaves the store untouched.
 */
#include "app/transaction_entry.h"

#include "app/transaction_dlg.h"
#include "model/datastore.h"

namespace pv {

std::optional<Transaction> enterNewTransaction(DataStore& store, const Transaction& draft, std::int64_t portfolioId,
                                               QWidget* parent) {
  CTransactionDlg dialog(store, draft, portfolioId, true, parent);
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  Node* portfolio = store.findNode(dialog.resultPortfolio());
  if (!portfolio || portfolio->kind != NodeKind::portfolio) return std::nullopt;
  Transaction added = dialog.resultTransaction();
  // The id returned by the store replaces the draft's id, so the caller gets the transaction as it
  // was stored.
  added.id = store.addTransaction(*portfolio, added);
  store.save(SaveNotice::tellUser);
  return added;
}

bool editStoredTransaction(DataStore& store, std::int64_t transactionId, QWidget* parent) {
  const DataStore::FoundTransaction found = store.findTransaction(transactionId);
  // An unknown id returns false without opening the dialog.
  if (!found.transaction) return false;
  CTransactionDlg dialog(store, *found.transaction, found.portfolio->id, false, parent);
  if (dialog.exec() != QDialog::Accepted) return false;
  store.replaceTransaction(transactionId, dialog.resultTransaction());
  store.save(SaveNotice::tellUser);
  return true;
}

}  // namespace pv
