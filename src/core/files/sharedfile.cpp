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
//
// The markers lie so that what the common openers take, and what they look
// for, are runs of neighbouring bytes: a run is taken, or probed, in one
// call. A table (read, or read and write, letting others only read) then
// costs one call to take and one to probe.

namespace {

constexpr off_t markerBase = off_t(1) << 62;
enum Marker : off_t { HasRead = 0, DeniesWrite = 1, HasWrite = 2, DeniesRead = 3, MarkerCount = 4 };

// One bit per marker, bit n for the marker at markerBase + n.
using MarkerSet = unsigned;

struct Wants {
    MarkerSet take; // the markers this opener holds
    MarkerSet clashWith; // the markers that, held by another, refuse it
};

constexpr MarkerSet bit(Marker marker)
{
    return 1u << unsigned(marker);
}

Wants wantsOf(FileAccess access, FileSharing sharing)
{
    const bool read = access != FileAccess::Write;
    const bool write = access != FileAccess::Read;
    const bool denyRead = sharing == FileSharing::OthersMayOnlyWrite || sharing == FileSharing::Exclusive;
    const bool denyWrite = sharing == FileSharing::OthersMayOnlyRead || sharing == FileSharing::Exclusive;
    Wants w{0, 0};
    if (read)
        w.take |= bit(HasRead), w.clashWith |= bit(DeniesRead);
    if (write)
        w.take |= bit(HasWrite), w.clashWith |= bit(DeniesWrite);
    if (denyRead)
        w.take |= bit(DeniesRead), w.clashWith |= bit(HasRead);
    if (denyWrite)
        w.take |= bit(DeniesWrite), w.clashWith |= bit(HasWrite);
    return w;
}

// Calls `each(first, length)` for every run of neighbouring markers in the
// set; stops at the first call that returns false.
template<typename Each>
bool forEachRun(MarkerSet set, Each each)
{
    for (off_t at = 0; at < MarkerCount;) {
        if (!(set & (1u << at))) {
            ++at;
            continue;
        }
        off_t end = at;
        while (end < MarkerCount && (set & (1u << end)))
            ++end;
        if (!each(at, end - at))
            return false;
        at = end;
    }
    return true;
}

struct flock markerRange(short type, off_t first, off_t length)
{
    struct flock range {
    };
    range.l_type = type;
    range.l_whence = SEEK_SET;
    range.l_start = markerBase + first;
    range.l_len = length;
    return range;
}

bool takeMarkers(int fd, const Wants &w)
{
    return forEachRun(w.take, [fd](off_t first, off_t length) {
        struct flock lock = markerRange(F_RDLCK, first, length);
        return ::fcntl(fd, F_OFD_SETLK, &lock) == 0;
    });
}

// True when another open file description holds a lock on a marker that
// clashes with ours.
bool clashes(int fd, const Wants &w)
{
    return !forEachRun(w.clashWith, [fd](off_t first, off_t length) {
        struct flock probe = markerRange(F_WRLCK, first, length);
        if (::fcntl(fd, F_OFD_GETLK, &probe) != 0)
            return false; // cannot tell: be safe
        return probe.l_type == F_UNLCK;
    });
}

// The path may have been renamed or deleted between open() and locking.
bool stillNamesSameFile(const struct stat &opened, const QByteArray &path)
{
    struct stat byPath {
    };
    return ::stat(path.constData(), &byPath) == 0 && opened.st_dev == byPath.st_dev
           && opened.st_ino == byPath.st_ino;
}

// Without O_NONBLOCK a FIFO under a data file's name would block the open
// until some writer appears; it is refused below like any other file that
// is not a regular one. On the regular files that pass, the flag is cleared
// only when the descriptor is handed on (SharedFile::handle, device): the
// lists read their files with readWhole alone, which copes with it.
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
    qint64 size = 0; // when opened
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
        if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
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
        if (!stillNamesSameFile(info, native)) {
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
        const qint64 size = creation == FileCreation::CreateTruncate ? 0 : qint64(info.st_size);
        return {OpenOutcome::Opened, fd, {}, size};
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
    m_fd = raw.fd;
    m_blocking = false;
    m_openedSize = raw.size;
    // Writers go unbuffered: a write either reaches the file at once or
    // fails at once, never later at close.
    m_mode = access == FileAccess::Read ? qtMode(access) : qtMode(access) | QIODevice::Unbuffered;
    return OpenOutcome::Opened;
}

bool SharedFile::isOpen() const
{
    return m_fd >= 0;
}

void SharedFile::close()
{
    if (m_file) {
        m_file->close();
        m_file.reset();
    }
    if (m_fd >= 0) {
        ::close(m_fd); // closing the descriptor releases its locks
        m_fd = -1;
    }
}

bool SharedFile::makeBlocking()
{
    // F_SETFL 0: none of the flags it clears is wanted on a data file.
    if (m_fd >= 0 && !m_blocking)
        m_blocking = ::fcntl(m_fd, F_SETFL, 0) == 0;
    return m_blocking;
}

int SharedFile::handle()
{
    makeBlocking();
    return m_fd;
}

QFile &SharedFile::device()
{
    Q_ASSERT(isOpen());
    if (!m_file) {
        m_file = std::make_unique<QFile>();
        if (!m_file->open(handle(), m_mode, QFileDevice::DontCloseHandle))
            m_errorText = m_file->errorString();
    }
    return *m_file;
}

bool SharedFile::flushToDisk()
{
    if (!isOpen() || (m_file && !m_file->flush()))
        return false;
    return ::fsync(m_fd) == 0;
}

qint64 SharedFile::size() const
{
    struct stat info {
    };
    return isOpen() && ::fstat(m_fd, &info) == 0 ? qint64(info.st_size) : -1;
}

std::optional<QByteArray> SharedFile::readWhole(qint64 offset)
{
    if (!isOpen() || offset < 0)
        return std::nullopt;
    // Sized by the file as opened, one byte more: a read that stops short
    // exactly at that size has met the end, and no second call is needed.
    // A file that grew meanwhile (only where others may write) fills the
    // extra byte and is read on to its end.
    const qint64 expected = qMax<qint64>(0, m_openedSize - offset);
    QByteArray bytes(expected + 1, Qt::Uninitialized);
    qsizetype got = 0;
    for (;;) {
        const ssize_t n = ::pread(m_fd, bytes.data() + got, size_t(bytes.size() - got), offset + got);
        if (n < 0 && errno == EINTR)
            continue;
        // A file system that honours O_NONBLOCK on files: wait as any reader.
        if (n < 0 && errno == EAGAIN && !m_blocking && makeBlocking())
            continue;
        if (n < 0)
            return std::nullopt;
        if (n == 0)
            break;
        got += n;
        if (got == expected && got < bytes.size())
            break;
        if (got == bytes.size())
            bytes.resize(bytes.size() * 2);
    }
    bytes.truncate(got);
    return bytes;
}

namespace {

bool writeAllAt(int fd, const QByteArray &bytes, off_t offset)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::pwrite(fd, bytes.constData() + done, size_t(bytes.size() - done), offset + done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += n;
    }
    return true;
}

} // namespace

bool appendWholeRecord(SharedFile &file, const QByteArray &record)
{
    struct stat info {
    };
    if (!file.isOpen() || record.isEmpty() || ::fstat(file.handle(), &info) != 0)
        return false;
    const off_t end = info.st_size - info.st_size % record.size();
    if ((end != info.st_size && ::ftruncate(file.handle(), end) != 0)
        || !writeAllAt(file.handle(), record, end) || !file.flushToDisk()) {
        [[maybe_unused]] const int ignored = ::ftruncate(file.handle(), end);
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
