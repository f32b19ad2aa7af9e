#pragma once
#include "import/remembered_lookups.h"

#include <string>
#include <string_view>

namespace pv {

// What the symbol cells of one file say. A broker file repeats a few dozen symbols over
// thousands of rows, and each is read (normalized and checked for an option or a money
// market fund) once.
class SymbolCache {
 public:
  struct Facts {
    std::string symbol;        // normalizeSymbol of the cell
    bool option = false;       // isOptionSymbol of the cell
    bool moneyMarket = false;  // isMoneyMarketSymbol of `symbol`
  };

  const Facts& facts(std::string_view cell);

 private:
  RememberedLookups<Facts> m_facts;
};

}  // namespace pv
