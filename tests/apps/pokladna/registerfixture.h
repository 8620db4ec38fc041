#pragma once

// A register window on a temporary workplace, and the waiter's keyboard.

#include "apps/pokladna/orderlinesmodel.h"
#include "apps/pokladna/registerwindow.h"
#include "support/testworkplace.h"
#include "support/messagerecorder.h"

#include <QApplication>
#include <QLineEdit>
#include <QTableView>
#include <QTest>

#include <memory>

using namespace Talirex;
using namespace Qt::StringLiterals;

class RegisterFixture : public TestWorkplace
{
public:
    RegisterFixture() { startWindow(); }

    // A new register on the workplace, as after a restart.
    void startWindow(SettingsStore *settings = nullptr)
    {
        window.reset();
        window = std::make_unique<RegisterWindow>(settings ? *settings : store, startup,
                                                  RegisterWindow::Options{});
        window->initialize();
        window->show();
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
    }

    // A widget of the window by its object name ("codeEdit", "countEdit",
    // "tableEdit", "orderGrid", "openTablesList", "unpaidAccountsList",
    // "dishNameLabel", "totalLabel", "tableTabs", "statusHint", ...).
    template<typename T = QWidget>
    T *find(const QString &objectName) const
    {
        T *widget = window->findChild<T *>(objectName);
        if (!widget)
            qFatal("The register window has no %s", qPrintable(objectName));
        return widget;
    }
    QLineEdit *field(const QString &objectName) const { return find<QLineEdit>(objectName); }
    QTableView *grid() const { return find<QTableView>(u"orderGrid"_s); }
    // The text of a cell of the order grid (OrderLinesModel's columns).
    QString cell(int row, int column) const { return grid()->model()->index(row, column).data().toString(); }
    int lineCount() const { return static_cast<const OrderLinesModel *>(grid()->model())->lineCount(); }
    bool correcting() const { return window->mode() == RegisterWindow::Mode::Correcting; }

    // Keys go to whatever has the focus, as a waiter's keyboard would
    // (the window's focus child while a closed dialog gives the window back).
    QWidget *focused() const
    {
        QWidget *widget = QApplication::focusWidget();
        return widget ? widget : window->focusWidget();
    }
    // Keys, and with them the register's shortcuts, reach the active window
    // only. When a dialog has closed, the window system gives the register
    // its focus back before the next key arrives.
    void waitForKeyboard() { QTRY_VERIFY(QApplication::activeWindow() != nullptr); }
    void type(const QString &text)
    {
        waitForKeyboard();
        QTest::keyClicks(focused(), text);
    }
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        waitForKeyboard();
        QTest::keyClick(focused(), key, modifiers);
    }

    void openTable(const QString &name)
    {
        field(u"tableEdit"_s)->setFocus();
        field(u"tableEdit"_s)->clear();
        type(name);
        press(Qt::Key_Return);
    }

    void order(const QString &code, const QString &count)
    {
        type(code);
        press(Qt::Key_Return);
        type(count);
        press(Qt::Key_Return);
    }

    std::unique_ptr<RegisterWindow> window;
    MessageRecorder messages;
};
