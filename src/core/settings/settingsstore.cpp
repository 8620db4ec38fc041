/*
 * Reads go through a QSettings object that is synced before each query, so values other programs
 * wrote since the last query show up. Writes bypass QSettings: writeLocked takes a lock file and
 * reads the raw file. A lambda edits it as IniText, then writeFileDurably saves it and the code
 * waits for the coarse clock to pass the new modification time. Subkeys with backslashes become
 * slash groups under the key path, e.g. "Net\Local" becomes "Software/Kobrant/Net/Local". Why a
 * write failed is kept in m_errorText.
 */
#include "core/settings/settingsstore.h"

#include "core/files/durablefile.h"
#include "core/settings/initext.h"
#include "core/text/cp1250.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QSettings>
#include <QThread>
#include <QtEndian>

#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace Talirex {

namespace {

QString toSlashes(const QString &subkey)
{
    // Leading and trailing separators are stripped so groupOf never builds a double slash, e.g.
    // "\Net\Local\" becomes "Net/Local".
    QString path = subkey;
    path.replace(u'\\', u'/');
    while (path.startsWith(u'/'))
        path.remove(0, 1);
    while (path.endsWith(u'/'))
        path.chop(1);
    return path;
}

// A hand-edited "DPHB=21,5" comes back from the INI reader as a list.
std::optional<QString> variantText(const QVariant &value)
{
    // Types not listed, such as byte data stored as "@ByteArray(...)", give nothing, so readText
    // of a byte value returns empty.
    switch (value.typeId()) {
    case QMetaType::QString:
        return value.toString();
    case QMetaType::QStringList:
        // "21,5" read back as ["21", "5"] is joined again into "21,5".
        return value.toStringList().join(u',');
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::Bool:
        return value.toString();
    default:
        return std::nullopt;
    }
}

// The INI reader notices another program's write by the file's size and
// modification time, which it sees to the millisecond. The kernel stamps
// files from its coarse clock, which moves only once per timer tick, so two
// writes within one tick could leave the same time: a writer holds its lock
// until that clock has moved past its own write.
qint64 coarseClockMilliseconds()
{
    timespec now{};
    clock_gettime(CLOCK_REALTIME_COARSE, &now);
    // Example: tv_sec 10 and tv_nsec 999999999 give 10999 ms; the remainder below a millisecond is
    // dropped, matching the resolution of lastModified.
    return qint64(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

void waitPastModificationTime(const QString &path)
{
    const qint64 written = QFileInfo(path).lastModified().toMSecsSinceEpoch();
    // The wait is bounded to 250 sleeps of 200 µs, about 50 ms plus scheduling, after which it
    // returns whether or not the clock moved.
    for (int i = 0; i < 250 && coarseClockMilliseconds() <= written; ++i)
        QThread::usleep(200);
}

} // namespace

QString SettingsStore::defaultFilePath()
{
    // An empty variable counts as unset.
    const QString fromEnvironment = qEnvironmentVariable("TALIREX_SETTINGS");
    return fromEnvironment.isEmpty() ? u"/var/lib/talirex/settings.ini"_s : fromEnvironment;
}

QString SettingsStore::keyPath()
{
    return u"Software\\Kobrant"_s;
}

SettingsStore::SettingsStore(const QString &filePath)
    : m_filePath(filePath),
      m_settings(std::make_unique<QSettings>(filePath, QSettings::IniFormat))
{
}

SettingsStore::~SettingsStore() = default;

QString SettingsStore::groupOf(const QString &subkey) const
{
    const QString sub = toSlashes(subkey);
    const QString root = toSlashes(keyPath());
    // The empty subkey maps to the key path itself, "Software/Kobrant".
    return sub.isEmpty() ? root : root + u'/' + sub;
}

QString SettingsStore::keyOf(const QString &subkey, const QString &name) const
{
    return groupOf(subkey) + u'/' + name;
}

void SettingsStore::refresh() const
{
    // No value is ever set through m_settings, so sync here only takes in changes made to the file
    // by others.
    m_settings->sync();
}

QVariant SettingsStore::rawValue(const QString &subkey, const QString &name) const
{
    refresh();
    return m_settings->value(keyOf(subkey, name));
}

// QSettings only reads here. Its own save renames an empty file over the old
// one when the disk is full, reports later writes as failed after it met one
// unreadable line, and drops such lines: the file is written as text with
// only the changed lines replaced, and saved like every other data file.
bool SettingsStore::writeLocked(const std::function<void(IniText &)> &change)
{
    // Cleared first so errorText describes only this write, including when it fails before any
    // file is touched.
    m_errorText.clear();
    QDir().mkpath(QFileInfo(m_filePath).absolutePath());
    // Other writers must take the same lock file for the read-edit-save below to exclude them. A
    // holder gone for 30 s is treated as stale, and waiting for the lock gives up after 10 s.
    QLockFile lock(m_filePath + u".writers"_s);
    lock.setStaleLockTime(30000);
    if (!lock.tryLock(10000)) {
        m_errorText = u"another program keeps the settings locked"_s;
        return false;
    }
    QByteArray current;
    QFile file(m_filePath);
    // A missing file leaves current empty, so the first write creates the file from an empty text.
    if (file.exists()) {
        if (!file.open(QIODevice::ReadOnly)) {
            m_errorText = file.errorString();
            return false;
        }
        current = file.readAll();
        if (file.error() != QFileDevice::NoError) {
            m_errorText = file.errorString();
            return false;
        }
        file.close();
    }
    m_settings->sync(); // take in what others wrote meanwhile
    IniText text(current);
    change(text);
    // The built-in user's digest is stored here.
    const bool ok = writeFileDurably(m_filePath, text.text(), {}, &m_errorText, FileReaders::OwnerAndGroup);
    // The lock is still held during this wait and is released only when `lock` leaves scope. A
    // following writer therefore gets a later timestamp. The wait also runs after a failed save.
    waitPastModificationTime(m_filePath);
    return ok;
}

bool SettingsStore::sectionExists(const QString &subkey) const
{
    refresh();
    const QString group = groupOf(subkey);
    // The prefix ends in a slash so "Net/PC2" does not match "Net/PC22/...". A subkey holding only
    // deeper subkeys still counts as existing.
    const QStringList keys = m_settings->allKeys();
    for (const QString &key : keys)
        if (key.startsWith(group + u'/'))
            return true;
    return false;
}

bool SettingsStore::valueExists(const QString &subkey, const QString &name) const
{
    refresh();
    return m_settings->contains(keyOf(subkey, name));
}

std::optional<QString> SettingsStore::readText(const QString &subkey, const QString &name) const
{
    const QVariant value = rawValue(subkey, name);
    if (!value.isValid())
        return std::nullopt;
    return variantText(value);
}

std::optional<qint32> SettingsStore::readInteger(const QString &subkey, const QString &name) const
{
    const std::optional<QString> text = readText(subkey, name);
    if (!text)
        return std::nullopt;
    bool ok = false;
    // Signed parsing comes first; a value above the signed range falls back to unsigned and wraps,
    // e.g. "4294967295" reads as -1.
    const qint32 value = text->trimmed().toInt(&ok);
    if (ok)
        return value;
    const quint32 unsignedValue = text->trimmed().toUInt(&ok);
    return ok ? std::optional<qint32>(qint32(unsignedValue)) : std::nullopt;
}

std::optional<bool> SettingsStore::readSwitch(const QString &subkey, const QString &name) const
{
    const std::optional<qint32> value = readInteger(subkey, name);
    if (!value)
        return std::nullopt;
    // Any nonzero number is on, e.g. "-1"; text that is not a number gives nothing rather than
    // off.
    return *value != 0;
}

std::optional<QByteArray> SettingsStore::readBytes(const QString &subkey, const QString &name) const
{
    const QVariant value = rawValue(subkey, name);
    if (!value.isValid())
        return std::nullopt;
    // Byte data is returned as stored; a text value is turned into CP1250 bytes instead.
    if (value.typeId() == QMetaType::QByteArray)
        return value.toByteArray();
    const std::optional<QString> text = variantText(value);
    if (!text)
        return std::nullopt;
    return toCp1250(*text);
}

std::optional<double> SettingsStore::readDateTime(const QString &subkey, const QString &name) const
{
    const std::optional<QByteArray> bytes = readBytes(subkey, name);
    if (!bytes || bytes->size() != 8)
        return std::nullopt;
    // The 8 little-endian bytes are the bit pattern of the double, mirroring writeDateTime; any
    // other length gives nothing.
    const quint64 bits = qFromLittleEndian<quint64>(bytes->constData());
    double value;
    std::memcpy(&value, &bits, 8);
    return value;
}

bool SettingsStore::writeText(const QString &subkey, const QString &name, const QString &text)
{
    return writeLocked([&](IniText &ini) { ini.setValue(keyOf(subkey, name), iniTextValue(text)); });
}

bool SettingsStore::writeInteger(const QString &subkey, const QString &name, qint32 value)
{
    return writeLocked([&](IniText &ini) { ini.setValue(keyOf(subkey, name), iniIntegerValue(value)); });
}

bool SettingsStore::writeSwitch(const QString &subkey, const QString &name, bool on)
{
    // Switches are stored as the integers 1 and 0, so readSwitch goes through readInteger.
    return writeInteger(subkey, name, on ? 1 : 0);
}

bool SettingsStore::writeBytes(const QString &subkey, const QString &name, const QByteArray &bytes)
{
    return writeLocked([&](IniText &ini) { ini.setValue(keyOf(subkey, name), iniBytesValue(bytes)); });
}

bool SettingsStore::writeDateTime(const QString &subkey, const QString &name, double dateTime)
{
    quint64 bits;
    std::memcpy(&bits, &dateTime, 8);
    QByteArray bytes(8, '\0');
    qToLittleEndian(bits, bytes.data());
    return writeBytes(subkey, name, bytes);
}

bool SettingsStore::removeValue(const QString &subkey, const QString &name)
{
    return writeLocked([&](IniText &ini) { ini.removeValue(keyOf(subkey, name)); });
}

bool SettingsStore::updateInteger(const QString &subkey, const QString &name,
                                  const std::function<qint32(std::optional<qint32>)> &next,
                                  std::optional<qint32> *before)
{
    return writeLocked([&](IniText &ini) {
        // Read from the text taken under the lock: the INI reader's cache
        // may miss a write of the same size within one tick of the file
        // clock, and a counter read from it would be handed out twice.
        QByteArray raw = ini.rawValue(keyOf(subkey, name)).value_or(QByteArray()).trimmed();
        // A quoted value such as "\"7\"" is unwrapped to 7. A missing key gives an empty array,
        // which fails to parse and yields an empty current.
        if (raw.size() >= 2 && raw.startsWith('"') && raw.endsWith('"'))
            raw = raw.mid(1, raw.size() - 2);
        bool parsed = false;
        // Only a signed 32-bit decimal counts here; e.g. "3000000000" gives an empty current
        // rather than wrapping.
        const qint32 value = raw.trimmed().toInt(&parsed);
        const std::optional<qint32> current = parsed ? std::optional<qint32>(value) : std::nullopt;
        if (before)
            *before = current;
        // `before` is filled before `next` runs, and whatever `next` returns is written, also when
        // current was empty.
        ini.setValue(keyOf(subkey, name), iniIntegerValue(next(current)));
    });
}

QString SettingsStore::readSetting(const QString &name) const
{
    return readText({}, name).value_or(QString());
}

bool SettingsStore::writeSetting(const QString &name, const QString &text)
{
    return writeText({}, name, text);
}

NameValueList SettingsStore::readSettingsSection(const QString &subkey) const
{
    refresh();
    NameValueList list;
    // The group must be ended again because m_settings serves every other query and would
    // otherwise prefix their keys. childKeys gives only names directly in the subkey, and values
    // of other types, such as byte data, are skipped.
    m_settings->beginGroup(groupOf(subkey));
    const QStringList names = m_settings->childKeys();
    for (const QString &name : names)
        if (const std::optional<QString> text = variantText(m_settings->value(name)))
            list.append(name, *text);
    m_settings->endGroup();
    return list;
}

bool SettingsStore::writeSettingsSection(const QString &subkey, const NameValueList &list)
{
    return writeLocked([&](IniText &ini) {
        for (const NameValueList::Entry &entry : list.entries())
            ini.setValue(keyOf(subkey, entry.name), iniTextValue(entry.value));
    });
}

bool SettingsStore::replaceSettingsSection(const QString &subkey, const NameValueList &list)
{
    return writeLocked([&](IniText &ini) {
        // Keys are collected before removing because removal changes the entries. Only direct
        // children are removed: with prefix ".../Platidla/", ".../Platidla/3" goes,
        // ".../Platidla/Sub/x" stays.
        const QString prefix = groupOf(subkey) + u'/';
        const QStringList keys = ini.keys();
        for (const QString &key : keys)
            if (key.startsWith(prefix) && !QStringView(key).sliced(prefix.size()).contains(u'/'))
                ini.removeValue(key);
        for (const NameValueList::Entry &entry : list.entries())
            ini.setValue(keyOf(subkey, entry.name), iniTextValue(entry.value));
    });
}

bool SettingsStore::removeSection(const QString &subkey)
{
    // A subkey of only separators, such as "\", also reduces to empty and is refused without
    // touching the file.
    if (toSlashes(subkey).isEmpty()) {
        m_errorText = u"the settings key itself cannot be removed"_s;
        return false;
    }
    return writeLocked([&](IniText &ini) { ini.removeValuesUnder(groupOf(subkey)); });
}

QStringList SettingsStore::listSettingsSections(const QString &subkey) const
{
    refresh();
    m_settings->beginGroup(groupOf(subkey));
    // childGroups lists only the next level, e.g. "Local" and "PC2" under "Net", not
    // "Local/Directories".
    const QStringList groups = m_settings->childGroups();
    m_settings->endGroup();
    return groups;
}

QString SettingsStore::readWorkplaceName() const
{
    return readSetting(u"CompName"_s);
}

bool SettingsStore::writeWorkplaceName(const QString &name)
{
    return writeSetting(u"CompName"_s, name);
}

} // namespace Talirex
