#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace Talirex {

// The suite's record files as the data tool sees them: which kind a file is,
// its records as JSON lines, and whether it is whole.

enum class DataFileKind {
    Dishes, // jidla.nrm, jidla.bkp
    Materials, // suroviny.nrm, suroviny.bkp
    DishNorms, // njidla.nrm
    MaterialNorms, // nsurov.nrm
    Selection, // *.szn
    Staff, // personal.nrm, personal.bkp
    Discounts, // slevy.nrm
    Items, // *.stl, *.stt, <table>.tmp: open tables and split work files
    Accounts, // *.out, *.stx, zavreno.bkp: closed accounts back to back
    ClosedAccount, // *.stc: exactly one closed account
    Corrections, // opravy.rec and its put-aside copies (*.rec)
};

// By the file name, ignoring case; nothing for files of no known kind.
std::optional<DataFileKind> dataFileKindOfName(const QString &fileName);
// The names of --kind: dishes, materials, dish-norms, material-norms,
// selection, staff, discounts, items, accounts, closed-account, corrections.
std::optional<DataFileKind> dataFileKindOfOption(const QString &option);
QStringList dataFileKindOptions();

struct DataFileDamage {
    qint64 damagedAt = -1;
    QString reason;

    bool isWhole() const { return damagedAt < 0; }
};

// Hands each record of the file to `each` as one JSON object (no line end)
// as soon as it is read, keeping none: memory does not grow with the file.
// The damage, if any, is returned; the records before it were handed on.
using JsonLineSink = std::function<void(const QByteArray &json)>;
DataFileDamage scanDataFile(QIODevice &device, DataFileKind kind, const JsonLineSink &each);

// The same records collected (small files and tests).
struct DataFileDump {
    QList<QByteArray> records; // one JSON object each, no line end
    qint64 damagedAt = -1;
    QString reason;

    bool isWhole() const { return damagedAt < 0; }
    // The records, then a damage object when the data ended inside one;
    // every line ended by "\n".
    QByteArray jsonLines() const;
};
DataFileDump dumpDataFile(QIODevice &device, DataFileKind kind);

struct DataFileCheck {
    enum class State { Whole, Damaged, Unreadable, Leftover };
    QString path;
    State state = State::Whole;
    qint64 damagedAt = -1;
    QString reason;
    // Set when a staff file is readable by every local user: its scrambled
    // passwords can be unscrambled from the file alone.
    bool readableByOthers = false;

    // "ok", "damaged at 120: incomplete dish record", "unreadable: ...",
    // "left over: temporary of a closing"
    QString verdict() const;
};
// Reads the file, letting others read and write meanwhile. A folder by the
// name of a data file is unreadable.
DataFileCheck checkDataFile(const QString &path, DataFileKind kind);

// Files that an interrupted closing, payment, split or line deletion left
// directly in the folder (the register removes them when it starts).
QList<DataFileCheck> findLeftovers(const QString &folder);

// Every file of a known kind, every folder named like one, and every
// leftover, under the folder and its subfolders (symbolic links are not
// followed), sorted by path. Nothing when the folder cannot
// be read; `readable` then says so.
QList<DataFileCheck> checkDataFolder(const QString &folder, bool *readable = nullptr);

} // namespace Talirex
