#pragma once

#include <QList>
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
// request and returns the button that answers it. An empty function shows
// boxes again.
using MessageInterceptor = std::function<QMessageBox::StandardButton(const MessageRequest &)>;
void setMessageInterceptor(MessageInterceptor interceptor);

// For tests: records every message while it lives and answers with the
// queued answers, then with each box's default button (or its first one).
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
