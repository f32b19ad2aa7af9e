#pragma once
#include "model/records.h"

#include <optional>
#include <string_view>

namespace pv {

// The JSON texts and dialog labels of the record codes.
std::string_view nodeKindKey(NodeKind kind);
std::string_view lotMethodKey(LotMethod method);
std::string_view lotMethodLabel(LotMethod method);
std::string_view transactionTypeKey(TransactionType type);
std::string_view transactionTypeLabel(TransactionType type);
std::string_view distributionKey(DistributionKind kind);
std::string_view distributionLabel(DistributionKind kind);
std::string_view alertFieldKey(AlertField field);
std::string_view alertFieldLabel(AlertField field);

std::optional<TransactionType> transactionTypeFromKey(std::string_view key);
std::optional<LotMethod> lotMethodFromKey(std::string_view key);
std::optional<DistributionKind> distributionFromKey(std::string_view key);
std::optional<AlertField> alertFieldFromKey(std::string_view key);
// "Distribution (Return of capital)" for distributions, else the type's label.
std::string transactionTypeDisplay(const Transaction& t);

}  // namespace pv
