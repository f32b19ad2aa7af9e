#pragma once
#include <string>
#include <vector>

namespace pv {

struct ServiceHosts;

// A service the program reaches as if from the service's own web page.
struct SiteProfile {
  std::string apiHost;  // host[:port]; matched without the port
  std::string pageUrl;  // "https://" + page host + "/"
  std::string accept;
};

// The four sites: Real Time #1, Real Time #2 and the two chart query hosts.
class KnownSites {
 public:
  explicit KnownSites(const ServiceHosts& hosts);
  // The first row whose API host (without port) equals the lower-cased request host.
  const SiteProfile* find(const std::string& host) const;
  const std::vector<SiteProfile>& rows() const { return m_rows; }

 private:
  std::vector<SiteProfile> m_rows;
};

}  // namespace pv
