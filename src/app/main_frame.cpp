/*
 * Builds the main window and connects its parts. A navigation tree on the left and a right view
 * holding the quote list and chart share a splitter. The selected node id drives the list, the
 * status bar summary and the command states. A QuoteUpdater, ticked by a timer, downloads quotes;
 * when it finishes, finishQuoteUpdate saves what changed, checks alerts and refreshes the views.
 * Window placement, tree width and the selected node are kept in the "Layout" settings section and
 * restored at start. A tray icon, where the system offers one, carries alert notices and the
 * minimize-to-tray option.
 */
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
#include "symbols/symbol_directory_state.h"
#include "app/right_view.h"
#include "widgets/theme.h"
#include "app/welcome_dlg.h"
#include "signup/signup_manager.h"
#include "widgets/window_placement.h"
#include "accounting/alert_notice.h"
#include "accounting/alert_rules.h"
#include "accounting/node_badges.h"
#include "accounting/holding_rows.h"
#include "accounting/node_traits.h"
#include "accounting/trades_for_symbol.h"
#include "model/text_utils.h"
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
namespace {

// The settings section that holds placement, tree width and the selected node.
constexpr const char* kLayoutSection = "Layout";
// The tree's width when no usable stored width exists and after Reset Layout.
constexpr int kDefaultTreeWidth = 300;

}  // namespace

// The order of the steps below matters: the list is parented to the right view before setList
// hands it over, and buildActions must run before the menus, toolbar and tray, which look up
// actions by id.
CMainFrame::CMainFrame(AppContext& context, QWidget* parent) : QMainWindow(parent), m_context(context) {
  setWindowTitle(QStringLiteral("Pennyvale"));
  setWindowIcon(appIcon());
  setObjectName(QStringLiteral("PennyvaleFrame"));

  m_splitter = new QSplitter(this);
  m_splitter->setHandleWidth(5);
  m_splitter->setChildrenCollapsible(false);
  m_tree = new CNavTree(context.store, m_splitter);
  m_right = new CRightView(context.settings, m_splitter);
  m_list = new CQuoteList(context.store, context.quotes, context.settings, context.appSettings, m_right);
  m_list->setPositions(context.positions);
  m_right->setList(m_list, [this] { return m_list->selectedSymbol(); });
  // Chart trade marks for a symbol come from the selected node. A dashed symbol such as "BRK-B" is
  // also looked up as "BRK.B", and both sets are appended together.
  m_right->setTradesProvider([this](const std::string& symbol) {
    std::vector<TradeMark> trades = tradesForSymbol(m_context.store, selectedNode(), symbol);
    // The chart writes class shares with a dash; the portfolios may keep the dot.
    if (const std::string dotted = replaceAll(symbol, "-", "."); dotted != symbol) {
      std::vector<TradeMark> more = tradesForSymbol(m_context.store, selectedNode(), dotted);
      trades.insert(trades.end(), more.begin(), more.end());
    }
    return trades;
  });
  m_tree->setPercentsProvider(
      [this](const Node& node) { return nodePercents(nodeSummary(m_context.store, node, m_context.quotes, m_context.positions)); });
  m_tree->setFiredAlertTest([this](const Node& node) { return hasFiredAlert(m_context.store, node); });
  m_splitter->addWidget(m_tree);
  m_splitter->addWidget(m_right);
  m_splitter->setStretchFactor(1, 1);
  setCentralWidget(m_splitter);

  buildActions();
  buildMenus();
  buildToolbar();
  buildStatusBar();
  buildTray();
  // Runs after buildToolbar because it recolours the toolbar buttons' icons.
  applyColorMode();

  connect(m_tree, &CNavTree::nodeSelected, this, &CMainFrame::setSelection);
  connect(m_tree, &CNavTree::commandRequested, this, &CMainFrame::onCommand);
  // The tree's flag picks the refresh: true rebuilds the tree as well as the rows, and false only
  // relabels it.
  connect(m_tree, &CNavTree::dataChanged, this, [this](bool rebuild) { refreshAll(rebuild ? ViewRefresh::rowsAndTree : ViewRefresh::rows); });
  connect(m_list, &CQuoteList::commandRequested, this, &CMainFrame::onCommand);
  // Recomputes every command's state before reading the one asked about. An id with no action
  // counts as available.
  const auto available = [this](int id) {
    updateCommandStates();
    const QAction* command = action(id);
    return !command || command->isEnabled();
  };
  m_tree->setCommandAvailability(available);
  m_list->setCommandAvailability(available);

  m_updater = new QuoteUpdater(context.store, context.quotes, context.appSettings, context.work, context.http, this);
  connect(m_updater, &QuoteUpdater::statusMessage, this, [this](const QString& text) { setStatusText(0, text); });
  connect(m_updater, &QuoteUpdater::runningChanged, this, &CMainFrame::updateCommandStates);
  connect(m_updater, &QuoteUpdater::timedOut, this, &CMainFrame::refreshStatusBar);
  connect(m_updater, &QuoteUpdater::finished, this,
          [this](bool manual, QuoteStatus error, long http, int failed) {
            finishQuoteUpdate(manual, static_cast<int>(error), http, failed);
          });
  auto* refreshTimer = new QTimer(this);
  connect(refreshTimer, &QTimer::timeout, this,
          [this] { m_updater->tick(); });
  // Fires every 20 seconds; whether a download follows is left to the updater's tick().
  refreshTimer->start(20000);
  connect(m_list, &CQuoteList::focusedSymbolChanged, this, &CMainFrame::updateCommandStates);
  connect(m_list, &CQuoteList::focusedSymbolChanged, m_right, &CRightView::followFocusedSymbol);
  // The import choices are mapped onto commands as kCmdImportCsv + choice - 1, so the welcome
  // choices and the import command ids must keep the same order and spacing. A new portfolio or
  // watchlist is followed by Buy or Add Symbol only when newNode reports success.
  connect(this, &CMainFrame::welcomeChoice, this, [this](int choice) {
    if (choice == CWelcomeDlg::newPortfolio) {
      if (newNode(kCmdNewPortfolio)) newTransaction(static_cast<int>(TransactionType::buy));
    } else if (choice == CWelcomeDlg::newWatchlist) {
      if (newNode(kCmdNewWatchlist)) addSymbol();
    }
    else if (choice >= CWelcomeDlg::importCsv && choice <= CWelcomeDlg::importOfx) onCommand(kCmdImportCsv + choice - 1);
  });
  // Session end (log off, shutdown) keeps the layout too.
  connect(qApp, &QGuiApplication::commitDataRequest, this, [this] {
    // Saves the layout and the quote cache when the session ends, since closeEvent may not run at
    // log off or shutdown.
    saveLayout();
    saveQuoteCache(quoteCachePath(), m_context.quotes);
  });
}

