#pragma once

#include "core/files/filerewrite.h"
#include "core/records/recordsread.h"

#include <QByteArray>
#include <QIODevice>
#include <QList>
#include <QString>

#include <optional>

namespace Talirex {

// The discounts for closing an account with a discount, slevy.nrm: records
// back to back until the end of the file, little-endian:
//   i32 d, d bytes description (cp1250)
//   u16 percent
//   f64 valid from, f64 valid to: date-times whose fraction is the time of day
//   i32 p, p bytes password mark (cp1250; "Ne" means no password)
struct Discount {
    QString description;
    quint16 percent = 0;
    double validFrom = 0;
    double validTo = 0;
    QString passwordMark = QStringLiteral("Ne");
};

std::optional<Discount> readDiscountRecord(QIODevice &device);
QByteArray discountRecordBytes(const Discount &discount);

RecordsRead<Discount> readDiscountRecords(QIODevice &device, const RecordSink<Discount> &sink = {});
QByteArray discountListBytes(const QList<Discount> &discounts);

// The discounts of the file in file order (missing: none).
RecordsRead<Discount> readDiscounts(const QString &path);
// Replaces the file's content crash-safely (no program of the suite edits
// discounts; the demo and the data tool write them).
FileWriteResult writeDiscounts(const QString &path, const QList<Discount> &discounts);

} // namespace Talirex
