#pragma once

// An ordered line for the tests of table files: code, unit price, count and
// the time it was written (18:30 on 12.12.2026 unless told otherwise).

#include "core/tables/tablerecords.h"

using namespace Talirex;

inline ItemRecord item(quint16 code, float price, qint32 count, double writtenAt = 46368.75)
{
    ItemRecord r;
    r.code = code;
    r.price = price;
    r.count = count;
    r.writtenAt = writtenAt;
    return r;
}
