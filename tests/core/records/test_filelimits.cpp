/*
 * Checks that every loader refuses an oversized data file without reading it. Each loader in the
 * list opens a sparse 2 GB file in a folder of its own and reports what it made of the file as a
 * string. The string must be either "refused" or the oversized-file message that names the path.
 * After each loader, the process's peak resident memory must still be low, which proves the file
 * was not read into memory.
 */
#include "core/records/discountfile.h"
#include "core/records/filelimits.h"
#include "core/records/materialfile.h"
#include "core/records/menufile.h"
#include "core/records/normfile.h"
#include "core/records/selectionfile.h"
#include "core/records/stafffile.h"
#include "core/tables/accountpayment.h"
#include "core/tables/splitsession.h"
#include "core/tables/tablefiles.h"
#include "core/tables/tablesession.h"

#include <QTemporaryDir>
#include <QtTest>

#include <functional>
#include <sys/resource.h>

using namespace Talirex;
using namespace Qt::StringLiterals;

// A data file of 2 GB (sparse: it costs no disk) is far beyond any real
// one. Every loader refuses it without reading it, in no memory,
// and where the loader has a message, with the one that names the file.

namespace {

// Twice the largest signed 32-bit count, so any size or offset held in 32 bits would overflow on
// this file.
constexpr qint64 TwoGigabytes = 2LL * 1024 * 1024 * 1024;

template<typename Record>
QString reasonOf(const RecordsRead<Record> &read)
{
    // The reason is returned only when nothing at all was read and no damage offset was set. Any
    // partial read turns into a "read N records" text that matches neither expected outcome, so
    // the test fails.
    return read.records.isEmpty() && read.damagedAt == 0 ? read.reason
                                                         : u"read %1 records"_s.arg(read.records.size());
}

long peakResidentKb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // A high-water mark for the whole process, in kilobytes as Linux reports it. Once any loader
    // exceeds the limit, every later check fails as well, so the first failing name shows which
    // loader read the file.
    return usage.ru_maxrss;
}

// What the loader made of the file: its message, "refused" where it has
// no message to give, or what it read instead.
struct Loader {
    // The folder created for this loader, which keeps the loaders' files apart.
    const char *name;
    // The name under which the loader looks for its file inside that folder.
    QString fileName;
    // Runs the loader on the path and turns its result into the message, "refused", or another
    // text that fails the test.
    std::function<QString(const QString &path)> load;
};

} // namespace

class TestFileLimits : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

private Q_SLOTS:
    void hugeFilesAreRefusedUnread()
    {
        const QString refused = u"refused"_s;
        const QList<Loader> loaders{
            {"menu", u"jidla.nrm"_s, [](const QString &p) { return reasonOf(loadDishes(p)); }},
            {"menu of the register", u"jidla.nrm"_s,
             [](const QString &p) {
                 QString text;
                 // `loadMenu` reports its problem through the text pointer, and the empty braces
                 // mean no progress callback.
                 const NameValueList menu = loadMenu(p, {}, &text);
                 return menu.isEmpty() ? text : u"read a menu"_s;
             }},
            {"raw materials", u"suroviny.nrm"_s, [](const QString &p) { return reasonOf(loadMaterials(p)); }},
            {"dish recipes", u"njidla.nrm"_s,
             [](const QString &p) { return reasonOf(enumerateDishNorms(p)); }},
            {"material recipes", u"nsurov.nrm"_s,
             [](const QString &p) { return reasonOf(enumerateMaterialNorms(p)); }},
            {"one recipe", u"njidla.nrm"_s,
             [refused](const QString &p) { return findDishNorm(p, 0) ? u"found"_s : refused; }},
            {"discounts", u"slevy.nrm"_s, [](const QString &p) { return reasonOf(readDiscounts(p)); }},
            {"selection", u"obed.szn"_s, [](const QString &p) { return reasonOf(loadSelection(p)); }},
            {"staff", u"personal.nrm"_s,
             [refused](const QString &p) {
                 StaffList staff;
                 // Staff loading gives no message, so only a false result with an empty list
                 // counts as refused.
                 return loadStaff(p, staff) || !staff.all().isEmpty() ? u"read"_s : refused;
             }},
            {"open table", u"12   .stl"_s,
             [](const QString &p) {
                 // The session is given the folder with a trailing slash and finds the table's
                 // file by its number.
                 TableSession session(QFileInfo(p).path() + u'/');
                 session.loadTableFile(u"12"_s);
                 return reasonOf(session.readItems());
             }},
            {"table lists", u"12   .stl"_s,
             [refused](const QString &p) { return accountTotal(p, false) == 0 ? refused : u"totalled"_s; }},
            {"split", u"12   .stl"_s,
             [refused](const QString &p) {
                 SplitSession split(QFileInfo(p).path() + u'/');
                 return split.load(u"12"_s, 1) == SplitSession::LoadOutcome::TableUnreadable ? refused
                                                                                             : u"split"_s;
             }},
            {"payment", u"12   .stc"_s,
             [refused](const QString &p) {
                 const QString folder = QFileInfo(p).path() + u'/';
                 const PaymentOutcome paid = payClosedAccount(
                     p, {folder + u"zavreno.out"_s, folder + u"zavreno.bkp"_s}, [] { return false; });
                 return paid == PaymentOutcome::AccountUnreadable ? refused : u"paid"_s;
             }},
        };
        for (const Loader &loader : loaders) {
            // Each loader gets its own folder, so a session that searches a folder finds only this
            // one file.
            const QString folder = m_dir.filePath(QString::fromLatin1(loader.name));
            QVERIFY(QDir().mkpath(folder));
            const QString path = folder + u'/' + loader.fileName;
            QFile file(path);
            // Resizing an empty file makes it sparse: it reports 2 GB but uses no disk blocks.
            QVERIFY(file.open(QIODevice::WriteOnly) && file.resize(TwoGigabytes));
            file.close();

            const QString outcome = loader.load(path);
            const QString expected
                = outcome == refused ? refused : oversizedFileText(path); // every message names the file
            if (outcome != expected)
                QFAIL(qPrintable(u"%1: %2"_s.arg(QString::fromLatin1(loader.name), outcome)));
            // Read whole, the file alone would take 2 GB.
            QVERIFY2(peakResidentKb() < 200 * 1024, loader.name);
            // Removing the file at once keeps the next loader's folder, and the disk, free of it.
            QVERIFY(QFile::remove(path));
        }
        // Confirms that the expected message really contains the path, so the comparison above
        // does check that the file is named.
        QVERIFY(oversizedFileText(u"/data/jidla.nrm"_s).contains(u"/data/jidla.nrm"_s));
    }
};

QTEST_GUILESS_MAIN(TestFileLimits)
#include "test_filelimits.moc"
