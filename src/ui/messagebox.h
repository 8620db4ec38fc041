#pragma once

#include <QMessageBox>
#include <QString>

#include <functional>

namespace Talirex {

// Every message of the suite goes through ShowMessage: a modal box with the
// program's Czech text, caption, icon, buttons and default button. The
// button texts come from Qt's Czech translation (installCzechTranslations).

enum class MessageIcon { None, Information, Warning, Error, Question };

struct MessageRequest {
    QString text; // as the program gives it, "\r\n" included
    QString caption;
    MessageIcon icon = MessageIcon::None;
    QMessageBox::StandardButtons buttons = QMessageBox::Ok;
    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
};

QMessageBox::StandardButton showMessage(QWidget *parent, const QString &text, const QString &caption,
                                        MessageIcon icon,
                                        QMessageBox::StandardButtons buttons = QMessageBox::Ok,
                                        QMessageBox::StandardButton defaultButton = QMessageBox::NoButton);

// While an interceptor is set no box is shown: the interceptor gets each
// request and returns the button that answers it (tests answer boxes so).
// An empty function shows boxes again.
using MessageInterceptor = std::function<QMessageBox::StandardButton(const MessageRequest &)>;
void setMessageInterceptor(MessageInterceptor interceptor);

} // namespace Talirex
