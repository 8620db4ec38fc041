/*
 * Loads sales files into the code and table totals and, when a folder is given, into the per-table
 * extracts as well. Both does this by handing each whole account first to the totals, then to the
 * extracts.
 */
#include "core/sales/takings.h"

namespace Talirex {

// Feeds the totals and the extracts with every account whole at its end
// (neither needs more).
class Takings::Both : public SalesVisitor
{
public:
    Both(SalesTotals &totals, TableExtracts &extracts)
        : m_totals(totals),
          m_extracts(extracts)
    {
    }

    bool takesAccountsWhole() const override { return true; }
    // Empty, because takesAccountsWhole makes the reader deliver whole accounts to accountEnd,
    // which is all the two consumers need.
    void account(const AccountHeader &, QByteArrayView, qint64) override { }
    void item(const ItemRecord &, QByteArrayView) override { }
    void accountEnd(QByteArrayView bytes) override
    {
        m_totals.accountEnd(bytes);
        m_extracts.accountEnd(bytes);
    }

private:
    SalesTotals &m_totals;
    TableExtracts &m_extracts;
};

Takings::Takings(const MenuGroups &groups, const QString &extractsFolder)
    : m_totals(groups)
{
    if (!extractsFolder.isEmpty()) {
        m_extracts = std::make_unique<TableExtracts>(extractsFolder);
        // Both refers to m_totals and *m_extracts. It is declared after them, so it is destroyed
        // first.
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
    // Extracts take no table name that is not a safe file name, so such a header must stop the
    // file.
    options.strictTableNames = true;
    return readSalesFile(path, *m_both, options);
}

std::optional<QByteArray> Takings::extractOf(const QString &tableName) const
{
    if (!m_extracts)
        return std::nullopt;
    return m_extracts->bytesOf(tableName);
}

} // namespace Talirex
