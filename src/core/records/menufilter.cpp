/*
 * Filters the menu list for the picker, splitting each NUL-separated value into code, name and
 * price text.
 */
#include "core/records/menufilter.h"

namespace Talirex {

namespace {

bool codeMatches(const QString &code, QStringView pattern)
{
    // Only the shorter of code and pattern is compared, so pattern "00" matches "0012" and an
    // empty pattern matches every code; "." and "?" match any character.
    const qsizetype n = qMin(code.size(), pattern.size());
    for (qsizetype i = 0; i < n; ++i) {
        const QChar p = pattern[i];
        if (p != u'.' && p != u'?' && p != code[i])
            return false;
    }
    return true;
}

} // namespace

MenuRow menuRowOf(const NameValueList::Entry &entry)
{
    const QStringList parts = entry.value.split(QChar(u'\0'));
    return {entry.name, parts.value(0), parts.value(1)};
}

QList<MenuRow> filterMenu(const NameValueList &menu, const QString &text)
{
    const QString search = text.toUpper();
    QList<MenuRow> rows;
    for (const NameValueList::Entry &entry : menu.entries()) {
        const MenuRow row = menuRowOf(entry);
        bool matches;
        if (search.startsWith(u'/'))
            matches = codeMatches(row.code, QStringView(search).mid(1));
        else if (search.startsWith(u'+'))
            matches = search.size() > 1 && row.priceText.startsWith(QStringView(search).mid(1));
        else
            matches = search.isEmpty() || row.name.toUpper().contains(search);
        if (matches)
            rows.append(row);
    }
    return rows;
}

} // namespace Talirex
