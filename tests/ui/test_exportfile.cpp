/*
 * Tests exportToFile and its filter helpers with the save dialog replaced by an interceptor. The
 * interceptor records each SaveDialogRequest and returns m_answer, a chosen path or nullopt for
 * Cancel. Filters written as "name|patterns" pairs become Qt filter strings, and the first pattern
 * gives the suffix added to a bare file name. Messages go to a MessageRecorder, which checks the
 * replace question and the write-error report.
 */
#include "support/messagerecorder.h"
#include "ui/exportfile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace Talirex;
using namespace Qt::StringLiterals;

Q_DECLARE_METATYPE(Talirex::ExportOutcome)

// Choosing the export file and writing it, with the dialog answered by the
// test: what it "returns" is a path or Cancel.
class TestExportFile : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QList<SaveDialogRequest> m_requests;
    std::optional<QString> m_answer;

    // A file that cannot be read gives a marker, so it never compares equal to empty content.
    static QByteArray readAll(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
    }
    static void writeFile(const QString &path, const QByteArray &bytes)
    {
        QFile file(path);
        // QVERIFY here returns only from this helper, though a failure is still recorded.
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    static TabExport takings()
    {
        TabExport content;
        content.addLine({u"Export - Tržby"_s, u"Aktuální"_s});
        content.addLine();
        content.addLine({u"0012"_s, u"Řízek"_s, u"58,00"_s});
        return content;
    }
    static const QByteArray &takingsBytes()
    {
        // What takings() must produce on disk: tab-separated fields, each line ending in \r\n, and
        // the empty addLine() as an empty line.
        static const QByteArray bytes("Export - Tr\x9e"
                                      "by\tAktu\xe1ln\xed\r\n\r\n0012\t\xd8\xed"
                                      "zek\t58,00\r\n");
        return bytes;
    }
    static QString title() { return u"Export dat do souboru"_s; }
    static QString filter() { return u"Textový soubor s oddělovači(*.txt)|*.txt"_s; }

private Q_SLOTS:
    // init runs before each test function, so every test starts with no requests and a Cancel
    // answer. cleanup removes the interceptor again.
    void init()
    {
        m_requests.clear();
        m_answer.reset();
        setSaveDialogInterceptor([this](const SaveDialogRequest &request) {
            m_requests.append(request);
            return m_answer;
        });
    }
    void cleanup() { setSaveDialogInterceptor({}); }

    void translatesFilters_data()
    {
        QTest::addColumn<QString>("suite");
        QTest::addColumn<QString>("qt");
        QTest::addColumn<QString>("suffix");
        QTest::newRow("export") << filter() << u"Textový soubor s oddělovači(*.txt) (*.txt)"_s << u"txt"_s;
        QTest::newRow("editor") << u"Textový soubor (*.txt)|*.txt"_s << u"Textový soubor (*.txt) (*.txt)"_s
                                << u"txt"_s;
        // The suffix comes from the first pattern of the first filter, "*.txt", giving "txt".
        QTest::newRow("several") << u"Texty|*.txt;*.csv|Vše|*.*"_s << u"Texty (*.txt *.csv);;Vše (*.*)"_s
                                 << u"txt"_s;
        // "*.*" yields an empty suffix, so a bare name is left as typed.
        QTest::newRow("any file") << u"Vše|*.*"_s << u"Vše (*.*)"_s << u""_s;
    }
    void translatesFilters()
    {
        QFETCH(QString, suite);
        QFETCH(QString, qt);
        QFETCH(QString, suffix);
        QCOMPARE(qtFileFilter(suite), qt);
        QCOMPARE(filterSuffix(suite), suffix);
    }

    void writesTheChosenFile_data()
    {
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("written");
        QTest::newRow("with suffix") << u"trzby.txt"_s << u"trzby.txt"_s;
        QTest::newRow("suffix added") << u"trzby"_s << u"trzby.txt"_s;
        QTest::newRow("other suffix kept") << u"trzby.csv"_s << u"trzby.csv"_s;
    }
    void writesTheChosenFile()
    {
        QFETCH(QString, chosen);
        QFETCH(QString, written);
        MessageRecorder messages;
        QTemporaryDir dir;
        m_answer = dir.filePath(chosen);
        QCOMPARE(exportToFile(nullptr, title(), filter(), takings(), dir.path()), ExportOutcome::Written);
        QCOMPARE(m_requests.size(), 1);
        QCOMPARE(m_requests[0].title, title());
        QCOMPARE(m_requests[0].filter, u"Textový soubor s oddělovači(*.txt) (*.txt)"_s);
        QCOMPARE(m_requests[0].directory, dir.path());
        QCOMPARE(readAll(dir.filePath(written)), takingsBytes());
        // Exactly one file is left in the folder; no other file is created beside it.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{written});
        QVERIFY2(messages.texts().isEmpty(), qPrintable(messages.texts().join(u'|')));
    }

    void cancelWritesNothing()
    {
        MessageRecorder messages;
        QTemporaryDir dir;
        m_answer.reset();
        QCOMPARE(exportToFile(nullptr, title(), filter(), takings(), dir.path()), ExportOutcome::Cancelled);
        QCOMPARE(m_requests.size(), 1);
        QVERIFY(QDir(dir.path()).entryList(QDir::Files).isEmpty());
        QVERIFY(messages.texts().isEmpty());
    }

    void asksBeforeReplacing_data()
    {
        QTest::addColumn<QMessageBox::StandardButton>("answer");
        QTest::addColumn<ExportOutcome>("outcome");
        QTest::addColumn<bool>("replaced");
        QTest::newRow("no keeps the old file") << QMessageBox::No << ExportOutcome::Cancelled << false;
        QTest::newRow("yes replaces it") << QMessageBox::Yes << ExportOutcome::Written << true;
    }
    void asksBeforeReplacing()
    {
        QFETCH(QMessageBox::StandardButton, answer);
        QFETCH(ExportOutcome, outcome);
        QFETCH(bool, replaced);
        QTemporaryDir dir;
        const QString path = dir.filePath(u"trzby.txt"_s);
        // The old content is longer than the new, so leftover tail bytes would show if a replacing
        // write did not truncate the file.
        const QByteArray old("old export, longer than the new one, nothing else\r\n");
        writeFile(path, old);
        MessageRecorder messages;
        messages.answerNext(answer);
        m_answer = dir.filePath(u"trzby"_s); // the suffix makes it the existing file
        // No directory is passed here.
        QCOMPARE(exportToFile(nullptr, title(), filter(), takings()), outcome);
        QCOMPARE(messages.messages().size(), 1);
        const MessageRequest &question = messages.messages().first();
        QCOMPARE(question.text, u"Soubor %1 již existuje.\r\nChcete jej nahradit?"_s.arg(path));
        QCOMPARE(question.caption, title());
        QCOMPARE(question.buttons, QMessageBox::Yes | QMessageBox::No);
        QCOMPARE(question.defaultButton, QMessageBox::No);
        QCOMPARE(readAll(path), replaced ? takingsBytes() : old);
    }

    void failedWriteIsShown()
    {
        QTemporaryDir dir;
        MessageRecorder messages;
        // The folder "chybí" does not exist, so the write must fail. The error message must name
        // the chosen path, and no file may be left behind.
        m_answer = dir.filePath(u"chybí/trzby.txt"_s);
        QCOMPARE(exportToFile(nullptr, title(), filter(), takings()), ExportOutcome::Failed);
        QCOMPARE(messages.messages().size(), 1);
        const MessageRequest &message = messages.messages().first();
        QVERIFY2(message.text.startsWith(u"Nebylo možné zapsat data\r\n"_s + *m_answer + u"\r\n"_s),
                 qPrintable(message.text));
        QCOMPARE(message.caption, u"Chyba při zápisu do souboru"_s);
        QCOMPARE(message.icon, MessageIcon::Error);
        QVERIFY(!QFile::exists(*m_answer));
    }
};

QTEST_MAIN(TestExportFile)
#include "test_exportfile.moc"
