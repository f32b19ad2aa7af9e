#pragma once
#include "model/background_job.h"
#include "model/status.h"
#include "signup/signup_answer.h"
#include "signup/signup_state.h"

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

namespace pv {

class HttpClient;
class HttpSession;
class SettingsStore;
class UiDispatcher;

// The newsletter subscription: the stored choices, and a worker that sends each submission to
// the "SubscribeHost" service. A submission stays pending until the service answers, and goes
// out again when the worker starts at the next run. The address is sent only in the HTTPS body
// and written nowhere but the settings.
class SignupManager {
 public:
  struct Setup {
    SettingsStore* settings = nullptr;
    std::shared_ptr<HttpClient> client;
    std::shared_ptr<UiDispatcher> ui;  // answers come back through it
    std::string appVersion = "1.0";
    std::string osVersion = "unknown";
    std::function<std::string()> today;  // the local date, "YYYY-MM-DD"
  };

  explicit SignupManager(Setup setup);
  ~SignupManager();
  SignupManager(const SignupManager&) = delete;
  SignupManager& operator=(const SignupManager&) = delete;

  // At start-up, before any window; `firstRun` when this run created the data file.
  void loadState(bool firstRun);
  const SignupState& state() const { return m_state; }
  bool sending() const { return m_inFlight != 0; }

  // Starts the worker and sends a pending submission again; stopWorker ends a running request
  // at once and waits for the worker (at exit).
  void startWorker();
  void stopWorker();

  // Stores and sends the choices. An address that is no valid one is refused before anything
  // is stored or sent.
  Status subscribe(std::string_view address, bool wantsProduct, bool wantsCorvanta, bool fromMenu);
  // An answer of the worker, on the UI thread: only the newest submission's counts.
  void handleResult(int number, const SignupAnswer& answer);

  // True once per installation: the first-use prompt is due now (and is marked as shown).
  bool takeFirstUsePrompt();
  // Told after every answer, for an open dialog to show the new state; none when closed.
  void setChangeListener(std::function<void()> listener) { m_changed = std::move(listener); }

 private:
  void queue();
  void run();
  SignupAnswer post(const std::string& body);

  Setup m_setup;
  SignupState m_state;
  int m_lastNumber = 0;
  int m_inFlight = 0;
  std::function<void()> m_changed;
  ReceiverToken m_receiver = makeReceiverToken();

  std::unique_ptr<HttpSession> m_session;  // used by the worker alone; cancelled from outside
  std::thread m_worker;
  std::mutex m_mutex;
  std::condition_variable m_wake;
  std::string m_outBody;  // guarded by m_mutex, as are the next three
  int m_outNumber = 0;
  bool m_hasWork = false;
  bool m_stop = false;
};

}  // namespace pv
