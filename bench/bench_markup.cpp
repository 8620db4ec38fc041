/*
 * Measures filling and drawing a three-part receipt template on a RecordingSurface for 10 and 200
 * item lines, and reports throughput in receipt lines per second.
 */
#include "core/printing/documenttemplate.h"
#include "core/printing/markup.h"
#include "core/printing/recordingsurface.h"
#include "core/printing/templatevariables.h"

#include <benchmark/benchmark.h>

using namespace Talirex;
using namespace Qt::StringLiterals;

// A receipt of `lines` items filled and drawn on the recording surface:
// one markup call for the header, one per line, one for the footer.
static void BM_PrintReceipt(benchmark::State &state)
{
    const DocumentTemplate receipt{
        u"<FONT COURIER><SIZE 10><B><%PRACOVISTE></B><P>Účet č. <%CISLO>   Stůl: <%STUL><P>"_s,
        u"<FT-16_<%JIDLO>><FN<%JIDLO.POCET>_-4_0>x<FN<%JIDLO.CELKEM>_-9_2><P>"_s,
        u"<B>Celkem:<FIX><TAB18><FN<%CELKEM>_-9_2></FIX> Kč</B><P>Děkujeme za návštěvu!<P>"_s,
        {}};
    DocumentContent content;
    content.lineCount = state.range(0);
    content.setLineVariables = [](NameValueList &v, qsizetype i) {
        ItemRecord item;
        item.code = quint16(i + 1);
        item.price = 45.9f;
        item.count = 3;
        setItemVariables(v, item, u"Smažený sýr"_s);
    };
    for (auto _ : state) {
        // A fresh surface each round keeps recorded operations from piling up across iterations;
        // its height of 1 << 30 leaves room far beyond 200 lines.
        RecordingSurface surface(QRect(0, 0, 1000, 1 << 30));
        printDocument(surface, nullptr, receipt, content, false);
        benchmark::DoNotOptimize(surface.operations().size());
    }
    // With Arg(200) and 50 iterations this reports 10 000 lines processed.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_PrintReceipt)->Arg(10)->Arg(200);

BENCHMARK_MAIN();
