#pragma once

#include "core/files/filerewrite.h"
#include "core/records/recordsread.h"
#include "core/text/namevaluelist.h"

#include <QByteArray>
#include <QIODevice>
#include <QList>
#include <QString>

#include <array>
#include <functional>
#include <optional>

namespace Talirex {

// The menu, jidla.nrm: dish records back to back until the end of the file,
// 13 + N bytes each, little-endian:
//   0  u16  code               3+N  f32  price
//   2  u8   name length N      7+N  u8   group
//   3  N    name (cp1250)      8+N  u8   VAT class
//                              9+N  4    reserved
struct Dish {
    quint16 code = 0;
    QString name; // at most 255 bytes are stored; more is cut
    float price = 0; // one portion, with VAT when the workplace uses it
    quint8 group = 0; // index into DishGroupNames()
    quint8 vatClass = 0; // 0 none, 1..3 the rates in use
    std::array<char, 4> reserved{}; // kept as read; zeros for new dishes

    QString codeText() const; // 7 -> "0007"
};

// "Výčep", "Kuchyně": where the order ticket of a dish is printed.
QStringList dishGroupNames();

// One record, or nothing when it cannot be read in full.
std::optional<Dish> readDishRecord(QIODevice &device);
QByteArray dishRecordBytes(const Dish &dish);
bool writeDishRecord(QIODevice &device, const Dish &dish);

RecordsRead<Dish> readDishRecords(QIODevice &device, const RecordSink<Dish> &sink = {});
QByteArray dishListBytes(const QList<Dish> &dishes);

// The dishes of the file (missing or held by a writer: none).
RecordsRead<Dish> loadDishes(const QString &path);
// Writes the list in the given order; the previous file becomes jidla.bkp.
FileWriteResult saveDishes(const QString &path, const QList<Dish> &dishes);

// The menu list of the cash register and the sales programs: name "0007",
// value name + '\0' + money text of the price + '\0' + group + '\0' + VAT
// class, in file order.
NameValueList menuList(const QList<Dish> &dishes);
// Reads the file into the menu list, reporting after each dish how far it
// got in percent of the file's size. A file far beyond any real menu is
// not read: the list is empty and `refused` gets oversizedFileText().
NameValueList loadMenu(const QString &path, const std::function<void(int percent)> &progress = {},
                       QString *refused = nullptr);

} // namespace Talirex
