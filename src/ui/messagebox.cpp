#include "ui/messagebox.h"

using namespace Qt::StringLiterals;

namespace Talirex {

namespace {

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

QMessageBox::StandardButton firstButton(QMessageBox::StandardButtons buttons)
{
    for (uint bit = QMessageBox::FirstButton; bit <= QMessageBox::LastButton; bit <<= 1)
        if (buttons.testFlag(QMessageBox::StandardButton(bit)))
            return QMessageBox::StandardButton(bit);
    return QMessageBox::NoButton;
}

} // namespace

QMessageBox::StandardButton showMessage(QWidget *parent, const QString &text, const QString &caption,
                                        MessageIcon icon, QMessageBox::StandardButtons buttons,
                                        QMessageBox::StandardButton defaultButton)
{
    if (interceptor())
        return interceptor()({text, caption, icon, buttons, defaultButton});

    QString shown = text;
    shown.replace(u"\r\n"_s, u"\n"_s);
    QMessageBox box(boxIcon(icon), caption, shown, buttons, parent);
    box.setTextFormat(Qt::PlainText);
    if (defaultButton != QMessageBox::NoButton)
        box.setDefaultButton(defaultButton);
    return QMessageBox::StandardButton(box.exec());
}

void setMessageInterceptor(MessageInterceptor newInterceptor)
{
    interceptor() = std::move(newInterceptor);
}

MessageRecorder::MessageRecorder()
{
    setMessageInterceptor([this](const MessageRequest &request) {
        m_messages.append(request);
        if (!m_answers.isEmpty())
            return m_answers.takeFirst();
        return request.defaultButton != QMessageBox::NoButton ? request.defaultButton
                                                              : firstButton(request.buttons);
    });
}

MessageRecorder::~MessageRecorder()
{
    setMessageInterceptor({});
}

QStringList MessageRecorder::texts() const
{
    QStringList result;
    for (const MessageRequest &request : m_messages)
        result.append(request.text);
    return result;
}

} // namespace Talirex
