#pragma once
#include "model/records.h"

#include <QDialog>

#include <functional>
#include <string>
#include <vector>

class QLabel;
class QLineEdit;
class QPushButton;

namespace pv {

class DataStore;

// One watchlist symbol: the symbol (only when adding), the watch-start price and a note.
class CWatchItemDlg final : public QDialog {
  Q_OBJECT

 public:
  // `existing` holds the watchlist's symbols for the duplicate check when adding.
  CWatchItemDlg(const DataStore& store, const WatchItem& item, bool adding, std::vector<std::string> existing,
                QWidget* parent = nullptr);

  const WatchItem& resultItem() const { return m_item; }
  // The company name shown beside the symbol, for the store's name map.
  QString companyName() const;
  void accept() override;

  // Offers "&Search..." beside the symbol when adding: `search` returns the symbol the user
  // chose, or "".
  using SymbolSearch = std::function<std::string(QWidget* parent)>;
  void setSymbolSearch(SymbolSearch search);

 private:
  const DataStore& m_store;
  WatchItem m_item;
  bool m_adding;
  std::vector<std::string> m_existing;
  QLineEdit* m_symbol;
  QLabel* m_company;
  QLineEdit* m_start;
  QLineEdit* m_note;
  QPushButton* m_searchButton;
  SymbolSearch m_search;
};

}  // namespace pv
