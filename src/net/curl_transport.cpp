/*
 * Runs HTTP requests through libcurl, reusing one easy handle per transport and driving it through
 * a multi handle that holds only that handle. perform sets the per-request options and points the
 * header, body and pre-request callbacks at a TransferState on its stack. It then loops until the
 * transfer ends, is cancelled or falls silent, and finish turns that state and curl's result into
 * an HttpResponse. Redirects are not followed here; status, cookies and Location go back to the
 * caller.
 */
#include <curl/curl.h>

#include <chrono>
#include <mutex>
#include <string_view>

#include "model/text_utils.h"
#include "net/http_transport.h"
#include "net/request_headers.h"
#include "net/system_proxy.h"
#include "net/url_parts.h"

namespace pv {
namespace {

using Clock = std::chrono::steady_clock;

// Values longer than these do not fit the buffers a browser stack reads them into.
constexpr size_t kMaxSetCookieLength = 8190;
// A longer Location is recorded as empty, which leaves the redirect without a target.
constexpr size_t kMaxLocationLength = 4095;
// A server that keeps sending headers (endless cookies) is cut off here instead of filling memory.
constexpr size_t kMaxHeaderBytes = 1 << 20;

struct CurlListDeleter {
  void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};
using CurlList = std::unique_ptr<curl_slist, CurlListDeleter>;

// What one transfer has seen so far; the callbacks fill it.
struct TransferState {
  const HttpRequest* request = nullptr;
  HttpResponse response;
  // Stays false when no status line arrived, which finish reports as a failed connection.
  bool sawStatus = false;
  // Set when a callback stopped the transfer on purpose, so curl's resulting write error is not
  // counted as a failure.
  bool skippedBody = false;
  bool connected = false;
  bool timedOut = false;
  // Counts the headers of every response in the transfer, 1xx replies included, because a new
  // status line resets only the response.
  size_t headerBytes = 0;
  Clock::time_point lastActivity;
};

bool headerIs(std::string_view line, std::string_view name) {
  return line.size() > name.size() && line[name.size()] == ':' && equalsNoCase(line.substr(0, name.size()), name);
}

std::string_view headerValue(std::string_view line, std::string_view name) {
  return trimView(line.substr(name.size() + 1));
}

// Returning anything other than the length makes libcurl abort the transfer.
size_t onHeader(char* data, size_t size, size_t count, void* userData) {
  auto& state = *static_cast<TransferState*>(userData);
  const size_t length = size * count;
  state.lastActivity = Clock::now();
  state.headerBytes += length;
  if (state.headerBytes > kMaxHeaderBytes) return 0;
  std::string_view line(data, length);
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.remove_suffix(1);
  if (line.substr(0, 5) == "HTTP/") {
    // A new status line (after 1xx interim replies too) starts a fresh set of headers.
    state.response = HttpResponse{};
    state.sawStatus = true;
    const size_t space = line.find(' ');
    if (space != std::string_view::npos) {
      long status = 0;
      // Reads the digits after the first space: "HTTP/1.1 404 Not Found" gives 404, and a line
      // without digits gives 0. The loop stops once the value passes three digits.
      for (size_t i = space + 1; i < line.size() && line[i] >= '0' && line[i] <= '9' && status < 1000; ++i)
        status = status * 10 + (line[i] - '0');
      state.response.status = status;
    }
  } else if (line.empty()) {
    const long status = state.response.status;
    const bool interim = status >= 100 && status < 200;
    // The blank line ends one header block; after an interim 1xx reply another block follows, so
    // only a final status can stop the body.
    if (!interim && state.request->bodyOnlyOn200 && status != 200) {
      state.skippedBody = true;
      return 0;  // the body of any other status is of no interest
    }
  } else if (headerIs(line, "Set-Cookie")) {
    const std::string_view value = headerValue(line, "Set-Cookie");
    // A longer Set-Cookie line is dropped while the rest of the response goes on.
    if (value.size() <= kMaxSetCookieLength) state.response.setCookies.emplace_back(value);
  } else if (headerIs(line, "Location")) {
    const std::string_view value = headerValue(line, "Location");
    state.response.location = value.size() <= kMaxLocationLength ? std::string(value) : std::string();
  }
  return length;
}

size_t onBody(char* data, size_t size, size_t count, void* userData) {
  auto& state = *static_cast<TransferState*>(userData);
  const size_t length = size * count;
  state.lastActivity = Clock::now();
  if (state.request->bodyOnlyOn200 && state.response.status != 200) {
    state.skippedBody = true;
    return 0;
  }
  // With byteLimit 1000, 900 bytes held and a 200-byte chunk arriving, 1100 exceeds the limit and
  // the transfer stops as tooLarge. finish later clears the partial body.
  if (state.response.body.size() + length > state.request->byteLimit) {
    state.response.outcome = TransferOutcome::tooLarge;
    return 0;
  }
  state.response.body.append(data, length);
  return length;
}

int onPrerequest(void* userData, char*, char*, int, int) {
  auto& state = *static_cast<TransferState*>(userData);
  // The idle timer counts only from here, so a slow connect is left to the connect timeout.
  state.connected = true;
  state.lastActivity = Clock::now();
  return CURL_PREREQFUNC_OK;
}

CurlList headerList(const std::string& block) {
  curl_slist* list = nullptr;
  bool hasAccept = false;
  for (const std::string_view line : headerLines(block)) {
    // headerIs needs a colon right after the name, so "Accept-Language" does not count as an
    // Accept header.
    hasAccept = hasAccept || headerIs(line, "Accept");
    list = curl_slist_append(list, std::string(line).c_str());
  }
  // curl sends an Accept of its own unless told not to; a request says exactly what it means.
  if (!hasAccept) list = curl_slist_append(list, "Accept:");
  return CurlList(list);
}

// A libcurl built without zlib cannot decode gzip or deflate: then the session asks for none,
// and servers send plain bodies.
bool canDecodeCompressed() {
#ifdef _WIN32
  return (curl_version_info(CURLVERSION_NOW)->features & CURL_VERSION_LIBZ) != 0;
#else
  return true;  // Linux distributions build libcurl with zlib
#endif
}

// Runs each transfer in its own loop (a multi handle of one) so that silence and cancelling are
// noticed within a few tens of milliseconds, not at libcurl's once-a-second progress beat.
class CurlTransport final : public HttpTransport {
 public:
  CurlTransport(CURL* handle, CURLM* multi, const TransportOptions& options)
      : m_handle(handle), m_multi(multi), m_options(options) {
    configure();
  }
  ~CurlTransport() override {
    curl_multi_cleanup(m_multi);
    curl_easy_cleanup(m_handle);
  }
  CurlTransport(const CurlTransport&) = delete;
  CurlTransport& operator=(const CurlTransport&) = delete;

