/*
 * Edits one alert in a form and shows its current value live. The constructor fills the fields
 * from the given Alert. Every change of symbol, field or portfolio reruns editedAlert and
 * updateCurrentValue, which asks alertValue for the number the alert would compare. accept checks
 * the symbol and the value, copies the result into m_alert and re-arms the alert when needed;
 * callers read the result through alert().
 */
#include "app/alert_dlg.h"

#include "accounting/alert_rules.h"
#include "app/portfolio_picker.h"
#include "model/datastore.h"
#include "model/number_format.h"
#include "model/record_codes.h"
#include "model/text_utils.h"
#include "model/quote.h"
#include "platform/qt_text.h"
#include "symbols/ui/symbol_suggest.h"
#include "widgets/dialog_buttons.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QVBoxLayout>

#include <functional>

namespace pv {

// Formats a value by the kind of quantity watched; the empty return covers a field outside the
// four cases.
std::string alertListNumber(AlertField field, double value) {
  switch (field) {
    case AlertField::volume: return formatMoney(value);
    case AlertField::daypct:
    case AlertField::gainpct: return formatPercent(value);
    case AlertField::last: return formatPrice(value);
  }
  return {};
}

CAlertDlg::CAlertDlg(const DataStore& store, const QuoteTable& quotes, Alert alert, bool isNew, QWidget* parent)
    : QDialog(parent), m_store(store), m_quotes(quotes), m_alert(std::move(alert)) {
  setWindowTitle(isNew ? QStringLiteral("New Alert") : QStringLiteral("Edit Alert"));
  m_symbol = new QLineEdit(toQt(m_alert.symbol), this);
  m_symbol->setObjectName(QStringLiteral("symbol"));
  // An existing alert's symbol is locked unless it is blank.
  m_symbol->setEnabled(isNew || m_alert.symbol.empty());
  if (isNew) {
    SuggestOptions suggest;
    suggest.maxSymbolLength = 12;
    attachSymbolSuggest(m_symbol, nullptr, std::move(suggest));
  }
  m_field = new QComboBox(this);
  for (AlertField f : {AlertField::last, AlertField::daypct, AlertField::volume, AlertField::gainpct})
    m_field->addItem(toQt(std::string(alertFieldLabel(f))));
  // The combo index is used as the AlertField value here and in editedAlert, so the items added
  // above must stay in the enum's order.
  m_field->setCurrentIndex(static_cast<int>(m_alert.field));
  m_direction = new QComboBox(this);
  m_direction->addItems({QStringLiteral("is at or above"), QStringLiteral("is at or below")});
  m_direction->setCurrentIndex(m_alert.below ? 1 : 0);
  // A new alert with a zero threshold starts with an empty box rather than a zero; any other value
  // is shown through formatTrimmed with 4.
  m_value = new QLineEdit(isNew && isZero(m_alert.value) ? QString() : toQt(formatTrimmed(m_alert.value, 4)), this);
  m_value->setObjectName(QStringLiteral("value"));
  m_portfolio = new QComboBox(this);
  m_portfolio->setObjectName(QStringLiteral("position"));
  // Id 0 stands for all portfolios; editedAlert also stores 0 whenever the field is not Gain %.
  m_portfolio->addItem(QStringLiteral("All portfolios"), QVariant::fromValue<qlonglong>(0));
  // Every node an alert may be given (groups too), so that the choice shown is the one stored.
  std::function<void(const Node&)> addNodes = [&](const Node& node) {
    if (node.kind == NodeKind::portfolio || node.kind == NodeKind::group)
      m_portfolio->addItem(pathBelowRoot(node), QVariant::fromValue<qlonglong>(node.id));
    for (const auto& child : node.children) addNodes(*child);
  };
  addNodes(store.portfolios());
  // If the stored portfolio id is not among the nodes, the first entry, All portfolios, stays
  // selected.
  if (const int at = m_portfolio->findData(QVariant::fromValue<qlonglong>(m_alert.portfolio)); at >= 0)
    m_portfolio->setCurrentIndex(at);
  m_note = new QLineEdit(toQt(m_alert.note), this);
  m_enabled = new QCheckBox(QStringLiteral("Enabled"), this);
  m_enabled->setChecked(m_alert.enabled);
  m_now = new QLabel(this);
  m_now->setObjectName(QStringLiteral("now"));
  auto* hint = new QLabel(QStringLiteral("Day % and Gain % are percentages (5 = 5%). An alert fires once, and again after its "
                                         "condition has cleared."),
                          this);
  hint->setWordWrap(true);

  auto* form = new QFormLayout;
  form->addRow(QStringLiteral("Symbol:"), m_symbol);
  form->addRow(QStringLiteral("Alert when:"), m_field);
  form->addRow(QString(), m_direction);
  form->addRow(QStringLiteral("Value:"), m_value);
  m_portfolioLabel = new QLabel(QStringLiteral("Position in:"), this);
  form->addRow(m_portfolioLabel, m_portfolio);
  form->addRow(QStringLiteral("Note:"), m_note);
  form->addRow(QString(), m_enabled);
  form->addRow(QString(), m_now);
  auto* buttons = okCancelRow(this);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(hint);
  layout->addWidget(buttons);
  setMinimumWidth(420);

  // The portfolio choice matters only for Gain %, so it is hidden for the other fields. The single
  // call after the connects sets the starting state.
  const auto changed = [this] {
    const bool gain = m_field->currentIndex() == static_cast<int>(AlertField::gainpct);
    m_portfolio->setVisible(gain);
    m_portfolioLabel->setVisible(gain);
    updateCurrentValue();
  };
  connect(m_symbol, &QLineEdit::textChanged, this, changed);
  connect(m_field, &QComboBox::currentIndexChanged, this, changed);
  connect(m_portfolio, &QComboBox::currentIndexChanged, this, changed);
  changed();
  (m_alert.symbol.empty() ? static_cast<QWidget*>(m_symbol) : m_value)->setFocus();
}

Alert CAlertDlg::editedAlert() const {
  Alert edited = m_alert;
  edited.symbol = normalizeSymbol(fromQt(m_symbol->text()));
  // currentIndex is -1 on an empty combo; clamping turns that into the first field before the
  // cast.
  edited.field = static_cast<AlertField>(std::max(0, m_field->currentIndex()));
  edited.below = m_direction->currentIndex() == 1;
  edited.portfolio = edited.field == AlertField::gainpct ? m_portfolio->currentData().toLongLong() : 0;
  edited.note = trimText(fromQt(m_note->text()));
  edited.enabled = m_enabled->isChecked();
  return edited;
}

void CAlertDlg::updateCurrentValue() {
  const Alert probe = editedAlert();
  if (probe.symbol.empty()) {
    m_now->clear();
    return;
  }
  const auto value = alertValue(m_store, probe, m_quotes);
  if (!value) {
    m_now->setText(probe.field == AlertField::gainpct ? QStringLiteral("No position or no quote yet")
                                                      : QStringLiteral("No quote yet"));
    return;
  }
  std::string shown = alertListNumber(probe.field, *value);
  // Volume is cut at the first '.', so it shows without its fraction. With no '.', find returns
  // npos and the whole text is kept.
  if (probe.field == AlertField::volume) shown = shown.substr(0, shown.find('.'));
  m_now->setText(QStringLiteral("Now: ") + toQt(shown));
}

void CAlertDlg::accept() {
  Alert edited = editedAlert();
  if (edited.symbol.empty()) {
    QMessageBox::warning(this, QStringLiteral("Pennyvale"), QStringLiteral("Enter a valid symbol."));
    m_symbol->setFocus();
    return;
  }
  const auto value = parseNumber(fromQt(m_value->text()), false);
  if (!value) {
    QMessageBox::warning(this, QStringLiteral("Pennyvale"), QStringLiteral("Enter the value to compare with."));
    m_value->setFocus();
    return;
  }
  edited.value = *value;
  // Only field, direction, value and symbol count as a change of condition. A new note or
  // portfolio alone keeps the armed state and the last firing time.
  const bool conditionChanged = edited.field != m_alert.field || edited.below != m_alert.below ||
                                edited.value != m_alert.value || edited.symbol != m_alert.symbol;
  const bool switchedOn = edited.enabled && !m_alert.enabled;
  // Re-arming clears lastFired as well, so the list shows the alert as Waiting and it can fire
  // again.
  if (conditionChanged || switchedOn) {
    edited.armed = true;
    edited.lastFired.clear();
  }
  m_alert = std::move(edited);
  QDialog::accept();
}

}  // namespace pv
