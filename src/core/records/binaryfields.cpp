#include "core/records/binaryfields.h"

#include "core/text/cp1250.h"

#include <QtEndian>

#include <cstring>

namespace Talirex {

FieldReader::FieldReader(QIODevice &device)
    : m_device(&device)
{
}

FieldReader::FieldReader(QByteArrayView bytes)
    : m_bytes(bytes)
{
}

qint64 FieldReader::bytesLeft() const
{
    if (!m_device)
        return m_bytes.size() - m_position;
    if (m_device->isSequential())
        return m_device->bytesAvailable();
    return qMax<qint64>(0, m_device->size() - m_device->pos());
}

bool FieldReader::take(char *into, qint64 count)
{
    if (m_ok && !m_device && count <= bytesLeft()) {
        if (count > 0)
            std::memcpy(into, m_bytes.data() + m_position, size_t(count));
        m_position += count;
        return true;
    }
    if (m_ok && m_device && m_device->read(into, count) == count)
        return true;
    m_ok = false;
    std::memset(into, 0, size_t(count));
    return false;
}

quint8 FieldReader::u8()
{
    char b[1];
    take(b, 1);
    return quint8(b[0]);
}

quint16 FieldReader::u16()
{
    char b[2];
    take(b, 2);
    return qFromLittleEndian<quint16>(b);
}

qint32 FieldReader::i32()
{
    char b[4];
    take(b, 4);
    return qFromLittleEndian<qint32>(b);
}

float FieldReader::f32()
{
    const quint32 bits = quint32(i32());
    float value;
    std::memcpy(&value, &bits, 4);
    return value;
}

double FieldReader::f64()
{
    char b[8];
    take(b, 8);
    const quint64 bits = qFromLittleEndian<quint64>(b);
    double value;
    std::memcpy(&value, &bits, 8);
    return value;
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

void FieldReader::skip(qint64 count)
{
    bytes(count);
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
