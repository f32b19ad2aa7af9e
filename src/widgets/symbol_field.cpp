#include "widgets/symbol_field.h"

#include "model/datastore.h"
#include "model/text_utils.h"
#include "platform/qt_text.h"

#include <QCompleter>
#include <QLineEdit>
#include <QStringList>

#include <set>

namespace pv {

void attachSymbolSuggestions(QLineEdit* edit, const DataStore& store) {
  std::set<std::string> symbols;
  for (const auto& [symbol, name] : store.names()) symbols.insert(symbol);
  for (const std::string& symbol : store.quoteSymbols()) symbols.insert(symbol);
  QStringList list;
  for (const std::string& symbol : symbols) list << toQt(symbol);
  auto* completer = new QCompleter(list, edit);
  completer->setCaseSensitivity(Qt::CaseInsensitive);
  edit->setCompleter(completer);
}

QString companyNameFor(const DataStore& store, const QString& fieldText) {
  const std::string symbol = normalizeSymbol(fromQt(fieldText));
  return symbol.empty() ? QString() : toQt(store.companyName(symbol));
}

}  // namespace pv
