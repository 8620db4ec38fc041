// A year of the demo pub's closings read four ways in the same run: the two
// plain baselines of yearofclosings.h (PlainRead: what the disk cache and
// the loop cost at the least; PlainRecords) and
// - SalesReaderVisitOnly: the suite's reader visiting every account and
//   line, adding nothing up;
// - SalesReader: the suite's reader with the code and table totals the
//   takings program shows.

#include "core/sales/menugroups.h"
#include "core/sales/salesreader.h"
#include "core/sales/salestotals.h"
#include "tools/demo/demomenu.h"
#include "tools/demo/demosales.h"
#include "yearofclosings.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>

#include <array>
#include <benchmark/benchmark.h>
#include <cstring>
#include <memory>

using namespace Talirex;

namespace {

// The reader alone: every account and line visited, nothing added up.
class Counting : public SalesVisitor
{
public:
    void account(const AccountHeader &, QByteArrayView, qint64) override { ++accounts; }
    void item(const ItemRecord &item, QByteArrayView) override { pieces += item.count; }
    qint64 accounts = 0;
    qint64 pieces = 0;
};

void BM_SalesReaderVisitOnly(benchmark::State &state)
{
    for (auto _ : state) {
        Counting counting;
        for (const QString &path : yearOfClosings().paths)
            readSalesFile(path, counting);
        benchmark::DoNotOptimize(counting.pieces);
    }
    setYearCounters(state);
}

void BM_SalesReader(benchmark::State &state)
{
    const MenuGroups groups(demoDishes());
    qsizetype codeRows = 0;
    qsizetype tableRows = 0;
    for (auto _ : state) {
        SalesTotals totals(groups);
        for (const QString &path : yearOfClosings().paths) {
            const SalesReadOutcome outcome = readSalesFile(path, totals);
            if (outcome.status != SalesReadOutcome::Status::Read)
                state.SkipWithError("a closing did not read whole");
        }
        codeRows = totals.codeTotals().size();
        tableRows = totals.tableTotals().size();
    }
    setYearCounters(state);
    state.counters["code_rows"] = double(codeRows);
    state.counters["table_rows"] = double(tableRows);
}

} // namespace

BENCHMARK(BM_PlainRead)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainRecords)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SalesReaderVisitOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SalesReader)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
