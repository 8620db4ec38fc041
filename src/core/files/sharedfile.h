#pragma once

#include <QFile>
#include <QString>

#include <memory>
#include <optional>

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

    // The open file for reading and writing; valid while isOpen(). Made on
    // first use: readers that take the whole file with readWhole() need no
    // QFile (and none of the calls it makes to the system).
    QFile &device();
    // Pushes written data through to the disk; false when that failed.
    bool flushToDisk();

    // The bytes from `offset` to the end in one read where the file allows,
    // leaving the file position alone; nothing when reading failed.
    std::optional<QByteArray> readWhole(qint64 offset = 0);

    // The file's size now; -1 when it cannot be told.
    qint64 size() const;
    // Its size when it was opened (no call to the system): exact while
    // nobody else may write.
    qint64 sizeWhenOpened() const { return m_openedSize; }
    // The file descriptor, set to block as any file's; valid while isOpen().
    int handle();
    const QString &path() const { return m_path; }
    QString errorText() const { return m_errorText; }

private:
    bool makeBlocking();

    QString m_path;
    QString m_errorText;
    int m_fd = -1;
    bool m_blocking = false; // O_NONBLOCK of the open cleared
    qint64 m_openedSize = 0;
    QIODevice::OpenMode m_mode;
    std::unique_ptr<QFile> m_file;
};

// Appends one fixed-size record to a file of such records and syncs it.
// A torn last record (a write cut short by a crash) is cut off first, as it
// would shift every later record; a failed write leaves the file as it was.
bool appendWholeRecord(SharedFile &file, const QByteArray &record);

// Deleting or renaming a file that any program holds open is refused, as on
// Windows: the file is taken exclusively first. SharingViolation then means
// somebody holds it. A rename never replaces an existing file: Failed then.
OpenOutcome removeSharedFile(const QString &path);
OpenOutcome renameSharedFile(const QString &from, const QString &to);

// Renames a file unless the new name exists, as one step of the file system
// where it can, so that a file created under that name by another
// workstation at the same moment is never replaced. The folder is synced
// after a rename. Ways, best first:
//   NoReplaceFlag   renameat2(RENAME_NOREPLACE), local file systems;
//   HardLink        link() to the new name, then unlink() of the old one,
//                   where the flag is not supported (most network mounts);
//   CheckThenRename only where neither works (mounts without hard links):
//                   the name is checked, then renamed; a file created in
//                   between is replaced. Nothing better is left there.
// Automatic tries them in that order; tests name one.
enum class RenameWay { Automatic, NoReplaceFlag, HardLink, CheckThenRename };
// RenamedNotSynced: the name moved, but the folder could not be synced, so
// a power cut may still undo it; callers that promise durability treat it
// as a failure.
enum class RenameResult { Renamed, RenamedNotSynced, TargetExists, Failed };
RenameResult renameWithoutReplacing(const QString &from, const QString &to,
                                    RenameWay way = RenameWay::Automatic, QString *errorText = nullptr);

// Renames a file to folder + stem + ext (the folder text as the directory
// list stores it, names appended directly), or when that exists to
// stem + "(1)" + ext, stem + "(2)" + ext ... : the first name free at the
// moment of the rename. The file is held exclusively meanwhile, so one that
// a program holds open is refused with SharingViolation.
struct FreeNameRename {
    OpenOutcome outcome = OpenOutcome::Failed;
    QString path; // the name taken (also when only the folder sync failed)
    QString errorText;
};
FreeNameRename renameToFreeName(const QString &from, const QString &folder, const QString &stem,
                                const QString &ext);

} // namespace Talirex
