/*
 * Tests, under Qt Test, a file layer that opens a file with an access mode plus a sharing mode and
 * reports the result as an OpenOutcome, together with its rename, remove, wait-loop and
 * durable-write helpers. Most tests open two SharedFile objects on one path in the same process
 * and check whether the second gets in, is refused with SharingViolation, or gets NotFound or
 * Failed; one test repeats this against a second process. All files live in the object's single
 * QTemporaryDir, so each test uses its own file name. main checks for the --hold argument before
 * anything else, so this binary can also act as its own child holder.
 */
#include "core/files/durablefile.h"
#include "core/files/filewait.h"
#include "core/files/sharedfile.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <cstdio>
#include <fcntl.h>
#include <iostream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

using namespace Talirex;
using namespace Qt::StringLiterals;

// Registers the three enums so QTest data columns and QFETCH can carry them.
Q_DECLARE_METATYPE(FileAccess)
Q_DECLARE_METATYPE(FileSharing)
Q_DECLARE_METATYPE(RenameWay)

namespace {

// Short names keep the data rows readable; None is the mode that lets others both read and write,
// not the absence of sharing.
constexpr FileAccess R = FileAccess::Read;
constexpr FileAccess W = FileAccess::Write;
constexpr FileAccess RW = FileAccess::ReadWrite;
constexpr FileSharing None = FileSharing::OthersMayReadAndWrite;
constexpr FileSharing OnlyRead = FileSharing::OthersMayOnlyRead;
constexpr FileSharing OnlyWrite = FileSharing::OthersMayOnlyWrite;
constexpr FileSharing Excl = FileSharing::Exclusive;

// Reads with plain QFile, outside the sharing layer; a file that cannot be opened reads as empty.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

// Truncates, so an existing file ends up holding exactly the given bytes.
void writeAll(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    f.write(bytes);
}

// The child process: holds the file read-write, others may only read, until
// its standard input closes.
int holdFileInChild(const QString &path)
{
    // Exit code 2 tells the parent the open itself failed; 0 means the file was held until
    // released.
    SharedFile file(path);
    if (file.open(RW, OnlyRead) != OpenOutcome::Opened)
        return 2;
    // std::endl flushes, so the parent's waitForReadyRead sees the line while the file is still
    // held.
    std::cout << "held" << std::endl;
    std::string line;
    // Blocks until the parent sends a line or closes the child's standard input; the hold ends
    // when the child returns and exits.
    std::getline(std::cin, line);
    return 0;
}

} // namespace

class TestSharedFile : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Path of a name inside the shared temporary folder.
    QString path(const QString &name) const { return m_dir.filePath(name); }

