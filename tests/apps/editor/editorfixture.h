/*
 * Adds to TestWorkplace a DishEditor window, the VAT setting it reads, and helpers that drive it
 * through real key events. start() must run before any helper that reaches window, since window
 * stays empty until then. Message boxes are answered ahead of time through messages. Dialogs the
 * editor opens itself are answered by a polling timer in answerDialog(). The destructor removes
 * the export interceptor, so a path set in one test cannot answer another test's dialog.
 */
#pragma once

// The editor's windows on a temporary workplace, and the manager's keyboard.

#include "apps/editor/disheditor.h"
#include "apps/editor/listgrid.h"
#include "apps/editor/listgridmodel.h"
#include "apps/editor/materialeditor.h"
#include "support/messagerecorder.h"
#include "support/testworkplace.h"
#include "ui/exportfile.h"

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <memory>

using namespace Talirex;
using namespace Qt::StringLiterals;

class EditorFixture : public TestWorkplace
{
public:
    // The setting is written when the fixture is built, ahead of start(), so the editor finds it
    // when it loads.
    explicit EditorFixture(bool useVat = true) { store.writeSetting(u"UseDPH"_s, useVat ? u"1"_s : u"0"_s); }
    ~EditorFixture() { setSaveDialogInterceptor({}); }

    void start()
    {
        window = std::make_unique<DishEditor>(store, startup);
        window->initialize();
        window->show();
        window->activateWindow();
        // The helpers send keys that only reach an active window, so start() waits for activation.
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
    }

    QString normsPath(const QString &name) const { return startup.filePath(DirectoryRole::Normy, name); }
    QByteArray fileBytes(const QString &name) const
    {
        QFile file(normsPath(name));
        // A missing or unreadable file gives empty bytes, so a test can compare against a file
        // that does not exist.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    ListGrid *grid() const { return window->grid(); }
    QString cell(int row, int column) const { return grid()->text(row, column); }
    QModelIndex current() const { return grid()->currentIndex(); }

    // Types into a cell as the manager does: the cell chosen, the text typed
    // into its editor and Return.
    static void typeInto(ListGrid *grid, int row, int column, const QString &text)
    {
        grid->setFocus();
        grid->setCurrentIndex(grid->model()->index(row, column));
        // The view must take the new current cell before Return opens that cell's editor.
        QTRY_COMPARE(grid->currentIndex().column(), column);
        QTest::keyClick(grid, Qt::Key_Return);
        // The editor is recognised by focus leaving the grid.
        QTRY_VERIFY(QApplication::focusWidget() && QApplication::focusWidget() != grid);
        QWidget *editor = QApplication::focusWidget();
        // Ctrl+A selects the old text, so the typed text replaces it.
        QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
        for (QChar c : text) {
            // ASCII characters go through keyClick. Others, such as ň or ở, are sent as event text
            // with an unknown key.
            if (c.unicode() < 0x80)
                QTest::keyClick(editor, c.toLatin1());
            else // a character no key of QTest's table gives
                QTest::sendKeyEvent(QTest::Click, editor, Qt::Key_unknown, QString(c), Qt::NoModifier);
        }
        QTest::keyClick(editor, Qt::Key_Return);
        // Focus coming back to the grid shows the edit was committed or refused.
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(grid));
    }
    void type(int row, int column, const QString &text) { typeInto(grid(), row, column, text); }

    // Sends a key to the window, as its menu's shortcuts take it.
    static void press(QWidget *window, const QKeySequence &key)
    {
        // Waits until this window is active, then sends the keys to the focused widget, so
        // shortcuts fire as they would from the keyboard.
        QTRY_VERIFY(QApplication::activeWindow() == window);
        QWidget *target = QApplication::focusWidget() ? QApplication::focusWidget() : window;
        QTest::keySequence(target, key);
    }

    // Answers the export dialog with a path in the workplace.
    QString interceptExport(const QString &name)
    {
        const QString path = dir.filePath(name);
        setSaveDialogInterceptor([path](const SaveDialogRequest &request) -> std::optional<QString> {
            // Any other save dialog gets no answer from here.
            if (request.title != u"Exportovat do souboru")
                return std::nullopt;
            return path;
        });
        return path;
    }

    // Answers the next modal dialog (a find) once it is shown.
    static void answerDialog(std::function<void(QDialog *)> answer)
    {
        // Polls every 10 ms, because the dialog only exists once press() has entered its modal
        // loop. On the first modal dialog found, the timer stops, deletes itself and hands that
        // dialog to answer.
        auto *timer = new QTimer;
        timer->setInterval(10);
        QObject::connect(timer, &QTimer::timeout, [timer, answer] {
            auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            timer->stop();
            timer->deleteLater();
            answer(dialog);
        });
        timer->start();
    }
    // Runs a find: the text, the direction, OK.
    static void find(QWidget *window, const QKeySequence &key, const QString &text, bool up = false)
    {
        answerDialog([text, up](QDialog *dialog) {
            dialog->findChild<QLineEdit *>(u"findText"_s)->setText(text);
            // The direction choice is set only when the dialog has one, since not every find
            // dialog does.
            if (auto *upChoice = dialog->findChild<QRadioButton *>(u"findUp"_s))
                upChoice->setChecked(up);
            dialog->accept();
        });
        press(window, key);
    }

    std::unique_ptr<DishEditor> window;
    MessageRecorder messages;
};
