#pragma once

#include <QByteArray>
#include <QIODevice>

namespace Talirex {

// Little-endian fields of the suite's binary records.

// Reads the fields of one record. The first field that cannot be read in
// full fails the reader; every later read then gives zero or nothing, so a
// record reader reads all its fields and checks ok() once at the end.
class FieldReader
{
public:
    explicit FieldReader(QIODevice &device);

    quint8 u8();
    quint16 u16();
    qint32 i32();
    float f32();
    double f64();
    // Exactly `count` bytes. A count beyond what the device still holds
    // fails at once, without allocating.
    QByteArray bytes(qint64 count);
    void skip(qint64 count);

    bool ok() const { return m_ok; }
    qint64 bytesLeft() const;

private:
    bool take(char *into, qint64 count);

    QIODevice &m_device;
    bool m_ok = true;
};

// Builds one record's bytes field by field.
class FieldWriter
{
public:
    void u8(quint8 value);
    void u16(quint16 value);
    void i32(qint32 value);
    void f32(float value);
    void f64(double value);
    void bytes(QByteArrayView bytes);
    void zeros(qsizetype count);

    const QByteArray &result() const { return m_bytes; }

private:
    QByteArray m_bytes;
};

// A single-byte length followed by that many Windows-1250 bytes: texts past
// 255 bytes are cut there, so the length always matches the bytes after it.
QByteArray shortStringBytes(const QString &text);

} // namespace Talirex
