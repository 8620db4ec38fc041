#include "core/printing/markup.h"

#include "core/text/cp1250.h"
#include "core/text/diacritics.h"
#include "core/text/numbertext.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <limits>
#include <optional>

using namespace Qt::StringLiterals;

namespace Talirex {

// Tags, compared on the upper-cased tag text (ASCII letters only), in the
// order they are tried:
//   P CR BR (closed)     draw, next line
//   TRP (closed) /TRP    draw, background transparent / opaque
//   #n (closed)          the character of code n (low byte, Windows-1250), "?" if n is bad
//   B /B U /U I /I       draw, style on / off
//   FIX[n] /FIX          draw, fixed pitch on (cell width n) / off
//   TABn                 draw, pen to x = n x cell width
//   IMG name             draw, picture at the pen; the pen stays
//   FONT face, SIZE n    draw, font face / size in points (8 if n is bad)
//   FTw_text FDw_text    text field, left / right aligned in |w| characters
//   FNvalue_w_d          number field with d decimals in |w| characters
// Anything else is dropped. Fields only add to the pending text, so their
// output is never read again as a tag.

namespace {

const QString sampleLine = u"AČy_§"_s;

QString trimLeadingBlanks(const QString &text)
{
    qsizetype i = 0;
    while (i < text.size() && text[i].unicode() <= 32)
        ++i;
    return text.mid(i);
}

// Leading blanks, an optional sign and decimal digits, nothing else, within
// the range of a 32-bit integer.
std::optional<int> parseMarkupInteger(const QString &text)
{
    const QString digits = trimLeadingBlanks(text);
    qsizetype i = 0;
    bool negative = false;
    if (i < digits.size() && (digits[i] == u'-' || digits[i] == u'+'))
        negative = digits[i++] == u'-';
    if (i == digits.size())
        return std::nullopt;
    qint64 value = 0;
    for (; i < digits.size(); ++i) {
        if (digits[i] < u'0' || digits[i] > u'9')
            return std::nullopt;
        value = value * 10 + (digits[i].unicode() - u'0');
        if (value > qint64(std::numeric_limits<int>::max()) + 1)
            return std::nullopt;
    }
    value = negative ? -value : value;
    if (value > std::numeric_limits<int>::max())
        return std::nullopt;
    return int(value);
}

int clampToInt(qint64 value)
{
    return int(std::clamp<qint64>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// Width > 0 cuts to at most that many characters; width < 0 pads to -width
// characters (on the left when right-aligned) and cuts to exactly that many.
QString fitToWidth(const QString &text, int width, bool alignRight)
{
    if (width > 0)
        return text.left(width);
    if (width < 0) {
        const int columns = int(std::min<qint64>(-qint64(width), MaxFieldWidth));
        const QString padded
            = alignRight ? text.rightJustified(columns, u' ') : text.leftJustified(columns, u' ');
        return padded.left(columns);
    }
    return text;
}

QString textField(const QString &written, bool alignRight)
{
    const QString rest = trimLeadingBlanks(written.mid(2));
    const qsizetype underscore = rest.indexOf(u'_');
    const QString widthText = underscore < 0 ? rest : rest.left(underscore);
    const QString fieldText = underscore < 0 ? QString() : rest.mid(underscore + 1);
    return fitToWidth(fieldText, parseMarkupInteger(widthText).value_or(0), alignRight);
}

// Templates are filled with the workstation's decimal comma; a point is no
// separator here, so "12.5" does not parse and prints as 0.
QString numberField(const QString &upper)
{
    QString rest = upper.mid(2);
    rest.remove(u' ');
    const QStringList parts = rest.split(u'_');
    const QString valueText = parts.value(0);
    const double value = valueText.contains(u'.') ? 0 : parseDecimal(valueText).value_or(0);
    const int width = parseMarkupInteger(parts.value(1)).value_or(0);
    const int decimals = parseMarkupInteger(parts.value(2)).value_or(2);
    return fitToWidth(limitedFixedNumberText(value, decimals, 15), width, true);
}

// The entry of `folder` named `name`, else the one that matches it without case.
QString entryIgnoringCase(const QDir &folder, const QString &name, QDir::Filters filters)
{
    if (name.isEmpty() || name == u"." || name == u".." || QFileInfo::exists(folder.filePath(name)))
        return folder.filePath(name);
    const QStringList entries = folder.entryList(filters | QDir::Hidden | QDir::System);
    for (const QString &entry : entries)
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return folder.filePath(entry);
    return {};
}

// Templates come from Windows, where paths ignore case and are written
// upper-cased: the path as written, else each of its folders and the file
// itself matched without case.
QString findPictureFile(const QString &name)
{
    QString path = name;
    path.replace(u'\\', u'/');
    if (QFileInfo(path).isFile())
        return path;
    const QStringList parts = path.split(u'/');
    QString found = path.startsWith(u'/') ? u"/"_s : u"."_s;
    for (qsizetype i = 0; i < parts.size(); ++i) {
        if (parts[i].isEmpty())
            continue;
        const bool last = i == parts.size() - 1;
        found = entryIgnoringCase(QDir(found), parts[i], last ? QDir::Files : QDir::Dirs);
        if (found.isEmpty())
            return {};
    }
    return QFileInfo(found).isFile() ? found : QString();
}

class MarkupRun
{
public:
    MarkupRun(DrawSurface &surface, PrintJob *printer)
        : m_surface(surface),
          m_printer(printer),
          m_cellWidth(widestCharacter())
    {
    }

    void run(const QString &text)
    {
        const qsizetype length = text.size();
        qsizetype i = 0;
        while (i < length) {
            const QChar c = text[i];
            if (c.unicode() < 32) {
                ++i;
            } else if (c == u'<') {
                const qsizetype close = text.indexOf(u'>', i + 1);
                const qsizetype end = close < 0 ? length : close;
                const QString tag = text.mid(i + 1, end - i - 1);
                i = close < 0 ? length : close + 1;
                interpretTag(tag, close >= 0);
            } else {
                m_pending += c;
                ++i;
            }
        }
        flush();
    }

private:
    int widestCharacter()
    {
        int widest = 0;
        for (int code = 0; code < 256; ++code)
            widest = std::max(widest, m_surface.textWidth(QString(fromCp1250Char(char(code)))));
        return widest;
    }

    void flush()
    {
        if (m_pending.isEmpty())
            return;
        QPoint pen = m_surface.penPosition();
        if (m_fixedPitch) {
            for (const QChar c : std::as_const(m_pending)) {
                m_surface.drawText(pen, QString(c));
                pen.setX(clampToInt(qint64(pen.x()) + m_cellWidth));
            }
        } else {
            m_surface.drawText(pen, m_pending);
            pen.setX(clampToInt(qint64(pen.x()) + m_surface.textWidth(m_pending)));
        }
        m_surface.moveTo(pen);
        m_pending.clear();
    }

    void nextLine()
    {
        const int lineHeight = m_surface.textHeight(sampleLine);
        const QRect clip = m_surface.clipRect();
        const int y = clampToInt(qint64(m_surface.penPosition().y()) + lineHeight);
        m_surface.moveTo(QPoint(clip.left(), y));
        if (m_printer && qint64(y) > qint64(m_surface.clipBottom()) - lineHeight) {
            m_printer->newPage();
            m_surface.moveTo(QPoint(clip.left(), clip.top() + 1));
        }
    }

    void setStyle(bool SurfaceFont::*style, bool on)
    {
        flush();
        SurfaceFont font = m_surface.font();
        font.*style = on;
        m_surface.setFont(font);
    }

    void drawPicture(const QString &written, const QString &upper)
    {
        flush();
        const QString name = trimLeadingBlanks(written.mid(3));
        const PictureKind kind = pictureKindOf(name);
        const QString path = kind == PictureKind::None ? QString() : findPictureFile(name);
        if (!path.isEmpty() && m_surface.drawPicture(m_surface.penPosition(), path, kind))
            return;
        m_pending = u"Graphic error:\""_s + trimLeadingBlanks(upper.mid(3)) + u'"';
        flush();
    }

    void interpretTag(const QString &written, bool closed)
    {
        const QString upper = upperCaseAscii(written);
        if (closed && (upper == u"P" || upper == u"CR" || upper == u"BR")) {
            flush();
            nextLine();
        } else if (closed && upper == u"TRP") {
            flush();
            m_surface.setBackgroundMode(BackgroundMode::Transparent);
        } else if (upper == u"/TRP") {
            flush();
            m_surface.setBackgroundMode(BackgroundMode::Opaque);
        } else if (closed && upper.startsWith(u'#')) {
            const std::optional<int> code = parseMarkupInteger(upper.mid(1));
            m_pending += code ? fromCp1250Char(char(*code & 0xFF)) : QChar(u'?');
        } else if (upper == u"B" || upper == u"/B") {
            setStyle(&SurfaceFont::bold, upper == u"B");
        } else if (upper == u"U" || upper == u"/U") {
            setStyle(&SurfaceFont::underline, upper == u"U");
        } else if (upper == u"I" || upper == u"/I") {
            setStyle(&SurfaceFont::italic, upper == u"I");
        } else if (upper.startsWith(u"FIX")) {
            flush();
            m_fixedPitch = true;
            if (const std::optional<int> width = parseMarkupInteger(upper.mid(3)))
                m_cellWidth = *width;
        } else if (upper == u"/FIX") {
            flush();
            m_fixedPitch = false;
        } else if (upper.startsWith(u"TAB")) {
            flush();
            if (const std::optional<int> column = parseMarkupInteger(upper.mid(3)))
                m_surface.moveTo(
                    QPoint(clampToInt(qint64(*column) * m_cellWidth), m_surface.penPosition().y()));
        } else if (upper.startsWith(u"IMG")) {
            drawPicture(written, upper);
        } else if (upper.startsWith(u"FONT")) {
            flush();
            SurfaceFont font = m_surface.font();
            font.face = trimLeadingBlanks(upper.mid(4));
            m_surface.setFont(font);
        } else if (upper.startsWith(u"SIZE")) {
            flush();
            SurfaceFont font = m_surface.font();
            font.size = parseMarkupInteger(upper.mid(4)).value_or(8);
            m_surface.setFont(font);
        } else if (upper.startsWith(u"FT")) {
            m_pending += textField(written, false);
        } else if (upper.startsWith(u"FN")) {
            m_pending += numberField(upper);
        } else if (upper.startsWith(u"FD")) {
            m_pending += textField(written, true);
        }
    }

    DrawSurface &m_surface;
    PrintJob *m_printer;
    QString m_pending;
    bool m_fixedPitch = false;
    int m_cellWidth;
};

} // namespace

QString upperCaseAscii(const QString &text)
{
    QString result = text;
    for (QChar &c : result)
        if (c >= u'a' && c <= u'z')
            c = QChar(c.unicode() - 32);
    return result;
}

void printMarkup(DrawSurface &surface, PrintJob *printer, const QString &text, bool keepDiacritics)
{
    MarkupRun run(surface, printer);
    run.run(keepDiacritics ? text : stripDiacritics(text));
}

} // namespace Talirex
