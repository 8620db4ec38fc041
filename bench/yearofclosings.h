#pragma once

// A year of the demo pub's closings (365 days: about 100 000 accounts and
// 800 000 lines), generated once per run into a temporary folder, with the
// two plain baselines the sales benchmarks are measured against:
//
// - PlainRead: the bytes of every file in 64 KiB blocks, nothing else;
// - PlainRecords: a plain loop over the records, one read call per header
//   and per line, pieces summed per code in a plain array.

#include "tools/demo/demosales.h"

#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtEndian>

#include <array>
#include <benchmark/benchmark.h>
#include <memory>

namespace Talirex {

struct YearOfClosings {
    QTemporaryDir dir;
    QString folder;
    QStringList paths;
    qint64 bytes = 0;
    qint64 accounts = 0;
    qint64 items = 0;
    QString error;
};

inline const YearOfClosings &yearOfClosings()
{
    static const std::unique_ptr<YearOfClosings> made = [] {
        auto y = std::make_unique<YearOfClosings>();
        y->folder = y->dir.path() + u'/';
        const DemoSales sales = writeDemoClosings(y->folder, QDate(2026, 1, 1), 365);
        y->error = sales.error;
        y->accounts = sales.accounts;
        y->items = sales.items;
        for (const QString &name : sales.files) {
            y->paths.append(y->folder + name);
            y->bytes += QFileInfo(y->folder + name).size();
        }
        return y;
    }();
    return *made;
}

inline void setYearCounters(benchmark::State &state)
{
    const YearOfClosings &y = yearOfClosings();
    if (!y.error.isEmpty())
        state.SkipWithError(qPrintable(y.error));
    state.counters["files"] = double(y.paths.size());
    state.counters["accounts"] = double(y.accounts);
    state.counters["items"] = double(y.items);
    state.SetBytesProcessed(state.iterations() * y.bytes);
}

inline void BM_PlainRead(benchmark::State &state)
{
    const YearOfClosings &y = yearOfClosings(); // generated before the timing
    std::array<char, 65536> buffer;
    for (auto _ : state) {
        quint64 sum = 0;
        for (const QString &path : y.paths) {
            QFile file(path);
            if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
                continue;
            qint64 got = 0;
            while ((got = file.read(buffer.data(), qint64(buffer.size()))) > 0)
                for (qint64 i = 0; i < got; i += 8)
                    sum += quint8(buffer[size_t(i)]);
        }
        benchmark::DoNotOptimize(sum);
    }
    setYearCounters(state);
}

inline void BM_PlainRecords(benchmark::State &state)
{
    const YearOfClosings &y = yearOfClosings();
    auto pieces = std::make_unique<std::array<qint64, 65536>>();
    for (auto _ : state) {
        pieces->fill(0);
        for (const QString &path : y.paths) {
            QFile file(path);
            if (!file.open(QIODevice::ReadOnly))
                continue;
            char header[36];
            char line[32];
            while (file.read(header, 36) == 36) {
                const int items = qFromLittleEndian<quint16>(header + 32) - 1;
                for (int i = 0; i < items && file.read(line, 32) == 32; ++i)
                    (*pieces)[qFromLittleEndian<quint16>(line)] += qFromLittleEndian<qint32>(line + 8);
            }
        }
        benchmark::DoNotOptimize(pieces->data());
    }
    setYearCounters(state);
}

} // namespace Talirex
