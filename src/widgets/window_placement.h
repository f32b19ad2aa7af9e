#pragma once
#include <string>

class QWidget;

namespace pv {

class SettingsStore;

// Puts a window back where it was when savePlacement last stored it under `name` in `section`;
// false, with the window untouched, when nothing was stored or its screen is gone (a monitor
// unplugged: restoring would let the toolkit pull the window onto some screen at its old size,
// where placing it afresh is better).
bool restorePlacement(QWidget& window, const SettingsStore& settings, const std::string& section,
                      const std::string& name);
void savePlacement(const QWidget& window, SettingsStore& settings, const std::string& section, const std::string& name);

}  // namespace pv
