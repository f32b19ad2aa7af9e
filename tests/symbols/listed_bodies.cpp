/*
 * Builds a listed-symbol file body in either layout, with count rows and a closing creation-time
 * line. Each symbol is N or O plus three letters of i in base 26, lowest digit first, so i = 27
 * gives "NBBA".
 */
#include "listed_bodies.h"

namespace pv::test {

std::string listedBody(bool nasdaq, int count, const std::string& tag) {
  std::string body = nasdaq ? "Symbol|Security Name|Market Category|Test Issue|Financial Status|Round Lot Size|ETF\n"
                            : "ACT Symbol|Security Name|Exchange|CQS Symbol|ETF|Round Lot Size|Test Issue\n";
  for (int i = 0; i < count; ++i) {
    std::string symbol = nasdaq ? "N" : "O";
    for (int n = i, k = 0; k < 3; ++k, n /= 26) symbol += static_cast<char>('A' + n % 26);
    body += nasdaq ? symbol + "|" + tag + " " + symbol + " Inc. - Common Stock|Q|N|N|100|N\n"
                   : symbol + "|" + tag + " " + symbol + " Corp Common Stock|N|" + symbol + "|N|100|N\n";
  }
  body += "File Creation Time: 0721202521:31||||||\n";
  return body;
}

}  // namespace pv::test
