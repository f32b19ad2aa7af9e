#pragma once
#include <string>
#include <string_view>

namespace pv {

class SettingsStore;

// Hosts of the outside services, each "name" or "name:port". They live in the settings section
// "Services" and PENNYVALE_SERVICES ("Name=value,Name=value") overrides them, so that a local
// server can stand in for any of them.
struct ServiceHosts {
  std::string quotes1Host = "ql.stocktwits.com";
  std::string quotes1Page = "stocktwits.com";
  std::string quotes2Host = "api.stockanalysis.com";
  std::string quotes2Page = "stockanalysis.com";
  std::string chartHost1 = "query1.finance.yahoo.com";
  std::string chartHost2 = "query2.finance.yahoo.com";
  std::string chartPage = "finance.yahoo.com";
  std::string symbolsHost = "www.nasdaqtrader.com";
  std::string makerSite = "www.brindlecote.com";
  std::string lookupHost = "www.brindlecote.com";     // the maker's symbol lookup service
  std::string subscribeHost = "www.brindlecote.com";  // the maker's newsletter service
};

// The maker's web site as an address ending in "/", for its product and research pages.
inline std::string makerSiteAddress(const ServiceHosts& hosts) { return "https://" + hosts.makerSite + "/"; }
// The program's page on the maker's site as printed pages name it: "www.brindlecote.com/pennyvale".
inline std::string productPageName(const ServiceHosts& hosts) { return hosts.makerSite + "/pennyvale"; }
// The site as menus name it: its host without "www." and with a capital, "Brindlecote.com".
std::string makerSiteName(const std::string& site);

inline constexpr const char* kServicesSection = "Services";

// A host name of letters, digits, dots and dashes with an optional ":port"; anything else (a
// path, a query, credentials) would change more than the host and is refused.
bool isValidServiceHost(std::string_view value);

// Sets the value called `name` ("Quotes1Host", ...); false for an unknown name or invalid value.
bool setServiceHost(ServiceHosts& hosts, std::string_view name, std::string_view value);

// Applies "Name=value" pairs separated by commas; invalid pairs are skipped.
void applyServiceOverrides(ServiceHosts& hosts, std::string_view overrides);

// The defaults, then the settings section, then the PENNYVALE_SERVICES environment variable.
ServiceHosts loadServiceHosts(const SettingsStore& settings);

}  // namespace pv
