#pragma once
#include <QString>

namespace pv {

class DataStore;

// The company name of what the field holds, empty when unknown or no valid symbol.
QString companyNameFor(const DataStore& store, const QString& fieldText);

}  // namespace pv
