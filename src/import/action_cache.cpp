#include "import/action_cache.h"

#include <cmath>

namespace pv {
namespace {

int signIndex(double x) { return std::fabs(x) < 1e-9 ? 0 : (x > 0 ? 1 : 2); }

}  // namespace

ActionCache::Entry& ActionCache::entry(const std::string& action) {
  return m_entries.get(action, [&action] {
    Entry e;
    e.option = isOptionAction(action);
    e.transfer = isQuickenTransferAction(action);
    e.ignored = isIgnoredAction(action);
    return e;
  });
}

const ActionClass& ActionCache::classify(const std::string& action, double shares, double amount) {
  std::optional<ActionClass>& slot = entry(action).classes[static_cast<size_t>(signIndex(shares) * 3 + signIndex(amount))];
  // Only the signs matter to the rules, so any representative of the pair gives the same class.
  if (!slot) slot = classifyAction(action, shares, amount);
  return *slot;
}

}  // namespace pv
