#pragma once
#include <QObject>
#include <QString>

class QLocalServer;

namespace pv {

// One running Pennyvale per user. The first instance listens on a local socket named after
// the program's mutex text; a later start tells it to come forward and then leaves quietly.
class SingleInstance final : public QObject {
  Q_OBJECT

 public:
  static constexpr const char* kName = "Pennyvale_5D3C2A91-7E41-4B8F-9C1A-7F2E3D4B5A60";

  explicit SingleInstance(QString name = QString::fromLatin1(kName), QObject* parent = nullptr);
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

  QString m_name;
  QLocalServer* m_server = nullptr;
#ifdef Q_OS_WIN
  void* m_mutex = nullptr;
#endif
};

}  // namespace pv
