/*
 * Reorders the quote list by one column while keeping its structure intact. sortRows cuts the rows
 * into sections that start at each category heading, cuts each section into blocks that start at a
 * holding or watch row and carry the lot rows after it, and sets Cash and Total aside. BlockOrder
 * compares blocks by their first row only, so lots travel with their holding. Each section's
 * blocks are stable-sorted on their own, then the rows are laid back out with the set-aside rows
 * last.
 */
#include "app/quote_list_sort.h"

#include "model/text_utils.h"

#include <algorithm>

namespace pv {
namespace {

// A holding or watch row followed by its lots. Lot rows that come before any holding in a section
// open a block of their own, whose first row is then a lot.
struct Block {
  std::vector<ListRow> rows;
};

struct Section {
  std::vector<ListRow> heading;  // empty for the rows before the first heading
  std::vector<Block> blocks;
};

// Under a number key, rows failing this go after every row that passes it, in either direction.
bool hasData(const ListRow& row) { return row.hasQuote || row.isPosition; }

class BlockOrder {
 public:
  BlockOrder(ListMode mode, int column, bool ascending)
      : m_mode(mode), m_column(column), m_ascending(ascending), m_key(listColumns(mode)[static_cast<size_t>(column)].key) {}

  bool operator()(const Block& a, const Block& b) const {
    const ListRow& x = a.rows.front();
    const ListRow& y = b.rows.front();
    switch (m_key) {
      case SortKey::symbol: return directed(x.symbol.compare(y.symbol));
      case SortKey::name: {
        const int byName = upperAscii(x.name).compare(upperAscii(y.name));
        return directed(byName != 0 ? byName : x.symbol.compare(y.symbol));
      }
      case SortKey::number: {
        // True only when x has data and y has none, so rows without data sink to the end whether
        // ascending or descending.
        if (hasData(x) != hasData(y)) return hasData(x);
        const double u = sortValue(x, m_mode, m_column), v = sortValue(y, m_mode, m_column);
        if (u != v) return m_ascending ? u < v : u > v;
        return x.symbol < y.symbol;
      }
      // sortRows returns before building an order for a column whose key is none; answering false
      // keeps the comparator a valid strict weak order.
      case SortKey::none: return false;
    }
    return false;
  }

 private:
  bool directed(int comparison) const { return m_ascending ? comparison < 0 : comparison > 0; }

  ListMode m_mode;
  int m_column;
  bool m_ascending;
  SortKey m_key;
};

}  // namespace

void sortRows(std::vector<ListRow>& rows, ListMode mode, int column, bool ascending) {
  const auto& columns = listColumns(mode);
  // An out-of-range column, or one without a sort key, leaves the rows untouched. This check also
  // keeps the listColumns lookup in BlockOrder's constructor in range.
  if (column < 0 || static_cast<size_t>(column) >= columns.size() || columns[static_cast<size_t>(column)].key == SortKey::none)
    return;
  // Starts with one section without a heading, which collects the rows before the first heading.
  std::vector<Section> sections(1);
  std::vector<ListRow> tail;  // Cash and Total
  for (ListRow& row : rows) {
    switch (row.kind) {
      case RowKind::header:
        sections.emplace_back();
        // The moved-from rows stay in `rows` until it is replaced at the end; after this loop only
        // rows.size() is read from it.
        sections.back().heading.push_back(std::move(row));
        break;
      case RowKind::cash:
      case RowKind::total: tail.push_back(std::move(row)); break;
      case RowKind::lot:
        if (sections.back().blocks.empty()) sections.back().blocks.emplace_back();
        sections.back().blocks.back().rows.push_back(std::move(row));
        break;
      case RowKind::holding:
      case RowKind::watch:
        sections.back().blocks.emplace_back();
        sections.back().blocks.back().rows.push_back(std::move(row));
        break;
    }
  }
  const BlockOrder order(mode, column, ascending);
  std::vector<ListRow> sorted;
  sorted.reserve(rows.size());
  for (Section& section : sections) {
    // stable_sort keeps blocks that compare equal in their current order, for example two blocks
    // with the same symbol under the symbol key.
    std::stable_sort(section.blocks.begin(), section.blocks.end(), order);
    for (ListRow& heading : section.heading) sorted.push_back(std::move(heading));
    for (Block& block : section.blocks)
      for (ListRow& row : block.rows) sorted.push_back(std::move(row));
  }
  // Cash and Total go after every section, in the order they came in.
  for (ListRow& row : tail) sorted.push_back(std::move(row));
  rows = std::move(sorted);
}

}  // namespace pv
