// A year of the demo pub's closings: 365 closing files, about 100 000
// accounts and 800 000 lines, written into a fresh folder.

#include "tools/demo/demosales.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace Talirex;

static void BM_YearOfClosings(benchmark::State &state)
{
    qint64 accounts = 0;
    qint64 items = 0;
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir dir;
        state.ResumeTiming();
        const DemoSales sales = writeDemoClosings(dir.path() + u'/', QDate(2026, 1, 1), 365, {1, 1});
        if (!sales.ok())
            state.SkipWithError(qPrintable(sales.error));
        accounts = sales.accounts;
        items = sales.items;
        state.PauseTiming(); // removing the folder is not generating
        dir.remove();
        state.ResumeTiming();
    }
    state.counters["accounts"] = double(accounts);
    state.counters["items"] = double(items);
}
BENCHMARK(BM_YearOfClosings)->Unit(benchmark::kMillisecond)->Iterations(3);

BENCHMARK_MAIN();
