#pragma once

#include "core/printing/documenttemplate.h"
#include "core/text/namevaluelist.h"

#include <QDateTime>
#include <QList>

namespace Talirex {

// The layout editor's preview: a slot's template filled with fixed sample
// values, drawn as the slot's program would print it.

// The date and time set of `now` with the workplace name, then per slot:
//   1 receipt       a dish line with VAT (1234, 56,70 × 8, "sekaná na paprice
//                   s knedlíkem", "5%"), table "1", total "12434,50",
//                   receipt "000234", VAT lines of 100, 200 and 300 at 5, 22
//                   and 33 %
//   2 kitchen       table "1" and the same dish line
//   3 takings       from the last closing to `now`, a sales line, "POCET"
//                   150 and "CELKEM" 567
//   4 consumption,  from the last closing to `now`, a raw-material line,
//   5 mirror        "POCET" 150 and "CELKEM" 567
NameValueList layoutSampleVariables(int slot, const QDateTime &now, const QString &workplaceName);

// The document the preview draws: header, one body line, "Sleva" (slot 1
// only) and footer, each filled with the samples.
QList<JobDocument> layoutPreviewDocuments(int slot, const NameValueList &samples);

} // namespace Talirex
