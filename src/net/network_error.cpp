/*
 * Turns a libcurl error code into the short text shown to the user, with related codes sharing one
 * message.
 */
#include "net/network_error.h"

#include <curl/curl.h>

namespace pv {

std::string networkErrorText(int code) {
  // Any code not named below, CURLE_OK (0) included, reaches the default and shows its decimal
  // number after "Network error ".
  switch (static_cast<CURLcode>(code)) {
    case CURLE_OPERATION_TIMEDOUT:
      return "Connection timed out";
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
      return "Server name could not be resolved (offline?)";
    case CURLE_ABORTED_BY_CALLBACK:
      return "Cancelled";
    case CURLE_COULDNT_CONNECT:
      return "Cannot connect to data server";
    case CURLE_RECV_ERROR:
    case CURLE_SEND_ERROR:
    case CURLE_GOT_NOTHING:
      return "Connection reset";
    // All certificate, cipher and handshake failures give this one text, so the user cannot tell
    // them apart from the message.
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
    case CURLE_SSL_INVALIDCERTSTATUS:
    case CURLE_SSL_CRL_BADFILE:
    case CURLE_SSL_SHUTDOWN_FAILED:
      return "TLS/SSL negotiation failed";
    default:
      return "Network error " + std::to_string(code);
  }
}

}  // namespace pv
