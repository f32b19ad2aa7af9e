#pragma once
#include "model/records.h"

#include <optional>

class QWidget;

namespace pv {

class DataStore;

// Opens the transaction dialog on a new draft; after OK adds the result to the portfolio chosen
// in the dialog and saves. Returns the stored transaction, or nothing when cancelled.
std::optional<Transaction> enterNewTransaction(DataStore& store, const Transaction& draft, std::int64_t portfolioId,
                                               QWidget* parent);
// Edits a stored transaction; after OK replaces it, restores the (date, id) order of its
// portfolio and saves. True when it changed.
bool editStoredTransaction(DataStore& store, std::int64_t transactionId, QWidget* parent);

}  // namespace pv
