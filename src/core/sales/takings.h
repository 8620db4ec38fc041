#pragma once

#include "core/sales/menugroups.h"
#include "core/sales/salesreader.h"
#include "core/sales/salestotals.h"
#include "core/sales/tableextracts.h"

#include <QString>

#include <memory>
#include <optional>

namespace Talirex {

// The takings loaded from sales files: the code and table totals and, when
// a folder is given, the per-table extracts. The takings window, the data
// tool and the benchmark load through this one class.
//
//     Takings takings(groups, extractsFolder);
//     takings.clear();                      // before every load
//     for (const QString &path : files)
//         takings.readFile(path, options);  // each file's outcome
//     takings.extractOf(u"12"_s);           // a table's accounts
class Takings
{
public:
    explicit Takings(const MenuGroups &groups, const QString &extractsFolder = {});
    ~Takings();

    void clear();
    // Reads one sales file. With extracts a table name that is not a safe
    // file name stops the file as damage.
    SalesReadOutcome readFile(const QString &path, SalesReadOptions options = {});

    const SalesTotals &totals() const { return m_totals; }
    // The table's accounts of this load, byte for byte; nothing without
    // extracts or when there is none (see TableExtracts::bytesOf).
    std::optional<QByteArray> extractOf(const QString &tableName) const;

private:
    class Both;

    SalesTotals m_totals;
    std::unique_ptr<TableExtracts> m_extracts;
    std::unique_ptr<Both> m_both;
};

} // namespace Talirex
