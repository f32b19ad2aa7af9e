/*
 * Generates a repeatable trading history. One seeded mt19937_64 draws every random value: each
 * symbol's price walk, which symbol trades, the transaction type and the share counts. Per-symbol
 * held and shorted counts keep sells within holdings and covers within short positions. Dates
 * advance evenly over about 7,300 days from 2005-01-03, and ids rise with the index, so the output
 * is already in date and id order. symbolName turns an index into ticker text, so the benchmarks
 * can name the same symbols.
 */
#include "history_generator.h"

#include <algorithm>
#include <cmath>
#include <random>

namespace pv::bench {

// Writes the index in base 26 with the letters A to Z, most significant first, after an "S". For
// example, 0 gives "SA", 25 gives "SZ", and 26 gives "SBA" (1 × 26 + 0).
std::string symbolName(size_t index) {
  std::string name;
  do {
    name.insert(name.begin(), static_cast<char>('A' + index % 26));
    index /= 26;
  } while (index > 0);
  return "S" + name;
}

std::vector<Transaction> generateHistory(const HistoryShape& shape) {
  std::mt19937_64 rng(shape.seed);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  std::normal_distribution<double> step(0.0, 0.02);
  std::vector<double> price(shape.symbols), held(shape.symbols, 0.0), shorted(shape.symbols, 0.0);
  // floor(unit × 190) is 0 to 189, so starting prices are whole amounts from 10 to 199.
  for (double& p : price) p = 10 + std::floor(unit(rng) * 190);

  const DayNumber start = makeDate(2005, 1, 3);
  // Taking the max with 1 keeps the division defined for an empty shape. For example, 10,000
  // transactions give 0.73 days each, so several transactions share a date.
  const double daysPerTransaction = 7300.0 / static_cast<double>(std::max<size_t>(shape.transactions, 1));
  std::vector<Transaction> history;
  history.reserve(shape.transactions);
  for (size_t i = 0; i < shape.transactions; ++i) {
    const size_t s = static_cast<size_t>(rng() % shape.symbols);
    // Each step multiplies the price by e^N(0, 0.02), rounds it to cents and holds it at 1.00 or
    // more.
    price[s] = std::max(1.0, std::round(price[s] * std::exp(step(rng)) * 100) / 100);
    Transaction t;
    t.id = shape.firstId + static_cast<std::int64_t>(i);
    t.date = start + static_cast<DayNumber>(static_cast<double>(i) * daysPerTransaction);
    t.symbol = symbolName(s);
    t.price = price[s];
    const double roll = unit(rng);
    // A symbol holding less than one share always gets a buy. The roll bands are: buy below 0.55,
    // sell to 0.85, dividend to 0.93, reinvest to 0.96, return of capital to 0.97, 2-for-1 split
    // to 0.972, short sale to 0.99, then cover. With tradesOnly, every roll from 0.55 up becomes a
    // sell.
    if (held[s] < 1 || roll < 0.55) {
      t.type = TransactionType::buy;
      t.shares = 1 + static_cast<double>(rng() % 100);
      t.fees = shape.tradesOnly || roll < 0.3 ? 0.0 : 4.95;
      held[s] += t.shares;
    } else if (roll < 0.85 || shape.tradesOnly) {
      t.type = TransactionType::sell;
      // Sells 10% to 60% of the holding, rounded down but at least 1 share. Because held is at
      // least 1 here, the sale never exceeds it. For example, holding 3 at 10% gives floor(0.3) =
      // 0, so 1 share is sold.
      t.shares = std::max(1.0, std::floor(held[s] * (0.1 + 0.5 * unit(rng))));
      t.fees = shape.tradesOnly ? 0.0 : 4.95;
      held[s] -= t.shares;
    } else if (roll < 0.93) {
      t.type = TransactionType::dividend;
      // The dividend is 0.5% of the holding's value, rounded to cents.
      t.amount = std::round(held[s] * t.price * 0.005 * 100) / 100;
      t.price = 0;
    } else if (roll < 0.96) {
      t.type = TransactionType::reinvest;
      t.shares = 1 + static_cast<double>(rng() % 5);
      held[s] += t.shares;
    } else if (roll < 0.97) {
      t.type = TransactionType::distribution;
      t.dist = DistributionKind::roc;
      t.amount = std::round(held[s] * 0.1 * 100) / 100;
      t.price = 0;
    } else if (roll < 0.972) {
      t.type = TransactionType::split;
      t.ratio = 2;
      t.price = 0;
      held[s] *= 2;
      // The walk continues from the halved price, so later prices stay on the split-adjusted
      // scale.
      price[s] /= 2;
    } else if (roll < 0.99 || shorted[s] < 1) {
      t.type = TransactionType::shortsell;
      t.shares = 1 + static_cast<double>(rng() % 20);
      shorted[s] += t.shares;
    } else {
      t.type = TransactionType::buytocover;
      // Covers never exceed the shares shorted.
      t.shares = std::min(shorted[s], 1 + static_cast<double>(rng() % 20));
      shorted[s] -= t.shares;
    }
    history.push_back(std::move(t));
  }
  return history;
}

}  // namespace pv::bench
