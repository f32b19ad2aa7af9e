#pragma once
#include "model/datastore.h"
#include "model/portfolio_sax.h"

#include <unordered_set>

namespace pv {

// Fills the store from a scanned portfolio file: node kinds decide which members count, nodes
// of the other tree are dropped, and missing or duplicate ids are renumbered.
class PortfolioReader {
 public:
  static constexpr int kMaxTreeDepth = 256;

  explicit PortfolioReader(DataStore& store) : m_store(store) {}
  void read(PortfolioFileContents& contents);

 private:
  std::unique_ptr<Node> buildNode(FileNode& file);
  void renumber(Node& node, std::unordered_set<std::int64_t>& seen);
  void renumberId(std::int64_t& id, std::unordered_set<std::int64_t>& seen);
  void seeIds(const Node& node);
  void seeId(std::int64_t id) { if (id > m_largestId) m_largestId = id; }

  DataStore& m_store;
  std::int64_t m_largestId = 99;
};

}  // namespace pv
