#include "platform/single_instance.h"

#include "model/app_paths.h"
#include "model/path_text.h"

#include <QCryptographicHash>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>

#include <memory>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace pv {
namespace fs = std::filesystem;

namespace {

constexpr char kImportLine[] = "import ";
constexpr int kDigestChars = 16;

// One spelling per folder: absolute, without dots or a closing separator, and on Windows in
// one letter case, as the file system there does not tell cases apart.
QString folderIdentity(const fs::path& folder) {
  std::error_code ec;
  fs::path full = fs::weakly_canonical(fs::absolute(folder, ec), ec);
  if (ec) full = fs::absolute(folder, ec);
  QString text = QDir::cleanPath(QString::fromStdString(pathText(full.lexically_normal())));
#ifdef Q_OS_WIN
  text = text.toLower();
#endif
  return text;
}

// The socket's address. A Unix socket named by a bare word lives in the shared temporary
// folder, where another user's could stand in the way; the user's runtime folder is private.
// A Windows pipe name is seen by every session, so it carries the user's name too.
QString serverNameFor(const QString& key) {
#ifdef Q_OS_WIN
  return key + QLatin1Char('-') + qEnvironmentVariable("USERNAME");
#else
  const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
  return runtime.isEmpty() ? key : runtime + QLatin1Char('/') + key;
#endif
}

}  // namespace

QString SingleInstance::keyForDataFolder(const fs::path& folder) {
  const QString identity = folderIdentity(folder);
  if (identity == folderIdentity(defaultDataFolder())) return QString::fromLatin1(kName);
  const QByteArray digest = QCryptographicHash::hash(identity.toUtf8(), QCryptographicHash::Sha256).toHex();
  return QString::fromLatin1(kName) + QLatin1Char('-') + QString::fromLatin1(digest.left(kDigestChars));
}

SingleInstance::SingleInstance(QString name, QObject* parent) : QObject(parent), m_name(std::move(name)) {}

SingleInstance::~SingleInstance() {
#ifdef Q_OS_WIN
  if (m_mutex) CloseHandle(static_cast<HANDLE>(m_mutex));
#endif
}

bool SingleInstance::askRunningInstanceToShow(const QString& importFile) {
  QLocalSocket socket;
  socket.connectToServer(m_serverName);
  if (!socket.waitForConnected(500)) return false;
#ifdef Q_OS_WIN
  // Windows lets only the process in front hand the foreground on; this one is, the first is not.
  AllowSetForegroundWindow(ASFW_ANY);
#endif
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
  if (m_name.isEmpty()) m_name = keyForDataFolder(dataFolder());
  m_serverName = serverNameFor(m_name);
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
  listen();
  return true;
}

void SingleInstance::listen() {
  m_server = new QLocalServer(this);
  m_server->setSocketOptions(QLocalServer::UserAccessOption);
  if (!m_server->listen(m_serverName)) {
    // A socket left behind by a crashed instance answers nobody; take its place.
    QLocalServer::removeServer(m_serverName);
    m_server->listen(m_serverName);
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
}

}  // namespace pv
