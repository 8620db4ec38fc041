#include "core/settings/settingsstore.h"
#include "core/settings/workplacesettings.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>
#include <string>

using namespace Talirex;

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
        if (!store.WriteSetting(prefix + QString::number(i), QString::number(i)))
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
        QTest::newRow("unreadable values") << QByteArray(
            "[Software]\nKobrant\\DPHA=abc\nKobrant\\DPHB=abc\nKobrant\\DPHC=\n"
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
        QVERIFY(store.ReadWorkplaceName().isEmpty());
        QVERIFY(qAbs(readLastPeriodStart(store).secsTo(QDateTime::currentDateTime())) < 5);

        const StartupSettings startup = LoadStartupSettings(store);
        QVERIFY(startup.directories.isEmpty());
        QCOMPARE(startup.filePath(DirectoryRole::Normy, u"jidla.nrm"_qs), u"jidla.nrm"_qs);
    }

    void valuesKeepTheirTypes()
    {
        SettingsStore store(path(u"types.ini"_qs));
        QVERIFY(store.WriteWorkplaceName(u"U Zlatého tygra, s.r.o."_qs));
        QVERIFY(store.WriteSetting(u"DPHB"_qs, u"21,5"_qs));
        QVERIFY(store.WriteSetting(u"UseDPH"_qs, u"1"_qs));
        QVERIFY(store.writeInteger({}, u"chksm"_qs, 1234));
        QVERIFY(store.writeSwitch({}, u"AllowSysKey"_qs, true));
        QVERIFY(store.writeInteger({}, u"RemoteDisabled"_qs, 0x1FF));
        QVERIFY(writeLastRun(store, 46368.5));
        const QByteArray bytes("\x00\x01\xff@ByteArray(", 14);
        QVERIFY(store.writeBytes(u"Printer1"_qs, u"Data"_qs, bytes));
        QVERIFY(writeLastPeriodStart(store, QDateTime(QDate(2026, 12, 1), QTime(6, 0))));

        const SettingsStore again(path(u"types.ini"_qs)); // another program reading
        QCOMPARE(again.ReadWorkplaceName(), u"U Zlatého tygra, s.r.o."_qs);
        QCOMPARE(readVatRate(again, 2), 21.5f);
        QVERIFY(readUseVat(again));
        QCOMPARE(readReceiptCounter(again), 1234);
        QVERIFY(readAllowSystemKeys(again));
        QCOMPARE(readRemoteDisabled(again), quint8(0xFF));
        QCOMPARE(readLastRun(again), std::optional<double>(46368.5));
        QCOMPARE(again.readBytes(u"Printer1"_qs, u"Data"_qs), std::optional<QByteArray>(bytes));
        QCOMPARE(readLastPeriodStart(again), QDateTime(QDate(2026, 12, 1), QTime(6, 0)));
        QCOMPARE(again.ReadSetting(u"chksm"_qs), u"1234"_qs);
        QVERIFY(again.ReadSetting(u"LastRun"_qs).isEmpty()); // byte data is not text
    }

    void handEditedFile()
    {
        const QString file = path(u"hand.ini"_qs);
        writeFile(file, "[Software]\nKobrant\\DPHA=10,5\nKobrant\\chksm=17\n"
                        "Kobrant\\Directories\\Normy=/srv/pub/Normy/\n"
                        "Kobrant\\Directories\\Stoly=/srv/pub/Stoly\n");
        const SettingsStore store(file);
        QCOMPARE(readVatRate(store, 1), 10.5f);
        QCOMPARE(readReceiptCounter(store), 17);
        const StartupSettings startup = LoadStartupSettings(store);
        QCOMPARE(startup.filePath(DirectoryRole::Normy, u"jidla.nrm"_qs), u"/srv/pub/Normy/jidla.nrm"_qs);
        // A path stored without its separator is used as stored.
        QCOMPARE(startup.filePath(DirectoryRole::Stoly, u"12   .stl"_qs), u"/srv/pub/Stoly12   .stl"_qs);
        QVERIFY(startup.directoryPath(DirectoryRole::Opravy).isEmpty());
    }

    void sections()
    {
        SettingsStore store(path(u"sections.ini"_qs));
        NameValueList local;
        local.append(u"Normy"_qs, u"/data/Normy/"_qs);
        local.append(u"Stoly"_qs, u"/data/Stoly/"_qs);
        QVERIFY(store.WriteSettingsSection(u"Net\\Local\\Directories"_qs, local));
        QVERIFY(store.writeSwitch(u"Net\\Bar"_qs, u"Server"_qs, true));
        QVERIFY(store.WriteSettingsSection(u"Directories"_qs, local));

        NameValueList update;
        update.append(u"Stoly"_qs, u"/other/Stoly/"_qs);
        QVERIFY(store.WriteSettingsSection(u"Directories"_qs, update));

        const NameValueList dirs = store.ReadSettingsSection(u"Directories"_qs);
        QCOMPARE(dirs.size(), 2);
        QCOMPARE(dirs.value(u"normy"_qs), u"/data/Normy/"_qs); // names ignore case
        QCOMPARE(dirs.value(u"Stoly"_qs), u"/other/Stoly/"_qs);
        QCOMPARE(store.ReadSettingsSection(u"Net\\Local\\Directories"_qs).value(u"Stoly"_qs),
                 u"/data/Stoly/"_qs);

        QStringList computers = store.ListSettingsSections(u"Net"_qs);
        computers.sort();
        QCOMPARE(computers, QStringList({u"Bar"_qs, u"Local"_qs}));
        QVERIFY(store.ReadSettingsSection(u"Nastaveni"_qs).isEmpty());
        QVERIFY(store.ListSettingsSections(u"Missing"_qs).isEmpty());
    }

    void printerSlots()
    {
        SettingsStore store(path(u"printers.ini"_qs));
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
        QVERIFY(store.removeValue(u"Printer2"_qs, u"Used"_qs));
        QCOMPARE(readPrinterSlotValues(store, 2, read), PrinterSlotRead::Complete);
        QVERIFY(read.used);
        QVERIFY(store.removeValue(u"Printer2"_qs, u"Diacritic"_qs));
        PrinterSlotValues partial;
        partial.used = false;
        QCOMPARE(readPrinterSlotValues(store, 2, partial), PrinterSlotRead::Incomplete);
        QCOMPARE(partial.device, QByteArray("Kuchyne-EPSON"));
        QVERIFY(!partial.used && !partial.diacritic);
    }

    void receiptCounterUpdate()
    {
        SettingsStore store(path(u"counter.ini"_qs));
        std::optional<qint32> before;
        QVERIFY(store.updateInteger({}, u"chksm"_qs, [](std::optional<qint32> v) { return v.value_or(1) + 1; },
                                    &before));
        QVERIFY(!before);
        QVERIFY(store.updateInteger({}, u"chksm"_qs, [](std::optional<qint32> v) { return v.value_or(1) + 1; },
                                    &before));
        QCOMPARE(before, std::optional<qint32>(2));
        QCOMPARE(readReceiptCounter(store), 3);
    }

    void concurrentWritersLoseNothing()
    {
        const QString file = path(u"concurrent.ini"_qs);
        const int count = 60;
        QProcess child;
        child.start(QCoreApplication::applicationFilePath(),
                    {u"--write"_qs, file, u"Child"_qs, QString::number(count)});
        QVERIFY(child.waitForStarted());
        SettingsStore store(file);
        for (int i = 0; i < count; ++i)
            QVERIFY(store.WriteSetting(u"Parent"_qs + QString::number(i), QString::number(i)));
        QVERIFY(child.waitForFinished(60000));
        QCOMPARE(child.exitCode(), 0);

        const SettingsStore reader(file);
        for (int i = 0; i < count; ++i) {
            QCOMPARE(reader.ReadSetting(u"Parent"_qs + QString::number(i)), QString::number(i));
            QCOMPARE(reader.ReadSetting(u"Child"_qs + QString::number(i)), QString::number(i));
        }
    }

    void unwritableLocationFailsQuietly()
    {
        SettingsStore store(u"/proc/talirex/settings.ini"_qs);
        QVERIFY(!store.WriteSetting(u"CompName"_qs, u"x"_qs));
        QVERIFY(store.ReadSetting(u"CompName"_qs).isEmpty());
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

