// The takings program's load of a year of closings (365 days of the demo
// pub: about 100 000 accounts and 800 000 lines), all in one run:
//
// - PlainRead: the same bytes in 64 KiB blocks and nothing else;
// - PlainRecords: a plain loop over the records (a read call per header and
//   per line), pieces summed per code in an array;
// - TakingsWindowLoad: what the window does for "load the checked
//   closings": the totals and the per-table extracts (gathered in memory)
//   of every file through Takings, then the rows of both views of both
//   groups;
// - DataToolTakings: `talirex-data takings --menu jidla.nrm FILE...` as a
//   process, its JSON lines read from the pipe;
// - SqliteGroupBy: the same lines imported beforehand (not timed) into an
//   in-memory SQLite 3 table, then the two GROUP BY queries of the views
//   (pieces per code and price; money per table and dish group).

#include "core/records/menufile.h"
#include "core/sales/salesreader.h"
#include "core/sales/takings.h"
#include "core/sales/takingsview.h"
#include "tools/demo/demomenu.h"
#include "tools/demo/demosales.h"
#include "yearofclosings.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtEndian>

#include <array>
#include <benchmark/benchmark.h>
#include <memory>
#include <sqlite3.h>

using namespace Talirex;
using namespace Qt::StringLiterals;

namespace {

// The menu beside the closings, for the data tool's --menu.
const QString &menuPath()
{
    static const QString path = [] {
        const QString menu = yearOfClosings().folder + u"jidla.nrm"_s;
        return saveDishes(menu, demoDishes()).ok() ? menu : QString();
    }();
    return path;
}

void setCounters(benchmark::State &state)
{
    if (menuPath().isEmpty())
        state.SkipWithError("the menu could not be written");
    setYearCounters(state);
}

void BM_TakingsWindowLoad(benchmark::State &state)
{
    const NameValueList menu = menuList(demoDishes());
    const MenuGroups groups(menu);
    // Where the window would spill extracts beyond their bound in memory
    // (a year stays within it): the user's runtime folder.
    QTemporaryDir extracts(QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation)
                           + u"/bench-XXXXXX"_s);
    Takings takings(groups, extracts.path());
    qsizetype rows = 0;
    const YearOfClosings &y = yearOfClosings();
    for (auto _ : state) {
        takings.clear();
        for (const QString &path : y.paths) {
            SalesReadOptions options;
            options.progress = [](int) { return true; };
            if (takings.readFile(path, options).status != SalesReadOutcome::Status::Read)
                state.SkipWithError("a closing did not read whole");
        }
        rows = 0;
        for (const int group : {0, 1})
            rows += codeRows(takings.totals(), menu, group).rows.size()
                    + tableRows(takings.totals(), group).rows.size();
    }
    setCounters(state);
    state.counters["view_rows"] = double(rows);
}

void BM_DataToolTakings(benchmark::State &state)
{
    const QStringList arguments = QStringList{u"takings"_s, u"--menu"_s, menuPath()} + yearOfClosings().paths;
    qsizetype lines = 0;
    for (auto _ : state) {
        QProcess tool;
        tool.start(QStringLiteral(TALIREX_DATA), arguments);
        if (!tool.waitForFinished(120000) || tool.exitCode() != 0)
            state.SkipWithError("talirex-data takings failed");
        lines = tool.readAllStandardOutput().count('\n');
    }
    setCounters(state);
    state.counters["json_lines"] = double(lines);
}

// The lines of the year in an in-memory database, imported once.
sqlite3 *database()
{
    static sqlite3 *db = [] {
        sqlite3 *d = nullptr;
        sqlite3_open(":memory:", &d);
        sqlite3_exec(d,
                     "CREATE TABLE items(code INTEGER, price REAL, pieces INTEGER, tbl TEXT, grp INTEGER,"
                     " closed REAL)",
                     nullptr, nullptr, nullptr);
        sqlite3_exec(d, "BEGIN", nullptr, nullptr, nullptr);
        sqlite3_stmt *insert = nullptr;
        sqlite3_prepare_v2(d, "INSERT INTO items VALUES(?,?,?,?,?,?)", -1, &insert, nullptr);
        const MenuGroups groups(demoDishes());
        class Import : public SalesVisitor
        {
        public:
            Import(sqlite3_stmt *statement, const MenuGroups &g)
                : m_insert(statement),
                  m_groups(g)
            {
            }
            void account(const AccountHeader &header, QByteArrayView, qint64) override
            {
                m_table = header.tableName.padded().toUtf8();
                m_closed = header.closedAt;
            }
            void item(const ItemRecord &item, QByteArrayView) override
            {
                sqlite3_bind_int(m_insert, 1, item.code);
                sqlite3_bind_double(m_insert, 2, double(item.price));
                sqlite3_bind_int(m_insert, 3, item.count);
                sqlite3_bind_text(m_insert, 4, m_table.constData(), int(m_table.size()), SQLITE_TRANSIENT);
                sqlite3_bind_int(m_insert, 5, m_groups.groupOf(item.code));
                sqlite3_bind_double(m_insert, 6, m_closed);
                sqlite3_step(m_insert);
                sqlite3_reset(m_insert);
            }

        private:
            sqlite3_stmt *m_insert;
            const MenuGroups &m_groups;
            QByteArray m_table;
            double m_closed = 0;
        } import(insert, groups);
        for (const QString &path : yearOfClosings().paths)
            readSalesFile(path, import);
        sqlite3_finalize(insert);
        sqlite3_exec(d, "COMMIT", nullptr, nullptr, nullptr);
        return d;
    }();
    return db;
}

qint64 runQuery(sqlite3 *db, const char *sql)
{
    sqlite3_stmt *statement = nullptr;
    sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
    qint64 rows = 0;
    while (sqlite3_step(statement) == SQLITE_ROW) {
        benchmark::DoNotOptimize(sqlite3_column_double(statement, 2));
        ++rows;
    }
    sqlite3_finalize(statement);
    return rows;
}

void BM_SqliteGroupBy(benchmark::State &state)
{
    sqlite3 *db = database(); // imported before the timing
    qint64 rows = 0;
    for (auto _ : state) {
        rows = runQuery(
            db, "SELECT code, price, SUM(pieces) FROM items GROUP BY code, price ORDER BY code, price");
        rows += runQuery(
            db, "SELECT tbl, grp, SUM(pieces * price) FROM items GROUP BY tbl, grp ORDER BY tbl, grp");
    }
    setCounters(state);
    state.counters["result_rows"] = double(rows);
}

} // namespace

BENCHMARK(BM_PlainRead)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainRecords)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TakingsWindowLoad)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DataToolTakings)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SqliteGroupBy)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
