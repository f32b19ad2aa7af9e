/*
 * Reorders computed list rows by one column while keeping the list's structure intact. sortRows
 * cuts the rows into sections, each opened by a header row, whose blocks are a holding or watch
 * row plus the lot rows that follow it, and sets Cash and Total rows aside. BlockOrder compares
 * whole blocks by their first row under the column's SortKey. Each section's blocks are
 * stable-sorted and moved into a new vector in section order, with the set-aside rows appended
 * last. withoutCollapsed filters such rows afterwards, naming each heading through categoryKey.
 */
#include "accounting/list_sort.h"

#include "model/text_utils.h"

#include <algorithm>
#include <optional>

namespace pv {
namespace {

// A holding with its lots, or a watch row: rows[first] .. rows[first + count - 1].
struct Block {
  size_t first = 0;
  size_t count = 0;
};

struct Section {
  std::optional<size_t> heading;  // none for the rows before the first heading
  std::vector<Block> blocks;
};

// Rows with neither a quote nor a position; the numeric sort puts their blocks after all others.
bool hasData(const ListRow& row) { return row.hasQuote || row.isPosition; }

class BlockOrder {
 public:
  BlockOrder(const std::vector<ListRow>& rows, ListMode mode, int column, bool ascending)
      : m_rows(rows), m_mode(mode), m_column(column), m_ascending(ascending),
        m_key(listColumns(mode)[static_cast<size_t>(column)].key) {}

  // Only the leading row of each block is compared, so lot rows never affect the order.
  bool operator()(const Block& a, const Block& b) const {
    const ListRow& x = m_rows[a.first];
    const ListRow& y = m_rows[b.first];
    switch (m_key) {
      case SortKey::symbol: return directed(x.symbol.compare(y.symbol));
      case SortKey::name: {
        const int byName = upperAscii(x.name).compare(upperAscii(y.name));
        return directed(byName != 0 ? byName : x.symbol.compare(y.symbol));
      }
      case SortKey::number: {
        // Checked before the direction is applied, so blocks without data sink to the end whether
        // ascending or descending.
        if (hasData(x) != hasData(y)) return hasData(x);
        const double u = sortValue(x, m_mode, m_column), v = sortValue(y, m_mode, m_column);
        if (u != v) return m_ascending ? u < v : u > v;
        // Equal numbers fall back to ascending symbol in both directions.
        return x.symbol < y.symbol;
      }
      // Every pair compares equal, so the stable sort leaves the order as it was; sortRows already
      // returns early for such columns.
      case SortKey::none: return false;
    }
    return false;
  }

 private:
  // Turns a three-way comparison into a strict less-than: for a descending sort, a positive result
  // means "before", and equal stays false.
  bool directed(int comparison) const { return m_ascending ? comparison < 0 : comparison > 0; }

  const std::vector<ListRow>& m_rows;
  ListMode m_mode;
  int m_column;
  bool m_ascending;
  SortKey m_key;
};

}  // namespace

void sortRows(std::vector<ListRow>& rows, ListMode mode, int column, bool ascending) {
  const auto& columns = listColumns(mode);
  // An out-of-range column or a column that cannot sort leaves the rows untouched.
  if (column < 0 || static_cast<size_t>(column) >= columns.size() || columns[static_cast<size_t>(column)].key == SortKey::none)
    return;
  // Sorting works on positions; every row moves once, into its final place.
  std::vector<Section> sections(1);
  // These indexes keep their original order and are appended after every section.
  std::vector<size_t> tail;  // Cash and Total
  for (size_t i = 0; i < rows.size(); ++i) {
    switch (rows[i].kind) {
      case RowKind::header:
        sections.emplace_back();
        sections.back().heading = i;
        break;
      case RowKind::cash:
      case RowKind::total: tail.push_back(i); break;
      case RowKind::lot:
        // A lot directly after a header starts its own block; otherwise each lot row lengthens the
        // block of the holding above it.
        if (sections.back().blocks.empty()) sections.back().blocks.push_back({i, 0});
        ++sections.back().blocks.back().count;
        break;
      case RowKind::holding:
      case RowKind::watch: sections.back().blocks.push_back({i, 1}); break;
    }
  }
  const BlockOrder order(rows, mode, column, ascending);
  std::vector<ListRow> sorted;
  sorted.reserve(rows.size());
  for (Section& section : sections) {
    // A stable sort keeps the original order of blocks that tie, such as equal symbols under the
    // symbol key.
    std::stable_sort(section.blocks.begin(), section.blocks.end(), order);
    // Each of the six row kinds lands in exactly one of heading, block or tail, so every row is
    // moved once and none is lost.
    if (section.heading) sorted.push_back(std::move(rows[*section.heading]));
    for (const Block& block : section.blocks)
      for (size_t i = 0; i < block.count; ++i) sorted.push_back(std::move(rows[block.first + i]));
  }
  for (size_t i : tail) sorted.push_back(std::move(rows[i]));
  rows = std::move(sorted);
}

// A heading without a category is keyed by its name.
std::string categoryKey(const ListRow& heading) { return heading.category.empty() ? heading.name : heading.category; }

// Takes the rows by value so that the kept ones can be moved rather than copied.
std::vector<ListRow> withoutCollapsed(std::vector<ListRow> rows, const std::set<std::string>& collapsed) {
  std::vector<ListRow> shown;
  shown.reserve(rows.size());
  bool hiding = false;
  for (ListRow& row : rows) {
    if (row.kind == RowKind::header) {
      // For example, with collapsed = {"Bonds"}, the Bonds heading stays but its holdings and lots
      // are dropped until the next header or a Cash/Total row.
      hiding = collapsed.count(categoryKey(row)) > 0;
      row.expanded = !hiding;
      shown.push_back(std::move(row));
    } else if (row.kind == RowKind::cash || row.kind == RowKind::total) {
      // Cash and Total rows end any hiding, so rows after them are shown again.
      hiding = false;
      shown.push_back(std::move(row));
    } else if (!hiding) {
      shown.push_back(std::move(row));
    }
  }
  return shown;
}

}  // namespace pv
