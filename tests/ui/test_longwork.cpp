/*
 * Checks LongWork, the busy state a window is in while a loop of steps runs, through a MainWindow
 * subclass whose load loop reports progress and asks keepGoing before each step. init gives each
 * test a fresh window that is shown and active, and cleanup drops it. The during callback plays
 * the user between steps, so a test can close the window, press keys, click, open another window
 * or throw at a chosen step and then check the window's counters. MessageRecorder records
 * message-box requests and supplies the answer to the next one.
 */
#include "support/messagerecorder.h"
#include "ui/keyaction.h"
#include "ui/longwork.h"
#include "ui/mainwindow.h"
#include "ui/statusprogress.h"

#include <QPushButton>
#include <QTimer>
#include <QtTest>

using namespace Talirex;
using namespace Qt::StringLiterals;

namespace {

// A program window with keys (F5, Esc), a button and a load of `files` steps.
class LoadingWindow : public MainWindow
{
public:
    // The counters record which input reached the window: clicks from the button, keys from F5 and
    // escapes from the window's own Esc binding.
    LoadingWindow()
        : MainWindow(u"Zkouška %s"_s)
    {
        button = new QPushButton(u"Tlačítko"_s, this);
        setCentralWidget(button);
        connect(button, &QPushButton::clicked, this, [this] { ++clicks; });
        addKey(Qt::Key_F5, [this] { ++keys; });
        addKey(Qt::Key_Escape, [this] { ++escapes; }); // the idle window's Esc
    }

    using MainWindow::statusProgress;

    // Reads `files` files; before each, `during(step)` plays the user.
    void load(int files, const std::function<void(int step)> &during)
    {
        // work is a local, so every way out of load, a thrown exception included, ends it at the
        // end of its scope; anExceptionEndsTheBusyState relies on that.
        LongWork work(this, statusProgress());
        for (int i = 0; i < files; ++i) {
            // during runs before keepGoing, so a stop asked at step i takes effect before file i
            // is read: Esc at step 2 answered Yes leaves filesRead at 2.
            during(i);
            if (!work.keepGoing())
                break;
            busyWhileLoading = LongWork::isBusy(this);
            // The percentage done before this file: with 3 files the values are 0, 33 and 66.
            work.setProgress(i * 100 / files);
            ++filesRead;
        }
        stopped = work.stopRequested();
    }

    QPushButton *button;
    int keys = 0;
    int escapes = 0;
    int clicks = 0;
    int filesRead = 0;
    bool stopped = false;
    bool busyWhileLoading = false;
};

} // namespace

class TestLongWork : public QObject
{
    Q_OBJECT

    std::unique_ptr<LoadingWindow> m_window;

private Q_SLOTS:
    void init()
    {
        m_window = std::make_unique<LoadingWindow>();
        m_window->show();
        m_window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    }
    void cleanup() { m_window.reset(); }

    void closingDuringTheLoadWaitsForItsEnd()
    {
        bool visibleAfterClose = false;
        m_window->load(3, [this, &visibleAfterClose](int step) {
            if (step != 1)
                return;
            // close() must be refused during the load, and the window must stay visible even after
            // pending events run; the QTRY after load returns checks the deferred close.
            QVERIFY(!m_window->close());
            QCoreApplication::processEvents();
            visibleAfterClose = m_window->isVisible();
        });
        QCOMPARE(m_window->filesRead, 3);
        QVERIFY(visibleAfterClose);
        QTRY_VERIFY(!m_window->isVisible());
    }

