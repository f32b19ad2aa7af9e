/*
 * Holds the program's command texts and the order of its menus and toolbar as static tables that
 * are built on first use. commandText() finds a command's entry by id. commandTooltip() and
 * commandStatusTip() split that entry's prompt at its line break. mainMenuLayout() and
 * toolbarLayout() give command ids in display order, with 0 as a separator, so code that builds
 * the menus looks up each id's text here. An id missing from the text table gives nullptr from
 * commandText() and empty tips.
 */
#include "app/command_table.h"

#include "app/command_ids.h"

#include <algorithm>

namespace pv {
namespace {

// The function-local static vector is built once on the first call and lives until the program
// ends. The pointers commandText() returns point into it, so they stay valid.
const std::vector<CommandText>& commandTexts() {
  // Each entry holds an id, a menu text with "&" before the accelerator letter and an optional
  // "\t" shortcut, and a prompt of the form "status text\ntooltip". Several entries (Print List,
  // the numbered transaction entries, the tray entries) have an empty prompt and so no status text
  // or tooltip. Ids are matched with find_if, which stops at the first hit, so a later entry that
  // repeats an id would never be found. The lot commands and the two tray commands appear in
  // neither layout below; code elsewhere places them.
  static const std::vector<CommandText> texts = {
      {kCmdNewPortfolio, "New &Portfolio...\tCtrl+N", "Create a portfolio\nNew Portfolio"},
      {kCmdNewPortfolioGroup, "New Portfolio &Group...", "Create a portfolio group (totals of the portfolios in it)\nNew Portfolio Group"},
      {kCmdNewWatchlist, "New &Watchlist...", "Create a watchlist\nNew Watchlist"},
      {kCmdNewWatchlistGroup, "New Watchlist G&roup...", "Create a watchlist group\nNew Watchlist Group"},
      {kCmdImportCsv, "Import from &CSV...\tCtrl+I", "Import transactions or positions from a CSV file (Fidelity, Schwab, Vanguard, Quicken, other)\nImport CSV"},
      {kCmdImportQif, "Import from &QIF (Quicken)...", "Import transactions from a Quicken QIF file\nImport QIF"},
      {kCmdImportOfx, "Import from &OFX / QFX...", "Import transactions from an OFX / QFX (Quicken Web Connect) file\nImport OFX / QFX"},
      {kCmdExportList, "&Export List to CSV...", "Save the list as a CSV file\nExport List"},
      {kCmdExportTransactions, "Export &Transactions to CSV...", "Save the transactions of the selection as a CSV file\nExport Transactions"},
      {kCmdPrintList, "&Print List...\tCtrl+P", ""},
      {kCmdBackUp, "&Back Up Data File...", "Save a copy of your portfolio data file\nBack Up"},
      {kCmdOpenDataFolder, "Open &Data Folder", "Open the folder with your data file and its daily backups\nData Folder"},
      {kCmdExit, "E&xit", "Close Pennyvale\nExit"},
      {kCmdRename, "&Rename\tF2", "Rename the selected portfolio, group or watchlist\nRename"},
      {kCmdDelete, "&Delete...", "Delete the selected portfolio, group or watchlist\nDelete"},
      {kCmdProperties, "&Properties...\tAlt+Enter", "Name, cost basis method, lot method and cash of the selected portfolio\nProperties"},
      {kCmdSetCategory, "Set &Category...", "Put the symbol into a category (Technology, Small Caps, ...)\nSet Category"},
      {kCmdBuy, "&Buy...\tCtrl+B", "Record a purchase\nBuy"},
      {kCmdSell, "&Sell...", "Record a sale\nSell"},
      {kCmdNewTransactionBase + 12, "Sell S&hort...", ""},
      {kCmdNewTransactionBase + 13, "Buy to &Cover...", ""},
      {kCmdDividend, "&Dividend...", "Record a dividend or distribution\nDividend / Distribution"},
      {kCmdNewTransactionBase + 3, "Re&invest...", ""},
      {kCmdNewTransactionBase + 4, "Distri&bution / Capital Gain...", ""},
      {kCmdNewTransactionBase + 5, "S&plit...", ""},
      {kCmdNewTransactionBase + 6, "Shares &In (Transfer)...", ""},
      {kCmdNewTransactionBase + 7, "Shares &Out (Transfer)...", ""},
      {kCmdNewTransactionBase + 8, "In&terest...", ""},
      {kCmdNewTransactionBase + 9, "&Fee...", ""},
      {kCmdNewTransactionBase + 10, "D&eposit...", ""},
      {kCmdNewTransactionBase + 11, "&Withdrawal...", ""},
      {kCmdTransactions, "&Transactions...\tCtrl+D", "Transactions of the selected symbol / portfolio\nTransactions"},
      {kCmdAddSymbol, "&Add Symbol...\tIns", "Add a symbol to the watchlist\nAdd Symbol"},
      {kCmdEditSymbol, "&Edit Symbol...", "Watch start price and note of the symbol\nEdit Symbol"},
      {kCmdRemoveSymbol, "&Remove Symbol\tDel", "Remove the symbol from the watchlist\nRemove Symbol"},
      {kCmdNewAlert, "&New Alert...", "Alert on last price, day %, volume or gain %\nNew Alert"},
      {kCmdManageAlerts, "&Manage Alerts...", "All alerts\nAlerts"},
      {kCmdRearmAlerts, "&Re-arm All Alerts", "Let every fired alert fire again\nRe-arm Alerts"},
      {kCmdReportTransactions, "&Transactions", "Transactions report\nTransactions Report"},
      {kCmdReportGainLoss, "&Gain / Loss", "Realized and unrealized gains, short and long term\nGain / Loss Report"},
      {kCmdReportAllocation, "&Allocation", "Allocation by symbol, category or portfolio\nAllocation Report"},
      {kCmdPerformance, "&Performance Chart...\tCtrl+G", "Chart the value and return of the selected portfolio or group over time\nPerformance Chart"},
      {kCmdGetQuotes, "&Get Quotes\tF5", "Download delayed quotes for all symbols\nGet Quotes (F5)"},
      {kCmdChartPanel, "&Chart Panel", "Show or hide the chart below the list\nChart"},
      {kCmdShowClosed, "Show C&losed Positions", "Also list positions that were sold\nShow Closed Positions"},
      {kCmdGroupByCategory, "Group by Ca&tegory", "Group the list by category\nGroup by Category"},
      {kCmdExpandAllLots, "&Expand All Lots", "Show the lots of every holding\nExpand All"},
      {kCmdCollapseAllLots, "Coll&apse All Lots", "Hide all lots\nCollapse All"},
      {kCmdToolbar, "&Toolbar", "Show or hide the toolbar\nToolbar"},
      {kCmdStatusBar, "&Status Bar", "Show or hide the status bar\nStatus Bar"},
      {kCmdResetLayout, "&Reset Layout", "Default panel sizes and column widths\nReset Layout"},
      {kCmdSettings, "&Settings...", "Quote refresh, alerts and list options\nSettings"},
      {kCmdChartSettings, "&Chart Settings...", "Chart style, colors and indicators\nChart Settings"},
      {kCmdGettingStarted, "&Getting Started...", "Import your data or start a portfolio or watchlist\nGetting Started"},
      {kCmdWebsite, "Pennyvale &Website", "Visit the Pennyvale page on the maker's web site\nWebsite"},
      {kCmdResearch, "&Research Symbol", "Open the selected symbol's research page on the maker's site\nResearch"},
      {kCmdSubscribe, "Su&bscribe to Updates...", "Get the Pennyvale newsletter by e-mail\nSubscribe"},
      {kCmdAbout, "&About Pennyvale...", "Program information and version\nAbout"},
      {kCmdOtherTransaction, "Other &Transaction...", "Reinvestment, split, transfer, interest, fee, deposit, withdrawal\nOther Transaction"},
      {kCmdImport, "Import", "Import from CSV, QIF or OFX / QFX\nImport"},
      {kCmdReports, "Reports", "Transactions, Gain / Loss and Allocation reports\nReports"},
      {kCmdToggleLots, "Show / &Hide Lots", "Show or hide the lots of the holding\nLots"},
      {kCmdEditLot, "&Edit Lot Transaction...", "Edit the transaction that opened the lot\nEdit Lot"},
      {kCmdSellLot, "Sell This &Lot...", "Sell shares from this lot\nSell Lot"},
      {kCmdCheckCorporateActions, "Check Corporate &Actions...",
       "Find splits and dividends in the chart data that the selected portfolio or group is missing\nCheck Corporate Actions"},
      {kCmdReconcile, "Reconcile with &Broker...",
       "Compare a broker's positions file with the selected portfolio's shares and cost\nReconcile with Broker"},
      {kCmdExplain, "Ex&plain...", "How the holding's shares, cost and basis came about, transaction by transaction\nExplain"},
      {kCmdAdd, "Add", "Add a symbol (watchlist) or a purchase (portfolio)\nAdd"},
      {kCmdRemove, "Remove", "Remove the symbol (watchlist) or the selected lot's transaction (portfolio)\nRemove"},
      {kCmdOpenFromTray, "&Open Pennyvale", ""},
      {kCmdExitFromTray, "E&xit", ""},
  };
  // Returned by reference; callers must not keep a copy of the vector expecting it to change.
  return texts;
}

// Splits a command's prompt at its first newline. For "Record a sale\nSell", afterBreak true gives
// "Sell" (the tooltip) and false gives "Record a sale" (the status text). A prompt without a
// newline goes whole to the status text and gives an empty tooltip. An unknown id gives an empty
// string both ways.
QString promptPart(int id, bool afterBreak) {
  const CommandText* text = commandText(id);
  if (!text) return {};
  const QString prompt = QString::fromUtf8(text->prompt);
  // Only the first newline counts; any later one would stay inside the tooltip part.
  const qsizetype newline = prompt.indexOf('\n');
  if (newline < 0) return afterBreak ? QString() : prompt;
  return afterBreak ? prompt.mid(newline + 1) : prompt.left(newline);
}

}  // namespace

// A linear search over the static table on every call; the result is nullptr when no entry has
// this id.
const CommandText* commandText(int id) {
  const auto& texts = commandTexts();
  const auto it = std::find_if(texts.begin(), texts.end(), [id](const CommandText& t) { return t.id == id; });
  return it == texts.end() ? nullptr : &*it;
}

// These pass true for the text after the break and false for the text before it, so they follow
// the prompt's "status\ntooltip" order.
QString commandTooltip(int id) { return promptPart(id, true); }
QString commandStatusTip(int id) { return promptPart(id, false); }

// Built once like the text table. Each menu lists command ids with 0 as a separator; the code that
// builds the menus must give each 0 a separator rather than look it up.
const std::vector<MenuLayout>& mainMenuLayout() {
  // The Transactions menu names its extra entries as kCmdNewTransactionBase plus an offset. These
  // sums must match the ones in the text table, or the menu item gets no text.
  static const std::vector<MenuLayout> layout = {
      {"&File",
       {kCmdNewPortfolio, kCmdNewPortfolioGroup, kCmdNewWatchlist, kCmdNewWatchlistGroup, 0, kCmdImportCsv,
        kCmdImportQif, kCmdImportOfx, 0, kCmdExportList, kCmdExportTransactions, 0, kCmdPrintList, 0, kCmdBackUp,
        kCmdOpenDataFolder, 0, kCmdExit}},
      {"&Edit", {kCmdRename, kCmdDelete, kCmdProperties, 0, kCmdSetCategory}},
      {"&Transactions",
       {kCmdBuy, kCmdSell, kCmdNewTransactionBase + 12, kCmdNewTransactionBase + 13, kCmdDividend,
        kCmdNewTransactionBase + 3, kCmdNewTransactionBase + 4, kCmdNewTransactionBase + 5,
        kCmdNewTransactionBase + 6, kCmdNewTransactionBase + 7, kCmdNewTransactionBase + 8,
        kCmdNewTransactionBase + 9, kCmdNewTransactionBase + 10, kCmdNewTransactionBase + 11, 0, kCmdTransactions,
        kCmdExplain, 0, kCmdReconcile, kCmdCheckCorporateActions}},
      {"&Watchlist", {kCmdAddSymbol, kCmdEditSymbol, kCmdRemoveSymbol}},
      {"&Alerts", {kCmdNewAlert, kCmdManageAlerts, kCmdRearmAlerts}},
      {"&Reports", {kCmdReportTransactions, kCmdReportGainLoss, kCmdReportAllocation, 0, kCmdPerformance}},
      {"&View",
       {kCmdGetQuotes, 0, kCmdChartPanel, kCmdShowClosed, kCmdGroupByCategory, 0, kCmdExpandAllLots,
        kCmdCollapseAllLots, 0, kCmdToolbar, kCmdStatusBar, kCmdResetLayout}},
      {"T&ools", {kCmdSettings, kCmdChartSettings}},
      {"&Help", {kCmdGettingStarted, kCmdWebsite, kCmdResearch, kCmdSubscribe, 0, kCmdAbout}},
  };
  // The titles carry "&" accelerators just as the command texts do.
  return layout;
}

// kCmdImport, kCmdOtherTransaction, kCmdAdd, kCmdRemove and kCmdReports appear here but in no main
// menu. Each still has an entry in the text table for its tooltip and status text.
const std::vector<int>& toolbarLayout() {
  static const std::vector<int> layout = {kCmdImport, 0, kCmdBuy, kCmdSell, kCmdDividend, kCmdOtherTransaction, 0,
                                          kCmdAdd, kCmdRemove, 0, kCmdTransactions, kCmdManageAlerts, kCmdReports, 0,
                                          kCmdGetQuotes, kCmdChartPanel, 0, kCmdSettings};
  // As with the menus, 0 marks a separator between button groups.
  return layout;
}

}  // namespace pv
