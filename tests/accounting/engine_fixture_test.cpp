// Expected-output files: each tests/data/accounting/engine/NAME.json portfolio file sits beside
// NAME.expected.json, the engine result of its portfolios root (a bug found later becomes one
// more pair of files).
#include "accounting/position_engine.h"
#include "accounting/result_json.h"
#include "model/datastore.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

namespace pv {
namespace {

using nlohmann::json;

// Numbers agree to 1e-9 relative; everything else exactly. Reports the first difference.
bool sameJson(const json& actual, const json& expected, const std::string& where, std::string& difference) {
  // Numbers compare within a tolerance scaled by the expected value but never below 1: expected
  // 1000 allows a gap of 1e-6, expected 0.5 allows 1e-9.
  if (actual.is_number() && expected.is_number()) {
    const double a = actual.get<double>(), e = expected.get<double>();
    if (std::fabs(a - e) <= 1e-9 * std::max(1.0, std::fabs(e))) return true;
  } else if (actual.type() == expected.type() && (actual.is_array() || actual.is_object())) {
    // Equal sizes plus a check of each expected key or index catch changed and missing entries; a
    // key absent from actual compares as null.
    if (actual.size() == expected.size()) {
      for (auto it = expected.begin(); it != expected.end(); ++it) {
        // Array positions become path segments, so a difference reads like /key/2.
        const std::string key = expected.is_object() ? it.key() : std::to_string(std::distance(expected.begin(), it));
        const json& other = expected.is_object() ? actual.value(it.key(), json()) : actual.at(std::stoul(key));
        if (!sameJson(other, *it, where + "/" + key, difference)) return false;
      }
      return true;
    }
  } else if (actual == expected) {
    return true;
  }
  difference = where + ": got " + actual.dump() + ", expected " + expected.dump();
  return false;
}

TEST(EngineFixtures, EveryFileGivesItsExpectedResult) {
  const std::filesystem::path folder = test::testDataPath("accounting/engine");
  int checked = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    // Skips the expected files and anything that is not .json, leaving one input per pair.
    if (name.size() < 5 || name.find(".expected.") != std::string::npos || entry.path().extension() != ".json") continue;
    SCOPED_TRACE(name);
    DataStore store;
    ASSERT_TRUE(store.load(entry.path()).ok());
    const std::filesystem::path expectedPath = folder / (entry.path().stem().string() + ".expected.json");
    // Parsing with exceptions off yields a discarded value on bad JSON, which the next line
    // reports.
    const json expected = json::parse(test::readFile(expectedPath), nullptr, false);
    ASSERT_FALSE(expected.is_discarded()) << expectedPath;
    std::string difference;
    EXPECT_TRUE(sameJson(nlohmann::json::parse(portfolioResultJson(computeNode(store.portfolios()))), expected, "", difference)) << difference;
    ++checked;
  }
  // Guards against an empty or misnamed folder letting the test pass with nothing checked.
  EXPECT_GT(checked, 0);
}

}  // namespace
}  // namespace pv
