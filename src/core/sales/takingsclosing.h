#pragma once

#include <QDateTime>
#include <QString>

namespace Talirex {

// Closing the takings: the journal zavreno.out of the Output folder becomes
// the closing file "<date>.out" (or "<date>(n).out"), dated by the moment of
// closing, and an empty journal is there for the registers again.
//
// The journal is renamed only while nobody holds it (a register appending
// an account refuses it) and never over an existing closing. Whoever prints
// the closing reads the file named in `closingPath` afterwards, so the paper
// shows exactly what was closed, accounts paid a moment ago included.
struct TakingsClosing {
    enum class Status {
        Closed,
        NoJournal, // nothing to close
        JournalInUse, // a register holds the journal; nothing was closed
        Failed, // see message; nothing was closed unless closingPath is set
    };
    Status status = Status::Failed;
    QString closingPath;
    QString message; // a Czech text for the user when not Closed
};

TakingsClosing closeTakings(const QString &outputFolder, const QDateTime &now);

} // namespace Talirex
