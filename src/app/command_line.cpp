/*
 * Reads the program's argument list three ways: a switch that skips the splash window, a request
 * for version or usage text answered before any window exists, and an existing file to open in the
 * import review.
 */
#include "app/command_line.h"

#include <QFileInfo>

namespace pv {

bool wantsNoSplash(const QStringList& arguments) {
  for (const QString& argument : arguments) {
    // The scan covers every argument, the program path included. "/NoSplash" and "-nosplash"
    // match; a bare "nosplash" or a lone "/" is skipped.
    if (argument.size() < 2 || (argument[0] != '/' && argument[0] != '-')) continue;
    if (argument.mid(1).compare(QLatin1String("nosplash"), Qt::CaseInsensitive) == 0) return true;
  }
  return false;
}

QString informationRequested(const QStringList& arguments) {
  // mid(1) skips the program path. The first matching switch wins, so "--help --version" prints
  // only the usage text.
  for (const QString& argument : arguments.mid(1)) {
    if (argument == QLatin1String("--version")) return QStringLiteral("Pennyvale " PENNYVALE_VERSION "\n");
    if (argument == QLatin1String("--help") || argument == QLatin1String("-h"))
      return QStringLiteral(
          "Usage: pennyvale [/nosplash] [FILE]\n\n"
          "Starts Pennyvale. FILE, a broker statement (CSV, QIF, OFX or QFX), opens in the import\n"
          "review; when Pennyvale is running already, it comes forward and opens the file there.\n"
          "/nosplash starts without the splash window.\n");
  }
  return {};
}

QString importFileArgument(const QStringList& arguments) {
  // On Linux an absolute path starts with "/" as the old switches do: the file decides.
  for (const QString& argument : arguments.mid(1)) {
    // QFileInfo resolves a relative path against the current directory. Directories and missing
    // paths are skipped, and the path is returned absolute.
    const QFileInfo file(argument);
    if (file.isFile()) return file.absoluteFilePath();
  }
  return {};
}

}  // namespace pv
