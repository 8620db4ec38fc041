#include "core/printing/recordingsurface.h"
#include "core/settings/workplacesettings.h"
#include "printingtesthelpers.h"
#include "ui/documentprinting.h"
#include "ui/printerslot.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

using namespace Talirex;
using namespace Qt::StringLiterals;

using namespace printingtest;

// A receipt printed through a real CUPS queue with the cups-pdf backend,
// found again as a PDF file in the queue's output folder. The queue is set
// up (and cupsd started when it is not running) by cups-pdf-queue.sh.

namespace {

const QString queue = u"TalirexTestPDF"_s;
// cups-pdf writes as the job's user; this folder is open to every user and
// allowed by the AppArmor profile that Debian ships for cups-pdf.
const QString outputFolder = u"/var/spool/cups-pdf/talirex-test"_s;

int runQueueScript(const QStringList &arguments, QString *output)
{
    const QString script = QStringLiteral(TALIREX_TEST_SOURCE_DIR "/cups-pdf-queue.sh");
    if (!QFileInfo::exists(script)) {
        *output = u"cups-pdf-queue.sh not found beside the test's source"_s;
        return -1;
    }
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(u"/bin/sh"_s, QStringList{script} + arguments);
    if (!process.waitForFinished(60000)) {
        *output = u"cups-pdf-queue.sh did not finish"_s;
        return -1;
    }
    *output = QString::fromLocal8Bit(process.readAll()).trimmed();
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

// The printable characters of Windows-1252: the text layer that cups-pdf's
// ghostscript writes keeps these and turns other letters into control
// codes (the page itself shows them all).
bool survivesCupsPdf(QChar c)
{
    static const QString upper = u"€‚ƒ„…†‡ˆ‰Š‹ŒŽ‘’“”•–—˜™š›œžŸ"_s;
    return (c.unicode() >= 0x20 && c.unicode() < 0x7F) || (c.unicode() >= 0xA0 && c.unicode() <= 0xFF)
           || upper.contains(c);
}

QStringList asCupsPdfKeepsThem(const QStringList &lines)
{
    QStringList result;
    for (const QString &line : lines) {
        QString kept;
        for (const QChar c : line)
            if (survivesCupsPdf(c))
                kept += c;
        result.append(kept);
    }
    return compactLines(result);
}

// The newest PDF whose name holds the token, once pdftotext reads `lines`
// lines from it (cups-pdf writes the file while ghostscript runs).
QString waitForPdf(const QString &token, int lines, QString *text)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < 60000) {
        const QFileInfoList files = QDir(outputFolder).entryInfoList({u"*.pdf"_s}, QDir::Files, QDir::Time);
        for (const QFileInfo &file : files) {
            if (!file.fileName().contains(token, Qt::CaseInsensitive))
                continue;
            *text = pdfText(file.filePath());
            if (compactLines(*text).size() >= lines)
                return file.filePath();
        }
        QThread::msleep(200);
    }
    return {};
}

} // namespace

class TestCupsPrinting : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

private Q_SLOTS:
    void initTestCase()
    {
        if (pdftotextProgram().isEmpty())
            QSKIP("pdftotext (poppler-utils) is not installed; packaging/setup.sh installs it");
        QString output;
        const int exitCode = runQueueScript({u"add"_s, queue, outputFolder}, &output);
        if (exitCode == 77)
            QSKIP(qPrintable(u"No CUPS queue for the test: "_s + output));
        QVERIFY2(exitCode == 0, qPrintable(output));
        QVERIFY2(QPrinterInfo::availablePrinterNames().contains(queue),
                 qPrintable(QPrinterInfo::availablePrinterNames().join(u", ")));
    }

    void cleanupTestCase()
    {
        QString output;
        runQueueScript({u"remove"_s, queue}, &output);
    }

    void printsAReceiptThroughTheSlotsQueue()
    {
        SettingsStore store(m_dir.filePath(u"cups.ini"_s));
        // What the setup program does: choose the queue, store it in slot 1.
        QPrinter chosen;
        chosen.setPrinterName(queue);
        QVERIFY(writePrinterSlot(store, chosen, 1, true, true));
        PrinterSlotValues stored;
        QCOMPARE(readPrinterSlotValues(store, 1, stored), PrinterSlotRead::Complete);
        QCOMPARE(stored.device, queue.toLatin1());
        QVERIFY(saveDocumentTemplate(store, 1, receiptTemplate()));

        const QString token = QString::number(QCoreApplication::applicationPid())
                              + QDateTime::currentDateTime().toString(u"HHmmsszzz"_s);
        const SlotPrintResult result = printDocumentOnSlot(store, 1, u"Účet "_s + token, receiptContent());
        QCOMPARE(result.status, SlotPrintResult::Status::Printed);
        QCOMPARE(result.printer, queue);
        QVERIFY(result.outputFile.isEmpty());

        RecordingSurface recording;
        printDocument(recording, nullptr, receiptTemplate(), receiptContent(), true);
        const QStringList expected = asCupsPdfKeepsThem(recording.lines());
        QString text;
        const QString pdf = waitForPdf(token, expected.size(), &text);
        QVERIFY2(!pdf.isEmpty(), qPrintable(u"no PDF from the queue in "_s + outputFolder));
        QCOMPARE(asCupsPdfKeepsThem(text.split(u'\n')), expected);
        // Accented letters arrived as they are, not stripped.
        QVERIFY(text.contains(u"Smažený sýr"_s));
        QVERIFY(text.contains(u"Žíravého"_s));
        QFile::remove(pdf);
    }

    void slotWhoseQueueIsGoneTakesAnotherPrinter()
    {
        SettingsStore store(m_dir.filePath(u"gone.ini"_s));
        PrinterSlotValues values;
        values.device = "ZrusenaTiskarna";
        values.diacritic = true;
        QVERIFY(writePrinterSlotValues(store, 2, values));
        QPrinter printer;
        bool diacritic = false;
        bool used = false;
        QVERIFY(readPrinterSlot(store, printer, 2, diacritic, used));
        QVERIFY(diacritic);
        QVERIFY(used);
        QCOMPARE(printer.outputFormat(), QPrinter::NativeFormat);
        const QString expected = QPrinterInfo::defaultPrinterName().isEmpty()
                                     ? QPrinterInfo::availablePrinterNames().value(0)
                                     : QPrinterInfo::defaultPrinterName();
        QCOMPARE(printer.printerName(), expected);
    }
};

int main(int argc, char **argv)
{
    // The other tests see no printers; this one talks to the real scheduler.
    qunsetenv("CUPS_SERVER");
    QApplication app(argc, argv);
    TestCupsPrinting test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_cupsprinting.moc"
