/*
 * Reads and writes the menu file's dish records and turns dishes into the NUL-separated menu list
 * that lookupDish and filterMenu parse. readDishRecord gives nothing when any field falls short.
 * loadDishes collects Dish values through readRecordsToEnd, while loadMenu appends menu entries
 * directly and reports progress. Saving rewrites the file with the backup path from backupPathOf.
 */
#include "core/records/menufile.h"

#include "core/records/binaryfields.h"
#include "core/records/dishlookup.h"
#include "core/text/cp1250.h"

#include <cmath>

using namespace Qt::StringLiterals;

namespace Talirex {

QString Dish::codeText() const
{
    return dishCodeText(code);
}

QStringList dishGroupNames()
{
    return {u"Výčep"_s, u"Kuchyně"_s};
}

std::optional<Dish> readDishRecord(QIODevice &device)
{
    FieldReader r(device);
    Dish dish;
    dish.code = r.u16();
    dish.name = fromCp1250(r.bytes(r.u8()));
    dish.price = r.f32();
    dish.group = r.u8();
    dish.vatClass = r.u8();
    // Reserved bytes are copied only after ok(), so a record cut off partway yields nothing rather
    // than a half-filled dish.
    const QByteArray reserved = r.bytes(4);
    if (!r.ok())
        return std::nullopt;
    std::copy(reserved.begin(), reserved.end(), dish.reserved.begin());
    return dish;
}

QByteArray dishRecordBytes(const Dish &dish)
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

bool writeDishRecord(QIODevice &device, const Dish &dish)
{
    const QByteArray bytes = dishRecordBytes(dish);
    return device.write(bytes) == bytes.size();
}

RecordsRead<Dish> readDishRecords(QIODevice &device, const RecordSink<Dish> &sink)
{
    return readRecordsToEnd(device, readDishRecord, u"incomplete dish record"_s, sink);
}

QByteArray dishListBytes(const QList<Dish> &dishes)
{
    return recordListBytes(dishes, dishRecordBytes);
}

RecordsRead<Dish> loadDishes(const QString &path)
{
    return readSharedFile(path, FileLimit::Menu, [](QIODevice &device) { return readDishRecords(device); });
}

FileWriteResult saveDishes(const QString &path, const QList<Dish> &dishes)
{
    return rewriteFile(path, dishListBytes(dishes), backupPathOf(path));
}

NameValueList menuList(const QList<Dish> &dishes)
{
    NameValueList menu;
    for (const Dish &dish : dishes)
        menu.append(dish.codeText(), menuEntryValue(dish.name, dish.price, dish.group, dish.vatClass));
    return menu;
}

NameValueList loadMenu(const QString &path, const std::function<void(int)> &progress, QString *refused)
{
    return readSharedFile(
        path, FileLimit::Menu,
        [&](QIODevice &device) {
            NameValueList menu;
            const qint64 size = device.size();
            int reported = -1;
            // A record that cannot be read in full ends the loop quietly, keeping the dishes read
            // before it; no damage reason is returned from here.
            while (!device.atEnd()) {
                const std::optional<Dish> dish = readDishRecord(device);
                if (!dish)
                    break;
                menu.append(dish->codeText(),
                            menuEntryValue(dish->name, dish->price, dish->group, dish->vatClass));
                // Percent is the device position over the file size, rounded: after 268 of 1000
                // bytes it is lround(26.8) = 27. A device whose size is 0 reports 0.
                const int percent
                    = size > 0 ? int(std::lround(double(device.pos()) * 100.0 / double(size))) : 0;
                if (progress && percent != reported)
                    progress(reported = percent); // once per percent, not once per dish
            }
            return menu;
        },
        refused);
}

} // namespace Talirex
