#include "app/main_frame.h"

#include "app/about_dlg.h"
#include "app/alert_dlg.h"
#include "app/alerts_dlg.h"
#include "app/app_icon.h"
#include "app/app_icons.h"
#include "app/app_settings_dlg.h"
#include "app/command_ids.h"
#include "app/command_table.h"
#include "app/name_dlg.h"
#include "app/nav_tree.h"
#include "app/portfolio_dlg.h"
#include "app/quote_list.h"
#include "app/quote_updater.h"
#include "app/research_page.h"
#include "symbols/symbol_directory_state.h"
#include "app/status_texts.h"
#include "app/right_view.h"
#include "app/theme.h"
#include "app/welcome_dlg.h"
#include "app/window_placement.h"
#include "accounting/alert_notice.h"
#include "accounting/alert_rules.h"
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
#include "reports/csv_table.h"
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

constexpr const char* kLayoutSection = "Layout";
constexpr const char* kDefaultMakerSite = "https://www.brindlecote.com/";
constexpr int kDefaultTreeWidth = 300;

// The real accelerators; other shortcut texts in the menus only name keys the panes handle.
const std::map<int, QKeySequence>& accelerators() {
  static const std::map<int, QKeySequence> keys = {
      {kCmdNewPortfolio, QKeySequence(Qt::CTRL | Qt::Key_N)}, {kCmdImportCsv, QKeySequence(Qt::CTRL | Qt::Key_I)},
      {kCmdBuy, QKeySequence(Qt::CTRL | Qt::Key_B)},          {kCmdTransactions, QKeySequence(Qt::CTRL | Qt::Key_D)},
      {kCmdPerformance, QKeySequence(Qt::CTRL | Qt::Key_G)},  {kCmdPrintList, QKeySequence(Qt::CTRL | Qt::Key_P)},
      {kCmdGetQuotes, QKeySequence(Qt::Key_F5)},              {kCmdProperties, QKeySequence(Qt::ALT | Qt::Key_Return)},
  };
  return keys;
}

const std::map<int, const char*>& toolbarLabels() {
  static const std::map<int, const char*> labels = {
      {kCmdImport, "Import"}, {kCmdBuy, "Buy"}, {kCmdSell, "Sell"}, {kCmdDividend, "Distribution"},
      {kCmdOtherTransaction, "Other"}, {kCmdAdd, "Add"}, {kCmdRemove, "Remove"}, {kCmdTransactions, "Details"},
      {kCmdManageAlerts, "Alerts"}, {kCmdReports, "Reports"}, {kCmdGetQuotes, "Get Quotes"}, {kCmdChartPanel, "Chart"},
      {kCmdSettings, "Settings"}};
  return labels;
}

const Node& rootOf(const Node& node) {
  const Node* n = &node;
  while (n->parent) n = n->parent;
  return *n;
}

struct SubtreeCount {
  int nodes = 0, transactions = 0, symbols = 0;
};

void countSubtree(const Node& node, SubtreeCount& count) {
  ++count.nodes;
  count.transactions += static_cast<int>(node.transactions.size());
  count.symbols += static_cast<int>(node.items.size());
  for (const auto& child : node.children) countSubtree(*child, count);
}

}  // namespace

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
  m_right->setList(m_list);
  m_tree->setPercentsProvider([this](const Node& node) {
    const NodeSummary summary = nodeSummary(m_context.store, node, m_context.quotes);
    NodePercents percents;
    if (summary.isWatch) {
      if (summary.quoted > 0) percents.day = summary.avgDayPct;
      if (summary.watchCount > 0) percents.gain = summary.avgWatchPct;
    } else {
      if (summary.quoted > 0) percents.day = summary.prevValue > 1e-9 ? summary.dayGain / summary.prevValue * 100.0 : 0.0;
      if (summary.basis > 1e-9) percents.gain = summary.unrealized / summary.basis * 100.0;
    }
    return percents;
  });
  m_tree->setFiredAlertTest([this](const Node& node) {
    for (const Alert& alert : m_context.store.alerts()) {
      if (!alert.enabled || alert.armed) continue;
      const bool holds =
          std::any_of(node.transactions.begin(), node.transactions.end(), [&](const Transaction& t) { return t.symbol == alert.symbol; }) ||
          std::any_of(node.items.begin(), node.items.end(), [&](const WatchItem& i) { return i.symbol == alert.symbol; });
      if (holds) return true;
    }
    return false;
  });
  m_splitter->addWidget(m_tree);
  m_splitter->addWidget(m_right);
  m_splitter->setStretchFactor(1, 1);
  setCentralWidget(m_splitter);

  buildActions();
  buildMenus();
  buildToolbar();
  buildStatusBar();
  buildTray();
  applyColorMode();

  connect(m_tree, &CNavTree::nodeSelected, this, &CMainFrame::setSelection);
  connect(m_tree, &CNavTree::commandRequested, this, &CMainFrame::onCommand);
  connect(m_tree, &CNavTree::dataChanged, this, [this](bool rebuild) { refreshAll(rebuild); });
  connect(m_list, &CQuoteList::commandRequested, this, &CMainFrame::onCommand);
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
  refreshTimer->start(20000);
  connect(m_list, &CQuoteList::focusedSymbolChanged, this, &CMainFrame::updateCommandStates);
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
    saveLayout();
    saveQuoteCache(quoteCachePath(), m_context.quotes);
  });
}

