#pragma once

#include "core/link/shelllink.h"
#include "core/link/systemitem.h"

#include <QObject>
#include <QPointer>
#include <QRect>

#include <functional>

class QWidget;

namespace Talirex {

// A program's link to the shell. At start-up every program but the shell
// calls start(): it connects to the shell, links "SystemDDE" and runs the
// change handler with the item's lines:
//   - line 1 places the window (setWindow) and is sent out by placementChanged;
//   - line 2 and 3 become loginName() and rights();
//   - a program that needs a right it lacks shows "Nemáte oprávnění
//     spouštět tento program." and must end; otherwise the granted action runs.
// Without the shell start() shows "Nelze spustit.\r\nMusíte mít spuštěný
// Talirex" and returns false. The cash register takes the placement only,
// and with "/SA" among its arguments runs without the shell.
//
//     ShellLinkClient link(SuiteProgram::Nastav);
//     link.setWindow(&window);
//     link.setGrantedAction([&] { window.unlockPages(link.loginName()); });
//     if (!link.start(app.arguments()))
//         return 1;
class ShellLinkClient : public QObject
{
    Q_OBJECT
public:
    explicit ShellLinkClient(SuiteProgram program, QObject *parent = nullptr);
    ~ShellLinkClient() override;

    void setWindow(QWidget *window) { m_window = window; }
    void setGrantedAction(std::function<void()> action) { m_grantedAction = std::move(action); }
    // Where the shell's socket is looked for; the user's runtime directory by default.
    void setLinkDirectory(const QString &directory) { m_directory = directory; }

    // False when the program has to end; the reason has been shown.
    bool start(const QStringList &arguments);

    bool isStandAlone() const { return m_standAlone; }
    QString loginName() const { return m_loginName; }
    quint16 rights() const { return m_rights; }
    QRect placement() const { return m_placement; }

    enum class Outcome { Ignored, Placed, Granted, Refused };
    // The change handler of "SystemDDE". A refusal shows the rights message;
    // when it comes after start() the program is ended.
    Outcome publishSystemItem(const QByteArray &data);

Q_SIGNALS:
    void placementChanged(const QRect &area);

private:
    void refuseRights();
    void noShell();

    SuiteProgram m_program;
    LinkClient m_link;
    QString m_directory = ShellLink::runtimeDirectory();
    QPointer<QWidget> m_window;
    std::function<void()> m_grantedAction;
    bool m_standAlone = false;
    bool m_started = false;
    QString m_loginName;
    quint16 m_rights = 0;
    QRect m_placement;
};

} // namespace Talirex
