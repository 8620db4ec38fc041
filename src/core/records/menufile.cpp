#include "core/records/menufile.h"

#include "core/records/binaryfields.h"
#include "core/text/cp1250.h"
#include "core/records/dishlookup.h"

#include <cmath>

namespace Talirex {

QString Jidla::codeText() const
{
    return DishCodeText(code);
}

QStringList DishGroupNames()
{
    return {QStringLiteral("Výčep"), QStringLiteral("Kuchyně")};
}

std::optional<Jidla> readDishRecord(QIODevice &device)
{
    FieldReader r(device);
    Jidla dish;
    dish.code = r.u16();
    dish.name = fromCp1250(r.bytes(r.u8()));
    dish.price = r.f32();
    dish.group = r.u8();
    dish.vatClass = r.u8();
    const QByteArray reserved = r.bytes(4);
    if (!r.ok())
        return std::nullopt;
    std::copy(reserved.begin(), reserved.end(), dish.reserved.begin());
    return dish;
}

QByteArray dishRecordBytes(const Jidla &dish)
{
    FieldWriter w;
    w.u16(dish.code);
    w.bytes(shortStringBytes(dish.name));
    w.f32(dish.price);
    w.u8(dish.group);
    w.u8(dish.vatClass);
    w.bytes(QByteArrayView(dish.reserved.data(), 4));
    return w.result();
}

bool writeDishRecord(QIODevice &device, const Jidla &dish)
{
    const QByteArray bytes = dishRecordBytes(dish);
    return device.write(bytes) == bytes.size();
}

RecordsRead<Jidla> readDishRecords(QIODevice &device)
{
    return readRecordsToEnd(device, readDishRecord, QStringLiteral("incomplete dish record"));
}

QByteArray dishListBytes(const QList<Jidla> &dishes)
{
    return recordListBytes(dishes, dishRecordBytes);
}

RecordsRead<Jidla> LoadDishes(const QString &path)
{
    return readSharedFile(path, [](QIODevice &device) { return readDishRecords(device); });
}

FileWriteResult SaveDishes(const QString &path, const QList<Jidla> &dishes)
{
    return rewriteFile(path, dishListBytes(dishes), backupPathOf(path));
}

NameValueList MenuList(const QList<Jidla> &dishes)
{
    NameValueList menu;
    for (const Jidla &dish : dishes)
        menu.append(dish.codeText(), MenuEntryValue(dish.name, dish.price, dish.group, dish.vatClass));
    return menu;
}

NameValueList LoadMenu(const QString &path, const std::function<void(int)> &progress)
{
    return readSharedFile(path, [&](QIODevice &device) {
        NameValueList menu;
        const qint64 size = device.size();
        while (!device.atEnd()) {
            const std::optional<Jidla> dish = readDishRecord(device);
            if (!dish)
                break;
            menu.append(dish->codeText(),
                        MenuEntryValue(dish->name, dish->price, dish->group, dish->vatClass));
            if (progress && size > 0)
                progress(int(std::lround(double(device.pos()) * 100.0 / double(size))));
        }
        return menu;
    });
}

} // namespace Talirex
