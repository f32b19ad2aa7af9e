#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "net/http_client.h"

namespace pv::test {

class LocalHttpsServer;

// A client that trusts the test CA alone, with every service host pointing at `server` (page
// hosts at 127.1.0.1, which shares the registrable "domain" 0.1 with 127.0.0.1).
HttpClientConfig localClientConfig(const LocalHttpsServer& server);

// A network made of a function: every request of every session goes to `answer`, and is logged.
struct FakeNetwork {
  std::function<HttpResponse(const HttpRequest&)> answer;
  std::vector<HttpRequest> requests;
  int sessionsOpened = 0;
  HttpClientConfig clientConfig();
};

}  // namespace pv::test
