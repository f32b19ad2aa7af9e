/*
 * Drives a signup manager end to end against a local HTTPS server whose reply each test sets, with
 * settings held in memory and UI callbacks queued until the test runs them. A test starts the
 * manager through the fixture and calls subscribe. deliver then waits for the worker to post its
 * result and runs it on the test thread, and only after that are the manager's state and the
 * stored settings checked. The cases cover the exact request sent, how refusals and unusable
 * answers settle the pending flag and last error, a resend after stopping mid-request, and
 * dropping the answer to a superseded submission.
 */
#include <gtest/gtest.h>

#include "model/queued_ui_dispatcher.h"
#include "model/settings_store.h"
#include "net/http_client.h"
#include "net/local_https_server.h"
#include "net/test_clients.h"
#include "signup/signup_manager.h"

#include <atomic>
#include <chrono>
#include <thread>

namespace pv {
namespace {

using namespace std::chrono_literals;

// A manager on memory settings, talking to a local server whose answer the test sets.
class SignupWorker : public ::testing::Test {
 protected:
  // The server's handler runs on the server's thread, so it copies m_reply under m_replyMutex, and
  // answer() replaces it under the same lock. Both members are declared before m_server, so they
  // exist before the handler can run. m_client is built from m_server, which declaration order
  // also constructs first.
  SignupWorker()
      : m_server([this](const test::RecordedRequest&) {
          std::lock_guard lock(m_replyMutex);
          return m_reply;
        }),
        m_client(std::make_shared<HttpClient>(test::localClientConfig(m_server))) {}

  // loadState reads any stored submission before startWorker runs. This is how the second manager
  // in the resend test finds the pending submission and sends it without a new subscribe call.
  std::unique_ptr<SignupManager> startManager(bool firstRun = false) {
    SignupManager::Setup setup;
    setup.settings = &m_settings;
    setup.client = m_client;
    setup.ui = m_ui;
    setup.appVersion = "1.4.0";
    setup.osVersion = "6.1.0";
    // A fixed day, so the stored acceptance date can be compared exactly.
    setup.today = [] { return std::string("2026-12-14"); };
    auto manager = std::make_unique<SignupManager>(std::move(setup));
    manager->loadState(firstRun);
    manager->startWorker();
    return manager;
  }

  // Affects only requests that arrive after this call; a request already being answered keeps the
  // copy it took under the lock.
  void answer(test::ServerReply reply) {
    std::lock_guard lock(m_replyMutex);
    m_reply = std::move(reply);
  }

  // Runs the worker's answer on this thread, as the UI thread would.
  bool deliver() {
    // Returns false after ten seconds without a post, so a worker that never answers fails the
    // test instead of hanging it.
    if (!m_ui->waitForPost(10s)) return false;
    m_ui->runPending();
    return true;
  }

