/*
 * Tests SettingsStore and its INI text layer: defaults for missing or unreadable content, typed
 * values that read back with their types, sections, printer slots, an atomic counter update, and
 * writes from two processes at once. Several tests check that the store's output matches what
 * QSettings writes in IniFormat byte for byte, and that IniText edits change only the affected
 * line and keep hand-written lines. Other tests check that a write failing for lack of space
 * leaves the old file whole, that the file's permissions exclude other users, and that an
 * unwritable location only makes writes fail. main serves both as the test runner and, when
 * started with --write, as the child process of the concurrent test.
 */
#include "core/settings/initext.h"
#include "core/settings/settingsstore.h"
#include "core/settings/workplacesettings.h"

#include <QCoreApplication>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

#include <climits>
#include <csignal>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>

using namespace Talirex;
using namespace Qt::StringLiterals;

namespace {

// Truncates so that a data row's content replaces whatever an earlier run left in the file.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// The child process: writes its own values while the parent writes others.
int writeValuesInChild(const QString &file, const QString &prefix, int count)
{
    SettingsStore store(file);
    for (int i = 0; i < count; ++i)
        if (!store.writeSetting(prefix + QString::number(i), QString::number(i)))
            return 2;
    return 0;
}

// An unreadable file reads as empty; failedWriteKeepsTheOldFile first checks that its old content
// is over 1024 bytes, so an empty read cannot match it.
QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Sets the umask for one scope.
struct UmaskScope {
    // ::umask returns the previous mask, which is kept here and put back when the scope ends.
    mode_t old;
    explicit UmaskScope(mode_t mask)
        : old(::umask(mask))
    {
    }
    ~UmaskScope() { ::umask(old); }
};

// Files may grow to `limit` bytes for one scope: a write past it fails with
// EFBIG, as one on a full disk fails with ENOSPC.
struct FileSizeLimit {
    // SIGXFSZ is ignored so that going past the limit makes the write fail with an error instead
    // of ending the process; only the soft limit is lowered, and the old limit returns when the
    // scope ends.
    rlimit old{};
    explicit FileSizeLimit(rlim_t limit)
    {
        ::signal(SIGXFSZ, SIG_IGN);
        ::getrlimit(RLIMIT_FSIZE, &old);
        rlimit small = old;
        small.rlim_cur = limit;
        ::setrlimit(RLIMIT_FSIZE, &small);
    }
    ~FileSizeLimit() { ::setrlimit(RLIMIT_FSIZE, &old); }
};

} // namespace

class TestSettingsStore : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Every file lives in one temporary folder for the whole test object; data tags in the names
    // keep rows from sharing a file.
    QString path(const QString &name) const { return m_dir.filePath(name); }

