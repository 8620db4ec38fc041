/*
 * Builds the small receipt shared by the printing tests: a markup template with header, per-line
 * and footer parts, and a DocumentContent whose callbacks fill the variables those parts refer to.
 * receiptContent repeats the three receipt lines as many times as asked, cycling through them by
 * index, and scales the total to match.
 */
#pragma once

// Shared by the printing tests: a small receipt.

#include "core/printing/documenttemplate.h"
#include "core/printing/templatevariables.h"
#include "support/pdftext.h"

#include <QList>

using namespace Talirex;
using namespace Qt::StringLiterals;

namespace printingtest {

inline DocumentTemplate receiptTemplate()
{
    return {u"<FONT Courier CE><SIZE 10><B><%PRACOVISTE></B><P>Účet č. <%CISLO>   Stůl: <%STUL><P>"
            "------------------------------<P>"_s,
            u"<FT-16_<%JIDLO>><FN<%JIDLO.POCET>_-4_0>x<FN<%JIDLO.CELKEM>_-9_2><P>"_s,
            u"------------------------------<P><B>Celkem:<FIX><TAB18><FN<%CELKEM>_-9_2></FIX> Kč</B>"
            "<P>Děkujeme za návštěvu!<P>"_s,
            {}};
}

struct ReceiptLine {
    QString name;
    float price;
    qint32 count;
};

inline QList<ReceiptLine> receiptLines()
{
    // The three lines come to 129 + 3 × 45.9 + 2 × 149 = 564.7, the figure the footer multiplies
    // by repeat.
    return {{u"Smažený sýr"_s, 129, 1}, {u"Pivo 12°"_s, 45.9f, 3}, {u"Kuřecí řízek"_s, 149, 2}};
}

// The receipt with `repeat` copies of its lines (many make several pages).
inline DocumentContent receiptContent(int repeat = 1)
{
    DocumentContent content;
    content.setHeaderVariables = [](NameValueList &v) {
        v.setValue(u"PRACOVISTE"_s, u"Hospůdka U Žíravého šneka"_s);
        v.setValue(u"CISLO"_s, u"17"_s);
        v.setValue(u"STUL"_s, u"12"_s);
    };
    content.lineCount = receiptLines().size() * repeat;
    content.setLineVariables = [](NameValueList &v, qsizetype i) {
        const ReceiptLine line = receiptLines().at(i % receiptLines().size());
        ItemRecord item;
        item.code = quint16(i + 1);
        item.price = line.price;
        item.count = line.count;
        setItemVariables(v, item, line.name);
    };
    content.setFooterVariables = [repeat](NameValueList &v) {
        // One decimal with a comma for the separator, so one copy prints 564,7.
        v.setValue(u"CELKEM"_s, QString::number(564.7 * repeat, 'f', 1).replace(u'.', u','));
    };
    return content;
}

} // namespace printingtest
