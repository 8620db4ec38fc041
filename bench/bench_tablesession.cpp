// A waiter opens a table of 200 lines and confirms one more line: the table
// file is taken, read whole, and the new line appended and synced to disk.

#include "core/tables/orderentry.h"
#include "core/tables/tablesession.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace Talirex;
using namespace Qt::StringLiterals;

namespace {

ItemRecord line(int i)
{
    ItemRecord r;
    r.code = quint16(1 + i % 90);
    r.price = 45.5f;
    r.count = 1 + i % 3;
    r.writtenAt = 46368.75;
    return r;
}

void OpenTableOf200LinesAndConfirmOne(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString tablesFolder = dir.path() + u'/';
    QByteArray table;
    for (int i = 0; i < 200; ++i)
        table += line(i).toBytes();
    const QString path = tablesFolder + u"12   .stl";

    for (auto _ : state) {
        state.PauseTiming();
        QFile file(path);
        file.open(QIODevice::WriteOnly | QIODevice::Truncate);
        file.write(table);
        file.close();
        state.ResumeTiming();

        TableSession session(tablesFolder);
        session.loadTableFile(u"12"_s);
        benchmark::DoNotOptimize(ordersTotal(session.readItems().records));
        session.appendItem(line(200));
        session.release();
    }
}
BENCHMARK(OpenTableOf200LinesAndConfirmOne)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