CMainFrame::~CMainFrame() = default;

QAction* CMainFrame::action(int id) const {
  const auto it = m_actions.find(id);
  return it == m_actions.end() ? nullptr : it->second;
}

QLabel* CMainFrame::statusPane(int index) const { return index >= 0 && index < 3 ? m_panes[index] : nullptr; }

void CMainFrame::setStatusText(int pane, const QString& text) {
  if (pane == 0 && std::chrono::steady_clock::now() < m_statusHeldUntil) return;
  if (QLabel* label = statusPane(pane)) label->setText(text);
}

void CMainFrame::buildActions() {
  for (int id : {kCmdNewPortfolio, kCmdNewPortfolioGroup, kCmdNewWatchlist, kCmdNewWatchlistGroup, kCmdImportCsv,
                 kCmdImportQif, kCmdImportOfx, kCmdExportList, kCmdExportTransactions, kCmdPrintList, kCmdBackUp,
                 kCmdOpenDataFolder, kCmdExit, kCmdRename, kCmdDelete, kCmdProperties, kCmdSetCategory, kCmdBuy,
                 kCmdSell, kCmdDividend, kCmdTransactions, kCmdAddSymbol, kCmdEditSymbol, kCmdRemoveSymbol,
                 kCmdNewAlert, kCmdManageAlerts, kCmdRearmAlerts, kCmdReportTransactions, kCmdReportGainLoss,
                 kCmdReportAllocation, kCmdPerformance, kCmdGetQuotes, kCmdChartPanel, kCmdShowClosed,
                 kCmdGroupByCategory, kCmdExpandAllLots, kCmdCollapseAllLots, kCmdToolbar, kCmdStatusBar,
                 kCmdResetLayout, kCmdSettings, kCmdChartSettings, kCmdGettingStarted, kCmdWebsite, kCmdResearch,
                 kCmdSubscribe, kCmdAbout, kCmdOtherTransaction, kCmdImport, kCmdReports, kCmdToggleLots, kCmdEditLot,
                 kCmdSellLot, kCmdAdd, kCmdRemove, kCmdOpenFromTray, kCmdExitFromTray}) {
    const CommandText* text = commandText(id);
    auto* action = new QAction(QString::fromUtf8(text ? text->menuText : ""), this);
    action->setData(id);
    action->setStatusTip(commandStatusTip(id));
    action->setToolTip(commandTooltip(id).isEmpty() ? action->text().remove('&') : commandTooltip(id));
    if (const auto key = accelerators().find(id); key != accelerators().end()) {
      action->setShortcut(key->second);
      action->setShortcutContext(Qt::WindowShortcut);
    }
    connect(action, &QAction::triggered, this, [this, id] { onCommand(id); });
    m_actions[id] = action;
  }
  for (int type = 3; type <= 13; ++type) {
    const int id = kCmdNewTransactionBase + type;
    const CommandText* text = commandText(id);
    if (!text) continue;
    auto* action = new QAction(QString::fromUtf8(text->menuText), this);
    action->setData(id);
    connect(action, &QAction::triggered, this, [this, id] { onCommand(id); });
    m_actions[id] = action;
  }
  for (int id : {kCmdChartPanel, kCmdShowClosed, kCmdGroupByCategory, kCmdToolbar, kCmdStatusBar})
    m_actions[id]->setCheckable(true);
  m_actions[kCmdShowClosed]->setChecked(m_context.appSettings.showClosed);
  m_actions[kCmdGroupByCategory]->setChecked(m_context.appSettings.groupByCategory);
  m_actions[kCmdToolbar]->setChecked(true);
  m_actions[kCmdStatusBar]->setChecked(true);
  m_actions[kCmdChartPanel]->setChecked(m_right->chartPanelShown());
}

