/*
 * Maps accented letters to plain ones through a hash built once from the row table.
 * stripDiacritics replaces every UTF-16 unit that has an entry in the hash and copies every other
 * unit unchanged.
 */
#include "core/text/diacritics.h"

#include <QHash>

namespace Talirex {

namespace {

// One table row: a null-terminated string of accented letters, all replaced by the same plain
// letter.
struct Row {
    const char16_t *accented;
    char16_t plain;
};

// A character is replaced by the letter of the first row that contains it.
constexpr Row rows[] = {
    {u"áâăäą", u'a'}, {u"ÁÂĂÄĄ", u'A'}, {u"ćçč", u'c'},  {u"ĆÇČ", u'C'},  {u"ďđ", u'd'},   {u"ĎĐ", u'D'},
    {u"éęëě", u'e'},  {u"ÉĘËĚ", u'E'},  {u"íî", u'i'},   {u"ÍÎ", u'I'},   {u"ĺľ", u'l'},   {u"ĽĹ", u'L'},
    {u"ńň", u'n'},    {u"ŃŇ", u'N'},    {u"óôőö", u'o'}, {u"ÓÔŐÖ", u'O'}, {u"ŕř", u'r'},   {u"ŔŘ", u'R'},
    {u"šśş", u's'},   {u"ŠŚŞ", u'S'},   {u"ťţ", u't'},   {u"ŤŢ", u'T'},   {u"ůúűü", u'u'}, {u"ŮÚŰÜ", u'U'},
    {u"ý", u'y'},     {u"Ý", u'Y'},     {u"žźż", u'z'},  {u"ŽŹŻ", u'Z'},
};

const QHash<char16_t, char16_t> &replacements()
{
    // Built on the first call only. The contains check keeps the first row's letter for any
    // character that appears in two rows, which is the rule stated above the table.
    static const QHash<char16_t, char16_t> table = [] {
        QHash<char16_t, char16_t> t;
        for (const Row &row : rows)
            for (const char16_t *c = row.accented; *c; ++c)
                if (!t.contains(*c))
                    t.insert(*c, row.plain);
        return t;
    }();
    return table;
}

} // namespace

QString stripDiacritics(const QString &text)
{
    QString result = text;
    const auto &table = replacements();
    // Each UTF-16 unit is looked up on its own and edited in place in the copy, so the result
    // always has the same length as the input.
    for (QChar &c : result) {
        const auto it = table.constFind(c.unicode());
        if (it != table.constEnd())
            c = QChar(*it);
    }
    return result;
}

} // namespace Talirex
