#include "platform/single_instance.h"

#include <QLocalServer>
#include <QLocalSocket>

#include <memory>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace pv {

SingleInstance::SingleInstance(QString name, QObject* parent) : QObject(parent), m_name(std::move(name)) {}

SingleInstance::~SingleInstance() {
#ifdef Q_OS_WIN
  if (m_mutex) CloseHandle(static_cast<HANDLE>(m_mutex));
#endif
}

namespace {

constexpr char kImportLine[] = "import ";

}  // namespace

bool SingleInstance::askRunningInstanceToShow(const QString& importFile) {
  QLocalSocket socket;
  socket.connectToServer(m_name);
  if (!socket.waitForConnected(500)) return false;
  QByteArray request("show\n");
  if (!importFile.isEmpty()) request += kImportLine + importFile.toUtf8() + '\n';
  socket.write(request);
  socket.waitForBytesWritten(500);
  socket.disconnectFromServer();
  return true;
}

// Only this user can reach the socket, and a requested import still opens the review, which
// reads the file and saves nothing until the user commits.
void SingleInstance::readRequest(const QByteArray& request) {
  for (const QByteArray& line : request.split('\n')) {
    if (line == "show") emit activationRequested();
    else if (line.startsWith(kImportLine)) emit importRequested(QString::fromUtf8(line.mid(sizeof(kImportLine) - 1)));
  }
}

bool SingleInstance::claim(const QString& importFile) {
#ifdef Q_OS_WIN
  // The named mutex is what marks a running instance on Windows; the socket only carries the
  // request to come forward.
  m_mutex = CreateMutexW(nullptr, FALSE, reinterpret_cast<LPCWSTR>(m_name.utf16()));
  if (m_mutex && GetLastError() == ERROR_ALREADY_EXISTS) {
    askRunningInstanceToShow(importFile);
    return false;
  }
#endif
  if (askRunningInstanceToShow(importFile)) return false;
  m_server = new QLocalServer(this);
  m_server->setSocketOptions(QLocalServer::UserAccessOption);
  if (!m_server->listen(m_name)) {
    // A socket left behind by a crashed instance answers nobody; take its place.
    QLocalServer::removeServer(m_name);
    m_server->listen(m_name);
  }
  connect(m_server, &QLocalServer::newConnection, this, [this] {
    while (QLocalSocket* peer = m_server->nextPendingConnection()) {
      // The request is read whole once the asking instance hangs up, so a path split across
      // two reads still arrives in one piece.
      auto request = std::make_shared<QByteArray>();
      connect(peer, &QLocalSocket::readyRead, this, [peer, request] { *request += peer->readAll(); });
      connect(peer, &QLocalSocket::disconnected, this, [this, peer, request] {
        *request += peer->readAll();
        readRequest(*request);
        peer->deleteLater();
      });
    }
  });
  return true;
}

}  // namespace pv