void CMainFrame::buildMenus() {
  for (const MenuLayout& layout : mainMenuLayout()) {
    QMenu* menu = menuBar()->addMenu(QString::fromUtf8(layout.title));
    for (int id : layout.commands) {
      if (id == 0) menu->addSeparator();
      else if (QAction* a = action(id)) menu->addAction(a);
    }
    connect(menu, &QMenu::aboutToShow, this, &CMainFrame::updateCommandStates);
  }
}

QMenu* CMainFrame::dropDownMenu(int id) {
  auto* menu = new QMenu(this);
  const auto add = [&](int command, const char* text) {
    QAction* a = menu->addAction(QString::fromUtf8(text));
    connect(a, &QAction::triggered, this, [this, command] { onCommand(command); });
  };
  if (id == kCmdImport) {
    add(kCmdImportCsv, "Import from &CSV (Fidelity, Schwab, Vanguard, other)...");
    add(kCmdImportQif, "Import from &QIF (Quicken)...");
    add(kCmdImportOfx, "Import from &OFX / QFX (Quicken Web Connect)...");
  } else if (id == kCmdReports) {
    add(kCmdReportTransactions, "&Transactions");
    add(kCmdReportGainLoss, "&Gain / Loss");
    add(kCmdReportAllocation, "&Allocation");
    menu->addSeparator();
    add(kCmdPerformance, "&Performance Chart...");
  } else if (id == kCmdOtherTransaction) {
    static const std::pair<int, const char*> kTypes[] = {
        {3, "Reinvest..."}, {4, "Distribution..."}, {5, "Split..."}, {6, "Shares In..."}, {7, "Shares Out..."},
        {8, "Interest..."}, {9, "Fee..."},          {10, "Deposit..."}, {11, "Withdrawal..."}, {0, nullptr},
        {12, "Sell Short..."}, {13, "Buy to Cover..."}};
    for (const auto& [type, text] : kTypes) {
      if (!text) menu->addSeparator();
      else add(kCmdNewTransactionBase + type, text);
    }
  }
  return menu;
}

void CMainFrame::buildToolbar() {
  m_toolbar = addToolBar(QStringLiteral("Toolbar"));
  m_toolbar->setObjectName(QStringLiteral("toolbar"));
  m_toolbar->setMovable(false);
  m_toolbar->setIconSize(QSize(32, 32));
  m_toolbar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
  const QColor ink = framePalette(m_dark).text;
  for (int id : toolbarLayout()) {
    if (id == 0) {
      m_toolbar->addSeparator();
      continue;
    }
    auto* button = new QToolButton(m_toolbar);
    button->setObjectName(QStringLiteral("toolbar-%1").arg(id));
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    button->setIcon(commandIcon(id, ink));
    button->setText(QString::fromUtf8(toolbarLabels().at(id)));
    button->setToolTip(commandTooltip(id));
    button->setMinimumWidth(32 + 14);
    button->setAutoRaise(true);
    if (id == kCmdImport || id == kCmdReports || id == kCmdOtherTransaction) {
      button->setMenu(dropDownMenu(id));
      button->setPopupMode(QToolButton::InstantPopup);
    } else {
      // The button follows its action, so the action carries the toolbar's image and label.
      QAction* command = action(id);
      command->setIcon(commandIcon(id, ink));
      command->setIconText(QString::fromUtf8(toolbarLabels().at(id)));
      button->setDefaultAction(command);
    }
    m_toolbar->addWidget(button);
  }
  // All buttons share one width: the widest label's.
  int widest = 0;
  for (auto* button : m_toolbar->findChildren<QToolButton*>()) widest = std::max(widest, button->sizeHint().width());
  for (auto* button : m_toolbar->findChildren<QToolButton*>()) button->setMinimumWidth(widest);
}

void CMainFrame::buildStatusBar() {
  m_panes[0] = new QLabel(QStringLiteral("Ready"), this);
  m_panes[1] = new QLabel(this);
  m_panes[2] = new QLabel(this);
  // 420 at the least; wider when the summary needs it, so the figures are never cut.
  m_panes[1]->setMinimumWidth(420);
  m_panes[2]->setMinimumWidth(170);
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
    if (reason == QSystemTrayIcon::Trigger || reason == QSystemTrayIcon::DoubleClick) bringToFront();
  });
  m_tray->show();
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
  if (m_toolbar) {
    for (auto* button : m_toolbar->findChildren<QToolButton*>()) {
      const int id = button->objectName().section('-', 1).toInt();
      if (QAction* command = button->defaultAction()) command->setIcon(commandIcon(id, frame.text));
      else button->setIcon(commandIcon(id, frame.text));
    }
  }
  update();
}

