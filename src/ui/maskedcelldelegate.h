#pragma once

#include <QList>
#include <QString>
#include <QStyledItemDelegate>

namespace Talirex {

// A cell mask written in the suite's mask notation "mask;keepLiterals;blank"
// ("00000,00;1; "), translated to a Qt input mask. The notations differ:
//
//   suite  Qt   position
//   0      9    digit required
//   9      0    digit optional
//   #      #    digit or sign, optional
//   L      A    letter required
//   l      a    letter optional
//   A      N    letter or digit required
//   a      n    letter or digit optional
//   C      X    any character required
//   c      x    any character optional
//   >  <   >  < upper / lower case from here on; "<>" ends it (Qt "!")
//   \x     x    the next character is a literal
//   _           a literal space
//   :  /        the time and date separators (":" and "." in Czech)
//   !           (drops leading blanks in the old notation; no Qt meaning, ignored)
//
// Every other character is a literal, escaped where Qt would read it as a
// mask character. keepLiterals "0" leaves the literals out of the committed
// text; blank is the character shown in empty positions ("_" when not given).
class CellMask
{
public:
    static CellMask fromSuiteNotation(const QString &mask);

    const QString &inputMask() const { return m_inputMask; }
    // The mask the cell editor uses: the same with every position optional.
    // A Qt line edit with an empty required position refuses Return and
    // drops what was typed when it loses the focus; the suite's cells keep
    // what was typed and their checks on saving say what is missing.
    const QString &editingMask() const { return m_editingMask; }
    bool keepsLiterals() const { return m_keepLiterals; }
    QChar blank() const { return m_blank; }

    // The text a cell keeps from what the editor shows: the blanks removed,
    // and the literals too unless they are kept. "12   ,5 " gives "12,5".
    QString committedText(const QString &displayText) const;

private:
    QString m_inputMask;
    QString m_editingMask;
    QList<bool> m_literal; // per shown position
    bool m_keepLiterals = true;
    QChar m_blank = u'_';
};

// Edits a cell in a line edit with the mask (its editing form). The cell's text is loaded into
// the mask (characters that do not fit a position are dropped, as typing
// them would be) and all of it selected, so typing replaces it; the text
// committed is CellMask::committedText(), which callers then normalise (a
// price completed to two decimals, a code padded).
class MaskedCellDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    MaskedCellDelegate(const QString &suiteMask, QObject *parent = nullptr);

    const CellMask &mask() const { return m_mask; }

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;

private:
    CellMask m_mask;
};

} // namespace Talirex
