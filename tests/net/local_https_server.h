#pragma once
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace pv::test {

// Certificates made with the openssl tool once per test process: a CA the client is told to
// trust with a server certificate for 127.0.0.1, and an unrelated CA with one of its own. On
// Windows the TLS front has made them (folder named by PENNYVALE_TEST_CERTIFICATES).
struct TestCertificates {
  std::filesystem::path caFile;
  std::filesystem::path serverCertificate, serverKey;
  std::filesystem::path strangerCaFile;
  std::filesystem::path strangerCertificate, strangerKey;
};
const TestCertificates& testCertificates();

// What the server answers to one request.
struct ServerReply {
  ServerReply(int status_ = 200, std::vector<std::string> headers_ = {}, std::string body_ = {})
      : status(status_), headers(std::move(headers_)), body(std::move(body_)) {}

  int status;
  std::vector<std::string> headers;  // "Name: value"; Content-Length is added unless present
  std::string body;
  size_t bodyRepeat = 1;      // the body is sent this many times (large replies without the memory)
  int stallBeforeHeadMs = 0;  // silence before the status line
  int stallAfterHeadMs = 0;   // silence after the headers and half of the body
};

// The request exactly as it arrived: request line and headers with their CR LF.
struct RecordedRequest {
  std::string head;    // up to and with the blank line
  std::string target;  // path and query of the request line
  std::string body;    // as many bytes as Content-Length announced
};

// An HTTPS/1.1 server on 127.0.0.1 with a free port, answering from a handler on its own
// threads. It closes every connection after one reply. Stalls end early when it stops.
// Windows has no OpenSSL here: the server speaks plain HTTP on a port of its own and the test
// run's TLS front (tests/windows/tls_front.py, its control port in PENNYVALE_TLS_FRONT) speaks
// TLS on port() and passes the bytes through unchanged.
class LocalHttpsServer {
 public:
  using Handler = std::function<ServerReply(const RecordedRequest&)>;
  explicit LocalHttpsServer(Handler handler, bool useStrangerCertificate = false);
  ~LocalHttpsServer();
  LocalHttpsServer(const LocalHttpsServer&) = delete;
  LocalHttpsServer& operator=(const LocalHttpsServer&) = delete;

  int port() const { return m_port; }
  std::string authority() const { return "127.0.0.1:" + std::to_string(m_port); }
  std::string url(const std::string& target) const { return "https://" + authority() + target; }
  std::vector<RecordedRequest> requests() const;

 private:
  void acceptLoop();
  void serve(std::intptr_t socket);
  bool sleepUnlessStopped(int milliseconds);

  Handler m_handler;
  void* m_context = nullptr;  // SSL_CTX
  std::intptr_t m_listener = -1;
  std::intptr_t m_front = -1;  // the control connection to the TLS front (Windows)
  int m_port = 0;
  std::atomic<bool> m_stop{false};
  std::thread m_acceptor;
  mutable std::mutex m_mutex;
  std::condition_variable m_stopped;
  std::vector<std::thread> m_connections;   // guarded by m_mutex
  std::vector<RecordedRequest> m_requests;  // guarded by m_mutex
};

// A port on 127.0.0.1 where nothing listens.
int closedPort();

}  // namespace pv::test
