/*
 * Serves price series to windows through one job per series key. RequestChart answers from memory
 * when it can and otherwise files a job or joins one in the queue. Worker threads take keys from
 * that queue, and runJob answers from memory or disk or downloads through a shared rate gate. One
 * mutex guards the queue, jobs, memory cache, names and window set, while disk reads and network
 * transfers run outside it. Results go out through the UI dispatcher only while the loader runs
 * and the listening window is still registered and alive.
 */
#include "chart/chart_loader.h"

#include <algorithm>
#include <system_error>

#include "chart/chart_cache.h"
#include "chart/chart_tables.h"
#include "chart/loader_clock.h"
#include "chart/yahoo_chart.h"
#include "chart/yahoo_request.h"
#include "net/http_client.h"
#include "net/network_error.h"

namespace pv {
namespace {

constexpr const char* kSourceLabel = "Yahoo Finance";

// Compares by owner, so two guards of the same window match even after one has expired, just as in
// the owner_less WindowSet.
bool sameWindow(const ReceiverGuard& a, const ReceiverGuard& b) { return !a.owner_before(b) && !b.owner_before(a); }

// 429 and 503 are the HTTP too-many-requests and service-unavailable replies; download backs off
// the gate and retries on both.
bool isRateLimit(long status) { return status == 429 || status == 503; }

}  // namespace

ChartDataLoader::ChartDataLoader(HttpClient& client, UiDispatcher& ui, std::filesystem::path cacheFolder,
                                 LoaderClock& clock)
    : m_client(client), m_ui(ui), m_cacheFolder(std::move(cacheFolder)), m_clock(clock), m_gate(clock) {}

ChartDataLoader::~ChartDataLoader() { StopLoader(); }

void ChartDataLoader::StartLoader() {
  if (!m_workers.empty()) return;
  m_stop = false;
  std::error_code ec;
  std::filesystem::create_directories(m_cacheFolder, ec);
  m_sessions.clear();
  // Sessions are opened before the threads start, because each worker reads its own m_sessions
  // entry without the lock.
  for (int w = 0; w < kWorkers; ++w) m_sessions.push_back(m_client.openHttpSession(kReceiveTimeoutMs));
  try {
    for (int w = 0; w < kWorkers; ++w) m_workers.emplace_back([this, w] { workerLoop(w); });
  } catch (const std::system_error&) {
    // Fewer workers still serve every job, only with less overlap.
  }
}

void ChartDataLoader::StopLoader() {
  if (m_workers.empty()) return;
  {
    // Setting m_stop and cancelling under the lock makes a worker blocked in a transfer return,
    // and a worker that checks m_stop under the lock cannot miss it.
    std::lock_guard lock(m_mutex);
    m_stop = true;
    for (const auto& session : m_sessions)
      if (session) session->cancel();
  }
  m_wake.notify_all();
  // Sessions are cleared only after the join, because running workers still use them.
  for (std::thread& worker : m_workers) worker.join();
  m_workers.clear();
  std::lock_guard lock(m_mutex);
  m_sessions.clear();
  m_queue.clear();
  m_jobs.clear();
  m_windows.clear();
}

bool ChartDataLoader::isFresh(const QuoteSeries& series, int interval, std::int64_t now) const {
  return isFreshFetch(series.fetched, interval, now);
}

void ChartDataLoader::post(const ChartListener& listener, const ChartResult& result) {
  // Callers hold m_mutex. The result is dropped once stopping has begun, when the window is gone,
  // or when RemoveListener has unregistered it; otherwise the callback and the result go to the UI
  // thread.
  if (m_stop || listener.window.expired() || m_windows.count(listener.window) == 0) return;
  postToReceiver(m_ui, listener.window, [receive = listener.receive, result]() { receive(result); });
}

void ChartDataLoader::dequeue(const std::string& key) {
  const auto found = std::find(m_queue.begin(), m_queue.end(), key);
  if (found != m_queue.end()) m_queue.erase(found);
}

void ChartDataLoader::rememberName(const QuoteSeries& series) {
  if (!series.name.empty()) m_names[series.symbol] = series.name;
}

std::string ChartDataLoader::companyName(const std::string& symbol) const {
  std::lock_guard lock(m_mutex);
  const auto found = m_names.find(symbol);
  return found == m_names.end() ? std::string() : found->second;
}

void ChartDataLoader::RequestChart(const ChartRequest& request) {
  // Interval and range are validated before the key is built, so requests that normalise to the
  // same values share one job.
  const int interval = validInterval(request.interval);
  const int range = validRange(request.range);
  const std::string key = SeriesKey(request.symbol, interval, range);
  const std::int64_t now = m_clock.unixSeconds();
  std::lock_guard lock(m_mutex);
  if (m_stop) return;
  // Registering the window lets post deliver to it until RemoveListener takes it off.
  m_windows.insert(request.listener.window);

  ChartResult answer;
  answer.symbol = request.symbol;
  answer.interval = interval;
  answer.range = range;
  if (const auto found = m_memory.find(key); found != m_memory.end()) {
    answer.hasData = answer.fromCache = true;
    answer.series = found->second;
    // A fresh series answers without any job. A stale or forced one is posted at the end, after
    // the job has been joined or created.
    if (!request.force && isFresh(*answer.series, interval, now)) {
      post(request.listener, answer);
      return;
    }
  }

  const auto found = m_jobs.find(key);
  if (found == m_jobs.end()) {
    m_jobs[key] = ChartJob{request.symbol, interval, range, request.force, false, {request.listener}};
    if (request.priority)
      m_queue.push_front(key);
    else
      m_queue.push_back(key);
    m_wake.notify_one();
  } else {
    ChartJob& job = found->second;
    // A window already listening with the same message number is not added twice, so each result
    // reaches it once.
    const bool listed = std::any_of(job.listeners.begin(), job.listeners.end(), [&](const ChartListener& l) {
      return l.message == request.listener.message && sameWindow(l.window, request.listener.window);
    });
    if (!listed) job.listeners.push_back(request.listener);
    // A forced request upgrades the job; if that job is already running, finishJob puts it back in
    // the queue when the run only answered from the cache.
    job.force = job.force || request.force;
    // A running job's key has already left the queue, so only a waiting job is moved to the front.
    if (request.priority && !job.running) {
      dequeue(key);
      m_queue.push_front(key);
    }
  }
  // The window shows the older series while the download runs.
  if (answer.series) post(request.listener, answer);
}

void ChartDataLoader::CancelPending(const ReceiverGuard& window) {
  std::lock_guard lock(m_mutex);
  dropFromJobs(window, false);
}

void ChartDataLoader::RemoveListener(const ReceiverGuard& window) {
  std::lock_guard lock(m_mutex);
  m_windows.erase(window);
  dropFromJobs(window, true);
}

// Jobs that have started keep their listeners unless runningToo is set. A running job is never
// erased here, so it still stores its download in the caches, and finishJob removes it.
void ChartDataLoader::dropFromJobs(const ReceiverGuard& window, bool runningToo) {
  for (auto it = m_jobs.begin(); it != m_jobs.end();) {
    ChartJob& job = it->second;
    if (job.running && !runningToo) {
      ++it;
      continue;
    }
    std::erase_if(job.listeners, [&](const ChartListener& l) { return sameWindow(l.window, window); });
    if (!job.running && job.listeners.empty()) {
      dequeue(it->first);
      it = m_jobs.erase(it);
    } else {
      ++it;
    }
  }
}

void ChartDataLoader::workerLoop(int worker) {
  for (;;) {
    std::string key;
    ChartJob job;
    {
      std::unique_lock lock(m_mutex);
      m_wake.wait(lock, [this] { return m_stop.load() || !m_queue.empty(); });
      if (m_stop) return;
      key = std::move(m_queue.front());
      m_queue.pop_front();
      const auto found = m_jobs.find(key);
      // Skips a key whose job is no longer listed.
      if (found == m_jobs.end()) continue;
      found->second.running = true;
      // The worker's copy has no listeners, because listeners may join or leave during the run;
      // finishJob reads the job's current list.
      job = ChartJob{found->second.symbol, found->second.interval, found->second.range, found->second.force, true, {}};
    }
    runJob(worker, key, job);
  }
}

// Looks in memory first, then reads the disk cache outside the lock. A disk hit is kept in memory
// so later requests skip the file, and null comes back when neither holds the series.
SharedQuoteSeries ChartDataLoader::cachedSeries(const std::string& key, const ChartJob& job) {
  {
    std::lock_guard lock(m_mutex);
    if (const auto found = m_memory.find(key); found != m_memory.end()) return found->second;
  }
  auto stored = std::make_shared<QuoteSeries>();
  if (!ReadCacheFile(m_cacheFolder, job.symbol, job.interval, job.range, *stored)) return nullptr;
  std::lock_guard lock(m_mutex);
  m_memory[key] = stored;
  rememberName(*stored);
  return stored;
}

void ChartDataLoader::runJob(int worker, const std::string& key, const ChartJob& job) {
  const std::int64_t now = m_clock.unixSeconds();
  ChartResult result;
  result.symbol = job.symbol;
  result.interval = job.interval;
  result.range = job.range;
  SharedQuoteSeries cached;
  bool cacheAnswers = false;
  Download fetched;
  try {
    cached = cachedSeries(key, job);
    // The cache answers only when it exists, the job is not forced and the series is still fresh
    // for its interval. Otherwise a download runs, and the cached copy supplies its time zone
    // offset.
    cacheAnswers = cached && !job.force && isFresh(*cached, job.interval, now);
    if (!cacheAnswers) fetched = download(worker, key, job, now, cached);
  } catch (...) {
    // Whatever a download throws (memory, a library surprise) fails this job alone.
    fetched = Download{};
  }
  if (cacheAnswers) {
    result.hasData = result.fromCache = true;
    result.series = cached;
  } else if (fetched.done) {
    result.hasData = true;
    result.series = std::move(fetched.series);
  } else {
    if (cached) {
      result.hasData = result.failed = result.fromCache = true;
      result.series = cached;
    }
    result.error = fetched.error.empty() ? "Download failed" : fetched.error;
  }
  finishJob(key, job.force, result);
}

ChartDataLoader::Download ChartDataLoader::download(int worker, const std::string& key, const ChartJob& job,
                                                    std::int64_t now, const SharedQuoteSeries& cached) {
  const ServiceHosts& hosts = m_client.hosts();
  const YahooRequest request =
      BuildYahooRequest(hosts, job.symbol, job.interval, job.range, now, cached ? cached->gmtoffset : 0);
  Download outcome;
  // Up to kAttempts tries, stopping early on stop or success. Transport errors and rate limits
  // retry, while a reply that fails to parse ends the loop.
  for (int attempt = 0; attempt < kAttempts && !m_stop && !outcome.done; ++attempt) {
    // The gate paces all workers together and returns false when stopping cuts the wait short.
    if (!m_gate.wait(m_stop)) break;
    // The service's two query hosts take turns.
    const LoaderGetReply reply = LoaderGet(worker, attempt % 2 == 0 ? hosts.chartHost1 : hosts.chartHost2, request.path);
    if (!reply.ok) {
      outcome.error = reply.error;
      continue;
    }
    if (isRateLimit(reply.status)) {
      m_gate.backOff();
      outcome.error = "Data provider is rate limiting (HTTP " + std::to_string(reply.status) + ")";
      continue;
    }
    // Any reply that is not rate limited clears the back-off, even one whose body then fails to
    // parse.
    m_gate.resetBackOff();
    auto series = std::make_shared<QuoteSeries>();
    const Status parsed = ParseYahooChart(reply.body, now, *series);
    if (!parsed.ok()) {
      // An error page of the server says less than its status does.
      const bool errorPage = reply.status >= 400 && parsed.kind == StatusKind::badInput;
      // Example: a 404 page that is not chart text reports "HTTP 404"; a service error the parser
      // can read keeps the parser's text.
      outcome.error = errorPage ? "HTTP " + std::to_string(reply.status) : parsed.text;
      break;
    }
    if (series->symbol.empty()) series->symbol = job.symbol;
    series->source = kSourceLabel;
    // The cache file is written before the series becomes visible in memory.
    WriteCacheFile(m_cacheFolder, job.symbol, job.interval, job.range, *series);
    {
      std::lock_guard lock(m_mutex);
      rememberName(*series);
      m_memory[key] = series;
    }
    outcome.done = true;
    outcome.series = std::move(series);
  }
  return outcome;
}

ChartDataLoader::LoaderGetReply ChartDataLoader::LoaderGet(int worker, const std::string& host,
                                                           const std::string& path) {
  LoaderGetReply reply;
  // Each worker owns its session, so transfers need no lock.
  HttpSession* session = m_sessions[static_cast<size_t>(worker)].get();
  if (!session) {
    reply.error = "WinHTTP unavailable";
    return reply;
  }
  const std::string url = "https://" + host + path;
  HttpRequest request;
  request.byteLimit = kBodyLimit;
  m_client.prepareHttpRequest(request, url, "");
  HttpResponse response = session->perform(request);
  // Cookies are kept from every response, before its outcome is checked.
  m_client.storeResponseCookies(url, response.setCookies);
  switch (response.outcome) {
    case TransferOutcome::ok:
      reply.ok = true;
      reply.status = response.status;
      reply.body = std::move(response.body);
      break;
    case TransferOutcome::tooLarge:
      reply.error = "Network error 8";
      break;
    case TransferOutcome::connectFailed:
    case TransferOutcome::readFailed:
      // A transfer broken by StopLoader's cancel reports "Cancelled" instead of a network error.
      reply.error = m_stop ? "Cancelled" : networkErrorText(response.errorCode);
      break;
  }
  return reply;
}

void ChartDataLoader::finishJob(const std::string& key, bool forcedRun, const ChartResult& result) {
  bool requeued = false;
  {
    std::lock_guard lock(m_mutex);
    const auto found = m_jobs.find(key);
    if (found != m_jobs.end()) {
      ChartJob& job = found->second;
      // Listeners are read at this point, so windows that joined during the run receive the result
      // too.
      for (const ChartListener& listener : job.listeners) post(listener, result);
      // A refresh asked for while this run answered from a fresh cache: the forced download
      // follows at once for the same listeners.
      requeued = job.force && !forcedRun && result.hasData && result.fromCache && !result.failed;
      // The job stays listed with its listeners, so the forced run answers the same windows; a
      // failed run or a finished download ends the job instead.
      if (requeued) {
        job.running = false;
        m_queue.push_front(key);
      } else {
        m_jobs.erase(found);
      }
    }
  }
  // The worker is notified after the lock is released, so the woken worker can take the lock at
  // once.
  if (requeued) m_wake.notify_one();
}

}  // namespace pv
