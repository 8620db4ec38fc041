/*
 * Tests dialogs with Qt's Czech translations installed: message box labels, GroupsDialog creating,
 * choosing and deleting list files, IdentificationDialog's keys and its ask helper, and
 * ProgressDialog's cancel flag. Modal dialogs are driven by QTimer::singleShot(0, ...) lambdas,
 * which run once the dialog's event loop is going. Where a MessageRecorder lives, showMessage
 * calls are recorded and answered by it, as recorderAnswers checks.
 */
#include "support/messagerecorder.h"
#include "ui/czechtranslations.h"
#include "ui/groupsdialog.h"
#include "ui/identificationdialog.h"
#include "ui/messagebox.h"
#include "ui/progressdialog.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

using namespace Talirex;
using namespace Qt::StringLiterals;

class TestDialogs : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // Stops the whole test early, since the later comparisons expect Czech button labels.
        QVERIFY2(installCzechTranslations(), "qtbase_cs is missing (package qt6-translations-l10n)");
    }

    void messageBoxSpeaksCzech()
    {
        QStringList buttonTexts;
        QString shownText, defaultText;
        // Runs inside showMessage's modal loop and finds the box through activeModalWidget.
        QTimer::singleShot(0, this, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box)
                return;
            shownText = box->text();
            for (QAbstractButton *button : box->buttons())
                buttonTexts.append(button->text().remove(u'&'));
            // '&' marks a mnemonic in button text and is removed before comparing.
            defaultText = box->defaultButton() ? box->defaultButton()->text().remove(u'&') : QString();
            // Answers No, the button that is not the default, so the result must come from the
            // click.
            box->button(QMessageBox::No)->click();
        });
        const auto answer
            = showMessage(nullptr, u"Opravdu odebrat?\r\nDruhý řádek"_s, u"Odebrání počítače"_s,
                          MessageIcon::Question, QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes);
        QCOMPARE(answer, QMessageBox::No);
        QCOMPARE(shownText, u"Opravdu odebrat?\nDruhý řádek"_s);
        buttonTexts.sort();
        // Sorted, because the order of the buttons depends on the platform style.
        QCOMPARE(buttonTexts, (QStringList{u"Ano"_s, u"Ne"_s}));
        QCOMPARE(defaultText, u"Ano"_s);
    }

    void groupsDialogCreatesChoosesAndDeletes()
    {
        QTemporaryDir normy;
        const QString folder = normy.path() + u'/';
        QFile existing(folder + u"pivo.szn"_s);
        QVERIFY(existing.open(QIODevice::WriteOnly));
        // The existing list file holds 6 bytes; a size check later shows it was not overwritten.
        existing.write("0001\r\n");
        existing.close();

        MessageRecorder recorder;
        GroupsDialog dialog;
        auto *list = dialog.findChild<QListWidget *>(u"selectionList"_s);
        auto *name = dialog.findChild<QLineEdit *>(u"selectionName"_s);
        QVERIFY(list && name);
        auto typeNewName = [&](const QString &text) {
            QTest::keyClick(list, Qt::Key_Insert);
            QVERIFY(name->isEnabled());
            QTest::keyClicks(name, text);
            QTest::keyClick(name, Qt::Key_Return);
        };
        // A failed check inside a step returns early: close the dialog then
        // so that the test fails instead of waiting forever.
        auto closeAfterStep = [&] {
            // The guard runs when the step lambda exits, even after a failed QVERIFY returns
            // early, and rejects the dialog so that choose() returns.
            return qScopeGuard([&] {
                if (dialog.isVisible())
                    dialog.done(QDialog::Rejected);
            });
        };
        QTimer::singleShot(0, this, [&] {
            const auto guard = closeAfterStep();
            // Refused with the first recorded message. "../ven" is refused with the second, and
            // Escape then abandons that name.
            typeNewName(u"Pivo"_s); // the same file on a Windows share
            typeNewName(u"../ven"_s);
            QVERIFY(name->isEnabled()); // refused, the field stays open
            QTest::keyClick(name, Qt::Key_Escape);
            typeNewName(u"obedy"_s);
            QCOMPARE(list->currentItem()->text(), u"obedy"_s);
            QTest::keyClick(list, Qt::Key_Return);
            QVERIFY(!dialog.isVisible());
        });
        QCOMPARE(dialog.choose(folder, u"Uložit"_s), std::optional<QString>(u"obedy"_s));
        QCOMPARE(dialog.windowTitle(), u"Uložit"_s);
        QCOMPARE(recorder.texts().size(), 2);
        QCOMPARE(recorder.texts().at(0), u"Záznam již existuje"_s);
        QVERIFY(recorder.texts().at(1).startsWith(u"Název seznamu nesmí"_s));
        // The new list is created as an empty file.
        QCOMPARE(QFileInfo(folder + u"obedy.szn"_s).size(), 0);
        QCOMPARE(QFileInfo(folder + u"pivo.szn"_s).size(), 6);
        QVERIFY(!QFileInfo::exists(normy.path() + u"/../ven.szn"_s));

        recorder.clear();
        recorder.answerNext(QMessageBox::Yes);
        QTimer::singleShot(0, this, [&] {
            const auto guard = closeAfterStep();
            list->setCurrentRow(1); // "pivo"
            QTest::keyClick(list, Qt::Key_Delete);
            // The file is deleted after the recorded Yes, but its row stays until choose() fills
            // the list again.
            QCOMPARE(list->count(), 2); // still listed until the next showing
            QTest::keyClick(list, Qt::Key_Escape);
        });
        QCOMPARE(dialog.choose(folder, u"Načíst"_s), std::nullopt);
        QCOMPARE(recorder.texts(), QStringList{u"Opravdu chcete záznam smazat?"_s});
        QVERIFY(!QFileInfo::exists(folder + u"pivo.szn"_s));

        QTimer::singleShot(0, this, [&] {
            const auto guard = closeAfterStep();
            QCOMPARE(list->count(), 1);
            name->clear();
            // Return with an empty name is refused. The guard then rejects the dialog, so choose()
            // returns nullopt.
            QTest::keyClick(list, Qt::Key_Return); // no name: refused
            QVERIFY(dialog.isVisible());
        });
        QCOMPARE(dialog.choose(folder, u"Načíst"_s), std::nullopt);
    }

    // The first message takes the queued No. The second has no queued answer and gets its default
    // No. The third, given no buttons, returns Ok. Texts are recorded exactly as passed, \r\n
    // included, unlike the box's shown text.
    void recorderAnswers()
    {
        MessageRecorder recorder;
        recorder.answerNext(QMessageBox::No);
        QCOMPARE(showMessage(nullptr, u"a"_s, u"A"_s, MessageIcon::Warning,
                             QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes),
                 QMessageBox::No);
        // Without a queued answer the default button answers, else the first.
        QCOMPARE(showMessage(nullptr, u"b"_s, u"B"_s, MessageIcon::Question,
                             QMessageBox::Yes | QMessageBox::No, QMessageBox::No),
                 QMessageBox::No);
        QCOMPARE(showMessage(nullptr, u"c\r\nd"_s, u"C"_s, MessageIcon::Error), QMessageBox::Ok);
        QCOMPARE(recorder.texts(), (QStringList{u"a"_s, u"b"_s, u"c\r\nd"_s}));
        QCOMPARE(recorder.messages().at(2).icon, MessageIcon::Error);
        QCOMPARE(recorder.messages().at(2).caption, u"C"_s);
    }

    void identificationKeys()
    {
        IdentificationDialog dialog;
        dialog.setWindowTitle(u"Kontrola přístupu"_s);
        auto *codeEdit = dialog.findChild<QLineEdit *>(u"codeEdit"_s);
        auto *passwordEdit = dialog.findChild<QLineEdit *>(u"passwordEdit"_s);
        QVERIFY(codeEdit && passwordEdit);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QCOMPARE(dialog.focusWidget(), codeEdit);

        // Enter in the empty code field does nothing.
        QTest::keyClick(dialog.focusWidget(), Qt::Key_Return);
        QVERIFY(dialog.isVisible());
        QCOMPARE(dialog.focusWidget(), codeEdit);

        QTest::keyClicks(dialog.focusWidget(), u"AB"_s);
        // Enter with a code moves focus to the password field; Return there accepts the dialog.
        QTest::keyClick(dialog.focusWidget(), Qt::Key_Enter);
        QVERIFY(dialog.isVisible());
        QCOMPARE(dialog.focusWidget(), passwordEdit);
        QTest::keyClicks(dialog.focusWidget(), u"Tajne"_s);
        // Each typed character shows as one asterisk.
        QCOMPARE(passwordEdit->displayText(), u"*****"_s);
        QTest::keyClick(dialog.focusWidget(), Qt::Key_Return);
        QVERIFY(!dialog.isVisible());
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(dialog.code(), u"AB"_s);
        QCOMPARE(dialog.password(), u"Tajne"_s);

        // Shown again: empty fields, focus in the code field; Escape cancels
        // even in the middle of typing.
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QVERIFY(dialog.code().isEmpty());
        QVERIFY(dialog.password().isEmpty());
        QCOMPARE(dialog.focusWidget(), codeEdit);
        QTest::keyClicks(dialog.focusWidget(), u"A"_s);
        QTest::keyClick(dialog.focusWidget(), Qt::Key_Escape);
        QVERIFY(!dialog.isVisible());
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
    }

    void identificationAsk()
    {
        QTimer::singleShot(0, this, [] {
            QWidget *dialog = QApplication::activeModalWidget();
            if (!dialog)
                return;
            QTest::keyClicks(dialog->focusWidget(), u"a"_s);
            QTest::keyClick(dialog->focusWidget(), Qt::Key_Return);
            // An empty password is accepted, and ask reports it as an empty string.
            QTest::keyClick(dialog->focusWidget(), Qt::Key_Return); // empty password
        });
        const IdentificationDialog::Result result
            = IdentificationDialog::ask(nullptr, u"Kontrola přístupu"_s);
        QVERIFY(result.ok);
        QCOMPARE(result.code, u"a"_s);
        QCOMPARE(result.password, QString());
    }

    void progressCancel()
    {
        ProgressDialog form;
        QCOMPARE(form.windowTitle(), u"Inicializace"_s);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QVERIFY(!form.cancelled());
        form.setPosition(150);
        // Positions above 100 are clamped to 100.
        QCOMPARE(form.position(), 100);
        QTest::keyClick(&form, Qt::Key_Escape);
        QVERIFY(form.cancelled());

        // Showing clears the flag; closing the window sets it.
        form.hide();
        form.show();
        QVERIFY(!form.cancelled());
        form.close();
        QVERIFY(form.cancelled());
    }
};

QTEST_MAIN(TestDialogs)
#include "test_dialogs.moc"
