/*
 * Tests the startup settings: how the local directory list under Net\Local becomes the top-level
 * Directories list in force, and how the stored last-run time reveals a clock that went back. Each
 * test opens its own settings file, named by an increasing counter, so no test sees another's
 * content.
 */
#include "core/settings/shellsettings.h"
#include "core/settings/workplacesettings.h"
#include "core/text/datetimeformat.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace Talirex;
using namespace Qt::StringLiterals;

class TestShellSettings : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    int m_files = 0;
    // Each call bumps the counter, giving settings1.ini, settings2.ini and so on in the one
    // temporary folder.
    QString freshSettings() { return m_dir.filePath(u"settings%1.ini"_s.arg(++m_files)); }

    static NameValueList list(const QString &normsFolder, const QString &tablesFolder)
    {
        NameValueList l;
        l.append(u"Normy"_s, normsFolder);
        l.append(u"Stoly"_s, tablesFolder);
        return l;
    }

private Q_SLOTS:
    void localListBecomesTheListInForce()
    {
        SettingsStore store(freshSettings());
        store.writeSettingsSection(u"Directories"_s, list(u"/tmp/remote/Normy/"_s, u"/tmp/remote/Stoly/"_s));
        store.writeSettingsSection(u"Net\\Local\\Directories"_s, list(u"/srv/Normy/"_s, u"/srv/Stoly/"_s));
        store.writeSettingsSection(u"Net\\PC2\\Directories"_s,
                                   list(u"/mnt/pc2/Normy/"_s, u"/mnt/pc2/Stoly/"_s));
        // The Local list replaces the remote list in force, and the computers read back as Local
        // and PC2 in that order.
        QVERIFY(activateLocalDirectories(store));
        const StartupSettings settings = loadStartupSettings(store);
        QCOMPARE(settings.directoryPath(u"Normy"_s), u"/srv/Normy/"_s);
        QCOMPARE(settings.directoryPath(u"Stoly"_s), u"/srv/Stoly/"_s);
        QCOMPARE(readComputers(store), (QStringList{u"Local"_s, u"PC2"_s}));
    }

    void missingLocalIsMadeFromTheListInForce()
    {
        SettingsStore store(freshSettings());
        store.writeSettingsSection(u"Directories"_s, list(u"/data/Normy/"_s, u"/data/Stoly/"_s));
        // With no Local section, activation copies the list in force into Net\Local\Directories.
        QVERIFY(activateLocalDirectories(store));
        QCOMPARE(store.readSettingsSection(u"Net\\Local\\Directories"_s).value(u"Stoly"_s),
                 u"/data/Stoly/"_s);
        QCOMPARE(loadStartupSettings(store).directoryPath(u"Normy"_s), u"/data/Normy/"_s);
        QCOMPARE(readComputers(store), QStringList{u"Local"_s});
    }

    void clockCheck_data()
    {
        QTest::addColumn<QByteArray>("stored"); // empty: no value
        QTest::addColumn<int>("lastRunOffsetSeconds");
        QTest::addColumn<bool>("wentBack");
        // "date" stores now plus the offset as the last run; other non-empty bytes are written
        // raw; empty leaves no value.
        QTest::newRow("never ran") << QByteArray() << 0 << false;
        QTest::newRow("ran yesterday") << QByteArray("date") << -86400 << false;
        // A last run a day ahead of now means the clock went back; an unreadable value does not.
        QTest::newRow("last run lies a day ahead") << QByteArray("date") << 86400 << true;
        QTest::newRow("unreadable value") << QByteArray("xyz") << 0 << false;
    }
    void clockCheck()
    {
        QFETCH(QByteArray, stored);
        QFETCH(int, lastRunOffsetSeconds);
        QFETCH(bool, wentBack);
        SettingsStore store(freshSettings());
        const QDateTime now(QDate(2026, 3, 14), QTime(10, 0));
        if (stored == "date")
            QVERIFY(writeLastRunTime(store, now.addSecs(lastRunOffsetSeconds)));
        else if (!stored.isEmpty())
            QVERIFY(store.writeBytes({}, u"LastRun"_s, stored));
        QCOMPARE(clockWentBack(store, now), wentBack);
        // After the start the stored time is now, so the next start is quiet.
        QVERIFY(writeLastRunTime(store, now));
        QVERIFY(!clockWentBack(store, now));
        // The last run is stored as a double, and converting it back gives exactly the same time.
        QCOMPARE(dateTimeFromDouble(*readLastRun(store)), now);
    }
};

QTEST_GUILESS_MAIN(TestShellSettings)
#include "test_shellsettings.moc"
