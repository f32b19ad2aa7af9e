#pragma once
#include "import/import_result.h"

#include <vector>

namespace pv {

// Rows collected in fixed-size blocks until their number is known, so that the final list is
// allocated once at its exact size. Growing that list row by row would move every row several
// times, and sizing it by the file's lines would over-allocate by every line that yields no row
// (a large history's list runs to tens of megabytes).
class ImportRowBlocks {
 public:
  void push(ImportRow&& row);
  // Moves the rows, in order, to the end of `rows` and leaves this empty.
  void moveTo(std::vector<ImportRow>& rows);

 private:
  std::vector<std::vector<ImportRow>> m_blocks;
  size_t m_count = 0;
};

}  // namespace pv
