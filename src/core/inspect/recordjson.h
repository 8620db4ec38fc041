#pragma once

#include "core/records/discountfile.h"
#include "core/records/materialfile.h"
#include "core/records/menufile.h"
#include "core/records/normfile.h"
#include "core/records/stafffile.h"
#include "core/tables/correctionrecord.h"
#include "core/tables/tablerecords.h"

#include <QByteArray>
#include <QString>

namespace Talirex {

// One JSON object per record, UTF-8, for the data tool and scripts. Field
// names are part of the tool's interface and never change.
//
// Single-precision numbers are written as the shortest decimal that reads
// back to the same float (0.15f as 0.15), date-times as local ISO 8601 to
// the second; values that are no number or no date (only damaged files
// hold them) are written as null.

QByteArray jsonString(const QString &text);
QByteArray jsonFloat(float value);
QByteArray jsonDateTime(double dateTime); // "2026-12-12T18:30:05"
QByteArray jsonTimeOfDay(double dateTime); // "14:00:00"

QByteArray dishJson(const Dish &dish);
QByteArray materialJson(const RawMaterial &material);
QByteArray dishNormJson(const DishNorm &norm);
QByteArray materialNormJson(const MaterialNorm &norm);
QByteArray selectionCodeJson(const QString &code);
QByteArray staffJson(const Employee &person); // never the password
QByteArray discountJson(const Discount &discount);
QByteArray itemJson(const ItemRecord &item);
// "line_count" is the header's count as stored: the items plus one.
QByteArray accountJson(const AccountRecord &account);
// {"table":"12   ","corrector":"A","time":...,"kind":0,"before":{item},"after":{item} or null}
QByteArray correctionJson(const CorrectionRecord &correction);
QByteArray damageJson(qint64 offset, const QString &reason);

} // namespace Talirex
