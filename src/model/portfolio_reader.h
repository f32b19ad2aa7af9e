#pragma once
#include "model/datastore.h"

#include <nlohmann/json_fwd.hpp>

#include <unordered_set>

namespace pv {

// Fills a reset store from a parsed portfolio file, dropping malformed records and
// renumbering missing or duplicate ids.
class PortfolioReader {
 public:
  explicit PortfolioReader(DataStore& store) : m_store(store) {}
  void read(const nlohmann::json& root);

 private:
  static constexpr int kMaxTreeDepth = 256;
  void readNode(const nlohmann::json& object, Node& node, int depth);
  void renumber(Node& node, std::unordered_set<std::int64_t>& seen);
  void renumberId(std::int64_t& id, std::unordered_set<std::int64_t>& seen);
  void seeId(std::int64_t id) { if (id > m_largestId) m_largestId = id; }

  DataStore& m_store;
  std::int64_t m_largestId = 99;
};

}  // namespace pv
