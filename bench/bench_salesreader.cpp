// A year of the demo pub's closings (365 closing files, about 100 000
// accounts and 800 000 lines), generated once into a temporary folder and
// read three ways in the same run:
//
// - PlainRead: the bytes of every file in 64 KiB blocks, nothing else; what
//   the disk cache and the loop cost at the least;
// - PlainRecords: the plain loop over records, one read call per header
//   and per line, adding pieces per code into a plain array;
// - SalesReaderVisitOnly: the suite's reader visiting every account and
//   line, adding nothing up;
// - SalesReader: the suite's reader with the code and table totals the
//   takings program shows.

#include "core/sales/menugroups.h"
#include "core/sales/salesreader.h"
#include "core/sales/salestotals.h"
#include "tools/demo/demomenu.h"
#include "tools/demo/demosales.h"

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

struct Year {
    QTemporaryDir dir;
    QStringList paths;
    qint64 bytes = 0;
    qint64 accounts = 0;
    qint64 items = 0;
    QString error;
};

const Year &year()
{
    static const std::unique_ptr<Year> made = [] {
        auto y = std::make_unique<Year>();
        const QString folder = y->dir.path() + u'/';
        const DemoSales sales = writeDemoClosings(folder, QDate(2026, 1, 1), 365);
        y->error = sales.error;
        y->accounts = sales.accounts;
        y->items = sales.items;
        for (const QString &name : sales.files) {
            y->paths.append(folder + name);
            y->bytes += QFileInfo(folder + name).size();
        }
        return y;
    }();
    return *made;
}

// Calls `block` with every 64 KiB block of the file.
template<typename Block>
void readBlocks(const QString &path, Block &&block)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return;
    std::array<char, 65536> buffer;
    qint64 got = 0;
    while ((got = file.read(buffer.data(), qint64(buffer.size()))) > 0)
        block(buffer.data(), got);
}

void setCounters(benchmark::State &state)
{
    const Year &y = year();
    if (!y.error.isEmpty())
        state.SkipWithError(qPrintable(y.error));
    state.counters["files"] = double(y.paths.size());
    state.counters["accounts"] = double(y.accounts);
    state.counters["items"] = double(y.items);
    state.SetBytesProcessed(state.iterations() * y.bytes);
}

void BM_PlainRead(benchmark::State &state)
{
    for (auto _ : state) {
        quint64 sum = 0;
        for (const QString &path : year().paths)
            readBlocks(path, [&](const char *data, qint64 size) {
                for (qint64 i = 0; i < size; i += 8)
                    sum += quint8(data[i]);
            });
        benchmark::DoNotOptimize(sum);
    }
    setCounters(state);
}

// The plain loop over records: a header, then the items it announces,
// each read with its own call on a buffered file, every line adding its
// pieces to its code in a plain array.
void BM_PlainRecords(benchmark::State &state)
{
    auto pieces = std::make_unique<std::array<qint64, 65536>>();
    for (auto _ : state) {
        pieces->fill(0);
        for (const QString &path : year().paths) {
            QFile file(path);
            if (!file.open(QIODevice::ReadOnly))
                continue;
            char header[36];
            char item[32];
            while (file.read(header, 36) == 36) {
                const int items = qFromLittleEndian<quint16>(header + 32) - 1;
                for (int i = 0; i < items && file.read(item, 32) == 32; ++i)
                    (*pieces)[qFromLittleEndian<quint16>(item)] += qFromLittleEndian<qint32>(item + 8);
            }
        }
        benchmark::DoNotOptimize(pieces->data());
    }
    setCounters(state);
}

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
        for (const QString &path : year().paths)
            readSalesFile(path, counting);
        benchmark::DoNotOptimize(counting.pieces);
    }
    setCounters(state);
}

void BM_SalesReader(benchmark::State &state)
{
    const MenuGroups groups(demoDishes());
    qsizetype codeRows = 0;
    qsizetype tableRows = 0;
    for (auto _ : state) {
        SalesTotals totals(groups);
        for (const QString &path : year().paths) {
            const SalesReadOutcome outcome = readSalesFile(path, totals);
            if (outcome.status != SalesReadOutcome::Status::Read)
                state.SkipWithError("a closing did not read whole");
        }
        codeRows = totals.codeTotals().size();
        tableRows = totals.tableTotals().size();
    }
    setCounters(state);
    state.counters["code_rows"] = double(codeRows);
    state.counters["table_rows"] = double(tableRows);
}

} // namespace

BENCHMARK(BM_PlainRead)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainRecords)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SalesReaderVisitOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SalesReader)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
