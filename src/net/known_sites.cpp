/*
 * Builds one lookup row for each quote and chart API host from the configured hosts, and finds the
 * row for a request host.
 */
#include "net/known_sites.h"

#include "net/service_hosts.h"
#include "net/url_parts.h"

namespace pv {

KnownSites::KnownSites(const ServiceHosts& hosts)
    : m_rows{{hosts.quotes1Host, "https://" + hosts.quotes1Page + "/", "*/*"},
             {hosts.quotes2Host, "https://" + hosts.quotes2Page + "/", "*/*"},
             {hosts.chartHost1, "https://" + hosts.chartPage + "/", "*/*"},
             {hosts.chartHost2, "https://" + hosts.chartPage + "/", "*/*"}} {}

const SiteProfile* KnownSites::find(const std::string& host) const {
  for (const SiteProfile& row : m_rows)
    if (hostWithoutPort(row.apiHost) == host) return &row;
  return nullptr;
}

}  // namespace pv
