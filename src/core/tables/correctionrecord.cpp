/*
 * Converts corrections to and from their fixed byte layout through one template, correctionFields,
 * which FieldReader and FieldWriter walk in the same order, so reading and writing always use the
 * same offsets. moneyEffect derives the account change from the before and after lines.
 */
#include "core/tables/correctionrecord.h"

#include "core/records/binaryfields.h"
#include "core/text/cp1250.h"

#include <utility>

using namespace Qt::StringLiterals;

namespace Talirex {

namespace {

// The corrector's code: one Windows-1250 character in the low byte.
void correctorField(FieldReader &r, QChar &corrector)
{
    // Only the low byte carries the character: the high byte is ignored on reading and written as
    // zero.
    corrector = fromCp1250Char(char(r.u16() & 0xFF));
}

void correctorField(FieldWriter &w, QChar corrector)
{
    w.u16(quint16(quint8(toCp1250Char(corrector))));
}

template<typename Fields, typename Correction>
void correctionFields(Fields &f, Correction &correction)
{
    tableNameField(f, correction.tableName); //  0
    f.reserved(5); //  5
    correctorField(f, correction.corrector); // 10
    f.reserved(4); // 12
    f.f64(correction.correctedAt); // 16
    f.u8(correction.kind); // 24
    f.reserved(3); // 25
    itemFields(f, correction.before); // 28
    itemFields(f, correction.after); // 60
}

} // namespace

QByteArray CorrectionRecord::toBytes() const
{
    // Works on a copy, so blanking the after record of a non-Changed record leaves this object as
    // it was.
    CorrectionRecord stored = *this;
    if (kind != Changed)
        stored.after = {}; // all zero bytes
    FieldWriter w;
    correctionFields(w, std::as_const(stored));
    return w.result();
}

CorrectionRecord CorrectionRecord::fromBytes(QByteArrayView bytes)
{
    FieldReader r(bytes);
    CorrectionRecord correction;
    correctionFields(r, correction);
    return correction;
}

double CorrectionRecord::moneyEffect() const
{
    // Any kind other than Changed counts only as a removal. Example: a deleted line totalling 30
    // gives -30; the same line changed to one totalling 45 gives -30 + 45 = 15.
    const double removed = -before.lineTotal();
    return kind == Changed ? removed + after.lineTotal() : removed;
}

RecordsRead<CorrectionRecord> readCorrectionRecords(QIODevice &device,
                                                    const RecordSink<CorrectionRecord> &sink)
{
    return readFixedRecords<CorrectionRecord>(device, u"incomplete correction record"_s, sink);
}

} // namespace Talirex
