/*
 * Reads and writes the staff file. readStaffRecord parses one record through FieldReader and
 * staffRecordBytes writes one through FieldWriter; both pass the password through unscramble or
 * scramble, keyed by that record's own name bytes. loadStaff opens the file shared for reading,
 * reads all records and merges them into a StaffList by code. saveStaff serialises the list and
 * replaces the file, keeping a backup. StaffList keeps employees in insertion order and finds,
 * replaces or removes them by case-folded code.
 */
#include "core/records/stafffile.h"

#include "core/files/filerewrite.h"
#include "core/records/binaryfields.h"
#include "core/text/cp1250.h"

using namespace Qt::StringLiterals;

namespace Talirex {

namespace {

// The scrambling generator. These three numbers are fixed forever: every
// staff file ever written and every program of the suite depend on them.
// A 32-bit linear congruential step (the constants of Numerical Recipes)
// seeded with the byte sum of the key, or EmptyKeySeed for an empty key;
// each text byte is shifted by the top 8 bits of the next state.
constexpr quint32 ScrambleMultiplier = 1664525u;
constexpr quint32 ScrambleIncrement = 1013904223u;
constexpr quint32 EmptyKeySeed = 0x9E3779B9u;

class ScrambleStream
{
public:
    explicit ScrambleStream(const QByteArray &key)
        : m_state(key.isEmpty() ? EmptyKeySeed : byteSum(key))
    {
    }
    quint8 next()
    {
        m_state = m_state * ScrambleMultiplier + ScrambleIncrement;
        return quint8(m_state >> 24);
    }

private:
    static quint32 byteSum(const QByteArray &key)
    {
        quint32 sum = 0;
        for (const char c : key)
            sum += quint8(c);
        return sum;
    }
    quint32 m_state;
};

QByteArray shifted(const QByteArray &key, const QByteArray &text, int direction)
{
    ScrambleStream stream(key);
    QByteArray result(text.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < text.size(); ++i)
        result[i] = char(quint8(quint8(text[i]) + direction * stream.next()));
    return result;
}

// The index is the bit number; bits 8 to 15 print as '_'.
constexpr char16_t RightLetters[] = u"PJTSVZMU________";
constexpr int BirthNumberSize = 10;

bool sameCode(QChar a, QChar b)
{
    return a.toCaseFolded() == b.toCaseFolded();
}

std::optional<Employee> readStaffRecord(QIODevice &device)
{
    FieldReader r(device);
    const QByteArray name = r.bytes(r.u8());
    const QByteArray birthNumber = r.bytes(BirthNumberSize);
    const char code = char(r.u8());
    r.u8(); // spare
    const QByteArray password = r.bytes(r.u8());
    const quint16 rights = r.u16();
    r.skip(3);
    // The record is built only if the reader reports success after every field, spare bytes
    // included, has been taken; otherwise there is no employee.
    if (!r.ok())
        return std::nullopt;
    Employee person;
    person.name = fromCp1250(name);
    person.birthNumber = fromCp1250(birthNumber);
    person.code = fromCp1250Char(code);
    // The key is the name's stored bytes, not the decoded text, so it matches what
    // staffRecordBytes scrambled with.
    person.password = fromCp1250(unscramble(name, password));
    person.rights = rights;
    return person;
}

} // namespace

QByteArray scramble(const QByteArray &key, const QByteArray &text)
{
    return shifted(key, text, +1);
}

QByteArray unscramble(const QByteArray &key, const QByteArray &text)
{
    return shifted(key, text, -1);
}

QString rightsText(quint16 rights)
{
    QString text;
    for (int bit = 0; bit < 16; ++bit) {
        if (rights & (1u << bit))
            text += QChar(RightLetters[bit]);
    }
    // The trailing blank is always added, so rights 0 give a single blank.
    return text + u' ';
}

void StaffList::put(const Employee &person)
{
    for (Employee &existing : m_staff) {
        if (sameCode(existing.code, person.code)) {
            // Replacement keeps the earlier employee's position in the list.
            existing = person;
            return;
        }
    }
    m_staff.append(person);
}

std::optional<Employee> StaffList::find(QChar code) const
{
    for (const Employee &person : m_staff) {
        if (sameCode(person.code, code))
            return person;
    }
    return std::nullopt;
}

bool StaffList::remove(QChar code)
{
    return m_staff.removeIf([&](const Employee &p) { return sameCode(p.code, code); }) > 0;
}

RecordsRead<Employee> readStaffRecords(QIODevice &device, const RecordSink<Employee> &sink)
{
    return readRecordsToEnd(device, readStaffRecord, u"incomplete staff record"_s, sink);
}

QByteArray staffRecordBytes(const Employee &person)
{
    // The name is cut before scrambling, so the key is the same bytes that are written as the
    // name, and those are what reading uses to unscramble.
    const QByteArray name = toCp1250(person.name).left(255);
    const QByteArray password = toCp1250(person.password).left(255);
    FieldWriter w;
    w.u8(quint8(name.size()));
    w.bytes(name);
    w.bytes(toCp1250(person.birthNumber).leftJustified(BirthNumberSize, '\0', true));
    w.u8(quint8(toCp1250Char(person.code)));
    w.u8(0);
    w.u8(quint8(password.size()));
    w.bytes(scramble(name, password));
    w.u16(person.rights);
    w.zeros(3);
    return w.result();
}

QByteArray staffFileBytes(const StaffList &list)
{
    QByteArray bytes;
    for (const Employee &person : list.all())
        bytes += staffRecordBytes(person);
    return bytes;
}

bool loadStaff(const QString &path, StaffList &list)
{
    // The list is cleared first, so either early false return leaves it empty.
    list.clear();
    SharedFile file(path);
    if (file.open(FileAccess::Read, FileSharing::OthersMayOnlyRead) != OpenOutcome::Opened)
        return false;
    if (file.size() > FileLimit::Staff)
        return false; // far beyond any real staff: damaged, and not read whole
    const RecordsRead<Employee> read = readStaffRecords(file.device());
    // put merges records with the same code, so a later duplicate overwrites the earlier one in
    // its place.
    for (const Employee &person : read.records)
        list.put(person);
    // A truncated tail does not by itself make the result false; only a device error does.
    return file.device().error() == QFileDevice::NoError;
}

bool saveStaff(const StaffList &list, const QString &path)
{
    // The scrambled passwords are legible to anyone who has the file.
    return rewriteFile(path, staffFileBytes(list), backupPathOf(path), FileReaders::OwnerAndGroup).ok();
}

NameValueList splitStaffEntry(const Employee &person)
{
    NameValueList fields;
    fields.append(u"Jmeno"_s, person.name);
    fields.append(u"RC"_s, person.birthNumber);
    fields.append(u"Rights"_s, QString::number(person.rights));
    fields.append(u"Password"_s, person.password);
    return fields;
}

} // namespace Talirex
