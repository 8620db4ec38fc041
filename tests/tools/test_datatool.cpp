/*
 * Runs the talirex-data command-line tool as a child process and checks its standard output,
 * standard error and exit code. It works on fixture files and on files built from them. runTool
 * starts the tool in a working folder and collects both streams, and the expected lines are
 * assembled from the JSON constants below, one object per record. The tests cover dump for every
 * file kind, dumps of cut files, kinds chosen by name or by --kind, and usage errors. They also
 * cover verify over a workplace tree with its warnings and leftovers, and memory use on large
 * files.
 */
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/resource.h>

using namespace Qt::StringLiterals;

// The data tool run as scripts run it, on fixture files written from the
// record layouts by fixtures/make_fixtures.py.

namespace {

struct ToolRun {
    // The exit code stays -1 when the tool timed out or did not exit normally, which no expected
    // code matches.
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

ToolRun runTool(const QStringList &arguments, const QString &workingDir = QString::fromUtf8(FIXTURE_DIR))
{
    QProcess tool;
    tool.setWorkingDirectory(workingDir);
    tool.start(QStringLiteral(TOOLS_BIN_DIR "/talirex-data"), arguments);
    // A tool still running after a minute yields an empty run: exit code -1 and no output.
    if (!tool.waitForFinished(60000))
        return {};
    return {tool.exitStatus() == QProcess::NormalExit ? tool.exitCode() : -1, tool.readAllStandardOutput(),
            tool.readAllStandardError()};
}

QByteArray fixture(const QString &name)
{
    QFile f(QString::fromUtf8(FIXTURE_DIR "/") + name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    // Parent folders are made first, so tests can write into fresh subfolders of m_dir.
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

QByteArray lines(const QList<QByteArray> &list)
{
    QByteArray text;
    for (const QByteArray &line : list)
        text += line + '\n';
    return text;
}

// Each constant is the exact line dump prints for one fixture record; output is compared byte for
// byte, so key order and number formatting matter.
const QByteArray dish7 = R"({"code":7,"name":"Guláš","price":45,"group":1,"vat":2})";
const QByteArray dish12 = R"({"code":12,"name":"","price":0.15,"group":0,"vat":0})";
const QByteArray materialMA12
    = R"({"code":"MA12","letters":"MA","number":12,"name":"Mouka hladká","unit":1,"price":40.5,"vat":0})";
const QByteArray materialMa5
    = R"({"code":"ma5","letters":"ma","number":5,"name":"Sůl \"jemná\"","unit":4,"price":0.1,"vat":1})";
const QByteArray norm7 = R"({"dish":7,"lines":[{"material":"MA1","qty":0.15},{"material":"SA1","qty":0.5}]})";
const QByteArray norm12 = R"({"dish":12,"lines":[{"material":"MA12","qty":1}]})";
const QByteArray normSA1 = R"({"material":"SA1","lines":[{"material":"MA1","qty":0.5}]})";
const QByteArray staffA
    = R"({"code":"A","name":"Jana Nováková","rc":"0000000000","rights":255,"rights_text":"PJTSVZMU "})";
const QByteArray staffB = R"({"code":"B","name":"Petr","rc":"8001011234","rights":5,"rights_text":"PT "})";
const QByteArray discount
    = R"({"description":"Šťastná hodina","percent":10,"from":"14:00:00","to":"16:00:00","password":"Ne"})";
const QByteArray item7 = R"({"code":7,"price":45,"count":2,"time":"2026-12-12T18:30:05"})";
const QByteArray item12 = R"({"code":12,"price":32.5,"count":1,"time":"2026-12-12T18:41:00"})";
const QByteArray account5
    = R"({"table":"12   ","number":5,"numbered":true,"kind":0,"closed":"2026-12-12T20:01:00","line_count":2,"items":[)"
      + item7 + "]}";
const QByteArray account0
    = R"({"table":"3    ","number":0,"numbered":false,"kind":1,"closed":"2026-12-12T21:15:30","line_count":1,"items":[]})";

// A correction prints the item before and after the change; for a deleted line after is null, as
// in deleted below.
const QByteArray changed
    = R"({"table":"12   ","corrector":"A","time":"2026-12-12T19:02:10","kind":1,"before":{"code":7,"price":45,"count":3,"time":"2026-12-12T18:30:05"},"after":{"code":7,"price":45,"count":2,"time":"2026-12-12T19:02:10"}})";
const QByteArray deleted
    = R"({"table":"12   ","corrector":"A","time":"2026-12-12T19:05:00","kind":0,"before":)" + item12
      + R"(,"after":null})";

// Builds the last line dump prints for a cut file: the byte offset where the broken record starts,
// and the reason.
QByteArray damage(int offset, const char *reason)
{
    return R"({"damaged_at":)" + QByteArray::number(offset) + R"(,"reason":")" + reason + "\"}";
}

} // namespace

