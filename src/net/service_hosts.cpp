/*
 * Loads the service hosts from their defaults, then the settings section, then the environment,
 * accepting only values that look like a host with an optional port. The kHostValues table ties
 * each setting name to a ServiceHosts member. Both loading paths go through setServiceHost, so
 * adding a host needs a member and a row here.
 */
#include "net/service_hosts.h"

#include <array>
#include <cstdlib>
#include <utility>

#include "model/settings_store.h"
#include "model/text_utils.h"

namespace pv {
namespace {

using HostMember = std::string ServiceHosts::*;

constexpr std::array<std::pair<const char*, HostMember>, 11> kHostValues = {{
    {"Quotes1Host", &ServiceHosts::quotes1Host},
    {"Quotes1Page", &ServiceHosts::quotes1Page},
    {"Quotes2Host", &ServiceHosts::quotes2Host},
    {"Quotes2Page", &ServiceHosts::quotes2Page},
    {"ChartHost1", &ServiceHosts::chartHost1},
    {"ChartHost2", &ServiceHosts::chartHost2},
    {"ChartPage", &ServiceHosts::chartPage},
    {"SymbolsHost", &ServiceHosts::symbolsHost},
    {"MakerSite", &ServiceHosts::makerSite},
    {"LookupHost", &ServiceHosts::lookupHost},
    {"SubscribeHost", &ServiceHosts::subscribeHost},
}};

bool isHostNameCharacter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '-';
}

}  // namespace

bool isValidServiceHost(std::string_view value) {
  const size_t colon = value.find(':');
  const std::string_view name = value.substr(0, colon);
  // The name is everything before the first colon, and 253 characters is the longest name
  // accepted.
  if (name.empty() || name.size() > 253) return false;
  for (const char c : name)
    if (!isHostNameCharacter(c)) return false;
  if (colon == std::string_view::npos) return true;
  const std::string_view port = value.substr(colon + 1);
  // Allowing at most five digits keeps the number from overflowing before the range check, which
  // then rejects 0 and values above 65535 such as 99999.
  if (port.empty() || port.size() > 5) return false;
  unsigned number = 0;
  for (const char c : port) {
    if (c < '0' || c > '9') return false;
    number = number * 10 + static_cast<unsigned>(c - '0');
  }
  return number >= 1 && number <= 65535;
}

bool setServiceHost(ServiceHosts& hosts, std::string_view name, std::string_view value) {
  if (!isValidServiceHost(value)) return false;
  for (const auto& [valueName, member] : kHostValues) {
    if (name == valueName) {
      // Stored values are lowercased, so "LocalHost:8080" becomes "localhost:8080".
      hosts.*member = lowerAscii(value);
      return true;
    }
  }
  return false;
}

void applyServiceOverrides(ServiceHosts& hosts, std::string_view overrides) {
  while (!overrides.empty()) {
    const size_t comma = overrides.find(',');
    const std::string_view pair = overrides.substr(0, comma);
    const size_t equals = pair.find('=');
    if (equals != std::string_view::npos)
      setServiceHost(hosts, trimView(pair.substr(0, equals)), trimView(pair.substr(equals + 1)));
    if (comma == std::string_view::npos) break;
    overrides.remove_prefix(comma + 1);
  }
}

ServiceHosts loadServiceHosts(const SettingsStore& settings) {
  ServiceHosts hosts;
  for (const auto& [valueName, member] : kHostValues) {
    if (const auto value = settings.readText(kServicesSection, valueName))
      setServiceHost(hosts, valueName, trimView(*value));
  }
  // The environment is applied after the settings, so it wins over both the settings and the
  // defaults.
  if (const char* overrides = std::getenv("PENNYVALE_SERVICES")) applyServiceOverrides(hosts, overrides);
  return hosts;
}

std::string makerSiteName(const std::string& site) {
  std::string_view host = site;
  if (const size_t scheme = host.find("://"); scheme != std::string_view::npos) host.remove_prefix(scheme + 3);
  host = host.substr(0, host.find_first_of("/:?#"));
  if (host.substr(0, 4) == "www.") host.remove_prefix(4);
  std::string name(host);
  if (!name.empty() && name.front() >= 'a' && name.front() <= 'z') name.front() = static_cast<char>(name.front() - 'a' + 'A');
  return name;
}

}  // namespace pv
