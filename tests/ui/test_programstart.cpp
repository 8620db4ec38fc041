/*
 * Exercises ProgramStart through its call order of prepare(), then handOver() with a window, then
 * run(). prepare() claims a per-name copy slot in the runtime directory and may open a progress
 * window. handOver() links the window to the shell, which a ShellServerThread serves with
 * system-item data. MessageRecorder captures the message boxes so their texts can be compared.
 */
#include "core/link/systemitem.h"
#include "core/records/stafffile.h"
#include "shellserverthread.h"
#include "support/messagerecorder.h"
#include "ui/mainwindow.h"
#include "ui/programstart.h"
#include "ui/progressdialog.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

using namespace Talirex;
using namespace Qt::StringLiterals;

class TestProgramStart : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void secondStartBringsTheFirstToFront()
    {
        QTemporaryDir run;
        // With no shell client and no progress window, handOver() only takes the window, and the
        // window stays hidden until something activates it.
        ProgramStart first({.name = u"zkouska"_s,
                            .shellClient = std::nullopt,
                            .progressWindow = false,
                            .runtimeDirectory = run.path()});
        QVERIFY(first.prepare());
        QWidget window;
        QVERIFY(first.handOver(&window));
        QVERIFY(!window.isVisible());

        ProgramStart second({.name = u"zkouska"_s,
                             .shellClient = std::nullopt,
                             .progressWindow = false,
                             .runtimeDirectory = run.path()});
        // The same name in the same directory finds the first copy. prepare() then fails with exit
        // code 0, and the first copy's window is shown and activated asynchronously, so the checks
        // below use QTRY.
        QVERIFY(!second.prepare());
        QCOMPARE(second.exitCode(), 0);
        QTRY_VERIFY(window.isVisible());
        QTRY_COMPARE(QApplication::activeWindow(), &window);

        // Another program is no second copy.
        ProgramStart other({.name = u"jiny"_s,
                            .shellClient = std::nullopt,
                            .progressWindow = false,
                            .runtimeDirectory = run.path()});
        // The claim is per name, so a different name in the same directory still prepares.
        QVERIFY(other.prepare());
    }

    void withoutTheShellTheProgramEnds()
    {
        QTemporaryDir run;
        MessageRecorder recorder;
        ProgramStart start(
            {.name = u"trzby"_s, .shellClient = SuiteProgram::Trzby, .runtimeDirectory = run.path()});
        QVERIFY(start.prepare());
        QVERIFY(start.progress());
        QVERIFY(start.progress()->isVisible());
        QCOMPARE(start.progress()->windowTitle(), u"Inicializace"_s);
        MainWindow window(u"Tržby %s"_s);
        // Nothing serves the link in this directory, so handOver() fails with exit code 1 and one
        // recorded text, and the window is never shown.
        QVERIFY(!start.handOver(&window));
        QCOMPARE(start.exitCode(), 1);
        QCOMPARE(recorder.texts(), QStringList{u"Nelze spustit.\r\nMusíte mít spuštěný Talirex"_s});
        QVERIFY(!window.isVisible());
    }

    void theShellPlacesTheWindowAndHandsOverTheLogin()
    {
        QTemporaryDir run;
        // The published item puts the window at y 22 with size 1024x727, logs in Jana, and grants
        // S|T.
        ShellServerThread shell(run.path(), systemItemData(22, 1024, 727, u"Jana"_s, Right::S | Right::T));
        QVERIFY(shell.listening());
        MessageRecorder recorder;
        ProgramStart start(
            {.name = u"trzby"_s, .shellClient = SuiteProgram::Trzby, .runtimeDirectory = run.path()});
        QVERIFY(start.prepare());
        MainWindow window(u"Tržby %s"_s);
        QSignalSpy accessChanges(&window, &MainWindow::accessChanged);
        QVERIFY(start.handOver(&window));
        // After a successful handover the progress title carries the trailing dots.
        QCOMPARE(start.progress()->windowTitle(), u"Inicializace..."_s);
        QCOMPARE(window.loginName(), u"Jana"_s);
        QCOMPARE(window.rights(), quint16(Right::S | Right::T));
        // Before the window is shown, its geometry is exactly the item's area: x 0, y 22, 1024 by
        // 727.
        QCOMPARE(window.geometry(), QRect(0, 22, 1024, 727));
        QCOMPARE(accessChanges.size(), 1);

        // A later login reaches the running program; run() shows the window
        // and puts the progress window away.
        bool shown = false;
        bool progressHidden = false;
        bool loggedIn = false;
        // The timer fires inside run()'s event loop. qWaitFor keeps processing events so the
        // published login reaches the window, and exit(7) is what makes run() return 7.
        QTimer::singleShot(0, this, [&] {
            shown = window.isVisible();
            progressHidden = !start.progress()->isVisible();
            shell.publish(systemItemData(22, 800, 500, u"Petr"_s, Right::T));
            loggedIn = QTest::qWaitFor([&] { return window.loginName() == u"Petr"_s; });
            QCoreApplication::exit(7);
        });
        QCOMPARE(start.run(), 7);
        QVERIFY(shown);
        QVERIFY(progressHidden);
        QVERIFY(loggedIn);
        QCOMPARE(window.loginName(), u"Petr"_s);
        QCOMPARE(window.rights(), quint16(Right::T));
        // Shown, the window's frame counts too; the size is the area's.
        QCOMPARE(window.size(), QSize(800, 500));
        QVERIFY(recorder.messages().isEmpty());
    }
};

QTEST_MAIN(TestProgramStart)
#include "test_programstart.moc"
