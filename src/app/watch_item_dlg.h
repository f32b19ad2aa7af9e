#pragma once
#include "model/records.h"

#include <QDialog>

#include <vector>

class QLabel;
class QLineEdit;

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

 private:
  const DataStore& m_store;
  WatchItem m_item;
  bool m_adding;
  std::vector<std::string> m_existing;
  QLineEdit* m_symbol;
  QLabel* m_company;
  QLineEdit* m_start;
  QLineEdit* m_note;
};

}  // namespace pv
