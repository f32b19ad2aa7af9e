/*
 * Turns the store's alerts and a quote table into notices. evaluateAlerts walks every enabled
 * alert, looks up its symbol's quote, asks valueOf for the watched quantity and then flips the
 * alert's armed flag: an armed alert whose condition holds fires once and is disarmed, and a
 * disarmed one whose condition no longer holds is armed again. Gain % values come from computeNode
 * on the alert's portfolio or on all portfolios, and during one evaluation pass each node's result
 * is computed once and kept in a map by node id. alertText and alertNumber word the messages, and
 * firedAlertsText joins them.
 */
#include "accounting/alert_rules.h"

#include "accounting/node_traits.h"
#include "accounting/position_engine.h"
#include "model/datastore.h"
#include "model/record_codes.h"
#include "model/quote.h"

#include <cmath>
#include <cstdio>
#include <map>

namespace pv {
namespace {

// The node whose position gives a Gain % alert its value: its portfolio, or all portfolios.
const Node& gainNode(const DataStore& store, const Alert& alert) {
  const Node* node = alert.portfolio != 0 ? store.findNode(alert.portfolio) : nullptr;
  // An id of 0, an id that finds no node, or a node inside the watchlist tree all fall back to the
  // whole portfolios tree.
  if (!node || inWatchlistTree(store, *node)) return store.portfolios();
  return *node;
}

// Gain % is (last × shares − basis) / |basis| × 100; for example, 10 shares at a last price of 12
// on a basis of 100 give (120 − 100) / 100 × 100 = 20.
std::optional<double> gainPercent(const DataStore& store, const Alert& alert, const Quote& quote,
                                  std::map<std::int64_t, PortfolioResult>* cache) {
  const Node& node = gainNode(store, alert);
  PortfolioResult computed;
  const PortfolioResult* result = nullptr;
  // With a cache, a node's result is computed only the first time it is asked for in a pass;
  // alertValue passes no cache and so recomputes every time.
  if (cache) {
    auto it = cache->find(node.id);
    if (it == cache->end()) it = cache->emplace(node.id, computeNode(node)).first;
    result = &it->second;
  } else {
    computed = computeNode(node);
    result = &computed;
  }
  const auto position = result->positions.find(alert.symbol);
  // Shares within 1e-9 of zero count as no holding, so a closed position yields no value.
  if (position == result->positions.end() || std::fabs(position->second.shares) <= 1e-9) return std::nullopt;
  // Average cost or lot cost is chosen to match the node's effective cost method.
  const double basis = effectiveCostMethod(store, node) == CostMethod::average ? position->second.avgBasis
                                                                                 : position->second.lotCost;
  // A basis within 1e-9 of zero gives no value instead of a huge or infinite percentage.
  if (std::fabs(basis) <= 1e-9) return std::nullopt;
  return (quote.last * position->second.shares - basis) / std::fabs(basis) * 100.0;
}

std::optional<double> valueOf(const DataStore& store, const Alert& alert, const Quote& quote,
                              std::map<std::int64_t, PortfolioResult>* cache) {
  switch (alert.field) {
    // A last price of zero or below counts as no usable quote, and the day percentage rests on the
    // same test.
    case AlertField::last: return quote.last > 0 ? std::optional<double>(quote.last) : std::nullopt;
    case AlertField::daypct: return quote.last > 0 ? std::optional<double>(quote.changePercent) : std::nullopt;
    case AlertField::volume: return quote.hasVolume ? std::optional<double>(quote.volume) : std::nullopt;
    case AlertField::gainpct: return gainPercent(store, alert, quote, cache);
  }
  // Reached only for a field value outside the enumeration.
  return std::nullopt;
}

}  // namespace

std::optional<double> alertValue(const DataStore& store, const Alert& alert, const QuoteTable& quotes) {
  const Quote* quote = quotes.find(alert.symbol);
  return quote ? valueOf(store, alert, *quote, nullptr) : std::nullopt;
}

std::string alertNumber(AlertField field, double value) {
  char buf[400];
  switch (field) {
    case AlertField::volume: std::snprintf(buf, sizeof buf, "%.0f", value); break;
    case AlertField::daypct:
    case AlertField::gainpct: std::snprintf(buf, sizeof buf, "%.2f%%", value); break;
    case AlertField::last: std::snprintf(buf, sizeof buf, "%.2f", value); break;
  }
  return buf;
}

std::string alertText(const Alert& alert) {
  return alert.symbol + " " + std::string(alertFieldLabel(alert.field)) + (alert.below ? " <= " : " >= ") +
         alertNumber(alert.field, alert.value);
}

std::vector<FiredAlert> evaluateAlerts(DataStore& store, const QuoteTable& quotes, const std::string& timeText) {
  std::vector<FiredAlert> fired;
  std::map<std::int64_t, PortfolioResult> results;
  for (Alert& alert : store.alerts()) {
    if (!alert.enabled) continue;
    const Quote* quote = quotes.find(alert.symbol);
    if (!quote || quote->fromCache) continue;  // a cached quote neither fires nor re-arms
    const auto value = valueOf(store, alert, *quote, &results);
    if (!value) continue;
    // An equal value meets both directions: an alert set at 150 fires at exactly 150 whether it
    // watches for a rise or a fall.
    const bool condition = alert.below ? *value <= alert.value : *value >= alert.value;
    // Firing disarms the alert, so it fires only once until its condition clears and re-arms it.
    if (condition && alert.armed) {
      alert.armed = false;
      alert.lastFired = timeText;
      alert.lastValue = *value;
      store.markDirty();
      // The message reads, for example, "AAPL Last Price >= 150.00 (now 151.20)".
      fired.push_back({alert.id, alertText(alert) + " (now " + alertNumber(alert.field, *value) + ")"});
    } else if (!condition && !alert.armed) {
      alert.armed = true;
      store.markDirty();
    }
  }
  return fired;
}

std::string firedAlertsText(const std::vector<FiredAlert>& fired) {
  std::string text;
  // No more than four messages are listed; with six fired alerts the text shows four lines and
  // then "... and 2 more".
  for (size_t i = 0; i < fired.size() && i < 4; ++i) {
    if (i) text += "\n";
    text += fired[i].message;
  }
  if (fired.size() > 4) text += "\n... and " + std::to_string(fired.size() - 4) + " more";
  return text;
}

}  // namespace pv
