#pragma once

#include "core/text/namevaluelist.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class QSettings;

namespace Talirex {
class IniText;
}

namespace Talirex {

// The settings key of the workplace: one per-machine INI file that keeps the
// key path, the subkeys and value names of the suite, and five value types:
// text, 32-bit integer, switch, byte data and date-time (the 8 bytes of a
// double). Subkey paths are written with backslashes ("Net\Local\Directories");
// an empty subkey path is the settings key itself.
//
// Reading never fails loudly: a missing, unreadable or malformed file reads
// as empty, so every caller falls back to its default. Each read sees what
// other programs have written; each write is merged into the file under a
// lock, so programs writing different values at once keep all of them.
// A write is saved like any data file (temporary file, synced, renamed) and
// changes only the lines of its values, so hand-written lines stay as they
// are; a write that fails leaves the file as it was and returns false.
class SettingsStore
{
public:
    // $TALIREX_SETTINGS when set, else /var/lib/talirex/settings.ini.
    static QString defaultFilePath();
    static QString keyPath(); // Software\Kobrant

    explicit SettingsStore(const QString &filePath = defaultFilePath());
    ~SettingsStore();
    SettingsStore(const SettingsStore &) = delete;
    SettingsStore &operator=(const SettingsStore &) = delete;

    QString filePath() const { return m_filePath; }
    // Why the last write failed; empty after a write that succeeded.
    QString errorText() const { return m_errorText; }

    // Text values directly under the settings key; empty when missing.
    QString readSetting(const QString &name) const;
    bool writeSetting(const QString &name, const QString &text);

    // Every value of the subkey as name=text; empty when the subkey is missing.
    NameValueList readSettingsSection(const QString &subkey) const;
    // Writes every pair as a text value; other values of the subkey stay.
    bool writeSettingsSection(const QString &subkey, const NameValueList &list);
    // Makes the subkey hold exactly the pairs of the list, as text values,
    // in one write: its other values go, its subkeys stay.
    bool replaceSettingsSection(const QString &subkey, const NameValueList &list);
    // Removes the subkey with every value and subkey under it. The settings
    // key itself (an empty subkey) is never removed: false.
    bool removeSection(const QString &subkey);
    // Names of the subkeys of that subkey.
    QStringList listSettingsSections(const QString &subkey) const;

    QString readWorkplaceName() const;
    bool writeWorkplaceName(const QString &name);

    bool sectionExists(const QString &subkey) const;
    bool valueExists(const QString &subkey, const QString &name) const;

    std::optional<QString> readText(const QString &subkey, const QString &name) const;
    std::optional<qint32> readInteger(const QString &subkey, const QString &name) const;
    std::optional<bool> readSwitch(const QString &subkey, const QString &name) const;
    std::optional<QByteArray> readBytes(const QString &subkey, const QString &name) const;
    std::optional<double> readDateTime(const QString &subkey, const QString &name) const;

    bool writeText(const QString &subkey, const QString &name, const QString &text);
    bool writeInteger(const QString &subkey, const QString &name, qint32 value);
    bool writeSwitch(const QString &subkey, const QString &name, bool on);
    bool writeBytes(const QString &subkey, const QString &name, const QByteArray &bytes);
    bool writeDateTime(const QString &subkey, const QString &name, double dateTime);
    bool removeValue(const QString &subkey, const QString &name);

    // Reads an integer and writes back what `next` makes of it, with no
    // other writer in between (the receipt counter). `before` receives the
    // value read (empty when missing or not a number).
    bool updateInteger(const QString &subkey, const QString &name,
                       const std::function<qint32(std::optional<qint32>)> &next,
                       std::optional<qint32> *before = nullptr);

private:
    QString keyOf(const QString &subkey, const QString &name) const;
    QString groupOf(const QString &subkey) const;
    QVariant rawValue(const QString &subkey, const QString &name) const;
    bool writeLocked(const std::function<void(IniText &)> &change);
    void refresh() const;

    QString m_filePath;
    std::unique_ptr<QSettings> m_settings;
    QString m_errorText;
};

} // namespace Talirex
