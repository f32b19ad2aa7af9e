#pragma once
#include "import/action_classifier.h"
#include "import/remembered_lookups.h"

#include <array>
#include <optional>
#include <string>

namespace pv {

// What the action texts of one file mean. A broker file repeats a few dozen action texts over
// thousands of rows; each is classified once for each combination of share and amount signs
// (the only thing besides the text that the rules look at).
class ActionCache {
 public:
  bool isOption(const std::string& action) { return entry(action).option; }
  bool isTransfer(const std::string& action) { return entry(action).transfer; }
  bool isIgnored(const std::string& action) { return entry(action).ignored; }
  const ActionClass& classify(const std::string& action, double shares, double amount);

 private:
  struct Entry {
    bool option = false;
    bool transfer = false;
    bool ignored = false;
    std::array<std::optional<ActionClass>, 9> classes;  // by the signs of shares and amount
  };
  Entry& entry(const std::string& action);

  // The conversion of one row asks about its action several times in a row.
  RememberedLookups<Entry> m_entries;
};

}  // namespace pv