Node* CMainFrame::selectedNode() const { return m_context.store.findNode(m_selectedId); }

void CMainFrame::selectNode(std::int64_t id) {
  if (!m_tree->selectNode(id)) setSelection(id);
}

void CMainFrame::setSelection(std::int64_t id) {
  m_selectedId = id;
  m_list->showNode(id);
  refreshStatusBar();
  updateCommandStates();
}

void CMainFrame::refreshAll(bool rebuildTree) {
  if (rebuildTree) m_tree->rebuild(m_selectedId);
  else m_tree->refreshLabels();
  m_list->showNode(m_selectedId);
  refreshStatusBar();
  updateCommandStates();
}

void CMainFrame::refreshStatusBar() {
  const Node* node = selectedNode();
  setStatusText(1, node ? toQt(summaryStatusText(nodeSummary(m_context.store, *node, m_context.quotes))) : QString());
  const QString& updated = m_updater->lastUpdateText();
  setStatusText(2, updated.isEmpty() ? QStringLiteral("Quotes: not updated") : QStringLiteral("Quotes ") + updated);
}

void CMainFrame::finishQuoteUpdate(bool manual, int firstError, long firstErrorHttp, int failedBatches) {
  DataStore& store = m_context.store;
  if (setWatchStartPrices(store, m_context.quotes, todayDate())) store.save(false);
  if (store.fillMissingNames()) store.save(false);
  saveQuoteCache(quoteCachePath(), m_context.quotes);
  notifyAlerts();
  refreshAll(false);
  const auto error = static_cast<QuoteStatus>(firstError);
  const QString errorText = toQt(quoteStatusText(error, firstErrorHttp));
  setStatusText(0, error != QuoteStatus::ok ? QStringLiteral(" ") + errorText : QStringLiteral(" Quotes updated"));
  if (manual && failedBatches > 0) QMessageBox::warning(this, QStringLiteral("Pennyvale"), errorText);
}

