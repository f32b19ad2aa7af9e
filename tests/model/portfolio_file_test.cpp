/*
 * Tests reading and writing the portfolio JSON file. richStore builds a store that uses every key
 * and optional member, and the other tests check it against the file in several ways. Writing,
 * loading and writing again must give the same bytes, and the layout must equal nlohmann::json's
 * tab-indented sorted dump. Malformed records are dropped or renumbered, while rejected files
 * leave the store as it was. Encodings must be read the same way whether the bytes arrive whole or
 * from disk in 64 KB pieces.
 */
#include "model/datastore.h"
#include "model/record_codes.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace pv {
namespace {

using test::testDataPath;

// A store that exercises every key and every optional member of the file format.
DataStore richStore() {
  DataStore store;
  // The names hold non-ASCII UTF-8, double quotes, a tab and a control byte, so the writer's
  // escaping is exercised.
  Node* group = store.addNode(store.portfolios(), NodeKind::group, "Retirement \xE2\x82\xAC");
  Node* p = store.addNode(*group, NodeKind::portfolio, "IRA \"main\"\t\x01");
  p->lotMethod = LotMethod::hifo;
  p->costMethod = CostMethod::average;
  p->trackCash = true;
  // ZZZ maps to an empty category, and the layout test expects it to be left out of the file.
  p->categories = {{"AAPL", "Tech"}, {"ZZZ", ""}};
  Transaction buy;
  buy.date = makeDate(2024, 1, 15);
  buy.type = TransactionType::buy;
  buy.symbol = "AAPL";
  buy.shares = 10;
  // A price with many digits and fees of 0.1 + 0.2 check that doubles are written at full
  // precision and read back to the same value.
  buy.price = 180.123456789;
  buy.fees = 0.1 + 0.2;
  const auto buyId = store.addTransaction(*p, buy);
  Transaction sell = buy;
  // The copy of the buy keeps the buy's id, so the id is reset to 0 to have addTransaction give
  // the sell its own.
  sell.id = 0;
  sell.type = TransactionType::sell;
  sell.date = makeDate(2024, 6, 3);
  sell.lots = {{buyId, 4}};
  sell.note = "line1\nline2 caf\xC3\xA9";
  sell.source = "import.csv:12";
  store.addTransaction(*p, sell);
  Transaction split;
  split.type = TransactionType::split;
  split.date = makeDate(2024, 7, 1);
  split.symbol = "AAPL";
  split.ratio = 0.1;
  store.addTransaction(*p, split);
  Transaction dist;
  dist.type = TransactionType::distribution;
  dist.dist = DistributionKind::roc;
  dist.date = makeDate(2024, 8, 1);
  dist.symbol = "AAPL";
  // An amount of 1e21 must appear as 1e+21, which covers the exponent form of large numbers.
  dist.amount = 1e21;
  dist.basisDate = makeDate(2020, 1, 1);
  store.addTransaction(*p, dist);
  Node* w = store.addNode(store.watchlists(), NodeKind::watchlist, "Watch");
  w->expanded = false;
  w->items = {{"SPY", "", 0, 0}, {"QQQ", "index", 401.25, makeDate(2024, 2, 1)}};
  Alert a;
  // takeId draws the alert's id from the store's counter, so the counter moves on and nextId must
  // still match after a reload.
  a.id = store.takeId();
  a.symbol = "AAPL";
  a.field = AlertField::gainpct;
  a.below = true;
  a.value = -5;
  a.portfolio = p->id;
  a.lastFired = "2024-05-01 10:00";
  a.lastValue = -5.5;
  store.alerts().push_back(a);
  store.setName("AAPL", "Apple Inc.");
  return store;
}

// A load followed by a write must reproduce the first write byte for byte, so nothing is lost,
// reformatted or reordered. nextId must also come back equal.
TEST(PortfolioFile, RoundTripIsByteIdentical) {
  const DataStore store = richStore();
  const std::string first = store.toJson();
  DataStore reloaded;
  ASSERT_TRUE(reloaded.loadFromBytes(first).ok());
  EXPECT_EQ(reloaded.toJson(), first);
  EXPECT_EQ(reloaded.nextId(), store.nextId());
}

TEST(PortfolioFile, LayoutMatchesTheJsonLibrarysTabbedSortedDump) {
  const std::string text = richStore().toJson();
  const auto parsed = nlohmann::json::parse(text);
  // The layout is one tab per level with sorted keys and no final newline. Shares of 10 are
  // written as 10.0, and empty categories are left out.
  EXPECT_EQ(parsed.dump(1, '\t'), text);
  EXPECT_NE(text.back(), '\n');
  EXPECT_NE(text.find("\"fees\": 0.30000000000000004"), std::string::npos);
  EXPECT_NE(text.find("\"shares\": 10.0"), std::string::npos);
  EXPECT_NE(text.find("\"amount\": 1e+21"), std::string::npos);
  EXPECT_NE(text.find("\"categories\": {\n"), std::string::npos);
  EXPECT_EQ(text.find("ZZZ"), std::string::npos);
}

TEST(PortfolioFile, InvalidUtf8IsWrittenAsReplacementCharacter) {
  DataStore store;
  // Each invalid sequence becomes the replacement character: the lone bad byte and the cut-short
  // sequence give one each, and the last three bytes give three, one per byte.
  store.addNode(store.portfolios(), NodeKind::group, "a\xFF" "b\xE2\x82" "c\xED\xA0\x80");
  const std::string text = store.toJson();
  EXPECT_NE(text.find("\"a\xEF\xBF\xBD" "b\xEF\xBF\xBD" "c\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\""), std::string::npos);
  // Even after the replacement, the output must parse and dump back to the same text.
  EXPECT_EQ(nlohmann::json::parse(text).dump(1, '\t'), text);
}

TEST(PortfolioFile, MalformedRecordsAreDroppedAndIdsRepaired) {
  DataStore store;
  ASSERT_TRUE(std::filesystem::exists(testDataPath("model/malformed.json")));
  ASSERT_TRUE(store.load(testDataPath("model/malformed.json")).ok());

  const Node& portfolios = store.portfolios();
  EXPECT_EQ(portfolios.name, "Portfolios");
  ASSERT_EQ(portfolios.children.size(), 2u);  // the watchlist in the portfolio tree is gone
  const Node& broker = *portfolios.children[0];
  EXPECT_EQ(broker.lotMethod, LotMethod::fifo);
  EXPECT_EQ(broker.costMethod, CostMethod::lots);
  // Sorted by (date, id): deposit (new id), buy 201, dividend (duplicate 201 renumbered), dist, sell.
  ASSERT_EQ(broker.transactions.size(), 5u);
  EXPECT_EQ(broker.transactions[0].type, TransactionType::deposit);
  EXPECT_EQ(broker.transactions[0].amount, 0);  // "1000" is a string, not a number
  // New ids start above the largest accepted id (alert 300; the rejected alert 302 does not count).
  EXPECT_EQ(broker.transactions[0].id, 301);
  EXPECT_EQ(broker.transactions[1].id, 201);
  EXPECT_EQ(broker.transactions[2].type, TransactionType::dividend);
  EXPECT_EQ(broker.transactions[2].id, 302);
  EXPECT_EQ(broker.transactions[3].dist, DistributionKind::cglong);
  const Transaction& sell = broker.transactions[4];
  ASSERT_EQ(sell.lots.size(), 1u);
  EXPECT_EQ(sell.lots[0].lot, 201);  // still the buy, which kept its id

  const Node& group = *portfolios.children[1];
  ASSERT_EQ(group.children.size(), 2u);
  EXPECT_EQ(group.children[0]->id, 303);  // duplicate node id renumbered
  EXPECT_FALSE(group.children[0]->trackCash);
  EXPECT_EQ(group.children[1]->kind, NodeKind::group);  // a root read as a child

  const Node& watchlists = store.watchlists();
  EXPECT_EQ(watchlists.id, 2);
  EXPECT_EQ(watchlists.kind, NodeKind::root);
  ASSERT_EQ(watchlists.children.size(), 1u);
  const Node& tech = *watchlists.children[0];
  EXPECT_FALSE(tech.expanded);
  ASSERT_EQ(tech.items.size(), 2u);
  EXPECT_EQ(tech.items[0].start, 0);  // "12.5" is text
  EXPECT_EQ(tech.items[1].startDate, 0);
  EXPECT_EQ(tech.categories, (std::map<std::string, std::string>{{"AAPL", "Hardware"}}));
  EXPECT_EQ(tech.parent, &watchlists);

  ASSERT_EQ(store.alerts().size(), 2u);
  EXPECT_TRUE(store.alerts()[0].below);
  EXPECT_EQ(store.alerts()[0].portfolio, 151);  // dangling references stay as the file had them
  EXPECT_FALSE(store.alerts()[1].below);
  EXPECT_EQ(store.alerts()[1].id, 304);
  EXPECT_TRUE(store.alerts()[1].enabled);  // 0 is not a JSON boolean: the default holds
  EXPECT_FALSE(store.alerts()[1].armed);
  EXPECT_EQ(store.names(), (std::map<std::string, std::string>{{"AAPL", "Apple Inc."}}));
  EXPECT_FALSE(store.dirty());
  // nextId 120 in the file is below the largest id.
  EXPECT_EQ(store.nextId(), 305);
}

TEST(PortfolioFile, RejectedFilesLeaveTheStoreAlone) {
  struct Case {
    std::string bytes;
    const char* error;
  };
  // Truncated JSON, a top-level array, a missing format tag or one in the wrong case each give the
  // message shown. The store then writes exactly the JSON it wrote before the load.
  const Case cases[] = {
      {"", "The portfolio file is not valid JSON."},
      {"[1, 2]", "The portfolio file is not valid JSON."},
      {"{\"format\": \"Pennyvale\"", "The portfolio file is not valid JSON."},
      {"{}", "This is not a Pennyvale file."},
      {"{\"format\": \"pennyvale\"}", "This is not a Pennyvale file."},
  };
  for (const Case& c : cases) {
    DataStore store = richStore();
    const std::string before = store.toJson();
    const Status result = store.loadFromBytes(c.bytes);
    EXPECT_FALSE(result.ok());
    EXPECT_EQ(result.text, c.error) << c.bytes;
    EXPECT_EQ(store.toJson(), before);
  }
}

TEST(PortfolioFile, MinimalFileGetsDefaultRoots) {
  DataStore store;
  // The leading byte-order mark is skipped, missing roots are created with their default names,
  // and a nextId of 5000 is kept.
  ASSERT_TRUE(store.loadFromBytes("\xEF\xBB\xBF{\"format\": \"Pennyvale\", \"nextId\": 5000}").ok());
  EXPECT_EQ(store.watchlists().name, "Watchlists");
  EXPECT_TRUE(store.watchlists().children.empty());
  EXPECT_EQ(store.nextId(), 5000);
}

TEST(PortfolioFile, Windows1252FileIsReadAsSuch) {
  DataStore store;
  // These bytes are not valid UTF-8, so the text is read as Windows-1252, and each accented byte
  // comes back as a two-byte UTF-8 sequence.
  ASSERT_TRUE(store.loadFromBytes("{\"format\": \"Pennyvale\", \"names\": {\"X\": \"Soci\xE9t\xE9\"}}").ok());
  EXPECT_EQ(store.names().at("X"), "Soci\xC3\xA9t\xC3\xA9");
}

// A file is read from disk in 64 KB pieces; whatever the encoding and wherever a piece ends,
// the store must be the one the same bytes give when read whole.
TEST(PortfolioFile, FileReadInPiecesEqualsTheBytesReadWhole) {
  // One piece is 1 << 16 = 65536 bytes.
  constexpr size_t kPiece = 1 << 16;
  // A name long enough that `tail` lands across the first piece boundary (or at the very end).
  const auto fileWith = [](const std::string& head, const std::string& tail, size_t at) {
    // The name is padded with 'a' so that tail starts exactly at byte at. For example, at = kPiece
    // - 1 puts the first byte of the three-byte sequence last in the first piece and its other two
    // bytes in the second.
    const std::string open = head + "{\"format\": \"Pennyvale\", \"names\": {\"X\": \"";
    const std::string close = "\"}}";
    return open + std::string(at - open.size(), 'a') + tail + close;
  };
  const std::string euro = "\xE2\x82\xAC";
  struct Case {
    const char* what;
    std::string bytes;
  };
  const Case cases[] = {
      {"a character across the boundary", fileWith("", euro, kPiece - 1)},
      {"a character ending at the boundary", fileWith("", euro, kPiece - 3)},
      {"a byte-order mark", fileWith("\xEF\xBB\xBF", euro, kPiece - 2)},
      {"Windows-1252 past the first piece", fileWith("", "Soci\xE9t\xE9", kPiece + 100)},
      {"a sequence cut short at the boundary", fileWith("", "\xE2\x82z", kPiece - 2)},
      {"a sequence cut short by the end", "{\"format\": \"Pennyvale\"}\xE2\x82"},
      {"not JSON past the first piece", fileWith("", "\"]", kPiece + 10)},
  };
  test::TempFolder folder;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::filesystem::path path = folder.path() / "portfolios.json";
    test::writeFile(path, c.bytes);
    DataStore fromFile, fromBytes;
    const Status read = fromFile.load(path), whole = fromBytes.loadFromBytes(c.bytes);
    // Reading the file and reading the same bytes whole must agree on success, on the message and
    // on the resulting store.
    EXPECT_EQ(read.ok(), whole.ok());
    EXPECT_EQ(read.text, whole.text);
    EXPECT_EQ(fromFile.toJson(), fromBytes.toJson());
  }
  // UTF-16 is decoded whole.
  std::string utf16 = "\xFF\xFE";
  // Each ASCII character is followed by a zero byte after the FF FE mark, which makes a
  // little-endian UTF-16 file, and the file must load.
  for (const char c : std::string_view("{\"format\": \"Pennyvale\"}")) utf16 += {c, '\0'};
  const std::filesystem::path path = folder.path() / "utf16.json";
  test::writeFile(path, utf16);
  DataStore store;
  EXPECT_TRUE(store.load(path).ok());
}

}  // namespace
}  // namespace pv
