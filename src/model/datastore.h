#pragma once
#include "model/background_job.h"
#include "model/records.h"
#include "model/status.h"
#include "model/write_file_atomic.h"

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace pv {

struct PortfolioFileContents;
enum class PortfolioScan;

class BackgroundSaver;
class UiDispatcher;
class UserNotifier;

// Whether a failed save is shown to the user: commands tell, saves at exit and after automatic
// updates stay quiet.
enum class SaveNotice { tellUser, quiet };

// The one owner of the user's data: both trees, the alerts, the company names and the id counter.
// Used from the user-interface thread only.
class DataStore {
 public:
  using NameLookup = std::function<std::string(const std::string& symbol)>;
  using FileWriter = std::function<Status(const std::filesystem::path&, std::string_view)>;

  DataStore();

  void reset();
  void addDefaults();
  // Reads the file; a missing file is a success with an empty store. On failure nothing changes.
  Status load(const std::filesystem::path& path);
  // Loads the text of a file already read (it goes through the same decoding as a file).
  Status loadFromBytes(std::string_view bytes);
  std::string toJson() const;
  // Backs up, writes atomically and clears dirty; on failure tells the user when asked to.
  // With a background saver the write happens there, on a copy taken now: the result is then
  // always a success, and a failure comes back later through the dispatcher, marks the store
  // dirty again and is told as it would have been.
  Status save(SaveNotice notice);
  // Saves go to `saver` from now on; their failures come back through `ui`.
  void setBackgroundSaver(BackgroundSaver* saver, std::shared_ptr<UiDispatcher> ui);

  Node& portfolios() { return *m_portfolios; }
  const Node& portfolios() const { return *m_portfolios; }
  Node& watchlists() { return *m_watchlists; }
  const Node& watchlists() const { return *m_watchlists; }
  std::vector<Alert>& alerts() { return m_alerts; }
  const std::vector<Alert>& alerts() const { return m_alerts; }
  const std::map<std::string, std::string>& names() const { return m_names; }
  std::int64_t nextId() const { return m_nextId; }
  std::int64_t takeId() { return m_nextId++; }
  bool dirty() const { return m_dirty; }
  void markDirty() {
    m_dirty = true;
    ++m_revision;
  }
  // Moves with every change (and every save): what was computed from the data at one revision
  // still holds while it stays the same.
  std::uint64_t revision() const { return m_revision; }

  Node* findNode(std::int64_t id);
  const Node* findNode(std::int64_t id) const;
  Node* addNode(Node& parent, NodeKind kind, const std::string& name);
  bool deleteNode(std::int64_t id);
  bool moveNode(std::int64_t id, std::int64_t newParentId, size_t index);
  static std::string nodePath(const Node& node);

  // Gives a new transaction (id 0) the next id and keeps the list in (date, id) order; returns the id.
  std::int64_t addTransaction(Node& portfolio, Transaction transaction);
  struct FoundTransaction {
    Transaction* transaction = nullptr;
    Node* portfolio = nullptr;
  };
  FoundTransaction findTransaction(std::int64_t id);
  // Puts `changed` in the place of the transaction with this id, keeping the list in order;
  // false when there is none.
  bool replaceTransaction(std::int64_t id, Transaction changed);
  bool deleteTransaction(std::int64_t id);

  std::vector<std::string> quoteSymbols() const;
  static std::vector<std::string> heldSymbols(const Node& portfolio);
  std::vector<Node*> watchlistNodes();
  std::vector<const Alert*> alertsForSymbol(const std::string& symbol) const;
  std::string companyName(const std::string& symbol) const;
  bool setName(const std::string& symbol, const std::string& name);
  // Stores directory names for symbols that have none; true when any was stored.
  bool fillMissingNames();

  // Where save() writes; load() sets it.
  void setFilePath(std::filesystem::path path) { m_path = std::move(path); }
  const std::filesystem::path& filePath() const { return m_path; }
  void setNotifier(UserNotifier* notifier) { m_notifier = notifier; }
  // The symbol directory's names, consulted when no name is stored.
  void setNameLookup(NameLookup lookup) { m_nameLookup = std::move(lookup); }
  // Lets tests put a failing disk under the store.
  void setFileWriter(FileWriter writer) { m_writer = std::move(writer); }

 private:
  // Takes what a scan of a file read; on failure nothing changes.
  Status accept(PortfolioScan scan, PortfolioFileContents& contents);
  // A copy of everything a save writes, for a write on another thread.
  std::shared_ptr<const DataStore> snapshot();
  Status writeFile() const;
  void saveFailed(SaveNotice notice, const Status& result);
  friend class PortfolioReader;

  std::unique_ptr<Node> m_portfolios;
  std::unique_ptr<Node> m_watchlists;
  std::vector<Alert> m_alerts;
  std::map<std::string, std::string> m_names;
  std::int64_t m_nextId = 100;
  bool m_dirty = false;
  std::uint64_t m_revision = 0;

  std::filesystem::path m_path;
  UserNotifier* m_notifier = nullptr;
  NameLookup m_nameLookup;
  FileWriter m_writer;
  BackgroundSaver* m_saver = nullptr;
  std::shared_ptr<UiDispatcher> m_ui;
  std::vector<std::shared_ptr<DataStore>> m_snapshots;  // handed to the writer, kept for reuse
  ReceiverToken m_alive = makeReceiverToken();  // failures of saves are dropped once the store is gone
};

}  // namespace pv
