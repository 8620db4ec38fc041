#pragma once

#include <QString>

#include <functional>

namespace Talirex {

// When the VAT rate of class k is cancelled the used rates move up to stay
// packed at the front: class k becomes 0 (none), higher classes drop by one,
// lower ones stay.
quint8 renumberedVatClass(quint8 vatClass, int cancelledClass);

// Renumbers the VAT class of every record of jidla.nrm and suroviny.nrm,
// all or nothing. Both files are held against every other program from
// before they are read; each is rewritten (its previous content becomes its
// .bkp) and the new file under its name is held again at once and checked
// to hold what was written, so the files stay held until the end but for
// the instant of each rename. Then `commit` runs (the caller writes the
// rates that go with the new classes). When a file cannot be held or
// rewritten, was changed in that instant, or `commit` fails, both files get
// their previous content back: the classes and the rates always match.
// Everything else is kept byte for byte, a damaged tail included; a missing
// file is left missing (a folder without a menu has nothing to renumber).
struct VatRenumbering {
    enum class Outcome {
        Done,
        InUse, // another program holds a file; nothing was changed
        Failed, // nothing was changed (both files were put back)
        NoFolder, // the folder of the files is not usable (`error` says why); nothing was changed
        NotRestored, // files could not be put back: they keep the new classes
    };
    Outcome outcome = Outcome::Failed;
    QString path; // the files concerned when it failed (", " between them)
    QString error; // for NotRestored one line per file, each naming it

    bool ok() const { return outcome == Outcome::Done; }
};
VatRenumbering renumberVatClasses(const QString &dishesPath, const QString &materialsPath, int cancelledClass,
                                  const std::function<bool(QString *error)> &commit = {});

} // namespace Talirex
