/*
 * Space trimming, padding and zero stripping that treat only the space character as blank. Padding
 * uses QString's justify routines with a chosen fill character.
 */
#include "core/text/textroutines.h"

using namespace Qt::StringLiterals;

namespace Talirex {

QString trimLeadingSpaces(const QString &text)
{
    qsizetype i = 0;
    while (i < text.size() && text[i] == u' ')
        ++i;
    return text.mid(i);
}

QString trimTrailingSpaces(const QString &text)
{
    qsizetype n = text.size();
    while (n > 0 && text[n - 1] == u' ')
        --n;
    return text.left(n);
}

QString removeSpaces(const QString &text)
{
    QString result = text;
    result.remove(u' ');
    return result;
}

QString padZeros(const QString &text, int width)
{
    // rightJustified is called without truncation, so text longer than the width comes back whole:
    // padZeros("12345", 3) is "12345".
    return text.rightJustified(width, u'0');
}

QString padLeft(const QString &text, int width)
{
    return text.rightJustified(width, u' ');
}

QString padRight(const QString &text, int width)
{
    return text.leftJustified(width, u' ');
}

QString stripLeadingZeros(const QString &text)
{
    qsizetype i = 0;
    while (i < text.size() && text[i] == u'0')
        ++i;
    // Text that is all zeros, or empty, becomes "0": "000" gives "0", "0120" gives "120".
    return i == text.size() ? u"0"_s : text.mid(i);
}

} // namespace Talirex
