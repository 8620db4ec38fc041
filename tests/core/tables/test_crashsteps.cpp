// A register killed at every file operation of closing, paying, splitting
// and deleting a line, then started again: nothing is lost, counted twice
// or left behind, and receipt numbers run on without a gap or a repeat.

#include "core/files/sharedfile.h"
#include "core/inspect/datafilecheck.h"
#include "core/sales/salesreader.h"
#include "core/settings/settingsstore.h"
#include "core/tables/accountpayment.h"
#include "core/tables/crashrecovery.h"
#include "core/tables/tablefiles.h"
#include "core/tables/tablerecords.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace Talirex;
using namespace Qt::StringLiterals;

namespace {

// writtenAt is derived from the code, so the lines differ. For example, code 7 gives 46000.507.
ItemRecord line(quint16 code, float price, qint32 count)
{
    ItemRecord r;
    r.code = code;
    r.price = price;
    r.count = count;
    r.writtenAt = 46000.5 + code / 1000.0;
    return r;
}

// A temporary register with table and output folders. The constructor sets TALIREX_SETTINGS to its
// settings file in this process's environment, which runSubject then copies to each child.
class Workplace
{
public:
    Workplace()
    {
        QDir(dir.path()).mkpath(u"Stoly"_s);
        QDir(dir.path()).mkpath(u"Output"_s);
        qputenv("TALIREX_SETTINGS", settingsPath().toLocal8Bit());
    }
    QString root() const { return dir.path(); }
    QString tables() const { return dir.path() + u"/Stoly/"_s; }
    QString output() const { return dir.path() + u"/Output/"_s; }
    QString settingsPath() const { return dir.path() + u"/settings.ini"_s; }

    // Replaces the table's open file with exactly these lines.
    void writeTable(const QString &name, const QList<ItemRecord> &lines) const
    {
        QFile file(tableFilePath(tables(), TableName(name), u".stl"_s));
        QVERIFY(file.open(QIODevice::WriteOnly));
        for (const ItemRecord &r : lines)
            file.write(r.toBytes());
    }
    // Gives an empty list when the table has no open file.
    QList<ItemRecord> tableLines(const QString &name) const
    {
        QFile file(tableFilePath(tables(), TableName(name), u".stl"_s));
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return readItemRecords(file).records;
    }
    // Names of the folders' files that no finished step leaves there.
    QStringList leftovers() const
    {
        QStringList found;
        // File names and patterns that may stay after a finished step; every other file counts as
        // a leftover.
        const QStringList kept{u"*.stl"_s, u"*.stc"_s, u"zavreno.out"_s, u"zavreno.bkp"_s};
        for (const QString &folder : {tables(), output()}) {
            const QDir d(folder);
            const QStringList all = d.entryList(QDir::Files);
            const QStringList known = d.entryList(kept, QDir::Files);
            for (const QString &name : all)
                if (!known.contains(name))
                    found.append(name);
        }
        return found;
    }

    QTemporaryDir dir;
};

// killed is true when the child ended by a crash rather than by a normal exit.
struct Run {
    bool killed = false;
    int exitCode = -1;
};

// Runs the crash subject with the kill library preloaded. killAt 0 sets no kill point. With steps,
// the child is given a count file, which is read back into *steps (0 when absent) and then
// deleted. A child that does not finish within a minute stops the whole run.
Run runSubject(const QStringList &args, long killAt, long *steps = nullptr)
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(u"LD_PRELOAD"_s, QStringLiteral(TALIREX_KILL_LIBRARY));
    const QString countFile
        = QDir::tempPath() + u"/talirex-steps-%1"_s.arg(QCoreApplication::applicationPid());
    if (killAt > 0)
        env.insert(u"TALIREX_KILL_AT"_s, QString::number(killAt));
    if (steps)
        env.insert(u"TALIREX_STEP_COUNT"_s, countFile);
    process.setProcessEnvironment(env);
    process.start(QStringLiteral(TALIREX_CRASH_SUBJECT), args);
    if (!process.waitForFinished(60000))
        qFatal("the subject did not finish: %s", qPrintable(args.join(u' ')));
    Run run;
    run.killed = process.exitStatus() == QProcess::CrashExit;
    run.exitCode = process.exitCode();
    if (steps) {
        QFile count(countFile);
        *steps = count.open(QIODevice::ReadOnly) ? count.readAll().trimmed().toLong() : 0;
        count.remove();
    }
    return run;
}

