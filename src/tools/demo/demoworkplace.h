#pragma once

#include "core/settings/settingsstore.h"

#include <QString>
#include <QStringList>

namespace Talirex {

// The demo workplace of a Czech pub: data folders, settings (directories,
// workplace name, VAT 12 and 21 %, receipt counter, printer slots and the
// document templates of all five slots), the menu with raw materials and
// recipes, stock groups and the staff. What exists already is kept, so a
// demo that has been used keeps its tables, takings and changes.
struct DemoWorkplace {
    QStringList made; // one line per thing created, for the person who asked
    QString error; // empty when everything could be written
    bool ok() const { return error.isEmpty(); }
};
DemoWorkplace createDemoWorkplace(SettingsStore &store, const QString &folder);

// The demo staff: code, name, password and rights, as the README lists them.
struct DemoEmployee {
    QChar code;
    QString name;
    QString password;
    quint16 rights;
};
QList<DemoEmployee> demoStaff();

// The machine's default CUPS queue, else its first one; empty without CUPS
// or printers (printing then makes PDF files).
QString defaultPrinterQueue();

} // namespace Talirex
