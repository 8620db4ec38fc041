#pragma once

#include <QHash>
#include <QList>
#include <QString>

namespace Talirex {

// An ordered list of name=value texts (the directory list, the settings list,
// the menu list, code totals). Names are looked up without regard to case;
// where a name occurs twice the first entry counts.
class NameValueList
{
public:
    struct Entry {
        QString name;
        QString value;
    };

    void clear();
    // Appends an entry even when the name is already there.
    void append(const QString &name, const QString &value);
    // Replaces the value of the first entry of that name, or appends one.
    void setValue(const QString &name, const QString &value);
    QString value(const QString &name) const;
    bool contains(const QString &name) const;
    qsizetype indexOfName(const QString &name) const;

    qsizetype size() const { return m_entries.size(); }
    bool isEmpty() const { return m_entries.isEmpty(); }
    const Entry &at(qsizetype i) const { return m_entries.at(i); }
    const QList<Entry> &entries() const { return m_entries; }
    QStringList names() const;

private:
    QList<Entry> m_entries;
    QHash<QString, qsizetype> m_firstIndex; // folded name -> first entry
};

} // namespace Talirex
