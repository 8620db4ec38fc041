#include "core/tables/tablerecords.h"
#include "fuzzsupport.h"

using namespace Talirex;

// Journals and closings: account headers, each followed by the items it
// announces; the accounts read cover the data up to the damage exactly.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray input = fuzzInput(data, size);
    FuzzDevice device(input);
    const RecordsRead<AccountRecord> read = readAccountRecords(*device);
    qint64 covered = 0;
    for (const AccountRecord &account : read.records) {
        FUZZ_CHECK(account.items.size() == account.header.itemCount());
        covered += AccountHeader::Size + account.items.size() * ItemRecord::Size;
    }
    FUZZ_CHECK(covered == endOfWhole(read.damagedAt, input.size()));

    FuzzDevice single(input);
    const std::optional<AccountRecord> first = readAccountRecord(*single);
    FUZZ_CHECK(first.has_value() == (input.size() >= AccountHeader::Size));
    // The tool reads accounts through the sales reader, which also refuses
    // a damaged header; it can only stop sooner (fuzz_sales checks it).
    FuzzDevice dumped(input);
    const DataFileDump dump = dumpDataFile(*dumped, DataFileKind::Accounts);
    FUZZ_CHECK(endOfWhole(dump.damagedAt, input.size()) <= endOfWhole(read.damagedAt, input.size()));
    return 0;
}