private Q_SLOTS:
    void badFilesReadAsDefaults_data()
    {
        QTest::addColumn<QByteArray>("content");
        // A null array writes no file at all, while the empty but non-null array in the next row
        // writes an empty file.
        QTest::newRow("missing") << QByteArray();
        QTest::newRow("empty") << QByteArray("");
        // The length is given because the data starts with a NUL byte.
        QTest::newRow("binary garbage") << QByteArray("\x00\xff\xfe[[[=\n\x01\x02", 12);
        QTest::newRow("broken ini") << QByteArray("[Software\nKobrant\\DPHB\n=\n[=]=]\n");
        // Values of the wrong kind and an empty one, each of which must fall back to its default.
        QTest::newRow("unreadable values")
            << QByteArray("[Software]\nKobrant\\DPHA=abc\nKobrant\\DPHB=abc\nKobrant\\DPHC=\n"
                          "Kobrant\\chksm=many\nKobrant\\LastSDate=yesterday\nKobrant\\AllowSysKey=yes\n");
    }
    void badFilesReadAsDefaults()
    {
        QFETCH(QByteArray, content);
        const QString file = path(QString::fromLatin1(QTest::currentDataTag()) + u".ini");
        if (!content.isNull())
            writeFile(file, content);
        const SettingsStore store(file);

        // Each reader falls back to its own default when the value is missing or unreadable.
        QCOMPARE(readVatRate(store, 1), 5.0f);
        QCOMPARE(readVatRate(store, 2), 22.0f);
        QCOMPARE(readVatRate(store, 3), 99.0f);
        QVERIFY(!readUseVat(store));
        QCOMPARE(readReceiptCounter(store), 1);
        QVERIFY(!readAllowSystemKeys(store));
        QCOMPARE(readRemoteDisabled(store), quint8(0));
        QVERIFY(store.readWorkplaceName().isEmpty());
        // Without a stored value the period starts now, so the result lies within seconds of the
        // current time.
        QVERIFY(qAbs(readLastPeriodStart(store).secsTo(QDateTime::currentDateTime())) < 5);

        const StartupSettings startup = loadStartupSettings(store);
        QVERIFY(startup.directories.isEmpty());
        // With no directories configured the file name is returned alone.
        QCOMPARE(startup.filePath(DirectoryRole::Normy, u"jidla.nrm"_s), u"jidla.nrm"_s);
    }

    void valuesKeepTheirTypes()
    {
        SettingsStore store(path(u"types.ini"_s));
        QVERIFY(store.writeWorkplaceName(u"U Zlatého tygra, s.r.o."_s));
        // The rate is written with a comma decimal and reads back as 21.5.
        QVERIFY(store.writeSetting(u"DPHB"_s, u"21,5"_s));
        QVERIFY(store.writeSetting(u"UseDPH"_s, u"1"_s));
        QVERIFY(store.writeInteger({}, u"chksm"_s, 1234));
        QVERIFY(store.writeSwitch({}, u"AllowSysKey"_s, true));
        // Nine bits are written but the reader returns a single byte, so only the low eight bits,
        // 0xFF, come back.
        QVERIFY(store.writeInteger({}, u"RemoteDisabled"_s, 0x1FF));
        QVERIFY(writeLastRun(store, 46368.5));
        // Bytes with NUL, 0xFF and the text QSettings uses to mark byte arrays, so the encoding
        // has to escape every one of them.
        const QByteArray bytes("\x00\x01\xff@ByteArray(", 14);
        QVERIFY(store.writeBytes(u"Printer1"_s, u"Data"_s, bytes));
        QVERIFY(writeLastPeriodStart(store, QDateTime(QDate(2026, 12, 1), QTime(6, 0))));

        // A second store on the same file sees only what reached the disk.
        const SettingsStore again(path(u"types.ini"_s)); // another program reading
        QCOMPARE(again.readWorkplaceName(), u"U Zlatého tygra, s.r.o."_s);
        QCOMPARE(readVatRate(again, 2), 21.5f);
        QVERIFY(readUseVat(again));
        QCOMPARE(readReceiptCounter(again), 1234);
        QVERIFY(readAllowSystemKeys(again));
        QCOMPARE(readRemoteDisabled(again), quint8(0xFF));
        QCOMPARE(readLastRun(again), std::optional<double>(46368.5));
        QCOMPARE(again.readBytes(u"Printer1"_s, u"Data"_s), std::optional<QByteArray>(bytes));
        QCOMPARE(readLastPeriodStart(again), QDateTime(QDate(2026, 12, 1), QTime(6, 0)));
        // An integer value can also be read as text.
        QCOMPARE(again.readSetting(u"chksm"_s), u"1234"_s);
        QVERIFY(again.readSetting(u"LastRun"_s).isEmpty()); // byte data is not text
    }

    void handEditedFile()
    {
        const QString file = path(u"hand.ini"_s);
        // A hand-written file with a comma decimal and two directory paths, one ending in a slash
        // and one not.
        writeFile(file, "[Software]\nKobrant\\DPHA=10,5\nKobrant\\chksm=17\n"
                        "Kobrant\\Directories\\Normy=/srv/pub/Normy/\n"
                        "Kobrant\\Directories\\Stoly=/srv/pub/Stoly\n");
        const SettingsStore store(file);
        QCOMPARE(readVatRate(store, 1), 10.5f);
        QCOMPARE(readReceiptCounter(store), 17);
        const StartupSettings startup = loadStartupSettings(store);
        QCOMPARE(startup.filePath(DirectoryRole::Normy, u"jidla.nrm"_s), u"/srv/pub/Normy/jidla.nrm"_s);
        // A path stored without its separator is used as stored.
        QCOMPARE(startup.filePath(DirectoryRole::Stoly, u"12   .stl"_s), u"/srv/pub/Stoly12   .stl"_s);
        // A directory missing from the file gives an empty path.
        QVERIFY(startup.directoryPath(DirectoryRole::Opravy).isEmpty());
    }

    void sections()
    {
        SettingsStore store(path(u"sections.ini"_s));
        NameValueList local;
        local.append(u"Normy"_s, u"/data/Normy/"_s);
        local.append(u"Stoly"_s, u"/data/Stoly/"_s);
        // Nested sections under Net, with values in a deeper section and a switch alone in
        // another.
        QVERIFY(store.writeSettingsSection(u"Net\\Local\\Directories"_s, local));
        QVERIFY(store.writeSwitch(u"Net\\Bar"_s, u"Server"_s, true));
        QVERIFY(store.writeSettingsSection(u"Directories"_s, local));

        NameValueList update;
        update.append(u"Stoly"_s, u"/other/Stoly/"_s);
        // Writing a section with one entry changes that entry and keeps the others, so the section
        // below still has two entries.
        QVERIFY(store.writeSettingsSection(u"Directories"_s, update));

        const NameValueList dirs = store.readSettingsSection(u"Directories"_s);
        QCOMPARE(dirs.size(), 2);
        QCOMPARE(dirs.value(u"normy"_s), u"/data/Normy/"_s); // names ignore case
        QCOMPARE(dirs.value(u"Stoly"_s), u"/other/Stoly/"_s);
        QCOMPARE(store.readSettingsSection(u"Net\\Local\\Directories"_s).value(u"Stoly"_s),
                 u"/data/Stoly/"_s);

        // Both sections directly under Net are listed, even the one holding only a switch; the
        // order is not fixed, hence the sort.
        QStringList computers = store.listSettingsSections(u"Net"_s);
        computers.sort();
        QCOMPARE(computers, QStringList({u"Bar"_s, u"Local"_s}));
        // A section not in the file reads as empty, not as an error.
        QVERIFY(store.readSettingsSection(u"Nastaveni"_s).isEmpty());
        QVERIFY(store.listSettingsSections(u"Missing"_s).isEmpty());
    }

    void printerSlots()
    {
        SettingsStore store(path(u"printers.ini"_s));
        PrinterSlotValues values;
        values.diacritic = true;
        values.used = false;
        // A slot not in the file reports Missing and leaves every field of the caller's values as
        // it was.
        QCOMPARE(readPrinterSlotValues(store, 2, values), PrinterSlotRead::Missing);
        QVERIFY(values.diacritic && !values.used); // untouched

        PrinterSlotValues written;
        written.device = "Kuchyne-EPSON";
        written.data = QByteArray(300, 'd');
        written.diacritic = true;
        written.used = false;
        QVERIFY(writePrinterSlotValues(store, 2, written));
        PrinterSlotValues read;
        QCOMPARE(readPrinterSlotValues(store, 2, read), PrinterSlotRead::Complete);
        QCOMPARE(read.device, QByteArray("Kuchyne-EPSON"));
        // Only the first 156 of the 300 data bytes come back.
        QCOMPARE(read.data.size(), 156);
        QVERIFY(read.diacritic && !read.used);

        // A slot without "Used" is in use; one without "Diacritic" stops there.
        QVERIFY(store.removeValue(u"Printer2"_s, u"Used"_s));
        QCOMPARE(readPrinterSlotValues(store, 2, read), PrinterSlotRead::Complete);
        QVERIFY(read.used);
        QVERIFY(store.removeValue(u"Printer2"_s, u"Diacritic"_s));
        PrinterSlotValues partial;
        partial.used = false;
        // Reading stops at the missing Diacritic before Used is reached, so used keeps the
        // caller's false rather than the in-use default seen just above; device was read before
        // that point.
        QCOMPARE(readPrinterSlotValues(store, 2, partial), PrinterSlotRead::Incomplete);
        QCOMPARE(partial.device, QByteArray("Kuchyne-EPSON"));
        QVERIFY(!partial.used && !partial.diacritic);
    }

    void receiptCounterUpdate()
    {
        SettingsStore store(path(u"counter.ini"_s));
        std::optional<qint32> before;
        // The update function gets the current value or nullopt, and before receives that old
        // value: the first call turns nothing into 1 + 1 = 2, the second turns 2 into 3.
        QVERIFY(store.updateInteger(
            {}, u"chksm"_s, [](std::optional<qint32> v) { return v.value_or(1) + 1; }, &before));
        QVERIFY(!before);
        QVERIFY(store.updateInteger(
            {}, u"chksm"_s, [](std::optional<qint32> v) { return v.value_or(1) + 1; }, &before));
        QCOMPARE(before, std::optional<qint32>(2));
        QCOMPARE(readReceiptCounter(store), 3);
    }

    void concurrentWritersLoseNothing()
    {
        const QString file = path(u"concurrent.ini"_s);
        const int count = 60;
        QProcess child;
        // Starts this same test binary in its --write mode, so the child writes Child keys while
        // the parent writes Parent keys to the same file; a write that did not see the other
        // process's latest file would drop that process's keys.
        child.start(QCoreApplication::applicationFilePath(),
                    {u"--write"_s, file, u"Child"_s, QString::number(count)});
        QVERIFY(child.waitForStarted());
        SettingsStore store(file);
        for (int i = 0; i < count; ++i)
            QVERIFY(store.writeSetting(u"Parent"_s + QString::number(i), QString::number(i)));
        // Waits up to 60 seconds for the child, which makes 60 writes of its own.
        QVERIFY(child.waitForFinished(60000));
        QCOMPARE(child.exitCode(), 0);

        // A fresh store reads the final file, so every key has to be on disk.
        const SettingsStore reader(file);
        for (int i = 0; i < count; ++i) {
            QCOMPARE(reader.readSetting(u"Parent"_s + QString::number(i)), QString::number(i));
            QCOMPARE(reader.readSetting(u"Child"_s + QString::number(i)), QString::number(i));
        }
    }

    // One value per file: what QSettings writes for it, byte for byte, and
    // what the store reads back from that.
    void valuesAreWrittenAsQSettingsWritesThem_data()
    {
        QTest::addColumn<QVariant>("value");
        QString ascii;
        // Every ASCII character except NUL, from control characters through the printable ones.
        for (char16_t ch = 1; ch < 0x80; ++ch)
            ascii += QChar(ch);
        QByteArray allBytes;
        // Every byte value from 0 to 255.
        for (int b = 0; b < 256; ++b)
            allBytes += char(b);
        QTest::newRow("plain") << QVariant(u"/data/Normy/"_s);
        QTest::newRow("empty") << QVariant(QString());
        QTest::newRow("czech and beyond") << QVariant(u"Výčep č. 2 – 😀 €"_s);
        QTest::newRow("every ascii character") << QVariant(ascii);
        QTest::newRow("quotes needed") << QVariant(u"21,5; a=b"_s);
        QTest::newRow("outer blanks") << QVariant(u"  Pokladna "_s);
        // Text that looks like QSettings' mark for typed values, which must be written so that it
        // still reads back as text.
        QTest::newRow("at sign") << QVariant(u"@ByteArray(x)"_s);
        // A backslash, a control character and then hex digits, so the escape written for the
        // control character must not take in the digits that follow.
        QTest::newRow("escape then hex digit") << QVariant(u"\\x"_s + QChar(1) + u"1f"_s);
        QTest::newRow("integer") << QVariant(qint32(-17));
        QTest::newRow("largest integer") << QVariant(qint32(INT_MAX));
        QTest::newRow("smallest integer") << QVariant(qint32(INT_MIN));
        QTest::newRow("every byte") << QVariant(allBytes);
        // The literal is split so that the digits after the second NUL are not read as part of an
        // octal escape; the length, 2 NULs plus 5 characters, is 7.
        QTest::newRow("zero then digits") << QVariant(QByteArray("\0\0"
                                                                 "12ab,",
                                                                 7));
        // Eight bytes given in hex.
        QTest::newRow("date-time bytes") << QVariant(QByteArray::fromHex("0000000000e0e640"));
    }
    void valuesAreWrittenAsQSettingsWritesThem()
    {
        QFETCH(QVariant, value);
        const QString subkey = u"Printers\\Tiskárna 1"_s;
        const QString key = u"Software/Kobrant/Printers/Tiskárna 1/Device"_s;
        const QString qsettingsFile
            = path(u"qsettings-"_s + QString::fromLatin1(QTest::currentDataTag()) + u".ini"_s);
        {
            // The scope ends the QSettings object, which writes its file before it is read below.
            QSettings reference(qsettingsFile, QSettings::IniFormat);
            reference.setValue(key, value);
        }
        QByteArray encoded;
        // The encoder is chosen by the value's type, the same way the store's write call is chosen
        // below.
        if (value.typeId() == QMetaType::QByteArray)
            encoded = iniBytesValue(value.toByteArray());
        else if (value.typeId() == QMetaType::Int)
            encoded = iniIntegerValue(value.toInt());
        else
            encoded = iniTextValue(value.toString());
        IniText text;
        text.setValue(key, encoded);
        // IniText with the encoded value must give exactly the bytes QSettings wrote for the same
        // key.
        QCOMPARE(text.text(), readFile(qsettingsFile));

        const QString storeFile
            = path(u"store-"_s + QString::fromLatin1(QTest::currentDataTag()) + u".ini"_s);
        SettingsStore store(storeFile);
        if (value.typeId() == QMetaType::QByteArray) {
            // The store places the subkey under the same Software path that the QSettings key
            // spells out with slashes.
            QVERIFY(store.writeBytes(subkey, u"Device"_s, value.toByteArray()));
            QCOMPARE(store.readBytes(subkey, u"Device"_s), value.toByteArray());
        } else if (value.typeId() == QMetaType::Int) {
            QVERIFY(store.writeInteger(subkey, u"Device"_s, value.toInt()));
            QCOMPARE(store.readInteger(subkey, u"Device"_s), value.toInt());
        } else {
            QVERIFY(store.writeText(subkey, u"Device"_s, value.toString()));
            QCOMPARE(store.readText(subkey, u"Device"_s), value.toString());
        }
        // The store's whole file, not only the value, must match QSettings' file byte for byte.
        QCOMPARE(readFile(storeFile), readFile(qsettingsFile));
    }

    // Changes to existing text: only the value's own line changes, and
    // QSettings reads the new value from the result.
    void changesKeepEveryOtherLine_data()
    {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value"); // null: remove
        QTest::addColumn<QByteArray>("after");
        QTest::newRow("value in place")
            << QByteArray("[Software]\nKobrant\\A=1\nKobrant\\B=2\n") << u"Software/Kobrant/A"_s << u"x"_s
            << QByteArray("[Software]\nKobrant\\A=x\nKobrant\\B=2\n");
        // The key sits under a section header that already holds part of its path, with
        // indentation and spaces around the equals sign; the line's start up to the equals sign
        // stays as written, and the whole old value, with its trailing blank, is replaced.
        QTest::newRow("other spelling of the key")
            << QByteArray("[Software\\Kobrant]\n  CompName = old \n") << u"Software/Kobrant/CompName"_s
            << u"new"_s << QByteArray("[Software\\Kobrant]\n  CompName =new\n");
        // A comment after the value stays after the new value.
        QTest::newRow("comment after the value kept")
            << QByteArray("[S]\nk=1 ; counter\n") << u"S/k"_s << u"2"_s << QByteArray("[S]\nk=2 ; counter\n");
        // CRLF line ends stay CRLF on the changed line and on the others.
        QTest::newRow("windows line ends") << QByteArray("[S]\r\nk=1\r\nj=2\r\n") << u"S/k"_s << u"3"_s
                                           << QByteArray("[S]\r\nk=3\r\nj=2\r\n");
        // When a key appears twice, every copy takes the new value.
        QTest::newRow("every copy of a repeated key")
            << QByteArray("[S]\nk=1\nk=2\n") << u"S/k"_s << u"3"_s << QByteArray("[S]\nk=3\nk=3\n");
        // A new key goes directly under its section's header, before the existing keys; the
        // comment line and a value with a stray quote stay as they were.
        QTest::newRow("new value under the header") << QByteArray("; mine\n[S]\nq=a\"b\n") << u"S/k"_s
                                                    << u"1"_s << QByteArray("; mine\n[S]\nk=1\nq=a\"b\n");
        // A new section goes at the end after an empty line, and the final line end that was
        // missing is added first.
        QTest::newRow("new section, no final line end")
            << QByteArray("[S]\nk=1") << u"T/k"_s << u"2"_s << QByteArray("[S]\nk=1\n\n[T]\nk=2\n");
        // The open quote makes the following lines part of q's value, so the k in them is no key
        // and a new k is added under the header.
        QTest::newRow("line taken in by an open quote is no key")
            << QByteArray("[S]\nq=\"a\nk=1\n\"\n") << u"S/k"_s << u"2"_s
            << QByteArray("[S]\nk=2\nq=\"a\nk=1\n\"\n");
        // A value continued onto the next line with a backslash is replaced together with its
        // continuation.
        QTest::newRow("continued value replaced whole")
            << QByteArray("[S]\nk=a\\\nb\nj=1\n") << u"S/k"_s << u"c"_s << QByteArray("[S]\nk=c\nj=1\n");
        // Removing a key removes only its line; the line QSettings cannot read is kept.
        QTest::newRow("remove") << QByteArray("[S]\nk=1\nbroken line\nj=2\n") << u"S/j"_s << QString()
                                << QByteArray("[S]\nk=1\nbroken line\n");
    }
    void changesKeepEveryOtherLine()
    {
        QFETCH(QByteArray, before);
        QFETCH(QString, key);
        QFETCH(QString, value);
        QFETCH(QByteArray, after);
        IniText text(before);
        if (value.isNull())
            text.removeValue(key);
        else
            text.setValue(key, iniTextValue(value));
        QCOMPARE(text.text(), after);

        const QString file = path(u"changed-"_s + QString::fromLatin1(QTest::currentDataTag()) + u".ini"_s);
        writeFile(file, after);
        // QSettings reading the edited text confirms that it means the intended value; a removed
        // key reads as an invalid QVariant.
        QSettings check(file, QSettings::IniFormat);
        QCOMPARE(check.value(key), value.isNull() ? QVariant() : QVariant(value));
    }

    // A line QSettings cannot read (a Device edited by hand) must neither
    // fail every later write nor be lost; nor may an odd quote be dropped.
    void handWrittenLinesSurviveWrites()
    {
        const QString file = path(u"handwritten.ini"_s);
        // One line has no equals sign and the Other section has an unbalanced quote; QSettings
        // cannot read these lines as written.
        writeFile(file, "; edited by hand\n[Software]\nKobrant\\Printer1\\Device=lp0\n"
                        "Kobrant\\Printer1\\Device lp1\nKobrant\\chksm=41\n\n[Other]\nnote=a\"b\n");
        SettingsStore store(file);
        QCOMPARE(readReceiptCounter(store), 41);
        // QVERIFY2 prints the store's error text if the write is refused.
        QVERIFY2(store.writeSetting(u"CompName"_s, u"Pokladna 2"_s), qPrintable(store.errorText()));
        std::optional<qint32> before;
        QVERIFY2(store.updateInteger(
                     {}, u"chksm"_s, [](std::optional<qint32> v) { return v.value_or(0) + 1; }, &before),
                 qPrintable(store.errorText()));
        QCOMPARE(before, 41);
        // The new key goes under the header and the counter changes in place; every other line,
        // the unreadable one and the odd quote included, is unchanged.
        QCOMPARE(readFile(file), QByteArray("; edited by hand\n[Software]\nKobrant\\CompName=Pokladna 2\n"
                                            "Kobrant\\Printer1\\Device=lp0\nKobrant\\Printer1\\Device lp1\n"
                                            "Kobrant\\chksm=42\n\n[Other]\nnote=a\"b\n"));
        // A new store on the file reads the updated counter.
        QCOMPARE(readReceiptCounter(SettingsStore(file)), 42);
    }

    // A write that cannot be completed (a full disk) leaves the old file
    // whole and says so.
    void failedWriteKeepsTheOldFile()
    {
        const QString file = path(u"full.ini"_s);
        {
            SettingsStore store(file);
            // Forty directory entries make the file larger than 1024 bytes, well over the 512-byte
            // limit set below.
            for (int i = 0; i < 40; ++i)
                QVERIFY(
                    store.writeText(u"Directories"_s, u"Dir"_s + QString::number(i), u"/srv/pub/Normy/"_s));
        }
        const QByteArray old = readFile(file);
        QVERIFY(old.size() > 1024);
        SettingsStore store(file);
        bool written = true;
        {
            // The limit holds only inside this block, so the writes after it have room again.
            const FileSizeLimit limit(512);
            written = store.writeSetting(u"CompName"_s, u"Pokladna"_s);
        }
        QVERIFY(!written);
        QVERIFY(!store.errorText().isEmpty());
        QCOMPARE(readFile(file), old);
        QVERIFY(QDir(m_dir.path()).entryList({u"full.ini.new*"_s}, QDir::Files).isEmpty()); // no leftovers
        // The same store object writes again once the limit is gone, so the failure left nothing
        // behind that blocks later writes.
        QVERIFY(store.writeSetting(u"CompName"_s, u"Pokladna"_s)); // room again
        QCOMPARE(store.readSetting(u"CompName"_s), u"Pokladna"_s);
    }

    // The file holds the built-in user's digest: no access for other users,
    // whatever the umask, and an old file readable by all is closed.
    void settingsFileIsPrivate_data()
    {
        QTest::addColumn<int>("mask");
        QTest::addColumn<bool>("existingOpenFile");
        QTest::addColumn<int>("mode");
        // The expected modes keep group access but never give any to others: 0660 with umask 022
        // gives 0640, and with 077 gives 0600.
        QTest::newRow("usual umask") << 022 << false << 0640;
        QTest::newRow("no umask") << 0 << false << 0660;
        QTest::newRow("strict umask") << 077 << false << 0600;
        // An existing file readable by everyone must lose that access when the store writes it.
        QTest::newRow("old file readable by all") << 022 << true << 0640;
    }
    void settingsFileIsPrivate()
    {
        QFETCH(int, mask);
        QFETCH(bool, existingOpenFile);
        QFETCH(int, mode);
        const QString file = path(u"private-"_s + QString::fromLatin1(QTest::currentDataTag()) + u".ini"_s);
        if (existingOpenFile) {
            writeFile(file, "[Software]\nKobrant\\CompName=x\n");
            // Opens the existing file to everyone before the store touches it.
            QVERIFY(::chmod(QFile::encodeName(file).constData(), 0644) == 0);
        }
        // The umask is set before the store is made and lasts until the end of the test.
        const UmaskScope scope{mode_t(mask)};
        SettingsStore store(file);
        QVERIFY(store.writeSetting(u"AdminDigest"_s, u"secret"_s));
        struct stat info;
        QVERIFY(::stat(QFile::encodeName(file).constData(), &info) == 0);
        // Only the permission bits are compared, not the file type bits.
        QCOMPARE(int(info.st_mode & 0777), mode);
    }

    void unwritableLocationFailsQuietly()
    {
        // A path under /proc, which cannot be created, so writes are refused.
        SettingsStore store(u"/proc/talirex/settings.ini"_s);
        QVERIFY(!store.writeSetting(u"CompName"_s, u"x"_s));
        // After the failed write nothing reads back, and the failure shows only in the return
        // values.
        QVERIFY(store.readSetting(u"CompName"_s).isEmpty());
    }
};

int main(int argc, char **argv)
{
    // Exactly four arguments after the program name, the first being --write, run the child writer
    // before any QCoreApplication exists; its exit code is the process's.
    if (argc == 5 && std::string(argv[1]) == "--write")
        return writeValuesInChild(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]),
                                  QByteArray(argv[4]).toInt());
    // In test mode a QCoreApplication must exist, since the concurrent test asks it for this
    // binary's path.
    QCoreApplication app(argc, argv);
    TestSettingsStore test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_settingsstore.moc"
