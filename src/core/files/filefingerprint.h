#pragma once

#include <QByteArray>
#include <QString>

namespace Talirex {

// What a file held when a program read it, to notice before writing it
// back whether another program (another workstation, the setup program) has
// changed it since. Taken before the reading, so a change during the reading
// counts as a change too.
class FileFingerprint
{
public:
    // A missing or unreadable file has the fingerprint of a missing file.
    static FileFingerprint of(const QString &path);

    bool exists() const { return m_exists; }
    friend bool operator==(const FileFingerprint &, const FileFingerprint &) = default;

private:
    bool m_exists = false;
    QByteArray m_hash;
};

} // namespace Talirex