  HttpResponse perform(const HttpRequest& request) override {
    TransferState state;
    state.request = &request;
    state.lastActivity = Clock::now();
    const CurlList headers = headerList(request.headers);
    curl_easy_setopt(m_handle, CURLOPT_URL, request.url.c_str());
#ifdef _WIN32
    // Windows programs follow the proxy of Internet Options; libcurl alone would not look there.
    const UrlParts url = splitUrl(request.url);
    const std::string proxy = proxyFor(m_systemProxy, url.scheme, url.host);
    curl_easy_setopt(m_handle, CURLOPT_PROXY, proxy.c_str());
#endif
    // The callbacks receive a pointer to the local state, which is valid only until perform
    // returns.
    curl_easy_setopt(m_handle, CURLOPT_HTTPHEADER, headers.get());
    curl_easy_setopt(m_handle, CURLOPT_HEADERDATA, &state);
    curl_easy_setopt(m_handle, CURLOPT_WRITEDATA, &state);
    curl_easy_setopt(m_handle, CURLOPT_PREREQDATA, &state);
    // libcurl does not copy CURLOPT_POSTFIELDS data, so request.postBody must outlive the
    // transfer. In the other branch, HTTPGET undoes a POST left on the reused handle.
    if (request.postBody) {
      curl_easy_setopt(m_handle, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.postBody->size()));
      curl_easy_setopt(m_handle, CURLOPT_POSTFIELDS, request.postBody->data());
    } else {
      curl_easy_setopt(m_handle, CURLOPT_HTTPGET, 1L);
    }
    curl_multi_add_handle(m_multi, m_handle);
    const CURLcode code = run(state);
    curl_multi_remove_handle(m_multi, m_handle);  // also drops a connection left mid-transfer
    // The header list is freed when headers leaves scope, so the handle must not keep pointing at
    // it.
    curl_easy_setopt(m_handle, CURLOPT_HTTPHEADER, static_cast<curl_slist*>(nullptr));
    return finish(state, code);
  }

