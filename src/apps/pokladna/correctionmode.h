#pragma once

#include "core/records/stafffile.h"
#include "core/tables/correctionlog.h"
#include "core/tables/kitchenlists.h"
#include "core/tables/tablesession.h"
#include "core/text/namevaluelist.h"
#include "orderlinesmodel.h"

#include <QChar>
#include <QString>

#include <memory>

class QWidget;

namespace Talirex {

// Corrections (F9): after identification, one change of one line of the
// held table: another dish, another count, or its removal. Each change is
// written in place in the table's file, read back, shown and logged in
// "opravy.rec" with who made it. The log stays held while the mode lasts,
// so one register corrects at a time and the sales program cannot archive
// it meanwhile. Rows count from 0 (line n is row n - 1); table names have
// five characters.
class CorrectionMode
{
public:
    struct Table {
        TableSession &session;
        OrderLinesModel &lines;
        KitchenLists &kitchen;
        const NameValueList &menu;
    };
    // `debugDumps`: a deleted line the kitchen lists do not know is dumped.
    CorrectionMode(QWidget *window, Table table, QString logPath, bool debugDumps);
    ~CorrectionMode();

    // Asks who corrects; true when a known employee gave the right password
    // and confirmed. The messages of a refusal are shown here.
    bool identify(const StaffList &staff);
    // Opens the log; false when another program holds it.
    bool begin();
    void end();
    bool isActive() const { return m_log != nullptr; }

    // The line takes the dish (code, price, code as typed), keeping its count.
    // False, with the message shown, when the file refused the change.
    bool changeDish(int row, const OrderLinesModel::Line &dish, const QString &tableName);
    // The line takes the count. False, with the message shown, when the file
    // refused it.
    bool changeCount(int row, qint32 count, const QString &tableName);
    enum class Removal { Removed, Declined, Failed };
    // Asks first; the line goes only when the file has lost it.
    Removal removeLine(int row, const QString &tableName);

private:
    CorrectionRecord record(quint8 kind, const QString &tableName) const;
    bool isKitchenDish(const ItemRecord &record) const;
    void dumpKitchenLists(int line);

    QWidget *m_window;
    Table m_table;
    QString m_logPath;
    bool m_debugDumps;
    QChar m_corrector;
    std::unique_ptr<CorrectionLog> m_log;
};

} // namespace Talirex
