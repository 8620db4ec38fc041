#pragma once

#include "core/records/recordsread.h"
#include "core/tables/tablename.h"
#include "core/tables/tablerecords.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QChar>
#include <QIODevice>

namespace Talirex {

// One entry of the corrections log "opravy.rec", 92 bytes little-endian:
//   0  5 bytes table name       10 u16 corrector code (character code)
//  16  f64 date-time            24 u8  kind: 0 deleted, 1 changed
//  28  32 bytes item record before the correction
//  60  32 bytes item record after it (kind 1; zero for kind 0)
struct CorrectionRecord {
    static constexpr int Size = 92;
    enum Kind : quint8 { Deleted = 0, Changed = 1 };

    TableName tableName;
    QChar corrector;
    double correctedAt = 0;
    quint8 kind = Changed;
    ItemRecord before;
    ItemRecord after;

    QByteArray toBytes() const;
    // The record at the start of the bytes; missing bytes read as zero.
    static CorrectionRecord fromBytes(QByteArrayView bytes);
    // What the correction did to the account: -before, +after when changed.
    double moneyEffect() const;
};

// The log's records in file order; reading stops at the first short one.
RecordsRead<CorrectionRecord> readCorrectionRecords(QIODevice &device,
                                                    const RecordSink<CorrectionRecord> &sink = {});

} // namespace Talirex
