/*
 * Hashes a file's whole content with SHA-256; a file that cannot be opened or read keeps the
 * default fingerprint, so equality compares existence and hash together.
 */
#include "core/files/filefingerprint.h"

#include <QCryptographicHash>
#include <QFile>

namespace Talirex {

FileFingerprint FileFingerprint::of(const QString &path)
{
    FileFingerprint fingerprint;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return fingerprint;
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!hash.addData(&file))
        return fingerprint;
    fingerprint.m_exists = true;
    fingerprint.m_hash = hash.result();
    return fingerprint;
}

} // namespace Talirex
