#pragma once
#include <QDialog>

#include <cstdint>
#include <string>

class QTreeWidget;
class QTreeWidgetItem;

namespace pv {

class DataStore;
class QuoteTable;
class SettingsStore;

// Every alert in one list: switch alerts on and off, create, edit, delete and re-arm them.
// Each change is saved at once; changed() tells the caller to evaluate and refresh afterwards.
class CAlertsDlg final : public QDialog {
  Q_OBJECT

 public:
  CAlertsDlg(DataStore& store, const QuoteTable& quotes, SettingsStore& settings, std::string symbol,
             QWidget* parent = nullptr);
  ~CAlertsDlg() override;
  bool changed() const { return m_changed; }

 private:
  void refill(std::int64_t selectId);
  std::int64_t selectedId() const;
  void commit(std::int64_t selectId);
  void newAlert();
  void editSelected();
  void deleteSelected();
  void rearmSelected();

  DataStore& m_store;
  const QuoteTable& m_quotes;
  SettingsStore& m_settings;
  std::string m_symbol;
  QTreeWidget* m_list;
  bool m_changed = false;
  bool m_filling = false;
};

}  // namespace pv
