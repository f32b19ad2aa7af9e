#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace pv::test {

// gzip streams for test replies, written with deflate's fixed Huffman code: no compression
// library needed to serve compressed bodies.
std::string gzipStored(std::string_view data);  // every byte a literal
std::string gzipZeros(size_t count);            // long runs: a few hundred KB expand to many MB

}  // namespace pv::test
