/*
 * Sends every message through one function. When an interceptor is installed, the request goes to
 * it. Otherwise the function builds a plain-text QMessageBox with the mapped icon and runs it
 * modally.
 */
#include "ui/messagebox.h"

using namespace Qt::StringLiterals;

namespace Talirex {

namespace {

// A function-local static is built on first use and stays empty until setMessageInterceptor stores
// a function.
MessageInterceptor &interceptor()
{
    static MessageInterceptor current;
    return current;
}

QMessageBox::Icon boxIcon(MessageIcon icon)
{
    switch (icon) {
    case MessageIcon::None:
        return QMessageBox::NoIcon;
    case MessageIcon::Information:
        return QMessageBox::Information;
    case MessageIcon::Warning:
        return QMessageBox::Warning;
    case MessageIcon::Error:
        return QMessageBox::Critical;
    case MessageIcon::Question:
        return QMessageBox::Question;
    }
    return QMessageBox::NoIcon;
}

} // namespace

QMessageBox::StandardButton showMessage(QWidget *parent, const QString &text, const QString &caption,
                                        MessageIcon icon, QMessageBox::StandardButtons buttons,
                                        QMessageBox::StandardButton defaultButton)
{
    // The interceptor's button is the answer and no box is created; it gets the text with "\r\n"
    // still in it.
    if (interceptor())
        return interceptor()({text, caption, icon, buttons, defaultButton});

    QString shown = text;
    // Line ends are reduced to "\n" only for the shown box, which shows text as plain text, so
    // markup-like text appears as typed.
    shown.replace(u"\r\n"_s, u"\n"_s);
    QMessageBox box(boxIcon(icon), caption, shown, buttons, parent);
    box.setTextFormat(Qt::PlainText);
    // NoButton leaves Qt's own default button choice.
    if (defaultButton != QMessageBox::NoButton)
        box.setDefaultButton(defaultButton);
    return QMessageBox::StandardButton(box.exec());
}

void setMessageInterceptor(MessageInterceptor newInterceptor)
{
    interceptor() = std::move(newInterceptor);
}

} // namespace Talirex
