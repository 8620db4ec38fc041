/*
 * Keeps entries in insertion order in a list, with a hash from case-folded name to the position of
 * the first entry with that name. Every lookup goes through that hash. Entries are never removed
 * except by clear, which empties both, so the stored positions stay valid.
 */
#include "core/text/namevaluelist.h"

namespace Talirex {

namespace {

QString fold(const QString &name)
{
    // Case folding gives "Cesta", "CESTA" and "cesta" the same key.
    return name.toCaseFolded();
}

} // namespace

void NameValueList::clear()
{
    m_entries.clear();
    m_firstIndex.clear();
}

void NameValueList::append(const QString &name, const QString &value)
{
    const QString key = fold(name);
    // Only the first occurrence of a name is indexed, so a later duplicate never shadows it in
    // value() or setValue().
    if (!m_firstIndex.contains(key))
        m_firstIndex.insert(key, m_entries.size());
    m_entries.append({name, value});
}

void NameValueList::setValue(const QString &name, const QString &value)
{
    const qsizetype i = indexOfName(name);
    if (i < 0)
        append(name, value);
    else
        m_entries[i].value = value;
}

qsizetype NameValueList::indexOfName(const QString &name) const
{
    // -1 is the default for an unknown name, and the callers test for it with < 0.
    return m_firstIndex.value(fold(name), -1);
}

QString NameValueList::value(const QString &name) const
{
    const qsizetype i = indexOfName(name);
    return i < 0 ? QString() : m_entries.at(i).value;
}

bool NameValueList::contains(const QString &name) const
{
    return indexOfName(name) >= 0;
}

QStringList NameValueList::names() const
{
    QStringList result;
    result.reserve(m_entries.size());
    for (const Entry &e : m_entries)
        result.append(e.name);
    return result;
}

} // namespace Talirex
