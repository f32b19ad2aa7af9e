#pragma once
#include "accounting/sale_preview.h"

#include <QTreeWidget>

#include <vector>

namespace pv {

// What the sale being typed would realize under each lot method, one row each, with the
// portfolio's own method marked and the average-cost gain on the last line. Choosing a method's
// row hands its lots to the dialog, which checks them.
class SalePreviewTable final : public QTreeWidget {
  Q_OBJECT

 public:
  explicit SalePreviewTable(QWidget* parent = nullptr);

  void showPreview(const SalePreview& preview);
  // Nothing to preview yet (no symbol, no shares): the rows stay, empty.
  void clearPreview();

 signals:
  void lotsChosen(const std::vector<pv::LotPick>& picks);

 private:
  void addMethodRows();

  std::vector<std::vector<LotPick>> m_picks;  // per row
};

}  // namespace pv
