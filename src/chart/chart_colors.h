#pragma once
#include "chart/indicator_table.h"

#include <array>
#include <cstdint>
#include <string>

namespace pv {

// A colour as 0xRRGGBB.
using Rgb = std::uint32_t;

enum ChartColor { kColorBackground, kColorGrid, kColorText, kColorCrosshair, kColorUp, kColorDown, kColorLine };
constexpr std::size_t kChartColorCount = 7;
constexpr std::size_t kIndicatorColorSlots = 3;

// Every colour a chart paints with: the seven chart colours and three slots per indicator
// (slots beyond an indicator's colour count hold 0).
struct ChartColors {
  std::array<Rgb, kChartColorCount> chart{};
  std::array<std::array<Rgb, kIndicatorColorSlots>, kIndicatorCount> indicator{};

  Rgb operator[](ChartColor c) const { return chart[c]; }
  Rgb slot(IndicatorId id, int n) const { return indicator[static_cast<std::size_t>(id)][static_cast<std::size_t>(n)]; }
  bool operator==(const ChartColors&) const = default;
};

constexpr int kSchemeCount = 7;
constexpr int kLightScheme = 0;
constexpr int kDarkScheme = 3;

// The colours of scheme 0..6 (Light, Parchment, Sky, Dark, Midnight, Terminal, Classic); an index
// outside gives Light.
const ChartColors& SchemeColors(int scheme);
// The first scheme whose colours all equal these, or -1 (custom colours).
int DetectScheme(const ChartColors& colors);
const char* schemeName(int scheme);

// How many colour slots the indicator uses (1 to 3).
int indicatorColorCount(IndicatorId id);
// "ColorBackground" ... "ColorLine".
const char* chartColorKey(ChartColor c);

// Six upper-case hexadecimal digits, red first ("2962FF").
std::string colorText(Rgb color);
// Exactly six hexadecimal digits of either case; false otherwise.
bool parseColorText(const std::string& text, Rgb& color);
// 0.299 R + 0.587 G + 0.114 B.
double luminance(Rgb color);
// The colour to paint `color` with on `background`: on a dark background (luminance below 128) a
// dark colour is mixed with white until it reads; otherwise the colour itself. Stored colours
// stay as they are, so a drawing keeps its colour when the scheme turns light again.
Rgb readableOn(Rgb color, Rgb background);

}  // namespace pv
