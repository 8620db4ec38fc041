#pragma once

#include <QString>

#include <functional>

namespace Talirex {

// When the VAT rate of class k is cancelled the used rates move up to stay
// packed at the front: class k becomes 0 (none), higher classes drop by one,
// lower ones stay.
quint8 renumberedVatClass(quint8 vatClass, int cancelledClass);

// Renumbers the VAT class of every record of jidla.nrm and suroviny.nrm,
// all or nothing. Both files are held against every other program, both are
// rewritten (each one's previous content becomes its .bkp), and then
// `commit` runs (the caller writes the rates that go with the new classes).
// When a file cannot be held or rewritten, or `commit` fails, both files get
// their previous content back: the classes and the rates always match.
// Everything else is kept byte for byte, a damaged tail included; a missing
// file is left missing.
struct VatRenumbering {
    enum class Outcome {
        Done,
        InUse, // another program holds a file; nothing was changed
        Failed, // nothing was changed (both files were put back)
        NotRestored, // a file could not be put back: it keeps the new classes
    };
    Outcome outcome = Outcome::Failed;
    QString path; // the file concerned when it failed
    QString error;

    bool ok() const { return outcome == Outcome::Done; }
};
VatRenumbering renumberVatClasses(const QString &dishesPath, const QString &materialsPath, int cancelledClass,
                                  const std::function<bool(QString *error)> &commit = {});

} // namespace Talirex
