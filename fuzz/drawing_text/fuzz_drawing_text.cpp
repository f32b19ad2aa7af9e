// The stored drawings: no crash; what loads is within the limits, survives being written and read
// back (prices to the 10 digits they are written with), and a second round trip changes nothing.
#include "drawings/drawing.h"
#include "drawings/drawing_text.h"
#include "drawings/drawing_tools.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {

// Equal values pass at once, which also covers matching infinities; otherwise a relative gap up to
// 1e-9 passes, e.g. 1000 and 1000.0000001 differ by 1e-7, under 1e-6.
bool near(double a, double b) { return a == b || std::fabs(a - b) <= 1e-9 * std::fmax(std::fabs(a), std::fabs(b)); }

bool sameWithinDigits(const pv::Drawing& a, const pv::Drawing& b) {
  // Type, colour, text and point times must match exactly; only the written prices and values may
  // drift.
  if (a.type != b.type || a.colour != b.colour || a.text != b.text || a.points.size() != b.points.size()) return false;
  if (!near(a.value1, b.value1) || !near(a.value2, b.value2)) return false;
  for (size_t i = 0; i < a.points.size(); ++i)
    if (a.points[i].time != b.points[i].time || !near(a.points[i].price, b.points[i].price)) return false;
  return true;
}

// Whatever the input, the reader must return no more than kMaxDrawings drawings, each with a known
// type, a 24-bit colour, 1 to kMaxDrawingPoints points and a note within kMaxNoteBytes.
void checkLimits(const std::vector<pv::Drawing>& drawings) {
  if (drawings.size() > pv::kMaxDrawings) std::abort();
  for (const pv::Drawing& d : drawings) {
    if (d.type < 0 || d.type >= pv::kDrawingToolCount || d.colour > 0xFFFFFF) std::abort();
    if (d.points.empty() || d.points.size() > pv::kMaxDrawingPoints || d.text.size() > pv::kMaxNoteBytes) std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::vector<pv::Drawing> first = pv::readDrawings(text);
  checkLimits(first);
  const std::string written = pv::writeDrawings(first);
  const std::vector<pv::Drawing> second = pv::readDrawings(written);
  if (second.size() != first.size()) std::abort();
  for (size_t i = 0; i < first.size(); ++i)
    if (!sameWithinDigits(first[i], second[i])) std::abort();
  // Text written from already-rounded drawings must read back exactly equal, since rounding
  // happens only once.
  if (pv::readDrawings(pv::writeDrawings(second)) != second) std::abort();
  return 0;
}
