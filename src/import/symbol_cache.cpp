/*
 * Works out a cell's facts the first time its text is looked up. Every later lookup of the same
 * text returns that same Facts object, so changes the caller makes to `lastName` and `named`
 * persist. The option test reads the raw cell, while the money market test reads the normalized
 * symbol.
 */
#include "import/symbol_cache.h"

#include "import/security_rules.h"
#include "model/text_utils.h"

namespace pv {

SymbolCache::Facts& SymbolCache::facts(std::string_view cell) {
  return m_facts.get(cell, [cell] {
    Facts f;
    f.symbol = normalizeSymbol(cell);
    f.option = isOptionSymbol(cell);
    f.moneyMarket = isMoneyMarketSymbol(f.symbol);
    return f;
  });
}

}  // namespace pv
