// nastav: the setup program.

#include "setupwindow.h"
#include "ui/programstart.h"

#include <QApplication>

using namespace Talirex;
using namespace Qt::StringLiterals;

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    ProgramStart start({.name = u"nastav"_s, .shellClient = SuiteProgram::Nastav});
    // Both prepare() and handOver() can end the program early and return their exit code. run() is
    // reached only after both succeed.
    if (!start.prepare())
        return start.exitCode();

    SetupWindow window(start.settings());
    if (!start.handOver(&window))
        return start.exitCode();
    return start.run();
}
