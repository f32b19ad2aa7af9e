/*
 * Turns a series's bars into parallel columns in one pass, then derives the typical price from the
 * filled high, low and close columns, so typical has to be built last.
 */
#include "chart/indicator_columns.h"

#include "model/quote_series.h"
#include "model/series_offsets.h"

namespace pv {

// Truncating division is pulled down by one when a remainder exists and the signs differ: -7 / 2
// truncates to -3, then becomes -4.
std::int64_t floorDivide(std::int64_t a, std::int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

PriceColumns priceColumns(const QuoteSeries& series) {
  const std::size_t n = series.bars.size();
  PriceColumns columns;
  for (Column* column : {&columns.open, &columns.high, &columns.low, &columns.close, &columns.volume})
    column->resize(n);
  columns.exchangeDay.resize(n);
  for (std::size_t i = 0; i < n; ++i) {
    const Bar& bar = series.bars[i];
    columns.open[i] = bar.open;
    columns.high[i] = bar.high;
    columns.low[i] = bar.low;
    columns.close[i] = bar.close;
    columns.volume[i] = static_cast<double>(bar.volume);
    columns.exchangeDay[i] = exchangeDay(series, bar.time);
  }
  columns.typical = typicalPrice(columns.high, columns.low, columns.close);
  return columns;
}

}  // namespace pv
