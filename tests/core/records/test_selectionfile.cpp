/*
 * Tests selection files, which list codes one per line. selectionPath builds a file path from a
 * folder and a name, and saveSelection and loadSelection write and read such files. selectionNames
 * lists the ones in a folder, isSafeSelectionName checks a name, and readSelection parses bytes
 * and reports where any damage starts.
 */
#include "core/records/selectionfile.h"
#include "support/recordfiletest.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace Talirex;
using namespace Qt::StringLiterals;

class TestSelectionFile : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

private Q_SLOTS:
    void savedInMarkingOrder()
    {
        // The folder is passed with its trailing separator, and the name gains the .szn extension.
        const QString file = selectionPath(m_dir.path() + u'/', u"obedy"_s);
        QCOMPARE(QFileInfo(file).fileName(), u"obedy.szn"_s);
        QVERIFY(saveSelection(file, {u"0005"_s, u"0002"_s}).ok());
        QFile f(file);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // Codes are written in the given order, each followed by CRLF.
        QCOMPARE(f.readAll(), QByteArray("0005\r\n0002\r\n"));
        QCOMPARE(loadSelection(file).records, (QStringList{u"0005"_s, u"0002"_s}));

        QVERIFY(saveSelection(file, {}).ok()); // the whole content is replaced
        QCOMPARE(QFileInfo(file).size(), 0);
        // A missing file loads as no codes.
        QVERIFY(loadSelection(m_dir.filePath(u"none.szn"_s)).records.isEmpty());
    }

    void namesOfTheFolder()
    {
        QTemporaryDir dir;
        for (const char *file :
             {"obedy.szn", "Pivo.szn", "alko.szn", "VELKE.SZN", "x.txt", ".szn", ".skryte.szn"}) {
            QFile f(dir.filePath(QString::fromLatin1(file)));
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        QVERIFY(QDir(dir.path()).mkdir(u"slozka.szn"_s));
        // Only regular files ending in lowercase .szn count, so VELKE.SZN, the hidden names, the
        // bare .szn and the folder are left out; names come sorted regardless of case.
        QCOMPARE(selectionNames(dir.path()), (QStringList{u"alko"_s, u"obedy"_s, u"Pivo"_s}));
    }

    void safeNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("safe");
        // Spaces, inner dots and accented letters are allowed; an empty name, separators, a
        // leading dot and control characters are not.
        QTest::newRow("plain") << u"Obědy"_s << true;
        QTest::newRow("spaces and dots inside") << u"pivo 10.5"_s << true;
        QTest::newRow("empty") << QString() << false;
        QTest::newRow("up a folder") << u"../x"_s << false;
        QTest::newRow("slash") << u"a/b"_s << false;
        QTest::newRow("backslash") << u"a\\b"_s << false;
        QTest::newRow("leading dot") << u".obedy"_s << false;
        QTest::newRow("control character") << u"ob\tedy"_s << false;
    }
    void safeNames()
    {
        QFETCH(QString, name);
        QTEST(isSafeSelectionName(name), "safe");
    }

    void reading_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QStringList>("codes");
        QTest::addColumn<qint64>("damagedAt");
        // -1 in damagedAt means the whole content was read.
        QTest::newRow("empty") << QByteArray() << QStringList() << qint64(-1);
        QTest::newRow("no last line end")
            << QByteArray("0012\r\n0013") << QStringList{u"0012"_s, u"0013"_s} << qint64(-1);
        // Bare LF line ends are read too, and empty lines are skipped.
        QTest::newRow("LF only, empty lines")
            << QByteArray("0012\n\n0099\n") << QStringList{u"0012"_s, u"0099"_s} << qint64(-1);
        // A two-character last line is damage at its offset, 6, while a full last code needs no
        // line end.
        QTest::newRow("cut code") << QByteArray("0012\r\n00") << QStringList{u"0012"_s} << qint64(6);
        // Reading stops at the first bad line, so 0003 after it is not returned.
        QTest::newRow("garbage line")
            << QByteArray("0001\r\n12a4\r\n0003\r\n") << QStringList{u"0001"_s} << qint64(6);
        QTest::newRow("binary") << QByteArray("\x00\x01\x02\xff", 4) << QStringList() << qint64(0);
    }
    void reading()
    {
        QFETCH(QByteArray, content);
        QFETCH(QStringList, codes);
        QFETCH(qint64, damagedAt);
        const RecordsRead<QString> read = readBytes(content, readSelection);
        QCOMPARE(read.records, codes);
        QCOMPARE(read.damagedAt, damagedAt);
    }
};

QTEST_GUILESS_MAIN(TestSelectionFile)
#include "test_selectionfile.moc"
