#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace pv {

// A place on the chart: a Unix time in seconds and a price.
struct ChartPoint {
  std::int64_t time = 0;
  double price = 0;
  bool operator==(const ChartPoint&) const = default;
};

// One drawing on a symbol's price pane, kept by time and price so that it stays on its bars
// whatever the range, interval or zoom.
struct Drawing {
  int type = 0;                   // index into drawingTools()
  std::vector<ChartPoint> points;
  double value1 = 0;              // Parallel Channel: price offset of the second line
  double value2 = 0;              // Regression Channel: width in standard deviations
  std::uint32_t colour = 0;       // 0x00BBGGRR as stored; 0 = the tool's default
  std::string text;               // Text: the note, lines separated by line feeds
  bool operator==(const Drawing&) const = default;
};

constexpr size_t kMaxDrawingPoints = 64;
constexpr size_t kMaxDrawings = 500;
constexpr size_t kMaxNoteBytes = 1000;

// Brings a drawing into the shape its tool needs: a point at least, the tool's fixed number of
// points (the last repeated), the path's limit, the position's shared end time, the regression
// width and the note's length.
void normalizeDrawing(Drawing& drawing);
// True when every point of a drawing of two or more is the same: nothing visible to keep.
bool allPointsSame(const Drawing& drawing);

}  // namespace pv
