/*
 * Runs a loopback HTTPS server for tests. One thread accepts connections, and each connection gets
 * its own thread. That thread reads one request, records it, asks the handler for a reply and
 * writes it, stalling where the reply asks. On POSIX, TLS is done in process with OpenSSL, using
 * two CA chains made once by the openssl command. On Windows the server listens in plain text, and
 * a separate TLS front, reached through a port named in an environment variable, adds TLS. The
 * destructor sets m_stop, wakes any stalls, joins every thread and then closes the sockets.
 */
#include "net/local_https_server.h"

#ifdef _WIN32
#include <winsock2.h>
#include <ws2tcpip.h>
#else
#include <arpa/inet.h>
#include <netinet/in.h>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <csignal>
#endif

#include <cctype>
#include <cstdlib>
#include <stdexcept>

#include "support/temp_folder.h"

namespace pv::test {
namespace {

#ifdef _WIN32
using SocketHandle = SOCKET;

void closeSocket(SocketHandle socket) { closesocket(socket); }

void ensureSockets() {
  // The static initializer runs WSAStartup once per process; if it fails, every call throws.
  static const bool started = [] {
    WSADATA data;
    return WSAStartup(MAKEWORD(2, 2), &data) == 0;
  }();
  if (!started) throw std::runtime_error("cannot start Windows sockets");
}

bool waitReadable(SocketHandle socket, int milliseconds) {
  WSAPOLLFD waiting{socket, POLLRDNORM, 0};
  return WSAPoll(&waiting, 1, milliseconds) > 0;
}

// Sets 5 s send and receive timeouts, so a silent peer makes a read or write fail instead of
// blocking its thread.
void limitSilence(SocketHandle socket) {
  const DWORD limit = 5000;
  setsockopt(socket, SOL_SOCKET, SO_RCVTIMEO, reinterpret_cast<const char*>(&limit), sizeof(limit));
  setsockopt(socket, SOL_SOCKET, SO_SNDTIMEO, reinterpret_cast<const char*>(&limit), sizeof(limit));
}

// One connection's bytes as they are: the TLS front in front of it does the encryption.
class Wire {
 public:
  // The context is ignored here, because bytes pass in plain text and the front adds TLS.
  Wire(SocketHandle socket, void*) : m_socket(socket) {}
  bool open() { return true; }
  int read(char* buffer, int size) { return recv(m_socket, buffer, size, 0); }
  int write(const char* data, int size) { return send(m_socket, data, size, 0); }
  // Closes only the sending side, so the client sees the end of the stream after the body.
  void finish() { shutdown(m_socket, SD_SEND); }

 private:
  SocketHandle m_socket;
};

#else
using SocketHandle = int;

void closeSocket(SocketHandle socket) { close(socket); }

void ensureSockets() {
  std::signal(SIGPIPE, SIG_IGN);  // a client that hangs up mid-reply must not end the test
}

bool waitReadable(SocketHandle socket, int milliseconds) {
  pollfd waiting{socket, POLLIN, 0};
  return poll(&waiting, 1, milliseconds) > 0;
}

void limitSilence(SocketHandle socket) {
  timeval limit{5, 0};
  setsockopt(socket, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof(limit));
  setsockopt(socket, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof(limit));
}

// One TLS connection on an accepted socket.
class Wire {
 public:
  // Each connection owns an SSL object made from the shared context. The socket itself is closed
  // later by serve.
  Wire(SocketHandle socket, void* context) : m_ssl(SSL_new(static_cast<SSL_CTX*>(context))) { SSL_set_fd(m_ssl, socket); }
  ~Wire() { SSL_free(m_ssl); }
  Wire(const Wire&) = delete;
  Wire& operator=(const Wire&) = delete;
  // The server handshake; if the client rejects the certificate, this fails and no request is
  // read.
  bool open() { return SSL_accept(m_ssl) == 1; }
  int read(char* buffer, int size) { return SSL_read(m_ssl, buffer, size); }
  int write(const char* data, int size) { return SSL_write(m_ssl, data, size); }
  void finish() { SSL_shutdown(m_ssl); }

