#pragma once

#include "core/printing/drawsurface.h"

#include <QList>
#include <QStringList>

namespace Talirex {

// A surface that remembers what was drawn, with a fixed made-up font so
// that positions can be worked out by hand:
//   every character is 10 units wide, except the narrow "il.,:;'|!" (4)
//   and the wide "MWmw" (16); bold adds 2 to every character;
//   every text is twice the font size high (20 at the default size 10).
// Picture files are not decoded: a picture draws when its file can be read.
class RecordingSurface : public DrawSurface
{
public:
    struct Operation {
        enum Kind { Text, Picture, newPage } kind = Text;
        QPoint at;
        QString text; // the text, or the picture's file path
        SurfaceFont font;
        BackgroundMode backgroundMode = BackgroundMode::Opaque;
        int page = 1;
    };

    explicit RecordingSurface(const QRect &clip = QRect(0, 0, 1000, 1000));

    static int characterWidth(QChar c, bool bold);

    int textWidth(const QString &text) override;
    int textHeight(const QString &text) override;
    void drawText(QPoint topLeft, const QString &text) override;
    bool drawPicture(QPoint topLeft, const QString &filePath, PictureKind kind) override;

    void recordNewPage();
    int pageCount() const { return m_page; }
    const QList<Operation> &operations() const { return m_operations; }
    QList<Operation> texts() const;
    // The drawn texts joined per page and line (same y), left to right.
    QStringList lines() const;

private:
    QList<Operation> m_operations;
    int m_page = 1;
};

// The print job of a recording surface: a new page is noted on the surface.
class RecordingPrintJob : public PrintJob
{
public:
    explicit RecordingPrintJob(RecordingSurface &surface)
        : m_surface(surface)
    {
    }
    void newPage() override { m_surface.recordNewPage(); }

private:
    RecordingSurface &m_surface;
};

} // namespace Talirex
