/*
 * Generates reproducible pub takings from a seed and writes them as closing files of past days or
 * as a live journal. SalesMaker holds one random generator and a running DemoSales. Each
 * accounts() call scales the weekday's account count by the window's share of guests, samples
 * closing seconds by rejection against hourWeight, sorts them, and turns each into an
 * AccountRecord whose receipt number continues from the previous one. writeDemoClosings walks the
 * days with a second generator that picks shift-change days and closing times, so those picks use
 * none of the account generator's draws. writeDemoJournal fills one day up to a cutoff.
 */
#include "tools/demo/demosales.h"

#include "core/files/fileroutines.h"
#include "core/files/sharedfile.h"
#include "core/sales/closingslist.h"
#include "core/tables/tablerecords.h"
#include "core/text/datetimeformat.h"
#include "tools/demo/demomenu.h"

#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QRandomGenerator>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace Talirex {

namespace {

// Minutes since midnight. Every sales window starts at opening, and no account opens before it.
constexpr int OpeningMinute = 11 * 60;
constexpr int MinutesPerDay = 24 * 60;

// Qt numbers Friday 5 and Saturday 6. Callers allow accounts to close until ten minutes after this
// minute.
int lastAccountMinute(QDate day)
{
    return day.dayOfWeek() >= 5 && day.dayOfWeek() <= 6 ? 23 * 60 : 22 * 60;
}

// Accounts a day, Monday to Sunday.
constexpr int accountsOnWeekday[] = {230, 240, 255, 280, 350, 370, 200};

// Guests per hour of the day (11 to 23), relative.
int hourWeight(int hour)
{
    // The index is hour - 11, so 13 entries cover hours 11 to 23. Any other hour weighs 0, so a
    // minute outside them is never accepted.
    static constexpr int weights[] = {3, 8, 9, 5, 3, 3, 4, 6, 9, 10, 9, 7, 5};
    return hour >= 11 && hour <= 23 ? weights[hour - 11] : 0;
}

// The part of the day's guests who pay in [fromMinute, toMinute).
double guestShare(QDate day, int fromMinute, int toMinute)
{
    double part = 0;
    double whole = 0;
    // Both sums weigh every minute from opening to ten past the last account. On a weekday, 60 *
    // 69 for hours 11 to 21 plus 10 * 7 for 22:00 to 22:09 gives whole = 4210. The window 11:00 to
    // 15:00 gives part = 60 * 25 = 1500, a share of about 0.356.
    for (int minute = OpeningMinute; minute < lastAccountMinute(day) + 10; ++minute) {
        whole += hourWeight(minute / 60);
        if (minute >= fromMinute && minute < toMinute)
            part += hourWeight(minute / 60);
    }
    // The range always includes hour 11, which has weight 3, so whole is never zero.
    return part / whole;
}

// Lunch runs 11:15 to 14:00 and dinner 17:30 to 21:00. Closing at these times raises the share of
// kitchen dishes on the account.
bool isMealtime(int minute)
{
    return (minute >= 11 * 60 + 15 && minute < 14 * 60) || (minute >= 17 * 60 + 30 && minute < 21 * 60);
}

QStringList tableNames()
{
    QStringList names;
    for (int i = 1; i <= 20; ++i)
        names.append(QString::number(i));
    // "BAR" is listed three times, so it gets 3 of the 29 equal draws.
    names << u"BAR"_s << u"BAR"_s << u"BAR"_s << u"T1"_s << u"T2"_s << u"T3"_s << u"T4"_s << u"S1"_s
          << u"S2"_s;
    return names;
}

// The same seed and the same sequence of accounts() calls give the same bytes. Each call draws
// from the one shared stream, so changing the calls or their order changes every later account.
class SalesMaker
{
public:
    // Bar dishes (group 0) are copied weight times, so a uniform index into m_bar picks a dish of
    // code 8 or below 14 times as often as one above 60.
    explicit SalesMaker(const DemoSalesOptions &options)
        : m_random(options.seed),
          m_tables(tableNames())
    {
        // Receipt numbers continue from here across every accounts() call of this maker.
        m_result.nextReceipt = options.firstReceipt;
        for (const Dish &dish : demoDishes()) {
            if (dish.group == 0) {
                // Draught beer is what a pub pours most.
                const int weight = dish.code <= 8 ? 14 : dish.code <= 60 ? 2 : 1;
                for (int i = 0; i < weight; ++i)
                    m_bar.append(dish);
            } else {
                m_kitchen.append(dish);
            }
        }
    }

