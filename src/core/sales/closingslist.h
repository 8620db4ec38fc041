#pragma once

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace Talirex {

// The sales files of the "Output" folder: the journal the cash registers
// append to, and the closing files the closings left behind (the journal
// renamed to its closing date, "12.12.2026.out", "12.12.2026(1).out", ...),
// each dated by its last-write time.
//
// The folder is given as the directory list stores it and file names are
// appended to it directly, so "/data/Output/" lists that folder.
//
// Names are matched without regard to case: a closing copied from a
// Windows workstation as "12.12.2026.OUT" is a closing, and no case variant
// of the journal's name is ever listed as a closing. The journal entry
// itself is the file the registers write, "zavreno.out".
inline const QString JournalFileName = QStringLiteral("zavreno.out");

struct ClosingEntry {
    QString fileName; // without the folder
    QDateTime writtenAt; // last-write time, local
    bool isJournal = false;

    QString dateText() const; // "12.12.2026", the journal "Neuzavřeno"
    QString timeText() const; // "23:45:10", the journal "!"
};

struct ClosingsListOptions {
    // List the journal (first, and only when it holds something).
    bool withJournal = false;
    // Files the caller does not want (the stock mirror leaves out the
    // closings a saved mirror used). Gets the file name.
    std::function<bool(const QString &fileName)> leaveOut;
};

// The journal entry first (when wanted and longer than 0 bytes), then the
// closings newest first; equal times in name order.
QList<ClosingEntry> listClosings(const QString &outputFolder, const ClosingsListOptions &options = {});

// The sales files of a period: every "*.out" (the journal included) last
// written after `since`; a file written at or before it cannot hold an
// account closed later. In name order.
QStringList salesFilesWrittenAfter(const QString &outputFolder, const QDateTime &since);

// A closing made on `day` is named "<date>.out", or "<date>(n).out" when
// that exists: renameToFreeName (sharedfile.h) with this stem and extension
// takes the first free name at the moment of the rename.
QString closingFileStem(QDate day);
inline const QString ClosingFileExt = QStringLiteral(".out");

} // namespace Talirex
