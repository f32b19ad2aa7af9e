#pragma once
#include <QDialog>

#include <cstdint>
#include <set>
#include <string>

class QComboBox;
class QLabel;
class QPushButton;
class QTableWidget;

namespace pv {

class DataStore;
class SettingsStore;
struct Node;

// The transactions of every portfolio under a node, with a symbol filter; Add, Edit and Delete
// change the store directly and save at once.
class CTransactionsDlg final : public QDialog {
  Q_OBJECT

 public:
  CTransactionsDlg(DataStore& store, SettingsStore& settings, bool confirmDelete, Node& node, const std::string& symbol,
                   QWidget* parent = nullptr);

  bool changed() const { return m_changed; }
  QTableWidget* list() const { return m_list; }

  void done(int result) override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void fillFilter(const std::string& symbol);
  void refill();
  std::set<std::int64_t> selectedIds() const;
  std::int64_t idAt(int row) const;
  void addTransaction();
  void editTransaction();
  void deleteTransactions();
  void showContextMenu(const QPoint& pos);
  void updateButtons();
  void printList();

  DataStore& m_store;
  SettingsStore& m_settings;
  bool m_confirmDelete;
  Node& m_node;
  bool m_changed = false;
  QComboBox* m_filter;
  QTableWidget* m_list;
  QLabel* m_count;
  QPushButton* m_edit;
  QPushButton* m_delete;
};

}  // namespace pv
