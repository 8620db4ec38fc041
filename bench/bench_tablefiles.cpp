// Totals of the register's table lists: 500 open tables of 20 lines each.

#include "core/tables/tablefiles.h"
#include "core/tables/tablerecords.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>

#include <benchmark/benchmark.h>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

using namespace Talirex;
using namespace Qt::StringLiterals;

namespace {

// Writes 500 table files of 20 item records each into its own temporary folder and keeps their
// paths. The folder and its files are removed when the fixture is destroyed.
class FiveHundredTables
{
public:
    FiveHundredTables()
    {
        for (int table = 1; table <= 500; ++table) {
            QByteArray bytes;
            for (int line = 0; line < 20; ++line) {
                ItemRecord r;
                r.code = quint16(1 + line);
                r.price = 35.5f + float(line);
                r.count = 1 + line % 3;
                r.writtenAt = 46368.75;
                bytes += r.toBytes();
            }
            const QString path = tableFilePath(tablesFolder(), QString::number(table), u".stl"_s);
            QFile file(path);
            file.open(QIODevice::WriteOnly);
            file.write(bytes);
            paths.append(path);
        }
    }
    QString tablesFolder() const { return dir.path() + u'/'; }

    QTemporaryDir dir;
    QStringList paths;
};

// This function-local static is built on the first call and then shared by all three benchmarks.
// The files are written once per run, before any timing loop that uses them.
FiveHundredTables &tables()
{
    static FiveHundredTables fixture;
    return fixture;
}

void AccountTotalOf500Tables(benchmark::State &state)
{
    const QStringList &paths = tables().paths;
    for (auto _ : state) {
        double sum = 0;
        for (const QString &path : paths)
            sum += accountTotal(path, false);
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(AccountTotalOf500Tables)->Unit(benchmark::kMillisecond);

void ListingOf500OpenTables(benchmark::State &state)
{
    const QString tablesFolder = tables().tablesFolder();
    for (auto _ : state) {
        TableLists lists = readTableLists(tablesFolder);
        benchmark::DoNotOptimize(lists);
    }
}
BENCHMARK(ListingOf500OpenTables)->Unit(benchmark::kMillisecond);

// The plain loop beside both: open each file, read it in one call, add up
// count x price of its records, close.
void PlainReadOf500Tables(benchmark::State &state)
{
    const QStringList &paths = tables().paths;
    QList<QByteArray> names;
    for (const QString &path : paths)
        names.append(QFile::encodeName(path));
    // Each file holds 20 × 32 = 640 bytes, so one read into 64 KiB gets a whole file.
    QByteArray buffer(64 * 1024, Qt::Uninitialized);
    for (auto _ : state) {
        double sum = 0;
        for (const QByteArray &name : names) {
            const int fd = ::open(name.constData(), O_RDONLY);
            const ssize_t got = ::read(fd, buffer.data(), size_t(buffer.size()));
            ::close(fd);
            // The loop steps over whole 32-byte records only. The price float is at offset 4 and
            // the little-endian count is at offset 8; the first record adds 1 × 35.5.
            for (ssize_t at = 0; at + 32 <= got; at += 32) {
                const char *record = buffer.constData() + at;
                float price;
                // memcpy copies the float's bytes without relying on the record's alignment.
                std::memcpy(&price, record + 4, 4);
                sum += double(qFromLittleEndian<qint32>(record + 8)) * double(price);
            }
        }
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(PlainReadOf500Tables)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
