// editor: the menu, raw materials and recipes.

#include "disheditor.h"
#include "ui/programstart.h"

#include <QApplication>

using namespace Talirex;
using namespace Qt::StringLiterals;

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationDisplayName(u"Talirex - Editor"_s);
    ProgramStart start({.name = u"editor"_s, .shellClient = SuiteProgram::Editor});
    if (!start.prepare())
        return start.exitCode();

    DishEditor window(start.settings(), start.startupSettings());
    if (!start.handOver(&window))
        return start.exitCode();

    window.initialize();
    return start.run();
}
