#include "core/files/sharedfile.h"

#include "core/files/durablefile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace Talirex {

// Every opener takes shared locks on marker bytes far past any real data:
// one for each access it has and one for each access it denies. A clash is
// an opener of another open file description holding the marker that our
// access or our denial collides with. Markers are taken before the check,
// so of two clashing openers at least the later one sees the other.

namespace {

constexpr off_t markerBase = off_t(1) << 62;
enum Marker : off_t { HasRead = 0, HasWrite = 1, DeniesRead = 2, DeniesWrite = 3 };

struct Wants {
    bool read, write, denyRead, denyWrite;
};

Wants wantsOf(FileAccess access, FileSharing sharing)
{
    return {access != FileAccess::Write, access != FileAccess::Read,
            sharing == FileSharing::OthersMayOnlyWrite || sharing == FileSharing::Exclusive,
            sharing == FileSharing::OthersMayOnlyRead || sharing == FileSharing::Exclusive};
}

bool lockMarker(int fd, off_t marker)
{
    struct flock lock {
    };
    lock.l_type = F_RDLCK;
    lock.l_whence = SEEK_SET;
    lock.l_start = markerBase + marker;
    lock.l_len = 1;
    return ::fcntl(fd, F_OFD_SETLK, &lock) == 0;
}

// True when another open file description holds a lock on the marker.
bool markerHeldByOthers(int fd, off_t marker)
{
    struct flock probe {
    };
    probe.l_type = F_WRLCK;
    probe.l_whence = SEEK_SET;
    probe.l_start = markerBase + marker;
    probe.l_len = 1;
    if (::fcntl(fd, F_OFD_GETLK, &probe) != 0)
        return true; // cannot tell: be safe
    return probe.l_type != F_UNLCK;
}

bool takeMarkers(int fd, const Wants &w)
{
    return (!w.read || lockMarker(fd, HasRead)) && (!w.write || lockMarker(fd, HasWrite))
           && (!w.denyRead || lockMarker(fd, DeniesRead)) && (!w.denyWrite || lockMarker(fd, DeniesWrite));
}

bool clashes(int fd, const Wants &w)
{
    return (w.read && markerHeldByOthers(fd, DeniesRead)) || (w.write && markerHeldByOthers(fd, DeniesWrite))
           || (w.denyRead && markerHeldByOthers(fd, HasRead))
           || (w.denyWrite && markerHeldByOthers(fd, HasWrite));
}

// The path may have been renamed or deleted between open() and locking.
bool stillNamesSameFile(int fd, const QByteArray &path)
{
    struct stat byFd {
    }, byPath{};
    return ::fstat(fd, &byFd) == 0 && ::stat(path.constData(), &byPath) == 0 && byFd.st_dev == byPath.st_dev
           && byFd.st_ino == byPath.st_ino;
}

// Without O_NONBLOCK a FIFO under a data file's name would block the open
// until some writer appears; it is refused below like any other file that
// is not a regular one.
int openFlags(FileAccess access, FileCreation creation)
{
    int flags = O_CLOEXEC | O_NONBLOCK;
    switch (access) {
    case FileAccess::Read:
        flags |= O_RDONLY;
        break;
    // The marker locks need a readable descriptor; Qt still writes only.
    case FileAccess::Write:
    case FileAccess::ReadWrite:
        flags |= O_RDWR;
        break;
    }
    if (creation != FileCreation::OpenExisting)
        flags |= O_CREAT;
    return flags;
}

QIODevice::OpenMode qtMode(FileAccess access)
{
    switch (access) {
    case FileAccess::Read:
        return QIODevice::ReadOnly;
    case FileAccess::Write:
        return QIODevice::WriteOnly;
    case FileAccess::ReadWrite:
        return QIODevice::ReadWrite;
    }
    return QIODevice::ReadOnly;
}

struct RawOpen {
    OpenOutcome outcome;
    int fd = -1;
    QString error;
};

RawOpen openWithSharing(const QString &path, FileAccess access, FileSharing sharing, FileCreation creation)
{
    const QByteArray native = QFile::encodeName(path);
    const Wants wants = wantsOf(access, sharing);
    for (int attempt = 0; attempt < 5; ++attempt) {
        const int fd = ::open(native.constData(), openFlags(access, creation), 0666);
        if (fd < 0) {
            const int err = errno;
            if (err == ENOENT)
                return {OpenOutcome::NotFound, -1, QString::fromLocal8Bit(std::strerror(err))};
            return {OpenOutcome::Failed, -1, QString::fromLocal8Bit(std::strerror(err))};
        }
        struct stat info {
        };
        if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)
            || ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0) {
            ::close(fd);
            return {OpenOutcome::Failed, -1, u"není to běžný soubor"_s};
        }
        if (!takeMarkers(fd, wants)) {
            const int err = errno;
            ::close(fd);
            return {OpenOutcome::Failed, -1,
                    u"zámek souboru: "_s + QString::fromLocal8Bit(std::strerror(err))};
        }
        if (clashes(fd, wants)) {
            ::close(fd);
            return {OpenOutcome::SharingViolation, -1, u"soubor je používán"_s};
        }
        if (!stillNamesSameFile(fd, native)) {
            ::close(fd);
            if (creation == FileCreation::OpenExisting && !QFile::exists(path))
                return {OpenOutcome::NotFound, -1, u"soubor neexistuje"_s};
            continue;
        }
        if (creation == FileCreation::CreateTruncate && ::ftruncate(fd, 0) != 0) {
            const int err = errno;
            ::close(fd);
            return {OpenOutcome::Failed, -1, QString::fromLocal8Bit(std::strerror(err))};
        }
        return {OpenOutcome::Opened, fd, {}};
    }
    return {OpenOutcome::SharingViolation, -1, u"soubor je právě přejmenováván"_s};
}

} // namespace

