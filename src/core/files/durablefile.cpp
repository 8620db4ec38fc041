/*
 * Replaces a file's whole content crash-safely. The content goes to a mkstemp file beside the
 * target, is given the usual permissions, written in full and synced. When a backup is wanted and
 * the target exists, the target's current content is moved into the backup first. Then the
 * temporary file is renamed over the target, and the directory is synced.
 */
#include "core/files/durablefile.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Talirex {

namespace {

// Reads errno as it stands, so callers take it before a later call such as close can change it.
QString errnoText()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

bool writeAll(int fd, const QByteArray &content)
{
    const char *data = content.constData();
    qsizetype left = content.size();
    // Partial writes continue from where they stopped; EINTR retries, and a zero or failed write
    // ends the loop with false.
    while (left > 0) {
        const ssize_t n = ::write(fd, data, size_t(left));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data += n;
        left -= n;
    }
    return true;
}

mode_t modeFor(FileReaders readers)
{
    // These are the modes before the umask: with umask 022, 0666 becomes 0644 and 0660 becomes
    // 0640.
    return readers == FileReaders::OwnerAndGroup ? 0660 : 0666;
}

// mkstemp creates the file for its owner only; data files are shared.
bool giveUsualPermissions(int fd, FileReaders readers)
{
    // The umask can only be read by setting it, so it is set to zero and at once put back.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return ::fchmod(fd, modeFor(readers) & ~mask) == 0;
}

bool writeNewFile(const QByteArray &path, const QByteArray &content, FileReaders readers)
{
    ::unlink(path.constData());
    // O_EXCL refuses an existing name, which is why the name is unlinked first; the umask applies
    // to the mode given here.
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, modeFor(readers));
    if (fd < 0)
        return false;
    const bool ok = writeAll(fd, content) && ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

// Replaces the backup whole with the target's current content: through a
// hard link where the file system has them, else through a synced copy.
bool replaceBackup(const QByteArray &target, const QByteArray &backup, FileReaders readers)
{
    const QByteArray backupTemp = backup + ".new";
    ::unlink(backupTemp.constData());
    // When no hard link can be made, the content is read and written to a new, synced file
    // instead.
    if (::link(target.constData(), backupTemp.constData()) != 0) {
        QFile current(QFile::decodeName(target));
        if (!current.open(QIODevice::ReadOnly))
            return false;
        const QByteArray content = current.readAll();
        if (current.error() != QFileDevice::NoError || !writeNewFile(backupTemp, content, readers))
            return false;
    }
    // A hard link is the old file itself: it may still have been readable by all.
    struct stat info;
    // Masking with 07770 drops only the bits for other users, so 0644 becomes 0640.
    if (readers == FileReaders::OwnerAndGroup && ::stat(backupTemp.constData(), &info) == 0
        && (info.st_mode & S_IRWXO) != 0)
        ::chmod(backupTemp.constData(), info.st_mode & 07770);
    // The rename replaces the old backup in one step, so a crash leaves either the old or the new
    // backup.
    if (::rename(backupTemp.constData(), backup.constData()) != 0) {
        ::unlink(backupTemp.constData());
        return false;
    }
    return true;
}

bool fail(QString *errorText, const QString &what)
{
    if (errorText)
        *errorText = what;
    return false;
}

} // namespace

bool syncDirectoryOf(const QString &path)
{
    const QByteArray dir = QFile::encodeName(QFileInfo(path).absolutePath());
    const int fd = ::open(dir.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    // EINVAL counts as success, so such mounts do not fail every write.
    const bool ok = ::fsync(fd) == 0 || errno == EINVAL; // some mounts cannot sync directories
    ::close(fd);
    return ok;
}

bool writeFileDurably(const QString &path, const QByteArray &content, const QString &backupPath,
                      QString *errorText, FileReaders readers)
{
    const QByteArray target = QFile::encodeName(path);
    // The temporary name sits in the target's own directory, so the final rename never crosses
    // file systems.
    QByteArray temp = target + ".new-XXXXXX";
    const int fd = ::mkstemp(temp.data());
    if (fd < 0)
        return fail(errorText, errnoText());
    const bool written = giveUsualPermissions(fd, readers) && writeAll(fd, content) && ::fsync(fd) == 0;
    // The error text is taken before close, whose own errno would otherwise replace the write's.
    const QString writeError = errnoText();
    ::close(fd);
    if (!written) {
        ::unlink(temp.constData());
        return fail(errorText, writeError);
    }

    // The backup is replaced before the rename, so the old content is saved before the target
    // changes; on failure the target keeps its old content.
    if (!backupPath.isEmpty() && QFile::exists(path)
        && !replaceBackup(target, QFile::encodeName(backupPath), readers)) {
        const QString error = errnoText();
        ::unlink(temp.constData());
        return fail(errorText, error);
    }
    if (::rename(temp.constData(), target.constData()) != 0) {
        const QString error = errnoText();
        ::unlink(temp.constData());
        return fail(errorText, error);
    }
    // A false result here comes after the target already holds the new content: only the directory
    // sync failed.
    if (!syncDirectoryOf(path))
        return fail(errorText, errnoText());
    return true;
}

} // namespace Talirex
