/*
 * Checks the number formatters, cashEffect's sign rules, and the record-code keys and labels. The
 * last test compares formatPercent and formatGrouped against snprintf on ten fixed values and
 * 600000 generated ones, at 0 to 6 decimals. Because of it, any change to the integer rounding
 * must keep printf's exact digits, including at halves and just above them.
 */
#include "model/number_format.h"
#include "model/record_codes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <random>

namespace pv {
namespace {

TEST(NumberFormat, FormsOfMoneyPricesSharesAndPercents) {
  EXPECT_EQ(formatGrouped(-1234567.891, 2), "-1,234,567.89");
  // -0.004 rounds to zero and prints without a minus sign, while -0.005 rounds to -0.01 and keeps
  // its sign.
  EXPECT_EQ(formatGrouped(-0.004, 2), "0.00");
  EXPECT_EQ(formatGrouped(-0.005, 2), "-0.01");
  EXPECT_EQ(formatGrouped(999.999, 2), "1,000.00");
  EXPECT_EQ(formatMoney(1234.5), "1,234.50");
  EXPECT_EQ(formatPrice(12.5), "12.50");
  // formatPrice gives four decimals for 0.12345 but two for 1234.5678, so the number of decimals
  // depends on the size of the value.
  EXPECT_EQ(formatPrice(0.12345), "0.1235");
  EXPECT_EQ(formatPrice(1234.5678), "1,234.57");
  EXPECT_EQ(formatShares(10), "10");
  EXPECT_EQ(formatShares(0.12345), "0.1235");
  // formatTrimmed prints 0 both for a value that rounds to zero and for infinity, and it drops
  // zero decimals, so 100 stays "100".
  EXPECT_EQ(formatTrimmed(-0.00001, 4), "0");
  EXPECT_EQ(formatTrimmed(std::numeric_limits<double>::infinity(), 2), "0");
  EXPECT_EQ(formatTrimmed(100, 2), "100");
  EXPECT_EQ(formatPercent(-0.001), "-0.00%");
  EXPECT_EQ(formatSignedPercent(0.005), "+0.01%");
  EXPECT_EQ(formatSignedMoney(0.004), "0.00");
  EXPECT_EQ(formatSignedMoney(-3), "-3.00");
  // percentOf(5, -50) is 10, not -10, so the base is taken by magnitude. A zero base gives 0
  // instead of a division by zero.
  EXPECT_DOUBLE_EQ(percentOf(5, -50), 10);
  EXPECT_EQ(percentOf(5, 0), 0);
}

TEST(CashEffect, SignFollowsTheMoney) {
  const auto effect = [](TransactionType type, double shares, double price, double fees, double amount) {
    Transaction t;
    t.type = type;
    t.shares = shares;
    t.price = price;
    t.fees = fees;
    t.amount = amount;
    return cashEffect(t);
  };
  // A buy of 10 shares at 5 with a fee of 1 pays out 51, and a sell of the same receives 50 - 1 =
  // 49. A reinvest's 7 goes back into shares, so only its 0.5 fee leaves as cash. Withdrawal and
  // deposit take their sign from the type, not from the amount, and a split moves no cash.
  EXPECT_DOUBLE_EQ(effect(TransactionType::buy, 10, 5, 1, 0), -51);
  EXPECT_DOUBLE_EQ(effect(TransactionType::buytocover, 10, 5, 1, 0), -51);
  EXPECT_DOUBLE_EQ(effect(TransactionType::sell, 10, 5, 1, 0), 49);
  EXPECT_DOUBLE_EQ(effect(TransactionType::shortsell, 10, 5, 1, 0), 49);
  EXPECT_DOUBLE_EQ(effect(TransactionType::dividend, 0, 0, 0, 7), 7);
  EXPECT_DOUBLE_EQ(effect(TransactionType::reinvest, 1, 7, 0.5, 7), -0.5);
  EXPECT_DOUBLE_EQ(effect(TransactionType::fee, 0, 0, 0, 3), -3);
  EXPECT_DOUBLE_EQ(effect(TransactionType::withdrawal, 0, 0, 0, -3), -3);
  EXPECT_DOUBLE_EQ(effect(TransactionType::deposit, 0, 0, 0, -3), 3);
  EXPECT_DOUBLE_EQ(effect(TransactionType::split, 0, 0, 0, 3), 0);
}

TEST(RecordCodes, KeysAndLabels) {
  Transaction t;
  t.type = TransactionType::distribution;
  t.dist = DistributionKind::roc;
  EXPECT_EQ(transactionTypeDisplay(t), "Distribution (Return of capital)");
  EXPECT_EQ(transactionTypeFromKey("buytocover"), TransactionType::buytocover);
  // Keys are case-sensitive: "Buy" is not found.
  EXPECT_FALSE(transactionTypeFromKey("Buy"));
  EXPECT_EQ(lotMethodLabel(LotMethod::hifo), "Highest cost first");
  EXPECT_TRUE(isSecurityType(TransactionType::sharesout));
  EXPECT_FALSE(isSecurityType(TransactionType::interest));
  EXPECT_TRUE(isSecurityType(TransactionType::shortsell));
}

// The formatters round by integer arithmetic where that is safe; they must still print every
// value exactly as printf does, halves and near-halves included.
TEST(NumberFormat, DigitsMatchPrintfAcrossMagnitudesAndNearHalves) {
  std::mt19937_64 rng(7);
  std::vector<double> values = {0.125, 0.375, 2.675, 1.005, 1e-7, -0.001, 1099511627.775, 1e12 + 0.5, 5e15, -0.0};
  for (int i = 0; i < 200000; ++i) {
    // Each round picks 0 to 6 decimals. It adds a value half a unit above a whole number of units,
    // the next double above that, and a random 53-bit integer scaled by a power of two from 2^-70
    // to 2^19.
    const int decimals = static_cast<int>(rng() % 7);
    const double unit = std::pow(10.0, -decimals);
    const double base = static_cast<double>(static_cast<std::int64_t>(rng() % 2000000000) - 1000000000) * unit;
    values.push_back(base + unit / 2);                                       // a half, as near as doubles get
    values.push_back(std::nextafter(base + unit / 2, 1e300));
    values.push_back(std::ldexp(static_cast<double>(rng() >> 11), static_cast<int>(rng() % 90) - 70));
  }
  char expected[512];
  for (const double v : values) {
    std::snprintf(expected, sizeof expected, "%.2f%%", v);
    ASSERT_EQ(formatPercent(v), expected) << v;
    for (int decimals = 0; decimals <= 6; ++decimals) {
      // formatGrouped is compared on the absolute value with its commas removed, so only its
      // digits and rounding are checked here.
      std::snprintf(expected, sizeof expected, "%.*f", decimals, std::fabs(v));
      std::string grouped = formatGrouped(std::fabs(v), decimals);
      std::erase(grouped, ',');
      ASSERT_EQ(grouped, expected) << v << " with " << decimals;
    }
  }
}

}  // namespace
}  // namespace pv
