#pragma once
#include "import/remembered_lookups.h"
#include "import/shared_text.h"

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
    // Kept by the conversion: files give a symbol the same name on every row, and its first
    // name is the one the import records.
    SharedText lastName;       // the security name last seen beside the cell
    bool named = false;        // `symbol` has been given a name
  };

  Facts& facts(std::string_view cell);

 private:
  RememberedLookups<Facts> m_facts;
};

}  // namespace pv
