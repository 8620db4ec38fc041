#include "core/text/cp1250.h"
#include "core/records/stafffile.h"

#include "recordfiletest.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace Talirex;

namespace {

Personal person(QChar code, const QString &name, const QString &password, quint16 rights = 0,
                const QString &rc = u"0000000000"_qs)
{
    Personal p;
    p.code = code;
    p.name = name;
    p.password = password;
    p.rights = rights;
    p.rc = rc;
    return p;
}

StaffList listOf(const QList<Personal> &people)
{
    StaffList list;
    for (const Personal &p : people)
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
        QCOMPARE(Scramble(toCp1250(u"Novák"), "heslo").toHex(), QByteArray("e3a1ccbeb0"));
        QCOMPARE(Scramble({}, "abc").toHex(), QByteArray("a34ba2"));
    }

    void scrambleRoundTrips_data()
    {
        QTest::addColumn<QByteArray>("key");
        QTest::addColumn<QByteArray>("text");
        QTest::newRow("empty key") << QByteArray() << QByteArray("tajne heslo");
        QTest::newRow("empty text") << QByteArray("Jana") << QByteArray();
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
        const QByteArray scrambled = Scramble(key, text);
        QCOMPARE(scrambled.size(), text.size());
        if (text.size() > 4)
            QVERIFY(scrambled != text);
        QCOMPARE(Unscramble(key, scrambled), text);
        QCOMPARE(Scramble(key, text), scrambled); // depends on nothing but key and text
    }

    void namesGiveDifferentBytes()
    {
        const QByteArray password("heslo123");
        const QByteArray underJana = Scramble("Jana", password);
        const QByteArray underPetr = Scramble("Petr", password);
        QVERIFY(underJana != underPetr);
        QVERIFY(Unscramble("Petr", underJana) != password); // a wrong name fails the login
        QVERIFY(Scramble({}, password) != Scramble(QByteArray(1, '\0'), password));
    }

    void rightsText_data()
    {
        QTest::addColumn<int>("rights");
        QTest::addColumn<QString>("text");
        QTest::newRow("none") << 0 << u" "_qs;
        QTest::newRow("P, T, U") << (Right::P | Right::T | Right::U) << u"PTU "_qs;
        QTest::newRow("all eight") << 255 << u"PJTSVZMU "_qs;
        QTest::newRow("built-in user") << 65535 << u"PJTSVZMU________ "_qs;
    }
    void rightsText()
    {
        QFETCH(int, rights);
        QFETCH(QString, text);
        QCOMPARE(RightsText(quint16(rights)), text);
    }

    void recordLayout()
    {
        const Personal jana = person(u'A', u"Jana"_qs, u"ab"_qs, 255, u"123"_qs);
        const QByteArray scrambled = Scramble("Jana", "ab");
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
        QTest::newRow("Czech name") << u"Řehoř Žák"_qs << u"Řehoř Žák"_qs;
        const QString name255 = QString(255, u'ž');
        QTest::newRow("255 bytes") << name255 << name255;
        // The password must be keyed with the name as stored, or it would
        // never unscramble again.
        QTest::newRow("300 bytes, cut") << QString(300, u'x') << QString(255, u'x');
    }
    void recordsRoundTrip()
    {
        QFETCH(QString, name);
        QFETCH(QString, storedName);
        const Personal p = person(u'7', name, u"Heslo čtyři"_qs, 0x1234, u"8001011234"_qs);
        const QByteArray bytes = staffRecordBytes(p);
        const RecordsRead<Personal> read = readBytes(bytes + bytes, readStaffRecords);
        QVERIFY(read.isWhole());
        QCOMPARE(read.records.size(), 2);
        const Personal &back = read.records[0];
        QCOMPARE(back.name, storedName);
        QCOMPARE(back.password, p.password);
        QCOMPARE(back.rc, p.rc);
        QCOMPARE(back.code, QChar(u'7'));
        QCOMPARE(back.rights, quint16(0x1234));
        QCOMPARE(staffRecordBytes(back), bytes);
    }

    void birthNumberTakenAsItIs()
    {
        const Personal p = person(u'B', u"Bob"_qs, {}, 0, u"12"_qs + QChar(0) + u"4"_qs);
        const RecordsRead<Personal> read = readBytes(staffRecordBytes(p), readStaffRecords);
        QCOMPARE(read.records.value(0).rc, u"12"_qs + QChar(0) + u"4"_qs + QString(6, QChar(0)));
        QCOMPARE(staffRecordBytes(read.records.value(0)), staffRecordBytes(p));
    }

