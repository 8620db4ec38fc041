/*
 * Fills a printing document for one dish group. The code rows are built once into a shared, const
 * copy that the line and footer callbacks hold, so the content stays usable after the totals and
 * menu change. The header callback copies the context and group.
 */
#include "core/sales/takingsreport.h"

#include "core/printing/templatevariables.h"
#include "core/sales/takingsview.h"
#include "core/text/numbertext.h"

#include <memory>

using namespace Qt::StringLiterals;

namespace Talirex {

DocumentContent takingsReport(const SalesTotals &totals, const NameValueList &menu, int group,
                              const TakingsReportContext &context)
{
    const auto rows = std::make_shared<const CodeRows>(codeRows(totals, menu, group));
    DocumentContent content;
    content.setHeaderVariables = [context, group](NameValueList &list) {
        setDateVariables(list, context.now, context.workplaceName);
        setPeriodVariables(list, u"OD"_s, context.from);
        setPeriodVariables(list, u"DO"_s, context.to);
        list.setValue(u"TYP"_s, dishGroupName(group));
    };
    content.lineCount = rows->rows.size();
    content.setLineVariables = [rows](NameValueList &list, qsizetype line) {
        const CodeRow &row = rows->rows.at(line);
        // The second value joins the name and the group number with a NUL character between them.
        setSalesLineVariables(list, row.key + u'=' + QString::number(row.pieces),
                              row.name + QChar(0) + QString::number(row.group));
    };
    content.setFooterVariables = [rows](NameValueList &list) {
        list.setValue(u"CELKEM"_s, moneyText(rows->sum));
        list.setValue(u"POCET"_s, QString::number(rows->pieces));
    };
    return content;
}

} // namespace Talirex
