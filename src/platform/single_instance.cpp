#include "platform/single_instance.h"

#include <QLocalServer>
#include <QLocalSocket>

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

bool SingleInstance::askRunningInstanceToShow() {
  QLocalSocket socket;
  socket.connectToServer(m_name);
  if (!socket.waitForConnected(500)) return false;
  socket.write("show\n");
  socket.waitForBytesWritten(500);
  socket.disconnectFromServer();
  return true;
}

bool SingleInstance::claim() {
#ifdef Q_OS_WIN
  // The named mutex is what marks a running instance on Windows; the socket only carries the
  // request to come forward.
  m_mutex = CreateMutexW(nullptr, FALSE, reinterpret_cast<LPCWSTR>(m_name.utf16()));
  if (m_mutex && GetLastError() == ERROR_ALREADY_EXISTS) {
    askRunningInstanceToShow();
    return false;
  }
#endif
  if (askRunningInstanceToShow()) return false;
  m_server = new QLocalServer(this);
  m_server->setSocketOptions(QLocalServer::UserAccessOption);
  if (!m_server->listen(m_name)) {
    // A socket left behind by a crashed instance answers nobody; take its place.
    QLocalServer::removeServer(m_name);
    m_server->listen(m_name);
  }
  connect(m_server, &QLocalServer::newConnection, this, [this] {
    while (QLocalSocket* peer = m_server->nextPendingConnection()) {
      connect(peer, &QLocalSocket::readyRead, this, [this, peer] {
        if (peer->readAll().startsWith("show")) emit activationRequested();
        peer->disconnectFromServer();
      });
      connect(peer, &QLocalSocket::disconnected, peer, &QObject::deleteLater);
    }
  });
  return true;
}

}  // namespace pv