// The number of the first record in each account file in the tables folder. Files that cannot be
// opened or read are skipped.
QList<qint32> receiptNumbers(const Workplace &w)
{
    QList<qint32> numbers;
    for (const QString &name : QDir(w.tables()).entryList({u"*.stc"_s}, QDir::Files)) {
        QFile file(w.tables() + name);
        if (file.open(QIODevice::ReadOnly))
            if (const std::optional<AccountRecord> account = readAccountRecord(file))
                numbers.append(account->header.receiptNumber);
    }
    return numbers;
}

// Collects the journal's account headers from readSalesFile and ignores the items.
struct JournalCount : SalesVisitor {
    QList<AccountHeader> accounts;
    void account(const AccountHeader &header, QByteArrayView, qint64) override { accounts.append(header); }
    void item(const ItemRecord &, QByteArrayView) override { }
};

// The register started again after the kill.
void startRegister(const Workplace &w)
{
    SettingsStore store(w.settingsPath());
    recoverRegisterFolders(w.tables(), w.output(), store);
}

// Files that verify names as left behind by an interrupted step.
QStringList reportedLeftovers(const Workplace &w)
{
    QStringList names;
    for (const QString &folder : {w.tables(), w.output()})
        for (const DataFileCheck &check : findLeftovers(folder))
            names.append(QFileInfo(check.path).fileName());
    return names;
}

} // namespace

class TestCrashSteps : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void killedAtEveryStep_data();
    void killedAtEveryStep();
};

// One row per operation the subject performs.
void TestCrashSteps::killedAtEveryStep_data()
{
    QTest::addColumn<QString>("step");
    QTest::newRow("closing") << u"close"_s;
    QTest::newRow("payment") << u"pay"_s;
    QTest::newRow("split") << u"split"_s;
    QTest::newRow("line delete") << u"delete"_s;
}

