/*
 * Renumbers the VAT class in the dish and raw-material files as one operation. Both files are held
 * exclusively and read whole, then their records are reparsed and serialised with the new classes.
 * Each file is written durably and held again at once. Any failure after a write, including a
 * failing commit callback, sends every rewritten file back to its old bytes through restore.
 * HeldFile carries each file's handle, its content before and after, and whether it has been
 * rewritten.
 */
#include "core/records/vatrenumbering.h"

#include "core/files/durablefile.h"
#include "core/files/filerewrite.h"
#include "core/files/sharedfile.h"
#include "core/records/materialfile.h"
#include "core/records/menufile.h"

#include <QBuffer>
#include <QStringList>

#include <memory>

using namespace Qt::StringLiterals;

namespace Talirex {

namespace {

template<typename Record, typename Read, typename Bytes>
QByteArray renumbered(const QByteArray &current, int cancelledClass, Read read, Bytes bytesOf)
{
    QBuffer buffer;
    buffer.setData(current);
    buffer.open(QIODevice::ReadOnly);
    // The data is parsed from the bytes already read, not reread from disk, so what is rewritten
    // matches what was held.
    const RecordsRead<Record> records = read(buffer, {});
    QByteArray result;
    for (Record record : records.records) {
        record.vatClass = renumberedVatClass(record.vatClass, cancelledClass);
        result += bytesOf(record);
    }
    if (!records.isWhole())
        result += current.mid(records.damagedAt);
    return result;
}

// A file held exclusively from before it is read until the operation ends.
// A rewrite puts a new file under the name, so the new file is held again
// at once and checked to be what was written.
struct HeldFile {
    explicit HeldFile(const QString &filePath)
        : path(filePath),
          file(std::make_unique<SharedFile>(filePath))
    {
    }
    QString path;
    std::unique_ptr<SharedFile> file;
    bool exists = false;
    QByteArray before;
    QByteArray after;
    bool rewritten = false;
};

using Outcome = VatRenumbering::Outcome;

VatRenumbering hold(HeldFile &held)
{
    switch (held.file->open(FileAccess::Read, FileSharing::Exclusive)) {
    case OpenOutcome::NotFound:
        // A missing file is not an error: exists stays false and the file is skipped later.
        return {Outcome::Done, {}, {}};
    case OpenOutcome::SharingViolation:
        return {Outcome::InUse, held.path, held.file->errorText()};
    case OpenOutcome::Failed:
        return {Outcome::Failed, held.path, held.file->errorText()};
    case OpenOutcome::Opened:
        break;
    }
    held.exists = true;
    held.before = held.file->device().readAll();
    if (held.file->device().error() != QFileDevice::NoError)
        return {Outcome::Failed, held.path, held.file->device().errorString()};
    return {Outcome::Done, {}, {}};
}

// Holds the file that the rewrite has just put under the name.
VatRenumbering holdRewritten(HeldFile &held)
{
    // Replacing the pointer destroys the handle on the old file before the file now under the name
    // is opened.
    held.file = std::make_unique<SharedFile>(held.path);
    const OpenOutcome opened = held.file->open(FileAccess::Read, FileSharing::Exclusive);
    if (opened == OpenOutcome::SharingViolation)
        return {Outcome::InUse, held.path, held.file->errorText()};
    if (opened != OpenOutcome::Opened)
        return {Outcome::Failed, held.path, held.file->errorText()};
    if (held.file->device().readAll() != held.after)
        return {Outcome::Failed, held.path, u"the file was changed by another program meanwhile"_s};
    return {Outcome::Done, {}, {}};
}

// Puts back every file rewritten so far; `failure` says what went wrong.
// Each file is tried; those that could not be put back are all named.
VatRenumbering restore(QList<HeldFile *> files, VatRenumbering failure)
{
    QStringList paths;
    QStringList errors;
    for (HeldFile *held : files) {
        QString error;
        // Only files already rewritten are written back, from the bytes read at the start, and
        // with an empty backup path.
        if (held->rewritten && !writeFileDurably(held->path, held->before, {}, &error)) {
            paths.append(held->path);
            errors.append(held->path + u": "_s + error);
        }
    }
    if (!paths.isEmpty())
        return {Outcome::NotRestored, paths.join(u", "_s), errors.join(u"\r\n"_s)};
    return failure;
}

} // namespace

quint8 renumberedVatClass(quint8 vatClass, int cancelledClass)
{
    // Example with class 2 cancelled: 1 stays 1, 2 becomes 0, 3 becomes 2, and class 0 stays 0. A
    // cancelled class below 1 changes nothing.
    if (cancelledClass < 1)
        return vatClass;
    if (vatClass == cancelledClass)
        return 0;
    if (vatClass > cancelledClass)
        return quint8(vatClass - 1);
    return vatClass;
}

VatRenumbering renumberVatClasses(const QString &dishesPath, const QString &materialsPath, int cancelledClass,
                                  const std::function<bool(QString *error)> &commit)
{
    HeldFile dishes(dishesPath);
    HeldFile materials(materialsPath);
    // Both files are held before either is written, so a file in use stops the operation with
    // nothing changed.
    for (HeldFile *held : {&dishes, &materials})
        if (VatRenumbering outcome = hold(*held); !outcome.ok())
            return outcome;
    dishes.after = renumbered<Dish>(dishes.before, cancelledClass, readDishRecords, dishRecordBytes);
    materials.after
        = renumbered<RawMaterial>(materials.before, cancelledClass, readMaterialRecords, materialRecordBytes);

    for (HeldFile *held : {&dishes, &materials}) {
        if (!held->exists)
            continue;
        QString error;
        if (!writeFileDurably(held->path, held->after, backupPathOf(held->path), &error))
            return restore({&dishes, &materials}, {Outcome::Failed, held->path, error});
        held->rewritten = true;
        if (VatRenumbering outcome = holdRewritten(*held); !outcome.ok())
            return restore({&dishes, &materials}, outcome);
    }
    QString error;
    // An absent commit counts as success.
    if (commit && !commit(&error))
        return restore({&dishes, &materials}, {Outcome::Failed, {}, error});
    return {Outcome::Done, {}, {}};
}

} // namespace Talirex
