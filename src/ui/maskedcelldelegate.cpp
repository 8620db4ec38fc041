/*
 * Translates the suite's mask notation into two Qt input masks and a per-position literal map, and
 * edits cells through them. fromSuiteNotation splits off the trailing fields, then walks the
 * positions once and fills m_inputMask, m_editingMask and m_literal in step. The delegate gives
 * its line edit the editing mask and loads the cell's EditRole text. On commit it passes the
 * editor's display text through committedText, which drops blanks and, when they are not kept,
 * literals.
 */
#include "ui/maskedcelldelegate.h"

#include <QLineEdit>

using namespace Qt::StringLiterals;

namespace Talirex {

namespace {

// Characters a Qt input mask reads as mask characters.
bool isQtMaskCharacter(QChar c)
{
    // A literal found in this set is written with a backslash before it, otherwise Qt would read
    // it as a position or directive.
    return u"AaNnXx90DdHhBb#><!\\[]{}"_s.contains(c);
}

// A null QChar means the character is no position, and the caller treats it as a directive or a
// literal.
QChar qtPositionFor(QChar suite)
{
    switch (suite.unicode()) {
    case u'0':
        return u'9';
    case u'9':
        return u'0';
    case u'#':
        return u'#';
    case u'L':
        return u'A';
    case u'l':
        return u'a';
    case u'A':
        return u'N';
    case u'a':
        return u'n';
    case u'C':
        return u'X';
    case u'c':
        return u'x';
    default:
        return {};
    }
}

// Qt's optional form of a required position.
QChar optionalPosition(QChar qt)
{
    // Characters that are already optional, '#' among them, come back unchanged.
    switch (qt.unicode()) {
    case u'9':
        return u'0';
    case u'A':
        return u'a';
    case u'N':
        return u'n';
    case u'X':
        return u'x';
    default:
        return qt;
    }
}

// The defaults stand when the text has no trailing fields: the whole text is the mask, literals
// are kept and the blank is '_'.
struct SplitMask {
    QString positions;
    bool keepLiterals = true;
    QChar blank = u'_';
};

// "mask;1;." -> the mask, whether literals are kept, the blank.
SplitMask splitFields(const QString &text)
{
    // "00000,00;1; " has n = 12 with ';' at 10 and 8, so the positions are "00000,00",
    // keepLiterals is true (any flag but '0') and the blank is ' '. A text ending only in ";0"
    // takes the second branch and keeps '_'.
    SplitMask split{text};
    const qsizetype n = text.size();
    if (n >= 4 && text[n - 2] == u';' && text[n - 4] == u';') {
        split.positions = text.left(n - 4);
        split.keepLiterals = text[n - 3] != u'0';
        split.blank = text[n - 1];
    } else if (n >= 2 && text[n - 2] == u';') {
        split.positions = text.left(n - 2);
        split.keepLiterals = text[n - 1] != u'0';
    }
    return split;
}

} // namespace

CellMask CellMask::fromSuiteNotation(const QString &text)
{
    const SplitMask split = splitFields(text);
    CellMask mask;
    mask.m_keepLiterals = split.keepLiterals;
    mask.m_blank = split.blank;
    const QString &positions = split.positions;
    // Control characters go into both masks but add no m_literal entry, because they take no shown
    // position.
    const auto addControl = [&mask](QChar c) {
        mask.m_inputMask += c;
        mask.m_editingMask += c;
    };
    // Each literal adds exactly one m_literal entry, and its escape goes through addControl, so
    // m_literal stays indexed by shown position.
    const auto addLiteral = [&mask, &addControl](QChar c) {
        if (isQtMaskCharacter(c))
            addControl(u'\\');
        addControl(c);
        mask.m_literal.append(true);
    };
    for (qsizetype i = 0; i < positions.size(); ++i) {
        const QChar c = positions[i];
        // A trailing backslash with nothing after it is dropped.
        if (c == u'\\') {
            if (++i < positions.size())
                addLiteral(positions[i]);
        } else if (c == u'<' && i + 1 < positions.size() && positions[i + 1] == u'>') {
            addControl(u'!');
            ++i;
        } else if (c == u'>' || c == u'<') {
            addControl(c);
        } else if (c == u'!') {
            continue;
        } else if (c == u'_') {
            addLiteral(u' ');
        } else if (c == u'/') {
            // ':' needs no branch of its own: it is not a Qt mask character, so the last branch
            // adds it unescaped.
            addLiteral(u'.');
        } else if (const QChar position = qtPositionFor(c); !position.isNull()) {
            mask.m_inputMask += position;
            mask.m_editingMask += optionalPosition(position);
            mask.m_literal.append(false);
        } else {
            addLiteral(c);
        }
    }
    // An empty mask gets no blank suffix and stays empty, so the editor gets no mask at all.
    if (!mask.m_inputMask.isEmpty()) {
        mask.m_inputMask += u';' + QString(mask.m_blank);
        mask.m_editingMask += u';' + QString(mask.m_blank);
    }
    return mask;
}

QString CellMask::committedText(const QString &displayText) const
{
    // Without any literal entries the display text is committed unchanged.
    if (m_literal.isEmpty())
        return displayText;
    QString text;
    for (qsizetype i = 0; i < displayText.size(); ++i) {
        // Positions past the map count as typed ones. A typed character equal to the blank is
        // dropped too. With keepLiterals "0", "12   ,5 " under "00000,00" gives "125".
        const bool literal = i < m_literal.size() && m_literal[i];
        if (literal ? m_keepLiterals : displayText[i] != m_blank)
            text += displayText[i];
    }
    return text;
}

MaskedCellDelegate::MaskedCellDelegate(const QString &suiteMask, QObject *parent)
    : QStyledItemDelegate(parent),
      m_mask(CellMask::fromSuiteNotation(suiteMask))
{
}

QWidget *MaskedCellDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                                          const QModelIndex &index) const
{
    Q_UNUSED(option)
    Q_UNUSED(index)
    auto *editor = new QLineEdit(parent);
    editor->setFrame(false);
    editor->setInputMask(m_mask.editingMask());
    return editor;
}

void MaskedCellDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    auto *line = qobject_cast<QLineEdit *>(editor);
    // Editors that are not line edits are left untouched.
    if (!line)
        return;
    line->setText(index.data(Qt::EditRole).toString());
    line->selectAll();
}

void MaskedCellDelegate::setModelData(QWidget *editor, QAbstractItemModel *model,
                                      const QModelIndex &index) const
{
    if (auto *line = qobject_cast<QLineEdit *>(editor))
        model->setData(index, m_mask.committedText(line->displayText()), Qt::EditRole);
}

} // namespace Talirex
