#include "net/local_https_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cctype>
#include <csignal>
#include <cstdlib>
#include <stdexcept>

#include "support/temp_folder.h"

namespace pv::test {
namespace {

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

bool writeAll(SSL* ssl, const char* data, size_t size) {
  while (size > 0) {
    const int chunk = static_cast<int>(std::min<size_t>(size, 1 << 16));
    const int written = SSL_write(ssl, data, chunk);
    if (written <= 0) return false;
    data += written;
    size -= static_cast<size_t>(written);
  }
  return true;
}

// The Content-Length of a request head (case-insensitive name), 0 when it has none.
size_t announcedLength(const std::string& head) {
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

}  // namespace

const TestCertificates& testCertificates() {
  static TempFolder folder;
  static const TestCertificates certificates = [] {
    makeCertificateChain(folder.path(), "", "Pennyvale Test CA");
    makeCertificateChain(folder.path(), "stranger-", "Unrelated Test CA");
    TestCertificates c;
    c.caFile = folder / "ca.pem";
    c.serverCertificate = folder / "server.pem";
    c.serverKey = folder / "server.key";
    c.strangerCaFile = folder / "stranger-ca.pem";
    c.strangerCertificate = folder / "stranger-server.pem";
    c.strangerKey = folder / "stranger-server.key";
    return c;
  }();
  return certificates;
}

LocalHttpsServer::LocalHttpsServer(Handler handler, bool useStrangerCertificate) : m_handler(std::move(handler)) {
  std::signal(SIGPIPE, SIG_IGN);  // a client that hangs up mid-reply must not end the test
  const TestCertificates& certificates = testCertificates();
  SSL_CTX* context = SSL_CTX_new(TLS_server_method());
  const auto& certificate = useStrangerCertificate ? certificates.strangerCertificate : certificates.serverCertificate;
  const auto& key = useStrangerCertificate ? certificates.strangerKey : certificates.serverKey;
  if (!context || SSL_CTX_use_certificate_file(context, certificate.c_str(), SSL_FILETYPE_PEM) != 1 ||
      SSL_CTX_use_PrivateKey_file(context, key.c_str(), SSL_FILETYPE_PEM) != 1)
    throw std::runtime_error("cannot set up the test server's TLS context");
  m_context = context;

  m_listener = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = 0;
  socklen_t length = sizeof(address);
  if (m_listener < 0 || bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
      listen(m_listener, 64) != 0 || getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length) != 0)
    throw std::runtime_error("cannot open the test server's port");
  m_port = ntohs(address.sin_port);
  m_acceptor = std::thread([this] { acceptLoop(); });
}

LocalHttpsServer::~LocalHttpsServer() {
  {
    std::lock_guard lock(m_mutex);
    m_stop = true;
  }
  m_stopped.notify_all();
  m_acceptor.join();
  for (std::thread& connection : m_connections) connection.join();
  close(m_listener);
  SSL_CTX_free(static_cast<SSL_CTX*>(m_context));
}

std::vector<RecordedRequest> LocalHttpsServer::requests() const {
  std::lock_guard lock(m_mutex);
  return m_requests;
}

void LocalHttpsServer::acceptLoop() {
  while (!m_stop) {
    pollfd waiting{m_listener, POLLIN, 0};
    if (poll(&waiting, 1, 20) <= 0) continue;
    const int connection = accept(m_listener, nullptr, nullptr);
    if (connection < 0) continue;
    std::lock_guard lock(m_mutex);
    m_connections.emplace_back([this, connection] { serve(connection); });
  }
}

bool LocalHttpsServer::sleepUnlessStopped(int milliseconds) {
  std::unique_lock lock(m_mutex);
  return !m_stopped.wait_for(lock, std::chrono::milliseconds(milliseconds), [this] { return m_stop.load(); });
}

void LocalHttpsServer::serve(int socket) {
  timeval limit{5, 0};  // a client that goes silent cannot hold the server
  setsockopt(socket, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof(limit));
  setsockopt(socket, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof(limit));
  SSL* ssl = SSL_new(static_cast<SSL_CTX*>(m_context));
  SSL_set_fd(ssl, socket);
  if (SSL_accept(ssl) == 1) {
    RecordedRequest request;
    char buffer[4096];
    while (request.head.find("\r\n\r\n") == std::string::npos && request.head.size() < 65536) {
      const int got = SSL_read(ssl, buffer, sizeof(buffer));
      if (got <= 0) break;
      request.head.append(buffer, static_cast<size_t>(got));
    }
    if (const size_t end = request.head.find("\r\n\r\n"); end != std::string::npos) {
      request.body = request.head.substr(end + 4);
      request.head.resize(end + 4);
      const size_t length = announcedLength(request.head);
      while (request.body.size() < length) {
        const int got = SSL_read(ssl, buffer, sizeof(buffer));
        if (got <= 0) break;
        request.body.append(buffer, static_cast<size_t>(got));
      }
    }
    const size_t targetStart = request.head.find(' ');
    const size_t targetEnd = request.head.find(' ', targetStart + 1);
    if (targetStart != std::string::npos && targetEnd != std::string::npos) {
      request.target = request.head.substr(targetStart + 1, targetEnd - targetStart - 1);
      {
        std::lock_guard lock(m_mutex);
        m_requests.push_back(request);
      }
      const ServerReply reply = m_handler(request);
      std::string head = "HTTP/1.1 " + std::to_string(reply.status) + " Status\r\n";
      for (const std::string& header : reply.headers) head += header + "\r\n";
      if (!hasHeader(reply.headers, "Content-Length"))
        head += "Content-Length: " + std::to_string(reply.body.size() * reply.bodyRepeat) + "\r\n";
      head += "Connection: close\r\n\r\n";
      const size_t half = reply.body.size() / 2;
      bool ok = sleepUnlessStopped(reply.stallBeforeHeadMs) && writeAll(ssl, head.data(), head.size());
      if (ok && reply.stallAfterHeadMs > 0)
        ok = writeAll(ssl, reply.body.data(), half) && sleepUnlessStopped(reply.stallAfterHeadMs) &&
             writeAll(ssl, reply.body.data() + half, reply.body.size() - half);
      else if (ok)
        for (size_t i = 0; ok && i < reply.bodyRepeat && !m_stop; ++i)
          ok = writeAll(ssl, reply.body.data(), reply.body.size());
      if (ok) SSL_shutdown(ssl);
    }
  }
  SSL_free(ssl);
  close(socket);
}

int closedPort() {
  const int probe = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof(address);
  bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof(address));
  getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length);
  close(probe);
  return ntohs(address.sin_port);
}

}  // namespace pv::test
