#pragma once
#include "import/action_classifier.h"
#include "import/remembered_lookups.h"
#include "import/shared_text.h"

#include <array>
#include <optional>
#include <string_view>

namespace pv {

// What the action texts of one file mean. A broker file repeats a few dozen action texts over
// thousands of rows; each is read once, and classified once for each combination of share and
// amount signs (the only thing besides the text that the rules look at).
class ActionCache {
 public:
  class Action {
   public:
    explicit Action(std::string_view text);

    const SharedText& text() const { return m_text; }
    bool isOption() const { return m_option; }
    bool isTransfer() const { return m_transfer; }
    bool isIgnored() const { return m_ignored; }
    const ActionClass& classify(double shares, double amount);

   private:
    SharedText m_text;  // shared by the rows that carry this action
    bool m_option;
    bool m_transfer;
    bool m_ignored;
    std::array<std::optional<ActionClass>, 9> m_classes;  // by the signs of shares and amount
  };

  Action& action(std::string_view text);

 private:
  RememberedLookups<Action> m_actions;
};

}  // namespace pv