    void laterDuplicateCodeWins()
    {
        const QString file = path(u"personal.nrm"_qs);
        writeFile(file, staffRecordBytes(person(u'a', u"První"_qs, u"1"_qs))
                            + staffRecordBytes(person(u'B', u"Bedřich"_qs, u"2"_qs))
                            + staffRecordBytes(person(u'A', u"Druhý"_qs, u"3"_qs)));
        StaffList staff;
        QVERIFY(LoadStaff(file, staff));
        QCOMPARE(staff.size(), 2);
        QCOMPARE(staff.find(u'a')->name, u"Druhý"_qs);
        QCOMPARE(staff.find(u'A')->password, u"3"_qs);
        QCOMPARE(staff.all().at(0).name, u"Druhý"_qs); // in the place of the first
        QVERIFY(!staff.find(u'C'));
        QVERIFY(staff.remove(u'b'));
        QCOMPARE(staff.size(), 1);
    }

    void loadingOddFiles()
    {
        const QString file = path(u"personal.nrm"_qs);
        StaffList staff;
        staff.put(person(u'X', u"Zbytek"_qs, {}));
        QVERIFY(!LoadStaff(file, staff)); // missing
        QVERIFY(staff.isEmpty());

        writeFile(file, {});
        QVERIFY(LoadStaff(file, staff));
        QVERIFY(staff.isEmpty());

        const QByteArray first = staffRecordBytes(person(u'A', u"Anna"_qs, u"x"_qs));
        const QByteArray second = staffRecordBytes(person(u'B', u"Bára"_qs, u"y"_qs));
        for (qsizetype cut = 1; cut < second.size(); ++cut) {
            writeFile(file, first + second.left(cut));
            QVERIFY(LoadStaff(file, staff));
            QCOMPARE(staff.size(), 1);
            const RecordsRead<Personal> read = readBytes(first + second.left(cut), readStaffRecords);
            QCOMPARE(read.damagedAt, qint64(first.size()));
        }
    }

    void saveKeepsThePreviousFile()
    {
        const QString file = path(u"personal.nrm"_qs);
        writeFile(path(u"personal.bkp"_qs), "older backup");
        const QByteArray previous = staffRecordBytes(person(u'Z', u"Starý"_qs, u"old"_qs));
        writeFile(file, previous);

        const StaffList three = listOf({person(u'A', u"Anna"_qs, u"a"_qs, 255), person(u'B', u"Bára"_qs, u"b"_qs),
                                        person(u'C', QString(), u"c"_qs)});
        QVERIFY(SaveStaff(three, file));
        QCOMPARE(fileContent(path(u"personal.bkp"_qs)), previous);
        StaffList loaded;
        QVERIFY(LoadStaff(file, loaded));
        QCOMPARE(loaded.size(), 3);
        QCOMPARE(loaded.find(u'C')->password, u"c"_qs);
        QCOMPARE(readBytes(fileContent(file), readStaffRecords).records.size(), 3);
        QVERIFY(!QFile::exists(path(u"personal.new"_qs)));
    }

    void saveIsRefusedWhileTheFileIsRead()
    {
        const QString file = path(u"personal.nrm"_qs);
        QVERIFY(SaveStaff(listOf({person(u'A', u"Anna"_qs, u"a"_qs)}), file));
        const QByteArray before = fileContent(file);
        SharedFile reader(file);
        QCOMPARE(reader.open(FileAccess::Read, FileSharing::OthersMayOnlyRead), OpenOutcome::Opened);
        QVERIFY(!SaveStaff(listOf({person(u'B', u"Bára"_qs, u"b"_qs)}), file));
        QCOMPARE(fileContent(file), before);
    }

    void splitEntry()
    {
        const NameValueList fields = SplitStaffEntry(person(u'A', u"Anna"_qs, u"tajné"_qs, 12, u"7001011234"_qs));
        QCOMPARE(fields.names(), (QStringList{u"Jmeno"_qs, u"RC"_qs, u"Rights"_qs, u"Password"_qs}));
        QCOMPARE(fields.value(u"rights"_qs), u"12"_qs);
        QCOMPARE(fields.value(u"Password"_qs), u"tajné"_qs);
        QCOMPARE(fields.value(u"RC"_qs), u"7001011234"_qs);
    }
};

QTEST_GUILESS_MAIN(TestStaffFile)
#include "test_stafffile.moc"

