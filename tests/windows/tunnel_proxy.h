#pragma once
#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace pv::test {

// An HTTP proxy on a free loopback port that only tunnels (CONNECT), as a company proxy does
// for HTTPS: the TLS inside stays between the client and the server. One connection at a time.
class TunnelProxy {
 public:
  TunnelProxy();
  ~TunnelProxy();
  TunnelProxy(const TunnelProxy&) = delete;
  TunnelProxy& operator=(const TunnelProxy&) = delete;

  int port() const { return m_port; }
  // The request lines it was sent ("CONNECT host:port HTTP/1.1").
  std::vector<std::string> requestLines() const;

 private:
  void run();
  void tunnel(unsigned long long client);

  unsigned long long m_listener = 0;
  int m_port = 0;
  std::atomic<bool> m_stop{false};
  std::thread m_thread;
  mutable std::mutex m_mutex;
  std::vector<std::string> m_lines;  // guarded by m_mutex
};

}  // namespace pv::test
