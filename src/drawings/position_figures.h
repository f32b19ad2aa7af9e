#pragma once
#include "drawings/drawing.h"

namespace pv {

// A Long or Short Position placed with two clicks (entry, then target) gets its stop: the target
// mirrored around the entry. A click on the losing side is the stop, and the target the mirror.
// A mirrored price not above 0 becomes half the entry. Target and stop share the clicked time.
void completePosition(Drawing& position);

struct PositionFigures {
  double reward = 0;
  double risk = 0;
  double riskReward = 0;     // 0 without risk
  double targetPercent = 0;  // from the entry; 0 when the entry is 0
  double stopPercent = 0;
};
// From a position's entry, target and stop (points 0, 1, 2).
PositionFigures positionFigures(const Drawing& position);

}  // namespace pv