  std::mutex m_replyMutex;
  // The default reply is an accepted answer, so tests that never call answer() see the submission
  // succeed.
  test::ServerReply m_reply{200, {"Content-Type: application/json"}, "{\"ok\":true}"};
  test::LocalHttpsServer m_server;
  std::shared_ptr<HttpClient> m_client;
  // Holds posted callbacks until runPending, so the manager's state changes only when the test
  // chooses.
  std::shared_ptr<QueuedUiDispatcher> m_ui = std::make_shared<QueuedUiDispatcher>();
  MemorySettingsStore m_settings;
};

// The address is trimmed and lowercased before it is sent and stored. Content-Length must match
// the body byte for byte, so the expected body is built first and its size is put into the
// expected head.
TEST_F(SignupWorker, PostsTheChoicesAndStoresTheAcceptance) {
  auto manager = startManager();
  ASSERT_TRUE(manager->subscribe("  Ann.Lee@Example.COM ", true, false, false).ok());
  // sending() is already true when subscribe returns, before the worker's answer is delivered.
  EXPECT_TRUE(manager->sending());
  ASSERT_TRUE(deliver());

  // The install id is random, so it is read back from settings rather than predicted.
  const std::string id = m_settings.text("Signup", "InstallId");
  const std::string body =
      "{\"email\":\"ann.lee@example.com\",\"pnv_updates\":true,\"corvanta_news\":false,"
      "\"install_id\":\"" +
      id +
      "\",\"app\":\"Pennyvale\",\"app_version\":\"1.4.0\","
      "\"os_version\":\"6.1.0\",\"source\":\"first_run\"}";
  ASSERT_EQ(m_server.requests().size(), 1u);
  EXPECT_EQ(m_server.requests()[0].head,
            "POST /api/subscribe.php HTTP/1.1\r\n"
            "Host: " +
                m_server.authority() +
                "\r\n"
                "User-Agent: Pennyvale/1.4.0\r\n"
                "Content-Type: application/json\r\n"
                "Accept: application/json\r\n"
                "Content-Length: " +
                std::to_string(body.size()) + "\r\n\r\n");
  EXPECT_EQ(m_server.requests()[0].body, body);

  EXPECT_FALSE(manager->sending());
  EXPECT_FALSE(manager->state().pending);
  EXPECT_EQ(manager->state().acceptedOn, "2026-12-14");
  // A default of 9 makes a missing key fail the check instead of passing as 0.
  EXPECT_EQ(m_settings.number("Signup", "Pending", 9), 0u);
  EXPECT_EQ(m_settings.text("Signup", "AcceptedOn"), "2026-12-14");
  EXPECT_EQ(m_settings.text("Signup", "Email"), "ann.lee@example.com");
  EXPECT_EQ(m_settings.text("Signup", "Source"), "first_run");
  EXPECT_EQ(m_settings.number("Signup", "Corvanta", 9), 0u);
}

// One manager serves every case. A 4xx refusal clears pending and records the server's error text,
// or http_ plus the status when the body gives none. A 200 without ok true, a login page and a 503
// keep the submission pending with no error. Settings are checked after each answer, so the stored
// values follow the in-memory state.
TEST_F(SignupWorker, RefusalsAndServerErrors) {
  const struct {
    int status;
    const char* body;
    bool pending;
    const char* lastError;
  } cases[] = {
      {400, "{\"error\":\"invalid_email\"}", false, "invalid_email"},
      {422, "{}", false, "http_422"},
      {200, "<html>welcome</html>", true, ""},  // a network's login page
      {503, "{\"error\":\"maintenance\"}", true, ""},
      {200, "{\"ok\":false}", true, ""},
  };
  auto manager = startManager();
  for (const auto& c : cases) {
    answer(test::ServerReply(c.status, {}, c.body));
    ASSERT_TRUE(manager->subscribe("ann@example.com", true, true, true).ok());
    ASSERT_TRUE(deliver());
    EXPECT_EQ(manager->state().pending, c.pending) << c.status << c.body;
    EXPECT_EQ(manager->state().lastError, c.lastError) << c.status << c.body;
    EXPECT_EQ(m_settings.number("Signup", "Pending", 9), c.pending ? 1u : 0u);
    EXPECT_EQ(m_settings.text("Signup", "LastError"), c.lastError);
  }
  // An answer whose "ok" lies beyond the read limit stays pending.
  test::ServerReply large(200, {}, "{\"pad\":\"" + std::string(5000, 'x') + "\",\"ok\":true}");
  // The 5000-byte pad pushes ok true past that limit. Nothing is refused, so lastError stays empty
  // and no acceptance date is set.
  answer(large);
  ASSERT_TRUE(manager->subscribe("ann@example.com", true, true, true).ok());
  ASSERT_TRUE(deliver());
  EXPECT_TRUE(manager->state().pending);
  EXPECT_TRUE(manager->state().lastError.empty());
  EXPECT_TRUE(manager->state().acceptedOn.empty());
}

// A bad address is refused with badInput before anything else happens. No email or install id is
// stored, and no request reaches the server. A 300 ms wait with no post shows the worker produced
// no result.
TEST_F(SignupWorker, InvalidAddressIsNeitherStoredNorSent) {
  auto manager = startManager();
  const Status refused = manager->subscribe("ann@@example.com", true, true, true);
  EXPECT_EQ(refused.kind, StatusKind::badInput);
  EXPECT_FALSE(m_settings.readText("Signup", "Email"));
  EXPECT_FALSE(m_settings.readText("Signup", "InstallId"));
  EXPECT_FALSE(manager->sending());
  EXPECT_FALSE(m_ui->waitForPost(300ms));
  EXPECT_TRUE(m_server.requests().empty());
}

// Leaving while the service is silent ends the request at once; the submission stays pending
// and goes out again, byte for byte, when the next run starts its worker.
TEST_F(SignupWorker, ExitDuringASubmissionAndResendAtTheNextStart) {
  // The server waits 20 seconds before sending headers, so the request is still open when
  // stopWorker runs. The three-second bound shows that stopping cuts the request short rather than
  // waiting for it.
  test::ServerReply stalled(200, {}, "{\"ok\":true}");
  stalled.stallBeforeHeadMs = 20000;
  answer(stalled);
  std::string firstBody;
  {
    auto manager = startManager();
    ASSERT_TRUE(manager->subscribe("ann@example.com", false, true, true).ok());
    // Polls up to 500 times at 10 ms, about five seconds, for the request to reach the server
    // before stopping.
    for (int i = 0; i < 500 && m_server.requests().empty(); ++i) std::this_thread::sleep_for(10ms);
    ASSERT_EQ(m_server.requests().size(), 1u);
    firstBody = m_server.requests()[0].body;
    const auto stopping = std::chrono::steady_clock::now();
    manager->stopWorker();
    EXPECT_LT(std::chrono::steady_clock::now() - stopping, 3s);
    // Runs anything the stopped worker posted; the submission must stay pending either way.
    m_ui->runPending();
    EXPECT_TRUE(manager->state().pending);
  }
  // Checked after the manager is destroyed, so the flag persists in settings for the next start.
  EXPECT_EQ(m_settings.number("Signup", "Pending", 9), 1u);

  answer(test::ServerReply(200, {}, "{\"ok\":true}"));
  // A new manager over the same settings resends without a subscribe call. Comparing its body with
  // the first shows that the same install id and choices are reused.
  auto next = startManager();
  EXPECT_TRUE(next->state().pending);
  ASSERT_TRUE(deliver());
  ASSERT_EQ(m_server.requests().size(), 2u);
  EXPECT_EQ(m_server.requests()[1].body, firstBody);
  EXPECT_FALSE(next->state().pending);
  EXPECT_EQ(m_settings.number("Signup", "Pending", 9), 0u);
}

// Only the newest submission's answer counts.
TEST_F(SignupWorker, AnOlderAnswerIsIgnored) {
  // The second subscribe makes the second submission the newest. handleResult is called directly
  // with 1, standing for an older submission's answer, and it changes nothing: sending stays true
  // and lastError stays empty.
  auto manager = startManager();
  ASSERT_TRUE(manager->subscribe("ann@example.com", true, true, true).ok());
  ASSERT_TRUE(manager->subscribe("bob@example.com", true, true, true).ok());
  manager->handleResult(1, {SignupOutcome::refused, "stale"});
  EXPECT_TRUE(manager->sending());
  EXPECT_EQ(manager->state().lastError, "");
  // Stops the worker before the manager leaves scope, while the second request may still be in
  // flight.
  manager->stopWorker();
}

}  // namespace
}  // namespace pv
