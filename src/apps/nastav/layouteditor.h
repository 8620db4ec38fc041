#pragma once

#include "core/printing/documenttemplate.h"
#include "core/settings/settingsstore.h"
#include "core/text/namevaluelist.h"

#include <QDialog>

class QCheckBox;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;

namespace Talirex {

class PrintPreview;

// The small editor of one template section: Enter keeps the text, Escape
// gives back the text it opened with, Ctrl+Enter types "<CR>". Every change
// is handed on at once (lines joined with CR LF). The field is "sectionText".
class SectionEditor : public QDialog
{
    Q_OBJECT
public:
    SectionEditor(const QString &text, QWidget *parent = nullptr);
    QString text() const;

Q_SIGNALS:
    void textEdited(const QString &text);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPlainTextEdit *m_edit;
};

// "Nastavení tisku účtu": the sections of a printer slot's template, with a
// preview drawn from fixed sample values after every change. OK stores the
// template (a failed write is reported); "Zrušit" stores nothing.
class LayoutEditor : public QDialog
{
    Q_OBJECT
public:
    LayoutEditor(SettingsStore &store, int slot, bool keepDiacritics, const QString &workplaceName,
                 QWidget *parent = nullptr);

    const DocumentTemplate &currentTemplate() const { return m_template; }
    PrintPreview *preview() const { return m_preview; }

    // Opens the section editor of a section under its button.
    void editSection(QString DocumentTemplate::*section, QPushButton *button);

    void accept() override;

private:
    void redraw();

    SettingsStore &m_store;
    int m_slot;
    DocumentTemplate m_template;
    NameValueList m_samples;
    PrintPreview *m_preview;
    QStackedWidget *m_previewArea;
    QCheckBox *m_previewOn;
};

} // namespace Talirex
