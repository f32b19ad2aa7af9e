#pragma once
#include <atomic>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace pv {

// One request as it goes on the wire: the transport adds Host and User-Agent (and Content-Length
// for a POST), nothing else.
struct HttpRequest {
  std::string url;
  std::optional<std::string> postBody;  // set: a POST of these bytes, else a GET
  std::string headers;         // lines ending in CR LF, in the order they are sent
  size_t byteLimit = 0;        // largest body accepted (decoded bytes)
  bool bodyOnlyOn200 = false;  // when set, other statuses end after their headers
};

enum class TransferOutcome {
  ok,
  connectFailed,  // no status line arrived
  readFailed,     // the body broke off after the headers
  tooLarge,       // the body grew beyond byteLimit
};

struct HttpResponse {
  TransferOutcome outcome = TransferOutcome::connectFailed;
  int errorCode = 0;                    // the transport's error (a CURLcode); 0 when none
  long status = 0;                      // 0 when no status line was read
  std::vector<std::string> setCookies;  // raw values, in arrival order
  std::string location;
  std::string body;
};

// How a session's transfers behave.
struct TransportOptions {
  std::string userAgent;
  long connectTimeoutMs = 10000;                           // name resolution, connection and TLS handshake
  long idleTimeoutMs = 30000;                              // longest wait for the next byte
  long totalTimeoutMs = 0;                                 // whole transfer; 0 = no limit
  bool decodeCompressed = true;                            // announce and decode gzip and deflate
  std::shared_ptr<const std::string> trustedCertificates;  // PEM; null = the system's
  const std::atomic<bool>* cancel = nullptr;               // set from another thread to abort transfers
};

// One request in, status + headers + body out. Redirects and cookies are the caller's business.
class HttpTransport {
 public:
  virtual ~HttpTransport() = default;
  virtual HttpResponse perform(const HttpRequest& request) = 0;
};

// Creates the transport of a new session; null when none can be had.
using TransportFactory = std::function<std::unique_ptr<HttpTransport>(const TransportOptions& options)>;

// The libcurl transport; null when libcurl cannot give a handle.
std::unique_ptr<HttpTransport> makeCurlTransport(const TransportOptions& options);
// libcurl's process-wide set-up, done once whichever thread asks first.
void ensureCurlInitialised();

}  // namespace pv
