// parse_json_file FILE: reads a file and parses it with the JSON library into a document, and
// nothing else: the yardstick the positions command's whole run is held against.
#include <nlohmann/json.hpp>

#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: parse_json_file FILE\n";
    return 1;
  }
  std::ifstream in(argv[1], std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const nlohmann::json document = nlohmann::json::parse(text, nullptr, false);
  if (document.is_discarded()) {
    std::cerr << "not JSON\n";
    return 1;
  }
  std::cout << document.size() << "\n";
  return 0;
}
