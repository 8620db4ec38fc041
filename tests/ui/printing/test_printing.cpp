/*
 * Checks the Qt printing path against a recording of the same markup, on a machine that sees no
 * printers because main points the CUPS client at a socket that does not exist. Font-face mapping
 * and width measuring are tested on a PainterSurface drawing into an image. Whole documents are
 * printed to PDF and read back with pdftotext, and their compacted lines must equal those of a
 * RecordingSurface fed the same template, content and diacritic switch. The slot tests store
 * printer settings in a SettingsStore and check how printDocumentOnSlot, readPrinterSlot and
 * applyPageSetup behave when the slot, its queue or its values are missing, with spooled output
 * sent through TALIREX_SPOOL to a temporary folder.
 */
#include "core/printing/markup.h"
#include "core/printing/recordingsurface.h"
#include "core/settings/workplacesettings.h"
#include "printingtesthelpers.h"
#include "ui/documentprinting.h"
#include "ui/paintersurface.h"
#include "ui/printerjob.h"
#include "ui/printerslot.h"

#include <QApplication>
#include <QFontDatabase>
#include <QImage>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTemporaryDir>
#include <QtTest>

using namespace Talirex;
using namespace Qt::StringLiterals;

using namespace printingtest;

// This test runs as on a machine without any printer: its CUPS client is
// pointed at a server that does not exist (see main).
class TestPrinting : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    // Called first by the tests that read PDFs back, so a machine without pdftotext marks them
    // skipped.
    static void requirePdftotext()
    {
        if (pdftotextProgram().isEmpty())
            QSKIP("pdftotext (poppler-utils) is not installed; packaging/setup.sh installs it");
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // The CUPS_SERVER set in main must leave Qt with no printers, or the spool and fallback
        // tests below would reach a real queue.
        QVERIFY(QPrinterInfo::availablePrinterNames().isEmpty());
    }

    void faceNamesMapToInstalledFonts_data()
    {
        QTest::addColumn<QString>("face");
        QTest::addColumn<bool>("fixedPitch");
        QTest::newRow("COURIER") << u"COURIER"_s << true;
        QTest::newRow("Courier CE") << u"Courier CE"_s << true;
        QTest::newRow("Courier New upper-cased by the markup") << u"COURIER NEW"_s << true;
        QTest::newRow("Arial") << u"Arial"_s << false;
        QTest::newRow("ARIAL CE") << u"ARIAL CE"_s << false;
        QTest::newRow("Times New Roman") << u"TIMES NEW ROMAN"_s << false;
        QTest::newRow("unknown face") << u"Nikdy neviděný font"_s << false;
    }
    // Every face, known or not, must map to an installed, scalable family, with fixed pitch
    // exactly for the Courier faces.
    void faceNamesMapToInstalledFonts()
    {
        QFETCH(QString, face);
        QFETCH(bool, fixedPitch);
        const QString family = PainterSurface::installedFamily(face);
        QVERIFY2(QFontDatabase::families().contains(family), qPrintable(family));
        QVERIFY(QFontDatabase::isSmoothlyScalable(family));
        QCOMPARE(QFontDatabase::isFixedPitch(family), fixedPitch);
    }

    void installedFaceIsTakenAsItIs()
    {
        const QStringList families = QFontDatabase::families();
        if (!families.contains(u"DejaVu Sans"_s))
            QSKIP("DejaVu Sans (fonts-dejavu-core) is not installed");
        // An installed family asked for in capitals comes back in the font database's own
        // spelling.
        QCOMPARE(PainterSurface::installedFamily(u"DEJAVU SANS"_s), u"DejaVu Sans"_s);
    }

    // The surface remembers character widths per font: switching fonts back
    // and forth still measures in the font in force.
    void widthsFollowTheFont()
    {
        QImage page(200, 100, QImage::Format_RGB32);
        QPainter painter(&page);
        PainterSurface surface(painter);
        // COURIER comes first and last, so going back to a font used earlier must measure in it
        // and not in the Arial used just before; the bold and 24-point Arial test the same for
        // style and size.
        const QList<SurfaceFont> fonts{{u"COURIER"_s, 10},
                                       {u"Arial"_s, 10},
                                       {u"Arial"_s, 10, true},
                                       {u"Arial"_s, 24},
                                       {u"COURIER"_s, 10}};
        QSet<int> widths;
        for (const SurfaceFont &font : fonts) {
            surface.setFont(font);
            for (const QString &text : {u"W"_s, u"i"_s, u"Wi"_s}) {
                // The reference width comes from Qt's own metrics for the surface's current font
                // on the same page device.
                const int expected = QFontMetrics(surface.currentQFont(), &page).horizontalAdvance(text);
                QCOMPARE(surface.textWidth(text), expected);
                widths.insert(expected);
            }
        }
        // Five fonts times three strings give at most fifteen widths.
        QVERIFY(widths.size() > 4); // the fonts do measure differently
    }

    void backgroundModeAndPictures()
    {
        const QString bitmap = m_dir.filePath(u"logo.bmp"_s);
        QImage picture(8, 6, QImage::Format_RGB32);
        picture.fill(Qt::red);
        // A red 8 × 6 bitmap can be told apart from the blue page pixel by pixel.
        QVERIFY(picture.save(bitmap, "BMP"));

        QImage page(400, 200, QImage::Format_RGB32);
        page.fill(Qt::blue);
        QPainter painter(&page);
        PainterSurface surface(painter);
        // On an image the clip rectangle is the whole 400 × 200 page.
        QCOMPARE(surface.clipRect(), QRect(0, 0, 400, 200));
        // Opaque: the text cell is white behind the glyphs; transparent: untouched.
        printMarkup(surface, nullptr,
                    u"<FONT COURIER><SIZE 12>__<TRP>__<P></TRP><IMG "_s + bitmap + u"><P><IMG "_s
                        + m_dir.filePath(u"logo.wmf"_s) + u'>',
                    true);
        // Measured after printing, so the size comes from the font the markup left in force, and
        // used to find where the second line begins.
        const int lineHeight = surface.textHeight(u"AČy_§"_s);
        const int twoCells = surface.textWidth(u"__"_s);
        painter.end();

        // Pixel (1,1) lies in the first pair of underscores, printed opaque, so it is white; one
        // pixel past their width the transparent pair has left the blue.
        QCOMPARE(page.pixelColor(1, 1), QColor(Qt::white));
        QCOMPARE(page.pixelColor(twoCells + 1, 1), QColor(Qt::blue));
        // The second line starts at lineHeight; its first pixel belongs to the red bitmap.
        QCOMPARE(page.pixelColor(1, lineHeight + 1), QColor(Qt::red));
        QCOMPARE(page.pixelColor(8, lineHeight + 1), QColor(Qt::blue)); // unscaled: 8 pixels wide
        // logo.wmf is never created, so the tag for it draws text rather than a picture, and the
        // pen ends two lines down, at 2 × lineHeight.
        QVERIFY(surface.penPosition().x() > 0); // the metafile's error text was drawn
        QCOMPARE(surface.penPosition().y(), 2 * lineHeight);
    }

    void pdfPrintsTheSameLinesAsTheRecording_data()
    {
        // The rows cover accents kept and stripped, 40 copies of the lines to force page breaks,
        // and the split-overview template.
        QTest::addColumn<bool>("splitOverview");
        QTest::addColumn<int>("repeat");
        QTest::addColumn<bool>("keepDiacritics");
        QTest::newRow("receipt") << false << 1 << true;
        QTest::newRow("receipt without accents") << false << 1 << false;
        QTest::newRow("several pages") << false << 40 << true;
        QTest::newRow("split overview") << true << 1 << true;
    }
    void pdfPrintsTheSameLinesAsTheRecording()
    {
        requirePdftotext();
        QFETCH(bool, splitOverview);
        QFETCH(int, repeat);
        QFETCH(bool, keepDiacritics);
        const DocumentTemplate document = splitOverview ? splitOverviewTemplate() : receiptTemplate();
        DocumentContent content = receiptContent(repeat);
        if (splitOverview)
            content.setHeaderVariables = [](NameValueList &v) {
                setDateVariables(v, QDateTime(QDate(2026, 3, 5), QTime(17, 8, 9)), {});
                v.setValue(u"STUL"_s, u"12"_s);
            };

        RecordingSurface recording;
        // The recording is the reference the PDF text must match; it gets the same document,
        // content and diacritic switch as the print below.
        printDocument(recording, nullptr, document, content, keepDiacritics);

        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        // Each row writes its own file, named by its data tag, so rows don't overwrite one
        // another.
        const QString file = m_dir.filePath(QString::fromLatin1(QTest::currentDataTag()) + u".pdf");
        printer.setOutputFileName(file);
        PrinterJob job(printer);
        QVERIFY(job.begin(u"Účet 17"_s));
        // With PDF output the job reports the file it writes to, which must be the one set on the
        // printer.
        QCOMPARE(job.outputFile(), file);
        printDocument(job.surface(), &job, document, content, keepDiacritics);
        QVERIFY(job.end());

        const QString text = pdfText(file);
        QCOMPARE(compactLines(text), compactLines(recording.lines()));
        // The accented dish name shows up in the text only when diacritics are kept.
        QCOMPARE(text.contains(u"Kuřecí říze"_s), keepDiacritics);
        QCOMPARE(text.contains(u"Rozdělení učtu"_s), splitOverview);
        // pdftotext ends each page with a form feed, so more than one means several pages, which
        // only the 40-copy row should produce.
        QCOMPARE(text.count(u'\f') > 1, repeat > 1);
    }

    void withoutPrintersJobsBecomeSpoolFiles()
    {
        requirePdftotext();
        const QString spool = m_dir.filePath(u"spool"_s);
        // TALIREX_SPOOL names the folder where jobs without a printer are written; it is unset
        // again at the end of the test.
        qputenv("TALIREX_SPOOL", spool.toUtf8());
        SettingsStore store(m_dir.filePath(u"noprinter.ini"_s));

        // No slot and no template yet: an empty page.
        SlotPrintResult result = printDocumentOnSlot(store, 1, u"Účet 17"_s, receiptContent());
        // Without printers the job still counts as Printed: the printer name is empty and the PDF
        // lands in the spool folder under a name starting with the title and then 20.
        QCOMPARE(result.status, SlotPrintResult::Status::Printed);
        QVERIFY(result.printer.isEmpty());
        QCOMPARE(QFileInfo(result.outputFile).absolutePath(), QFileInfo(spool).absoluteFilePath());
        QVERIFY2(QFileInfo(result.outputFile).fileName().startsWith(u"Účet 17 20"_s),
                 qPrintable(result.outputFile));
        // Recorded with diacritics off, matching what the slot-less print below is expected to
        // give.
        RecordingSurface recording;
        printDocument(recording, nullptr, receiptTemplate(), receiptContent(), false);
        // With no template saved the PDF holds no text lines at all.
        QCOMPARE(compactLines(pdfText(result.outputFile)), QStringList());

        // No slot: the default printer, diacritics stripped.
        QVERIFY(saveDocumentTemplate(store, 1, receiptTemplate()));
        result = printDocumentOnSlot(store, 1, u"Účet 17"_s, receiptContent());
        QCOMPARE(result.status, SlotPrintResult::Status::Printed);
        QCOMPARE(compactLines(pdfText(result.outputFile)), compactLines(recording.lines()));

        // A slot whose queue this machine does not have, diacritics on.
        PrinterSlotValues values;
        values.device = "Zmizela";
        values.diacritic = true;
        QVERIFY(writePrinterSlotValues(store, 1, values));
        const SlotPrintResult accented = printDocumentOnSlot(store, 1, u"Účet 17"_s, receiptContent());
        QCOMPARE(accented.status, SlotPrintResult::Status::Printed);
        // Each print makes a new spool file rather than reusing the previous one.
        QVERIFY(accented.outputFile != result.outputFile);
        QVERIFY(pdfText(accented.outputFile).contains(u"Děkujeme za návštěvu!"_s));

        // A slot not in use prints nothing when the program says so.
        values.used = false;
        QVERIFY(writePrinterSlotValues(store, 1, values));
        // Files are counted before the skipped print so the count after it shows nothing was
        // written.
        const int files = QDir(spool).entryList(QDir::Files).size();
        // With the slot marked unused and the options' second value true, the call is expected to
        // return SlotNotUsed instead of printing.
        const SlotPrintResult skipped
            = printDocumentOnSlot(store, 1, u"Účet 17"_s, receiptContent(), {std::nullopt, true});
        QCOMPARE(skipped.status, SlotPrintResult::Status::SlotNotUsed);
        QCOMPARE(QDir(spool).entryList(QDir::Files).size(), files);
        qunsetenv("TALIREX_SPOOL");
    }

    // The takings of the bar and of the kitchen, a set of receipts: one job,
    // one file, the documents one after another as the recording has them.
    void severalDocumentsInOneJob()
    {
        requirePdftotext();
        const QString spool = m_dir.filePath(u"spool-set"_s);
        qputenv("TALIREX_SPOOL", spool.toUtf8());
        SettingsStore store(m_dir.filePath(u"set.ini"_s));
        QVERIFY(saveDocumentTemplate(store, 1, receiptTemplate()));
        PrinterSlotValues values;
        values.diacritic = true;
        QVERIFY(writePrinterSlotValues(store, 1, values));
        // The kitchen template has no thank-you footer, so only two of the three documents print
        // that line.
        const DocumentTemplate kitchen{u"Kuchyně<P>"_s, u"<%JIDLO><P>"_s, u"Konec<P>"_s, {}};
        // Documents without ownTemplate use the slot's saved template, which is receiptTemplate
        // here.
        const QList<JobDocument> documents{{.content = receiptContent(30)},
                                           {.content = receiptContent(), .ownTemplate = kitchen},
                                           {.content = receiptContent()}};

        const SlotPrintResult result = printDocumentsOnSlot(store, 1, u"TX2.1 - Sada účtů"_s, documents);
        QCOMPARE(result.status, SlotPrintResult::Status::Printed);
        // The spool holds exactly one file, so all three documents went into a single job.
        QCOMPARE(QDir(spool).entryList(QDir::Files), QStringList{QFileInfo(result.outputFile).fileName()});
        RecordingSurface recording;
        // Recorded with diacritics on, as slot 1 stores them.
        printDocuments(recording, nullptr, receiptTemplate(), documents, true);
        const QString text = pdfText(result.outputFile);
        QCOMPARE(compactLines(text), compactLines(recording.lines()));
        QCOMPARE(text.count(u"Děkujeme za návštěvu!"_s), 2);
        QVERIFY(text.count(u'\f') > 1); // the first receipt alone fills more than a page
        qunsetenv("TALIREX_SPOOL");
    }

    void slotSwitchesAndFallbacks()
    {
        SettingsStore store(m_dir.filePath(u"slots.ini"_s));
        QPrinter printer;
        bool diacritic = true;
        bool used = false;
        // Slot 3 was never written: the read fails, keeps the switches as passed, and the printer
        // stays on PDF output since this machine has no queues.
        QVERIFY(!readPrinterSlot(store, printer, 3, diacritic, used));
        QVERIFY(diacritic); // without the slot the switches stay
        QVERIFY(!used);
        QCOMPARE(printer.outputFormat(), QPrinter::PdfFormat);

        printer.setPageSize(QPageSize(QPageSize::A5));
        printer.setPageOrientation(QPageLayout::Landscape);
        printer.setCopyCount(2);
        // The two booleans are stored as the slot's Diacritic and Used switches, read back below
        // as true and false.
        QVERIFY(writePrinterSlot(store, printer, 3, true, false));
        PrinterSlotValues stored;
        QCOMPARE(readPrinterSlotValues(store, 3, stored), PrinterSlotRead::Complete);
        QVERIFY(stored.device.isEmpty()); // a PDF file is no queue
        QVERIFY(stored.data.size() <= 156);

        QPrinter again;
        diacritic = false;
        used = true;
        // A fresh QPrinter gets A5, landscape and two copies back from the stored bytes.
        QVERIFY(readPrinterSlot(store, again, 3, diacritic, used));
        QVERIFY(diacritic);
        QVERIFY(!used);
        QCOMPARE(again.pageLayout().pageSize().id(), QPageSize::A5);
        QCOMPARE(again.pageLayout().orientation(), QPageLayout::Landscape);
        QCOMPARE(again.copyCount(), 2);

        // A slot without its "Diacritic": the switches stay as they were.
        QVERIFY(store.removeValue(printerSlotSubkey(3), u"Diacritic"_s));
        diacritic = false;
        used = true;
        // Without Diacritic the read reports failure and leaves the caller's switches untouched.
        QVERIFY(!readPrinterSlot(store, again, 3, diacritic, used));
        QVERIFY(!diacritic);
        QVERIFY(used);

        // A missing "Used" reads as in use.
        QVERIFY(store.writeSwitch(printerSlotSubkey(3), u"Diacritic"_s, true));
        QVERIFY(store.removeValue(printerSlotSubkey(3), u"Used"_s));
        used = false;
        QVERIFY(readPrinterSlot(store, again, 3, diacritic, used));
        QVERIFY(used);
    }

    void pageSetupBytesThatDoNotParseChangeNothing_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("empty") << QByteArray();
        // Each row fails to parse: empty bytes, a binary block without the TXP1 prefix, a zero
        // width, 100000 copies, and four fields instead of six.
        QTest::newRow("a Windows device mode") << QByteArray(156, '\x01');
        QTest::newRow("zero size") << QByteArray("TXP1;A4;0;842;P;1");
        QTest::newRow("absurd copies") << QByteArray("TXP1;A4;595;842;P;100000");
        QTest::newRow("too few fields") << QByteArray("TXP1;A4;595;842");
    }
    void pageSetupBytesThatDoNotParseChangeNothing()
    {
        QFETCH(QByteArray, bytes);
        QPrinter printer;
        printer.setPageSize(QPageSize(QPageSize::Letter));
        // A rejected setup must leave the Letter size and the single copy as they were.
        QVERIFY(!applyPageSetup(printer, bytes));
        QCOMPARE(printer.pageLayout().pageSize().id(), QPageSize::Letter);
        QCOMPARE(printer.copyCount(), 1);
    }
};

int main(int argc, char **argv)
{
    // Set before QApplication is built, so the first printer lookup already finds no server;
    // PRINTER and LPDEST are cleared so no default destination is named either.
    qputenv("CUPS_SERVER", "/nonexistent/talirex-test-no-cups.sock");
    qunsetenv("PRINTER");
    qunsetenv("LPDEST");
    QApplication app(argc, argv);
    TestPrinting test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_printing.moc"
