#pragma once

// Small helpers shared by the record file tests.

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QtTest>

using namespace Talirex;

// Runs a device reader over the bytes.
template<typename Reader>
auto readBytes(const QByteArray &bytes, Reader reader)
{
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    return reader(buffer);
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
