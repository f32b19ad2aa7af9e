#pragma once
#include "app/app_context.h"
#include "reports/report.h"

#include <QMainWindow>
#include <QPointer>

#include <chrono>
#include <cstdint>
#include <map>
#include <string>

class QAction;
class QLabel;
class QMenu;
class QSplitter;
class QSystemTrayIcon;
class QToolBar;

namespace pv {

class CNavTree;
class CQuoteList;
class QuoteUpdater;
class CRightView;
struct ListRow;
enum class ImportKind;
struct Node;

// The main window: menus, toolbar, the navigation tree and the right view, a three-pane status
// bar, the notification-area icon, light and dark colours and the saved layout. Every command
// arrives at onCommand() with its id, whichever menu, button, key or tray item sent it.
class CMainFrame final : public QMainWindow {
  Q_OBJECT

 public:
  explicit CMainFrame(AppContext& context, QWidget* parent = nullptr);
  ~CMainFrame() override;

  // Puts the window where the user left it (or centred at 85 % of the screen), selects the
  // remembered node and shows the window.
  void restoreAndShow();
  // Shows, restores and raises the window: a second start of the program asks for this.
  void bringToFront();
  // Opens the import review for a statement handed to the program (command line, second start).
  void openImport(const QString& path);
  void setSplash(QWidget* splash) { m_splash = splash; }

  void selectNode(std::int64_t id);
  void setSelection(std::int64_t id);
  std::int64_t selectedId() const { return m_selectedId; }
  Node* selectedNode() const;
  // What a change needs redrawn: the rows alone, or the tree too (nodes added, removed, renamed).
  enum class ViewRefresh { rows, rowsAndTree };
  void refreshAll(ViewRefresh what);
  // Saves a change of the user's data at once (saying so when that fails) and redraws.
  void commitChange(ViewRefresh what);
  void onCommand(int id);
  QAction* action(int id) const;
  bool isDark() const { return m_dark; }
  void applyColorMode();
  CNavTree* navTree() const { return m_tree; }
  CQuoteList* quoteList() const { return m_list; }
  CRightView* rightView() const { return m_right; }
  // Status pane 1 (the selected node's summary) and pane 2 (the last quote update).
  void refreshStatusBar();
  QuoteUpdater& quoteUpdater() const { return *m_updater; }
  // Evaluates the alerts against the quotes and tells the user about those that fired.
  void notifyAlerts();
  // Writes the list as it stands to a CSV file (UTF-8 with a byte-order mark, replaced
  // atomically); false with the error shown when it cannot be written.
  bool writeListCsv(const QString& path);
  // Writes the Transactions report of the selection (all portfolios outside the portfolios
  // tree) as CSV, the same way.
  bool writeTransactionsCsv(const QString& path);
  // The question Delete asks about the selected node.
  QString deleteQuestion(const Node& node) const;
  QLabel* statusPane(int index) const;
  // Pane 0 keeps an alert notice shown in place of a notification until the user's next
  // command or for 10 seconds; other writes to it wait until then.
  void setStatusText(int pane, const QString& text);

 signals:
  void welcomeChoice(int choice);

 protected:
  void closeEvent(QCloseEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void buildActions();
  void buildMenus();
  void buildToolbar();
  void buildStatusBar();
  void buildTray();
  QMenu* dropDownMenu(int id);
  void updateCommandStates();
  void scheduleStartupPrompts();
  std::int64_t initialSelection() const;
  void saveLayout();
  void resetLayout();
  void showNotAvailable(int id);

  bool newNode(int id);
  void deleteSelectedNode();
  void showProperties();
  void showSettings();
  void showWelcome();
  void showSubscribe(bool promptMode);
  void showAbout();
  void backUpDataFile();
  void openDataFolder();
  void openWebsite();
  void toggleSetting(int id);
  void exportList();
  void newAlert();
  void manageAlerts();
  void rearmAllAlerts();
  void openResearch();
  void importFile(int id);
  void reviewImport(ImportKind kind, const QString& path);
  // Reports, performance, printing and the transaction export (main_frame_reports.cpp).
  void printList();
  void showReport(ReportKind kind);
  void exportTransactions();
  void showPerformance();
  // Transaction, watchlist and category commands (main_frame_entry.cpp).
  Node* portfolioForNewTransaction(const std::string& symbol);
  // Starts with the focused symbol unless told not to (Add is a purchase of no symbol yet).
  void newTransaction(int type, const ListRow* lot = nullptr, bool withFocusedSymbol = true);
  void afterEntry(const std::string& symbol);
  void showTransactions();
  void editLotTransaction();
  void explainHolding();
  void reconcileWithBroker();
  void reviewCorporateActions();
  void removeLotTransaction();
  void addSymbol();
  void editSymbol();
  void removeSymbol();
  void setCategory();
  void finishQuoteUpdate(bool manual, int firstError, long firstErrorHttp, int failedBatches);

  AppContext& m_context;
  std::int64_t m_selectedId = 0;
  std::map<int, QAction*> m_actions;
  CNavTree* m_tree = nullptr;
  CRightView* m_right = nullptr;
  CQuoteList* m_list = nullptr;
  QuoteUpdater* m_updater = nullptr;
  QSplitter* m_splitter = nullptr;
  QToolBar* m_toolbar = nullptr;
  QLabel* m_panes[3] = {nullptr, nullptr, nullptr};
  QSystemTrayIcon* m_tray = nullptr;
  QPointer<QWidget> m_splash;
  bool m_dark = false;
  std::chrono::steady_clock::time_point m_statusHeldUntil;
};

}  // namespace pv
