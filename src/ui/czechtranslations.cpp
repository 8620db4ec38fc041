/*
 * Loads qtbase_cs from Qt's translations folder into a translator owned by the application object,
 * deletes it if loading fails, and otherwise installs it.
 */
#include "ui/czechtranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

using namespace Qt::StringLiterals;

namespace Talirex {

bool installCzechTranslations()
{
    auto *translator = new QTranslator(QCoreApplication::instance());
    if (!translator->load(u"qtbase_cs"_s, QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    return QCoreApplication::installTranslator(translator);
}

} // namespace Talirex
