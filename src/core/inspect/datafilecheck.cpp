/*
 * Recognises the suite's record files by name or by a --kind option, turns their records into JSON
 * lines and judges whether each file is whole. scanDataFile picks a reader for each kind and
 * streams every record through a sink. dumpDataFile collects those lines, and checkDataFile opens
 * the file for shared reading and keeps only where damage starts. checkDataFolder walks a folder
 * tree, checking every file of a known kind and listing leftovers. Damage that a callback finds
 * itself takes precedence over the reader's result, because the callback is what stopped the
 * reader.
 */
#include "core/inspect/datafilecheck.h"

#include "core/files/sharedfile.h"
#include "core/inspect/recordjson.h"
#include "core/records/normfile.h"
#include "core/records/selectionfile.h"
#include "core/sales/salesreader.h"
#include "core/tables/crashrecovery.h"
#include "core/tables/tablefiles.h"

#include <QDirIterator>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace Talirex {

namespace {

struct KindName {
    DataFileKind kind;
    const char16_t *option;
};
// The order here is the order dataFileKindOptions lists. Option texts are matched exactly, so
// "Dishes" is not found.
constexpr KindName kindNames[] = {
    {DataFileKind::Dishes, u"dishes"},           {DataFileKind::Materials, u"materials"},
    {DataFileKind::DishNorms, u"dish-norms"},    {DataFileKind::MaterialNorms, u"material-norms"},
    {DataFileKind::Selection, u"selection"},     {DataFileKind::Staff, u"staff"},
    {DataFileKind::Discounts, u"discounts"},     {DataFileKind::Items, u"items"},
    {DataFileKind::Accounts, u"accounts"},       {DataFileKind::ClosedAccount, u"closed-account"},
    {DataFileKind::Corrections, u"corrections"},
};

// Each record goes out as JSON the moment it is read; nothing is kept, so
// a file of any size takes the same memory.
template<typename Record, typename ToJson>
DataFileDamage scanOf(RecordsRead<Record> (*read)(QIODevice &, const RecordSink<Record> &), QIODevice &device,
                      ToJson toJson, const JsonLineSink &each)
{
    // The sink always returns true, so only the reader itself stops early, and its damage position
    // and reason are passed on unchanged.
    const RecordsRead<Record> read_ = read(device, [&](Record &&record) {
        each(toJson(record));
        return true;
    });
    return {read_.damagedAt, read_.reason};
}

// An item-less recipe is never written (saving one removes the block), so a
// block of no lines is damage; the blocks before it are listed.
template<typename Norm, typename ToJson>
DataFileDamage scanNorms(RecordsRead<Norm> (*read)(QIODevice &, const RecordSink<Norm> &), QIODevice &device,
                         ToJson toJson, const JsonLineSink &each)
{
    DataFileDamage damage;
    // The offset tracks where each norm block starts. It begins at the device position, and each
    // accepted block moves it by its header plus its lines: a block of 3 lines adds
    // Norm::HeaderSize + 3 * NormEntry::Size. An empty block is therefore reported at its own
    // start.
    qint64 offset = device.pos();
    const RecordsRead<Norm> read_ = read(device, [&](Norm &&norm) {
        if (norm.lines.isEmpty()) {
            damage = {offset, u"norm block of no lines"_s};
            // Returning false stops the reader, so the reader's own result after this point does
            // not describe the first damage.
            return false;
        }
        each(toJson(norm));
        offset += Norm::HeaderSize + qint64(norm.lines.size()) * NormEntry::Size;
        return true;
    });
    // The reader's damage (or none) stands only when no empty block was found.
    if (damage.isWhole())
        damage = {read_.damagedAt, read_.reason};
    return damage;
}

// Journals and closings go through the sales reader, so that the tool calls
// damaged what the sales programs refuse (a control byte in a table name, a
// line count of 0) at the same place. An account cut short by the end of
// the data is not listed: the damage line stands for it.
class AccountScan : public SalesVisitor
{
public:
    AccountScan(DataFileDamage &damage, const JsonLineSink &each, bool onlyOne)
        : m_damage(damage),
          m_each(each),
          m_onlyOne(onlyOne)
    {
    }

