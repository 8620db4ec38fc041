#include "core/settings/settingsstore.h"
#include "core/settings/workplacesettings.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <string>

using namespace Talirex;
using namespace Qt::StringLiterals;

namespace {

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

} // namespace

class TestSettingsStore : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QString path(const QString &name) const { return m_dir.filePath(name); }

private Q_SLOTS:
    void badFilesReadAsDefaults_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("missing") << QByteArray();
        QTest::newRow("empty") << QByteArray("");
        QTest::newRow("binary garbage") << QByteArray("\x00\xff\xfe[[[=\n\x01\x02", 12);
        QTest::newRow("broken ini") << QByteArray("[Software\nKobrant\\DPHB\n=\n[=]=]\n");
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

        QCOMPARE(readVatRate(store, 1), 5.0f);
        QCOMPARE(readVatRate(store, 2), 22.0f);
        QCOMPARE(readVatRate(store, 3), 99.0f);
        QVERIFY(!readUseVat(store));
        QCOMPARE(readReceiptCounter(store), 1);
        QVERIFY(!readAllowSystemKeys(store));
        QCOMPARE(readRemoteDisabled(store), quint8(0));
        QVERIFY(store.readWorkplaceName().isEmpty());
        QVERIFY(qAbs(readLastPeriodStart(store).secsTo(QDateTime::currentDateTime())) < 5);

        const StartupSettings startup = loadStartupSettings(store);
        QVERIFY(startup.directories.isEmpty());
        QCOMPARE(startup.filePath(DirectoryRole::Normy, u"jidla.nrm"_s), u"jidla.nrm"_s);
    }

    void valuesKeepTheirTypes()
    {
        SettingsStore store(path(u"types.ini"_s));
        QVERIFY(store.writeWorkplaceName(u"U Zlatého tygra, s.r.o."_s));
        QVERIFY(store.writeSetting(u"DPHB"_s, u"21,5"_s));
        QVERIFY(store.writeSetting(u"UseDPH"_s, u"1"_s));
        QVERIFY(store.writeInteger({}, u"chksm"_s, 1234));
        QVERIFY(store.writeSwitch({}, u"AllowSysKey"_s, true));
        QVERIFY(store.writeInteger({}, u"RemoteDisabled"_s, 0x1FF));
        QVERIFY(writeLastRun(store, 46368.5));
        const QByteArray bytes("\x00\x01\xff@ByteArray(", 14);
        QVERIFY(store.writeBytes(u"Printer1"_s, u"Data"_s, bytes));
        QVERIFY(writeLastPeriodStart(store, QDateTime(QDate(2026, 12, 1), QTime(6, 0))));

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
        QCOMPARE(again.readSetting(u"chksm"_s), u"1234"_s);
        QVERIFY(again.readSetting(u"LastRun"_s).isEmpty()); // byte data is not text
    }

    void handEditedFile()
    {
        const QString file = path(u"hand.ini"_s);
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
        QVERIFY(startup.directoryPath(DirectoryRole::Opravy).isEmpty());
    }

    void sections()
    {
        SettingsStore store(path(u"sections.ini"_s));
        NameValueList local;
        local.append(u"Normy"_s, u"/data/Normy/"_s);
        local.append(u"Stoly"_s, u"/data/Stoly/"_s);
        QVERIFY(store.writeSettingsSection(u"Net\\Local\\Directories"_s, local));
        QVERIFY(store.writeSwitch(u"Net\\Bar"_s, u"Server"_s, true));
        QVERIFY(store.writeSettingsSection(u"Directories"_s, local));

        NameValueList update;
        update.append(u"Stoly"_s, u"/other/Stoly/"_s);
        QVERIFY(store.writeSettingsSection(u"Directories"_s, update));

        const NameValueList dirs = store.readSettingsSection(u"Directories"_s);
        QCOMPARE(dirs.size(), 2);
        QCOMPARE(dirs.value(u"normy"_s), u"/data/Normy/"_s); // names ignore case
        QCOMPARE(dirs.value(u"Stoly"_s), u"/other/Stoly/"_s);
        QCOMPARE(store.readSettingsSection(u"Net\\Local\\Directories"_s).value(u"Stoly"_s),
                 u"/data/Stoly/"_s);

        QStringList computers = store.listSettingsSections(u"Net"_s);
        computers.sort();
        QCOMPARE(computers, QStringList({u"Bar"_s, u"Local"_s}));
        QVERIFY(store.readSettingsSection(u"Nastaveni"_s).isEmpty());
        QVERIFY(store.listSettingsSections(u"Missing"_s).isEmpty());
    }

    void printerSlots()
    {
        SettingsStore store(path(u"printers.ini"_s));
        PrinterSlotValues values;
        values.diacritic = true;
        values.used = false;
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
        QCOMPARE(read.data.size(), 156);
        QVERIFY(read.diacritic && !read.used);

        // A slot without "Used" is in use; one without "Diacritic" stops there.
        QVERIFY(store.removeValue(u"Printer2"_s, u"Used"_s));
        QCOMPARE(readPrinterSlotValues(store, 2, read), PrinterSlotRead::Complete);
        QVERIFY(read.used);
        QVERIFY(store.removeValue(u"Printer2"_s, u"Diacritic"_s));
        PrinterSlotValues partial;
        partial.used = false;
        QCOMPARE(readPrinterSlotValues(store, 2, partial), PrinterSlotRead::Incomplete);
        QCOMPARE(partial.device, QByteArray("Kuchyne-EPSON"));
        QVERIFY(!partial.used && !partial.diacritic);
    }

    void receiptCounterUpdate()
    {
        SettingsStore store(path(u"counter.ini"_s));
        std::optional<qint32> before;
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
        child.start(QCoreApplication::applicationFilePath(),
                    {u"--write"_s, file, u"Child"_s, QString::number(count)});
        QVERIFY(child.waitForStarted());
        SettingsStore store(file);
        for (int i = 0; i < count; ++i)
            QVERIFY(store.writeSetting(u"Parent"_s + QString::number(i), QString::number(i)));
        QVERIFY(child.waitForFinished(60000));
        QCOMPARE(child.exitCode(), 0);

        const SettingsStore reader(file);
        for (int i = 0; i < count; ++i) {
            QCOMPARE(reader.readSetting(u"Parent"_s + QString::number(i)), QString::number(i));
            QCOMPARE(reader.readSetting(u"Child"_s + QString::number(i)), QString::number(i));
        }
    }

    void unwritableLocationFailsQuietly()
    {
        SettingsStore store(u"/proc/talirex/settings.ini"_s);
        QVERIFY(!store.writeSetting(u"CompName"_s, u"x"_s));
        QVERIFY(store.readSetting(u"CompName"_s).isEmpty());
    }
};

int main(int argc, char **argv)
{
    if (argc == 5 && std::string(argv[1]) == "--write")
        return writeValuesInChild(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]),
                                  QByteArray(argv[4]).toInt());
    QCoreApplication app(argc, argv);
    TestSettingsStore test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_settingsstore.moc"
