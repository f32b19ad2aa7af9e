/*
 * Builds gzip streams by hand, each a single final deflate block written with the fixed Huffman
 * code. BitWriter packs bits into bytes starting at the low bit. literal turns a byte into its
 * fixed code, and Crc32 hashes the uncompressed bytes. wrap then adds the gzip header and the
 * trailer holding the CRC and the size. gzipStored writes every byte as a literal, while gzipZeros
 * repeats a zero with distance-1 back-references.
 */
#include "net/gzip_writer.h"

#include <array>
#include <cstdint>

namespace pv::test {
namespace {

class BitWriter {
 public:
  // Deflate sends Huffman codes most significant bit first, everything else least first.
  void code(unsigned bits, int length) {
    for (int i = length - 1; i >= 0; --i) bit((bits >> i) & 1u);
  }
  void value(unsigned bits, int length) {
    for (int i = 0; i < length; ++i) bit((bits >> i) & 1u);
  }
  std::string finish() {
    // Pads a partial last byte with zero bits; the writer's bytes are moved out, so it is not
    // reused.
    if (m_used > 0) m_bytes += static_cast<char>(m_current);
    return std::move(m_bytes);
  }

 private:
  void bit(unsigned b) {
    m_current |= b << m_used;
    if (++m_used == 8) {
      m_bytes += static_cast<char>(m_current);
      m_current = 0;
      m_used = 0;
    }
  }
  std::string m_bytes;
  unsigned m_current = 0;
  int m_used = 0;
};

// Bytes 0-143 take 8 bits counted from 0x30, and bytes 144-255 take 9 bits counted from 0x190. For
// example, 65 becomes 0x71 and 200 becomes 0x1C8.
void literal(BitWriter& out, unsigned char byte) {
  if (byte < 144)
    out.code(0x30u + byte, 8);
  else
    out.code(0x190u + (byte - 144u), 9);
}

class Crc32 {
 public:
  Crc32() {
    for (std::uint32_t n = 0; n < 256; ++n) {
      std::uint32_t c = n;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      m_table[n] = c;
    }
  }
  void add(unsigned char byte) { m_crc = m_table[(m_crc ^ byte) & 0xFFu] ^ (m_crc >> 8); }
  std::uint32_t value() const { return m_crc ^ 0xFFFFFFFFu; }

 private:
  std::array<std::uint32_t, 256> m_table{};
  std::uint32_t m_crc = 0xFFFFFFFFu;
};

void littleEndian32(std::string& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFFu);
}

std::string wrap(std::string deflated, std::uint32_t crc, size_t size) {
  std::string gz("\x1f\x8b\x08\x00\x00\x00\x00\x00\x00\xff", 10);
  gz += deflated;
  littleEndian32(gz, crc);
  // The size is truncated to 32 bits, which is how gzip's trailer stores it.
  littleEndian32(gz, static_cast<std::uint32_t>(size));
  return gz;
}

}  // namespace

std::string gzipStored(std::string_view data) {
  BitWriter out;
  out.value(1, 1);  // final block
  out.value(1, 2);  // fixed Huffman codes
  Crc32 crc;
  for (const char c : data) {
    literal(out, static_cast<unsigned char>(c));
    crc.add(static_cast<unsigned char>(c));
  }
  out.code(0, 7);  // end of block
  return wrap(out.finish(), crc.value(), data.size());
}

std::string gzipZeros(size_t count) {
  BitWriter out;
  out.value(1, 1);
  out.value(1, 2);
  Crc32 crc;
  for (size_t i = 0; i < count; ++i) crc.add(0);
  size_t written = 0;
  if (count > 0) {
    // The first zero must be a literal, because a distance-1 copy needs a byte already written.
    // For example, count 600 gives one literal, two 258-byte copies (written 517), then 83
    // literals.
    literal(out, 0);
    written = 1;
  }
  while (count - written >= 258) {  // length 258 (symbol 285), distance 1 (code 0)
    out.code(0xC5, 8);
    out.code(0, 5);
    written += 258;
  }
  while (written < count) {
    literal(out, 0);
    ++written;
  }
  out.code(0, 7);
  return wrap(out.finish(), crc.value(), count);
}

}  // namespace pv::test
