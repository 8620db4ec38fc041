#include "normfuzz.h"

using namespace Talirex;


// nsurov.nrm: reading, block replacement and removal.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const NormFileOps<MaterialNorm> ops{
        readMaterialNorms, materialNormBytes, withMaterialNormReplaced,
        [](const MaterialNorm &a, const MaterialNorm &b) { return a.material == b.material; }};
    const MaterialNorm probe{MaterialCode::fromText(QStringLiteral("SA1")),
                             {normEntryFromText(QStringLiteral("MA1"), 0.5f),
                              normEntryFromText(QStringLiteral("MB2"), 2)}};
    fuzzNormFile(ops, fuzzInput(data, size), DataFileKind::MaterialNorms, probe);
    return 0;
}
