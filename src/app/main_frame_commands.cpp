// The main window's commands: actions, menus, toolbar, their states and where each one goes.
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
#include "net/service_hosts.h"
#include "reports/research_page.h"
#include "symbols/symbol_directory_state.h"
#include "accounting/status_texts.h"
#include "app/right_view.h"
#include "widgets/save_dialog.h"
#include "widgets/theme.h"
#include "app/welcome_dlg.h"
#include "signup/ui/subscribe_dlg.h"
#include "accounting/alert_notice.h"
#include "accounting/alert_rules.h"
#include "accounting/node_badges.h"
#include "accounting/holding_rows.h"
#include "accounting/node_traits.h"
#include "import/import_file.h"
#include "import/ui/import_dlg.h"
#include "model/app_paths.h"
#include "model/app_settings.h"
#include "model/backup.h"
#include "model/datastore.h"
#include "model/path_text.h"
#include "model/settings_store.h"
#include "model/text_utils.h"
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

// Resolves the site address from the service hosts stored in the settings. The research, website,
// about and subscribe commands all read it through this helper.
std::string makerSite(const SettingsStore& settings) { return makerSiteAddress(loadServiceHosts(settings)); }

// The real accelerators; other shortcut texts in the menus only name keys the panes handle.
const std::map<int, QKeySequence>& accelerators() {
  // Built once on first use. Only the ids listed here get a shortcut in buildActions, and each one
  // is scoped to this window.
  static const std::map<int, QKeySequence> keys = {
      {kCmdNewPortfolio, QKeySequence(Qt::CTRL | Qt::Key_N)}, {kCmdImportCsv, QKeySequence(Qt::CTRL | Qt::Key_I)},
      {kCmdBuy, QKeySequence(Qt::CTRL | Qt::Key_B)},          {kCmdTransactions, QKeySequence(Qt::CTRL | Qt::Key_D)},
      {kCmdPerformance, QKeySequence(Qt::CTRL | Qt::Key_G)},  {kCmdPrintList, QKeySequence(Qt::CTRL | Qt::Key_P)},
      {kCmdGetQuotes, QKeySequence(Qt::Key_F5)},              {kCmdProperties, QKeySequence(Qt::ALT | Qt::Key_Return)},
  };
  return keys;
}

const std::map<int, const char*>& toolbarLabels() {
  // Every id in toolbarLayout() other than 0 needs an entry here: buildToolbar reads the labels
  // with at(), which throws std::out_of_range for a missing key.
  static const std::map<int, const char*> labels = {
      {kCmdImport, "Import"}, {kCmdBuy, "Buy"}, {kCmdSell, "Sell"}, {kCmdDividend, "Distribution"},
      {kCmdOtherTransaction, "Other"}, {kCmdAdd, "Add"}, {kCmdRemove, "Remove"}, {kCmdTransactions, "Details"},
      {kCmdManageAlerts, "Alerts"}, {kCmdReports, "Reports"}, {kCmdGetQuotes, "Get Quotes"}, {kCmdChartPanel, "Chart"},
      {kCmdSettings, "Settings"}};
  return labels;
}

}  // namespace

QAction* CMainFrame::action(int id) const {
  const auto it = m_actions.find(id);
  // Ids that buildActions never created give nullptr, and buildMenus skips those silently.
  return it == m_actions.end() ? nullptr : it->second;
}