    void account(const AccountHeader &header, QByteArrayView, qint64 offset) override
    {
        // With the post-increment the test is true on the second account, when m_accounts is 1.
        // Only the first damage noted is kept, and it is placed at that second account's offset.
        if (m_onlyOne && m_accounts++ == 1 && m_damage.isWhole())
            m_damage = {offset, u"more than one account in a closed-account file"_s};
        // Starts a fresh account, dropping any items gathered for the previous one.
        m_account = {header, {}};
    }
    void item(const ItemRecord &item, QByteArrayView) override { m_account.items.append(item); }
    void accountEnd(QByteArrayView) override
    {
        // An account is listed only while no damage has been noted and its item count matches the
        // header. Once a second account in a closed-account file marks damage, neither that
        // account nor any later one is listed.
        if (m_damage.isWhole() && m_account.items.size() == m_account.header.itemCount())
            m_each(accountJson(m_account));
    }

private:
    DataFileDamage &m_damage;
    const JsonLineSink &m_each;
    bool m_onlyOne;
    int m_accounts = 0;
    AccountRecord m_account;
};

// A closed-account file holds exactly one account; journals any number.
DataFileDamage scanAccounts(QIODevice &device, const JsonLineSink &each, bool onlyOne)
{
    DataFileDamage damage;
    AccountScan visitor(damage, each, onlyOne);
    // readSales drives the visitor's callbacks. Its outcome is used only when the visitor noted no
    // damage of its own.
    const SalesReadOutcome outcome = readSales(device, visitor);
    if (damage.isWhole())
        damage = {outcome.problemAt, outcome.reason};
    return damage;
}

// The split dialog's work file is named after the table ("12   .tmp");
// "temp.tmp" beside the norm files is a norm file being rewritten.
bool isSplitWorkFile(const QString &lowerName)
{
    // Both the extension and the total length must match, so only names whose stem is exactly
    // TableName::Size characters long count. The name arrives already lowered from
    // dataFileKindOfName.
    return lowerName.endsWith(QStringView(TableFile::SplitWorkExt))
           && lowerName.size() == TableName::Size + QStringView(TableFile::SplitWorkExt).size();
}

} // namespace

std::optional<DataFileKind> dataFileKindOfName(const QString &fileName)
{
    // Only the last path component counts, lowered, so the folders in the path never affect the
    // kind. The suffix is what follows the last dot, so "a.b.STL" is Items.
    const QString name = QFileInfo(fileName).fileName().toLower();
    const QString suffix = QFileInfo(name).suffix();
    // Exact names are tested before suffixes. A .bkp file other than those named here has no
    // suffix rule, so it gets no kind.
    if (name == u"jidla.nrm" || name == u"jidla.bkp")
        return DataFileKind::Dishes;
    if (name == u"suroviny.nrm" || name == u"suroviny.bkp")
        return DataFileKind::Materials;
    if (name == u"njidla.nrm")
        return DataFileKind::DishNorms;
    if (name == u"nsurov.nrm")
        return DataFileKind::MaterialNorms;
    if (name == u"personal.nrm" || name == u"personal.bkp")
        return DataFileKind::Staff;
    if (name == u"slevy.nrm")
        return DataFileKind::Discounts;
    if (suffix == u"szn")
        return DataFileKind::Selection;
    // No other rule takes the .tmp suffix, so the length test in isSplitWorkFile is all that
    // separates a split work file from any other .tmp file.
    if (suffix == u"stl" || suffix == u"stt" || isSplitWorkFile(name))
        return DataFileKind::Items;
    if (suffix == u"stc")
        return DataFileKind::ClosedAccount;
    if (suffix == u"out" || suffix == u"stx" || name == u"zavreno.bkp")
        return DataFileKind::Accounts;
    if (suffix == u"rec")
        return DataFileKind::Corrections;
    return std::nullopt;
}

std::optional<DataFileKind> dataFileKindOfOption(const QString &option)
{
    for (const KindName &k : kindNames) {
        if (option == QStringView(k.option))
            return k.kind;
    }
    return std::nullopt;
}

QStringList dataFileKindOptions()
{
    QStringList options;
    for (const KindName &k : kindNames)
        options.append(QString::fromUtf16(k.option));
    return options;
}

// Each record and the closing damage object get their own "\n". A whole dump with no records gives
// empty text.
QByteArray DataFileDump::jsonLines() const
{
    QByteArray text;
    for (const QByteArray &record : records)
        text += record + '\n';
    if (!isWhole())
        text += damageJson(damagedAt, reason) + '\n';
    return text;
}

DataFileDamage scanDataFile(QIODevice &device, DataFileKind kind, const JsonLineSink &each)
{
    switch (kind) {
    case DataFileKind::Dishes:
        return scanOf(readDishRecords, device, dishJson, each);
    case DataFileKind::Materials:
        return scanOf(readMaterialRecords, device, materialJson, each);
    case DataFileKind::DishNorms:
        return scanNorms(readDishNorms, device, dishNormJson, each);
    case DataFileKind::MaterialNorms:
        return scanNorms(readMaterialNorms, device, materialNormJson, each);
    case DataFileKind::Selection:
        return scanOf(readSelection, device, selectionCodeJson, each);
    case DataFileKind::Staff:
        return scanOf(readStaffRecords, device, staffJson, each);
    case DataFileKind::Discounts:
        return scanOf(readDiscountRecords, device, discountJson, each);
    case DataFileKind::Items:
        return scanOf(readItemRecords, device, itemJson, each);
    case DataFileKind::Accounts:
        return scanAccounts(device, each, false);
    case DataFileKind::ClosedAccount:
        return scanAccounts(device, each, true);
    case DataFileKind::Corrections:
        return scanOf(readCorrectionRecords, device, correctionJson, each);
    }
    // Reached only for a value outside the enum; an empty damage means the file is whole.
    return {};
}

