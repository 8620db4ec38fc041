#include "core/text/textroutines.h"

namespace Talirex {

QString TrimLeadingSpaces(const QString &text)
{
    qsizetype i = 0;
    while (i < text.size() && text[i] == u' ')
        ++i;
    return text.mid(i);
}

QString TrimTrailingSpaces(const QString &text)
{
    qsizetype n = text.size();
    while (n > 0 && text[n - 1] == u' ')
        --n;
    return text.left(n);
}

QString RemoveSpaces(const QString &text)
{
    QString result = text;
    result.remove(u' ');
    return result;
}

QString PadZeros(const QString &text, int width)
{
    return text.rightJustified(width, u'0');
}

QString PadLeft(const QString &text, int width)
{
    return text.rightJustified(width, u' ');
}

QString PadRight(const QString &text, int width)
{
    return text.leftJustified(width, u' ');
}

QString StripLeadingZeros(const QString &text)
{
    qsizetype i = 0;
    while (i < text.size() && text[i] == u'0')
        ++i;
    return i == text.size() ? QStringLiteral("0") : text.mid(i);
}

} // namespace Talirex
