#include "import/import_row_blocks.h"

#include <iterator>

namespace pv {
namespace {

// Small enough for the allocator to serve from its heap rather than mapping fresh pages.
constexpr size_t kBlockRows = 128;

}  // namespace

void ImportRowBlocks::push(ImportRow&& row) {
  if (m_blocks.empty() || m_blocks.back().size() == kBlockRows) {
    m_blocks.emplace_back();
    m_blocks.back().reserve(kBlockRows);
  }
  m_blocks.back().push_back(std::move(row));
  ++m_count;
}

void ImportRowBlocks::moveTo(std::vector<ImportRow>& rows) {
  rows.reserve(rows.size() + m_count);
  for (std::vector<ImportRow>& block : m_blocks)
    rows.insert(rows.end(), std::make_move_iterator(block.begin()), std::make_move_iterator(block.end()));
  m_blocks.clear();
  m_count = 0;
}

}  // namespace pv
