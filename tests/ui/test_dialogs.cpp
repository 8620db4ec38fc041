#include "support/messagerecorder.h"
#include "ui/czechtranslations.h"
#include "ui/identificationdialog.h"
#include "ui/messagebox.h"
#include "ui/progressdialog.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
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
        QVERIFY2(installCzechTranslations(), "qtbase_cs is missing (package qt6-translations-l10n)");
    }

    void messageBoxSpeaksCzech()
    {
        QStringList buttonTexts;
        QString shownText, defaultText;
        QTimer::singleShot(0, this, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box)
                return;
            shownText = box->text();
            for (QAbstractButton *button : box->buttons())
                buttonTexts.append(button->text().remove(u'&'));
            defaultText = box->defaultButton() ? box->defaultButton()->text().remove(u'&') : QString();
            box->button(QMessageBox::No)->click();
        });
        const auto answer
            = showMessage(nullptr, u"Opravdu odebrat?\r\nDruhý řádek"_s, u"Odebrání počítače"_s,
                          MessageIcon::Question, QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes);
        QCOMPARE(answer, QMessageBox::No);
        QCOMPARE(shownText, u"Opravdu odebrat?\nDruhý řádek"_s);
        buttonTexts.sort();
        QCOMPARE(buttonTexts, (QStringList{u"Ano"_s, u"Ne"_s}));
        QCOMPARE(defaultText, u"Ano"_s);
    }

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
        QTest::keyClick(dialog.focusWidget(), Qt::Key_Enter);
        QVERIFY(dialog.isVisible());
        QCOMPARE(dialog.focusWidget(), passwordEdit);
        QTest::keyClicks(dialog.focusWidget(), u"Tajne"_s);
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
