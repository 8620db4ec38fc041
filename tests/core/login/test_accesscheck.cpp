/*
 * Tests verifyAccess, which checks a code and password against a staff file and a built-in user.
 * initTestCase writes a settings file into a temporary directory and points the Normy directory at
 * a folder. It saves three staff records there and sets the built-in user. The verify rows cover
 * which part of the code counts, case rules, passwords and required rights. The last test removes
 * the staff file from reach.
 */
#include "core/login/accesscheck.h"
#include "core/login/builtinuser.h"
#include "core/records/stafffile.h"
#include "core/settings/workplacesettings.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

using namespace Talirex;
using namespace Qt::StringLiterals;

class TestAccessCheck : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Shared by all tests. It is created once in initTestCase, so a test that changes a setting
    // must restore it.
    std::unique_ptr<SettingsStore> m_store;

    // The trailing slash is part of the stored folder. verifyAccess finds personal.nrm through
    // this entry, which onlyBuiltInUserWithoutStaffFile relies on.
    void pointNormsAt(const QString &folder)
    {
        NameValueList directories;
        directories.append(DirectoryRole::Normy, folder + u'/');
        QVERIFY(m_store->writeSettingsSection(u"Directories"_s, directories));
    }

private Q_SLOTS:
    void initTestCase()
    {
        m_store = std::make_unique<SettingsStore>(m_dir.filePath(u"settings.ini"_s));
        QVERIFY(QDir(m_dir.path()).mkpath(u"Normy"_s));
        pointNormsAt(m_dir.filePath(u"Normy"_s));
        StaffList staff;
        // Each record holds a name, a number, a code letter, a password and rights. These rights
        // are 4 + 8 = 12.
        staff.put({u"Anna Nováková"_s, u"7501011234"_s, u'A', u"Heslo"_s, Right::S | Right::T});
        staff.put({u"Bohouš"_s, u"8002029999"_s, u'B', u"b"_s, Right::V | Right::P});
        // A code letter outside ASCII with no rights, used to check case folding beyond ASCII.
        staff.put({u"Čeněk"_s, u"8002029999"_s, u'Č', u"č"_s, 0});
        QVERIFY(saveStaff(staff, m_dir.filePath(u"Normy/personal.nrm"_s)));
        QVERIFY(setBuiltInUser(*m_store, u"SPRAVA"_s, u"tajne heslo"_s));
    }

    void verify_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("password");
        QTest::addColumn<int>("required");
        // An empty expected name means refused, and a refused result must also report rights 0.
        QTest::addColumn<QString>("name"); // empty: refused
        QTest::addColumn<int>("rights");
        const QString anna = u"Anna Nováková"_s;
        QTest::newRow("code and password") << u"A"_s << u"Heslo"_s << 0 << anna << 12;
        QTest::newRow("only the first character counts") << u"AB"_s << u"Heslo"_s << 0 << anna << 12;
        // Staff codes match without regard to case, including letters outside ASCII as in the next
        // row.
        QTest::newRow("code in lower case") << u"a"_s << u"Heslo"_s << 0 << anna << 12;
        QTest::newRow("Czech code in lower case") << u"č"_s << u"č"_s << 0 << u"Čeněk"_s << 0;
        QTest::newRow("password in other case") << u"A"_s << u"heslo"_s << 0 << QString() << 0;
        QTest::newRow("password with a blank") << u"A"_s << u"Heslo "_s << 0 << QString() << 0;
        QTest::newRow("unknown code") << u"X"_s << u"Heslo"_s << 0 << QString() << 0;
        QTest::newRow("empty code") << QString() << QString() << 0 << QString() << 0;
        // 8 is among the held 12, so access is granted. The next row adds 16, which is not held,
        // and access is refused.
        QTest::newRow("has the required right") << u"A"_s << u"Heslo"_s << 8 << anna << 12;
        QTest::newRow("lacks a required right") << u"A"_s << u"Heslo"_s << 8 + 16 << QString() << 0;
        // The built-in user passes even when every right is required, and gets all rights and a
        // fixed name.
        QTest::newRow("built-in user")
            << u"SPRAVA"_s << u"tajne heslo"_s << 0xFFFF << u"Univerzální uživatel"_s << 65535;
        // Unlike staff codes, the built-in code must match in case.
        QTest::newRow("built-in code in other case")
            << u"sprava"_s << u"tajne heslo"_s << 0 << QString() << 0;
        // A code starting with an employee's letter is that employee, whatever follows.
        QTest::newRow("built-in code with staff password")
            << u"BSPRAVA"_s << u"b"_s << 0 << u"Bohouš"_s << int(Right::V | Right::P);
    }
    void verify()
    {
        QFETCH(QString, code);
        QFETCH(QString, password);
        QFETCH(int, required);
        QFETCH(QString, name);
        QFETCH(int, rights);
        const AccessResult result = verifyAccess(code, password, quint16(required), *m_store);
        QCOMPARE(result.granted, !name.isEmpty());
        QCOMPARE(result.name, name);
        QCOMPARE(int(result.rights), rights);
    }

    void onlyBuiltInUserWithoutStaffFile()
    {
        pointNormsAt(m_dir.filePath(u"missing"_s));
        // Without the staff file, staff codes are refused but the built-in user still works.
        QVERIFY(!verifyAccess(u"A"_s, u"Heslo"_s, 0, *m_store).granted);
        QVERIFY(verifyAccess(u"SPRAVA"_s, u"tajne heslo"_s, 0, *m_store).granted);
        // The directory is restored because m_store is shared.
        pointNormsAt(m_dir.filePath(u"Normy"_s));
    }
};

QTEST_GUILESS_MAIN(TestAccessCheck)
#include "test_accesscheck.moc"
