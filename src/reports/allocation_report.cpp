/*
 * Builds the allocation report: held positions are summed into groups keyed by symbol, category or
 * portfolio, cash joins as its own group, and the groups are listed by market value with cost,
 * gain and weight before a total row. Groups keeps first-appearance order with a map for lookup,
 * and Accumulation carries the store, quotes and grouping through each add call while counting
 * holdings skipped for want of a quote.
 */
#include "reports/report_builders.h"
#include "reports/report_symbols.h"

#include "accounting/node_traits.h"
#include "accounting/position_engine.h"
#include "model/datastore.h"
#include "model/number_format.h"
#include "model/quote.h"
#include "model/text_utils.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace pv {
namespace {

// One report row; name and flags are filled only when grouping by symbol.
struct Group {
  std::string key;
  std::string name;
  double value = 0;
  double cost = 0;
  int flags = 0;
};

class Groups {
 public:
  Group& at(const std::string& key) {
    // The map holds each key's slot in m_groups, so a repeated key adds to the same group; a new
    // key appends, which can move the vector, so a returned reference holds only until the next
    // new key.
    const auto [it, added] = m_index.try_emplace(key, m_groups.size());
    if (added) m_groups.push_back({key, {}, 0, 0, 0});
    return m_groups[it->second];
  }
  std::vector<Group>& list() { return m_groups; }

 private:
  std::vector<Group> m_groups;  // in order of first appearance, so the stable sort keeps ties that way
  std::map<std::string, size_t> m_index;
};

// The full node path is used only when two or more portfolios share a name, e.g. two named
// "Retirement", so their groups stay apart.
std::string portfolioLabel(const Node& portfolio, const std::vector<const Node*>& portfolios) {
  const auto sameName =
      std::count_if(portfolios.begin(), portfolios.end(), [&](const Node* p) { return p->name == portfolio.name; });
  return sameName > 1 ? DataStore::nodePath(portfolio) : portfolio.name;
}

struct Accumulation {
  const DataStore& store;
  const QuoteTable& quotes;
  AllocationGrouping grouping;
  Groups groups;
  int withoutQuote = 0;

  void add(const Node& categoryNode, const PortfolioResult& result, const std::string* portfolioKey) {
    for (const auto& [symbol, position] : result.positions) {
      // Shares within 1e-9 of zero count as a closed position and are skipped.
      if (std::abs(position.shares) <= 1e-9) continue;
      const Quote* quote = quotes.find(symbol);
      if (!quote) {
        ++withoutQuote;
        continue;
      }
      // The key is the symbol, or the portfolio label when one is passed; under category grouping
      // the category replaces both, and an empty category becomes "Others".
      std::string key = symbol;
      if (portfolioKey) key = *portfolioKey;
      if (grouping == AllocationGrouping::category) {
        key = categoryOf(store, categoryNode, symbol);
        if (key.empty()) key = "Others";
      }
      Group& group = groups.at(key);
      // Value is at the last quoted price; a short position has negative shares and so lowers the
      // group's value.
      group.value += quote->last * position.shares;
      group.cost += position.lotCost;
      if (grouping == AllocationGrouping::symbol) {
        const bool isShort = position.shares < 0;
        group.name = nameWithShort(store, symbol, isShort);
        group.flags = alertAndQuoteFlags(store, quotes, symbol, isShort);
      }
    }
  }
};

}  // namespace

Report buildAllocationReport(const DataStore& store, const Node& node, const QuoteTable& quotes,
                             AllocationGrouping grouping) {
  Report report;
  report.title = "Allocation - " + node.name;
  report.subtitle = "By " + lowerAscii(groupingText(grouping)) + ", at the last price";
  report.columns = {"Symbol", "Name", "Market Value", "Cost", "Gain", "Weight"};
  if (grouping != AllocationGrouping::symbol) report.columns[0] = groupingText(grouping);
  report.rightAligned = {false, false, true, true, true, true};
  report.signColumns = {4};

  const std::vector<const Node*> portfolios = reportPortfolios(node);
  // Starts with no groups and no holdings left out.
  Accumulation sums{store, quotes, grouping, {}, 0};
  double cash = 0;
  // Portfolio grouping computes each portfolio on its own so its positions land under its label;
  // the other groupings take the node's combined positions once.
  if (grouping == AllocationGrouping::portfolio) {
    for (const Node* portfolio : portfolios) {
      const PortfolioResult result = computePortfolio(*portfolio);
      const std::string label = portfolioLabel(*portfolio, portfolios);
      sums.add(*portfolio, result, &label);
      if (portfolio->trackCash) cash += result.cash;
    }
  } else {
    sums.add(node, computeNode(node), nullptr);
    for (const Node* portfolio : portfolios)
      if (portfolio->trackCash) cash += computePortfolio(*portfolio).cash;
  }
  // Cash is a group whose cost equals its value, so it adds no gain; a cash total within 1e-9 of
  // zero adds no row.
  if (std::abs(cash) > 1e-9) {
    Group& group = sums.groups.at("Cash");
    group.value += cash;
    group.cost += cash;
  }

  std::vector<Group>& groups = sums.groups.list();
  // Largest value first; the stable sort keeps first-appearance order among equal values.
  std::stable_sort(groups.begin(), groups.end(), [](const Group& a, const Group& b) { return a.value > b.value; });
  double value = 0, cost = 0;
  for (const Group& g : groups) {
    value += g.value;
    cost += g.cost;
  }
  // Weight is each group's share of the total value, e.g. 2500 of 10000 gives 25%; the cell is
  // empty when the total is not above 1e-9.
  const auto weight = [value](double part) { return value > 1e-9 ? formatPercent(part / value * 100) : std::string(); };
  for (const Group& g : groups)
    report.addRow(
        {g.key, g.name, formatMoney(g.value), formatMoney(g.cost), formatMoney(g.value - g.cost), weight(g.value)},
        kRowOrdinary, g.value - g.cost, g.flags);
  // The Name cell of the total row says how many holdings were skipped for want of a quote.
  const std::string leftOut =
      sums.withoutQuote > 0 ? std::to_string(sums.withoutQuote) + " holdings without a quote are left out" : "";
  report.addRow({"Total", leftOut, formatMoney(value), formatMoney(cost), formatMoney(value - cost),
                 value > 1e-9 ? "100.00%" : ""},
                kRowTotal, value - cost, 0);
  return report;
}

}  // namespace pv
