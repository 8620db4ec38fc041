/*
 * Implements the FieldReader paths that involve a device or a failure, and every FieldWriter
 * append; reads from in-memory bytes mostly stay inline in the header. Each writer call appends
 * little-endian bytes to one growing array, and shortStringBytes builds the length-prefixed text
 * that record writers embed.
 */
#include "core/records/binaryfields.h"

#include "core/text/cp1250.h"

#include <QtEndian>

#include <cstring>

namespace Talirex {

qint64 FieldReader::bytesLeft() const
{
    // Over bytes, this is what lies past the cursor; for a sequential device it is only what
    // bytesAvailable() reports, so a larger skip or bytes() request fails there.
    if (!m_device)
        return m_bytes.size() - m_position;
    if (m_device->isSequential())
        return m_device->bytesAvailable();
    return qMax<qint64>(0, m_device->size() - m_device->pos());
}

bool FieldReader::takeFromDevice(char *into, qint64 count)
{
    if (m_ok && m_device && m_device->read(into, count) == count)
        return true;
    // A failed or short read leaves zeros rather than stale buffer bytes, so take<T>() returns 0
    // for every field after the first failure.
    m_ok = false;
    std::memset(into, 0, size_t(count));
    return false;
}

QByteArray FieldReader::bytes(qint64 count)
{
    if (!m_ok || count < 0 || count > bytesLeft()) {
        m_ok = false;
        return {};
    }
    QByteArray result(count, Qt::Uninitialized);
    if (!take(result.data(), count))
        return {};
    return result;
}

void FieldReader::skipSlowly(qint64 count)
{
    if (!m_ok || count < 0 || count > bytesLeft())
        m_ok = false;
    else if (!m_device)
        m_position += count;
    else if (m_device->skip(count) != count)
        m_ok = false;
}

void FieldWriter::u8(quint8 value)
{
    m_bytes.append(char(value));
}

void FieldWriter::u16(quint16 value)
{
    char b[2];
    qToLittleEndian(value, b);
    m_bytes.append(b, 2);
}

void FieldWriter::i32(qint32 value)
{
    char b[4];
    qToLittleEndian(value, b);
    m_bytes.append(b, 4);
}

void FieldWriter::f32(float value)
{
    quint32 bits;
    std::memcpy(&bits, &value, 4);
    i32(qint32(bits));
}

void FieldWriter::f64(double value)
{
    quint64 bits;
    std::memcpy(&bits, &value, 8);
    char b[8];
    qToLittleEndian(bits, b);
    m_bytes.append(b, 8);
}

void FieldWriter::bytes(QByteArrayView bytes)
{
    m_bytes.append(bytes);
}

void FieldWriter::zeros(qsizetype count)
{
    m_bytes.append(count, '\0');
}

QByteArray shortStringBytes(const QString &text)
{
    QByteArray bytes = toCp1250(text).left(255);
    bytes.prepend(char(quint8(bytes.size())));
    return bytes;
}

} // namespace Talirex
