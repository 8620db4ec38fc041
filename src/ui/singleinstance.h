#pragma once

#include "core/link/shelllink.h"

#include <QObject>
#include <QPointer>

class QLocalServer;
class QWidget;

namespace Talirex {

using namespace Qt::StringLiterals;

// At most one copy of a program per user: the first copy answers on a
// local socket named after the program in the user's runtime directory; a
// later copy finds it there, asks it to come to the front and ends.
//
//     SingleInstanceGuard guard(u"nastav"_s);
//     if (!guard.claim())
//         return 0;
//     guard.setWindow(&mainWindow);
class SingleInstanceGuard : public QObject
{
    Q_OBJECT
public:
    explicit SingleInstanceGuard(const QString &programName, QObject *parent = nullptr);
    ~SingleInstanceGuard() override;

    // True for the first copy, which from now on answers later starts.
    // False when another copy runs; it has been asked to come to the front.
    bool claim(const QString &directory = ShellLink::runtimeDirectory());
    // The window that comes to the front when another copy starts.
    void setWindow(QWidget *window) { m_window = window; }

Q_SIGNALS:
    void activationRequested();

private:
    bool askRunningCopy(const QString &path);
    void answerLaterCopies();

    QString m_programName;
    QLocalServer *m_server = nullptr;
    QPointer<QWidget> m_window;
};

} // namespace Talirex