SharedFile::SharedFile(QString path)
    : m_path(std::move(path))
{
}

SharedFile::~SharedFile()
{
    close();
}

OpenOutcome SharedFile::open(FileAccess access, FileSharing sharing, FileCreation creation)
{
    close();
    RawOpen raw = openWithSharing(m_path, access, sharing, creation);
    m_errorText = raw.error;
    if (raw.outcome != OpenOutcome::Opened)
        return raw.outcome;
    m_file = std::make_unique<QFile>();
    // Writers go unbuffered: a write either reaches the file at once or
    // fails at once, never later at close.
    const QIODevice::OpenMode mode
        = access == FileAccess::Read ? qtMode(access) : qtMode(access) | QIODevice::Unbuffered;
    if (!m_file->open(raw.fd, mode, QFileDevice::AutoCloseHandle)) {
        ::close(raw.fd);
        m_errorText = m_file->errorString();
        m_file.reset();
        return OpenOutcome::Failed;
    }
    return OpenOutcome::Opened;
}

bool SharedFile::isOpen() const
{
    return m_file && m_file->isOpen();
}

void SharedFile::close()
{
    if (m_file) {
        m_file->close(); // closing the descriptor releases its locks
        m_file.reset();
    }
}

QFile &SharedFile::device()
{
    Q_ASSERT(m_file);
    return *m_file;
}

bool SharedFile::flushToDisk()
{
    if (!isOpen() || !m_file->flush())
        return false;
    return ::fsync(m_file->handle()) == 0;
}

bool appendWholeRecord(SharedFile &file, const QByteArray &record)
{
    if (!file.isOpen() || record.isEmpty())
        return false;
    QFile &device = file.device();
    const qint64 end = device.size() - device.size() % record.size();
    if ((end != device.size() && !device.resize(end)) || !device.seek(end)
        || device.write(record) != record.size() || !file.flushToDisk()) {
        device.resize(end);
        return false;
    }
    return true;
}

OpenOutcome removeSharedFile(const QString &path)
{
    SharedFile file(path);
    const OpenOutcome outcome = file.open(FileAccess::Read, FileSharing::Exclusive);
    if (outcome != OpenOutcome::Opened)
        return outcome;
    const bool removed = ::unlink(QFile::encodeName(path).constData()) == 0;
    return removed ? OpenOutcome::Opened : OpenOutcome::Failed;
}

OpenOutcome renameSharedFile(const QString &from, const QString &to)
{
    SharedFile file(from);
    const OpenOutcome outcome = file.open(FileAccess::Read, FileSharing::Exclusive);
    if (outcome != OpenOutcome::Opened)
        return outcome;
    // A table's rename counts once the name has moved, synced or not.
    const RenameResult renamed = renameWithoutReplacing(from, to);
    return renamed == RenameResult::Renamed || renamed == RenameResult::RenamedNotSynced
               ? OpenOutcome::Opened
               : OpenOutcome::Failed;
}

