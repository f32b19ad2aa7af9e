#pragma once
// The indicators that need more than one building block, grouped as the source files are.
#include "chart/indicator_columns.h"
#include "chart/indicator_params.h"
#include "chart/indicator_result.h"

namespace pv::indicators {

// Overlays
IndicatorResult bollinger(ColumnView close, int n, double k);
IndicatorResult keltner(const PriceColumns& bars, int emaPeriod, double multiple, int atrPeriod);
IndicatorResult donchian(const PriceColumns& bars, int n);
IndicatorResult ichimoku(const PriceColumns& bars, int tenkan, int kijun, int spanB);
Column hull(ColumnView close, int n);

// Oscillators
// 100 - 100 / (up / down + 1); 100 when only the up side moved, 50 when neither did. Missing
// where the ratio is -1, which only negative prices or volumes can make.
double strengthIndex(double up, double down);
Column rsi(ColumnView close, int n);
IndicatorResult macd(ColumnView close, int fast, int slow, int signal);
IndicatorResult stochastic(const PriceColumns& bars, int k, int d, int smoothing);
Column williamsR(const PriceColumns& bars, int n);
IndicatorResult stochasticRsi(ColumnView close, int length, int k, int d);
Column cci(ColumnView typical, int n);
Column rateOfChange(ColumnView close, int n);
Column momentum(ColumnView close, int n);

// Trend
IndicatorResult parabolicSar(const PriceColumns& bars, double step, double maximum);
IndicatorResult superTrend(const PriceColumns& bars, int atrPeriod, double factor);
IndicatorResult adx(const PriceColumns& bars, int diPeriod, int smoothing);
IndicatorResult aroon(const PriceColumns& bars, int n);

// Volume flow
Column vwap(const PriceColumns& bars);
Column onBalanceVolume(const PriceColumns& bars);
Column moneyFlowIndex(const PriceColumns& bars, int n);
Column chaikinMoneyFlow(const PriceColumns& bars, int n);
Column accumulationDistribution(const PriceColumns& bars);

// Pivot points of the completed previous period; type 0 classic, 1 Fibonacci, 2 Camarilla.
IndicatorResult pivotPoints(const PriceColumns& bars, int type, PivotPeriod period);

}  // namespace pv::indicators