    DemoSales &result() { return m_result; }

    // The accounts of `day` closed in [fromMinute, toMinute), oldest first.
    QByteArray accounts(QDate day, int fromMinute, int toMinute)
    {
        const double dayStart = dateTimeToDouble(QDateTime(day, QTime(0, 0)));
        const double share = guestShare(day, fromMinute, toMinute);
        // Friday has 350 accounts and a whole of 4610, so the window 11:00 to 15:00 gets 350 *
        // 1500 / 4610 ≈ 114. The random factor of 0.85 to 1.15 makes this about 96 to 131, and
        // int() truncates it.
        const int wanted = int(accountsOnWeekday[day.dayOfWeek() - 1] * share * (0.85 + 0.3 * uniform()));
        QList<int> closeSeconds; // of the day
        const int last = std::min(toMinute, lastAccountMinute(day) + 10);
        // An empty window yields no accounts. This happens, for example, when a journal cutoff
        // falls before opening.
        if (last <= fromMinute)
            return {};
        // This is rejection sampling: a uniform minute is kept with probability weight / 10, so
        // hour 20 (weight 10) always keeps it. The limit of 40 tries per wanted account ends the
        // loop, possibly with fewer accounts than wanted.
        for (int tries = 0; closeSeconds.size() < wanted && tries < wanted * 40; ++tries) {
            const int minute = fromMinute + int(m_random.bounded(quint32(last - fromMinute)));
            if (int(m_random.bounded(10u)) < hourWeight(minute / 60))
                closeSeconds.append(minute * 60 + m_random.bounded(60));
        }
        // The journal grows in the order the accounts are closed.
        std::sort(closeSeconds.begin(), closeSeconds.end());

        QByteArray bytes;
        // This only reserves capacity, assuming about nine lines per account.
        bytes.reserve(closeSeconds.size() * (AccountHeader::Size + 9 * ItemRecord::Size));
        for (const int second : closeSeconds)
            bytes += account(dayStart + second / 86400.0, second / 60).toBytes();
        return bytes;
    }

private:
    double uniform() { return m_random.generateDouble(); }

    AccountRecord account(double closedAt, int closeMinute)
    {
        AccountRecord record;
        record.header.tableName = TableName(m_tables[m_random.bounded(int(m_tables.size()))]);
        record.header.receiptNumber = m_result.nextReceipt++;
        record.header.numberingMark = AccountHeader::NumberedMark;
        record.header.closedAt = closedAt;
        // Guests sit between a quarter of an hour and two hours, not
        // before opening.
        const int stay = std::min(15 + int(m_random.bounded(105)), std::max(1, closeMinute - OpeningMinute));
        const double openedAt = closedAt - stay / double(MinutesPerDay);
        const int lines = 1 + int(m_random.bounded(15));
        QList<double> written;
        for (int i = 0; i < lines; ++i)
            written.append(openedAt + (closedAt - openedAt) * uniform() * 0.98);
        std::sort(written.begin(), written.end());
        const bool mealtime = isMealtime(closeMinute);
        for (const double at : written) {
            // The chance is 35 % at mealtime and 10 % otherwise. It is decided by the account's
            // closing minute, not by the time of the line.
            const bool kitchen = m_random.bounded(100) < (mealtime ? 35 : 10);
            const Dish &dish = kitchen ? m_kitchen[m_random.bounded(int(m_kitchen.size()))]
                                       : m_bar[m_random.bounded(int(m_bar.size()))];
            record.items.append({dish.code, dish.price, pieces(), at});
        }
        ++m_result.accounts;
        m_result.items += lines;
        return record;
    }

    qint32 pieces()
    {
        // The odds are: 2 % gives -1, 58 % gives 1, 25 % gives 2, 11 % gives 3, and 4 % gives 4 to
        // 6.
        const int roll = m_random.bounded(100);
        if (roll < 2)
            return -1; // a line corrected at the register
        if (roll < 60)
            return 1;
        if (roll < 85)
            return 2;
        if (roll < 96)
            return 3;
        return 4 + m_random.bounded(3);
    }

