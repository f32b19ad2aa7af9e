#pragma once
#include <QObject>
#include <QString>

#include <filesystem>

class QLocalServer;

namespace pv {

// One running Pennyvale per data folder, so two programs never write the same file. The first
// instance on a folder listens on a local socket of that folder's key; a later start on the
// same folder tells it to come forward and then leaves quietly, one on another folder runs.
class SingleInstance final : public QObject {
  Q_OBJECT

 public:
  static constexpr const char* kName = "Pennyvale_5D3C2A91-7E41-4B8F-9C1A-7F2E3D4B5A60";

  // The key of a data folder: kName for the usual folder (the Windows mutex keeps its known
  // name), kName and a digest of the folder's full path for any other.
  static QString keyForDataFolder(const std::filesystem::path& folder);

  // Without a name the instance is keyed to the data folder the process uses when it claims.
  explicit SingleInstance(QString name = {}, QObject* parent = nullptr);
  ~SingleInstance() override;

  // True when this process is the first; false after asking the running one to show itself
  // and, when importFile names one, to open the import review for that file.
  bool claim(const QString& importFile = {});

 signals:
  void activationRequested();
  void importRequested(const QString& path);

 private:
  bool askRunningInstanceToShow(const QString& importFile);
  void readRequest(const QByteArray& request);
  void listen();

  QString m_name;
  QString m_serverName;
  QLocalServer* m_server = nullptr;
#ifdef Q_OS_WIN
  void* m_mutex = nullptr;
#endif
};

}  // namespace pv