CMainFrame::~CMainFrame() = default;


// Any index outside 0..2 gives nullptr, so setStatusText ignores it.
QLabel* CMainFrame::statusPane(int index) const { return index >= 0 && index < 3 ? m_panes[index] : nullptr; }

void CMainFrame::setStatusText(int pane, const QString& text) {
  // While an alert notice is held in pane 0, other text for that pane is dropped until the hold
  // time passes.
  if (pane == 0 && std::chrono::steady_clock::now() < m_statusHeldUntil) return;
  if (QLabel* label = statusPane(pane)) label->setText(text);
}





void CMainFrame::buildStatusBar() {
  m_panes[0] = new QLabel(QStringLiteral("Ready"), this);
  m_panes[1] = new QLabel(this);
  m_panes[2] = new QLabel(this);
  // 420 at the least; wider when the summary needs it, so the figures are never cut.
  m_panes[1]->setMinimumWidth(420);
  m_panes[2]->setMinimumWidth(170);
  // Plain text keeps names and symbols containing "<" from being read as rich text.
  for (QLabel* pane : m_panes) {
    pane->setTextFormat(Qt::PlainText);
    pane->setContentsMargins(4, 0, 4, 0);
  }
  statusBar()->addWidget(m_panes[0], 1);
  statusBar()->addPermanentWidget(m_panes[1]);
  statusBar()->addPermanentWidget(m_panes[2]);
}

void CMainFrame::buildTray() {
  if (!QSystemTrayIcon::isSystemTrayAvailable()) {
    // No notification area: alert notices go to the status bar instead.
    m_context.notifier.setNotificationHandler(
        [this](const std::string& title, const std::string& text) {
          // The hold is cleared first so the notice itself gets through, then set for 10 seconds
          // so routine messages do not overwrite it.
          m_statusHeldUntil = {};
          setStatusText(0, toQt(title + ": " + text));
          m_statusHeldUntil = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        });
    return;
  }
  m_tray = new QSystemTrayIcon(appIcon(), this);
  m_tray->setToolTip(QStringLiteral("Pennyvale"));
  auto* menu = new QMenu(this);
  menu->addAction(action(kCmdOpenFromTray));
  menu->addAction(action(kCmdGetQuotes));
  menu->addSeparator();
  menu->addAction(action(kCmdExitFromTray));
  m_tray->setContextMenu(menu);
  connect(m_tray, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
    // A single click or a double click brings the window back; other activations, such as a
    // context click, are left to the tray menu.
    if (reason == QSystemTrayIcon::Trigger || reason == QSystemTrayIcon::DoubleClick) bringToFront();
  });
  m_tray->show();
  // With a tray, alert notices appear as tray balloon messages instead of status text.
  m_context.notifier.setNotificationHandler([this](const std::string& title, const std::string& text) {
    m_tray->showMessage(toQt(title), toQt(text), QSystemTrayIcon::Information);
  });
}

