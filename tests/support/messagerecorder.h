#pragma once

#include "ui/messagebox.h"

#include <QList>
#include <QStringList>

namespace Talirex {

// Records every message box while it lives instead of showing it, and
// answers with the queued answers, then with each box's default button (or
// its first one).
class MessageRecorder
{
public:
    MessageRecorder();
    ~MessageRecorder();
    MessageRecorder(const MessageRecorder &) = delete;
    MessageRecorder &operator=(const MessageRecorder &) = delete;

    void answerNext(QMessageBox::StandardButton button) { m_answers.append(button); }
    const QList<MessageRequest> &messages() const { return m_messages; }
    QStringList texts() const;
    // Forgets the recorded messages; queued answers stay.
    void clear() { m_messages.clear(); }

private:
    QList<MessageRequest> m_messages;
    QList<QMessageBox::StandardButton> m_answers;
};

} // namespace Talirex
