// trzby: the takings.

#include "apps/trzby/saleswindow.h"
#include "ui/programstart.h"

#include <QApplication>

using namespace Talirex;
using namespace Qt::StringLiterals;

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    ProgramStart start({.name = u"trzby"_s, .shellClient = SuiteProgram::Trzby});
    // When preparation fails, the program ends with the exit code ProgramStart chose, before any
    // window exists.
    if (!start.prepare())
        return start.exitCode();

    SalesWindow window(start.settings(), start.startupSettings());
    if (!start.handOver(&window))
        return start.exitCode();

    // The window loads its data only after handOver succeeded, reporting through the start's
    // progress dialog.
    window.initialize(start.progress());
    return start.run();
}