// Creates one QAction per command id, owned by the window and keyed in m_actions. Whichever menu,
// toolbar button or shortcut triggers it, the action calls onCommand with its id. m_right must
// already exist, because the chart-panel check state is read from it at the end.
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
                 kCmdSellLot, kCmdAdd, kCmdRemove, kCmdOpenFromTray, kCmdExitFromTray, kCmdReconcile,
                 kCmdExplain, kCmdCheckCorporateActions}) {
    const CommandText* text = commandText(id);
    // A command with no text entry still gets an action, with an empty label.
    auto* action = new QAction(QString::fromUtf8(text ? text->menuText : ""), this);
    action->setData(id);
    action->setStatusTip(commandStatusTip(id));
    // Without a tooltip of its own, the tooltip is the menu text with the mnemonic marks removed;
    // for example "&Buy" becomes "Buy".
    action->setToolTip(commandTooltip(id).isEmpty() ? action->text().remove('&') : commandTooltip(id));
    if (const auto key = accelerators().find(id); key != accelerators().end()) {
      action->setShortcut(key->second);
      action->setShortcutContext(Qt::WindowShortcut);
    }
    connect(action, &QAction::triggered, this, [this, id] { onCommand(id); });
    m_actions[id] = action;
  }
  // The transaction types 3 to 13 get actions at kCmdNewTransactionBase + type, with no status tip
  // or shortcut. A type without command text is skipped. These are the ids that the Other
  // drop-down sends and that onCommand's default branch maps back to a type.
  for (int type = 3; type <= 13; ++type) {
    const int id = kCmdNewTransactionBase + type;
    const CommandText* text = commandText(id);
    if (!text) continue;
    auto* action = new QAction(QString::fromUtf8(text->menuText), this);
    action->setData(id);
    connect(action, &QAction::triggered, this, [this, id] { onCommand(id); });
    m_actions[id] = action;
  }
  // The Research label and tip name the site taken from the settings, so they replace whatever
  // text the command table gave.
  const QString site = toQt(makerSiteName(makerSite(m_context.settings)));
  m_actions[kCmdResearch]->setText(QStringLiteral("&Research Symbol on ") + site);
  m_actions[kCmdResearch]->setStatusTip(QStringLiteral("Open the selected symbol's research page on ") + site);
  // The five view toggles are checkable. Show Closed and Group by Category start from the saved
  // settings; the toolbar and status bar start checked.
  for (int id : {kCmdChartPanel, kCmdShowClosed, kCmdGroupByCategory, kCmdToolbar, kCmdStatusBar})
    m_actions[id]->setCheckable(true);
  m_actions[kCmdShowClosed]->setChecked(m_context.appSettings.showClosed);
  m_actions[kCmdGroupByCategory]->setChecked(m_context.appSettings.groupByCategory);
  m_actions[kCmdToolbar]->setChecked(true);
  m_actions[kCmdStatusBar]->setChecked(true);
  m_actions[kCmdChartPanel]->setChecked(m_right->chartPanelShown());
}

void CMainFrame::buildMenus() {
  // An id of 0 in a layout stands for a separator. Every menu refreshes all command states just
  // before it opens, so enabled and checked states match the current selection.
  for (const MenuLayout& layout : mainMenuLayout()) {
    QMenu* menu = menuBar()->addMenu(QString::fromUtf8(layout.title));
    for (int id : layout.commands) {
      if (id == 0) menu->addSeparator();
      else if (QAction* a = action(id)) menu->addAction(a);
    }
    connect(menu, &QMenu::aboutToShow, this, &CMainFrame::updateCommandStates);
  }
}

// Each call builds a new menu owned by the window. Its items are fresh actions rather than the
// shared ones in m_actions, and each item sends its command id to onCommand. Only Import, Reports
// and Other get items; any other id gives an empty menu.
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
    // The entry {0, nullptr} makes a separator before the two short-sale types. The type numbers
    // match the 3 to 13 range that buildActions registers.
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

// m_dark must be set before this runs, because every icon is drawn in the current palette's text
// colour. Each button starts at the 32-pixel icon width plus 14 pixels of margin.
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
    // The three drop-down buttons have no action behind them. InstantPopup opens their menu on any
    // click, so updateCommandStates never greys them.
    if (id == kCmdImport || id == kCmdReports || id == kCmdOtherTransaction) {
      button->setMenu(dropDownMenu(id));
      button->setPopupMode(QToolButton::InstantPopup);
    } else {
      // The button follows its action, so the action carries the toolbar's image and label.
      QAction* command = action(id);
      command->setIcon(commandIcon(id, ink));
      command->setIconText(QString::fromUtf8(toolbarLabels().at(id)));
      // Since the button follows its action, disabling the action in updateCommandStates also
      // greys the button.
      button->setDefaultAction(command);
    }
    m_toolbar->addWidget(button);
  }
  // All buttons share one width: the widest label's.
  int widest = 0;
  // Widths are measured only after every button has been added, then applied in a second pass. For
  // example, hints of 46, 58 and 72 pixels give all buttons a minimum width of 72.
  for (auto* button : m_toolbar->findChildren<QToolButton*>()) widest = std::max(widest, button->sizeHint().width());
  for (auto* button : m_toolbar->findChildren<QToolButton*>()) button->setMinimumWidth(widest);
}

