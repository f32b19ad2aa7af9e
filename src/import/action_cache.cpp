#include "import/action_cache.h"

#include <cmath>

namespace pv {
namespace {

int signIndex(double x) { return std::fabs(x) < 1e-9 ? 0 : (x > 0 ? 1 : 2); }

}  // namespace

ActionCache::Action::Action(std::string_view text)
    : m_text(text),
      m_option(isOptionAction(text)),
      m_transfer(isQuickenTransferAction(text)),
      m_ignored(isIgnoredAction(text)) {}

const ActionClass& ActionCache::Action::classify(double shares, double amount) {
  std::optional<ActionClass>& slot = m_classes[static_cast<size_t>(signIndex(shares) * 3 + signIndex(amount))];
  // Only the signs matter to the rules, so any representative of the pair gives the same class.
  if (!slot) slot = classifyAction(m_text, shares, amount);
  return *slot;
}

ActionCache::Action& ActionCache::action(std::string_view text) {
  return m_actions.get(text, [text] { return Action(text); });
}

}  // namespace pv
