/*
 * A loopback HTTP proxy for tests that serves one client at a time on a background thread and
 * records each request's first line. For a CONNECT request it opens a TCP connection to the named
 * host and port, answers 200, and then copies bytes both ways until either side closes. Any other
 * request, or a failed connection, gets a 502. The destructor sets m_stop, and both loops notice
 * it through their short poll timeouts.
 */
#include "tunnel_proxy.h"

#include <winsock2.h>
#include <ws2tcpip.h>

#include <cstdlib>
#include <stdexcept>

namespace pv::test {
namespace {

// A timeout and a poll error both come back as false.
bool readable(SOCKET socket, int milliseconds) {
  WSAPOLLFD waiting{socket, POLLRDNORM, 0};
  return WSAPoll(&waiting, 1, milliseconds) > 0;
}

SOCKET connectTo(const std::string& authority) {
  // The split is at the last colon, so "host:443" gives host "host" and service "443"; only IPv4
  // results are requested, and only the first one is tried.
  const size_t colon = authority.rfind(':');
  if (colon == std::string::npos) return INVALID_SOCKET;
  addrinfo hints{};
  hints.ai_family = AF_INET;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  if (getaddrinfo(authority.substr(0, colon).c_str(), authority.substr(colon + 1).c_str(), &hints, &found) != 0)
    return INVALID_SOCKET;
  SOCKET socket = ::socket(AF_INET, SOCK_STREAM, 0);
  if (connect(socket, found->ai_addr, static_cast<int>(found->ai_addrlen)) != 0) {
    closesocket(socket);
    socket = INVALID_SOCKET;
  }
  freeaddrinfo(found);
  return socket;
}

}  // namespace

TunnelProxy::TunnelProxy() {
  WSADATA data;
  WSAStartup(MAKEWORD(2, 2), &data);
  // sin_port stays zero, so bind takes a free port chosen by the system, and getsockname reads it
  // back.
  const SOCKET listener = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  int length = sizeof(address);
  if (bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 || listen(listener, 8) != 0 ||
      getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length) != 0)
    throw std::runtime_error("cannot open the proxy's port");
  m_listener = listener;
  m_port = ntohs(address.sin_port);
  m_thread = std::thread([this] { run(); });
}

TunnelProxy::~TunnelProxy() {
  // Joining before closing the listener keeps the socket open while run may still poll or accept
  // on it.
  m_stop = true;
  m_thread.join();
  closesocket(static_cast<SOCKET>(m_listener));
}

std::vector<std::string> TunnelProxy::requestLines() const {
  std::lock_guard lock(m_mutex);
  return m_lines;
}

void TunnelProxy::run() {
  while (!m_stop) {
    if (!readable(static_cast<SOCKET>(m_listener), 20)) continue;
    const SOCKET client = accept(static_cast<SOCKET>(m_listener), nullptr, nullptr);
    if (client == INVALID_SOCKET) continue;
    tunnel(client);
    closesocket(client);
  }
}

void TunnelProxy::tunnel(unsigned long long handle) {
  const auto client = static_cast<SOCKET>(handle);
  std::string head;
  char buffer[16384];
  // Reading stops at the blank line ending the headers, after 8192 bytes, or after 5 s of silence.
  while (head.find("\r\n\r\n") == std::string::npos && head.size() < 8192 && readable(client, 5000)) {
    const int got = recv(client, buffer, sizeof(buffer), 0);
    if (got <= 0) return;
    head.append(buffer, static_cast<size_t>(got));
  }
  const std::string line = head.substr(0, head.find("\r\n"));
  {
    std::lock_guard lock(m_mutex);
    m_lines.push_back(line);
  }
  const size_t space = line.find(' ');
  // For "CONNECT host:443 HTTP/1.1", the text from offset 8 up to the next space is "host:443".
  const SOCKET server = line.rfind("CONNECT ", 0) == 0 ? connectTo(line.substr(8, line.find(' ', 8) - 8)) : INVALID_SOCKET;
  const std::string answer = server == INVALID_SOCKET || space == std::string::npos
                                 ? "HTTP/1.1 502 Bad Gateway\r\nContent-Length: 0\r\n\r\n"
                                 : "HTTP/1.1 200 Connection established\r\n\r\n";
  send(client, answer.data(), static_cast<int>(answer.size()), 0);
  if (server == INVALID_SOCKET) return;
  for (bool open = true; open && !m_stop;) {
    WSAPOLLFD both[2] = {{client, POLLRDNORM, 0}, {server, POLLRDNORM, 0}};
    if (WSAPoll(both, 2, 50) <= 0) continue;
    for (int i = 0; i < 2 && open; ++i) {
      if (!both[i].revents) continue;
      const int got = recv(both[i].fd, buffer, sizeof(buffer), 0);
      // 1 - i selects the opposite socket; a zero or failed recv, or a short send, ends the relay.
      open = got > 0 && send(both[1 - i].fd, buffer, got, 0) == got;
    }
  }
  closesocket(server);
}

}  // namespace pv::test
