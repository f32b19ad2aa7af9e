/*
 * Builds the trust text for TLS: the extra PEM file is appended after the system bundle, so
 * libcurl, which drops its default bundle when handed one, still trusts both; the other two
 * functions supply the two file names.
 */
#include "net/tls_trust.h"

#include <curl/curl.h>

#include <cstdlib>

#include "model/path_text.h"
#include "model/write_file_atomic.h"
#include "net/http_transport.h"

namespace pv {

TlsTrust loadTlsTrust(const std::string& extraPemFile, const std::string& systemBundleFile) {
  TlsTrust trust;
  // No extra file leaves certificates null, which means the system's bundle alone.
  if (extraPemFile.empty()) return trust;
  std::string extra;
  // A file that reads but holds no certificate header counts as unusable too, and nothing is
  // combined.
  if (!readWholeFile(pathFromText(extraPemFile), extra).ok() ||
      extra.find("-----BEGIN CERTIFICATE-----") == std::string::npos) {
    trust.problem = "The certificate file " + extraPemFile + " could not be read as PEM certificates.";
    return trust;
  }
  std::string combined;
  // An unnamed or unreadable system bundle leaves the extra certificates alone in the text.
  if (!systemBundleFile.empty() && readWholeFile(pathFromText(systemBundleFile), combined).ok()) combined += "\n";
  combined += extra;
  trust.certificates = std::make_shared<const std::string>(std::move(combined));
  return trust;
}

std::string systemCertificateBundle() {
  ensureCurlInitialised();
  CURL* handle = curl_easy_init();
  if (!handle) return {};
  char* path = nullptr;
  std::string result;
  // A null path means libcurl has no default bundle file.
  if (curl_easy_getinfo(handle, CURLINFO_CAINFO, &path) == CURLE_OK && path) result = path;
  curl_easy_cleanup(handle);
  return result;
}

std::string extraCertificateFileFromEnvironment() {
  const char* value = std::getenv("PENNYVALE_CA_BUNDLE");
  return value ? std::string(value) : std::string();
}

}  // namespace pv