 private:
  SSL* m_ssl;
};

// The command's output is discarded, and any non-zero exit throws with the command line.
void runOpenssl(const std::string& arguments) {
  const std::string command = "openssl " + arguments + " >/dev/null 2>&1";
  if (std::system(command.c_str()) != 0) throw std::runtime_error("openssl failed: " + command);
}

// A CA and a 127.0.0.1 server certificate it signs, named prefix + "ca.pem" and so on.
void makeCertificateChain(const std::filesystem::path& folder, const std::string& prefix, const std::string& caName) {
  const std::string base = (folder / prefix).string();
  runOpenssl("req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 3 -keyout " + base +
             "ca.key -out " + base + "ca.pem -subj \"/CN=" + caName +
             "\" -addext basicConstraints=critical,CA:TRUE -addext keyUsage=critical,keyCertSign,cRLSign");
  runOpenssl("req -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -keyout " + base + "server.key -out " + base +
             "server.csr -subj /CN=127.0.0.1");
  writeFile(folder / (prefix + "server.ext"),
            "subjectAltName=IP:127.0.0.1,DNS:localhost\nbasicConstraints=CA:FALSE\n"
            "keyUsage=critical,digitalSignature\nextendedKeyUsage=serverAuth\n");
  runOpenssl("x509 -req -days 3 -in " + base + "server.csr -CA " + base + "ca.pem -CAkey " + base +
             "ca.key -CAcreateserial -out " + base + "server.pem -extfile " + base + "server.ext");
}
#endif

// A listening socket on a free loopback port; the port is written to `port`.
SocketHandle listenOnLoopback(int& port) {
  // Port 0 lets the system choose a free port, and getsockname reads back which one was bound.
  const SocketHandle listener = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = 0;
  socklen_t length = sizeof(address);
  if (bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 || listen(listener, 64) != 0 ||
      getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length) != 0)
    throw std::runtime_error("cannot open the test server's port");
  port = ntohs(address.sin_port);
  return listener;
}

bool writeAll(Wire& wire, const char* data, size_t size) {
  while (size > 0) {
    // Writes at most 64 KiB per call so the size fits in an int. Partial writes move the pointer
    // forward, and any write of zero or less returns false.
    const int chunk = static_cast<int>(std::min<size_t>(size, 1 << 16));
    const int written = wire.write(data, chunk);
    if (written <= 0) return false;
    data += written;
    size -= static_cast<size_t>(written);
  }
  return true;
}

// The Content-Length of a request head (case-insensitive name), 0 when it has none.
size_t announcedLength(const std::string& head) {
  // The search starts at a CRLF, so the request line is never matched. 17 is the length of CRLF
  // plus "content-length:", and the number is parsed from the original head at that offset.
  std::string lower = head;
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  const size_t at = lower.find("\r\ncontent-length:");
  return at == std::string::npos ? 0 : std::strtoull(head.c_str() + at + 17, nullptr, 10);
}

bool hasHeader(const std::vector<std::string>& headers, const std::string& name) {
  for (const std::string& h : headers)
    if (h.size() > name.size() && h.compare(0, name.size() + 1, name + ":") == 0) return true;
  return false;
}

#ifdef _WIN32
// Asks the test run's TLS front for a TLS port in front of `plainPort`; the front keeps it
// open while the returned control connection is.
SocketHandle openTlsFront(int plainPort, bool stranger, int& tlsPort) {
  const char* control = std::getenv("PENNYVALE_TLS_FRONT");
  if (!control) throw std::runtime_error("no TLS front: run the Windows tests through scripts/test-windows");
  const SocketHandle front = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(static_cast<u_short>(std::atoi(control)));
  if (connect(front, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0)
    throw std::runtime_error("cannot reach the TLS front");
  // Asks for "<port> server" or "<port> stranger". The answer is read up to a newline as the TLS
  // port.
  const std::string request = std::to_string(plainPort) + (stranger ? " stranger\n" : " server\n");
  send(front, request.data(), static_cast<int>(request.size()), 0);
  std::string answer;
  char c = 0;
  while (recv(front, &c, 1, 0) == 1 && c != '\n') answer += c;
  tlsPort = std::atoi(answer.c_str());
  if (tlsPort <= 0) throw std::runtime_error("the TLS front gave no port");
  return front;
}
#endif

}  // namespace

const TestCertificates& testCertificates() {
  // The folder is static, so the files last until the process exits. The certificates are made
  // once, even when called from several threads, because C++ initializes a static local only once.
  static TempFolder folder;
  static const TestCertificates certificates = [] {
#ifdef _WIN32
    const char* made = std::getenv("PENNYVALE_TEST_CERTIFICATES");
    if (!made) throw std::runtime_error("no test certificates: run the Windows tests through scripts/test-windows");
    const std::filesystem::path at(made);
#else
    // Files without a prefix are for the normal server; files with the stranger- prefix come from
    // a CA the client does not trust unless told to.
    makeCertificateChain(folder.path(), "", "Pennyvale Test CA");
    makeCertificateChain(folder.path(), "stranger-", "Unrelated Test CA");
    const std::filesystem::path at = folder.path();
#endif
    TestCertificates c;
    c.caFile = at / "ca.pem";
    c.serverCertificate = at / "server.pem";
    c.serverKey = at / "server.key";
    c.strangerCaFile = at / "stranger-ca.pem";
    c.strangerCertificate = at / "stranger-server.pem";
    c.strangerKey = at / "stranger-server.key";
    return c;
  }();
  return certificates;
}

LocalHttpsServer::LocalHttpsServer(Handler handler, bool useStrangerCertificate) : m_handler(std::move(handler)) {
  ensureSockets();
#ifdef _WIN32
  int plainPort = 0;
  m_listener = static_cast<std::intptr_t>(listenOnLoopback(plainPort));
  // On Windows m_port is the front's TLS port, not the plain listener's.
  m_front = static_cast<std::intptr_t>(openTlsFront(plainPort, useStrangerCertificate, m_port));
#else
  const TestCertificates& certificates = testCertificates();
  SSL_CTX* context = SSL_CTX_new(TLS_server_method());
  const auto& certificate = useStrangerCertificate ? certificates.strangerCertificate : certificates.serverCertificate;
  const auto& key = useStrangerCertificate ? certificates.strangerKey : certificates.serverKey;
  if (!context || SSL_CTX_use_certificate_file(context, certificate.c_str(), SSL_FILETYPE_PEM) != 1 ||
      SSL_CTX_use_PrivateKey_file(context, key.c_str(), SSL_FILETYPE_PEM) != 1)
    throw std::runtime_error("cannot set up the test server's TLS context");
  m_context = context;
  m_listener = listenOnLoopback(m_port);
#endif
  // The acceptor starts only after the listener and the TLS context are ready.
  m_acceptor = std::thread([this] { acceptLoop(); });
}

LocalHttpsServer::~LocalHttpsServer() {
  {
    // m_stop is set under the mutex, so a waiting sleepUnlessStopped cannot miss the change
    // between its check and its wait.
    std::lock_guard lock(m_mutex);
    m_stop = true;
  }
  m_stopped.notify_all();
  // The acceptor is joined first, so no thread joins m_connections while they are being joined.
  m_acceptor.join();
  for (std::thread& connection : m_connections) connection.join();
  closeSocket(static_cast<SocketHandle>(m_listener));
#ifdef _WIN32
  closeSocket(static_cast<SocketHandle>(m_front));
#else
  SSL_CTX_free(static_cast<SSL_CTX*>(m_context));
#endif
}

// Returns a copy taken under the lock, because connection threads append to the list as they go.
std::vector<RecordedRequest> LocalHttpsServer::requests() const {
  std::lock_guard lock(m_mutex);
  return m_requests;
}

void LocalHttpsServer::acceptLoop() {
  const auto listener = static_cast<SocketHandle>(m_listener);
  while (!m_stop) {
    // The 20 ms poll lets the loop see m_stop without the listener being closed.
    if (!waitReadable(listener, 20)) continue;
    const SocketHandle connection = accept(listener, nullptr, nullptr);
#ifdef _WIN32
    if (connection == INVALID_SOCKET) continue;
#else
    if (connection < 0) continue;
#endif
    std::lock_guard lock(m_mutex);
    m_connections.emplace_back([this, connection] { serve(static_cast<std::intptr_t>(connection)); });
  }
}

bool LocalHttpsServer::sleepUnlessStopped(int milliseconds) {
  std::unique_lock lock(m_mutex);
  // Returns true after the full wait, and false as soon as m_stop is set. A wait of 0 returns at
  // once.
  return !m_stopped.wait_for(lock, std::chrono::milliseconds(milliseconds), [this] { return m_stop.load(); });
}

void LocalHttpsServer::serve(std::intptr_t handle) {
  const auto socket = static_cast<SocketHandle>(handle);
  limitSilence(socket);  // a client that goes silent cannot hold the server
  {
    Wire wire(socket, m_context);
    if (wire.open()) {
      RecordedRequest request;
      char buffer[4096];
      // Reads until the blank line that ends the head, until the head reaches 64 KiB, or until the
      // peer stops sending.
      while (request.head.find("\r\n\r\n") == std::string::npos && request.head.size() < 65536) {
        const int got = wire.read(buffer, sizeof(buffer));
        if (got <= 0) break;
        request.head.append(buffer, static_cast<size_t>(got));
      }
      if (const size_t end = request.head.find("\r\n\r\n"); end != std::string::npos) {
        // Bytes read past the head belong to the body, and more are read until the Content-Length
        // is met.
        request.body = request.head.substr(end + 4);
        request.head.resize(end + 4);
        const size_t length = announcedLength(request.head);
        while (request.body.size() < length) {
          const int got = wire.read(buffer, sizeof(buffer));
          if (got <= 0) break;
          request.body.append(buffer, static_cast<size_t>(got));
        }
      }
      // The target lies between the first two spaces, so "GET /r1 HTTP/1.1" gives /r1. A head
      // without them is neither recorded nor answered.
      const size_t targetStart = request.head.find(' ');
      const size_t targetEnd = request.head.find(' ', targetStart + 1);
      if (targetStart != std::string::npos && targetEnd != std::string::npos) {
        request.target = request.head.substr(targetStart + 1, targetEnd - targetStart - 1);
        {
          std::lock_guard lock(m_mutex);
          // The request is recorded before the handler runs, so tests see it even while the reply
          // stalls.
          m_requests.push_back(request);
        }
        const ServerReply reply = m_handler(request);
        std::string head = "HTTP/1.1 " + std::to_string(reply.status) + " Status\r\n";
        for (const std::string& header : reply.headers) head += header + "\r\n";
        // Content-Length defaults to the body size times bodyRepeat. A handler's own value is
        // kept, which lets a reply announce more than it sends.
        if (!hasHeader(reply.headers, "Content-Length"))
          head += "Content-Length: " + std::to_string(reply.body.size() * reply.bodyRepeat) + "\r\n";
        head += "Connection: close\r\n\r\n";
        const size_t half = reply.body.size() / 2;
        bool ok = sleepUnlessStopped(reply.stallBeforeHeadMs) && writeAll(wire, head.data(), head.size());
        // With a stall after the head, the first half of the body goes out, then the stall, then
        // the rest, and the body is written once. Otherwise it is written bodyRepeat times,
        // stopping on a failed write or on stop.
        if (ok && reply.stallAfterHeadMs > 0)
          ok = writeAll(wire, reply.body.data(), half) && sleepUnlessStopped(reply.stallAfterHeadMs) &&
               writeAll(wire, reply.body.data() + half, reply.body.size() - half);
        else if (ok)
          for (size_t i = 0; ok && i < reply.bodyRepeat && !m_stop; ++i)
            ok = writeAll(wire, reply.body.data(), reply.body.size());
        // Shutdown is sent only after a complete reply; any failure just closes the socket.
        if (ok) wire.finish();
      }
    }
  }
  // The Wire has already been destroyed at this point, so its SSL object is freed before the
  // socket closes.
  closeSocket(socket);
}

int closedPort() {
  ensureSockets();
  int port = 0;
  // Binds a free port and closes it at once, so a connect to it is refused unless something else
  // takes the port first.
  closeSocket(listenOnLoopback(port));
  return port;
}

}  // namespace pv::test
