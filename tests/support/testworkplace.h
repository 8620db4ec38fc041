#pragma once

// A temporary workplace as the programs find it: a settings file, the
// folders of the roles Normy, Stoly, Output and Opravy in the startup
// settings, a small menu in Normy/jidla.nrm, and a print spool of its own
// (TALIREX_SPOOL), so printed documents can be counted.
//   0007 "Plzeň 12° 0,5 l"    52,00  bar
//   0012 "Gulášová polévka"   65,00  kitchen
//   0201 "Svíčková"          219,50  kitchen

#include "core/records/menufile.h"
#include "core/settings/settingsstore.h"
#include "core/settings/workplacesettings.h"
#include "core/tables/tablerecords.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

class TestWorkplace
{
public:
    TestWorkplace();

    // A dish of VAT class 1; group 1 is cooked in the kitchen.
    static Talirex::Dish dish(quint16 code, const QString &name, float price, quint8 group);

    QString tablesFolder() const; // the Stoly folder, with its "/"
    QString spool() const;
    // Printed documents: PDF files of the spool folder whose name starts so.
    QStringList printed(const QString &titleStart) const;
    // The complete item records of a file of the Stoly folder ("12   .stl").
    QList<Talirex::ItemRecord> fileItems(const QString &fileName) const;

    QTemporaryDir dir;
    Talirex::SettingsStore store;
    Talirex::StartupSettings startup;
};
