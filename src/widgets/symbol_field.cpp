/*
 * Looks up the company name for a symbol field's text, normalizing it first and returning empty
 * when nothing remains.
 */
#include "widgets/symbol_field.h"

#include "model/datastore.h"
#include "model/text_utils.h"
#include "platform/qt_text.h"

namespace pv {

QString companyNameFor(const DataStore& store, const QString& fieldText) {
  const std::string symbol = normalizeSymbol(fromQt(fieldText));
  return symbol.empty() ? QString() : toQt(store.companyName(symbol));
}

}  // namespace pv
