#pragma once
#include <map>
#include <set>
#include <string>
#include <vector>

namespace pv::cli {

// Splits a subcommand's arguments into options and positional words. Options that take a value
// are named up front; "--name value" and "--name=value" both work, and an option may repeat.
class CliArgs {
 public:
  CliArgs(const std::vector<std::string>& args, const std::set<std::string>& valueOptions,
          const std::set<std::string>& flagOptions);

  bool ok() const { return m_error.empty(); }
  const std::string& error() const { return m_error; }
  bool has(const std::string& option) const { return m_values.count(option) > 0; }
  std::string value(const std::string& option, const std::string& fallback = {}) const;
  std::vector<std::string> values(const std::string& option) const;
  const std::vector<std::string>& positionals() const { return m_positionals; }

 private:
  std::multimap<std::string, std::string> m_values;
  std::vector<std::string> m_positionals;
  std::string m_error;
};

}  // namespace pv::cli
