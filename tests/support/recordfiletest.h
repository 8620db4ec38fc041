#pragma once

// Small helpers shared by the record file tests.

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QtTest>

#include <type_traits>

using namespace Talirex;

// Runs a device reader over the bytes (readers that can stream get no sink:
// they collect the records).
template<typename Reader>
auto readBytes(const QByteArray &bytes, Reader reader)
{
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    if constexpr (std::is_invocable_v<Reader, QIODevice &>)
        return reader(buffer);
    else
        return reader(buffer, {});
}

inline QByteArray fileContent(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return "<missing>";
    return f.readAll();
}

inline void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

inline void removeFilesIn(const QString &folder)
{
    for (const QString &name : QDir(folder).entryList(QDir::Files))
        QFile::remove(QDir(folder).filePath(name));
}
