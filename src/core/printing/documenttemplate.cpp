#include "core/printing/documenttemplate.h"

#include "core/printing/markup.h"

namespace Talirex {

namespace {

const QString sectionHeader = QStringLiteral("Header");
const QString sectionBody = QStringLiteral("Body");
const QString sectionFooter = QStringLiteral("Footer");
const QString sectionSleva = QStringLiteral("Sleva");

} // namespace

QString templateSubkey(int slot)
{
    switch (slot) {
    case 1: return QStringLiteral("Ucet");
    case 2: return QStringLiteral("Bony");
    case 3: return QStringLiteral("Trzba");
    case 4: return QStringLiteral("Spotreba");
    case 5: return QStringLiteral("Zrcadla");
    }
    return {};
}

DocumentTemplate LoadDocumentTemplate(const SettingsStore &store, int slot)
{
    const QString subkey = templateSubkey(slot);
    if (subkey.isEmpty())
        return {};
    const NameValueList sections = store.ReadSettingsSection(subkey);
    return {sections.value(sectionHeader), sections.value(sectionBody),
            sections.value(sectionFooter), sections.value(sectionSleva)};
}

bool SaveDocumentTemplate(SettingsStore &store, int slot, const DocumentTemplate &documentTemplate)
{
    const QString subkey = templateSubkey(slot);
    if (subkey.isEmpty())
        return false;
    NameValueList sections;
    sections.append(sectionHeader, documentTemplate.header);
    sections.append(sectionBody, documentTemplate.body);
    sections.append(sectionFooter, documentTemplate.footer);
    if (slot == 1)
        sections.append(sectionSleva, documentTemplate.sleva);
    return store.WriteSettingsSection(subkey, sections);
}

QString FillTemplate(const QString &text, const NameValueList *variables)
{
    QString result;
    result.reserve(text.size());
    qsizetype position = 0;
    while (position < text.size()) {
        if (text.at(position) != u'<' || position + 1 >= text.size() || text.at(position + 1) != u'%') {
            result += text.at(position++);
            continue;
        }
        position += 2;
        const qsizetype close = text.indexOf(u'>', position);
        const qsizetype end = close < 0 ? text.size() : close;
        const QString name = UpperCaseAscii(text.mid(position, end - position));
        position = close < 0 ? text.size() : close + 1;
        if (variables)
            result += variables->value(name);
    }
    return result;
}

DocumentTemplate SplitOverviewTemplate()
{
    return {u"<FONT COURIER><TRP>--------------------------<P>      Rozdělení učtu      <P>--------------------------<P>Stůl:<FT-5_<%STUL>> <FT-8_<%DATUM.D>.<%DATUM.M>.<%DATUM.R>>  <FT-2_<%CAS.H>>:<%CAS.M0><CR>--------------------------<P>"_qs,
            u"<FT-11_<%JIDLO>><FN<%JIDLO.CELKEM>_-9_2>......<P>"_qs,
            u"--------------------------<CR>T O T A L:       <FN <%CELKEM>_-9_2><P>--------------------------<CR>"_qs,
            {}};
}

void PrintDocument(DrawSurface &surface, PrintJob *printer, const DocumentTemplate &documentTemplate,
                   const DocumentContent &content, bool keepDiacritics)
{
    NameValueList variables;
    if (content.setHeaderVariables)
        content.setHeaderVariables(variables);
    PrintMarkup(surface, printer, FillTemplate(documentTemplate.header, variables), keepDiacritics);
    for (qsizetype line = 0; line < content.lineCount; ++line) {
        if (content.setLineVariables)
            content.setLineVariables(variables, line);
        PrintMarkup(surface, printer, FillTemplate(documentTemplate.body, variables), keepDiacritics);
    }
    if (content.setFooterVariables)
        content.setFooterVariables(variables);
    PrintMarkup(surface, printer, FillTemplate(documentTemplate.footer, variables), keepDiacritics);
}

} // namespace Talirex
