/*
 * Builds the process-wide HTTP client from settings and uses it to open sessions and fetch URLs. A
 * session wraps a transport from the configured factory and owns the cancel flag that transport
 * watches. httpGet sends browser-like headers with the jar's cookies, stores each response's
 * cookies, follows up to five redirects itself and maps the outcome to an HttpGetResult. The
 * client lives in a function-local slot.
 */
#include "net/http_client.h"

#include <curl/curl.h>

#include <algorithm>
#include <mutex>
#include <string_view>

#include "model/app_settings.h"
#include "model/settings_store.h"
#include "model/text_utils.h"
#include "net/request_headers.h"
#include "net/tls_trust.h"
#include "net/url_parts.h"

namespace pv {
namespace {

// The counter runs 0 to 4 for followed hops, so a sixth redirect in a row comes back as httpStatus
// with its 3xx code.
constexpr int kMaxRedirects = 5;
constexpr size_t kMaxRedirectUrl = 4096;

bool isRedirect(long status) {
  // 300 and 304 are not followed and come back as httpStatus.
  return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

// The Location of a redirect made absolute against the URL that answered; "" when it cannot be.
std::string resolveRedirect(const std::string& base, const std::string& location) {
  if (location.empty()) return {};
  CURLU* url = curl_url();
  if (!url) return {};
  std::string resolved;
  if (curl_url_set(url, CURLUPART_URL, base.c_str(), 0) == CURLUE_OK &&
      curl_url_set(url, CURLUPART_URL, location.c_str(), 0) == CURLUE_OK) {
    char* text = nullptr;
    if (curl_url_get(url, CURLUPART_URL, &text, 0) == CURLUE_OK && text) {
      resolved = text;
      curl_free(text);
    }
  }
  curl_url_cleanup(url);
  // A result of 4096 characters or more counts as unresolvable.
  return resolved.size() < kMaxRedirectUrl ? resolved : std::string();
}

// The text before the first colon, trimmed and lower-cased so names compare regardless of case; a
// line without a colon gives the whole line.
std::string headerName(std::string_view line) { return lowerAscii(trimView(line.substr(0, line.find(':')))); }

std::unique_ptr<HttpClient>& clientSlot() {
  static std::unique_ptr<HttpClient> client;
  return client;
}

}  // namespace

HttpClientConfig httpClientConfigFrom(const SettingsStore& settings) {
  HttpClientConfig config;
  config.identity = browserIdentityFromSetting(settings.readText(kSettingsSection, "UserAgent"));
  config.hosts = loadServiceHosts(settings);
  TlsTrust trust = loadTlsTrust(extraCertificateFileFromEnvironment(), systemCertificateBundle());
  config.trustedCertificates = std::move(trust.certificates);
  config.problem = std::move(trust.problem);
  return config;
}

HttpSession::HttpSession(const TransportFactory& factory, TransportOptions options) {
  // The transport gets the address of the session's own flag, so cancelling the session reaches
  // the transfer loop.
  options.cancel = &m_cancel;
  m_transport = factory(options);
}

// Hosts are read from m_config, not from the moved-from parameter.
HttpClient::HttpClient(HttpClientConfig config) : m_config(std::move(config)), m_sites(m_config.hosts) {}

namespace {

TransportOptions transportOptions(const std::string& userAgent, const SessionTimeouts& timeouts,
                                  std::shared_ptr<const std::string> trustedCertificates) {
  TransportOptions options;
  options.userAgent = userAgent;
  options.connectTimeoutMs = timeouts.connectMs;
  options.idleTimeoutMs = timeouts.idleMs;
  options.totalTimeoutMs = timeouts.totalMs;
  options.trustedCertificates = std::move(trustedCertificates);
  return options;
}

std::unique_ptr<HttpSession> openedOrNull(std::unique_ptr<HttpSession> session) {
  return session->isOpen() ? std::move(session) : nullptr;
}

}  // namespace

std::unique_ptr<HttpSession> HttpClient::openSession(const SessionTimeouts& timeouts) const {
  return openedOrNull(std::make_unique<HttpSession>(
      m_config.transportFactory,
      transportOptions(m_config.identity.userAgent, timeouts, m_config.trustedCertificates)));
}

std::unique_ptr<HttpSession> HttpClient::openPlainSession(const std::string& userAgent,
                                                          const SessionTimeouts& timeouts) const {
  TransportOptions options = transportOptions(userAgent, timeouts, m_config.trustedCertificates);
  // Without decodeCompressed, the transport asks for no compressed encodings, so bodies arrive as
  // the server sends them unasked.
  options.decodeCompressed = false;
  return openedOrNull(std::make_unique<HttpSession>(m_config.transportFactory, options));
}

std::unique_ptr<HttpSession> HttpClient::openInetSession(long timeoutMs, long totalTimeoutMs) const {
  return openSession({timeoutMs, timeoutMs, totalTimeoutMs});
}

std::unique_ptr<HttpSession> HttpClient::openHttpSession(long receiveTimeoutMs) const {
  // Connect gets ten seconds and the receive timeout becomes the idle limit; a total of 0 sets no
  // overall limit in libcurl.
  return openSession({10000, receiveTimeoutMs, 0});
}

std::string HttpClient::buildRequestHeaders(const std::string& url, const std::string& page,
                                            bool acceptCompressed) const {
  return pv::buildRequestHeaders({m_config.identity, m_sites, m_jar}, url, page, acceptCompressed);
}

void HttpClient::prepareHttpRequest(HttpRequest& request, const std::string& url, const std::string& page) const {
  const std::string block = buildRequestHeaders(url, page, false);
  std::vector<std::string> replaced;
  // Built headers replace same-named headers the caller set, and the rest are kept ahead of the
  // built block. Example: with caller headers "Accept: x" and "X-Id: 1" and a built block holding
  // Accept, only "X-Id: 1" survives.
  for (const std::string_view line : headerLines(block)) replaced.push_back(headerName(line));
  std::string kept;
  for (const std::string_view line : headerLines(request.headers)) {
    const std::string name = headerName(line);
    if (std::find(replaced.begin(), replaced.end(), name) == replaced.end()) kept.append(line).append("\r\n");
  }
  request.url = url;
  request.headers = kept + block;
}

void HttpClient::storeResponseCookies(const std::string& url, const std::vector<std::string>& setCookieValues) {
  m_jar.store(splitUrl(url), setCookieValues);
}

HttpGetResult HttpClient::httpGet(HttpSession* session, const std::string& url, std::string& body, size_t byteLimit,
                                  long& status) {
  body.clear();
  status = 0;
  if (!session) return HttpGetResult::connectFailed;
  std::string current = url;
  for (int redirects = 0;; ++redirects) {
    HttpRequest request;
    request.url = current;
    request.headers = buildRequestHeaders(current, "", true);
    request.byteLimit = byteLimit;
    request.bodyOnlyOn200 = true;
    HttpResponse response = session->perform(request);
    if (response.outcome == TransferOutcome::connectFailed) return HttpGetResult::connectFailed;
    // Cookies are stored for every hop, so a cookie set by a redirect goes with the next request.
    storeResponseCookies(current, response.setCookies);
    status = response.status;
    // The status line gave no number.
    if (status == 0) return HttpGetResult::httpStatus;
    if (isRedirect(status) && redirects < kMaxRedirects) {
      std::string target = resolveRedirect(current, response.location);
      // An empty or unusable Location leaves the redirect as the final answer.
      if (!target.empty()) {
        current = std::move(target);
        continue;
      }
    }
    // This is checked before tooLarge and readFailed, so a non-200 answer always reports its
    // status; its body was never downloaded.
    if (status != 200) return HttpGetResult::httpStatus;
    if (response.outcome == TransferOutcome::tooLarge) return HttpGetResult::tooLarge;
    if (response.outcome == TransferOutcome::readFailed) return HttpGetResult::readFailed;
    body = std::move(response.body);
    return HttpGetResult::ok;
  }
}

void startHttpClient(const SettingsStore& settings) {
  clientSlot() = std::make_unique<HttpClient>(httpClientConfigFrom(settings));
}

HttpClient& httpClient() {
  static std::once_flag once;
  std::call_once(once, [] {
    // Without an earlier startHttpClient, the first use builds the client from empty in-memory
    // settings.
    if (!clientSlot()) startHttpClient(MemorySettingsStore());
  });
  return *clientSlot();
}

}  // namespace pv
