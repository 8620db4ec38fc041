// A waiter opens a table of 200 lines and confirms one more line: the table
// file is taken, read whole, and the new line appended and synced to disk;
// beside it the plain loop of system calls doing the same to the same file.
//
// The file is written anew and synced before every round (not timed): a
// table that was just rewritten and not yet on disk would make the timed
// sync write all of it, not the one new line.

#include "core/tables/orderentry.h"
#include "core/tables/tablesession.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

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

QByteArray tableOf200Lines()
{
    QByteArray table;
    for (int i = 0; i < 200; ++i)
        table += line(i).toBytes();
    return table;
}

void writeSynced(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    file.write(bytes);
    file.flush();
    ::fsync(file.handle());
}

void OpenTableOf200LinesAndConfirmOne(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString tablesFolder = dir.path() + u'/';
    const QByteArray table = tableOf200Lines();
    const QString path = tablesFolder + u"12   .stl";

    for (auto _ : state) {
        state.PauseTiming();
        writeSynced(path, table);
        state.ResumeTiming();

        TableSession session(tablesFolder);
        session.loadTableFile(u"12"_s);
        benchmark::DoNotOptimize(ordersTotal(session.readItems().records));
        session.appendItem(line(200));
        session.release();
    }
}
BENCHMARK(OpenTableOf200LinesAndConfirmOne)->Unit(benchmark::kMillisecond);

// Open, read the file in one call, append the line in one write, sync,
// close: the least the operating system must do.
void PlainOpenTableOf200LinesAndConfirmOne(benchmark::State &state)
{
    QTemporaryDir dir;
    const QByteArray table = tableOf200Lines();
    const QString path = dir.path() + u"/12   .stl";
    const QByteArray name = QFile::encodeName(path);
    const QByteArray newLine = line(200).toBytes();
    QByteArray buffer(64 * 1024, Qt::Uninitialized);

    for (auto _ : state) {
        state.PauseTiming();
        writeSynced(path, table);
        state.ResumeTiming();

        const int fd = ::open(name.constData(), O_RDWR);
        const ssize_t got = ::read(fd, buffer.data(), size_t(buffer.size()));
        benchmark::DoNotOptimize(got);
        ::lseek(fd, 0, SEEK_END);
        benchmark::DoNotOptimize(::write(fd, newLine.constData(), size_t(newLine.size())));
        ::fsync(fd);
        ::close(fd);
    }
}
BENCHMARK(PlainOpenTableOf200LinesAndConfirmOne)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
