/*
 * Tests the built-in user stored as a single settings value. setBuiltInUser writes a salted digest
 * of the code and password, hasBuiltInUser tells whether a usable value is stored, and
 * isBuiltInUser checks a pair against it. The tests cover the empty state, exact matching, what
 * reaches the file, and malformed values. Each test or data row takes a fresh settings file from
 * freshSettings, so no state carries between them.
 */
#include "core/login/builtinuser.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace Talirex;
using namespace Qt::StringLiterals;

class TestBuiltInUser : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    int m_files = 0;
    // Numbers the files settings1.ini, settings2.ini and so on, so each call gets a new, empty
    // store.
    QString freshSettings() { return m_dir.filePath(u"settings%1.ini"_s.arg(++m_files)); }

private Q_SLOTS:
    void noneUntilSet()
    {
        SettingsStore store(freshSettings());
        QVERIFY(!hasBuiltInUser(store));
        // With nothing set, even an empty code and an empty password do not match.
        QVERIFY(!isBuiltInUser(store, {}, {}));
        QVERIFY(!isBuiltInUser(store, u"ADMIN"_s, u"heslo"_s));
        // An empty code or an empty password is refused, and nothing is stored.
        QVERIFY(!setBuiltInUser(store, {}, u"heslo"_s));
        QVERIFY(!setBuiltInUser(store, u"ADMIN"_s, {}));
        QVERIFY(!hasBuiltInUser(store));
    }

    void matchesOnlyTheExactPair_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("matches");
        QTest::newRow("exact") << u"Šéf01"_s << u"Tajné heslo"_s << true;
        QTest::newRow("code in other case") << u"šéf01"_s << u"Tajné heslo"_s << false;
        QTest::newRow("password in other case") << u"Šéf01"_s << u"tajné heslo"_s << false;
        QTest::newRow("first character of the code") << u"Š"_s << u"Tajné heslo"_s << false;
        QTest::newRow("password prefix") << u"Šéf01"_s << u"Tajné"_s << false;
        // The code and password joined together equal the real pair, so matching cannot work on
        // the joined text alone.
        QTest::newRow("moved boundary") << u"Šéf01T"_s << u"ajné heslo"_s << false;
    }
    void matchesOnlyTheExactPair()
    {
        QFETCH(QString, code);
        QFETCH(QString, password);
        QFETCH(bool, matches);
        SettingsStore store(freshSettings());
        QVERIFY(setBuiltInUser(store, u"Šéf01"_s, u"Tajné heslo"_s));
        QVERIFY(hasBuiltInUser(store));
        QCOMPARE(isBuiltInUser(store, code, password), matches);
    }

    void storesNoCredentials()
    {
        const QString path = freshSettings();
        SettingsStore store(path);
        QVERIFY(setBuiltInUser(store, u"ADMIN"_s, u"heslo123"_s));
        // Kept to compare against the value written by the second call with the same pair.
        const QString first = store.readSetting(BuiltInUser::SettingName);
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray content = file.readAll();
        // The file must hold neither the code nor the password as plain text.
        QVERIFY(!content.contains("ADMIN"));
        QVERIFY(!content.contains("heslo123"));

        // Setting the same pair again uses a new salt; a new pair replaces the old.
        QVERIFY(setBuiltInUser(store, u"ADMIN"_s, u"heslo123"_s));
        QVERIFY(store.readSetting(BuiltInUser::SettingName) != first);
        QVERIFY(setBuiltInUser(store, u"NOVY"_s, u"jine"_s));
        QVERIFY(!isBuiltInUser(store, u"ADMIN"_s, u"heslo123"_s));
        // A store opened fresh on the same path sees the new pair, so the change was written to
        // the file.
        QVERIFY(isBuiltInUser(SettingsStore(path), u"NOVY"_s, u"jine"_s));
    }

    void damagedValueMeansNoBuiltInUser_data()
    {
        // Rows follow the layout scheme$rounds$salt$digest, each broken in one place.
        QTest::addColumn<QString>("value");
        QTest::newRow("plain text") << u"ADMIN"_s;
        QTest::newRow("other scheme") << u"md5$1$c2FsdA==$AAAA"_s;
        QTest::newRow("rounds not a number") << u"pbkdf2-sha256$x$c2FsdA==$AAAA"_s;
        // 43 'A' characters and '=' make 44 base64 characters, which is 32 bytes, the length of a
        // SHA-256 digest. These two rows fail only on their round counts.
        QTest::newRow("absurd rounds") << u"pbkdf2-sha256$2000000000$c2FsdA==$"_s + QString(43, u'A') + u'=';
        QTest::newRow("rounds that stall the shell")
            << u"pbkdf2-sha256$10000000$c2FsdA==$"_s + QString(43, u'A') + u'=';
        QTest::newRow("short digest") << u"pbkdf2-sha256$1000$c2FsdA==$AAAA"_s;
    }
    void damagedValueMeansNoBuiltInUser()
    {
        QFETCH(QString, value);
        SettingsStore store(freshSettings());
        QVERIFY(store.writeSetting(BuiltInUser::SettingName, value));
        QVERIFY(!hasBuiltInUser(store));
        // A damaged value also makes every check fail, here with an empty password.
        QVERIFY(!isBuiltInUser(store, u"ADMIN"_s, {}));
    }
};

QTEST_GUILESS_MAIN(TestBuiltInUser)
#include "test_builtinuser.moc"
