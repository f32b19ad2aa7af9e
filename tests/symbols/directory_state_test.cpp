// Readers keep the snapshot they took while refreshes swap in new ones.
#include <gtest/gtest.h>

#include "symbols/symbol_directory_state.h"

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace pv {
namespace {

// Symbols of letters only: digits would make them special issues, left out of suggestions.
std::string symbolOf(int i) { return {'S', static_cast<char>('A' + i / 26), static_cast<char>('A' + i % 26)}; }

// Fifty letter-only symbols whose names all carry the generation, which is also passed as the
// timestamp. A reader can then work out the expected name from the snapshot alone: generation 3
// gives "Gen3 Corp" for every row.
std::shared_ptr<const CSymbolDirectory> directoryOf(int generation) {
  std::string text = "Symbol|Security Name|ETF\n";
  for (int i = 0; i < 50; ++i) text += symbolOf(i) + "|Gen" + std::to_string(generation) + " Corp|N\n";
  return std::make_shared<const CSymbolDirectory>(text, "", generation);
}

TEST(SymbolDirectoryHolder, EmptyUntilPublishedAndOldSnapshotsStayValid) {
  SymbolDirectoryHolder holder;
  // Before any publish, get() already returns a non-null empty directory, and the same pointer
  // each time.
  const auto first = holder.get();
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(first->empty());
  EXPECT_EQ(holder.get(), first);

  holder.publish(directoryOf(1));
  const auto held = holder.get();
  holder.publish(directoryOf(2));
  holder.publish(nullptr);  // ignored
  // The snapshot taken before the later publishes still answers with generation 1 names, since
  // get() hands out shared ownership.
  EXPECT_EQ(held->lookupCompanyName(symbolOf(7)), "Gen1 Corp");
  EXPECT_EQ(holder.get()->lookupCompanyName(symbolOf(7)), "Gen2 Corp");
}

TEST(SymbolDirectoryHolder, ReadersDuringSwapsAlwaysSeeAWholeDirectory) {
  SymbolDirectoryHolder holder;
  holder.publish(directoryOf(0));
  std::atomic<bool> stop{false};
  std::atomic<int> faults{0};
  std::vector<std::thread> readers;
  for (int r = 0; r < 3; ++r) {
    readers.emplace_back([&] {
      while (!stop.load()) {
        const auto snapshot = holder.get();
        // The expected name comes from the snapshot's own timestamp, so names from two generations
        // inside one snapshot count as a fault.
        const std::string expected = "Gen" + std::to_string(snapshot->timestamp()) + " Corp";
        for (int i = 0; i < 50; i += 7)
          if (snapshot->lookupCompanyName(symbolOf(i)) != expected) faults.fetch_add(1);
        // Every name begins with "Gen", so a complete directory has at least five suggestions for
        // "gen". Fewer would mean a partial directory.
        if (snapshot->suggest("gen", 5).size() != 5) faults.fetch_add(1);
      }
    });
  }
  // The writer publishes 300 generations while the three readers loop. After stop and join, the
  // last one published must be current.
  for (int generation = 1; generation <= 300; ++generation) holder.publish(directoryOf(generation));
  stop = true;
  for (auto& t : readers) t.join();
  EXPECT_EQ(faults.load(), 0);
  EXPECT_EQ(holder.get()->timestamp(), 300);
}

TEST(SymbolDirectoryHolder, OneLoadingClaimAtATime) {
  SymbolDirectoryHolder holder;
  // A claim succeeds only when none is held; endLoading releases it for the next caller.
  EXPECT_TRUE(holder.beginLoading());
  EXPECT_FALSE(holder.beginLoading());
  holder.endLoading();
  EXPECT_TRUE(holder.beginLoading());
}

}  // namespace
}  // namespace pv
