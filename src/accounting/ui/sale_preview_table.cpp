/*
 * Shows, for a sale being entered, the gain each lot method would realize. clearPreview fills four
 * placeholder method rows. showPreview rebuilds the list from a SalePreview's outcomes plus a
 * final average-cost row, and stores each row's lots in m_picks at the same index as the row. A
 * click looks up that index and emits lotsChosen only when the row has lots, so placeholder rows
 * and the average row never emit.
 */
#include "accounting/ui/sale_preview_table.h"

#include "accounting/ui/signed_cells.h"
#include "model/number_format.h"
#include "platform/qt_text.h"

#include <QHeaderView>

namespace pv {
namespace {

enum Column { kMethod, kLots, kShortTerm, kLongTerm, kTotal, kColumns };

// Maps each choice to its first-column title; the trailing empty return covers a value outside the
// listed cases.
QString choiceTitle(SaleOutcome::Choice choice) {
  switch (choice) {
    case SaleOutcome::Choice::fifo: return QStringLiteral("FIFO");
    case SaleOutcome::Choice::lifo: return QStringLiteral("LIFO");
    case SaleOutcome::Choice::hifo: return QStringLiteral("HIFO");
    case SaleOutcome::Choice::lofo: return QStringLiteral("LOFO");
    case SaleOutcome::Choice::picked: return QStringLiteral("Checked lots");
  }
  return {};
}

QString lotsText(const SaleOutcome& outcome) {
  const size_t lots = picksOf(outcome).size();
  // Only exactly one lot is singular: 0 and 3 give "0 lots" and "3 lots".
  return lots == 1 ? QStringLiteral("1 lot") : QStringLiteral("%1 lots").arg(lots);
}

}  // namespace

SalePreviewTable::SalePreviewTable(QWidget* parent) : QTreeWidget(parent) {
  setObjectName(QStringLiteral("salePreview"));
  setRootIsDecorated(false);
  setUniformRowHeights(true);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setColumnCount(kColumns);
  setHeaderLabels({QStringLiteral("If lots are taken by"), QStringLiteral("Takes"), QStringLiteral("Short-term"),
                   QStringLiteral("Long-term"), QStringLiteral("Total gain")});
  for (int c = kLots; c < kColumns; ++c) headerItem()->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
  header()->setStretchLastSection(false);
  header()->setSectionResizeMode(kMethod, QHeaderView::Stretch);
  // The method column takes all spare width; the Takes column gets 64 pixels and each of the three
  // money columns gets 92.
  for (int c = kLots; c < kColumns; ++c) setColumnWidth(c, c == kLots ? 64 : 92);
  setToolTip(QStringLiteral("Click a method to check the lots it would sell"));
  clearPreview();
  // Enough for every row without a scroll bar.
  setFixedHeight(header()->sizeHint().height() + 7 * (fontMetrics().height() + 6) + 2 * frameWidth());
  connect(this, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) {
    const int row = indexOfTopLevelItem(item);
    // The size check also covers the placeholder rows from clearPreview, since clearPreview leaves
    // m_picks empty.
    if (row >= 0 && static_cast<size_t>(row) < m_picks.size() && !m_picks[static_cast<size_t>(row)].empty())
      emit lotsChosen(m_picks[static_cast<size_t>(row)]);
  });
}

void SalePreviewTable::clearPreview() {
  clear();
  m_picks.clear();
  for (const auto choice : {SaleOutcome::Choice::fifo, SaleOutcome::Choice::lifo, SaleOutcome::Choice::hifo,
                            SaleOutcome::Choice::lofo})
    new QTreeWidgetItem(this, QStringList{choiceTitle(choice)});
}

void SalePreviewTable::showPreview(const SalePreview& preview) {
  clear();
  m_picks.clear();
  const bool dark = paletteIsDark(this);
  for (const SaleOutcome& outcome : preview.outcomes) {
    auto* item = new QTreeWidgetItem(this);
    QString title = choiceTitle(outcome.choice);
    // The portfolio's own method gets a suffix and a bold title, so it stands out among the
    // outcomes.
    if (isPortfolioMethod(outcome.choice, preview.portfolioMethod)) {
      title += QStringLiteral(" (this portfolio)");
      QFont bold = font();
      bold.setBold(true);
      item->setFont(kMethod, bold);
    }
    item->setText(kMethod, title);
    setRightAligned(item, kLots, lotsText(outcome));
    setMoneyCell(item, kShortTerm, outcome.shortTerm, dark);
    setMoneyCell(item, kLongTerm, outcome.longTerm, dark);
    setMoneyCell(item, kTotal, outcome.total, dark);
    m_picks.push_back(picksOf(outcome));
  }
  auto* average = new QTreeWidgetItem(this, QStringList{QStringLiteral("Average cost (for comparison)")});
  // With only the enabled flag, the comparison row can't be selected. Its empty m_picks entry,
  // added below, keeps the click handler from emitting for it.
  average->setFlags(Qt::ItemIsEnabled);
  average->setToolTip(kMethod, QStringLiteral("The gain against the average cost of all shares held"));
  setMoneyCell(average, kTotal, preview.averageGain, dark);
  m_picks.emplace_back();
}

}  // namespace pv
