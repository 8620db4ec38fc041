#pragma once

#include "core/printing/documenttemplate.h"
#include "core/sales/salestotals.h"
#include "core/text/namevaluelist.h"

#include <QDateTime>

namespace Talirex {

// The printed takings of one dish group ("Trzba" template): the header with
// the moment, the workplace, the period and "TYP"; one body per code and
// price of the group; the footer with the group's "CELKEM" (money, summed in
// double from the lines' money texts) and "POCET" (pieces). Codes not on the
// menu are never printed. The content keeps its own copy of the rows.
struct TakingsReportContext {
    QDateTime now;
    QString workplaceName;
    double from = 0; // 0: "poslední"
    double to = 0;
};
DocumentContent takingsReport(const SalesTotals &totals, const NameValueList &menu, int group,
                              const TakingsReportContext &context);

} // namespace Talirex
