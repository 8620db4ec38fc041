/*
 * Reads fuzz input as menu records and checks that their bytes match the undamaged prefix. It also
 * checks that every dish read can be looked up by code in the menu list built from those records.
 */
#include "core/records/dishlookup.h"
#include "core/records/menufile.h"
#include "fuzzsupport.h"

using namespace Talirex;

// The menu reader: complete records come back byte for byte.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray input = fuzzInput(data, size);
    FuzzDevice device(input);
    const RecordsRead<Dish> read = readDishRecords(*device);
    FUZZ_CHECK(dishListBytes(read.records) == input.left(endOfWhole(read.damagedAt, input.size())));

    const NameValueList menu = menuList(read.records);
    // This lookup includes duplicates: each code read must yield a non-null name.
    for (const Dish &dish : read.records)
        FUZZ_CHECK(!lookupDish(menu, dish.code).name.isNull());
    checkDump(input, DataFileKind::Dishes, read.damagedAt);
    return 0;
}
