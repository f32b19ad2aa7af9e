/*
 * Adds a watchlist symbol, or edits an existing one's start price and note, working on a copy
 * returned by resultItem. While adding, the symbol field gets suggestions and an optional search
 * button; while editing it is disabled. accept() normalizes the symbol and rejects an empty one,
 * and when adding also rejects a duplicate. It then sets the start date from the start price
 * before closing.
 */
#include "app/watch_item_dlg.h"

#include "model/text_utils.h"
#include "platform/qt_text.h"
#include "symbols/ui/symbol_suggest.h"
#include "widgets/dialog_buttons.h"
#include "widgets/number_field.h"
#include "widgets/symbol_field.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace pv {

CWatchItemDlg::CWatchItemDlg(const DataStore& store, const WatchItem& item, bool adding,
                             std::vector<std::string> existing, QWidget* parent)
    : QDialog(parent),
      m_store(store),
      m_item(item),
      m_adding(adding),
      m_existing(std::move(existing)),
      m_symbol(new QLineEdit(toQt(item.symbol), this)),
      m_company(new QLabel(this)),
      m_start(new QLineEdit(fieldText(item.start, 4), this)),
      m_note(new QLineEdit(toQt(item.note), this)),
      m_searchButton(new QPushButton(QStringLiteral("&Search..."), this)) {
  setWindowTitle(adding ? QStringLiteral("Add Symbol") : QStringLiteral("Edit Symbol"));
  m_symbol->setObjectName(QStringLiteral("symbol"));
  m_company->setObjectName(QStringLiteral("companyName"));
  m_start->setObjectName(QStringLiteral("start"));
  m_note->setObjectName(QStringLiteral("note"));
  m_start->setAlignment(Qt::AlignRight);
  m_symbol->setEnabled(adding);
  // Runs on each edit of the symbol and once now, so the label matches the initial symbol.
  const auto showName = [this] { m_company->setText(companyNameFor(m_store, m_symbol->text())); };
  connect(m_symbol, &QLineEdit::textChanged, this, showName);
  showName();
  m_searchButton->setObjectName(QStringLiteral("search"));
  m_searchButton->setAutoDefault(false);
  // Stays hidden until setSymbolSearch supplies a search function while adding.
  m_searchButton->hide();
  connect(m_searchButton, &QPushButton::clicked, this, [this] {
    // Reachable only after setSymbolSearch made the button visible, which requires a non-empty
    // m_search. An empty result means the user chose nothing, and the field is left alone.
    const std::string symbol = m_search(this);
    if (symbol.empty()) return;
    m_symbol->setText(toQt(symbol));
    m_symbol->setFocus();
  });
  if (adding) {
    SuggestOptions suggest;
    // The lambda reads m_existing each time it is called.
    suggest.existingSymbols = [this] { return m_existing; };
    // A picked suggestion puts its name straight into the label.
    suggest.onPick = [this](const QString&, const QString& name) { m_company->setText(name); };
    suggest.maxSymbolLength = 12;
    attachSymbolSuggest(m_symbol, m_company, std::move(suggest));
  }

  auto* grid = new QGridLayout;
  const auto label = [this](const char* text, QWidget* buddy) {
    auto* l = new QLabel(QString::fromUtf8(text), this);
    l->setBuddy(buddy);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return l;
  };
  grid->addWidget(label("&Symbol:", m_symbol), 0, 0);
  grid->addWidget(m_symbol, 0, 1);
  grid->addWidget(m_company, 0, 2);
  grid->addWidget(m_searchButton, 0, 3);
  grid->addWidget(label("&Watch start price:", m_start), 1, 0);
  grid->addWidget(m_start, 1, 1);
  grid->addWidget(label("&Note:", m_note), 2, 0);
  grid->addWidget(m_note, 2, 1, 1, 3);
  grid->setColumnStretch(2, 1);
  auto* hint =
      new QLabel(QStringLiteral("Watch Start: the price to measure Watch Change / Watch % from. Leave it empty to "
                                "use the price at the next quote update."),
                 this);
  hint->setWordWrap(true);
  auto* buttons = okCancelRow(this);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(grid);
  layout->addWidget(hint);
  layout->addWidget(buttons);
  setMinimumWidth(440);
  (adding ? m_symbol : m_start)->setFocus();
}

void CWatchItemDlg::setSymbolSearch(SymbolSearch search) {
  m_search = std::move(search);
  // The std::function's bool conversion makes the button show only when adding and a search was
  // actually given.
  m_searchButton->setVisible(m_adding && m_search);
}

QString CWatchItemDlg::companyName() const { return m_company->text(); }

void CWatchItemDlg::accept() {
  const std::string symbol = normalizeSymbol(fromQt(m_symbol->text()));
  // An empty result after normalizing counts as invalid, and the dialog stays open.
  if (symbol.empty()) {
    warnUser(this, QStringLiteral("Enter a valid symbol."));
    m_symbol->setFocus();
    return;
  }
  // Both sides are normalized, so different spellings of one symbol count as the same. When
  // editing, the field is disabled and no duplicate check runs.
  if (m_adding && std::any_of(m_existing.begin(), m_existing.end(),
                              [&](const std::string& s) { return normalizeSymbol(s) == symbol; })) {
    warnUser(this, QStringLiteral("This symbol is already in the watchlist."));
    m_symbol->setFocus();
    return;
  }
  m_item.symbol = symbol;
  m_item.start = fieldValue(m_start);
  // A positive start with no date is stamped today, while an existing date is kept. A zero start
  // clears the date, leaving the price to the next quote update as the hint says.
  if (m_item.start > 0 && m_item.startDate == 0) m_item.startDate = todayDate();
  if (m_item.start == 0) m_item.startDate = 0;
  // The note is stored trimmed.
  m_item.note = trimText(fromQt(m_note->text()));
  QDialog::accept();
}

}  // namespace pv