void CMainFrame::applyColorMode() {
  m_dark = darkModeFor(m_context.appSettings.colorMode);
  applyApplicationTheme(m_dark);
  const FramePalette frame = framePalette(m_dark);
  m_tree->setDark(m_dark);
  m_list->setDark(m_dark);
  m_right->setDark(m_dark);
  if (m_toolbar) {
    for (auto* button : m_toolbar->findChildren<QToolButton*>()) {
      // The command id is read from the button's object name after its first dash, so "x-42" gives
      // 42. A name without a dash gives 0.
      const int id = button->objectName().section('-', 1).toInt();
      // Setting the icon on the action also updates any menu that shows the same action.
      if (QAction* command = button->defaultAction()) command->setIcon(commandIcon(id, frame.text));
      else button->setIcon(commandIcon(id, frame.text));
    }
  }
  update();
}

Node* CMainFrame::selectedNode() const { return m_context.store.findNode(m_selectedId); }

void CMainFrame::selectNode(std::int64_t id) {
  // When the tree does not take the id, the selection is set directly so the list and status bar
  // still follow it.
  if (!m_tree->selectNode(id)) setSelection(id);
}

void CMainFrame::setSelection(std::int64_t id) {
  m_selectedId = id;
  m_list->showNode(id);
  refreshStatusBar();
  updateCommandStates();
}

void CMainFrame::commitChange(ViewRefresh what) {
  // Saves before refreshing, so the views show data that has already been written.
  m_context.store.save(SaveNotice::tellUser);
  refreshAll(what);
}

void CMainFrame::refreshAll(ViewRefresh what) {
  // rowsAndTree rebuilds the tree around the current selection; any other value only refreshes its
  // labels.
  if (what == ViewRefresh::rowsAndTree) m_tree->rebuild(m_selectedId);
  else m_tree->refreshLabels();
  m_list->showNode(m_selectedId);
  refreshStatusBar();
  updateCommandStates();
}

void CMainFrame::refreshStatusBar() {
  const Node* node = selectedNode();
  setStatusText(1, node ? toQt(summaryStatusText(nodeSummary(m_context.store, *node, m_context.quotes, m_context.positions))) : QString());
  const QString& updated = m_updater->lastUpdateText();
  setStatusText(2, updated.isEmpty() ? QStringLiteral("Quotes: not updated") : QStringLiteral("Quotes ") + updated);
}

void CMainFrame::finishQuoteUpdate(bool manual, int firstError, long firstErrorHttp, int failedBatches) {
  DataStore& store = m_context.store;
  // Each step saves only when it reports a change. The cache is saved and alerts are checked
  // before the refresh, so the rows show their new state.
  if (setWatchStartPrices(store, m_context.quotes, todayDate())) store.save(SaveNotice::tellUser);
  if (store.fillMissingNames()) store.save(SaveNotice::tellUser);
  saveQuoteCache(quoteCachePath(), m_context.quotes);
  notifyAlerts();
  refreshAll(ViewRefresh::rows);
  const auto error = static_cast<QuoteStatus>(firstError);
  const QString errorText = toQt(quoteStatusText(error, firstErrorHttp));
  // The status text shows the first error when one happened, otherwise "Quotes updated".
  setStatusText(0, error != QuoteStatus::ok ? QStringLiteral(" ") + errorText : QStringLiteral(" Quotes updated"));
  // A message box appears only for a manual update with failed batches; automatic failures show
  // only in the status bar.
  if (manual && failedBatches > 0) QMessageBox::warning(this, QStringLiteral("Pennyvale"), errorText);
}


std::int64_t CMainFrame::initialSelection() const {
  const DataStore& store = m_context.store;
  // A stored id that no longer names a node falls through to the search below.
  if (const auto stored = m_context.settings.readText(kLayoutSection, "Node")) {
    bool ok = false;
    const qlonglong id = QString::fromStdString(*stored).toLongLong(&ok);
    if (ok && store.findNode(id)) return id;
  }
  std::int64_t firstWatchlist = 0, firstHeld = 0;
  // Walks depth-first, portfolios before watchlists. The first portfolio that has transactions
  // wins; otherwise the first watchlist; otherwise the portfolio root. A watchlist found earlier
  // never beats a later held portfolio.
  std::function<void(const Node&)> walk = [&](const Node& node) {
    if (!firstHeld && node.kind == NodeKind::portfolio && !node.transactions.empty()) firstHeld = node.id;
    if (!firstWatchlist && node.kind == NodeKind::watchlist) firstWatchlist = node.id;
    for (const auto& child : node.children) walk(*child);
  };
  walk(store.portfolios());
  walk(store.watchlists());
  return firstHeld ? firstHeld : firstWatchlist ? firstWatchlist : store.portfolios().id;
}

