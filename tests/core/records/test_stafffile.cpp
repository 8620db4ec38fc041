/*
 * Tests the staff file. scramble and unscramble hide each password under the employee's name as
 * key, and staffRecordBytes and readStaffRecords write and read one record. StaffList keeps
 * employees by code, and loadStaff and saveStaff move a whole list to and from a file. A save
 * keeps the previous file as a .bkp backup, gives others no access to either file, and fails while
 * another handle reads the file.
 */
#include "core/records/stafffile.h"
#include "core/text/cp1250.h"
#include "support/recordfiletest.h"

#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

using namespace Talirex;
using namespace Qt::StringLiterals;

namespace {

// The birth number defaults to ten zero digits, the ten characters the record holds.
Employee person(QChar code, const QString &name, const QString &password, quint16 rights = 0,
                const QString &rc = u"0000000000"_s)
{
    Employee p;
    p.code = code;
    p.name = name;
    p.password = password;
    p.rights = rights;
    p.birthNumber = rc;
    return p;
}

StaffList listOf(const QList<Employee> &people)
{
    StaffList list;
    for (const Employee &p : people)
        list.put(p);
    return list;
}

} // namespace

class TestStaffFile : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QString path(const QString &name) const { return m_dir.filePath(name); }

private Q_SLOTS:
    void init() { removeFilesIn(m_dir.path()); }

    // Stored staff files depend on the generator: these bytes must never change.
    void scrambleIsFixed()
    {
        // The key is the name in CP1250 bytes.
        QCOMPARE(scramble(toCp1250(u"Novák"), "heslo").toHex(), QByteArray("e3a1ccbeb0"));
        QCOMPARE(scramble({}, "abc").toHex(), QByteArray("a34ba2"));
    }

    void scrambleRoundTrips_data()
    {
        QTest::addColumn<QByteArray>("key");
        QTest::addColumn<QByteArray>("text");
        QTest::newRow("empty key") << QByteArray() << QByteArray("tajne heslo");
        QTest::newRow("empty text") << QByteArray("Jana") << QByteArray();
        // Text holding all 256 byte values shows no byte is lost or merged in the round trip.
        QTest::newRow("every byte value") << toCp1250(u"Řehoř Žák") << [] {
            QByteArray all;
            for (int b = 0; b < 256; ++b)
                all.append(char(b));
            return all;
        }();
    }
    void scrambleRoundTrips()
    {
        QFETCH(QByteArray, key);
        QFETCH(QByteArray, text);
        const QByteArray scrambled = scramble(key, text);
        // One byte comes out for each byte in.
        QCOMPARE(scrambled.size(), text.size());
        // Only texts longer than four bytes are required to change.
        if (text.size() > 4)
            QVERIFY(scrambled != text);
        QCOMPARE(unscramble(key, scrambled), text);
        QCOMPARE(scramble(key, text), scrambled); // depends on nothing but key and text
    }

    void namesGiveDifferentBytes()
    {
        const QByteArray password("heslo123");
        const QByteArray underJana = scramble("Jana", password);
        const QByteArray underPetr = scramble("Petr", password);
        QVERIFY(underJana != underPetr);
        QVERIFY(unscramble("Petr", underJana) != password); // a wrong name fails the login
        // An empty key and a single zero byte give different results, so the key's length counts
        // as well as its bytes.
        QVERIFY(scramble({}, password) != scramble(QByteArray(1, '\0'), password));
    }

    void rightsText_data()
    {
        QTest::addColumn<int>("rights");
        QTest::addColumn<QString>("text");
        // Each set bit adds its letter in the fixed order PJTSVZMU, and the text always ends in a
        // space.
        QTest::newRow("none") << 0 << u" "_s;
        QTest::newRow("P, T, U") << (Right::P | Right::T | Right::U) << u"PTU "_s;
        QTest::newRow("all eight") << 255 << u"PJTSVZMU "_s;
        // Bits above the eighth show as underscores.
        QTest::newRow("built-in user") << 65535 << u"PJTSVZMU________ "_s;
    }
    void rightsText()
    {
        QFETCH(int, rights);
        QFETCH(QString, text);
        QCOMPARE(Talirex::rightsText(quint16(rights)), text);
    }

    void recordLayout()
    {
        const Employee jana = person(u'A', u"Jana"_s, u"ab"_s, 255, u"123"_s);
        const QByteArray scrambled = scramble("Jana", "ab");
        // The record holds the name's length byte and bytes, and the birth number padded with zero
        // bytes to ten. Then come the code, one zero byte, the scrambled password's length byte
        // and bytes, the rights low byte first, and three zero bytes.
        const QByteArray expected = QByteArray::fromHex("04") + "Jana" + QByteArray("123\0\0\0\0\0\0\0", 10)
                                    + "A" + QByteArray(1, '\0') + QByteArray::fromHex("02") + scrambled
                                    + QByteArray::fromHex("FF00 000000");
        QCOMPARE(staffRecordBytes(jana).toHex(' '), expected.toHex(' '));
    }

    void recordsRoundTrip_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("storedName");
        QTest::newRow("empty name") << QString() << QString();
        QTest::newRow("Czech name") << u"Řehoř Žák"_s << u"Řehoř Žák"_s;
        const QString name255 = QString(255, u'ž');
        // ž is one byte in CP1250, so 255 of them just fit the length byte.
        QTest::newRow("255 bytes") << name255 << name255;
        // The password must be keyed with the name as stored, or it would
        // never unscramble again.
        QTest::newRow("300 bytes, cut") << QString(300, u'x') << QString(255, u'x');
    }
    void recordsRoundTrip()
    {
        QFETCH(QString, name);
        QFETCH(QString, storedName);
        const Employee p = person(u'7', name, u"Heslo čtyři"_s, 0x1234, u"8001011234"_s);
        const QByteArray bytes = staffRecordBytes(p);
        // Two copies back to back show that each record's length comes from the record itself.
        const RecordsRead<Employee> read = readBytes(bytes + bytes, readStaffRecords);
        QVERIFY(read.isWhole());
        QCOMPARE(read.records.size(), 2);
        const Employee &back = read.records[0];
        QCOMPARE(back.name, storedName);
        QCOMPARE(back.password, p.password);
        QCOMPARE(back.birthNumber, p.birthNumber);
        QCOMPARE(back.code, QChar(u'7'));
        QCOMPARE(back.rights, quint16(0x1234));
        // Writing the record read back gives the same bytes again.
        QCOMPARE(staffRecordBytes(back), bytes);
    }

    void birthNumberTakenAsItIs()
    {
        // A NUL inside the birth number is kept as it is.
        const Employee p = person(u'B', u"Bob"_s, {}, 0, u"12"_s + QChar(0) + u"4"_s);
        const RecordsRead<Employee> read = readBytes(staffRecordBytes(p), readStaffRecords);
        // The short number comes back padded with NUL characters to ten.
        QCOMPARE(read.records.value(0).birthNumber, u"12"_s + QChar(0) + u"4"_s + QString(6, QChar(0)));
        QCOMPARE(staffRecordBytes(read.records.value(0)), staffRecordBytes(p));
    }

    // Codes match regardless of case, so the later A replaces a.
    void laterDuplicateCodeWins()
    {
        const QString file = path(u"personal.nrm"_s);
        writeFile(file, staffRecordBytes(person(u'a', u"První"_s, u"1"_s))
                            + staffRecordBytes(person(u'B', u"Bedřich"_s, u"2"_s))
                            + staffRecordBytes(person(u'A', u"Druhý"_s, u"3"_s)));
        StaffList staff;
        QVERIFY(loadStaff(file, staff));
        QCOMPARE(staff.size(), 2);
        // Looked up as a, the entry holds the later record's name.
        QCOMPARE(staff.find(u'a')->name, u"Druhý"_s);
        QCOMPARE(staff.find(u'A')->password, u"3"_s);
        QCOMPARE(staff.all().at(0).name, u"Druhý"_s); // in the place of the first
        QVERIFY(!staff.find(u'C'));
        // Removal also ignores case.
        QVERIFY(staff.remove(u'b'));
        QCOMPARE(staff.size(), 1);
    }

    void loadingOddFiles()
    {
        const QString file = path(u"personal.nrm"_s);
        StaffList staff;
        staff.put(person(u'X', u"Zbytek"_s, {}));
        // A missing file makes loadStaff return false and still empties the list it was given.
        QVERIFY(!loadStaff(file, staff)); // missing
        QVERIFY(staff.isEmpty());

        writeFile(file, {});
        // An empty file loads as a success with no staff.
        QVERIFY(loadStaff(file, staff));
        QVERIFY(staff.isEmpty());

        const QByteArray first = staffRecordBytes(person(u'A', u"Anna"_s, u"x"_s));
        const QByteArray second = staffRecordBytes(person(u'B', u"Bára"_s, u"y"_s));
        // Each cut of the second record, from one byte up to one short of whole, keeps the first
        // record, still loads as a success, and reports damage where the second record begins.
        for (qsizetype cut = 1; cut < second.size(); ++cut) {
            writeFile(file, first + second.left(cut));
            QVERIFY(loadStaff(file, staff));
            QCOMPARE(staff.size(), 1);
            const RecordsRead<Employee> read = readBytes(first + second.left(cut), readStaffRecords);
            QCOMPARE(read.damagedAt, qint64(first.size()));
        }
    }

    void saveKeepsThePreviousFile()
    {
        const QString file = path(u"personal.nrm"_s);
        writeFile(path(u"personal.bkp"_s), "older backup");
        const QByteArray previous = staffRecordBytes(person(u'Z', u"Starý"_s, u"old"_s));
        writeFile(file, previous);

        const StaffList three = listOf({person(u'A', u"Anna"_s, u"a"_s, 255), person(u'B', u"Bára"_s, u"b"_s),
                                        person(u'C', QString(), u"c"_s)});
        QVERIFY(saveStaff(three, file));
        // The backup now holds the replaced file's bytes, not the older backup.
        QCOMPARE(fileContent(path(u"personal.bkp"_s)), previous);
        StaffList loaded;
        QVERIFY(loadStaff(file, loaded));
        QCOMPARE(loaded.size(), 3);
        // An employee with an empty name keeps a password that unscrambles.
        QCOMPARE(loaded.find(u'C')->password, u"c"_s);
        QCOMPARE(readBytes(fileContent(file), readStaffRecords).records.size(), 3);
        // No temporary .new file is left after the save.
        QVERIFY(!QFile::exists(path(u"personal.new"_s)));
    }

    // Anyone who can read the file can unscramble the passwords: neither the
    // file nor its backup is readable by users outside the owner's group,
    // also when the old file was.
    void savedFilesArePrivate_data()
    {
        QTest::addColumn<int>("umask");
        QTest::addColumn<int>("mode");
        QTest::newRow("usual umask") << 022 << 0640;
        QTest::newRow("no umask") << 0 << 0660;
        QTest::newRow("strict umask") << 077 << 0600;
    }
    void savedFilesArePrivate()
    {
        QFETCH(int, umask);
        QFETCH(int, mode);
        const QString file = path(u"personal.nrm"_s);
        // info starts zeroed, so a failed stat reads as mode 0 and fails the checks.
        const auto modeOf = [](const QString &name) {
            struct stat info {
            };
            ::stat(QFile::encodeName(name).constData(), &info);
            return int(info.st_mode & 0777);
        };
        // The umask is restored before any check, so a failing QVERIFY cannot leave it changed for
        // later tests.
        const mode_t old = ::umask(mode_t(umask));
        const bool created = saveStaff(listOf({person(u'A', u"Anna"_s, u"a"_s)}), file);
        const int createdMode = modeOf(file);
        ::chmod(QFile::encodeName(file).constData(), 0644); // as saved before
        // Saving over a file that everyone may read still ends with the private mode.
        const bool saved = saveStaff(listOf({person(u'B', u"Bára"_s, u"b"_s)}), file);
        ::umask(old);
        QVERIFY(created && saved);
        // The expected mode is 0660 under the umask: 022 gives 0640, 077 gives 0600.
        QCOMPARE(createdMode, mode);
        QCOMPARE(modeOf(file), mode);
        // The backup grants others nothing.
        QCOMPARE(modeOf(path(u"personal.bkp"_s)) & 07, 0);
    }

    void saveIsRefusedWhileTheFileIsRead()
    {
        const QString file = path(u"personal.nrm"_s);
        QVERIFY(saveStaff(listOf({person(u'A', u"Anna"_s, u"a"_s)}), file));
        const QByteArray before = fileContent(file);
        SharedFile reader(file);
        // While this reader holds the file, saveStaff returns false and the content stays as it
        // was.
        QCOMPARE(reader.open(FileAccess::Read, FileSharing::OthersMayOnlyRead), OpenOutcome::Opened);
        QVERIFY(!saveStaff(listOf({person(u'B', u"Bára"_s, u"b"_s)}), file));
        QCOMPARE(fileContent(file), before);
    }

    void splitEntry()
    {
        const NameValueList fields
            = splitStaffEntry(person(u'A', u"Anna"_s, u"tajné"_s, 12, u"7001011234"_s));
        // Names come in this fixed order, and value lookups ignore case, so rights finds Rights.
        QCOMPARE(fields.names(), (QStringList{u"Jmeno"_s, u"RC"_s, u"Rights"_s, u"Password"_s}));
        QCOMPARE(fields.value(u"rights"_s), u"12"_s);
        // The password is given unscrambled.
        QCOMPARE(fields.value(u"Password"_s), u"tajné"_s);
        QCOMPARE(fields.value(u"RC"_s), u"7001011234"_s);
    }
};

QTEST_GUILESS_MAIN(TestStaffFile)
#include "test_stafffile.moc"
