#pragma once
#include <map>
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
  std::map<std::string, Facts, std::less<>> m_facts;
  // Consecutive rows often trade the same security; the map's elements never move.
  const std::string* m_lastCell = nullptr;
  const Facts* m_lastFacts = nullptr;
};

}  // namespace pv
