#pragma once

#include <QByteArray>
#include <QIODevice>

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
    explicit FieldReader(QIODevice &device);
    // The bytes must outlive the reader.
    explicit FieldReader(QByteArrayView bytes);

    quint8 u8();
    quint16 u16();
    qint32 i32();
    float f32();
    double f64();
    // Exactly `count` bytes. A count beyond what the source still holds
    // fails at once, without allocating.
    QByteArray bytes(qint64 count);
    void skip(qint64 count);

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
    bool take(char *into, qint64 count);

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
