#pragma once
#include "model/records.h"

#include <string>

namespace pv {

// The field check shared by the transaction dialog and the importers: the message of the first
// failing check, or an empty text when the transaction is complete.
std::string validateTransaction(const Transaction& t);

}  // namespace pv