void CMainFrame::notifyAlerts() {
  DataStore& store = m_context.store;
  const std::string now = fromQt(QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm")));
  const std::vector<FiredAlert> fired = evaluateAlerts(store, m_context.quotes, now);
  if (store.dirty()) store.save(true);
  if (fired.empty()) return;
  if (m_context.appSettings.alertSound) m_context.notifier.beep();
  if (m_context.appSettings.alertPopup) {
    const AlertNotice notice = alertNotice(fired);
    m_context.notifier.notify(notice.title, notice.text);
  }
  if (!isActiveWindow()) QApplication::alert(this);
  setStatusText(0, QStringLiteral(" Alert: ") + toQt(fired.front().message));
}

std::int64_t CMainFrame::initialSelection() const {
  const DataStore& store = m_context.store;
  if (const auto stored = m_context.settings.readText(kLayoutSection, "Node")) {
    bool ok = false;
    const qlonglong id = QString::fromStdString(*stored).toLongLong(&ok);
    if (ok && store.findNode(id)) return id;
  }
  std::int64_t firstWatchlist = 0, firstHeld = 0;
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
  const auto placement = m_context.settings.readBytes(kLayoutSection, "Placement");
  const QByteArray geometry = placement ? QByteArray(reinterpret_cast<const char*>(placement->data()),
                                                     static_cast<qsizetype>(placement->size()))
                                        : QByteArray();
  const bool restored = placementOnScreen(geometry) && restoreGeometry(geometry);
  if (!restored) {
    const QRect area = screen()->availableGeometry();
    resize(area.size() * 0.85);
    move(area.center() - rect().center());
  }
  const std::uint32_t storedWidth = m_context.settings.number(kLayoutSection, "TreeWidth", kDefaultTreeWidth);
  const int treeWidth = storedWidth >= 120 && storedWidth <= 900 ? static_cast<int>(storedWidth) : kDefaultTreeWidth;
  m_splitter->setSizes({treeWidth, std::max(width() - treeWidth, 400)});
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
  if (!m_context.firstRun || m_context.settings.number("Settings", "WelcomeShown", 0) != 0) return;
  auto* timer = new QTimer(this);
  timer->setInterval(300);
  connect(timer, &QTimer::timeout, this, [this, timer] {
    // Wait until the splash is gone and the window can be seen.
    if (m_splash || !isVisible() || isMinimized()) return;
    timer->deleteLater();
    m_context.settings.writeNumber("Settings", "WelcomeShown", 1);
    showWelcome();
  });
  timer->start();
}

void CMainFrame::updateCommandStates() {
  const Node* node = selectedNode();
  const bool inWatchlists = node && rootOf(*node).id == m_context.store.watchlists().id;
  const bool nonRoot = node && node->kind != NodeKind::root;
  for (int id : {kCmdRename, kCmdDelete, kCmdProperties}) m_actions[id]->setEnabled(nonRoot);
  for (int id : {kCmdSell, kCmdDividend, kCmdOtherTransaction, kCmdTransactions, kCmdExportTransactions})
    m_actions[id]->setEnabled(!inWatchlists);
  m_actions[kCmdAddSymbol]->setEnabled(node && node->kind == NodeKind::watchlist);
  const bool symbolSelected = !m_list->selectedSymbol().empty();
  for (int id : {kCmdRemoveSymbol, kCmdEditSymbol}) m_actions[id]->setEnabled(inWatchlists && symbolSelected);
  for (int id : {kCmdSetCategory, kCmdResearch}) m_actions[id]->setEnabled(symbolSelected);
  const ListRow* row = m_list->focusedRow();
  const bool lotRow = row && row->kind == RowKind::lot;
  m_actions[kCmdToggleLots]->setEnabled(row && (row->kind == RowKind::header || lotRow || (row->kind == RowKind::holding && row->hasLots)));
  for (int id : {kCmdEditLot, kCmdSellLot}) m_actions[id]->setEnabled(lotRow);
  m_actions[kCmdRemove]->setEnabled(inWatchlists ? row && row->kind == RowKind::watch : lotRow);
  m_actions[kCmdChartPanel]->setChecked(m_right->chartPanelShown());
  m_actions[kCmdGetQuotes]->setEnabled(!m_updater->running());
  m_actions[kCmdToolbar]->setChecked(m_toolbar->isVisible() || !isVisible());
  m_actions[kCmdStatusBar]->setChecked(statusBar()->isVisible() || !isVisible());
}

void CMainFrame::onCommand(int id) {
  m_statusHeldUntil = {};
  switch (id) {
    case kCmdNewPortfolio:
    case kCmdNewPortfolioGroup:
    case kCmdNewWatchlist:
    case kCmdNewWatchlistGroup: newNode(id); break;
    case kCmdDelete: deleteSelectedNode(); break;
    case kCmdRename: m_tree->startRename(); break;
    case kCmdProperties: showProperties(); break;
    case kCmdBackUp: backUpDataFile(); break;
    case kCmdOpenDataFolder: openDataFolder(); break;
    case kCmdExit:
    case kCmdExitFromTray: close(); break;
    case kCmdOpenFromTray: bringToFront(); break;
    case kCmdSettings: showSettings(); break;
    case kCmdGettingStarted: showWelcome(); break;
    case kCmdAbout: showAbout(); break;
    case kCmdWebsite: openWebsite(); break;
    case kCmdShowClosed:
    case kCmdGroupByCategory: toggleSetting(id); break;
    case kCmdToolbar: m_toolbar->setVisible(!m_toolbar->isVisible()); break;
    case kCmdStatusBar: statusBar()->setVisible(!statusBar()->isVisible()); break;
    case kCmdChartPanel: m_right->showChartPanel(!m_right->chartPanelShown()); break;
    case kCmdResetLayout: resetLayout(); break;
    case kCmdGetQuotes:
      if (!m_updater->running()) m_updater->start(true);
      break;
    case kCmdExpandAllLots: m_list->expandAll(); break;
    case kCmdCollapseAllLots: m_list->collapseAll(); break;
    case kCmdToggleLots:
      if (m_list->currentIndex().isValid()) m_list->toggleRow(m_list->currentIndex().row());
      break;
    case kCmdExportList: exportList(); break;
    case kCmdNewAlert: newAlert(); break;
    case kCmdManageAlerts: manageAlerts(); break;
    case kCmdRearmAlerts: rearmAllAlerts(); break;
    case kCmdResearch: openResearch(); break;
    case kCmdImportCsv:
    case kCmdImportQif:
    case kCmdImportOfx: importFile(id); break;
    case kCmdBuy: newTransaction(static_cast<int>(TransactionType::buy)); break;
    case kCmdSell: newTransaction(static_cast<int>(TransactionType::sell)); break;
    case kCmdDividend: newTransaction(static_cast<int>(TransactionType::dividend)); break;
    case kCmdTransactions: showTransactions(); break;
    case kCmdEditLot: editLotTransaction(); break;
    case kCmdSellLot:
      if (const ListRow* row = m_list->focusedRow(); row && row->kind == RowKind::lot) {
        const ListRow lot = *row;
        newTransaction(static_cast<int>(TransactionType::sell), &lot);
      }
      break;
    case kCmdAddSymbol: addSymbol(); break;
    case kCmdEditSymbol: editSymbol(); break;
    case kCmdRemoveSymbol: removeSymbol(); break;
    case kCmdSetCategory: setCategory(); break;
    case kCmdAdd:
    case kCmdRemove: {
      const Node* node = selectedNode();
      const bool inWatchlists = node && rootOf(*node).id == m_context.store.watchlists().id;
      if (id == kCmdAdd) inWatchlists ? addSymbol() : newTransaction(static_cast<int>(TransactionType::buy), nullptr, false);
      else inWatchlists ? removeSymbol() : removeLotTransaction();
      break;
    }
    case kCmdImport:
    case kCmdReports:
    case kCmdOtherTransaction: dropDownMenu(id)->exec(QCursor::pos()); break;
    default:
      if (id > kCmdNewTransactionBase && id < kCmdNewTransactionBase + kTransactionTypeCount)
        newTransaction(id - kCmdNewTransactionBase);
      else
        showNotAvailable(id);
      break;
  }
  updateCommandStates();
}

void CMainFrame::showNotAvailable(int id) {
  const CommandText* text = commandText(id);
  QString name = text ? QString::fromUtf8(text->menuText).section('\t', 0, 0).remove('&').remove(QStringLiteral("...")) : QString();
  QMessageBox::information(this, QStringLiteral("Pennyvale"),
                           QStringLiteral("%1 is not available yet in this version of Pennyvale.").arg(name));
}

bool CMainFrame::newNode(int id) {
  struct Kind {
    const char* title;
    const char* proposed;
    NodeKind kind;
    bool watchTree;
  };
  static const std::map<int, Kind> kKinds = {
      {kCmdNewPortfolio, {"New Portfolio", "New Portfolio", NodeKind::portfolio, false}},
      {kCmdNewPortfolioGroup, {"New Portfolio Group", "New Group", NodeKind::group, false}},
      {kCmdNewWatchlist, {"New Watchlist", "New Watchlist", NodeKind::watchlist, true}},
      {kCmdNewWatchlistGroup, {"New Watchlist Group", "New Group", NodeKind::group, true}}};
  const Kind& kind = kKinds.at(id);
  DataStore& store = m_context.store;
  Node* parent = kind.watchTree ? &store.watchlists() : &store.portfolios();
  if (Node* selected = selectedNode(); selected && &rootOf(*selected) == parent)
    parent = selected->isContainer() ? selected : selected->parent;
  CNameDlg dialog(QString::fromUtf8(kind.title), QStringLiteral("Name:"), QString::fromUtf8(kind.proposed), this);
  if (dialog.exec() != QDialog::Accepted || dialog.text().isEmpty()) return false;
  Node* created = store.addNode(*parent, kind.kind, fromQt(dialog.text()));
  if (!created) return false;
  parent->expanded = true;
  store.save(false);
  m_selectedId = created->id;
  refreshAll(true);
  emit m_tree->nodeSelected(created->id);
  return true;
}

void CMainFrame::deleteSelectedNode() {
  Node* node = selectedNode();
  if (!node || node->kind == NodeKind::root) return;
  if (QMessageBox::question(this, QStringLiteral("Pennyvale"), deleteQuestion(*node), QMessageBox::Yes | QMessageBox::No,
                            QMessageBox::No) != QMessageBox::Yes)
    return;
  const std::int64_t parentId = node->parent->id;
  m_context.store.deleteNode(node->id);
  m_context.store.save(false);
  m_selectedId = parentId;
  refreshAll(true);
}

QString CMainFrame::deleteQuestion(const Node& node) const {
  SubtreeCount count;
  countSubtree(node, count);
  QString question = QStringLiteral("Delete \"%1\"").arg(toQt(node.name));
  if (count.nodes > 1) question += QStringLiteral(" and the %1 portfolios / watchlists / groups in it").arg(count.nodes - 1);
  if (count.transactions > 0) question += QStringLiteral(" (%1 transactions)").arg(count.transactions);
  if (count.symbols > 0) question += QStringLiteral(" (%1 symbols)").arg(count.symbols);
  return question + QStringLiteral("?\n\nA backup of today's file is kept in the backups folder.");
}

void CMainFrame::showProperties() {
  Node* node = selectedNode();
  if (!node || node->kind == NodeKind::root) return;
  if (node->kind == NodeKind::portfolio) {
    CPortfolioDlg dialog(*node, this);
    if (dialog.exec() != QDialog::Accepted) return;
    m_context.store.markDirty();
    m_context.store.save(false);
    refreshAll(true);
    return;
  }
  CNameDlg dialog(QStringLiteral("Rename"), QStringLiteral("Name:"), toQt(node->name), this);
  if (dialog.exec() != QDialog::Accepted || dialog.text().isEmpty()) return;
  node->name = fromQt(dialog.text());
  m_context.store.markDirty();
  m_context.store.save(false);
  refreshAll(true);
}

void CMainFrame::showSettings() {
  CAppSettingsDlg dialog(m_context.appSettings, toQt(dataFolder()), this);
  connect(&dialog, &CAppSettingsDlg::openDataFolderRequested, this, &CMainFrame::openDataFolder);
  if (dialog.exec() != QDialog::Accepted) return;
  const bool wasDark = m_dark;
  m_context.appSettings = dialog.settings();
  m_context.appSettings.save(m_context.settings);
  m_actions[kCmdShowClosed]->setChecked(m_context.appSettings.showClosed);
  m_actions[kCmdGroupByCategory]->setChecked(m_context.appSettings.groupByCategory);
  if (darkModeFor(m_context.appSettings.colorMode) != wasDark) applyColorMode();
  refreshAll(false);
}

void CMainFrame::toggleSetting(int id) {
  AppSettings& settings = m_context.appSettings;
  bool& flag = id == kCmdShowClosed ? settings.showClosed : settings.groupByCategory;
  flag = !flag;
  m_actions[id]->setChecked(flag);
  settings.save(m_context.settings);
  refreshAll(false);
}

void CMainFrame::showWelcome() {
  if (m_splash) m_splash->close();
  CWelcomeDlg dialog(this);
  const int choice = dialog.exec();
  if (choice != CWelcomeDlg::none) emit welcomeChoice(choice);
}

void CMainFrame::showAbout() {
  if (m_splash) m_splash->close();
  const QString site = toQt(m_context.settings.text("Services", "MakerSite", kDefaultMakerSite));
  CAboutDlg dialog(site, [this](const QString& url) { m_context.notifier.openUrl(fromQt(url)); }, this);
  dialog.exec();
}

void CMainFrame::openWebsite() {
  m_context.notifier.openUrl(m_context.settings.text("Services", "MakerSite", kDefaultMakerSite) + "pennyvale/");
}

void CMainFrame::backUpDataFile() {
  m_context.store.save(true);
  const QString proposed = toQt(dataFolder() / userBackupName(todayDate()));
  const QString target = QFileDialog::getSaveFileName(this, QStringLiteral("Back Up Data File"), proposed,
                                                      QStringLiteral("Portfolio files (*.json)"));
  if (target.isEmpty()) return;
  std::string error;
  if (!copyDataFile(m_context.store.filePath(), pathFromText(fromQt(target)), error))
    m_context.notifier.showMessage("The backup could not be written:\n" + error, MessageIcon::error);
}

void CMainFrame::openDataFolder() { QDesktopServices::openUrl(QUrl::fromLocalFile(toQt(dataFolder()))); }

void CMainFrame::resetLayout() {
  m_splitter->setSizes({kDefaultTreeWidth, std::max(width() - kDefaultTreeWidth, 400)});
  m_right->resetPanelShare();
  m_context.settings.remove("Columns", "Portfolio");
  m_context.settings.remove("Columns", "Watchlist");
  m_list->resetColumns();
}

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
  added.id = m_context.store.takeId();
  m_context.store.alerts().push_back(added);
  m_context.store.markDirty();
  m_context.store.save(false);
  const Quote* current = m_context.quotes.find(added.symbol);
  if (!current || current->fromCache) {
    refreshAll(false);
    m_updater->start(false);
  } else {
    notifyAlerts();
    refreshAll(false);
  }
}

