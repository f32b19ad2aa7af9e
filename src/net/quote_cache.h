#pragma once
#include <filesystem>
#include <string>
#include <string_view>

#include "model/write_file_atomic.h"
#include "model/quote.h"

namespace pv {

// lastquotes.json in the data folder.
std::filesystem::path quoteCachePath();

// Adds the quotes of a cache text to `quotes`, marked fromCache; symbols the table already holds
// keep their quote. A text that is no JSON object adds nothing and gives false; a member of the
// wrong shape is skipped alone.
bool readQuoteCache(std::string_view bytes, QuoteTable& quotes);
// The cache text: {"SYM":[last,change,changePercent,open,high,low,volume,flags,time],...}.
std::string quoteCacheText(const QuoteTable& quotes);

// A missing or unreadable file leaves the table as it is.
void loadQuoteCache(const std::filesystem::path& path, QuoteTable& quotes);
Status saveQuoteCache(const std::filesystem::path& path, const QuoteTable& quotes);

}  // namespace pv
