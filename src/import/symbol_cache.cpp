#include "import/symbol_cache.h"

#include "import/security_rules.h"
#include "model/text_utils.h"

namespace pv {

const SymbolCache::Facts& SymbolCache::facts(std::string_view cell) {
  if (m_lastCell && *m_lastCell == cell) return *m_lastFacts;
  auto found = m_facts.find(cell);
  if (found == m_facts.end()) {
    Facts f;
    f.symbol = normalizeSymbol(cell);
    f.option = isOptionSymbol(cell);
    f.moneyMarket = isMoneyMarketSymbol(f.symbol);
    found = m_facts.emplace(std::string(cell), std::move(f)).first;
  }
  m_lastCell = &found->first;
  m_lastFacts = &found->second;
  return found->second;
}

}  // namespace pv
