/*
 * Walks the arguments once, left to right. Anything shorter than three characters or not starting
 * with "--" is positional; a name in valueOptions takes its inline text or the next argument; a
 * name in flagOptions records an empty value; anything else stops the walk with an error. The
 * first error ends parsing, and the values and positionals gathered up to then stay.
 */
#include "cli/cli_args.h"

namespace pv::cli {

CliArgs::CliArgs(const std::vector<std::string>& args, const std::set<std::string>& valueOptions,
                 const std::set<std::string>& flagOptions) {
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // A bare "--" is positional, and so is "-h".
    if (arg.size() < 3 || arg.compare(0, 2, "--") != 0) {
      m_positionals.push_back(arg);
      continue;
    }
    std::string name = arg.substr(2);
    std::string value;
    // Only the first '=' splits, so "--reply=A=B" gives the name "reply" and the value "A=B".
    const size_t eq = name.find('=');
    const bool inlineValue = eq != std::string::npos;
    if (inlineValue) {
      value = name.substr(eq + 1);
      name.resize(eq);
    }
    if (valueOptions.count(name)) {
      if (!inlineValue) {
        if (i + 1 >= args.size()) {
          m_error = "--" + name + " needs a value";
          return;
        }
        // The next argument is taken even when it starts with "--": "--file --json" sets file to
        // "--json".
        value = args[++i];
      }
      m_values.emplace(name, value);
    } else if (flagOptions.count(name) && !inlineValue) {
      m_values.emplace(name, "");
    } else {
      m_error = "unknown option --" + name;
      return;
    }
  }
}

std::string CliArgs::value(const std::string& option, const std::string& fallback) const {
  const auto it = m_values.find(option);
  return it == m_values.end() ? fallback : it->second;
}

std::vector<std::string> CliArgs::values(const std::string& option) const {
  std::vector<std::string> found;
  // Repeats come back in the order given, because a multimap keeps equal keys in insertion order.
  for (auto [it, end] = m_values.equal_range(option); it != end; ++it) found.push_back(it->second);
  return found;
}

}  // namespace pv::cli