namespace {

// Errors that say the file system cannot do this way at all, as opposed to
// a failure of this one rename.
bool wayUnsupported(int err)
{
    return err == EINVAL || err == ENOSYS || err == ENOTSUP || err == EOPNOTSUPP || err == EPERM;
}

enum class Attempt { Done, Exists, Unsupported, Failed };

Attempt attemptOf(bool ok, int err)
{
    if (ok)
        return Attempt::Done;
    if (err == EEXIST)
        return Attempt::Exists;
    return wayUnsupported(err) ? Attempt::Unsupported : Attempt::Failed;
}

Attempt renameNoReplaceFlag(const QByteArray &from, const QByteArray &to)
{
    const bool ok = ::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0;
    return attemptOf(ok, errno);
}

Attempt renameByHardLink(const QByteArray &from, const QByteArray &to)
{
    if (::link(from.constData(), to.constData()) != 0)
        return attemptOf(false, errno);
    if (::unlink(from.constData()) != 0) {
        const int err = errno;
        ::unlink(to.constData()); // the new name is ours: take it back
        errno = err;
        return Attempt::Failed;
    }
    return Attempt::Done;
}

Attempt checkThenRename(const QByteArray &from, const QByteArray &to)
{
    struct stat info {
    };
    if (::lstat(to.constData(), &info) == 0)
        return Attempt::Exists;
    return ::rename(from.constData(), to.constData()) == 0 ? Attempt::Done : Attempt::Failed;
}

Attempt renameByWay(RenameWay way, const QByteArray &from, const QByteArray &to)
{
    switch (way) {
    case RenameWay::NoReplaceFlag:
        return renameNoReplaceFlag(from, to);
    case RenameWay::HardLink:
        return renameByHardLink(from, to);
    case RenameWay::CheckThenRename:
        return checkThenRename(from, to);
    case RenameWay::Automatic:
        break;
    }
    Attempt attempt = renameNoReplaceFlag(from, to);
    if (attempt == Attempt::Unsupported)
        attempt = renameByHardLink(from, to);
    if (attempt == Attempt::Unsupported)
        attempt = checkThenRename(from, to);
    return attempt;
}

QString counterName(const QString &stem, int counter, const QString &ext)
{
    if (counter == 0)
        return stem + ext;
    return stem + u'(' + QString::number(counter) + u')' + ext;
}

} // namespace

RenameResult renameWithoutReplacing(const QString &from, const QString &to, RenameWay way, QString *errorText)
{
    errno = 0;
    const Attempt attempt = renameByWay(way, QFile::encodeName(from), QFile::encodeName(to));
    const int err = errno;
    switch (attempt) {
    case Attempt::Done:
        if (syncDirectoryOf(to))
            return RenameResult::Renamed;
        if (errorText)
            *errorText = u"složku nelze zapsat na disk"_s;
        return RenameResult::RenamedNotSynced;
    case Attempt::Exists:
        return RenameResult::TargetExists;
    case Attempt::Unsupported:
    case Attempt::Failed:
        break;
    }
    if (errorText)
        *errorText = QString::fromLocal8Bit(std::strerror(err));
    return RenameResult::Failed;
}

FreeNameRename renameToFreeName(const QString &from, const QString &folder, const QString &stem,
                                const QString &ext)
{
    FreeNameRename result;
    SharedFile file(from);
    result.outcome = file.open(FileAccess::Read, FileSharing::Exclusive);
    if (result.outcome != OpenOutcome::Opened) {
        result.errorText = file.errorText();
        return result;
    }
    // Bounded only so that a folder that reports every name as taken
    // cannot keep the loop going.
    for (int counter = 0; counter < 1000000; ++counter) {
        const QString target = folder + counterName(stem, counter, ext);
        switch (renameWithoutReplacing(from, target, RenameWay::Automatic, &result.errorText)) {
        case RenameResult::Renamed:
            result.path = target;
            return result;
        case RenameResult::RenamedNotSynced:
            result.path = target; // moved, but maybe not for good after a power cut
            result.outcome = OpenOutcome::Failed;
            return result;
        case RenameResult::TargetExists:
            continue;
        case RenameResult::Failed:
            result.outcome = OpenOutcome::Failed;
            return result;
        }
    }
    result.outcome = OpenOutcome::Failed;
    result.errorText = u"žádné volné jméno"_s;
    return result;
}

} // namespace Talirex