DataFileDump dumpDataFile(QIODevice &device, DataFileKind kind)
{
    DataFileDump dump;
    const DataFileDamage damage
        = scanDataFile(device, kind, [&dump](const QByteArray &json) { dump.records.append(json); });
    dump.damagedAt = damage.damagedAt;
    dump.reason = damage.reason;
    return dump;
}

QString DataFileCheck::verdict() const
{
    switch (state) {
    case State::Whole:
        return u"ok"_s;
    case State::Damaged:
        return u"damaged at %1: %2"_s.arg(damagedAt).arg(reason);
    case State::Unreadable:
        return u"unreadable: "_s + reason;
    case State::Leftover:
        return u"left over: "_s + reason;
    }
    return {};
}

DataFileCheck checkDataFile(const QString &path, DataFileKind kind)
{
    DataFileCheck check;
    check.path = path;
    const QFileInfo info(path);
    // A folder is caught before opening, so a folder bearing a data file's name gets this fixed
    // two-language reason rather than whatever the open would report.
    if (info.isDir()) {
        check.state = DataFileCheck::State::Unreadable;
        check.reason = u"je to složka / is a folder"_s;
        return check;
    }
    // Only staff files are tested for the others-read permission; for every other kind this stays
    // false.
    check.readableByOthers
        = kind == DataFileKind::Staff && info.permissions().testFlag(QFileDevice::ReadOther);
    SharedFile file(path);
    // Others may read and write meanwhile, so the check never refuses the suite's programs. A
    // sharing clash or a missing file ends as Unreadable, with the open's own text as the reason.
    if (file.open(FileAccess::Read, FileSharing::OthersMayReadAndWrite) != OpenOutcome::Opened) {
        check.state = DataFileCheck::State::Unreadable;
        check.reason = file.errorText();
        return check;
    }
    // Record by record, keeping none: the check needs only where it ends.
    const DataFileDamage damage = scanDataFile(file.device(), kind, [](const QByteArray &) {});
    // The device error is tested before the scan's damage. A failed read ends the records early,
    // and it is then reported as unreadable rather than as damage at that place.
    if (file.device().error() != QFileDevice::NoError) {
        check.state = DataFileCheck::State::Unreadable;
        check.reason = file.device().errorString();
    } else if (!damage.isWhole()) {
        check.state = DataFileCheck::State::Damaged;
        check.damagedAt = damage.damagedAt;
        check.reason = damage.reason;
    }
    return check;
}

QList<DataFileCheck> checkDataFolder(const QString &folder, bool *readable)
{
    const QFileInfo info(folder);
    // Listing the folder needs both read and execute permission on it.
    const bool canRead = info.isDir() && info.isReadable() && info.isExecutable();
    if (readable)
        *readable = canRead;
    if (!canRead)
        return {};
    QStringList paths;
    // Folders are returned as entries too, hidden and system ones included, so a folder named like
    // a data file gets a check of its own.
    QDirIterator it(folder, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        // A path may be both a known kind and a leftover. It is collected once here and can
        // produce two checks below.
        if (dataFileKindOfName(path) || leftoverKind(QFileInfo(path).fileName()))
            paths.append(path);
    }
    // Sorting by the path text gives the same report whatever order the file system lists entries
    // in.
    paths.sort();
    QList<DataFileCheck> checks;
    for (const QString &path : paths) {
        if (const std::optional<DataFileKind> kind = dataFileKindOfName(path))
            checks.append(checkDataFile(path, *kind));
        if (const std::optional<QString> leftover = leftoverKind(QFileInfo(path).fileName()))
            checks.append({path, DataFileCheck::State::Leftover, -1, *leftover});
    }
    return checks;
}

QList<DataFileCheck> findLeftovers(const QString &folder)
{
    QList<DataFileCheck> checks;
    // Each leftover found becomes a Leftover check whose reason is its kind text; no file is read
    // for it here.
    for (const LeftoverFile &leftover : findLeftoverFiles(folder))
        checks.append({leftover.path, DataFileCheck::State::Leftover, -1, leftover.kind});
    return checks;
}

} // namespace Talirex
