/*
 * While it lives, `MessageRecorder` takes over the message-box interceptor, records every request,
 * and answers it from its queue or a default; the destructor removes the interceptor.
 */
#include "support/messagerecorder.h"

namespace Talirex {

namespace {

QMessageBox::StandardButton firstButton(QMessageBox::StandardButtons buttons)
{
    // Bits are tried from the lowest up, so the answer is the lowest-valued flag set.
    for (uint bit = QMessageBox::FirstButton; bit <= QMessageBox::LastButton; bit <<= 1)
        if (buttons.testFlag(QMessageBox::StandardButton(bit)))
            return QMessageBox::StandardButton(bit);
    return QMessageBox::NoButton;
}

} // namespace

MessageRecorder::MessageRecorder()
{
    setMessageInterceptor([this](const MessageRequest &request) {
        m_messages.append(request);
        if (!m_answers.isEmpty())
            return m_answers.takeFirst();
        // Once the queue is empty, the box's default button is used, or failing that its first
        // button.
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