 private:
  void configure() {
    curl_easy_setopt(m_handle, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(m_handle, CURLOPT_PROTOCOLS_STR, "http,https");
    // Redirects come back to the caller, which stores each hop's cookies and resolves the next URL
    // itself.
    curl_easy_setopt(m_handle, CURLOPT_FOLLOWLOCATION, 0L);
    // HTTP/2 is negotiated only over TLS; plain http stays on HTTP/1.1.
    curl_easy_setopt(m_handle, CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_2TLS));
    curl_easy_setopt(m_handle, CURLOPT_USERAGENT, m_options.userAgent.c_str());
    if (m_options.decodeCompressed && canDecodeCompressed())
      curl_easy_setopt(m_handle, CURLOPT_ACCEPT_ENCODING, "gzip, deflate");
    curl_easy_setopt(m_handle, CURLOPT_CONNECTTIMEOUT_MS, m_options.connectTimeoutMs);
    curl_easy_setopt(m_handle, CURLOPT_TIMEOUT_MS, m_options.totalTimeoutMs);
    curl_easy_setopt(m_handle, CURLOPT_SSLVERSION, static_cast<long>(CURL_SSLVERSION_TLSv1_2));
    curl_easy_setopt(m_handle, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(m_handle, CURLOPT_SSL_VERIFYHOST, 2L);
    // CURL_BLOB_COPY has libcurl copy the bundle, so the local blob may go out of scope. Clearing
    // CAINFO and CAPATH leaves that bundle as the only trust source.
    if (m_options.trustedCertificates) {
      curl_blob blob{const_cast<char*>(m_options.trustedCertificates->data()), m_options.trustedCertificates->size(),
                     CURL_BLOB_COPY};
      curl_easy_setopt(m_handle, CURLOPT_CAINFO_BLOB, &blob);
      curl_easy_setopt(m_handle, CURLOPT_CAINFO, static_cast<char*>(nullptr));
      curl_easy_setopt(m_handle, CURLOPT_CAPATH, static_cast<char*>(nullptr));
    }
    curl_easy_setopt(m_handle, CURLOPT_HEADERFUNCTION, onHeader);
    curl_easy_setopt(m_handle, CURLOPT_WRITEFUNCTION, onBody);
    curl_easy_setopt(m_handle, CURLOPT_PREREQFUNCTION, onPrerequest);
  }

  bool silentTooLong(const TransferState& state) const {
    // No idle limit applies before the connection is made, or when idleTimeoutMs is zero or
    // negative.
    if (!state.connected || m_options.idleTimeoutMs <= 0) return false;
    return Clock::now() - state.lastActivity >= std::chrono::milliseconds(m_options.idleTimeoutMs);
  }

  CURLcode run(TransferState& state) {
    constexpr int kPollMs = 20;
    for (;;) {
      int running = 0;
      // Any multi-handle error ends the transfer as CURLE_OUT_OF_MEMORY.
      if (curl_multi_perform(m_multi, &running) != CURLM_OK) return CURLE_OUT_OF_MEMORY;
      if (running == 0) break;
      // Cancelling and silence are checked between polls of at most 20 ms, so either one ends the
      // transfer within about that time.
      if (m_options.cancel && m_options.cancel->load()) return CURLE_ABORTED_BY_CALLBACK;
      if (silentTooLong(state)) {
        state.timedOut = true;
        return CURLE_OPERATION_TIMEDOUT;
      }
      curl_multi_poll(m_multi, nullptr, 0, kPollMs, nullptr);
    }
    int queued = 0;
    // Picks this handle's completion message; if none is queued, the result is CURLE_GOT_NOTHING.
    while (const CURLMsg* message = curl_multi_info_read(m_multi, &queued))
      if (message->msg == CURLMSG_DONE && message->easy_handle == m_handle) return message->data.result;
    return CURLE_GOT_NOTHING;
  }

  static HttpResponse finish(TransferState& state, CURLcode code) {
    HttpResponse& response = state.response;
    // An idle timeout overrides whatever code curl gave, and a deliberate stop is not recorded as
    // an error.
    if (state.timedOut)
      response.errorCode = CURLE_OPERATION_TIMEDOUT;
    else if (code != CURLE_OK && !state.skippedBody)
      response.errorCode = code;
    if (!state.sawStatus) {
      response.outcome = TransferOutcome::connectFailed;
      response.status = 0;
    } else if (response.outcome != TransferOutcome::tooLarge) {
      const bool complete = code == CURLE_OK || state.skippedBody;
      response.outcome = complete && !state.timedOut ? TransferOutcome::ok : TransferOutcome::readFailed;
    }
    if (response.outcome != TransferOutcome::ok) response.body.clear();
    return std::move(response);
  }

  CURL* m_handle;
  CURLM* m_multi;
  TransportOptions m_options;
#ifdef _WIN32
  SystemProxy m_systemProxy = currentSystemProxy();  // read once per session, as WinINet does
#endif
};

}  // namespace

void ensureCurlInitialised() {
  static std::once_flag once;
  // Runs curl_global_init once, however many transports or threads ask for it.
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

std::unique_ptr<HttpTransport> makeCurlTransport(const TransportOptions& options) {
  ensureCurlInitialised();
  CURL* handle = curl_easy_init();
  CURLM* multi = curl_multi_init();
  // If either handle fails, the result is null and the other handle is released.
  if (!handle || !multi) {
    curl_multi_cleanup(multi);
    curl_easy_cleanup(handle);
    return nullptr;
  }
  return std::make_unique<CurlTransport>(handle, multi, options);
}

}  // namespace pv
