#pragma once
#include <memory>
#include <string>

namespace pv {

// The certificates a TLS peer may chain to: the system's bundle plus the PEM file named by
// PENNYVALE_CA_BUNDLE (or `extraPemFile`). libcurl replaces its default bundle when it is given
// one, so the extra certificates travel together with the system's in one PEM text.
struct TlsTrust {
  std::shared_ptr<const std::string> certificates;  // null: the system's alone
  std::string problem;                              // why the extra file was not used; empty when all went well
};

TlsTrust loadTlsTrust(const std::string& extraPemFile, const std::string& systemBundleFile);
// The system bundle libcurl uses by default ("" when it has none, e.g. the Windows store).
std::string systemCertificateBundle();
// PENNYVALE_CA_BUNDLE, or "".
std::string extraCertificateFileFromEnvironment();

}  // namespace pv
