#pragma once
#include "import/csv_table.h"
#include "import/import_layout.h"
#include "import/import_result.h"
#include "model/status.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace pv {

enum class ImportKind { csv = 0, qif = 1, ofx = 2 };

// "CSV", "QIF" or "OFX / QFX".
std::string_view importKindName(ImportKind kind);
// By the file's extension (.qif; .ofx or .qfx); anything else is read as CSV.
ImportKind importKindForPath(const std::filesystem::path& path);

// A file opened for import: for CSV the table, which holds the decoded text, and the detected
// layout that the review may change; for QIF the decoded text, for OFX / QFX the raw bytes.
struct ImportFile {
  ImportKind kind = ImportKind::csv;
  std::string text;  // QIF and OFX / QFX only
  CsvTable table;
  ImportLayout layout;
};

extern const std::uintmax_t kMaxImportFileBytes;

// Reads and checks the file (size, binary content), decodes it and, for CSV, splits it and
// detects the layout. A failure leaves nothing usable and says why in the user's words.
Status openImportFile(const std::filesystem::path& path, ImportKind kind, ImportFile& file);
// The same for bytes already read (the size check included).
Status openImportBytes(std::string_view bytes, ImportKind kind, ImportFile& file);

// Runs the reader of the file's kind under the current layout. A failure inside a reader gives
// an empty result with one message, so that the settings can be changed and tried again.
ImportResult convertImport(const ImportFile& file);

}  // namespace pv
