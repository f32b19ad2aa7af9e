/*
 * Keeps the newsletter choices in the settings and sends them from one background thread.
 * subscribe validates and stores the choices on the calling thread. queue then hands a prepared
 * body with a rising number to the worker under the mutex. run posts it outside the lock and sends
 * the answer back to the UI thread, where handleResult records the outcome only for the newest
 * number. loadState must come before startWorker, which resends a pending submission from the
 * loaded state.
 */
#include "signup/signup_manager.h"

#include "model/settings_store.h"
#include "net/http_client.h"
#include "signup/install_id.h"
#include "signup/signup_email.h"
#include "signup/signup_request.h"

#include <system_error>

namespace pv {
namespace {

constexpr SessionTimeouts kSignupTimeouts{10000, 15000, 0};

}  // namespace

SignupManager::SignupManager(Setup setup) : m_setup(std::move(setup)) {}

SignupManager::~SignupManager() { stopWorker(); }

void SignupManager::loadState(bool firstRun) { m_state = loadSignupState(*m_setup.settings, firstRun); }

void SignupManager::startWorker() {
  // A second call while a worker runs is ignored; without a client no session is opened and
  // nothing is sent.
  if (m_worker.joinable() || !m_setup.client) return;
  m_session = m_setup.client->openPlainSession("Pennyvale/" + m_setup.appVersion, kSignupTimeouts);
  if (!m_session) return;
  {
    std::lock_guard lock(m_mutex);
    // Cleared under the lock, so a flag left by an earlier stopWorker does not end the new thread
    // at once.
    m_stop = false;
  }
  try {
    m_worker = std::thread([this] { run(); });
  } catch (const std::system_error&) {
    m_session.reset();
    return;
  }
  // Resends a submission that an earlier run left pending.
  if (m_state.pending) queue();
}

void SignupManager::stopWorker() {
  {
    std::lock_guard lock(m_mutex);
    m_stop = true;
    // The cancel is made under the lock, so a request in progress ends and the join below does not
    // wait on the network.
    if (m_session) m_session->cancel();
  }
  m_wake.notify_all();
  if (m_worker.joinable()) m_worker.join();
  // Reset only after the join, since the worker uses the session until it returns.
  m_session.reset();
}

Status SignupManager::subscribe(std::string_view address, bool wantsProduct, bool wantsCorvanta, bool fromMenu) {
  const std::string email = normalizeEmail(address);
  // Validation comes before any write, so a bad address leaves the stored state as it was.
  if (!isValidEmail(email)) return Status::failure(StatusKind::badInput, "Enter a valid email address.");
  if (m_state.installId.empty()) {
    const auto id = newInstallId();
    if (!id) return Status::failure(StatusKind::ioError, "The system gave no random number for this installation.");
    m_state.installId = *id;
    // The id is written at once, so it is kept even if this submission is never answered.
    m_setup.settings->writeText(kSignupSection, "InstallId", m_state.installId);
  }
  m_state.email = email;
  m_state.wantsProduct = wantsProduct;
  m_state.wantsCorvanta = wantsCorvanta;
  m_state.fromMenu = fromMenu;
  m_state.pending = true;
  m_state.lastError.clear();
  storeSubmission(*m_setup.settings, m_state);
  queue();
  return Status::success();
}

void SignupManager::queue() {
  // Without a worker the submission stays stored as pending and goes out at the next startWorker.
  if (!m_worker.joinable() || m_state.email.empty()) return;
  SignupSubmission submission{m_state.email,      m_state.wantsProduct, m_state.wantsCorvanta, m_state.installId,
                              m_setup.appVersion, m_setup.osVersion,    m_state.fromMenu};
  // m_lastNumber is used only on this thread, and the worker gets its copy through m_outNumber. A
  // later queue before the worker wakes replaces the body, so only the newest is sent.
  m_inFlight = ++m_lastNumber;
  {
    std::lock_guard lock(m_mutex);
    m_outBody = signupRequestBody(submission);
    m_outNumber = m_lastNumber;
    m_hasWork = true;
  }
  m_wake.notify_all();
}

void SignupManager::run() {
  std::unique_lock lock(m_mutex);
  while (true) {
    m_wake.wait(lock, [this] { return m_stop || m_hasWork; });
    if (m_stop) return;
    // One waiting slot: the body is moved out under the lock, and older unsent bodies were already
    // overwritten.
    const std::string body = std::move(m_outBody);
    const int number = m_outNumber;
    m_hasWork = false;
    // The lock is released while posting, so queue and stopWorker are not held up by the network.
    lock.unlock();
    SignupAnswer answer = post(body);
    // The number travels with the answer to the UI thread, so handleResult can tell a stale answer
    // from the newest.
    postToReceiver(*m_setup.ui, m_receiver,
                   [this, number, answer = std::move(answer)] { handleResult(number, answer); });
    lock.lock();
  }
}

SignupAnswer SignupManager::post(const std::string& body) {
  HttpRequest request;
  request.url = "https://" + m_setup.client->hosts().subscribeHost + "/api/subscribe.php";
  request.headers = "Content-Type: application/json\r\nAccept: application/json\r\n";
  request.postBody = body;
  request.byteLimit = kSignupAnswerLimit;
  const HttpResponse response = m_session->perform(request);
  // A body over the limit still carries a real status. Any other outcome is passed on as status 0,
  // which readSignupAnswer leaves pending.
  const bool answered = response.outcome == TransferOutcome::ok || response.outcome == TransferOutcome::tooLarge;
  return readSignupAnswer(answered ? response.status : 0, response.body, response.outcome == TransferOutcome::tooLarge);
}

void SignupManager::handleResult(int number, const SignupAnswer& answer) {
  // An older answer is dropped and m_inFlight stays set for the newer one. For example, after two
  // subscribes numbered 1 and 2, the answer numbered 1 stops here.
  if (number != m_lastNumber) return;
  m_inFlight = 0;
  SettingsStore& settings = *m_setup.settings;
  switch (answer.outcome) {
    case SignupOutcome::accepted:
      m_state.pending = false;
      // Without a today function the acceptance date is stored empty.
      m_state.acceptedOn = m_setup.today ? m_setup.today() : std::string();
      settings.writeNumber(kSignupSection, "Pending", 0);
      settings.writeText(kSignupSection, "AcceptedOn", m_state.acceptedOn);
      break;
    case SignupOutcome::refused:
      m_state.pending = false;
      m_state.lastError = answer.reason;
      settings.writeNumber(kSignupSection, "Pending", 0);
      settings.writeText(kSignupSection, "LastError", m_state.lastError);
      break;
    case SignupOutcome::notAnswered: break;  // still pending: sent again at the next start
  }
  if (m_changed) m_changed();
}

bool SignupManager::takeFirstUsePrompt() {
  // Marked and written before returning true, so the prompt is offered once even if the program
  // exits while it is shown.
  if (m_state.prompted) return false;
  m_state.prompted = true;
  m_setup.settings->writeNumber(kSignupSection, "Prompted", 1);
  return true;
}

}  // namespace pv
