/*
 * Lists every alert in the DataStore and edits the alerts in place. Each action finds its alert by
 * the id stored in column 0, changes the store's alert vector, then calls commit. commit marks the
 * store dirty, saves, sets m_changed and refills the list, selecting the given alert. m_filling is
 * raised during refill and during the status update, so the itemChanged handler ignores changes
 * made by code rather than by the user. Column widths come from the settings when the dialog opens
 * and are written back in the destructor.
 */
#include "app/alerts_dlg.h"

#include "accounting/alert_rules.h"
#include "app/alert_dlg.h"
#include "model/datastore.h"
#include "model/record_codes.h"
#include "model/settings_store.h"
#include "model/quote.h"
#include "platform/qt_text.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace pv {
namespace {

// Role under which column 0 carries each row's alert id; actions find their alert by this id, not
// by row position.
constexpr int kIdRole = Qt::UserRole + 1;
constexpr int kDefaultWidths[] = {34, 64, 170, 80, 150, 140};

// Joins the field label, " >= " (or " <= " when below) and the threshold in list form.
QString conditionText(const Alert& a) {
  return toQt(std::string(alertFieldLabel(a.field)) + (a.below ? " <= " : " >= ") + alertListNumber(a.field, a.value));
}

// Off takes precedence over everything else; an enabled alert that is no longer armed shows when
// it last fired.
QString statusText(const Alert& a) {
  if (!a.enabled) return QStringLiteral("Off");
  if (a.armed) return QStringLiteral("Waiting");
  return QStringLiteral("Fired ") + toQt(a.lastFired);
}

Alert* findAlert(DataStore& store, std::int64_t id) {
  auto& alerts = store.alerts();
  const auto it = std::find_if(alerts.begin(), alerts.end(), [id](const Alert& a) { return a.id == id; });
  return it == alerts.end() ? nullptr : &*it;
}

}  // namespace

CAlertsDlg::CAlertsDlg(DataStore& store, const QuoteTable& quotes, SettingsStore& settings, std::string symbol,
                       QWidget* parent)
    : QDialog(parent), m_store(store), m_quotes(quotes), m_settings(settings), m_symbol(std::move(symbol)) {
  setWindowTitle(QStringLiteral("Alerts"));
  m_list = new QTreeWidget(this);
  m_list->setObjectName(QStringLiteral("alerts"));
  m_list->setRootIsDecorated(false);
  m_list->setHeaderLabels({QStringLiteral("On"), QStringLiteral("Symbol"), QStringLiteral("Condition"),
                           QStringLiteral("Now"), QStringLiteral("Status"), QStringLiteral("Note")});
  m_list->headerItem()->setTextAlignment(3, Qt::AlignRight | Qt::AlignVCenter);
  // Stored widths are used only when there is one for every column and none is too narrow.
  const QStringList stored = toQt(settings.text("Columns", "Alerts")).split(',', Qt::SkipEmptyParts);
  // A stored list with other than six entries, or with any width under 16, falls back to all the
  // default widths, not just the bad one.
  bool usable = stored.size() == 6;
  for (const QString& w : stored) usable = usable && w.toInt() >= 16;
  for (int i = 0; i < 6; ++i) m_list->setColumnWidth(i, usable ? stored[i].toInt() : kDefaultWidths[i]);

  const auto button = [this](const char* text, void (CAlertsDlg::*slot)()) {
    auto* b = new QPushButton(QString::fromUtf8(text), this);
    connect(b, &QPushButton::clicked, this, slot);
    return b;
  };
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(button("&New...", &CAlertsDlg::newAlert));
  buttons->addWidget(button("&Edit...", &CAlertsDlg::editSelected));
  buttons->addWidget(button("&Delete", &CAlertsDlg::deleteSelected));
  buttons->addWidget(button("&Re-arm", &CAlertsDlg::rearmSelected));
  buttons->addStretch();
  auto* close = new QPushButton(QStringLiteral("Close"), this);
  connect(close, &QPushButton::clicked, this, &QDialog::accept);
  buttons->addWidget(close);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(m_list);
  layout->addLayout(buttons);
  resize(700, 360);

  connect(m_list, &QTreeWidget::itemDoubleClicked, this, &CAlertsDlg::editSelected);
  connect(m_list, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item, int column) {
    if (m_filling || column != 0) return;
    Alert* alert = findAlert(m_store, item->data(0, kIdRole).toLongLong());
    if (!alert) return;
    // Switching an alert on re-arms it and clears its last firing. Switching it off leaves both as
    // they are.
    alert->enabled = item->checkState(0) == Qt::Checked;
    if (alert->enabled) {
      alert->armed = true;
      alert->lastFired.clear();
    }
    // Setting the status text raises itemChanged again, and the guard turns that call away.
    m_filling = true;
    item->setText(4, statusText(*alert));
    m_filling = false;
    m_store.markDirty();
    m_store.save(SaveNotice::tellUser);
    m_changed = true;
  });
  refill(0);
}

