#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>

namespace Talirex {

// The takings of a pub for the demo, the benchmarks and the tests: closing
// files of past days and a live journal, the same for the same seed.
//
// A day opens at 11:00 and takes its last accounts at 22:00 (Friday and
// Saturday 23:00), busiest at lunch and in the evening, quieter at the
// start of the week; about 275 accounts a day of about 8 lines each (a year
// holds about 100 000 accounts and 800 000 lines). Accounts are paid at the
// tables "1" to "20", the bar, the terrace "T1" to "T4" and the lounge
// "S1" and "S2", with dishes and prices of the demo menu, mostly 1 to 3
// pieces and now and then a corrected line of -1; receipt numbers run on
// from day to day, every line was written before its account closed.
// About one day in twelve is closed twice (at the shift change in the
// afternoon, giving "<date>(1).out" for the evening).
struct DemoSalesOptions {
    quint32 seed = 1;
    qint32 firstReceipt = 1;
};

struct DemoSales {
    QStringList files; // names of the files written, oldest first
    qint32 nextReceipt = 1; // the number after the last one used
    qint64 accounts = 0;
    qint64 items = 0;
    QString error; // empty when everything was written
    bool ok() const { return error.isEmpty(); }
};

// One closing file per day (two on a shift-change day) for `days` days from
// `firstDay`, each named after its day as a closing names it and dated by
// its closing moment, in the folder text of the "Output" role. Existing
// files are never overwritten: a name in use gets the next "(n)".
DemoSales writeDemoClosings(const QString &outputFolder, QDate firstDay, int days,
                            const DemoSalesOptions &options = {});

// The journal "zavreno.out" with the accounts of `day` closed from opening
// until `until` (none before opening). Refused when a journal exists.
DemoSales writeDemoJournal(const QString &outputFolder, QDate day, const QDateTime &until,
                           const DemoSalesOptions &options = {});

} // namespace Talirex
