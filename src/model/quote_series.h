#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace pv {

// One bar of price history; time is the bar's start in Unix seconds UTC.
struct Bar {
  std::int64_t time = 0;
  double open = 0;
  double high = 0;
  double low = 0;
  double close = 0;
  double adjClose = 0;
  std::int64_t volume = 0;
};

struct DividendEvent {
  std::int64_t date = 0;
  double amount = 0;  // per share
};

struct SplitEvent {
  std::int64_t date = 0;
  double numerator = 0;
  double denominator = 0;
};

// A change of the exchange's UTC offset inside the data (daylight saving).
struct OffsetChange {
  std::int64_t start = 0;
  std::int32_t offset = 0;
};

// A symbol's price history with its meta data. Read-only once published: the loader's memory
// cache, results in flight and the chart documents share it.
struct QuoteSeries {
  std::string symbol;
  std::string name;
  std::string currency;
  std::string exchange;
  std::string interval;  // provider code: "1m" ... "1mo"
  std::int32_t gmtoffset = 0;
  std::vector<OffsetChange> offsets;  // ascending by start
  double last = 0;
  std::int64_t lastTime = 0;
  double prevClose = 0;  // 0 when unknown
  std::int64_t fetched = 0;
  std::string source;
  std::vector<Bar> bars;  // ascending by time
  std::vector<DividendEvent> dividends;
  std::vector<SplitEvent> splits;
};

using SharedQuoteSeries = std::shared_ptr<const QuoteSeries>;

}  // namespace pv
