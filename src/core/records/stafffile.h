#pragma once

#include "core/records/recordsread.h"
#include "core/text/namevaluelist.h"

#include <QByteArray>
#include <QChar>
#include <QIODevice>
#include <QList>
#include <QString>

#include <optional>

namespace Talirex {

// The staff file personal.nrm: who may log in, authorise corrections and
// appear in the sales program. Records follow one another without header:
//   1 byte n, n bytes name, 10 bytes birth number, 1 byte code, 1 spare 0,
//   1 byte m, m bytes password scrambled with the name as key,
//   2 bytes rights (little-endian), 3 spare 0.

// Rights: bits 0..7 carry the letters of "PJTSVZMU".
namespace Right {
inline constexpr quint16 P = 1; // staff editor
inline constexpr quint16 J = 2; // menu editor
inline constexpr quint16 T = 4; // takings and consumption
inline constexpr quint16 S = 8; // setup
inline constexpr quint16 V = 16; // remote access, shutdown
inline constexpr quint16 Z = 32; // mirror
inline constexpr quint16 M = 64; // owner
inline constexpr quint16 U = 128; // accountant
} // namespace Right

// One employee , password in plain text.
struct Employee {
    QString name; // "Jmeno"
    QString birthNumber; // "RC": ten characters, taken as they are
    QChar code; // identification code, unique, compared ignoring case
    QString password; // "Password"
    quint16 rights = 0; // "Rights"
};

// The loaded staff file: employees in file order; a later record with the
// same code (ignoring case) replaces the earlier one.
class StaffList
{
public:
    void clear() { m_staff.clear(); }
    // Adds the employee, or replaces the one with the same code.
    void put(const Employee &person);
    std::optional<Employee> find(QChar code) const;
    bool remove(QChar code);
    const QList<Employee> &all() const { return m_staff; }
    qsizetype size() const { return m_staff.size(); }
    bool isEmpty() const { return m_staff.isEmpty(); }

private:
    QList<Employee> m_staff;
};

// Fills the list from personal.nrm (opened for reading, others may only
// read). False when the file cannot be opened or read; the list then keeps
// what was read before the error. A truncated last record is dropped.
bool loadStaff(const QString &path, StaffList &list);
// Writes the list crash-safely (at every moment personal.nrm is whole);
// the previous file becomes personal.bkp. False when the file could not be
// written or another program holds it; personal.nrm is then unchanged.
// Both files are kept from users outside the owner's group.
bool saveStaff(const StaffList &list, const QString &path);

// The records of a staff file in file order, later duplicates included,
// passwords unscrambled.
RecordsRead<Employee> readStaffRecords(QIODevice &device, const RecordSink<Employee> &sink = {});
// One record as stored. Name and password are cut to 255 bytes and the
// password is scrambled with the stored name; the birth number is cut or
// padded with zero bytes to ten.
QByteArray staffRecordBytes(const Employee &person);
QByteArray staffFileBytes(const StaffList &list);

// The entry's fields by the names "Jmeno", "RC", "Rights" (decimal text of
// the set) and "Password" (plain).
NameValueList splitStaffEntry(const Employee &person);

// "PTU " for rights 1 | 4 | 128: the letters of the set bits and a blank.
QString rightsText(quint16 rights);

// Keeps passwords from being legible in the file; no encryption. The result
// depends only on the key and the text and has the text's length.
QByteArray scramble(const QByteArray &key, const QByteArray &text);
QByteArray unscramble(const QByteArray &key, const QByteArray &text);

} // namespace Talirex
