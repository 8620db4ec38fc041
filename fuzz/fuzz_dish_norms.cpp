/*
 * Runs the dish-norm file through fuzzNormFile with its reader, byte writer and block replacer.
 * Two norms count as the same block when their dish numbers match; the probe is a norm for dish 7.
 */
#include "normfuzz.h"

using namespace Talirex;
using namespace Qt::StringLiterals;

// njidla.nrm: reading, block replacement and removal.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const NormFileOps<DishNorm> ops{readDishNorms, dishNormBytes, withDishNormReplaced,
                                    [](const DishNorm &a, const DishNorm &b) { return a.dish == b.dish; }};
    const DishNorm probe{7, {normEntryFromText(u"MA1"_s, 0.15f)}};
    fuzzNormFile(ops, fuzzInput(data, size), DataFileKind::DishNorms, probe);
    return 0;
}
