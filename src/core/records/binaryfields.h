#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QtEndian>

#include <bit>
#include <cstring>

namespace Talirex {

// Little-endian fields of the suite's binary records: the one codec of
// every record file.
//
// A fixed-size record declares its layout once, as a function template
// that names each field in file order on a FieldReader or a FieldWriter:
//
//     template<typename Fields, typename Item>
//     void itemFields(Fields &f, Item &item)
//     {
//         f.u16(item.code);
//         f.reserved(2);
//         ...
//     }
//
// FieldReader fills the fields (and skips reserved bytes); FieldWriter
// writes them (and zeros for reserved bytes).

// Reads the fields of one record from a device or from bytes. The first
// field that cannot be read in full fails the reader; every later read then
// gives zero or nothing, so a record reader reads all its fields and checks
// ok() once at the end.
class FieldReader
{
public:
    explicit FieldReader(QIODevice &device)
        : m_device(&device)
    {
    }
    // The bytes must outlive the reader.
    explicit FieldReader(QByteArrayView bytes)
        : m_bytes(bytes)
    {
    }

    // Inline: record readers call these for every field of every record.
    quint8 u8() { return take<quint8>(); }
    quint16 u16() { return qFromLittleEndian(take<quint16>()); }
    qint32 i32() { return qFromLittleEndian(take<qint32>()); }
    float f32() { return std::bit_cast<float>(qFromLittleEndian(take<quint32>())); }
    double f64() { return std::bit_cast<double>(qFromLittleEndian(take<quint64>())); }
    // Exactly `count` bytes. A count beyond what the source still holds
    // fails at once, without allocating.
    QByteArray bytes(qint64 count);
    // Exactly `count` bytes into a buffer of the caller (zeros when they
    // cannot be read), for short fixed fields read without allocating.
    void bytes(char *into, qint64 count) { take(into, count); }
    void skip(qint64 count)
    {
        if (m_ok && !m_device && count >= 0 && count <= m_bytes.size() - m_position)
            m_position += count;
        else
            skipSlowly(count);
    }

    // The same reads into a layout's fields.
    void u8(quint8 &into) { into = u8(); }
    void u16(quint16 &into) { into = u16(); }
    void i32(qint32 &into) { into = i32(); }
    void f32(float &into) { into = f32(); }
    void f64(double &into) { into = f64(); }
    void reserved(qint64 count) { skip(count); }

    bool ok() const { return m_ok; }
    qint64 bytesLeft() const;

private:
    template<typename T>
    T take()
    {
        char b[sizeof(T)];
        if (m_ok && !m_device && qsizetype(sizeof(T)) <= m_bytes.size() - m_position) {
            std::memcpy(b, m_bytes.data() + m_position, sizeof(T));
            m_position += qsizetype(sizeof(T));
        } else {
            takeFromDevice(b, sizeof(T));
        }
        T value;
        std::memcpy(&value, b, sizeof(T));
        return value;
    }
    bool take(char *into, qint64 count)
    {
        if (m_ok && !m_device && count <= m_bytes.size() - m_position) {
            if (count > 0)
                std::memcpy(into, m_bytes.data() + m_position, size_t(count));
            m_position += count;
            return true;
        }
        return takeFromDevice(into, count);
    }
    void skipSlowly(qint64 count);
    // Reads from the device, or fails the reader (and zeroes `into`).
    bool takeFromDevice(char *into, qint64 count);

    QIODevice *m_device = nullptr;
    QByteArrayView m_bytes;
    qsizetype m_position = 0;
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
    void reserved(qsizetype count) { zeros(count); }

    const QByteArray &result() const { return m_bytes; }

private:
    QByteArray m_bytes;
};

// A single-byte length followed by that many Windows-1250 bytes: texts past
// 255 bytes are cut there, so the length always matches the bytes after it.
QByteArray shortStringBytes(const QString &text);

} // namespace Talirex
