/*
 * Connects a program to the shell's link service and applies the system item. start connects,
 * subscribes to the item, requests its current value and handles it once; after that, each change
 * of the item reaches the same handler through the itemChanged connection. publishSystemItem
 * places the window and emits the placement. For every program except the cash register it also
 * stores the login and rights, then either runs the granted action or refuses. m_started tells a
 * refusal during start, which start reports by returning false, from a later refusal, which ends
 * the event loop with 1.
 */
#include "ui/shelllinkclient.h"

#include "ui/messagebox.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QWidget>

using namespace Qt::StringLiterals;

namespace Talirex {

namespace {

QSize screenSize()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    // Falls back to a fixed size when there is no primary screen.
    return screen ? screen->size() : QSize(1024, 768);
}

} // namespace

ShellLinkClient::ShellLinkClient(SuiteProgram program, QObject *parent)
    : QObject(parent),
      m_program(program)
{
    connect(&m_link, &LinkClient::itemChanged, this, [this](const QString &item, const QByteArray &data) {
        if (item == ShellLink::SystemItem)
            publishSystemItem(data);
    });
}

ShellLinkClient::~ShellLinkClient() = default;

bool ShellLinkClient::start(const QStringList &arguments)
{
    // Only the cash register honours "/SA", in any case, anywhere after the program name; it skips
    // the connection and m_started stays false.
    if (m_program == SuiteProgram::Pokladna && arguments.mid(1).contains(u"/SA"_s, Qt::CaseInsensitive)) {
        m_standAlone = true;
        return true;
    }
    if (!m_link.connectTo(ShellLink::Service, ShellLink::Topic, m_directory)
        || !m_link.advise(ShellLink::SystemItem)) {
        noShell();
        return false;
    }
    const std::optional<QByteArray> data = m_link.request(ShellLink::SystemItem);
    if (!data) {
        noShell();
        return false;
    }
    const Outcome outcome = publishSystemItem(*data);
    // publishSystemItem has already shown the rights message.
    if (outcome == Outcome::Refused)
        return false;
    // A program that needs a right must not run on an item that never said
    // who is logged in.
    if (requiredRight(m_program) != 0 && outcome != Outcome::Granted) {
        refuseRights();
        return false;
    }
    m_started = true;
    return true;
}

ShellLinkClient::Outcome ShellLinkClient::publishSystemItem(const QByteArray &data)
{
    const QStringList lines = itemLines(data);
    // With fewer than two lines nothing changes and no signal is sent.
    if (lines.size() < 2)
        return Outcome::Ignored;

    const WindowPlacement placement = placementFromSizeLine(lines.at(0), screenSize());
    m_placement = QRect(placement.left, placement.top, placement.width, placement.height);
    if (m_window) {
        m_window->move(m_placement.topLeft());
        m_window->resize(m_placement.size());
    }
    Q_EMIT placementChanged(m_placement);
    if (m_program == SuiteProgram::Pokladna)
        return Outcome::Placed;

    m_loginName = lines.at(1);
    // A missing third line reads as an empty string.
    m_rights = rightsFromLine(lines.value(2));
    if (!mayRun(m_program, m_rights)) {
        refuseRights();
        // During start the false return ends the program, so the exit is only scheduled after
        // start has succeeded.
        if (m_started)
            QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(1); });
        return Outcome::Refused;
    }
    if (m_grantedAction)
        m_grantedAction();
    return Outcome::Granted;
}

void ShellLinkClient::refuseRights()
{
    showMessage(m_window, u"Nemáte oprávnění spouštět tento program."_s, u"Kontrola práv"_s,
                MessageIcon::Error);
}

void ShellLinkClient::noShell()
{
    showMessage(m_window, u"Nelze spustit.\r\nMusíte mít spuštěný Talirex"_s, u"Pozor"_s,
                MessageIcon::Warning);
}

} // namespace Talirex
