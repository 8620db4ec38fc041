#pragma once

#include "core/files/sharedfile.h"
#include "core/tables/tablerecords.h"
#include "core/tables/tablesplit.h"

#include <QList>
#include <QSet>
#include <QString>

#include <memory>

namespace Talirex {

// One split of a table (F8), beside the table session: the table's lines as
// single pieces, the pieces marked to move, and the files held meanwhile.
// The table's file stays held (others may only read), so that no register
// adds a line the transfer would not know of; the work file ("<table>.tmp",
// held exclusively) keeps a second register from splitting the same table
// and is removed when the split ends.
class SplitSession
{
public:
    explicit SplitSession(QString tablesFolder);
    ~SplitSession();
    SplitSession(const SplitSession &) = delete;
    SplitSession &operator=(const SplitSession &) = delete;

    enum class LoadOutcome {
        Loaded,
        WorkFileFailed, // the work file could not be created (another split runs)
        TableUnreadable, // another register holds the table
        TableEmpty, // the table's file held nothing; it is removed
        NothingToSplit, // no line holds a piece
    };
    // Starts split number n (1 for the first) of the table: any earlier one
    // ends, the work file is created, the table held and its pieces read.
    LoadOutcome load(const QString &tableName, int splitNumber);

    QString sourceName() const { return m_sourceName; } // five characters
    // Folder and name of the table being split, without extension.
    QString sourcePath() const { return m_tablesFolder + m_sourceName; }
    int splitNumber() const { return m_splitNumber; }
    QString proposedTarget() const; // "121" for the first split of "12"

    const QList<ItemRecord> &pieces() const { return m_pieces; }
    // Pieces count from 0 here; the marks are kept as transferSplitPieces wants them.
    bool isMarked(int piece) const { return m_marked.contains(piece + 1); }
    void toggleMark(int piece);
    float markedSum() const; // single precision

    enum class TargetCheck { Usable, Empty, Taken };
    TargetCheck checkTarget(const QString &targetName) const;

    // Moves the marked pieces to the target table; the table is released first,
    // as the transfer moves its file.
    TransferOutcome transfer(const QString &targetName);
    // Whether the table still has an open-table file (something stayed).
    bool sourceLeft() const;

    // Releases the table and removes the work file.
    void close();

private:
    QString openPath(const QString &tableName) const;

    QString m_tablesFolder;
    QString m_sourceName;
    int m_splitNumber = 1;
    QList<ItemRecord> m_pieces;
    QSet<int> m_marked; // piece numbers from 1
    std::unique_ptr<SharedFile> m_workFile;
    std::unique_ptr<SharedFile> m_source;
};

} // namespace Talirex
