// Random transaction lists through the position engine: every type, picks naming closed or
// unknown lots, zero, negative, tiny, huge and non-finite numbers, two portfolios merged.
// The engine must not crash, and no output number may be NaN unless an input was NaN or
// infinite, or the inputs' magnitudes were so extreme that plain double arithmetic overflows
// (checked by a conservative budget of decimal exponents).
#include "accounting/position_engine.h"
#include "accounting/result_json.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

class ByteReader {
 public:
  ByteReader(const std::uint8_t* data, std::size_t size) : m_data(data), m_size(size) {}
  bool empty() const { return m_pos >= m_size; }
  std::uint8_t byte() { return m_pos < m_size ? m_data[m_pos++] : 0; }
  double raw() {
    std::uint64_t bits = 0;
    for (int i = 0; i < 8; ++i) bits = (bits << 8) | byte();
    double d;
    std::memcpy(&d, &bits, sizeof d);
    return d;
  }

 private:
  const std::uint8_t* m_data;
  std::size_t m_size;
  std::size_t m_pos = 0;
};

// Tracks whether the inputs allow the no-NaN promise.
struct InputBudget {
  bool nonFinite = false;
  double exponent = 0;  // largest |log10| of a non-zero input
  double ratios = 0;    // sum of |log10| of the split ratios applied

  void note(double v) {
    if (!std::isfinite(v)) {
      nonFinite = true;
      return;
    }
    if (v != 0) exponent = std::max(exponent, std::fabs(std::log10(std::fabs(v))));
  }
  bool promisesNoNaN(std::size_t count) const {
    return !nonFinite && 4 * exponent + 2 * ratios + std::log10(static_cast<double>(count) + 1) + 10 < 300;
  }
};

double number(ByteReader& in, InputBudget& budget) {
  static const double palette[] = {0, -0.0, 1, 2, 3, 5, 10, 100, 0.5, 0.1, 1e-7, 1e-9, 1e-10, -1, -10, 1e6,
                                   1e9, 1e12, 1e15, -1e15, 123.456, 1e-300, 1e300, 1.7e308,
                                   std::numeric_limits<double>::infinity(), std::nan("")};
  const std::uint8_t selector = in.byte();
  double v;
  if (selector < 200)
    v = palette[selector % (sizeof palette / sizeof palette[0] - 4)];  // the usual, finite and moderate
  else if (selector < 240)
    v = palette[selector % (sizeof palette / sizeof palette[0])];
  else
    v = in.raw();
  budget.note(v);
  return v;
}

pv::Transaction transaction(ByteReader& in, std::int64_t id, pv::DayNumber& date, InputBudget& budget) {
  static const char* const symbols[] = {"AAA", "BBB", "CCC", ""};
  pv::Transaction t;
  t.id = id;
  const std::uint8_t dateStep = in.byte();
  date += dateStep % 40;
  t.date = dateStep >= 250 ? static_cast<pv::DayNumber>(date - 400) : date;  // now and then out of order
  t.type = static_cast<pv::TransactionType>(in.byte() % pv::kTransactionTypeCount);
  t.symbol = symbols[in.byte() % 4];
  t.shares = number(in, budget);
  t.price = number(in, budget);
  t.fees = number(in, budget);
  t.amount = number(in, budget);
  t.ratio = number(in, budget);
  if (t.type == pv::TransactionType::split && t.ratio > 0 && std::isfinite(t.ratio))
    budget.ratios += std::fabs(std::log10(t.ratio));
  t.dist = static_cast<pv::DistributionKind>(in.byte() % 4);
  if (in.byte() % 4 == 0) t.basisDate = date - in.byte() * 10;
  const int picks = in.byte() % 4;
  for (int i = 0; i < picks; ++i) {
    pv::LotPick pick;
    pick.lot = 1 + in.byte() % (id + 1);
    pick.shares = number(in, budget);
    t.lots.push_back(pick);
  }
  return t;
}

// The result's text writes a number that is not finite as null, and has no null otherwise.
bool anyNaN(const std::string& resultText) {
  const auto hasNull = [](const auto& self, const nlohmann::json& j) -> bool {
    if (j.is_null()) return true;
    if (j.is_structured())
      for (const auto& element : j)
        if (self(self, element)) return true;
    return false;
  };
  return hasNull(hasNull, nlohmann::json::parse(resultText));
}

std::unique_ptr<pv::Node> portfolio(std::int64_t id, pv::LotMethod method) {
  auto node = std::make_unique<pv::Node>();
  node->id = id;
  node->kind = pv::NodeKind::portfolio;
  node->lotMethod = method;
  return node;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  ByteReader in(data, size);
  pv::Node group;
  group.kind = pv::NodeKind::group;
  const std::uint8_t header = in.byte();
  auto first = portfolio(100000, static_cast<pv::LotMethod>(header % 4));
  auto second = portfolio(100001, static_cast<pv::LotMethod>((header / 4) % 4));
  InputBudget budget;
  pv::DayNumber date = pv::makeDate(2020, 1, 1);
  std::int64_t id = 1;
  while (!in.empty() && id < 2000) {
    pv::Node& target = in.byte() % 3 == 0 ? *second : *first;
    target.transactions.push_back(transaction(in, id++, date, budget));
  }
  const pv::DayNumber asOf = header >= 128 ? date - 30 : 0;
  const std::vector<pv::Transaction> before = first->transactions;
  const pv::PortfolioResult alone = pv::computePortfolio(*first, asOf);
  group.children.push_back(std::move(first));
  group.children.push_back(std::move(second));
  const pv::PortfolioResult merged = pv::computeNode(group);

  // The engine reads its input and changes nothing.
  if (group.children[0]->transactions.size() != before.size()) std::abort();
  for (std::size_t i = 0; i < before.size(); ++i)
    if (group.children[0]->transactions[i].lots.size() != before[i].lots.size()) std::abort();

  if (budget.promisesNoNaN(static_cast<std::size_t>(id))) {
    if (anyNaN(pv::portfolioResultJson(alone)) || anyNaN(pv::portfolioResultJson(merged))) std::abort();
  }
  return 0;
}
