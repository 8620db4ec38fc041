#pragma once

#include "core/tables/tablename.h"
#include "core/tables/tablerecords.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

namespace Talirex {

// Splitting a table: its lines are broken into single pieces, the waiter
// marks some, and the marked pieces move to a target table.

// One record of count 1 per piece, in line order; all other fields kept.
QList<ItemRecord> expandTable(const QList<ItemRecord> &lines);

struct SplitOutputs {
    QList<ItemRecord> source; // pieces that stay
    QList<ItemRecord> target; // marked pieces
};
// Consecutive pieces of one line (same code, price and time) that go to
// the same side become one line again with their count.
// `marked` holds piece numbers counted from 1.
SplitOutputs mergeSplitPieces(const QList<ItemRecord> &pieces, const QSet<int> &marked);

// The target proposed for split number n: the source name without spaces
// followed by n, cut to five characters ("12", 1 -> "121").
QString proposedSplitTarget(const QString &sourceName, int splitNumber);

enum class TransferOutcome { Transferred, TargetTaken, InvalidTarget, Failed };

// Moves the marked pieces from the source table's file to a new target
// table. The source file is first moved to its split backup (".stt"), the
// target's name is noted beside it (".sts"), both new files are written and
// synced, and only then the backup is removed. A failure restores the source.
// A source left without pieces loses its file.
TransferOutcome transferSplitPieces(const QString &tablesFolder, const TableName &sourceName,
                                    const QString &targetName, const QList<ItemRecord> &pieces,
                                    const QSet<int> &marked);

// A transfer interrupted by a crash leaves the split backup behind: the
// source table is restored from it and the partial target removed. Returns
// the names of the restored tables (trailing spaces removed).
QStringList recoverInterruptedSplits(const QString &tablesFolder);

} // namespace Talirex
