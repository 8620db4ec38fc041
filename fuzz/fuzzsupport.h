#pragma once

#include "core/inspect/datafilecheck.h"

#include <QBuffer>
#include <QByteArray>
#include <QJsonDocument>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

using namespace Talirex;

// Shared by the fuzz targets and by their replay in the test build.

// Aborts on a broken property, which both libFuzzer and the replay notice.
#define FUZZ_CHECK(condition)                                                                                \
    do {                                                                                                     \
        if (!(condition)) {                                                                                  \
            std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #condition);               \
            std::abort();                                                                                    \
        }                                                                                                    \
    } while (false)

// The input without a copy, so reads past its end reach the sanitizer.
inline QByteArray fuzzInput(const uint8_t *data, size_t size)
{
    return QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
}

// A read-only device over the bytes; they must outlive it.
class FuzzDevice
{
public:
    explicit FuzzDevice(const QByteArray &bytes)
    {
        m_buffer.setData(bytes);
        m_buffer.open(QIODevice::ReadOnly);
    }
    QBuffer &operator*() { return m_buffer; }

private:
    QBuffer m_buffer;
};

// Where the complete records end.
inline qint64 endOfWhole(qint64 damagedAt, qsizetype size)
{
    FUZZ_CHECK(damagedAt >= -1 && damagedAt < qint64(size));
    return damagedAt < 0 ? size : damagedAt;
}

// The tool's dump of the same bytes: every line one JSON object, and the
// damage where the typed reader found it.
inline void checkDump(const QByteArray &input, DataFileKind kind, qint64 damagedAt)
{
    FuzzDevice device(input);
    const DataFileDump dump = dumpDataFile(*device, kind);
    FUZZ_CHECK(dump.damagedAt == damagedAt);
    const QList<QByteArray> lines = dump.jsonLines().split('\n');
    FUZZ_CHECK(lines.last().isEmpty());
    for (qsizetype i = 0; i + 1 < lines.size(); ++i) {
        QJsonParseError error{};
        const QJsonDocument json = QJsonDocument::fromJson(lines[i], &error);
        FUZZ_CHECK(error.error == QJsonParseError::NoError && json.isObject());
    }
}
