// Placeholder start of the editor program so that its window library
// builds; the program's real start comes with its dish editor window.
#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    return 0;
}
