#pragma once
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace pv {

// Hands a file to a parser byte by byte, reading it in pieces and checking as it goes that
// the bytes are UTF-8 (after an optional byte-order mark), so that a large file never sits in
// memory whole. Files in other encodings are for the whole-text path: a UTF-16 file says so
// before the first byte is handed out, anything else that is not UTF-8 once the bad piece is
// reached, and the bytes end there.
class Utf8FileReader {
 public:
  explicit Utf8FileReader(const std::filesystem::path& path);
  Utf8FileReader(const Utf8FileReader&) = delete;
  Utf8FileReader& operator=(const Utf8FileReader&) = delete;

  bool opened() const { return m_opened; }
  bool readFailed() const { return m_readFailed; }
  bool isUtf16() const { return m_utf16; }
  bool sawOtherThanUtf8() const { return m_otherThanUtf8; }
  std::uintmax_t fileSize() const { return m_fileSize; }

  class Iterator {
   public:
    using iterator_category = std::input_iterator_tag;
    using value_type = char;
    using difference_type = std::ptrdiff_t;
    using pointer = const char*;
    using reference = const char&;

    Iterator() = default;
    explicit Iterator(Utf8FileReader* reader) : m_reader(reader) {}
    reference operator*() const { return m_reader->m_piece[m_reader->m_position]; }
    Iterator& operator++() {
      m_reader->advance();
      return *this;
    }
    bool operator==(const Iterator& other) const { return atEnd() == other.atEnd(); }

   private:
    bool atEnd() const { return !m_reader || m_reader->m_position >= m_reader->m_used; }
    Utf8FileReader* m_reader = nullptr;
  };
  Iterator begin() { return Iterator(this); }
  Iterator end() { return Iterator(); }

 private:
  void advance() {
    if (++m_position == m_used) readPiece();
  }
  void readPiece();
  void checkPiece(std::string_view piece);

  std::ifstream m_in;
  std::vector<char> m_piece;
  size_t m_position = 0;
  size_t m_used = 0;
  std::string m_unfinished;  // a sequence cut by the end of the last piece
  std::uintmax_t m_fileSize = 0;
  bool m_opened = false;
  bool m_readFailed = false;
  bool m_utf16 = false;
  bool m_otherThanUtf8 = false;
};

}  // namespace pv
