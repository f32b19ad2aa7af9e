// The main window's alert commands and the notice of alerts that fired.
#include "app/main_frame.h"

#include "app/about_dlg.h"
#include "app/alert_dlg.h"
#include "app/alerts_dlg.h"
#include "app/app_icon.h"
#include "app/app_icons.h"
#include "app/app_settings_dlg.h"
#include "app/command_ids.h"
#include "app/command_table.h"
#include "widgets/name_dlg.h"
#include "app/nav_tree.h"
#include "app/portfolio_dlg.h"
#include "app/quote_list.h"
#include "app/quote_updater.h"
#include "accounting/status_texts.h"
#include "app/right_view.h"
#include "widgets/theme.h"
#include "app/welcome_dlg.h"
#include "accounting/alert_notice.h"
#include "accounting/alert_rules.h"
#include "accounting/node_badges.h"
#include "accounting/holding_rows.h"
#include "accounting/node_traits.h"
#include "import/ui/import_dlg.h"
#include "model/app_paths.h"
#include "model/app_settings.h"
#include "model/backup.h"
#include "model/datastore.h"
#include "model/path_text.h"
#include "model/settings_store.h"
#include "model/write_file_atomic.h"
#include "net/quote_cache.h"
#include "net/quote_update.h"
#include "platform/qt_text.h"
#include "platform/qt_user_notifier.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDateTime>
#include <QDesktopServices>
#include <QFileDialog>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QScreen>
#include <QSplitter>
#include <QStatusBar>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>

namespace pv {

// Alerts are evaluated against the quotes at the local time to the minute, as "yyyy-MM-dd HH:mm"
// text. Sound and popup each follow their own setting. The taskbar is flagged only while the
// window is inactive. Status pane 0 always gets the first fired alert's message.
void CMainFrame::notifyAlerts() {
  DataStore& store = m_context.store;
  const std::string now = fromQt(QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm")));
  const std::vector<FiredAlert> fired = evaluateAlerts(store, m_context.quotes, now);
  // Whatever the evaluation left changed in the store is saved quietly here, before the early
  // return, so it is kept even when nothing fired.
  if (store.dirty()) store.save(SaveNotice::quiet);
  if (fired.empty()) return;
  if (m_context.appSettings.alertSound) m_context.notifier.beep();
  if (m_context.appSettings.alertPopup) {
    const AlertNotice notice = alertNotice(fired);
    m_context.notifier.notify(notice.title, notice.text);
  }
  if (!isActiveWindow()) QApplication::alert(this);
  // Only the first fired alert is named; setStatusText holds it in pane 0 until the next command
  // or for 10 seconds.
  setStatusText(0, QStringLiteral(" Alert: ") + toQt(fired.front().message));
}

// The new alert starts from the list's selected symbol and its last price when a quote exists. It
// is tied to the selected node unless that node is the root or sits in the watchlist tree.
void CMainFrame::newAlert() {
  Alert alert;
  alert.symbol = m_list->selectedSymbol();
  const Quote* quote = m_context.quotes.find(alert.symbol);
  if (quote) alert.value = quote->last;
  if (const Node* node = selectedNode(); node && !inWatchlistTree(m_context.store, *node) && node->kind != NodeKind::root)
    alert.portfolio = node->id;
  CAlertDlg dialog(m_context.store, m_context.quotes, alert, true, this);
  if (dialog.exec() != QDialog::Accepted) return;
  Alert added = dialog.alert();
  // The id comes from the store only after the dialog is accepted, so a cancelled dialog uses
  // none.
  added.id = m_context.store.takeId();
  m_context.store.alerts().push_back(added);
  m_context.store.markDirty();
  m_context.store.save(SaveNotice::tellUser);
  const Quote* current = m_context.quotes.find(added.symbol);
  // Evaluation runs at once only against a quote that did not come from the cache; with no quote,
  // or a cached one, a non-manual quote update is started instead.
  if (!current || current->fromCache) {
    refreshAll(ViewRefresh::rows);
    m_updater->start(false);
  } else {
    notifyAlerts();
    refreshAll(ViewRefresh::rows);
  }
}

void CMainFrame::manageAlerts() {
  CAlertsDlg dialog(m_context.store, m_context.quotes, m_context.settings, m_list->selectedSymbol(), this);
  dialog.exec();
  if (!dialog.changed()) return;
  // Alerts are evaluated again only when the dialog reports a change, so closing it untouched
  // redraws nothing.
  notifyAlerts();
  refreshAll(ViewRefresh::rows);
}

void CMainFrame::rearmAllAlerts() {
  // Clearing lastFired together with armed lets notifyAlerts fire any alert whose condition
  // already holds, straight away, before commitChange saves and redraws.
  for (Alert& alert : m_context.store.alerts()) {
    alert.armed = true;
    alert.lastFired.clear();
  }
  m_context.store.markDirty();
  notifyAlerts();
  commitChange(ViewRefresh::rows);
}

}  // namespace pv