    QRandomGenerator m_random;
    QStringList m_tables;
    QList<Dish> m_bar;
    QList<Dish> m_kitchen;
    DemoSales m_result;
};

// NewOnly makes the open fail on an existing file, so nothing is overwritten. Empty bytes still
// give success, because write returns 0, which equals the size.
bool writeNewFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::NewOnly) && file.write(bytes) == bytes.size()
           && file.flush();
}

// Writes one closing of `day` closed at `closingMinute` (may pass midnight).
bool writeClosing(const QString &folder, QDate day, int closingMinute, const QByteArray &bytes,
                  DemoSales &result)
{
    // Written aside, then closed as the takings program closes the journal:
    // renamed to the first free name of its day, never over another closing.
    const QDateTime closedAt = QDateTime(day, QTime(0, 0)).addSecs(qint64(closingMinute) * 60);
    const QString aside = folder + u".demo-closing.tmp"_s;
    // The temporary name is fixed per folder, so a leftover from an earlier run is removed first;
    // otherwise the NewOnly open would refuse it.
    QFile::remove(aside);
    if (!writeNewFile(aside, bytes)) {
        result.error = u"Nelze zapsat soubor "_s + aside;
        return false;
    }
    const FreeNameRename closed
        = renameToFreeName(aside, folder, closingFileStem(closedAt.date()), ClosingFileExt);
    if (closed.outcome != OpenOutcome::Opened || !setFileDateTime(closed.path, closedAt)) {
        QFile::remove(aside);
        result.error = u"Nelze zapsat soubor "_s + closingFileStem(closedAt.date()) + ClosingFileExt;
        return false;
    }
    // Only the bare file name is recorded, in the order the files were written.
    result.files.append(QFileInfo(closed.path).fileName());
    return true;
}

} // namespace

DemoSales writeDemoClosings(const QString &outputFolder, QDate firstDay, int days,
                            const DemoSalesOptions &options)
{
    SalesMaker maker(options);
    // A fixed constant is mixed into the same seed, so this generator differs from the account
    // generator but still follows the seed.
    QRandomGenerator closings(options.seed ^ 0x5eedc105u);
    for (int i = 0; i < days; ++i) {
        const QDate day = firstDay.addDays(i);
        int from = OpeningMinute;
        // Roughly one day in twelve splits at a shift change between 15:00 and 15:59. The first
        // closing, stamped five minutes later, covers opening to the change, and the evening
        // continues from there.
        if (closings.bounded(12) == 0) {
            const int shiftChange = 15 * 60 + closings.bounded(60);
            // A failed write stops the loop. The result keeps the files written so far and sets
            // its error.
            if (!writeClosing(outputFolder, day, shiftChange + 5, maker.accounts(day, from, shiftChange),
                              maker.result()))
                break;
            from = shiftChange;
        }
        const int end = lastAccountMinute(day) + 10;
        // On a weekday end is 22:10, so the closing is stamped between 22:15 and 22:54.
        if (!writeClosing(outputFolder, day, end + 5 + closings.bounded(40), maker.accounts(day, from, end),
                          maker.result()))
            break;
    }
    return maker.result();
}

DemoSales writeDemoJournal(const QString &outputFolder, QDate day, const QDateTime &until,
                           const DemoSalesOptions &options)
{
    SalesMaker maker(options);
    const QString path = outputFolder + JournalFileName;
    // Whole minutes before `until`: every account closed before it.
    int end = MinutesPerDay;
    if (until.date() < day)
        end = 0;
    else if (until.date() == day)
        end = until.time().msecsSinceStartOfDay() / 60000;
    const QByteArray bytes = maker.accounts(day, OpeningMinute, end);
    // NewOnly refuses an existing journal, and the refusal is recorded as an error.
    if (!writeNewFile(path, bytes))
        maker.result().error = u"Nelze zapsat soubor "_s + path;
    else
        maker.result().files.append(JournalFileName);
    return maker.result();
}

} // namespace Talirex