private Q_SLOTS:
    void secondOpener_data()
    {
        // Each row gives how the first opener holds the file, how the second asks, and whether the
        // second gets in; in "payment reads" the first shares Exclusive, so even a second read is
        // refused.
        QTest::addColumn<FileAccess>("firstAccess");
        QTest::addColumn<FileSharing>("firstSharing");
        QTest::addColumn<FileAccess>("secondAccess");
        QTest::addColumn<FileSharing>("secondSharing");
        QTest::addColumn<bool>("opens");
        // The cases the table files, the journal and the closings meet.
        QTest::newRow("held table, total for the list") << RW << OnlyRead << R << OnlyRead << false;
        QTest::newRow("held table, second register") << RW << OnlyRead << RW << OnlyRead << false;
        QTest::newRow("closing writes, unpaid total") << RW << OnlyWrite << R << OnlyRead << false;
        QTest::newRow("payment reads, unpaid total") << R << Excl << R << OnlyRead << false;
        QTest::newRow("two totals") << R << OnlyRead << R << OnlyRead << true;
        QTest::newRow("two journal appenders") << RW << OnlyWrite << RW << OnlyWrite << false;
        QTest::newRow("sales reader, appender") << R << OnlyRead << RW << OnlyWrite << false;
        QTest::newRow("appender, sales reader") << RW << OnlyWrite << R << OnlyRead << false;
        QTest::newRow("reader then writer, deny none") << R << None << RW << None << true;
        QTest::newRow("writers that deny reading") << W << OnlyWrite << W << OnlyWrite << true;
        QTest::newRow("reader denying read, writer denying write") << R << OnlyWrite << W << OnlyRead << true;
        QTest::newRow("reader denying write, writer") << R << OnlyRead << W << None << false;
        QTest::newRow("writer, reader denying write") << RW << None << R << OnlyRead << false;
        QTest::newRow("writer, plain reader") << W << None << R << None << true;
        QTest::newRow("exclusive, plain reader") << R << Excl << R << None << false;
        QTest::newRow("plain reader, exclusive") << R << None << R << Excl << false;
    }
    void secondOpener()
    {
        QFETCH(FileAccess, firstAccess);
        QFETCH(FileSharing, firstSharing);
        QFETCH(FileAccess, secondAccess);
        QFETCH(FileSharing, secondSharing);
        QFETCH(bool, opens);
        const QString file = path(u"pair.stl"_s);
        writeAll(file, "x");

        // Two separate openers of one path in one process, so the rule must hold between handles
        // of the same process, not only between processes.
        SharedFile first(file), second(file);
        QCOMPARE(first.open(firstAccess, firstSharing), OpenOutcome::Opened);
        QCOMPARE(second.open(secondAccess, secondSharing),
                 opens ? OpenOutcome::Opened : OpenOutcome::SharingViolation);
        // After both close, the second's same request must succeed, showing the refusal came from
        // the first holder and no hold outlives close.
        second.close();
        first.close();
        QCOMPARE(second.open(secondAccess, secondSharing), OpenOutcome::Opened);
    }

    // Every pair of openers, both ways round, against the rule itself: the
    // second opens when each one's sharing allows the other's access.
    void everyPairFollowsTheSharingRule()
    {
        // 3 accesses times 4 sharings on each side gives 144 ordered pairs, so each combination is
        // tried in both orders.
        const FileAccess accesses[] = {R, W, RW};
        const FileSharing sharings[] = {None, OnlyRead, OnlyWrite, Excl};
        // allows tells whether a sharing mode admits an access: every access but W reads, every
        // access but R writes. With first R/OnlyWrite and second W/OnlyRead, OnlyWrite admits W
        // because W does not read, and OnlyRead admits R because R does not write, so the second
        // opens.
        const auto allows = [](FileSharing sharing, FileAccess access) {
            const bool reads = access != W, writes = access != R;
            return !(reads && (sharing == OnlyWrite || sharing == Excl))
                   && !(writes && (sharing == OnlyRead || sharing == Excl));
        };
        const QString file = path(u"every.stl"_s);
        writeAll(file, "x");
        for (FileAccess firstAccess : accesses)
            for (FileSharing firstSharing : sharings)
                for (FileAccess secondAccess : accesses)
                    for (FileSharing secondSharing : sharings) {
                        // New objects each round; the previous round's holders must have released
                        // the file when their block ended, or this round's first open would fail.
                        SharedFile first(file), second(file);
                        QCOMPARE(first.open(firstAccess, firstSharing), OpenOutcome::Opened);
                        const bool opens
                            = allows(firstSharing, secondAccess) && allows(secondSharing, firstAccess);
                        const OpenOutcome outcome = second.open(secondAccess, secondSharing);
                        // QFAIL prints the four enum values and the outcome as ints, naming which
                        // of the 144 pairs broke.
                        if (outcome != (opens ? OpenOutcome::Opened : OpenOutcome::SharingViolation))
                            QFAIL(qPrintable(u"first %1/%2, second %3/%4: outcome %5"_s.arg(int(firstAccess))
                                                 .arg(int(firstSharing))
                                                 .arg(int(secondAccess))
                                                 .arg(int(secondSharing))
                                                 .arg(int(outcome))));
                    }
    }

    void missingFileAndCreation()
    {
        SharedFile file(path(u"none.stc"_s));
        // Without a creation mode a missing file gives NotFound; OpenOrCreate on the same object
        // then creates it.
        QCOMPARE(file.open(R, OnlyRead), OpenOutcome::NotFound);
        QCOMPARE(file.open(RW, OnlyRead, FileCreation::OpenOrCreate), OpenOutcome::Opened);
        QVERIFY(QFile::exists(path(u"none.stc"_s)));
    }

    // A FIFO under a data file's name would block a blocking open for good,
    // and a device could be read without end; neither is a data file.
    void onlyRegularFilesOpen()
    {
        // A FIFO, a character device and a folder must all give Failed, with or without
        // OpenOrCreate, and leave an error text.
        const QString fifo = path(u"fifo.stl"_s);
        QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        SharedFile file(fifo);
        QCOMPARE(file.open(R, OnlyRead), OpenOutcome::Failed);
        QCOMPARE(file.open(RW, OnlyRead, FileCreation::OpenOrCreate), OpenOutcome::Failed);
        QVERIFY(!file.errorText().isEmpty());
        SharedFile device(u"/dev/zero"_s);
        QCOMPARE(device.open(R, None), OpenOutcome::Failed);
        SharedFile folder(m_dir.path());
        QCOMPARE(folder.open(R, None), OpenOutcome::Failed);

        // The regular files that do open are handed on to block as usual:
        // Qt and the appends must never see EAGAIN.
        SharedFile regular(path(u"regular.stl"_s));
        // The O_NONBLOCK bit is read from the open descriptor, once via device().handle() and once
        // via handle(), and must be 0 both times; the second open is made on an object that is
        // already open.
        QCOMPARE(regular.open(RW, OnlyRead, FileCreation::OpenOrCreate), OpenOutcome::Opened);
        QCOMPARE(::fcntl(regular.device().handle(), F_GETFL) & O_NONBLOCK, 0);
        QCOMPARE(regular.open(R, OnlyRead), OpenOutcome::Opened);
        QCOMPARE(::fcntl(regular.handle(), F_GETFL) & O_NONBLOCK, 0);
    }

    void refusedTruncationKeepsContent()
    {
        const QString file = path(u"keep.stl"_s);
        writeAll(file, "order lines");
        SharedFile holder(file), intruder(file);
        // A CreateTruncate request refused for sharing must not touch the content, which still
        // reads "order lines"; only after the holder closes does the truncating open succeed and
        // leave size 0.
        QCOMPARE(holder.open(RW, OnlyRead), OpenOutcome::Opened);
        QCOMPARE(intruder.open(RW, Excl, FileCreation::CreateTruncate), OpenOutcome::SharingViolation);
        QCOMPARE(readAll(file), QByteArray("order lines"));
        holder.close();
        QCOMPARE(intruder.open(RW, Excl, FileCreation::CreateTruncate), OpenOutcome::Opened);
        QCOMPARE(intruder.device().size(), 0);
    }

    void renameAndDeleteRefusedWhileHeld()
    {
        const QString file = path(u"held.stl"_s);
        writeAll(file, "1");
        SharedFile reader(file);
        QCOMPARE(reader.open(R, None), OpenOutcome::Opened); // even the most lenient opener

        // Removing and renaming are both refused with SharingViolation while any opener holds the
        // file.
        QCOMPARE(removeSharedFile(file), OpenOutcome::SharingViolation);
        QCOMPARE(renameSharedFile(file, path(u"renamed.stl"_s)), OpenOutcome::SharingViolation);
        QVERIFY(QFile::exists(file));

        reader.close();
        QCOMPARE(renameSharedFile(file, path(u"renamed.stl"_s)), OpenOutcome::Opened);
        QVERIFY(!QFile::exists(file));
        writeAll(file, "2");
        // A rename onto an existing name gives Failed, not SharingViolation.
        QCOMPARE(renameSharedFile(file, path(u"renamed.stl"_s)), OpenOutcome::Failed); // never over a file
        QCOMPARE(removeSharedFile(path(u"renamed.stl"_s)), OpenOutcome::Opened);
        QVERIFY(!QFile::exists(path(u"renamed.stl"_s)));
        // A second remove of the same name gives NotFound.
        QCOMPARE(removeSharedFile(path(u"renamed.stl"_s)), OpenOutcome::NotFound);
    }

    // Every way keeps an existing target: also one that appeared after the
    // caller looked (here it is there from the start, which is the same to
    // the rename). The last resort is checked only where nothing races it.
    void renameNeverReplacesTarget_data()
    {
        // One row per RenameWay; each one must refuse a target that is present.
        QTest::addColumn<RenameWay>("way");
        QTest::newRow("automatic") << RenameWay::Automatic;
        QTest::newRow("no-replace flag") << RenameWay::NoReplaceFlag;
        QTest::newRow("hard link") << RenameWay::HardLink;
        QTest::newRow("check, then rename") << RenameWay::CheckThenRename;
    }
    void renameNeverReplacesTarget()
    {
        QFETCH(RenameWay, way);
        // A private folder per row, so rows never see each other's files.
        QTemporaryDir dir;
        const QString from = dir.filePath(u"zavreno.out"_s);
        const QString to = dir.filePath(u"12.12.2026.out"_s);
        writeAll(from, "journal");
        writeAll(to, "earlier closing");

        // With the target present, the result is TargetExists and both files keep their content.
        QCOMPARE(renameWithoutReplacing(from, to, way), RenameResult::TargetExists);
        QCOMPARE(readAll(to), QByteArray("earlier closing"));
        QCOMPARE(readAll(from), QByteArray("journal"));

        QVERIFY(QFile::remove(to));
        QString error;
        const RenameResult renamed = renameWithoutReplacing(from, to, way, &error);
        // Ways other than Automatic may be unsupported by the file system, and their Failed result
        // is skipped with its error text; Automatic must always succeed.
        if (renamed == RenameResult::Failed && way != RenameWay::Automatic)
            QSKIP(qPrintable(u"this file system cannot rename this way: "_s + error));
        QCOMPARE(renamed, RenameResult::Renamed);
        QCOMPARE(readAll(to), QByteArray("journal"));
        QVERIFY(!QFile::exists(from));
    }

    void renameToFreeNameCounts_data()
    {
        // existing lists the names already in the folder, chosen the name the journal must land
        // on: the plain stem plus extension when free, otherwise stem(n) plus extension with the
        // smallest free n from 1, as the gap row and the "only a counted one" row show.
        QTest::addColumn<QStringList>("existing");
        QTest::addColumn<QString>("chosen");
        QTest::newRow("free") << QStringList() << u"12.12.2026.out"_s;
        QTest::newRow("second closing of the day")
            << QStringList{u"12.12.2026.out"_s} << u"12.12.2026(1).out"_s;
        QTest::newRow("third") << QStringList{u"12.12.2026.out"_s, u"12.12.2026(1).out"_s}
                               << u"12.12.2026(2).out"_s;
        QTest::newRow("a gap is taken")
            << QStringList{u"12.12.2026.out"_s, u"12.12.2026(2).out"_s} << u"12.12.2026(1).out"_s;
        QTest::newRow("only a counted one exists")
            << QStringList{u"12.12.2026(1).out"_s} << u"12.12.2026.out"_s;
    }
    void renameToFreeNameCounts()
    {
        QFETCH(QStringList, existing);
        QFETCH(QString, chosen);
        QTemporaryDir dir;
        const QString journal = dir.filePath(u"zavreno.out"_s);
        writeAll(journal, "journal");
        for (const QString &name : existing)
            writeAll(dir.filePath(name), name.toUtf8());

        const FreeNameRename renamed
            = renameToFreeName(journal, dir.path() + u"/"_s, u"12.12.2026"_s, u".out"_s);
        QCOMPARE(renamed.outcome, OpenOutcome::Opened);
        QCOMPARE(renamed.path, dir.filePath(chosen));
        QCOMPARE(readAll(renamed.path), QByteArray("journal"));
        QVERIFY(!QFile::exists(journal));
        for (const QString &name : existing)
            QCOMPARE(readAll(dir.filePath(name)), name.toUtf8()); // none replaced
    }

    void renameToFreeNameRefusesHeldSource()
    {
        QTemporaryDir dir;
        const QString journal = dir.filePath(u"zavreno.out"_s);
        writeAll(journal, "journal");
        SharedFile appending(journal); // a register appending a payment
        // The source is held for writing, so the rename must give SharingViolation and an empty
        // path and create no file; the folder still lists only the source.
        QCOMPARE(appending.open(RW, OnlyWrite), OpenOutcome::Opened);

        const FreeNameRename refused
            = renameToFreeName(journal, dir.path() + u"/"_s, u"12.12.2026"_s, u".out"_s);
        QCOMPARE(refused.outcome, OpenOutcome::SharingViolation);
        QVERIFY(refused.path.isEmpty());
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{u"zavreno.out"_s});

        appending.close();
        const FreeNameRename missing
            = renameToFreeName(dir.filePath(u"none.out"_s), dir.path() + u"/"_s, u"12.12.2026"_s, u".out"_s);
        QCOMPARE(missing.outcome, OpenOutcome::NotFound);
    }

    void holderInAnotherProcess()
    {
        const QString file = path(u"other.stl"_s);
        writeAll(file, "1");
        QProcess child;
        // Starts this same binary with --hold, which main routes to holdFileInChild.
        child.start(QCoreApplication::applicationFilePath(), {u"--hold"_s, file});
        QVERIFY(child.waitForStarted());
        // Waits up to 10 s for the child's "held" line, so the checks below run only while the
        // child holds the file.
        QVERIFY(child.waitForReadyRead(10000));
        QCOMPARE(child.readLine().trimmed(), QByteArray("held"));

        SharedFile mine(file);
        // The child holds read-write; asking with OnlyRead would deny the child's write access, so
        // the open is refused.
        QCOMPARE(mine.open(R, OnlyRead), OpenOutcome::SharingViolation);
        QCOMPARE(mine.open(R, None), OpenOutcome::Opened); // others may only read: reading is fine
        mine.close();
        QCOMPARE(removeSharedFile(file), OpenOutcome::SharingViolation);

        // Closing the child's standard input ends its getline; exit code 0 shows the child's own
        // open had succeeded, and the file then opens read-write here.
        child.closeWriteChannel();
        QVERIFY(child.waitForFinished(10000));
        QCOMPARE(child.exitCode(), 0);
        QCOMPARE(mine.open(RW, OnlyRead), OpenOutcome::Opened);
    }

    void waitLoopOpensOnceReleased()
    {
        const QString file = path(u"zavreno.out"_s);
        SharedFile holder(file), waiter(file);
        // The holder shares only reading, which refuses the waiter's read-write request.
        QCOMPARE(holder.open(R, OnlyRead, FileCreation::OpenOrCreate), OpenOutcome::Opened);
        int attempts = 0;
        // The callback runs between failed attempts and returns whether to keep waiting; it closes
        // the holder on its third call, so the next attempt opens and the count stays at 3.
        const OpenOutcome opened = waitForSharedFile(waiter, RW, OnlyWrite, [&] {
            if (++attempts == 3)
                holder.close();
            return true;
        });
        QCOMPARE(opened, OpenOutcome::Opened);
        QCOMPARE(attempts, 3);
        QVERIFY(waiter.isOpen());
    }

    void waitLoopGivesUpOnCancel()
    {
        const QString file = path(u"busy.out"_s);
        SharedFile holder(file), waiter(file);
        QCOMPARE(holder.open(RW, Excl, FileCreation::OpenOrCreate), OpenOutcome::Opened);
        int attempts = 0;
        // The callback returns false on its fourth call; the wait then ends with SharingViolation
        // and the waiter stays closed.
        QCOMPARE(waitForSharedFile(waiter, RW, OnlyWrite, [&] { return ++attempts < 4; }),
                 OpenOutcome::SharingViolation);
        QCOMPARE(attempts, 4);
        QVERIFY(!waiter.isOpen());
    }

    void waitLoopCreatesMissingFile()
    {
        SharedFile journal(path(u"fresh.out"_s));
        // The file is missing and nobody holds it: the wait creates and opens it, even though this
        // callback would stop at once.
        QCOMPARE(waitForSharedFile(journal, RW, OnlyWrite, [] { return false; }), OpenOutcome::Opened);
        QVERIFY(QFile::exists(path(u"fresh.out"_s)));
    }

    // Nobody holds these files: waiting would never end. The wait stops at
    // the first attempt and says why.
    void waitLoopStopsOnOtherFailures_data()
    {
        QTest::addColumn<QString>("blocker");
        QTest::newRow("read-only folder") << u"read-only"_s;
        QTest::newRow("folder is a file") << u"file"_s;
    }
    void waitLoopStopsOnOtherFailures()
    {
        QFETCH(QString, blocker);
        // Either a read-only folder or a plain file stands where the journal's folder should be,
        // so the open fails for a reason no waiting can change.
        const QString folder = path(u"Output-"_s + blocker);
        if (blocker == u"file") {
            QFile plain(folder);
            QVERIFY(plain.open(QIODevice::WriteOnly));
        } else {
            // The superuser ignores the folder's permission bits, so the read-only case would
            // open.
            if (::geteuid() == 0)
                QSKIP("root writes into read-only folders");
            QVERIFY(QDir().mkpath(folder));
            QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
        }
        SharedFile journal(folder + u"/zavreno.out"_s);
        int attempts = 0;
        const OpenOutcome outcome
            = waitForSharedFile(journal, RW, OnlyWrite, [&] { return ++attempts < 50; });
        // Write permission is restored before any check, so a failing check cannot leave a folder
        // the temporary directory is unable to delete.
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QVERIFY2(outcome != OpenOutcome::Opened && outcome != OpenOutcome::SharingViolation,
                 qPrintable(journal.errorText()));
        // A count of 0 means the callback was never called: the wait stopped after its first
        // attempt.
        QCOMPARE(attempts, 0);
        QVERIFY(!journal.errorText().isEmpty());
    }

    void durableRewriteKeepsPreviousInBackup()
    {
        const QString file = path(u"jidla.nrm"_s);
        const QString backup = path(u"jidla.bkp"_s);
        // The backup is made only from an existing file, so it is absent after the first write;
        // after the third write it holds the second content.
        QVERIFY(writeFileDurably(file, "first", backup));
        QVERIFY(!QFile::exists(backup)); // nothing to keep yet
        QVERIFY(writeFileDurably(file, "second", backup));
        QVERIFY(writeFileDurably(file, "third", backup));
        QCOMPARE(readAll(file), QByteArray("third"));
        QCOMPARE(readAll(backup), QByteArray("second"));
        // No names matching *.new* are left in the folder after the writes.
        QCOMPARE(QDir(m_dir.path()).entryList({u"*.new*"_s}, QDir::Files), QStringList());

        QString error;
        // A path whose folders do not exist gives false and an error text; no backup name is
        // passed.
        QVERIFY(!writeFileDurably(path(u"no/such/dir/x"_s), "x", {}, &error));
        QVERIFY(!error.isEmpty());
    }
};

int main(int argc, char **argv)
{
    // Child mode is chosen before QCoreApplication is made and before QTest sees the arguments; it
    // needs exactly two arguments with --hold first.
    if (argc == 3 && std::string(argv[1]) == "--hold")
        return holdFileInChild(QString::fromLocal8Bit(argv[2]));
    QCoreApplication app(argc, argv);
    TestSharedFile test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_sharedfile.moc"
