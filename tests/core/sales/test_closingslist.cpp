/*
 * Checks the listing of closing files in a sales output folder, and the lookup of files written
 * after a moment, against real files in a temporary folder. writeFiles creates each file and sets
 * its modification time as a minute offset from a fixed evening, so the order the code under test
 * sees comes only from those times and the names. names reduces the resulting entries to a name
 * list for comparison. The folder is passed as text to which file names are appended directly, so
 * its trailing separator decides where the files land.
 */
#include "core/files/fileroutines.h"
#include "core/files/sharedfile.h"
#include "core/sales/closingslist.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace Talirex;
using namespace Qt::StringLiterals;

namespace {

// Base time for every written file. At 23:45, any offset of 15 minutes or more moves a file to the
// next day, which entryTexts relies on.
const QDateTime evening(QDate(2026, 12, 10), QTime(23, 45));

// One file to create: its name relative to the folder text, its modification time in minutes from
// evening, and its contents, one byte by default so the file is not empty.
struct SalesFile {
    QString name;
    qint64 minutesAfterEvening;
    QByteArray bytes = "x";
};

void writeFiles(const QString &folder, const QList<SalesFile> &files)
{
    for (const SalesFile &f : files) {
        QFile file(folder + f.name);
        QVERIFY2(file.open(QIODevice::WriteOnly), qPrintable(f.name));
        file.write(f.bytes);
        file.close();
        // Set only after close, so that flushing the buffered bytes cannot change the time again.
        // Minutes become seconds, so -1440 gives exactly one day earlier.
        QVERIFY(setFileDateTime(folder + f.name, evening.addSecs(f.minutesAfterEvening * 60)));
    }
}

QStringList names(const QList<ClosingEntry> &entries)
{
    QStringList list;
    for (const ClosingEntry &e : entries)
        list.append(e.fileName);
    return list;
}

} // namespace

