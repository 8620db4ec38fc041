#include "core/sales/takings.h"

namespace Talirex {

// Feeds every account and item to the totals and the extracts.
class Takings::Both : public SalesVisitor
{
public:
    Both(SalesVisitor &first, SalesVisitor &second)
        : m_first(first),
          m_second(second)
    {
    }

    void account(const AccountHeader &header, QByteArrayView bytes, qint64 offset) override
    {
        m_first.account(header, bytes, offset);
        m_second.account(header, bytes, offset);
    }
    void item(const ItemRecord &item, QByteArrayView bytes) override
    {
        m_first.item(item, bytes);
        m_second.item(item, bytes);
    }
    void accountEnd() override
    {
        m_first.accountEnd();
        m_second.accountEnd();
    }

private:
    SalesVisitor &m_first;
    SalesVisitor &m_second;
};

Takings::Takings(const MenuGroups &groups, const QString &extractsFolder)
    : m_totals(groups)
{
    if (!extractsFolder.isEmpty()) {
        m_extracts = std::make_unique<TableExtracts>(extractsFolder);
        m_both = std::make_unique<Both>(m_totals, *m_extracts);
    }
}

Takings::~Takings() = default;

void Takings::clear()
{
    m_totals.clear();
    if (m_extracts)
        m_extracts->clear();
}

SalesReadOutcome Takings::readFile(const QString &path, SalesReadOptions options)
{
    if (!m_extracts)
        return readSalesFile(path, m_totals, options);
    options.strictTableNames = true;
    return readSalesFile(path, *m_both, options);
}

void Takings::finish()
{
    if (m_extracts)
        m_extracts->flush();
}

QString Takings::extractPath(const QString &tableName) const
{
    return m_extracts ? m_extracts->pathOf(tableName) : QString();
}

} // namespace Talirex
