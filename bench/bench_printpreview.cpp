/*
 * Times repainting a print preview of a sales report with 50 and 500 lines by grabbing the 900 ×
 * 700 widget into an image each round. It runs on Qt's offscreen platform, so no display is
 * needed.
 */
#include "core/printing/documenttemplate.h"
#include "core/printing/templatevariables.h"
#include "ui/printpreview.h"

#include <QApplication>

#include <benchmark/benchmark.h>

using namespace Talirex;
using namespace Qt::StringLiterals;

// An on-screen copy of a report of `lines` lines on A4 pages: every paint of
// the preview draws the whole job again.
static void BM_PreviewReport(benchmark::State &state)
{
    const DocumentTemplate report{u"<FONT COURIER><SIZE 10><B>Přehled tržeb</B><P>"_s,
                                  u"<FT-6_<%KOD>><FT-24_<%NAZEV>><FN<%POCET>_-5_0><FN<%CELKEM>_-10_2><P>"_s,
                                  u"<B>Celkem:<FIX><TAB30><FN<%CELKEM>_-10_2></FIX> Kč</B><P>"_s,
                                  {}};
    DocumentContent content;
    content.lineCount = state.range(0);
    content.setLineVariables = [](NameValueList &v, qsizetype i) {
        // Line i gets text starting with its number i + 1 and a fixed tail, so each line is
        // distinct while the dish name stays the same.
        setSalesLineVariables(v, QString::number(i + 1) + u"+45,9=3"_s, u"Smažený sýr"_s + QChar(0) + u"1"_s);
    };
    PrintPreview preview;
    preview.resize(900, 700);
    preview.setPaperSize(QSizeF(190, 277));
    preview.setDocument(report, content);
    for (auto _ : state) {
        // grab renders the whole visible area each round; this paint is what is timed.
        const QImage canvas = preview.widget()->grab(QRect(0, 0, 900, 700)).toImage();
        benchmark::DoNotOptimize(canvas.constBits());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_PreviewReport)->Arg(50)->Arg(500)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    // Set before QApplication is built, because the platform plugin is chosen when the application
    // object is constructed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
