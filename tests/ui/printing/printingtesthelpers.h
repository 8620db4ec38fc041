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


namespace printingtest {

inline DocumentTemplate receiptTemplate()
{
    return {u"<FONT Courier CE><SIZE 10><B><%PRACOVISTE></B><P>Účet č. <%CISLO>   Stůl: <%STUL><P>"
            "------------------------------<P>"_qs,
            u"<FT-16_<%JIDLO>><FN<%JIDLO.POCET>_-4_0>x<FN<%JIDLO.CELKEM>_-9_2><P>"_qs,
            u"------------------------------<P><B>Celkem:<FIX><TAB18><FN<%CELKEM>_-9_2></FIX> Kč</B>"
            "<P>Děkujeme za návštěvu!<P>"_qs,
            {}};
}

struct ReceiptLine {
    QString name;
    float price;
    qint32 count;
};

inline QList<ReceiptLine> receiptLines()
{
    return {{u"Smažený sýr"_qs, 129, 1}, {u"Pivo 12°"_qs, 45.9f, 3}, {u"Kuřecí řízek"_qs, 149, 2}};
}

// The receipt with `repeat` copies of its lines (many make several pages).
inline DocumentContent receiptContent(int repeat = 1)
{
    DocumentContent content;
    content.setHeaderVariables = [](NameValueList &v) {
        v.setValue(u"PRACOVISTE"_qs, u"Hospůdka U Žíravého šneka"_qs);
        v.setValue(u"CISLO"_qs, u"17"_qs);
        v.setValue(u"STUL"_qs, u"12"_qs);
    };
    content.lineCount = receiptLines().size() * repeat;
    content.setLineVariables = [](NameValueList &v, qsizetype i) {
        const ReceiptLine line = receiptLines().at(i % receiptLines().size());
        ItemRecord item;
        item.code = quint16(i + 1);
        item.price = line.price;
        item.count = line.count;
        SetItemVariables(v, item, line.name);
    };
    content.setFooterVariables = [repeat](NameValueList &v) {
        v.setValue(u"CELKEM"_qs, QString::number(564.7 * repeat, 'f', 1).replace(u'.', u','));
    };
    return content;
}

inline QString pdftotextProgram()
{
    return QStandardPaths::findExecutable(u"pdftotext"_qs);
}

// The text of the PDF, or an empty string when pdftotext failed.
inline QString pdfText(const QString &pdfFile)
{
    QProcess process;
    process.start(pdftotextProgram(), {u"-layout"_qs, u"-enc"_qs, u"UTF-8"_qs, pdfFile, u"-"_qs});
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
        line.remove(QRegularExpression(u"\\s"_qs));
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