    void inputDuringTheLoadIsRefused()
    {
        MessageRecorder messages;
        m_window->load(3, [this](int step) {
            if (step != 1)
                return;
            QTest::keyClick(m_window.get(), Qt::Key_F5);
            // The same F5 goes once to the widget and once through its QWindow so that both routes
            // are covered, and neither may reach the slot or raise a message.
            QTest::keyClick(m_window->windowHandle(), Qt::Key_F5); // through the window system
            QTest::keyClick(m_window->button, Qt::Key_Space);
            QTest::mouseClick(m_window->button, Qt::LeftButton);
        });
        QCOMPARE(m_window->filesRead, 3);
        QVERIFY(m_window->busyWhileLoading);
        QVERIFY(messages.messages().isEmpty());
        QCOMPARE(m_window->keys, 0);
        QCOMPARE(m_window->clicks, 0);
        QVERIFY(m_window->isVisible());

        // Idle again: the same input acts.
        QVERIFY(!LongWork::isBusy(m_window.get()));
        // Once load has returned, the same input acts, and each counter reaches 1.
        QTest::keyClick(m_window.get(), Qt::Key_F5);
        QTest::mouseClick(m_window->button, Qt::LeftButton);
        QTest::keyClick(m_window.get(), Qt::Key_Escape);
        QCOMPARE(m_window->keys, 1);
        QCOMPARE(m_window->clicks, 1);
        QCOMPARE(m_window->escapes, 1);
        QVERIFY(messages.messages().isEmpty());
        QVERIFY(m_window->statusProgress()->isHidden());
    }

    void escAsksWhetherToStop_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<int>("filesRead");
        QTest::newRow("Ano stops before the next file") << int(QMessageBox::Yes) << 2;
        QTest::newRow("Ne goes on") << int(QMessageBox::No) << 5;
    }

    void escAsksWhetherToStop()
    {
        QFETCH(int, answer);
        QFETCH(int, filesRead);
        MessageRecorder messages;
        // The recorder answers the next question with this row's button: Yes stops before file 2,
        // No lets all 5 files be read.
        messages.answerNext(QMessageBox::StandardButton(answer));
        m_window->load(5, [this](int step) {
            if (step == 2)
                QTest::keyClick(m_window.get(), Qt::Key_Escape);
        });
        QCOMPARE(m_window->filesRead, filesRead);
        QCOMPARE(m_window->stopped, answer == QMessageBox::Yes);
        // During the load, Esc asks to stop instead of running the window's own Esc action, so
        // escapes stays 0, and the question's default is No.
        QCOMPARE(m_window->escapes, 0);
        QCOMPARE(messages.messages().size(), 1);
        const MessageRequest &asked = messages.messages().first();
        QCOMPARE(asked.text, u"Opravdu chcete přerušit zpracování dat?"_s);
        QCOMPARE(asked.caption, u"Zastavit?"_s);
        QCOMPARE(asked.icon, MessageIcon::Question);
        QCOMPARE(asked.buttons, QMessageBox::Yes | QMessageBox::No);
        QCOMPARE(asked.defaultButton, QMessageBox::No);
    }

    // Another window opened during the load (a progress window, a box)
    // keeps its keys.
    void otherWindowsStillWork()
    {
        QWidget other;
        int otherKeys = 0;
        addKeyAction(&other, {Qt::Key_F5}, [&] { ++otherKeys; });
        m_window->load(2, [&](int step) {
            if (step != 0)
                return;
            other.show();
            other.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&other));
            QTest::keyClick(&other, Qt::Key_F5);
        });
        QCOMPARE(otherKeys, 1);
        // The loading window itself got no F5.
        QCOMPARE(m_window->keys, 0);
    }

    void anExceptionEndsTheBusyState()
    {
        try {
            m_window->load(3, [](int step) {
                if (step == 1)
                    throw std::runtime_error("read failed");
            });
            QFAIL("no exception");
        } catch (const std::runtime_error &) {
        }
        // After the exception leaves load, the window is idle, F5 acts again and the progress is
        // hidden.
        QVERIFY(!LongWork::isBusy(m_window.get()));
        QTest::keyClick(m_window.get(), Qt::Key_F5);
        QCOMPARE(m_window->keys, 1);
        QVERIFY(m_window->statusProgress()->isHidden());
    }
};

QTEST_MAIN(TestLongWork)
#include "test_longwork.moc"
