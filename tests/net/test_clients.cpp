/*
 * Builds client configs for tests. One points every service host at the local HTTPS server and
 * trusts only the test CA. The other has a transport factory that hands out FakeTransport objects;
 * each logs its request into the FakeNetwork and replies through its answer function.
 */
#include "net/test_clients.h"

#include "net/local_https_server.h"
#include "net/tls_trust.h"

namespace pv::test {
namespace {

class FakeTransport final : public HttpTransport {
 public:
  explicit FakeTransport(FakeNetwork& network) : m_network(network) {}
  HttpResponse perform(const HttpRequest& request) override {
    m_network.requests.push_back(request);
    return m_network.answer(request);
  }

 private:
  FakeNetwork& m_network;
};

}  // namespace

HttpClientConfig localClientConfig(const LocalHttpsServer& server) {
  HttpClientConfig config;
  const std::string host = server.authority();
  const std::string page = "127.1.0.1:" + std::to_string(server.port());
  config.hosts = {host, page, host, page, host, host, page, host, host, host, host};
  config.trustedCertificates = loadTlsTrust(testCertificates().caFile.string(), "").certificates;
  return config;
}

HttpClientConfig FakeNetwork::clientConfig() {
  HttpClientConfig config;
  // The factory captures this, so the FakeNetwork must outlive every client built from the config;
  // each transport made counts as one session.
  config.transportFactory = [this](const TransportOptions&) -> std::unique_ptr<HttpTransport> {
    ++sessionsOpened;
    return std::make_unique<FakeTransport>(*this);
  };
  return config;
}

}  // namespace pv::test