CAlertsDlg::~CAlertsDlg() {
  QStringList widths;
  for (int i = 0; i < 6; ++i) widths << QString::number(m_list->columnWidth(i));
  m_settings.writeText("Columns", "Alerts", fromQt(widths.join(',')));
}

std::int64_t CAlertsDlg::selectedId() const {
  const QTreeWidgetItem* item = m_list->currentItem();
  return item ? item->data(0, kIdRole).toLongLong() : 0;
}

void CAlertsDlg::refill(std::int64_t selectId) {
  m_filling = true;
  m_list->clear();
  QTreeWidgetItem* toSelect = nullptr;
  for (const Alert& alert : m_store.alerts()) {
    auto* item = new QTreeWidgetItem(m_list);
    item->setData(0, kIdRole, QVariant::fromValue<qlonglong>(alert.id));
    item->setCheckState(0, alert.enabled ? Qt::Checked : Qt::Unchecked);
    item->setText(1, toQt(alert.symbol));
    item->setText(2, conditionText(alert));
    if (const auto value = alertValue(m_store, alert, m_quotes)) item->setText(3, toQt(alertListNumber(alert.field, *value)));
    item->setTextAlignment(3, Qt::AlignRight | Qt::AlignVCenter);
    item->setText(4, statusText(alert));
    item->setText(5, toQt(alert.note));
    // With a selectId, the alert with that id is chosen; with 0, the first alert for the dialog's
    // symbol is chosen.
    if (selectId ? alert.id == selectId : (!toSelect && alert.symbol == m_symbol)) toSelect = item;
  }
  if (toSelect) m_list->setCurrentItem(toSelect);
  m_filling = false;
}

void CAlertsDlg::commit(std::int64_t selectId) {
  m_store.markDirty();
  m_store.save(SaveNotice::tellUser);
  m_changed = true;
  refill(selectId);
}

void CAlertsDlg::newAlert() {
  Alert alert;
  // A new alert starts on the dialog's symbol and, when a quote is known, uses its last price as
  // the threshold.
  alert.symbol = m_symbol;
  if (const Quote* quote = m_quotes.find(m_symbol)) alert.value = quote->last;
  CAlertDlg dialog(m_store, m_quotes, alert, true, this);
  if (dialog.exec() != QDialog::Accepted) return;
  Alert added = dialog.alert();
  // The id is taken only after OK, so a cancelled dialog uses none up.
  added.id = m_store.takeId();
  m_store.alerts().push_back(added);
  commit(added.id);
}

void CAlertsDlg::editSelected() {
  // The pointer into the store stays usable across exec, because CAlertDlg receives the store only
  // as const.
  Alert* alert = findAlert(m_store, selectedId());
  if (!alert) return;
  CAlertDlg dialog(m_store, m_quotes, *alert, false, this);
  if (dialog.exec() != QDialog::Accepted) return;
  *alert = dialog.alert();
  commit(alert->id);
}

void CAlertsDlg::deleteSelected() {
  const std::int64_t id = selectedId();
  auto& alerts = m_store.alerts();
  const auto it = std::find_if(alerts.begin(), alerts.end(), [id](const Alert& a) { return a.id == id; });
  if (it == alerts.end()) return;
  alerts.erase(it);
  // With no id to keep, the refill selects the first alert for the dialog's symbol, if there is
  // one.
  commit(0);
}

void CAlertsDlg::rearmSelected() {
  Alert* alert = findAlert(m_store, selectedId());
  if (!alert) return;
  alert->armed = true;
  alert->lastFired.clear();
  commit(alert->id);
}

}  // namespace pv
