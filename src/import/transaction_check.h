#pragma once
#include "model/records.h"

#include <string>

namespace pv {

// The field check every imported row passes before it may stay checked: the first failing
// rule gives the message, empty when the transaction is acceptable.
std::string checkTransactionFields(const Transaction& t);

}  // namespace pv