void CMainFrame::restoreAndShow() {
  // Without a stored placement, the window takes 85% of the screen's available area and is centred
  // on it.
  if (!restorePlacement(*this, m_context.settings, kLayoutSection, "Placement")) {
    const QRect area = screen()->availableGeometry();
    resize(area.size() * 0.85);
    move(area.center() - rect().center());
  }
  const std::uint32_t storedWidth = m_context.settings.number(kLayoutSection, "TreeWidth", kDefaultTreeWidth);
  // Stored widths outside 120..900 fall back to 300; for example, 50 gives 300. The right side
  // gets at least 400.
  const int treeWidth = storedWidth >= 120 && storedWidth <= 900 ? static_cast<int>(storedWidth) : kDefaultTreeWidth;
  m_splitter->setSizes({treeWidth, std::max(width() - treeWidth, 400)});
  // The tree is rebuilt first, because setSelection takes the id the tree actually selected.
  m_tree->rebuild(initialSelection());
  setSelection(m_tree->selectedId());
  show();
  scheduleStartupPrompts();
  // The first download runs at every start, whatever the refresh settings say.
  QTimer::singleShot(400, this, [this] { m_updater->start(false); });
}

void CMainFrame::bringToFront() {
  if (isMinimized()) showNormal();
  show();
  raise();
  activateWindow();
}

void CMainFrame::scheduleStartupPrompts() {
  // The welcome shows only on a first run when it has not been marked shown. The newsletter prompt
  // is considered only when the welcome is not due.
  const bool welcome = m_context.firstRun && m_context.settings.number("Settings", "WelcomeShown", 0) == 0;
  const bool newsletter = !welcome && m_context.signup && !m_context.signup->state().prompted;
  if (!welcome && !newsletter) return;
  auto* timer = new QTimer(this);
  // The timer polls every 300 ms for the welcome and every 2000 ms for the newsletter.
  timer->setInterval(welcome ? 300 : 2000);
  connect(timer, &QTimer::timeout, this, [this, timer, welcome] {
    // Wait until the splash is gone and the window can be seen (and, for the newsletter, used:
    // no other dialog in front of it).
    const bool busy = !isEnabled() || QApplication::activeModalWidget();
    // The timer keeps polling until conditions allow. The newsletter also waits for the window to
    // be enabled with no modal dialog open.
    if (m_splash || !isVisible() || isMinimized() || (!welcome && busy)) return;
    // The timer is removed before the prompt is decided. If takeFirstUsePrompt declines, no later
    // retry follows.
    timer->deleteLater();
    if (welcome) {
      m_context.settings.writeNumber("Settings", "WelcomeShown", 1);
      showWelcome();
    } else if (m_context.signup->takeFirstUsePrompt()) {
      showSubscribe(true);
    }
  });
  timer->start();
}















void CMainFrame::resetLayout() {
  m_splitter->setSizes({kDefaultTreeWidth, std::max(width() - kDefaultTreeWidth, 400)});
  m_right->resetPanelShare();
  m_context.settings.remove("Columns", "Portfolio");
  m_context.settings.remove("Columns", "Watchlist");
  m_list->resetColumns();
}







void CMainFrame::saveLayout() {
  savePlacement(*this, m_context.settings, kLayoutSection, "Placement");
  // A splitter with no sizes gives 0, which restoreAndShow later replaces with 300.
  m_context.settings.writeNumber(kLayoutSection, "TreeWidth", static_cast<std::uint32_t>(m_splitter->sizes().value(0)));
  m_context.settings.writeText(kLayoutSection, "Node", std::to_string(m_selectedId));
}

void CMainFrame::changeEvent(QEvent* event) {
  QMainWindow::changeEvent(event);
  // The hide is deferred to the event loop so it runs after the state change has been handled.
  if (event->type() == QEvent::WindowStateChange && isMinimized() && m_tray && m_context.appSettings.minimizeToTray)
    QTimer::singleShot(0, this, &QWidget::hide);
  // Follows the system theme only in mode 0 (same as Windows), and only when the light or dark
  // result actually changed.
  if (event->type() == QEvent::ThemeChange && m_context.appSettings.colorMode == 0 &&
      darkModeFor(0) != m_dark)
    applyColorMode();
}

void CMainFrame::closeEvent(QCloseEvent* event) {
  // The updater is invalidated before anything is saved, then the layout, column widths, quote
  // cache and any unsaved data are written quietly.
  m_updater->invalidate();
  saveLayout();
  m_list->saveColumns();
  saveQuoteCache(quoteCachePath(), m_context.quotes);
  if (m_context.store.dirty()) m_context.store.save(SaveNotice::quiet);
  if (m_tray) m_tray->hide();
  event->accept();
}


}  // namespace pv
