/*
 * Opens import files and runs the reader that matches each kind. The caller opens a file first,
 * then calls convertImport, possibly again after changing the layout. Opening checks the size
 * against a 50 MB cap and looks for NUL bytes to catch binary content. CSV is then split into a
 * table with a detected layout, QIF is decoded, and OFX is kept as raw bytes. Exceptions from
 * either step are turned into messages in the user's words instead of escaping.
 */
#include "import/import_file.h"

#include "import/csv_convert.h"
#include "import/ofx_reader.h"
#include "import/qif_reader.h"
#include "model/path_text.h"
#include "model/text_decode.h"
#include "model/text_utils.h"
#include "model/write_file_atomic.h"

#include <exception>
#include <system_error>

namespace pv {
namespace {

// Only the first 64 KiB are searched, so a NUL byte after that point does not mark the file as
// binary.
constexpr size_t kBinaryProbeBytes = 65536;

// Text files never hold NUL bytes, except UTF-16, with or without its mark.
bool looksBinary(std::string_view bytes) {
  // UTF-16 stores ASCII characters with a zero byte, so any UTF-16 text is exempt from the NUL
  // test.
  return detectUtf16(bytes) == Utf16Order::none && bytes.substr(0, kBinaryProbeBytes).find('\0') != std::string_view::npos;
}

std::string unreadableAs(ImportKind kind) {
  return "This file could not be read as a " + std::string(importKindName(kind)) + " file.";
}

const char* const kTooLarge = "The file is too large to import (over 50 MB).";

}  // namespace

// 52428800 is 50 × 1024 × 1024, which matches the "50 MB" in kTooLarge.
const std::uintmax_t kMaxImportFileBytes = 52428800;

std::string_view importKindName(ImportKind kind) {
  switch (kind) {
    case ImportKind::qif: return "QIF";
    case ImportKind::ofx: return "OFX / QFX";
    case ImportKind::csv: break;
  }
  return "CSV";
}

ImportKind importKindForPath(const std::filesystem::path& path) {
  // The extension is lower-cased, so ".QIF" and ".Qfx" are recognised too.
  const std::string extension = lowerAscii(pathText(path.extension()));
  if (extension == ".qif") return ImportKind::qif;
  if (extension == ".ofx" || extension == ".qfx") return ImportKind::ofx;
  return ImportKind::csv;
}

Status openImportFile(const std::filesystem::path& path, ImportKind kind, ImportFile& file) {
  std::error_code ec;
  const std::uintmax_t size = std::filesystem::file_size(path, ec);
  // The size is checked before reading, so an oversized file is never loaded. If the size cannot
  // be read, the check is skipped and the I/O error below is reported instead.
  if (!ec && size > kMaxImportFileBytes) return Status::failure(StatusKind::badInput, kTooLarge);
  std::string bytes;
  if (ec) return Status::failure(StatusKind::ioError, "Could not read " + pathText(path));
  if (Status read = readWholeFile(path, bytes); !read.ok()) return read;
  return openImportBytes(bytes, kind, file);
}

Status openImportBytes(std::string_view bytes, ImportKind kind, ImportFile& file) {
  if (bytes.size() > kMaxImportFileBytes) return Status::failure(StatusKind::badInput, kTooLarge);
  if (looksBinary(bytes)) return Status::failure(StatusKind::badInput, unreadableAs(kind));
  try {
    // The file is built in a local and moved into the caller's file only on success, so a failure
    // leaves the caller's file as it was.
    ImportFile opened;
    opened.kind = kind;
    if (kind == ImportKind::csv) {
      opened.table = readCsv(bytes);
      // The empty name asks detectLayout to choose the layout itself.
      opened.layout = detectLayout(opened.table, "");
    } else {
      opened.text = kind == ImportKind::ofx ? std::string(bytes) : decodeTextFile(bytes);
    }
    file = std::move(opened);
    return Status::success();
  } catch (const std::exception&) {
    return Status::failure(StatusKind::badInput, unreadableAs(kind));
  }
}

ImportResult convertImport(const ImportFile& file) {
  try {
    switch (file.kind) {
      // For QIF, only the layout's date order is used; for a file opened here it keeps its
      // default, month/day/year, unless the caller sets it.
      case ImportKind::qif: return convertQif(file.text, file.layout.dateOrder);
      case ImportKind::ofx: return convertOfx(file.text);
      case ImportKind::csv: break;
    }
    return convertCsv(file.table, file.layout);
  } catch (const std::exception&) {
    // The failed result names the source and has no rows.
    ImportResult failed;
    failed.source = std::string(importKindName(file.kind));
    failed.messages.emplace_back("The file could not be read with these settings.");
    return failed;
  }
}

}  // namespace pv