// Runs after every command and before each menu opens. With no selected node, nonRoot and
// inWatchlists are both false, so Rename, Delete and Properties are disabled while the transaction
// commands stay enabled.
void CMainFrame::updateCommandStates() {
  const Node* node = selectedNode();
  const bool inWatchlists = node && inWatchlistTree(m_context.store, *node);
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
  // Toggle Lots needs a focused header row, a lot row, or a holding row that has lots.
  m_actions[kCmdToggleLots]->setEnabled(row && (row->kind == RowKind::header || lotRow || (row->kind == RowKind::holding && row->hasLots)));
  for (int id : {kCmdEditLot, kCmdSellLot}) m_actions[id]->setEnabled(lotRow);
  m_actions[kCmdExplain]->setEnabled(!inWatchlists && row && (row->kind == RowKind::holding || lotRow));
  m_actions[kCmdReconcile]->setEnabled(!inWatchlists);
  m_actions[kCmdCheckCorporateActions]->setEnabled(!inWatchlists);
  // Remove mirrors the routing in onCommand. Inside the watchlist tree it needs a watch row;
  // elsewhere it needs a lot row.
  m_actions[kCmdRemove]->setEnabled(inWatchlists ? row && row->kind == RowKind::watch : lotRow);
  m_actions[kCmdChartPanel]->setChecked(m_right->chartPanelShown());
  // Get Quotes stays disabled while an update runs.
  m_actions[kCmdGetQuotes]->setEnabled(!m_updater->running());
  // A hidden main window makes its toolbar and status bar report themselves hidden, so "||
  // !isVisible()" keeps both checks on until the window is shown.
  m_actions[kCmdToolbar]->setChecked(m_toolbar->isVisible() || !isVisible());
  m_actions[kCmdStatusBar]->setChecked(statusBar()->isVisible() || !isVisible());
}

// Central dispatch for every command id. It ends by refreshing the command states, because most
// commands change the selection, the data or the visible panes.
void CMainFrame::onCommand(int id) {
  // Resetting the hold time releases pane 0: an alert notice stays shown only until the user's
  // next command.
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
    case kCmdSubscribe: showSubscribe(false); break;
    case kCmdAbout: showAbout(); break;
    case kCmdWebsite: openWebsite(); break;
    case kCmdShowClosed:
    case kCmdGroupByCategory: toggleSetting(id); break;
    case kCmdToolbar: m_toolbar->setVisible(!m_toolbar->isVisible()); break;
    case kCmdStatusBar: statusBar()->setVisible(!statusBar()->isVisible()); break;
    case kCmdChartPanel: m_right->showChartPanel(!m_right->chartPanelShown()); break;
    case kCmdChartSettings: m_right->showChartSettings(); break;
    case kCmdResetLayout: resetLayout(); break;
    case kCmdGetQuotes:
      // Started as a manual update (true). The running check also covers paths that bypass the
      // disabled action.
      if (!m_updater->running()) m_updater->start(true);
      break;
    case kCmdExpandAllLots: m_list->expandAll(); break;
    case kCmdCollapseAllLots: m_list->collapseAll(); break;
    case kCmdToggleLots:
      // Nothing happens when the list has no current row.
      if (m_list->currentIndex().isValid()) m_list->toggleRow(m_list->currentIndex().row());
      break;
    case kCmdExportList: exportList(); break;
    case kCmdExportTransactions: exportTransactions(); break;
    case kCmdPrintList: printList(); break;
    case kCmdReportTransactions: showReport(ReportKind::transactions); break;
    case kCmdReportGainLoss: showReport(ReportKind::gainLoss); break;
    case kCmdReportAllocation: showReport(ReportKind::allocation); break;
    case kCmdPerformance: showPerformance(); break;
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
    case kCmdExplain: explainHolding(); break;
    case kCmdReconcile: reconcileWithBroker(); break;
    case kCmdCheckCorporateActions: reviewCorporateActions(); break;
    case kCmdSellLot:
      if (const ListRow* row = m_list->focusedRow(); row && row->kind == RowKind::lot) {
        // The focused row is copied, so the dialog works from a ListRow held here rather than from
        // a pointer into the list.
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
      const bool inWatchlists = node && inWatchlistTree(m_context.store, *node);
      // The generic Add and Remove buttons depend on where the selection sits. In the watchlist
      // tree they add or remove a symbol. Elsewhere, Add opens a purchase without the focused
      // symbol and Remove removes the lot's transaction.
      if (id == kCmdAdd) inWatchlists ? addSymbol() : newTransaction(static_cast<int>(TransactionType::buy), nullptr, false);
      else inWatchlists ? removeSymbol() : removeLotTransaction();
      break;
    }
    case kCmdImport:
    case kCmdReports:
    // Reached from the menu or keyboard path, this pops up a new copy of the drop-down at the
    // mouse cursor.
    case kCmdOtherTransaction: dropDownMenu(id)->exec(QCursor::pos()); break;
    default:
      // Ids strictly between the base and the base plus the type count become the type id − base;
      // for example, kCmdNewTransactionBase + 5 opens type 5, "Split..." in the Other menu. The
      // base itself and any other unknown id fall through to the not-available message.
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
  // The command's name is cut from its menu text. For example, "&Print List...\tCtrl+P" becomes
  // "&Print List..." at the tab, then "Print List...", then "Print List". An id without text gives
  // an empty name.
  QString name = text ? QString::fromUtf8(text->menuText).section('\t', 0, 0).remove('&').remove(QStringLiteral("...")) : QString();
  QMessageBox::information(this, QStringLiteral("Pennyvale"),
                           QStringLiteral("%1 is not available yet in this version of Pennyvale.").arg(name));
}

