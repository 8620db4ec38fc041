/*
 * Tests TabExport, which collects lines of tab-separated fields or raw text and encodes them as
 * Windows-1250 bytes ending each line with CR LF, and writeTabExport, which writes those bytes to
 * a file. Encoding rows compare exact bytes. The file tests check that a longer old file is fully
 * replaced, and that a failed write gives an error and leaves neither the file nor a temporary
 * behind.
 */
#include "core/files/tabexport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace Talirex;
using namespace Qt::StringLiterals;

class TestTabExport : public QObject
{
    Q_OBJECT

    static QByteArray readAll(const QString &path)
    {
        QFile file(path);
        // A file that cannot be opened reads as a marker text, so the comparison fails visibly.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
    }

private Q_SLOTS:
    void linesInWindows1250_data()
    {
        QTest::addColumn<QList<QStringList>>("lines");
        QTest::addColumn<QByteArray>("bytes");
        // A line with no fields gives a bare CR LF, and a trailing empty field still brings its
        // tab separator.
        QTest::newRow("heading, empty line, fields")
            << QList<QStringList>{{u"Seznam jídel"_s}, {}, {u"0012"_s, u"Řízek"_s, u"12,50"_s, u""_s}}
            << QByteArray("Seznam j\xed"
                          "del\r\n\r\n0012\t\xd8\xed"
                          "zek\t12,50\t\r\n");
        // Each tab, CR or LF inside a field becomes one space, so "c\r\nd" gives two spaces and
        // the line keeps the field count it was given.
        QTest::newRow("separators inside a field become spaces")
            << QList<QStringList>{{u"a\tb"_s, u"c\r\nd"_s}} << QByteArray("a b\tc  d\r\n");
        // Each character the code page lacks is written as one '?'.
        QTest::newRow("characters outside the code page become ?")
            << QList<QStringList>{{u"Łódź 漢"_s, u"€"_s}}
            << QByteArray("\xa3\xf3"
                          "d\x9f ?\t\x80\r\n");
    }
    void linesInWindows1250()
    {
        QFETCH(QList<QStringList>, lines);
        QFETCH(QByteArray, bytes);
        TabExport content;
        for (const QStringList &line : lines)
            content.addLine(line);
        QCOMPARE(content.bytes(), bytes);
        // lineCount counts every added line, the empty one included.
        QCOMPARE(content.lineCount(), lines.size());
    }

    void textLineKeepsItsTabs()
    {
        TabExport content;
        // addText writes the text as one line and keeps its tabs; a line break inside it becomes a
        // space.
        content.addText(u"Celkem:\t\t\t\t58,00"_s);
        content.addText(u"Export - Tržby\tbroken\nline"_s);
        QCOMPARE(content.bytes(), QByteArray("Celkem:\t\t\t\t58,00\r\nExport - Tr\x9e"
                                             "by\tbroken line\r\n"));
    }

    void writesAndReplacesTheFile()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = dir.filePath(u"export.txt"_s);
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly));
        // The old content is longer than the new, so a write that did not truncate would leave its
        // tail.
        old.write("a much longer old content that must not survive\r\n");
        old.close();

        TabExport content;
        content.addLine({u"Kód"_s, u"Název"_s});
        QString error;
        QVERIFY2(writeTabExport(path, content, &error), qPrintable(error));
        QCOMPARE(readAll(path), QByteArray("K\xf3"
                                           "d\tN\xe1"
                                           "zev\r\n"));
        // Only export.txt remains: no temporary or backup file beside it.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{u"export.txt"_s});
    }

    void failedWriteIsReportedAndLeavesNoFile()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        TabExport content;
        content.addLine({u"x"_s});
        QString error;

        // A folder that does not exist.
        QVERIFY(!writeTabExport(dir.filePath(u"missing/export.txt"_s), content, &error));
        // The error text is filled, and no file appears in the missing folder.
        QVERIFY(!error.isEmpty());
        QVERIFY(!QFile::exists(dir.filePath(u"missing/export.txt"_s)));

        // A name taken by a folder: the folder and what it holds stay.
        QVERIFY(QDir(dir.path()).mkdir(u"taken.txt"_s));
        QFile inside(dir.filePath(u"taken.txt/keep"_s));
        QVERIFY(inside.open(QIODevice::WriteOnly));
        inside.close();
        error.clear();
        // A folder already using the name is neither replaced nor emptied.
        QVERIFY(!writeTabExport(dir.filePath(u"taken.txt"_s), content, &error));
        QVERIFY(!error.isEmpty());
        QVERIFY(QFile::exists(dir.filePath(u"taken.txt/keep"_s)));
        // No temporary file is left behind.
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                 QStringList{u"taken.txt"_s});
    }
};

QTEST_GUILESS_MAIN(TestTabExport)
#include "test_tabexport.moc"