void CMainFrame::manageAlerts() {
  CAlertsDlg dialog(m_context.store, m_context.quotes, m_context.settings, m_list->selectedSymbol(), this);
  dialog.exec();
  if (!dialog.changed()) return;
  notifyAlerts();
  refreshAll(false);
}

void CMainFrame::rearmAllAlerts() {
  for (Alert& alert : m_context.store.alerts()) {
    alert.armed = true;
    alert.lastFired.clear();
  }
  m_context.store.markDirty();
  m_context.store.save(false);
  notifyAlerts();
  refreshAll(false);
}

void CMainFrame::openResearch() {
  const std::string symbol = m_list->selectedSymbol();
  const std::string url = researchPageUrl(m_context.settings.text("Services", "MakerSite", kDefaultMakerSite), symbol,
                                          symbolDirectory().get()->isEtfSymbol(symbol));
  if (!url.empty()) m_context.notifier.openUrl(url);
}

void CMainFrame::exportList() {
  const Node* node = selectedNode();
  const std::string proposed = fileNameFrom(node ? node->name : "Quotes") + ".csv";
  QFileDialog dialog(this, QStringLiteral("Export List"), toQt(proposed), QStringLiteral("CSV files (*.csv);;All files (*.*)"));
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setDefaultSuffix(QStringLiteral("csv"));  // a name typed without one still gets ".csv"
  if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()) writeListCsv(dialog.selectedFiles().front());
}

