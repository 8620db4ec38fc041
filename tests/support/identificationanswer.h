#pragma once

#include "ui/identificationdialog.h"

#include <QApplication>
#include <QTimer>
#include <QtTest>

namespace Talirex {

// Types into the identification dialog once it is up and has the keyboard:
// the code, Enter, the password, Enter; or Escape.
inline void answerIdentification(const QString &code, const QString &password, bool cancel = false)
{
    auto *poll = new QTimer;
    poll->setInterval(10);
    QObject::connect(poll, &QTimer::timeout, [=] {
        auto *dialog = qobject_cast<IdentificationDialog *>(QApplication::activeModalWidget());
        if (!dialog || QApplication::activeWindow() != dialog)
            return;
        poll->stop();
        poll->deleteLater();
        if (cancel) {
            QTest::keyClick(dialog->focusWidget(), Qt::Key_Escape);
            return;
        }
        QTest::keyClicks(dialog->focusWidget(), code);
        QTest::keyClick(dialog->focusWidget(), Qt::Key_Return);
        QTest::keyClicks(dialog->focusWidget(), password);
        QTest::keyClick(dialog->focusWidget(), Qt::Key_Return);
    });
    poll->start();
}

} // namespace Talirex
