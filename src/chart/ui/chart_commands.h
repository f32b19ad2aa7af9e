#pragma once

namespace pv {

// The chart view's command numbers (menus and toolbar).
enum ChartCommand {
  kChartRefresh = 34076,
  kChartInterval = 34080,  // + interval index
  kChartRange = 34090,     // + range index
  kChartStyle = 34110,     // + style
  kChartLogScale = 34140,
  kChartEvents = 34141,
  kChartRemoveComparisons = 34143,
  kChartSettingsCommand = 34148,
  kChartTrades = 34151,
  kChartShowDrawings = 34190,
  kChartRemoveDrawings = 34191,
  kChartIndicator = 34200,  // + indicator index
  kChartPrint = 57607,
};

}  // namespace pv