bool CMainFrame::writeListCsv(const QString& path) {
  const auto exported = m_list->exportTable();
  TextTable table;
  table.titles = exported.front();
  for (const ListColumn& column : listColumns(m_list->mode())) table.rightAligned.push_back(column.rightAligned);
  table.rows.assign(exported.begin() + 1, exported.end());
  const Status written = writeFileAtomic(pathFromText(fromQt(path)), "\xEF\xBB\xBF" + tableCsv(table));
  if (!written.ok()) m_context.notifier.showMessage(written.text, MessageIcon::error);
  return written.ok();
}

void CMainFrame::saveLayout() {
  const QByteArray geometry = saveGeometry();
  m_context.settings.writeBytes(kLayoutSection, "Placement", std::vector<std::uint8_t>(geometry.begin(), geometry.end()));
  m_context.settings.writeNumber(kLayoutSection, "TreeWidth", static_cast<std::uint32_t>(m_splitter->sizes().value(0)));
  m_context.settings.writeText(kLayoutSection, "Node", std::to_string(m_selectedId));
}

void CMainFrame::changeEvent(QEvent* event) {
  QMainWindow::changeEvent(event);
  if (event->type() == QEvent::WindowStateChange && isMinimized() && m_tray && m_context.appSettings.minimizeToTray)
    QTimer::singleShot(0, this, &QWidget::hide);
  if (event->type() == QEvent::ThemeChange && m_context.appSettings.colorMode == 0 &&
      darkModeFor(0) != m_dark)
    applyColorMode();
}