class TestClosingsList : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void listsClosingsNewestFirst_data()
    {
        QTest::addColumn<QList<SalesFile>>("files");
        QTest::addColumn<bool>("withJournal");
        QTest::addColumn<QStringList>("expected");

        // The journal is 600 minutes late and the closings are zero, one and two days back. The
        // expected order follows the times, which sorting the names as text would not give.
        const QList<SalesFile> day{{u"10.12.2026.out"_s, 0},
                                   {u"8.12.2026.out"_s, -2 * 1440},
                                   {u"9.12.2026.out"_s, -1440},
                                   {u"zavreno.out"_s, 600}};
        QTest::newRow("journal first")
            << day << true
            << QStringList{u"zavreno.out"_s, u"10.12.2026.out"_s, u"9.12.2026.out"_s, u"8.12.2026.out"_s};
        // The consumption program never lists the journal.
        QTest::newRow("without journal")
            << day << false << QStringList{u"10.12.2026.out"_s, u"9.12.2026.out"_s, u"8.12.2026.out"_s};
        // Both files are empty here. The zero-byte journal is left out even with withJournal set,
        // while the empty closing still appears.
        QTest::newRow("empty journal not listed")
            << QList<SalesFile>{{u"zavreno.out"_s, 600, {}}, {u"10.12.2026.out"_s, 0, {}}} << true
            << QStringList{u"10.12.2026.out"_s};
        // A journal written before the closings still comes first.
        QTest::newRow("old journal first")
            << QList<SalesFile>{{u"zavreno.out"_s, -5000}, {u"10.12.2026.out"_s, 0}} << true
            << QStringList{u"zavreno.out"_s, u"10.12.2026.out"_s};
        // All three files share one time, so the names decide in ascending text order. '(' sorts
        // before '.', which places the "(1)" copy ahead of its original, and digits sort before
        // letters.
        QTest::newRow("equal times by name")
            << QList<SalesFile>{{u"10.12.2026.out"_s, 0}, {u"10.12.2026(1).out"_s, 0}, {u"a.out"_s, 0}}
            << true << QStringList{u"10.12.2026(1).out"_s, u"10.12.2026.out"_s, u"a.out"_s};
        // A copy from Windows keeps upper case; no case variant of the
        // journal's name is a closing, and only "zavreno.out" is the journal.
        QTest::newRow("case of the names")
            << QList<SalesFile>{{u"7.12.2026.OUT"_s, -3 * 1440}, {u"ZAVRENO.OUT"_s, 0}, {u"Zavreno.out"_s, 5}}
            << true << QStringList{u"7.12.2026.OUT"_s};
        // Of these, only the name made of the extension alone counts. Extensions with extra
        // characters, a missing dot or another extension are all skipped.
        QTest::newRow("other files ignored")
            << QList<SalesFile>{{u"zavreno.bkp"_s, 0},     {u"12   .stx"_s, 0}, {u"10.12.2026.outx"_s, 0},
                                {u"10.12.2026.out~"_s, 0}, {u"out"_s, 0},       {u".out"_s, -1}}
            << true << QStringList{u".out"_s};
    }

    void listsClosingsNewestFirst()
    {
        QFETCH(QList<SalesFile>, files);
        QFETCH(bool, withJournal);
        QFETCH(QStringList, expected);
        QTemporaryDir dir;
        const QString folder = dir.path() + u"/";
        writeFiles(folder, files);
        // Created in every row, so each expected list also shows that the directory is left out.
        QDir(folder).mkdir(u"sub.out"_s); // a folder is no closing
        // The options are given positionally: withJournal first, then an empty leaveOut predicate.
        QCOMPARE(names(listClosings(folder, {withJournal, {}})), expected);
    }

    // The closing's date and time texts come from its write time, not its name. 74 minutes after
    // 23:45 is 0:59 of the next day, shown without a leading zero on the hour. The journal gets
    // fixed texts instead.
    void entryTexts()
    {
        QTemporaryDir dir;
        const QString folder = dir.path() + u"/";
        writeFiles(folder, {{u"zavreno.out"_s, 0}, {u"1.1.2027.out"_s, 14 + 60}});
        const QList<ClosingEntry> entries = listClosings(folder, {true, {}});
        QCOMPARE(entries.size(), 2);
        QVERIFY(entries[0].isJournal);
        QCOMPARE(entries[0].dateText(), u"Neuzavřeno"_s);
        QCOMPARE(entries[0].timeText(), u"!"_s);
        QVERIFY(!entries[1].isJournal);
        QCOMPARE(entries[1].dateText(), u"11.12.2026"_s);
        QCOMPARE(entries[1].timeText(), u"0:59:00"_s);
        QCOMPARE(entries[1].writtenAt, evening.addSecs(74 * 60));
    }

    // The leaveOut predicate gets each candidate name and decides alone. Here it matches
    // case-insensitively, so the upper-case entry drops the lower-case closing, and the journal is
    // dropped despite withJournal.
    void leavesOutWhatTheCallerSays()
    {
        QTemporaryDir dir;
        const QString folder = dir.path() + u"/";
        writeFiles(folder, {{u"zavreno.out"_s, 0}, {u"9.12.2026.out"_s, -1440}, {u"10.12.2026.out"_s, 0}});
        const QStringList used{u"9.12.2026.OUT"_s, u"zavreno.out"_s};
        ClosingsListOptions options;
        options.withJournal = true;
        options.leaveOut = [&](const QString &name) { return used.contains(name, Qt::CaseInsensitive); };
        QCOMPARE(names(listClosings(folder, options)), QStringList{u"10.12.2026.out"_s});
    }

    // The folder text is a prefix: a stored path without its separator
    // names files beside the folder, as the directory list's paths do.
    void folderTextWithoutSeparator()
    {
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkdir(u"Output"_s));
        writeFiles(dir.path() + u"/Output/", {{u"10.12.2026.out"_s, 0}});
        writeFiles(dir.path() + u"/", {{u"Output9.12.2026.out"_s, 0}, {u"other.out"_s, 0}});
        // Without the separator, the text matches files in the parent whose names begin with
        // "Output", and each entry carries the rest of the name. other.out lacks the prefix and is
        // skipped.
        QCOMPARE(names(listClosings(dir.path() + u"/Output"_s)), QStringList{u"9.12.2026.out"_s});
        QCOMPARE(names(listClosings(dir.path() + u"/Output/"_s)), QStringList{u"10.12.2026.out"_s});
        // A missing folder yields an empty list rather than an error.
        QVERIFY(listClosings(dir.path() + u"/missing/"_s).isEmpty());
    }

    // Only the journal and closings count, whatever the case of the extension, so the .bkp copy at
    // 60 minutes is left out. Moving the moment one second earlier brings in the closing written
    // exactly at evening, giving three; two days later nothing remains.
    void periodFilesWrittenAfter()
    {
        QTemporaryDir dir;
        const QString folder = dir.path() + u"/";
        writeFiles(folder, {{u"zavreno.out"_s, 30, {}},
                            {u"10.12.2026.out"_s, 0},
                            {u"9.12.2026.out"_s, -1440},
                            {u"11.12.2026.OUT"_s, 1440},
                            {u"zavreno.bkp"_s, 60}});
        // Later than the moment, not at it; the journal counts even empty.
        QCOMPARE(salesFilesWrittenAfter(folder, evening),
                 (QStringList{u"11.12.2026.OUT"_s, u"zavreno.out"_s}));
        QCOMPARE(salesFilesWrittenAfter(folder, evening.addSecs(-1)).size(), 3);
        QCOMPARE(salesFilesWrittenAfter(folder, evening.addDays(2)), QStringList{});
    }

    // The folder text as the directory list stores it, names appended
    // directly: with or without its separator, closings land where the
    // list looks for them.
    void closingsOfOneDayGetCounters_data()
    {
        QTest::addColumn<QString>("folderEnd");
        QTest::newRow("folder with its separator") << u"/"_s;
        QTest::newRow("folder text without it") << u"/Out"_s;
    }
    // Each round recreates the journal and renames it to the first free name for the day's stem.
    // The first keeps the plain stem and later ones get (1) and (2). Stripping the folder text
    // from each path leaves the names, and listing then finds all three in both folder forms.
    void closingsOfOneDayGetCounters()
    {
        QFETCH(QString, folderEnd);
        QTemporaryDir dir;
        const QString folder = dir.path() + folderEnd;
        const QDate day(2026, 12, 5);
        QStringList made;
        for (int i = 0; i < 3; ++i) {
            writeFiles(folder, {{JournalFileName, 36}});
            const FreeNameRename closed
                = renameToFreeName(folder + JournalFileName, folder, closingFileStem(day), ClosingFileExt);
            QCOMPARE(closed.outcome, OpenOutcome::Opened);
            QVERIFY(closed.path.startsWith(folder));
            made.append(closed.path.mid(folder.size()));
        }
        QCOMPARE(made, (QStringList{u"5.12.2026.out"_s, u"5.12.2026(1).out"_s, u"5.12.2026(2).out"_s}));
        QCOMPARE(names(listClosings(folder)).size(), 3);
    }
};

QTEST_GUILESS_MAIN(TestClosingsList)
#include "test_closingslist.moc"