void CMainFrame::showSettings() {
  CAppSettingsDlg dialog(m_context.appSettings, toQt(dataFolder()), this);
  connect(&dialog, &CAppSettingsDlg::openDataFolderRequested, this, &CMainFrame::openDataFolder);
  if (dialog.exec() != QDialog::Accepted) return;
  // The accepted dialog replaces every app setting at once, so the two checkable actions are
  // synced by hand. Colours are rebuilt only when the chosen mode changes the dark state.
  const bool wasDark = m_dark;
  m_context.appSettings = dialog.settings();
  m_context.appSettings.save(m_context.settings);
  m_actions[kCmdShowClosed]->setChecked(m_context.appSettings.showClosed);
  m_actions[kCmdGroupByCategory]->setChecked(m_context.appSettings.groupByCategory);
  if (darkModeFor(m_context.appSettings.colorMode) != wasDark) applyColorMode();
  refreshAll(ViewRefresh::rows);
}

void CMainFrame::toggleSetting(int id) {
  AppSettings& settings = m_context.appSettings;
  // Called only with Show Closed or Group by Category; any id other than Show Closed flips
  // groupByCategory. The new value is saved at once.
  bool& flag = id == kCmdShowClosed ? settings.showClosed : settings.groupByCategory;
  flag = !flag;
  m_actions[id]->setChecked(flag);
  settings.save(m_context.settings);
  refreshAll(ViewRefresh::rows);
}

void CMainFrame::showWelcome() {
  if (m_splash) m_splash->close();
  CWelcomeDlg dialog(this);
  const int choice = dialog.exec();
  // Nothing is emitted when the dialog closes with no choice.
  if (choice != CWelcomeDlg::none) emit welcomeChoice(choice);
}

void CMainFrame::showSubscribe(bool promptMode) {
  // With no signup service in the context, the command does nothing.
  if (!m_context.signup) return;
  if (m_splash) m_splash->close();
  const std::string site = makerSite(m_context.settings);
  CSubscribeDlg dialog(*m_context.signup, promptMode ? CSubscribeDlg::Mode::prompt : CSubscribeDlg::Mode::menu,
                       toQt(makerSiteName(site)), [this, site] { m_context.notifier.openUrl(site); }, this);
  dialog.exec();
}

void CMainFrame::showAbout() {
  if (m_splash) m_splash->close();
  const QString site = toQt(makerSite(m_context.settings));
  CAboutDlg dialog(site, [this](const QString& url) { m_context.notifier.openUrl(fromQt(url)); }, this);
  dialog.exec();
}

