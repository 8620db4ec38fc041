#include "core/inspect/datafilecheck.h"

#include "core/files/sharedfile.h"
#include "core/inspect/recordjson.h"
#include "core/records/selectionfile.h"
#include "core/sales/salesreader.h"
#include "core/tables/crashrecovery.h"

#include <QDirIterator>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace Talirex {

namespace {

struct KindName {
    DataFileKind kind;
    const char16_t *option;
};
constexpr KindName kindNames[] = {
    {DataFileKind::Dishes, u"dishes"},        {DataFileKind::Materials, u"materials"},
    {DataFileKind::DishNorms, u"dish-norms"}, {DataFileKind::MaterialNorms, u"material-norms"},
    {DataFileKind::Selection, u"selection"},  {DataFileKind::Staff, u"staff"},
    {DataFileKind::Discounts, u"discounts"},  {DataFileKind::Items, u"items"},
    {DataFileKind::Accounts, u"accounts"},    {DataFileKind::Corrections, u"corrections"},
};

template<typename Record, typename ToJson>
DataFileDump dumpOf(const RecordsRead<Record> &read, ToJson toJson)
{
    DataFileDump dump;
    dump.records.reserve(read.records.size());
    for (const Record &record : read.records)
        dump.records.append(toJson(record));
    dump.damagedAt = read.damagedAt;
    dump.reason = read.reason;
    return dump;
}

// Journals and closings go through the sales reader, so that the tool calls
// damaged what the sales programs refuse (a control byte in a table name, a
// line count of 0) at the same place. An account cut short by the end of
// the data is not listed: the damage line stands for it.
class AccountDump : public SalesVisitor
{
public:
    explicit AccountDump(DataFileDump &dump)
        : m_dump(dump)
    {
    }

    void account(const AccountHeader &header, QByteArrayView, qint64) override { m_account = {header, {}}; }
    void item(const ItemRecord &item, QByteArrayView) override { m_account.items.append(item); }
    void accountEnd() override
    {
        if (m_account.items.size() == m_account.header.itemCount())
            m_dump.records.append(accountJson(m_account));
    }

private:
    DataFileDump &m_dump;
    AccountRecord m_account;
};

DataFileDump dumpAccounts(QIODevice &device)
{
    DataFileDump dump;
    AccountDump visitor(dump);
    const SalesReadOutcome outcome = readSales(device, visitor);
    dump.damagedAt = outcome.problemAt;
    dump.reason = outcome.reason;
    return dump;
}

} // namespace

std::optional<DataFileKind> dataFileKindOfName(const QString &fileName)
{
    const QString name = QFileInfo(fileName).fileName().toLower();
    const QString suffix = QFileInfo(name).suffix();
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
    if (suffix == u"stl" || suffix == u"stt")
        return DataFileKind::Items;
    if (suffix == u"stc" || suffix == u"out" || suffix == u"stx" || name == u"zavreno.bkp")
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

QByteArray DataFileDump::jsonLines() const
{
    QByteArray text;
    for (const QByteArray &record : records)
        text += record + '\n';
    if (!isWhole())
        text += damageJson(damagedAt, reason) + '\n';
    return text;
}

DataFileDump dumpDataFile(QIODevice &device, DataFileKind kind)
{
    switch (kind) {
    case DataFileKind::Dishes:
        return dumpOf(readDishRecords(device), dishJson);
    case DataFileKind::Materials:
        return dumpOf(readMaterialRecords(device), materialJson);
    case DataFileKind::DishNorms:
        return dumpOf(readDishNorms(device), dishNormJson);
    case DataFileKind::MaterialNorms:
        return dumpOf(readMaterialNorms(device), materialNormJson);
    case DataFileKind::Selection:
        return dumpOf(readSelection(device), selectionCodeJson);
    case DataFileKind::Staff:
        return dumpOf(readStaffRecords(device), staffJson);
    case DataFileKind::Discounts:
        return dumpOf(readDiscountRecords(device), discountJson);
    case DataFileKind::Items:
        return dumpOf(readItemRecords(device), itemJson);
    case DataFileKind::Accounts:
        return dumpAccounts(device);
    case DataFileKind::Corrections:
        return dumpOf(readCorrectionRecords(device), correctionJson);
    }
    return {};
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
    if (info.isDir()) {
        check.state = DataFileCheck::State::Unreadable;
        check.reason = u"je to složka / is a folder"_s;
        return check;
    }
    check.readableByOthers
        = kind == DataFileKind::Staff && info.permissions().testFlag(QFileDevice::ReadOther);
    SharedFile file(path);
    if (file.open(FileAccess::Read, FileSharing::OthersMayReadAndWrite) != OpenOutcome::Opened) {
        check.state = DataFileCheck::State::Unreadable;
        check.reason = file.errorText();
        return check;
    }
    const DataFileDump dump = dumpDataFile(file.device(), kind);
    if (file.device().error() != QFileDevice::NoError) {
        check.state = DataFileCheck::State::Unreadable;
        check.reason = file.device().errorString();
    } else if (!dump.isWhole()) {
        check.state = DataFileCheck::State::Damaged;
        check.damagedAt = dump.damagedAt;
        check.reason = dump.reason;
    }
    return check;
}

QList<DataFileCheck> checkDataFolder(const QString &folder, bool *readable)
{
    const QFileInfo info(folder);
    const bool canRead = info.isDir() && info.isReadable() && info.isExecutable();
    if (readable)
        *readable = canRead;
    if (!canRead)
        return {};
    QStringList paths;
    QDirIterator it(folder, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (dataFileKindOfName(path) || leftoverKind(QFileInfo(path).fileName()))
            paths.append(path);
    }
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
    for (const LeftoverFile &leftover : findLeftoverFiles(folder))
        checks.append({leftover.path, DataFileCheck::State::Leftover, -1, leftover.kind});
    return checks;
}

} // namespace Talirex