// A clean run first counts the file operations. Then, for each kill point from 1 to that count, a
// fresh workplace is prepared, killed there, checked for unreported leftovers, recovered and
// checked for the step's data.
void TestCrashSteps::killedAtEveryStep()
{
    QFETCH(QString, step);
    const QList<ItemRecord> lines{line(7, 52.0f, 2), line(12, 65.0f, 1), line(201, 219.5f, 1)};

    // Tables 1 and 2 are written the same way for every run. For "pay", a clean run first closes
    // table 1, so there is an account to pay.
    const auto prepare = [&](Workplace &w) {
        w.writeTable(u"1"_s, lines);
        w.writeTable(u"2"_s, {line(7, 52.0f, 1)});
        if (step == u"pay")
            QCOMPARE(runSubject({u"close"_s, w.root(), u"1"_s}, 0).exitCode, 0);
    };
    const auto subjectArgs = [&](const Workplace &w) -> QStringList {
        if (step == u"split")
            return {step, w.root(), u"1"_s, u"11"_s};
        if (step == u"delete")
            return {step, w.root(), u"1"_s, u"2"_s};
        return {step, w.root(), u"1"_s};
    };

    long total = 0;
    {
        Workplace w;
        prepare(w);
        QCOMPARE(runSubject(subjectArgs(w), 0, &total).exitCode, 0);
    }
    // With fewer than 2 operations, the kill loop would hardly cover the step.
    QVERIFY2(total >= 2, "the step made hardly any file operation");

    int settingsLocks = 0, numberingFaults = 0, leftoverPoints = 0, unreported = 0, dataFaults = 0;
    for (long killAt = 1; killAt <= total; ++killAt) {
        Workplace w;
        prepare(w);
        const Run run = runSubject(subjectArgs(w), killAt);
        QVERIFY2(run.killed, qPrintable(u"not killed at step %1"_s.arg(killAt)));

        // The settings store's own lock, left empty by the kill, only turns
        // stale after half a minute: that store's matter, counted apart.
        if (QFile::remove(w.settingsPath() + u".writers"_s))
            ++settingsLocks;
        // Every leftover present before the restart must be named by findLeftovers, or it is
        // counted as unreported.
        const QStringList before = w.leftovers();
        const QStringList reported = reportedLeftovers(w);
        for (const QString &name : before)
            if (!reported.contains(name)) {
                ++unreported;
                qWarning("kill at %ld: verify does not report %s", killAt, qPrintable(name));
            }
        startRegister(w);
        const QStringList after = w.leftovers();
        if (!after.isEmpty()) {
            ++leftoverPoints;
            qWarning("kill at %ld: left behind %s", killAt, qPrintable(after.join(u", "_s)));
        }

        QString fault;
        if (step == u"close") {
            // Every table is closed in the end; the accounts are numbered 1, 2, ...
            for (const QString &table : {u"1"_s, u"2"_s})
                if (!w.tableLines(table).isEmpty()
                    || QFileInfo::exists(tableFilePath(w.tables(), TableName(table), u".stl"_s)))
                    if (!QFileInfo::exists(tableFilePath(w.tables(), TableName(table), u".stc"_s)))
                        QVERIFY2(
                            runSubject({u"close"_s, w.root(), table}, 0).exitCode == 0,
                            qPrintable(
                                u"kill at %1: table %2 cannot be closed after the start"_s.arg(killAt).arg(
                                    table)));
            QList<qint32> numbers = receiptNumbers(w);
            std::sort(numbers.begin(), numbers.end());
            const QList<qint32> expected{1, 2};
            if (numbers != expected) {
                ++numberingFaults;
                QString text;
                for (qint32 n : numbers)
                    text += QString::number(n) + u' ';
                fault = u"receipt numbers "_s + text;
            }
        } else if (step == u"pay") {
            // Opening the account again settles it: in the journal once, its file gone.
            const QString closed = tableFilePath(w.tables(), TableName(u"1"_s), u".stc"_s);
            // Settling removes the file when the journal already has the account. If the file is
            // still there after that, a clean payment finishes it.
            if (QFileInfo::exists(closed))
                settleUnpaidAccount(closed, {w.output() + u"zavreno.out"_s, w.output() + u"zavreno.bkp"_s});
            if (QFileInfo::exists(closed))
                QCOMPARE(runSubject({u"pay"_s, w.root(), u"1"_s}, 0).exitCode, 0);
            JournalCount journal;
            readSalesFile(w.output() + u"zavreno.out"_s, journal);
            // The journal must hold exactly one account, and the account file must be gone.
            if (journal.accounts.size() != 1 || QFileInfo::exists(closed))
                fault = u"journal holds %1 accounts"_s.arg(journal.accounts.size());
        } else if (step == u"split") {
            // Table 1 held 2 + 1 + 1 = 4 pieces, and tables 1 and 11 together must still hold 4.
            qint32 pieces = 0;
            for (const QString &table : {u"1"_s, u"11"_s})
                for (const ItemRecord &r : w.tableLines(table))
                    pieces += r.count;
            if (pieces != 4)
                fault = u"%1 pieces instead of 4"_s.arg(pieces);
        } else {
            const QList<ItemRecord> now = w.tableLines(u"1"_s);
            if (now != lines && now != QList<ItemRecord>{lines[0], lines[2]})
                fault = u"the table holds %1 lines"_s.arg(now.size());
        }
        if (!fault.isEmpty()) {
            ++dataFaults;
            qWarning("kill at %ld: %s", killAt, qPrintable(fault));
        }
    }
    // Settings locks are reported but not asserted, unlike the three counts below.
    qInfo("%s: %ld kill points, %d with wrong data (%d numbering), %d with leftovers after a start, %d "
          "leftovers verify missed, %d settings locks left",
          qPrintable(step), total, dataFaults, numberingFaults, leftoverPoints, unreported, settingsLocks);
    QCOMPARE(dataFaults, 0);
    QCOMPARE(leftoverPoints, 0);
    QCOMPARE(unreported, 0);
}

QTEST_GUILESS_MAIN(TestCrashSteps)
#include "test_crashsteps.moc"
