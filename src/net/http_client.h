#pragma once
#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "net/browser_identity.h"
#include "net/cookie_jar.h"
#include "net/http_transport.h"
#include "net/known_sites.h"
#include "net/service_hosts.h"

namespace pv {

class SettingsStore;

enum class HttpGetResult {
  ok = 0,
  connectFailed = 1,  // no session, or the request did not go out
  httpStatus = 2,     // the final status was not 200 (0 when none was read)
  readFailed = 3,
  tooLarge = 4,  // the body grew beyond the byte limit
};

// Everything the client fixes at start-up.
struct HttpClientConfig {
  BrowserIdentity identity = browserIdentityFromSetting(std::nullopt);
  ServiceHosts hosts;
  std::shared_ptr<const std::string> trustedCertificates;  // null: the system's
  TransportFactory transportFactory = makeCurlTransport;
  std::string problem;  // a setting that could not be used, for the caller to show
};

// "UserAgent" of the section "Settings", the section "Services" with PENNYVALE_SERVICES over
// it, and the certificates of PENNYVALE_CA_BUNDLE next to the system's.
HttpClientConfig httpClientConfigFrom(const SettingsStore& settings);

struct SessionTimeouts {
  long connectMs = 10000;
  long idleMs = 30000;  // longest silence while sending or receiving
  long totalMs = 0;     // 0 = no limit on a whole transfer
};

// One caller's connection state; sessions are not shared between threads.
class HttpSession {
 public:
  HttpSession(const TransportFactory& factory, TransportOptions options);
  bool isOpen() const { return m_transport != nullptr; }
  HttpResponse perform(const HttpRequest& request) { return m_transport->perform(request); }
  // Aborts the running and every later transfer of this session (from any thread).
  void cancel() { m_cancel = true; }

 private:
  std::atomic<bool> m_cancel{false};
  std::unique_ptr<HttpTransport> m_transport;
};

// The one place that speaks HTTPS to outside services, with browser-shaped requests and a
// shared cookie jar.
class HttpClient {
 public:
  explicit HttpClient(HttpClientConfig config);

  const BrowserIdentity& identity() const { return m_config.identity; }
  const ServiceHosts& hosts() const { return m_config.hosts; }
  const KnownSites& sites() const { return m_sites; }
  CookieJar& cookieJar() { return m_jar; }
  // A setting that could not be used (an unreadable certificate file), or "".
  const std::string& configProblem() const { return m_config.problem; }

  // A session whose connect and idle time-outs are both `timeoutMs` (the quote feeds, the
  // listed-symbol files, the suggestions); null when none can be opened.
  std::unique_ptr<HttpSession> openInetSession(long timeoutMs, long totalTimeoutMs = 0) const;
  // A session with 10 s to connect and `receiveTimeoutMs` of silence (charts, symbol search).
  std::unique_ptr<HttpSession> openHttpSession(long receiveTimeoutMs) const;
  std::unique_ptr<HttpSession> openSession(const SessionTimeouts& timeouts) const;
  // A session of the program's own services: its own user agent, no browser profile, no
  // compressed answers; certificates are checked as everywhere.
  std::unique_ptr<HttpSession> openPlainSession(const std::string& userAgent, const SessionTimeouts& timeouts) const;

  // Fetches a whole URL: browser headers and cookies on every hop, up to five redirects
  // followed by this code, the body kept only for a final 200 of at most `byteLimit` bytes.
  HttpGetResult httpGet(HttpSession* session, const std::string& url, std::string& body, size_t byteLimit,
                        long& status);

  std::string buildRequestHeaders(const std::string& url, const std::string& page, bool acceptCompressed) const;
  // Gives a request of a caller's own the headers for `url` as if sent from `page`, replacing
  // any of the same name (the session announces the encodings itself).
  void prepareHttpRequest(HttpRequest& request, const std::string& url, const std::string& page) const;
  void storeResponseCookies(const std::string& url, const std::vector<std::string>& setCookieValues);

 private:
  HttpClientConfig m_config;
  KnownSites m_sites;
  CookieJar m_jar;
};

// The process's client. startHttpClient runs once at start-up, before any worker thread;
// without it the first use builds one from the defaults and the environment.
void startHttpClient(const SettingsStore& settings);
HttpClient& httpClient();

}  // namespace pv
