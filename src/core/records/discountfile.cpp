/*
 * Reads and writes discount records, whose two texts carry a 32-bit length instead of the one-byte
 * length that menu and material records use. readDiscountRecord gives nothing when any field falls
 * short, through the reader's ok flag. The list helpers loop it to the end of the device or join
 * record bytes, and writeDiscounts replaces the file without passing a backup path.
 */
#include "core/records/discountfile.h"

#include "core/records/binaryfields.h"
#include "core/text/cp1250.h"

using namespace Qt::StringLiterals;

namespace Talirex {

namespace {

QByteArray countedString(FieldReader &r)
{
    // A negative length, or one beyond what the device still holds, fails the reader before
    // anything is allocated, so the later fields read as zero.
    return r.bytes(r.i32());
}

void writeCountedString(FieldWriter &w, const QString &text)
{
    const QByteArray bytes = toCp1250(text);
    w.i32(qint32(bytes.size()));
    w.bytes(bytes);
}

} // namespace

std::optional<Discount> readDiscountRecord(QIODevice &device)
{
    FieldReader r(device);
    Discount discount;
    discount.description = fromCp1250(countedString(r));
    discount.percent = r.u16();
    discount.validFrom = r.f64();
    discount.validTo = r.f64();
    discount.passwordMark = fromCp1250(countedString(r));
    if (!r.ok())
        return std::nullopt;
    return discount;
}

QByteArray discountRecordBytes(const Discount &discount)
{
    FieldWriter w;
    writeCountedString(w, discount.description);
    w.u16(discount.percent);
    w.f64(discount.validFrom);
    w.f64(discount.validTo);
    writeCountedString(w, discount.passwordMark);
    return w.result();
}

RecordsRead<Discount> readDiscountRecords(QIODevice &device, const RecordSink<Discount> &sink)
{
    return readRecordsToEnd(device, readDiscountRecord, u"incomplete discount record"_s, sink);
}

QByteArray discountListBytes(const QList<Discount> &discounts)
{
    return recordListBytes(discounts, discountRecordBytes);
}

RecordsRead<Discount> readDiscounts(const QString &path)
{
    return readSharedFile(path, FileLimit::Discounts,
                          [](QIODevice &device) { return readDiscountRecords(device); });
}

FileWriteResult writeDiscounts(const QString &path, const QList<Discount> &discounts)
{
    return rewriteFile(path, discountListBytes(discounts));
}

} // namespace Talirex
