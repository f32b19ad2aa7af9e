/*
 * Checks that AppSettings loads its defaults from an empty MemorySettingsStore, falls back to
 * defaults for stored values that are out of range or of the wrong type, reads a nonzero number as
 * true, and saves and reloads what it was given.
 */
#include "model/app_settings.h"
#include "model/settings_store.h"

#include <gtest/gtest.h>

namespace pv {
namespace {

TEST(AppSettings, DefaultsRangesAndBooleans) {
  MemorySettingsStore registry;
  AppSettings settings;
  settings.load(registry);
  EXPECT_EQ(settings.refreshMinutes, 5);
  EXPECT_TRUE(settings.groupByCategory);
  EXPECT_FALSE(settings.showClosed);

  // A refresh of 300 minutes and color mode 7 fall back to 5 and 0, while data feed 2 is kept. A 2
  // stored for a boolean reads as true.
  registry.writeNumber("Settings", "RefreshMinutes", 300);
  registry.writeNumber("Settings", "ColorMode", 7);
  registry.writeNumber("Settings", "DataFeed", 2);
  registry.writeNumber("Settings", "MarketHoursOnly", 2);
  registry.writeText("Settings", "AlertSound", "0");  // text where a number belongs: default
  settings.load(registry);
  EXPECT_EQ(settings.refreshMinutes, 5);
  EXPECT_EQ(settings.colorMode, 0);
  EXPECT_EQ(settings.dataFeed, 2);
  EXPECT_TRUE(settings.marketHoursOnly);
  EXPECT_TRUE(settings.alertSound);

  // Zero survives a save and a reload, so it lies inside the accepted range for refresh minutes,
  // unlike 300.
  settings.refreshMinutes = 0;
  settings.save(registry);
  EXPECT_EQ(registry.number("Settings", "MarketHoursOnly", 9), 1u);
  EXPECT_EQ(registry.number("Settings", "RefreshMinutes", 9), 0u);
  AppSettings reread;
  reread.load(registry);
  EXPECT_EQ(reread.refreshMinutes, 0);
}

}  // namespace
}  // namespace pv
