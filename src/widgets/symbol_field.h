#pragma once
#include <QString>

class QLineEdit;

namespace pv {

class DataStore;

// Suggestions while typing a symbol: every symbol the data already knows (held, watched or
// named). While the list is open, Enter picks the suggestion and does not close the dialog.
void attachSymbolSuggestions(QLineEdit* edit, const DataStore& store);
// The company name of what the field holds, empty when unknown or no valid symbol.
QString companyNameFor(const DataStore& store, const QString& fieldText);

}  // namespace pv
