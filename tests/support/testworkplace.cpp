/*
 * Sets up a throwaway workplace in a temporary folder and lets tests look into it afterwards. The
 * constructor points TALIREX_SPOOL at a spool folder inside it, creates the four role folders and
 * registers each in the startup settings with a trailing slash. It then saves a three-dish menu,
 * and the const helpers read the spool and the Stoly folder back.
 */
#include "support/testworkplace.h"

#include <QDir>
#include <QFile>

using namespace Talirex;
using namespace Qt::StringLiterals;

TestWorkplace::TestWorkplace()
    : store(dir.filePath(u"settings.ini"_s))
{
    // The variable is set for the whole process, so the most recently built TestWorkplace decides
    // where the next printouts land.
    qputenv("TALIREX_SPOOL", QFile::encodeName(spool()));
    for (const char *role : {"Normy", "Stoly", "Output", "Opravy"}) {
        QDir(dir.path()).mkpath(QLatin1String(role));
        startup.directories.append(QLatin1String(role), dir.path() + u'/' + QLatin1String(role) + u'/');
    }
    saveDishes(startup.filePath(DirectoryRole::Normy, u"jidla.nrm"_s),
               {dish(7, u"Plzeň 12° 0,5 l"_s, 52, 0), dish(12, u"Gulášová polévka"_s, 65, 1),
                dish(201, u"Svíčková"_s, 219.5f, 1)});
}

Dish TestWorkplace::dish(quint16 code, const QString &name, float price, quint8 group)
{
    Dish d;
    d.code = code;
    d.name = name;
    d.price = price;
    d.group = group;
    d.vatClass = 1;
    return d;
}

QString TestWorkplace::tablesFolder() const
{
    return startup.directoryPath(DirectoryRole::Stoly);
}

QString TestWorkplace::spool() const
{
    return dir.filePath(u"spool"_s);
}

QStringList TestWorkplace::printed(const QString &titleStart) const
{
    return QDir(spool()).entryList({titleStart + u"*.pdf"}, QDir::Files);
}

QList<ItemRecord> TestWorkplace::fileItems(const QString &fileName) const
{
    QFile f(tablesFolder() + fileName);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    // Only the records read are returned, and a file that cannot be opened gives an empty list.
    return readItemRecords(f).records;
}
