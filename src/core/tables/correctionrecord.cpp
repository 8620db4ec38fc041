#include "core/tables/correctionrecord.h"

#include "core/text/cp1250.h"

#include <QtEndian>

#include <cstring>

namespace Talirex {

QByteArray CorrectionRecord::toBytes() const
{
    QByteArray bytes(Size, '\0');
    char *b = bytes.data();
    std::memcpy(b, toCp1250(paddedTableName(tableName)).constData(), 5);
    qToLittleEndian<quint16>(quint16(quint8(toCp1250Char(corrector))), b + 10);
    quint64 bits;
    std::memcpy(&bits, &correctedAt, 8);
    qToLittleEndian(bits, b + 16);
    b[24] = char(kind);
    std::memcpy(b + 28, before.toBytes().constData(), ItemRecord::Size);
    if (kind == Changed)
        std::memcpy(b + 60, after.toBytes().constData(), ItemRecord::Size);
    return bytes;
}

CorrectionRecord CorrectionRecord::fromBytes(const char *bytes)
{
    CorrectionRecord r;
    r.tableName = fromCp1250(QByteArrayView(bytes, 5));
    r.corrector = fromCp1250Char(char(qFromLittleEndian<quint16>(bytes + 10) & 0xFF));
    const quint64 bits = qFromLittleEndian<quint64>(bytes + 16);
    std::memcpy(&r.correctedAt, &bits, 8);
    r.kind = quint8(bytes[24]);
    r.before = ItemRecord::fromBytes(bytes + 28);
    r.after = ItemRecord::fromBytes(bytes + 60);
    return r;
}

double CorrectionRecord::moneyEffect() const
{
    const double removed = -before.lineTotal();
    return kind == Changed ? removed + after.lineTotal() : removed;
}

CorrectionRecordsRead readCorrectionRecords(QIODevice &device)
{
    const FixedRecordsRead<CorrectionRecord> read = readFixedRecords<CorrectionRecord>(device);
    return {read.records, read.damagedAt};
}

} // namespace Talirex
