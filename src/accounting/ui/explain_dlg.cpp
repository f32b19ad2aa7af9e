/*
 * Shows a basis explanation that is computed once, in the constructor, from the node and symbol. A
 * transactions table and an open-lots tree are both built from that stored explanation and placed
 * in tabs. A selectable label below them sums up the current holding. Only a Close button is
 * offered.
 */
#include "accounting/ui/explain_dlg.h"

#include "accounting/ui/signed_cells.h"
#include "model/number_format.h"
#include "model/record_codes.h"
#include "platform/qt_text.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace pv {
namespace {

// These values index both the cells and the widths array in stepsTable; kStepColumns is the column
// count.
enum StepColumn { kDate, kType, kShares, kAmount, kWhat, kSharesAfter, kLotCost, kAvgBasis, kRealized, kStepColumns };

QTreeWidget* newTable(QWidget* parent, const QStringList& titles, const char* name) {
  auto* tree = new QTreeWidget(parent);
  tree->setObjectName(QString::fromLatin1(name));
  // The column count comes from the titles, so each caller's titles fix how many columns it gets.
  tree->setColumnCount(static_cast<int>(titles.size()));
  tree->setHeaderLabels(titles);
  tree->setUniformRowHeights(true);
  tree->setAlternatingRowColors(true);
  return tree;
}

}  // namespace

CExplainDlg::CExplainDlg(const Node& node, const std::string& symbol, QWidget* parent)
    : QDialog(parent), m_explanation(explainBasis(node, symbol)) {
  setWindowTitle(QStringLiteral("Explain %1 - %2").arg(toQt(symbol), toQt(node.name)));
  auto* tabs = new QTabWidget(this);
  tabs->addTab(stepsTable(), QStringLiteral("&Transactions"));
  tabs->addTab(lotsTree(), QStringLiteral("Open &Lots"));

  const BasisExplanation& e = m_explanation;
  auto* holding = new QLabel(
      QStringLiteral("Now: %1 shares, lot cost %2, average basis %3; realized %4 on lot cost, %5 on average cost.")
          .arg(toQt(formatShares(e.shares)), toQt(formatMoney(e.lotCost)), toQt(formatMoney(e.avgBasis)),
               toQt(formatSignedMoney(e.realizedLots)), toQt(formatSignedMoney(e.realizedAvg))),
      this);
  holding->setObjectName(QStringLiteral("holding"));
  holding->setTextInteractionFlags(Qt::TextSelectableByMouse);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
  // Close emits rejected, so the dialog ends through reject.
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

  auto* layout = new QVBoxLayout(this);
  // Stretch 1 gives the tabs all the extra height; the label and buttons keep their natural size.
  layout->addWidget(tabs, 1);
  layout->addWidget(holding);
  layout->addWidget(buttons);
  resize(1100, 520);
}

QTreeWidget* CExplainDlg::stepsTable() {
  QTreeWidget* table = newTable(this,
                                {QStringLiteral("Date"), QStringLiteral("Type"), QStringLiteral("Shares"),
                                 QStringLiteral("Amount"), QStringLiteral("What it did"), QStringLiteral("Shares After"),
                                 QStringLiteral("Lot Cost"), QStringLiteral("Average Basis"), QStringLiteral("Realized")},
                                "steps");
  table->setRootIsDecorated(false);
  // The palette is checked once and passed to every money cell of the table.
  const bool dark = paletteIsDark(table);
  for (const BasisStep& s : m_explanation.steps) {
    auto* item = new QTreeWidgetItem(table);
    item->setText(kDate, toQt(formatDate(s.date)));
    item->setText(kType, toQt(std::string(transactionTypeLabel(s.type))));
    // A step that moves no shares leaves the Shares cell blank.
    setRightAligned(item, kShares, s.shares != 0 ? toQt(formatShares(s.shares)) : QString());
    setMoneyCell(item, kAmount, s.amount, dark);
    item->setText(kWhat, toQt(s.words));
    item->setToolTip(kWhat, toQt(s.words));
    setRightAligned(item, kSharesAfter, toQt(formatShares(s.sharesAfter)));
    setRightAligned(item, kLotCost, toQt(formatMoney(s.lotCostAfter)));
    setRightAligned(item, kAvgBasis, toQt(formatMoney(s.avgBasisAfter)));
    // Realized is filled only for steps that realized something.
    if (s.realizedLots != 0) setMoneyCell(item, kRealized, s.realizedLots, dark);
  }
  // Widths follow the StepColumn order. The loop then right-aligns every header except Date, Type
  // and What it did.
  const int widths[] = {86, 110, 80, 96, 380, 90, 96, 100, 90};
  for (int c = 0; c < kStepColumns; ++c) {
    table->setColumnWidth(c, widths[c]);
    if (c != kDate && c != kType && c != kWhat) table->headerItem()->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
  }
  return table;
}

QTreeWidget* CExplainDlg::lotsTree() {
  QTreeWidget* tree =
      newTable(this, {QStringLiteral("Lot / Date"), QStringLiteral("What happened"), QStringLiteral("Shares After"),
                      QStringLiteral("Cost After")},
               "lots");
  for (const LotStory& story : m_explanation.openLots) {
    // A lot with no events is skipped, since front() and back() need at least one event.
    if (story.events.empty()) continue;
    const LotEvent& last = story.events.back();
    auto* lot = new QTreeWidgetItem(tree);
    lot->setText(0, QStringLiteral("Opened %1").arg(toQt(formatDate(story.events.front().date))));
    // The opening event is not counted as a change: three events read "2 changes".
    lot->setText(1, story.events.size() == 1 ? QStringLiteral("Unchanged since it was opened")
                                              : QStringLiteral("%1 changes").arg(story.events.size() - 1));
    // The lot's own row shows the values after its last event.
    setRightAligned(lot, 2, toQt(formatShares(last.sharesAfter)));
    setRightAligned(lot, 3, toQt(formatMoney(last.costAfter)));
    for (const LotEvent& event : story.events) {
      auto* child = new QTreeWidgetItem(lot);
      child->setText(0, toQt(formatDate(event.date)));
      child->setText(1, toQt(event.words));
      setRightAligned(child, 2, toQt(formatShares(event.sharesAfter)));
      setRightAligned(child, 3, toQt(formatMoney(event.costAfter)));
    }
  }
  // Every lot is expanded, so all of its events are visible at once.
  tree->expandAll();
  const int widths[] = {140, 460, 100, 110};
  for (int c = 0; c < 4; ++c) tree->setColumnWidth(c, widths[c]);
  for (int c = 2; c < 4; ++c) tree->headerItem()->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
  return tree;
}

}  // namespace pv
