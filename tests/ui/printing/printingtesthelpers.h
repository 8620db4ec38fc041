#pragma once

// Shared by the printing tests: a small receipt, and reading a PDF's text
// back with pdftotext.

#include "core/printing/documenttemplate.h"
#include "core/printing/templatevariables.h"

#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QStringList>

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
        v.setValue(u"CELKEM"_s, QString::number(564.7 * repeat, 'f', 1).replace(u'.', u','));
    };
    return content;
}

inline QString pdftotextProgram()
{
    return QStandardPaths::findExecutable(u"pdftotext"_s);
}

// The text of the PDF, or an empty string when pdftotext failed.
inline QString pdfText(const QString &pdfFile)
{
    QProcess process;
    process.start(pdftotextProgram(), {u"-layout"_s, u"-enc"_s, u"UTF-8"_s, pdfFile, u"-"_s});
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        return {};
    return QString::fromUtf8(process.readAllStandardOutput());
}

// Lines without any blanks, empty lines left out: the PDF's text layer
// spaces words by position, the recording by characters.
inline QStringList compactLines(const QStringList &lines)
{
    QStringList result;
    for (QString line : lines) {
        line.remove(QRegularExpression(u"\\s"_s));
        if (!line.isEmpty())
            result.append(line);
    }
    return result;
}

inline QStringList compactLines(const QString &text)
{
    return compactLines(text.split(u'\n'));
}

} // namespace printingtest
