#pragma once
#include <QString>

#include <filesystem>
#include <string>

namespace pv {

// The core speaks UTF-8 std::string; Qt speaks UTF-16 QString.
inline QString toQt(const std::string& text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }
inline std::string fromQt(const QString& text) { return text.toUtf8().toStdString(); }
inline QString toQt(const std::filesystem::path& path) {
  const std::u8string text = path.u8string();
  return QString::fromUtf8(reinterpret_cast<const char*>(text.data()), static_cast<qsizetype>(text.size()));
}

}  // namespace pv