class TestDataTool : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

private Q_SLOTS:
    void dumpsEveryKind_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("dishes") << u"jidla.nrm"_s << lines({dish7, dish12});
        QTest::newRow("materials") << u"suroviny.nrm"_s << lines({materialMA12, materialMa5});
        QTest::newRow("dish norms") << u"njidla.nrm"_s << lines({norm7, norm12});
        QTest::newRow("material norms") << u"nsurov.nrm"_s << lines({normSA1});
        QTest::newRow("selection") << u"obedy.szn"_s << lines({R"({"code":"0012"})", R"({"code":"0007"})"});
        QTest::newRow("staff") << u"personal.nrm"_s << lines({staffA, staffB});
        QTest::newRow("discounts") << u"slevy.nrm"_s << lines({discount});
        QTest::newRow("items") << u"12   .stl"_s << lines({item7, item12});
        QTest::newRow("accounts") << u"zavreno.out"_s << lines({account5, account0});
        QTest::newRow("corrections") << u"opravy.rec"_s << lines({changed, deleted});
    }
    void dumpsEveryKind()
    {
        QFETCH(QString, file);
        QFETCH(QByteArray, expected);
        const ToolRun run = runTool({u"dump"_s, file});
        QCOMPARE(run.out, expected);
        QCOMPARE(run.exitCode, 0);
        // The staff lines carry no password field, and this check guards every kind against the
        // word heslo showing up.
        QVERIFY(!run.out.contains("heslo")); // never a password
    }

    // Each fixture cut inside its last record: the complete records, then
    // where the cut record starts.
    void dumpsDamage_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("keep");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("dishes") << u"jidla.nrm"_s << 30
                                << lines({dish7, damage(18, "incomplete dish record")});
        QTest::newRow("materials") << u"suroviny.nrm"_s << 40
                                   << lines({materialMA12, damage(33, "incomplete raw-material record")});
        // The norm block of dish 7 ends at offset 74; within 121 bytes the next block's header
        // survives but its announced line does not.
        QTest::newRow("dish norms") << u"njidla.nrm"_s << 121
                                    << lines({norm7, damage(74, "block announces 1 lines, file holds 0")});
        // Offset 0 means not even the first record was complete, so no record line comes before
        // it.
        QTest::newRow("material norms")
            << u"nsurov.nrm"_s << 20 << lines({damage(0, "incomplete norm header")});
        // The selection is a text file: the first code ends by offset 6, and what remains of the
        // second is not a dish code.
        QTest::newRow("selection") << u"obedy.szn"_s << 8
                                   << lines({R"({"code":"0012"})", damage(6, "line is not a dish code")});
        QTest::newRow("staff") << u"personal.nrm"_s << 59
                               << lines({staffA, damage(37, "incomplete staff record")});
        QTest::newRow("discounts") << u"slevy.nrm"_s << 41
                                   << lines({damage(0, "incomplete discount record")});
        // For example, 63 bytes keep the first 32-byte item whole and only 31 bytes of the second,
        // so damage is reported at 32, where the cut record starts.
        QTest::newRow("items") << u"12   .stl"_s << 63
                               << lines({item7, damage(32, "incomplete item record")});
        // The account of number 5, with its one item, takes the first 68 bytes; the second
        // account's header is cut.
        QTest::newRow("accounts") << u"zavreno.out"_s << 103
                                  << lines({account5, damage(68, "incomplete account header")});
        QTest::newRow("corrections") << u"opravy.rec"_s << 150
                                     << lines({changed, damage(92, "incomplete correction record")});
    }
    void dumpsDamage()
    {
        QFETCH(QString, file);
        QFETCH(int, keep);
        QFETCH(QByteArray, expected);
        const QString cut = m_dir.filePath(u"cut/"_s + file);
        QVERIFY(writeFile(cut, fixture(file).left(keep)));
        const ToolRun run = runTool({u"dump"_s, cut});
        QCOMPARE(run.out, expected);
        // Exit code 1 means the file was read but found damaged; the complete records are still
        // printed first.
        QCOMPARE(run.exitCode, 1);
    }

    // The kind follows from the name: the same bytes read by another rule.
    void dumpsByTheFileName_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QByteArray>("expected");
        QTest::addColumn<int>("exitCode");
        const QByteArray journal = fixture(u"zavreno.out"_s);
        const QByteArray norms = fixture(u"njidla.nrm"_s);
        QByteArray emptyBlock(22, '\0');
        emptyBlock[0] = 9; // dish 9, 0 lines
        // A .tmp file in the table naming is read as items, like the .stl it was copied from.
        QTest::newRow("split work file")
            << u"12   .tmp"_s << fixture(u"12   .stl"_s) << lines({item7, item12}) << 0;
        // A .stc file must hold a single closed account: the first 68 bytes of the journal
        // fixture, account 5, pass, while the whole journal fails at its second account.
        QTest::newRow("closed account") << u"12   .stc"_s << journal.left(68) << lines({account5}) << 0;
        QTest::newRow("closed-account file with two accounts")
            << u"12   .stc"_s << journal
            << lines({account5, damage(68, "more than one account in a closed-account file")}) << 1;
        // Inserted at offset 74, between the first two norm blocks, the empty block stops the dump
        // there, so norm12 after it is never printed.
        QTest::newRow("norm block of no lines")
            << u"njidla.nrm"_s << norms.left(74) + emptyBlock + norms.mid(74)
            << lines({norm7, damage(74, "norm block of no lines")}) << 1;
    }
    void dumpsByTheFileName()
    {
        QFETCH(QString, file);
        QFETCH(QByteArray, bytes);
        QFETCH(QByteArray, expected);
        QFETCH(int, exitCode);
        const QString path = m_dir.filePath(u"named/"_s + file);
        QVERIFY(writeFile(path, bytes));
        const ToolRun run = runTool({u"dump"_s, path});
        QCOMPARE(run.out, expected);
        QCOMPARE(run.exitCode, exitCode);
    }

    void kindOptionAndUsage_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QByteArray>("out");
        // Forcing dishes on the fixture script reads its text as a dish record, so only the start
        // of the output is compared, and the run ends as damaged with exit code 1.
        QTest::newRow("forced kind") << QStringList{u"dump"_s, u"--kind"_s, u"dishes"_s,
                                                    u"make_fixtures.py"_s}
                                     << 1 << QByteArray("{\"code\":8483,\"name\":\"usr/bin/env python3\\n");
        // --kind=value may follow the file name, and the dishes file read as items breaks at
        // offset 0.
        QTest::newRow("forced kind after the file")
            << QStringList{u"dump"_s, u"jidla.nrm"_s, u"--kind=items"_s} << 1
            << QByteArray(R"({"damaged_at":0,"reason":"incomplete item record"})");
        QTest::newRow("name of no kind")
            << QStringList{u"dump"_s, u"make_fixtures.py"_s} << 2 << QByteArray();
        QTest::newRow("unknown kind")
            << QStringList{u"dump"_s, u"jidla.nrm"_s, u"--kind"_s, u"menu"_s} << 2 << QByteArray();
        // Exit code 3 covers files or folders that cannot be read, including a folder given to
        // dump, while 2 covers wrong usage.
        QTest::newRow("missing file") << QStringList{u"dump"_s, u"none/jidla.nrm"_s} << 3 << QByteArray();
        QTest::newRow("a folder") << QStringList{u"dump"_s, u"."_s, u"--kind"_s, u"items"_s} << 3
                                  << QByteArray();
        QTest::newRow("no file") << QStringList{u"dump"_s} << 2 << QByteArray();
        QTest::newRow("two files") << QStringList{u"dump"_s, u"jidla.nrm"_s, u"slevy.nrm"_s} << 2
                                   << QByteArray();
        QTest::newRow("verify without folder") << QStringList{u"verify"_s} << 2 << QByteArray();
        QTest::newRow("unknown command") << QStringList{u"repair"_s, u"."_s} << 2 << QByteArray();
        QTest::newRow("missing folder") << QStringList{u"verify"_s, u"none"_s} << 3 << QByteArray();
        QTest::newRow("help") << QStringList{u"--help"_s} << 0 << QByteArray("Použití / usage:");
    }
    void kindOptionAndUsage()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, exitCode);
        QFETCH(QByteArray, out);
        const ToolRun run = runTool(arguments);
        QCOMPARE(run.exitCode, exitCode);
        // out is a prefix, so an empty expectation accepts any output; the check below narrows
        // that for codes of 2 and more.
        QVERIFY2(run.out.startsWith(out), run.out.constData());
        if (exitCode == 2)
            QVERIFY(run.err.contains("usage"));
        if (exitCode >= 2)
            QVERIFY(run.out.isEmpty());
    }

    void verifiesAWorkplace()
    {
        const QString root = m_dir.filePath(u"workplace"_s);
        for (const QString &name : {u"jidla.nrm"_s, u"personal.nrm"_s, u"obedy.szn"_s})
            QVERIFY(writeFile(root + u"/Normy/"_s + name, fixture(name)));
        // A file that is no suite file is not listed by verify at all.
        QVERIFY(writeFile(root + u"/Normy/poznamky.txt"_s, "not a suite file"));
        QVERIFY(writeFile(root + u"/Stoly/12   .stl"_s, fixture(u"12   .stl"_s)));
        QVERIFY(writeFile(root + u"/Output/zavreno.out"_s, fixture(u"zavreno.out"_s)));
        QVERIFY(writeFile(root + u"/Opravy/opravy.rec"_s, fixture(u"opravy.rec"_s)));
        // Owner read and write plus group read does not make the file readable by everyone, so
        // this staff file gets no warning, unlike in verifyReportsFoldersAndOpenStaffFiles.
        QVERIFY(QFile::setPermissions(root + u"/Normy/personal.nrm"_s,
                                      QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));

        // A relative folder given from m_dir is echoed as given in every path; lines come in path
        // order, with file name and status split by a tab.
        ToolRun run = runTool({u"verify"_s, u"workplace"_s}, m_dir.path());
        QCOMPARE(run.out, QByteArray("workplace/Normy/jidla.nrm\tok\n"
                                     "workplace/Normy/obedy.szn\tok\n"
                                     "workplace/Normy/personal.nrm\tok\n"
                                     "workplace/Opravy/opravy.rec\tok\n"
                                     "workplace/Output/zavreno.out\tok\n"
                                     "workplace/Stoly/12   .stl\tok\n"));
        QCOMPARE(run.exitCode, 0);

        // 50 bytes of the journal hold the first account header but not its item, so verify
        // reports the damage at offset 0.
        QVERIFY(writeFile(root + u"/Stoly/3    .stc"_s, fixture(u"zavreno.out"_s).left(50)));
        run = runTool({u"verify"_s, root});
        const QByteArray damaged
            = root.toUtf8() + "/Stoly/3    .stc\tdamaged at 0: account announces 1 items, file holds 0\n";
        QVERIFY2(run.out.contains(damaged), run.out.constData());
        // Six ok lines plus the damaged one are expected, and any damage gives exit code 1.
        QCOMPARE(run.out.count('\n'), 7);
        QCOMPARE(run.exitCode, 1);
    }

    // A split's work file is read as items and named a leftover; the norm
    // file moved aside while a recipe is replaced is no split file.
    void verifyTellsSplitWorkFilesFromNormCopies()
    {
        const QString root = m_dir.filePath(u"tmp"_s);
        QVERIFY(writeFile(root + u"/Stoly/12   .tmp"_s, fixture(u"12   .stl"_s)));
        QVERIFY(writeFile(root + u"/Normy/temp.tmp"_s, fixture(u"njidla.nrm"_s)));
        const ToolRun run = runTool({u"verify"_s, u"tmp"_s}, m_dir.path());
        // The table work file gets two lines, ok for its records and one naming the leftover,
        // while the norm copy gets only the leftover line.
        QCOMPARE(run.out,
                 QByteArray("tmp/Normy/temp.tmp\tleft over: a recipe replacement (the norm file before it)\n"
                            "tmp/Stoly/12   .tmp\tok\n"
                            "tmp/Stoly/12   .tmp\tleft over: a split (work file)\n"));
        // Leftovers alone make verify fail, even though no file is damaged.
        QCOMPARE(run.exitCode, 1);
    }

    void verifyReportsFoldersAndOpenStaffFiles()
    {
        const QString root = m_dir.filePath(u"open"_s);
        QVERIFY(writeFile(root + u"/Normy/personal.nrm"_s, fixture(u"personal.nrm"_s)));
        QVERIFY(QFile::setPermissions(root + u"/Normy/personal.nrm"_s, QFile::ReadOwner | QFile::WriteOwner
                                                                           | QFile::ReadGroup
                                                                           | QFile::ReadOther));
        ToolRun run = runTool({u"verify"_s, u"open"_s}, m_dir.path());
        QCOMPARE(run.out,
                 QByteArray("open/Normy/personal.nrm\tok\n"
                            "open/Normy/personal.nrm\twarning: čitelný pro všechny uživatele, hesla lze "
                            "odhalit / readable by every user, the passwords can be recovered\n"));
        // A world-readable staff file is only a warning, so the exit code stays 0.
        QCOMPARE(run.exitCode, 0);

        // A folder named like a suite file is reported as unreadable and fails the run; it sorts
        // before personal.nrm, so its line comes first.
        QVERIFY(QDir().mkpath(root + u"/Normy/jidla.nrm"_s));
        run = runTool({u"verify"_s, u"open"_s}, m_dir.path());
        QVERIFY2(run.out.startsWith("open/Normy/jidla.nrm\tunreadable: je to složka / is a folder\n"),
                 run.out.constData());
        QCOMPARE(run.exitCode, 1);
    }

    // Large files go through in the same memory as small ones: a dump of
    // 2 million items written as they are read, and a verify of 2.5 million
    // dishes (sparse files: zeros are whole records of code 0). The peak
    // of the tool's process is that of the largest child this test reaped.
    void largeFilesNeedNoMemory()
    {
        const QString items = m_dir.filePath(u"large/12   .stl"_s);
        const QString dishes = m_dir.filePath(u"large/jidla.nrm"_s);
        QVERIFY(writeFile(items, {}) && writeFile(dishes, {}));
        // Sizes are record counts times record lengths, 32 bytes per item and 13 per dish, so the
        // zero bytes split into whole records.
        QVERIFY(QFile::resize(items, 2'000'000LL * 32) && QFile::resize(dishes, 2'500'000LL * 13));

        QProcess dump;
        dump.start(QStringLiteral(TOOLS_BIN_DIR "/talirex-data"), {u"dump"_s, items});
        qint64 lineCount = 0;
        // Output is drained while the tool runs, so its pipe never fills and the whole dump is
        // never held; a single read wait that times out also ends the loop.
        while (dump.state() != QProcess::NotRunning && dump.waitForReadyRead(120000)) {
            lineCount += dump.readAllStandardOutput().count('\n');
        }
        dump.waitForFinished(120000); // false when it has finished already
        QCOMPARE(dump.exitStatus(), QProcess::NormalExit);
        // Output buffered between the last read and the exit is collected here.
        const QByteArray rest = dump.readAllStandardOutput();
        lineCount += rest.count('\n');
        QCOMPARE(dump.exitCode(), 0);
        QCOMPARE(lineCount, 2'000'000);

        const ToolRun verify = runTool({u"verify"_s, u"large"_s}, m_dir.path());
        QCOMPARE(verify.exitCode, 0);
        // A file of zero-code dishes still counts as ok.
        QVERIFY2(verify.out.contains("jidla.nrm\tok\n"), verify.out.constData());

        rusage children{};
        // RUSAGE_CHILDREN reports the largest resident size among all children reaped so far in
        // this process, so earlier tool runs of this test binary count too.
        QCOMPARE(getrusage(RUSAGE_CHILDREN, &children), 0);
        // On Linux ru_maxrss is in kilobytes, so the limit is 80 MiB.
        QVERIFY2(children.ru_maxrss < 80 * 1024,
                 qPrintable(u"the data tool's peak memory: %1 kB"_s.arg(children.ru_maxrss)));
    }
};

QTEST_GUILESS_MAIN(TestDataTool)
#include "test_datatool.moc"
