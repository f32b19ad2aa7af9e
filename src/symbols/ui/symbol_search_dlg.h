#pragma once
#include "model/background_job.h"
#include "symbols/lookup_reply.h"

#include <QDialog>

#include <memory>
#include <string>
#include <thread>
#include <vector>

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTreeWidget;

namespace pv {

class HttpClient;
class SettingsStore;
struct SymbolSearchResult;
class UiDispatcher;

// Finds symbols by company name on the lookup service and hands the chosen ones back.
class CSymbolSearchDlg final : public QDialog {
  Q_OBJECT

 public:
  CSymbolSearchDlg(std::shared_ptr<HttpClient> client, SettingsStore& settings, QWidget* parent = nullptr);
  ~CSymbolSearchDlg() override;

  // The chosen symbols after the dialog ended with OK.
  const std::vector<std::string>& resultSymbols() const { return m_result; }

 private:
  struct Job;

  void searchOrSelect();
  void startSearch();
  void cancelSearch();
  void searchAnswered(int sequence, SymbolSearchResult result);
  void selectionChanged();
  void select();
  LookupMatching matching() const;

  std::shared_ptr<HttpClient> m_client;
  SettingsStore& m_settings;
  std::shared_ptr<UiDispatcher> m_ui;
  ReceiverToken m_receiver = makeReceiverToken();
  std::shared_ptr<Job> m_job;
  std::thread m_worker;
  int m_sequence = 0;
  bool m_filling = false;
  std::vector<std::string> m_result;

  QLineEdit* m_query;
  QRadioButton* m_startsWith;
  QRadioButton* m_contains;
  QTreeWidget* m_list;
  QLabel* m_status;
  QLineEdit* m_symbols;
  QPushButton* m_search;
};

// Opens the search modally; the chosen symbols, none when the user closed it.
std::vector<std::string> searchForSymbols(std::shared_ptr<HttpClient> client, SettingsStore& settings,
                                          QWidget* parent);
// The first chosen symbol, for a box that holds one; "" when the user closed the search.
std::string searchForSymbol(std::shared_ptr<HttpClient> client, SettingsStore& settings, QWidget* parent);
// Every chosen symbol joined with ", ", for a box that holds a list.
std::string searchForSymbolList(std::shared_ptr<HttpClient> client, SettingsStore& settings, QWidget* parent);

}  // namespace pv
