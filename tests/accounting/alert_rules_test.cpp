/*
 * Exercises alert evaluation against a DataStore and a QuoteTable: when an alert fires and
 * re-arms, which quotes and alerts are passed over, where the gain percentage takes its position
 * from, and the wording of alerts and of the notification of many. The fixture's addAlert stores a
 * new alert with an id taken from the store and returns a reference to the stored copy, through
 * which tests change its settings.
 */
#include "accounting/alert_rules.h"
#include "model/datastore.h"
#include "model/quote.h"

#include <gtest/gtest.h>

namespace pv {
namespace {

// Volume only counts as present when hasVolume is passed, which the NOVOLUME case relies on.
Quote fresh(double last, double volume = 0, bool hasVolume = false) {
  Quote q;
  q.last = last;
  q.change = 1;
  q.changePercent = 2.5;
  q.volume = volume;
  q.hasVolume = hasVolume;
  return q;
}

class AlertRulesTest : public ::testing::Test {
 protected:
  DataStore store;
  QuoteTable quotes;

  Alert& addAlert(const char* symbol, AlertField field, bool below, double value) {
    Alert a;
    a.id = store.takeId();
    a.symbol = symbol;
    a.field = field;
    a.below = below;
    a.value = value;
    store.alerts().push_back(a);
    return store.alerts().back();
  }
};

TEST_F(AlertRulesTest, FiresOnceAndAgainOnlyAfterTheConditionCleared) {
  addAlert("X", AlertField::last, false, 100);
  const struct {
    double last;
    bool fires;
    bool armedAfter;
  } steps[] = {{99, false, true}, {101, true, false}, {102, false, false}, {99, false, true}, {100, true, false}};
  for (const auto& step : steps) {
    quotes.set("X", fresh(step.last));
    const auto fired = evaluateAlerts(store, quotes, "2024-06-20 10:31");
    EXPECT_EQ(fired.size(), step.fires ? 1u : 0u) << step.last;
    EXPECT_EQ(store.alerts()[0].armed, step.armedAfter) << step.last;
  }
  EXPECT_EQ(store.alerts()[0].lastFired, "2024-06-20 10:31");
  // lastValue keeps the value at the latest firing, 100, not the last quote seen.
  EXPECT_EQ(store.alerts()[0].lastValue, 100);
  EXPECT_TRUE(store.dirty());
}

TEST_F(AlertRulesTest, CachedQuotesMissingValuesAndDisabledAlertsNeverFire) {
  addAlert("CACHED", AlertField::last, false, 1);
  addAlert("NOVOLUME", AlertField::volume, false, 1);
  addAlert("NOTHELD", AlertField::gainpct, false, -1000);
  Alert& off = addAlert("OFF", AlertField::last, false, 1);
  off.enabled = false;
  Quote cached = fresh(50);
  cached.fromCache = true;
  quotes.set("CACHED", cached);
  quotes.set("NOVOLUME", fresh(50));
  quotes.set("NOTHELD", fresh(50));
  quotes.set("OFF", fresh(50));
  // Each alert is skipped for its own reason (a cached quote, no volume, no holding for a gain,
  // disabled), and because none fired the store stays clean.
  EXPECT_TRUE(evaluateAlerts(store, quotes, "t").empty());
  EXPECT_FALSE(store.dirty());
  // With no holding there is no gain value at all, rather than zero.
  EXPECT_FALSE(alertValue(store, store.alerts()[2], quotes));
}

TEST_F(AlertRulesTest, GainPercentUsesThePositionInTheAlertsPortfolio) {
  Node* p = store.addNode(store.portfolios(), NodeKind::portfolio, "P");
  Transaction buy;
  buy.type = TransactionType::buy;
  buy.date = makeDate(2024, 1, 2);
  buy.symbol = "X";
  buy.shares = 10;
  buy.price = 10;
  store.addTransaction(*p, buy);
  Alert& alert = addAlert("X", AlertField::gainpct, false, 50);
  alert.portfolio = p->id;
  quotes.set("X", fresh(15));
  // Cost 10 x 10 = 100, worth 10 x 15 = 150: gain (150 - 100) / 100 x 100 = 50%.
  EXPECT_DOUBLE_EQ(*alertValue(store, alert, quotes), 50.0);
  alert.portfolio = 987654;  // gone: all portfolios
  EXPECT_DOUBLE_EQ(*alertValue(store, alert, quotes), 50.0);
  const auto fired = evaluateAlerts(store, quotes, "t");
  ASSERT_EQ(fired.size(), 1u);
  EXPECT_EQ(fired[0].message, "X Gain % >= 50.00% (now 50.00%)");
  // A group: the position over its portfolios only (the one outside holds X at another cost).
  Node* group = store.addNode(store.portfolios(), NodeKind::group, "G");
  Node* inside = store.addNode(*group, NodeKind::portfolio, "In");
  buy.price = 5;
  store.addTransaction(*inside, buy);
  alert.portfolio = group->id;
  // Inside the group only the lot bought at 5 counts: cost 50, worth 150, gain 200%.
  EXPECT_DOUBLE_EQ(*alertValue(store, alert, quotes), 200.0);
  alert.portfolio = 0;
  // Portfolio 0 takes every portfolio: 20 shares costing 100 + 50 = 150, worth 300.
  EXPECT_DOUBLE_EQ(*alertValue(store, alert, quotes), (300.0 - 150) / 150 * 100);
}

TEST_F(AlertRulesTest, TextsAndTheNotificationOfMany) {
  EXPECT_EQ(alertText(addAlert("AAPL", AlertField::last, false, 150)), "AAPL Last Price >= 150.00");
  // Volume is written without decimals, prices and percentages with two.
  EXPECT_EQ(alertText(addAlert("AAPL", AlertField::volume, true, 1e6)), "AAPL Volume <= 1000000");
  EXPECT_EQ(alertText(addAlert("AAPL", AlertField::daypct, true, -3)), "AAPL Day % <= -3.00%");
  std::vector<FiredAlert> six;
  for (int i = 0; i < 6; ++i) six.push_back({i, "line " + std::to_string(i)});
  // Same cap as the notice: four lines, then the other two counted.
  EXPECT_EQ(firedAlertsText(six), "line 0\nline 1\nline 2\nline 3\n... and 2 more");
  EXPECT_EQ(firedAlertsText({six[0]}), "line 0");
}

}  // namespace
}  // namespace pv
