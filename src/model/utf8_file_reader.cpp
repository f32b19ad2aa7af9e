/*
 * Implements the piece-by-piece reading behind Utf8FileReader. The constructor reads the first
 * piece and checks its start for a UTF-16 or UTF-8 mark. Each time the iterator passes the end of
 * the 64 KiB buffer, readPiece refills it. checkPiece then validates the new bytes, carrying a
 * sequence split across two pieces in m_unfinished. Once a check fails or a read errors, no more
 * bytes are handed out.
 */
#include "model/utf8_file_reader.h"

#include "model/text_decode.h"

#include <string_view>

namespace pv {
namespace {

constexpr size_t kPieceSize = 1 << 16;

// The length of `bytes` without a sequence that its end cuts short.
size_t withoutUnfinishedEnd(std::string_view bytes) {
  const size_t n = bytes.size();
  for (size_t back = 1; back <= 3 && back <= n; ++back) {
    const auto byte = static_cast<unsigned char>(bytes[n - back]);
    if ((byte & 0xC0) == 0x80) continue;
    // The first byte from the end that is not a continuation byte is a lead. If its sequence needs
    // more bytes than remain, the cut starts there: e.g. E2 82 at the end (length 3, back 2).
    return utf8SequenceLength(byte) > back ? n - back : n;
  }
  return n;
}

}  // namespace

Utf8FileReader::Utf8FileReader(const std::filesystem::path& path) : m_in(path, std::ios::binary) {
  m_opened = static_cast<bool>(m_in);
  if (!m_opened) return;
  std::error_code ec;
  m_fileSize = std::filesystem::file_size(path, ec);
  if (ec) m_fileSize = 0;
  m_piece.resize(kPieceSize);
  readPiece();
  const std::string_view start(m_piece.data(), m_used);
  if (start.substr(0, 2) == "\xFF\xFE") {
    m_utf16 = true;
    // A UTF-16 file gets no bytes: with m_used at 0, begin() equals end().
    m_used = 0;
  } else if (start.substr(0, 3) == "\xEF\xBB\xBF") {
    m_position = 3;
    // If the file held only the mark, the next read finds the end at once.
    if (m_position == m_used) readPiece();
  }
}

void Utf8FileReader::readPiece() {
  m_position = 0;
  m_used = 0;
  if (m_otherThanUtf8 || m_readFailed) return;
  m_in.read(m_piece.data(), static_cast<std::streamsize>(m_piece.size()));
  m_used = static_cast<size_t>(m_in.gcount());
  if (m_in.bad()) {
    m_readFailed = true;
    m_used = 0;
    return;
  }
  checkPiece(std::string_view(m_piece.data(), m_used));
  // Reaching end of file with a sequence still open means the file ends inside a character.
  if (m_used == 0 && !m_unfinished.empty()) m_otherThanUtf8 = true;
  if (m_otherThanUtf8) m_used = 0;
}

void Utf8FileReader::checkPiece(std::string_view piece) {
  if (!m_unfinished.empty()) {
    const size_t missing = utf8SequenceLength(static_cast<unsigned char>(m_unfinished[0])) - m_unfinished.size();
    const size_t take = std::min(missing, piece.size());
    m_unfinished.append(piece.substr(0, take));
    piece.remove_prefix(take);
    if (take < missing) return;
    if (!isValidUtf8(m_unfinished)) m_otherThanUtf8 = true;
    m_unfinished.clear();
  }
  const size_t whole = withoutUnfinishedEnd(piece);
  if (!isValidUtf8(piece.substr(0, whole))) m_otherThanUtf8 = true;
  m_unfinished.assign(piece.substr(whole));
}

}  // namespace pv