void CMainFrame::closeEvent(QCloseEvent* event) {
  m_updater->invalidate();
  saveLayout();
  m_list->saveColumns();
  saveQuoteCache(quoteCachePath(), m_context.quotes);
  if (m_context.store.dirty()) m_context.store.save(true);
  if (m_tray) m_tray->hide();
  event->accept();
}

// Asks for the file, reviews it and, after a commit, shows the portfolio imported into.
void CMainFrame::importFile(int id) {
  struct Kind {
    ImportKind kind;
    const char* filter;
  };
  static const std::map<int, Kind> kKinds = {
      {kCmdImportCsv, {ImportKind::csv, "CSV files (*.csv *.txt);;All files (*)"}},
      {kCmdImportQif, {ImportKind::qif, "Quicken QIF files (*.qif);;All files (*)"}},
      {kCmdImportOfx, {ImportKind::ofx, "OFX / QFX files (*.ofx *.qfx);;All files (*)"}}};
  const Kind& kind = kKinds.at(id);
  const QString path = QFileDialog::getOpenFileName(this, QString(), QString(), QString::fromUtf8(kind.filter));
  if (path.isEmpty()) return;
  const Node* selected = selectedNode();
  const std::int64_t preselected = selected && selected->kind == NodeKind::portfolio ? selected->id : 0;
  CImportDlg dialog(m_context.store, kind.kind, pathFromText(fromQt(path)), preselected, this);
  if (dialog.exec() != QDialog::Accepted) return;
  m_selectedId = dialog.preselected();
  refreshAll(true);
  selectNode(dialog.preselected());
  m_updater->start(false);
}

}  // namespace pv
