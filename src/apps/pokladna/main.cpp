// pokladna: the cash register.

#include "registerwindow.h"
#include "ui/programstart.h"

#include <QApplication>

using namespace Talirex;
using namespace Qt::StringLiterals;

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    // Start-up for the program named "pokladna"; when `prepare` fails, the program exits with the
    // code that start-up chose.
    ProgramStart start({.name = u"pokladna"_s, .shellClient = SuiteProgram::Pokladna});
    if (!start.prepare())
        return start.exitCode();

    RegisterWindow window(start.settings(), start.startupSettings(),
                          RegisterWindow::optionsFrom(start.arguments()));
    // The window is handed over before it is initialized; a refusal also ends the program with
    // start-up's exit code.
    if (!start.handOver(&window))
        return start.exitCode();

    // Initialization reports to the start-up progress; `run`'s result is the program's exit code.
    window.initialize(start.progress());
    return start.run();
}