// The page path is appended directly to the site address from the settings.
void CMainFrame::openWebsite() {
  m_context.notifier.openUrl(makerSite(m_context.settings) + "pennyvale/");
}

void CMainFrame::backUpDataFile() {
  // The store is saved first, because the copy is taken from the data file on disk, not from
  // memory.
  m_context.store.save(SaveNotice::quiet);
  const QString target = askSavePath(this, QStringLiteral("Back Up Data File"), toQt(userBackupName(todayDate())),
                                     QStringLiteral("Portfolio files (*.json)"), QStringLiteral("json"));
  if (target.isEmpty()) return;
  // A cancelled save dialog returns an empty path and nothing is copied. A failed copy is reported
  // with the status text.
  if (const Status copied = copyDataFile(m_context.store.filePath(), pathFromText(fromQt(target))); !copied.ok())
    m_context.notifier.showMessage("The backup could not be written:\n" + copied.text, MessageIcon::error);
}

void CMainFrame::openDataFolder() { QDesktopServices::openUrl(QUrl::fromLocalFile(toQt(dataFolder()))); }

void CMainFrame::openResearch() {
  const std::string symbol = m_list->selectedSymbol();
  const std::string url = researchPageUrl(makerSite(m_context.settings), symbol,
                                          symbolDirectory().get()->isEtfSymbol(symbol));
  // An empty URL from researchPageUrl opens nothing.
  if (!url.empty()) m_context.notifier.openUrl(url);
}

void CMainFrame::exportList() {
  const Node* node = selectedNode();
  // The file name is proposed from the selected node's name, or from "Quotes" when no node is
  // selected.
  const std::string proposed = fileNameFrom(node ? node->name : "Quotes") + ".csv";
  const QString path = askCsvSavePath(this, QStringLiteral("Export List"), toQt(proposed));
  if (!path.isEmpty()) writeListCsv(path);
}

bool CMainFrame::writeListCsv(const QString& path) {
  // exportTable must return at least one row: the first row becomes the column titles and the rest
  // become data rows. Right alignment follows the columns of the list's current mode.
  const auto exported = m_list->exportTable();
  TextTable table;
  table.titles = exported.front();
  for (const ListColumn& column : listColumns(m_list->mode())) table.rightAligned.push_back(column.rightAligned);
  table.rows.assign(exported.begin() + 1, exported.end());
  // The UTF-8 byte-order mark goes in front of the CSV text. The file is replaced atomically, and
  // on failure the status text is shown and false is returned.
  const Status written = writeFileAtomic(pathFromText(fromQt(path)), "\xEF\xBB\xBF" + tableCsv(table));
  if (!written.ok()) m_context.notifier.showMessage(written.text, MessageIcon::error);
  return written.ok();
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
  // Only the three import command ids are valid here; at() throws for any other id.
  const Kind& kind = kKinds.at(id);
  // A cancelled file dialog returns an empty path and ends the command.
  const QString path = QFileDialog::getOpenFileName(this, QString(), QString(), QString::fromUtf8(kind.filter));
  if (!path.isEmpty()) reviewImport(kind.kind, path);
}

void CMainFrame::openImport(const QString& path) {
  bringToFront();
  const std::filesystem::path file = pathFromText(fromQt(path));
  // The import kind is chosen from the file path itself, since no menu command says which format
  // to expect.
  reviewImport(importKindForPath(file), path);
}

void CMainFrame::reviewImport(ImportKind kind, const QString& path) {
  const Node* selected = selectedNode();
  // A selected portfolio is offered as the import target; any other selection offers 0.
  const std::int64_t preselected = selected && selected->kind == NodeKind::portfolio ? selected->id : 0;
  CImportDlg dialog(m_context.store, kind, pathFromText(fromQt(path)), preselected, this);
  if (dialog.exec() != QDialog::Accepted) return;
  // After a commit, the dialog's preselected id is the portfolio imported into. The selection id
  // is updated before the tree is redrawn, and the node is selected after it.
  m_selectedId = dialog.preselected();
  refreshAll(ViewRefresh::rowsAndTree);
  selectNode(dialog.preselected());
  // A non-manual quote update follows, so symbols brought in by the import get quotes.
  m_updater->start(false);
}

}  // namespace pv
