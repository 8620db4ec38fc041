#include "core/records/stafffile.h"
#include "fuzzsupport.h"

using namespace Talirex;

// The staff reader: every complete record is written back with the same
// size and reads back the same (spare bytes become zero); the list keeps
// one employee per code.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray input = fuzzInput(data, size);
    FuzzDevice device(input);
    const RecordsRead<Employee> read = readStaffRecords(*device);

    StaffList list;
    qint64 recordBytes = 0;
    for (const Employee &person : read.records) {
        const QByteArray bytes = staffRecordBytes(person);
        recordBytes += bytes.size();
        FuzzDevice again(bytes);
        const RecordsRead<Employee> reread = readStaffRecords(*again);
        FUZZ_CHECK(reread.isWhole() && reread.records.size() == 1);
        const Employee &back = reread.records.first();
        FUZZ_CHECK(back.name == person.name && back.birthNumber == person.birthNumber
                   && back.code == person.code && back.password == person.password
                   && back.rights == person.rights);
        FUZZ_CHECK(rightsText(person.rights).endsWith(u' '));
        list.put(person);
        FUZZ_CHECK(list.find(person.code)->name == person.name);
    }
    FUZZ_CHECK(recordBytes == endOfWhole(read.damagedAt, input.size()));
    FUZZ_CHECK(list.size() <= read.records.size());
    checkDump(input, DataFileKind::Staff, read.damagedAt);
    return 0;
}
