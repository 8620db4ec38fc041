#pragma once

#include <QFile>
#include <QString>

#include <memory>

namespace Talirex {

// Files of the data directories are shared between programs and between
// workstations. Each opener states what it does (access) and what it lets
// others do at the same time (sharing); a second opener whose access or
// sharing clashes with a holder is refused at once, as Windows sharing
// modes behave. Built on open file description locks, which also work on
// network mounts that support byte-range locks.

enum class FileAccess { Read, Write, ReadWrite };

enum class FileSharing {
    OthersMayReadAndWrite, // deny none
    OthersMayOnlyRead, // deny write
    OthersMayOnlyWrite, // deny read
    Exclusive, // deny both
};

enum class FileCreation {
    OpenExisting, // fails when the file is missing
    OpenOrCreate, // creates an empty file when missing
    CreateTruncate, // creates, or empties once the sharing check has passed
};

enum class OpenOutcome { Opened, SharingViolation, NotFound, Failed };

class SharedFile
{
public:
    explicit SharedFile(QString path);
    ~SharedFile();
    SharedFile(const SharedFile &) = delete;
    SharedFile &operator=(const SharedFile &) = delete;

    OpenOutcome open(FileAccess access, FileSharing sharing,
                     FileCreation creation = FileCreation::OpenExisting);
    bool isOpen() const;
    void close();

    // The open file for reading and writing; valid while isOpen().
    QFile &device();
    // Pushes written data through to the disk; false when that failed.
    bool flushToDisk();

    const QString &path() const { return m_path; }
    QString errorText() const { return m_errorText; }

private:
    QString m_path;
    QString m_errorText;
    std::unique_ptr<QFile> m_file;
};

// Appends one fixed-size record to a file of such records and syncs it.
// A torn last record (a write cut short by a crash) is cut off first, as it
// would shift every later record; a failed write leaves the file as it was.
bool appendWholeRecord(SharedFile &file, const QByteArray &record);

// Deleting or renaming a file that any program holds open is refused, as on
// Windows: the file is taken exclusively first. SharingViolation then means
// somebody holds it.
OpenOutcome removeSharedFile(const QString &path);
OpenOutcome renameSharedFile(const QString &from, const QString &to);

} // namespace Talirex
