/*
 * Adapts QSettings to the SettingsStore interface: each section and name become the key
 * "section/name", and the readers check the stored QVariant's type so numbers, text and bytes stay
 * apart on either backend. Every reader returns nullopt when the key is absent or holds the wrong
 * kind of value, and writers store numbers as unsigned 32-bit values and bytes as a QByteArray.
 */
#include "platform/qt_settings_store.h"

#include "platform/qt_text.h"

namespace pv {
namespace {

// The slash makes the section a QSettings group.
QString keyOf(const std::string& section, const std::string& name) { return toQt(section) + '/' + toQt(name); }

}  // namespace

QtSettingsStore::QtSettingsStore() : m_settings(QStringLiteral("Brindlecote"), QStringLiteral("Pennyvale")) {}

QVariant QtSettingsStore::value(const std::string& section, const std::string& name) const {
  return m_settings.value(keyOf(section, name));
}

std::optional<std::uint32_t> QtSettingsStore::readNumber(const std::string& section, const std::string& name) const {
  const QVariant v = value(section, name);
  // An absent key gives an invalid QVariant. A stored 4000000000 comes back from the registry as a
  // negative int, and the cast below restores 4000000000.
  if (!v.isValid()) return std::nullopt;
  // The registry gives a DWORD back as a signed int.
  if (v.typeId() == QMetaType::Int) return static_cast<std::uint32_t>(v.toInt());
  // INI files give numbers back as text.
  bool ok = false;
  const qulonglong number = v.toString().toULongLong(&ok);
  // Text that is not a number fails the parse, and "4294967296" exceeds 32 bits, so both are
  // refused instead of being wrapped.
  if (!ok || number > 0xFFFFFFFFull) return std::nullopt;
  return static_cast<std::uint32_t>(number);
}

std::optional<std::string> QtSettingsStore::readText(const std::string& section, const std::string& name) const {
  const QVariant v = value(section, name);
  // Binary values are kept out of readText, so bytes written by writeBytes are never handed back
  // as a string.
  if (!v.isValid() || v.typeId() == QMetaType::QByteArray) return std::nullopt;
  return fromQt(v.toString());
}

std::optional<std::vector<std::uint8_t>> QtSettingsStore::readBytes(const std::string& section,
                                                                    const std::string& name) const {
  const QVariant v = value(section, name);
  // Only a value stored as a QByteArray counts as bytes; numbers and text are refused here.
  if (!v.isValid() || v.typeId() != QMetaType::QByteArray) return std::nullopt;
  const QByteArray bytes = v.toByteArray();
  return std::vector<std::uint8_t>(bytes.begin(), bytes.end());
}

void QtSettingsStore::writeNumber(const std::string& section, const std::string& name, std::uint32_t value) {
  // An unsigned int is a DWORD in the registry; a wider number would be a QWORD.
  m_settings.setValue(keyOf(section, name), static_cast<uint>(value));
}

void QtSettingsStore::writeText(const std::string& section, const std::string& name, const std::string& value) {
  m_settings.setValue(keyOf(section, name), toQt(value));
}

void QtSettingsStore::writeBytes(const std::string& section, const std::string& name,
                                 const std::vector<std::uint8_t>& value) {
  m_settings.setValue(keyOf(section, name),
                      QByteArray(reinterpret_cast<const char*>(value.data()), static_cast<qsizetype>(value.size())));
}

void QtSettingsStore::remove(const std::string& section, const std::string& name) {
  m_settings.remove(keyOf(section, name));
}

}  // namespace pv
