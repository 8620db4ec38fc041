/*
 * Loads and saves the templates of the five printer slots as settings sections, and prints
 * documents by filling each section's "<%NAME>" variables and handing the result to printMarkup.
 * printSections keeps one variable list for a whole document: the header callback fills it, each
 * body line's callback updates it, and the footer is filled last from whatever the list then
 * holds. printDocuments runs printSections for each document on one surface, restoring the job's
 * starting font and background mode between documents.
 */
#include "core/printing/documenttemplate.h"

#include "core/printing/markup.h"

using namespace Qt::StringLiterals;

namespace Talirex {

namespace {

const QString sectionHeader = u"Header"_s;
const QString sectionBody = u"Body"_s;
const QString sectionFooter = u"Footer"_s;
const QString sectionDiscount = u"Sleva"_s;

} // namespace

QString templateSubkey(int slot)
{
    switch (slot) {
    case 1:
        return u"Ucet"_s;
    case 2:
        return u"Bony"_s;
    case 3:
        return u"Trzba"_s;
    case 4:
        return u"Spotreba"_s;
    case 5:
        return u"Zrcadla"_s;
    }
    return {};
}

DocumentTemplate loadDocumentTemplate(const SettingsStore &store, int slot)
{
    const QString subkey = templateSubkey(slot);
    // A slot outside 1 to 5 reads as an empty template without touching the settings.
    if (subkey.isEmpty())
        return {};
    const NameValueList sections = store.readSettingsSection(subkey);
    return {sections.value(sectionHeader), sections.value(sectionBody), sections.value(sectionFooter),
            sections.value(sectionDiscount)};
}

bool saveDocumentTemplate(SettingsStore &store, int slot, const DocumentTemplate &documentTemplate)
{
    const QString subkey = templateSubkey(slot);
    if (subkey.isEmpty())
        return false;
    NameValueList sections;
    sections.append(sectionHeader, documentTemplate.header);
    sections.append(sectionBody, documentTemplate.body);
    sections.append(sectionFooter, documentTemplate.footer);
    // Only the receipt slot writes a "Sleva" section; for the other slots the discount text is not
    // saved and loads back empty.
    if (slot == 1)
        sections.append(sectionDiscount, documentTemplate.discount);
    return store.writeSettingsSection(subkey, sections);
}

QString fillTemplate(const QString &text, const NameValueList *variables)
{
    QString result;
    result.reserve(text.size());
    qsizetype position = 0;
    while (position < text.size()) {
        // Any character that does not open "<%" is copied, including a '<' at the very end of the
        // text, so the markup's own tags pass through.
        if (text.at(position) != u'<' || position + 1 >= text.size() || text.at(position + 1) != u'%') {
            result += text.at(position++);
            continue;
        }
        position += 2;
        const qsizetype close = text.indexOf(u'>', position);
        const qsizetype end = close < 0 ? text.size() : close;
        // The name runs only to the first '>', so it cannot contain one, and it is upper-cased
        // before the lookup.
        const QString name = upperCaseAscii(text.mid(position, end - position));
        position = close < 0 ? text.size() : close + 1;
        // Without a list every variable is dropped and only the surrounding text remains.
        if (variables)
            result += variables->value(name);
    }
    return result;
}

DocumentTemplate splitOverviewTemplate()
{
    return {
        u"<FONT COURIER><TRP>--------------------------<P>      Rozdělení učtu      <P>--------------------------<P>Stůl:<FT-5_<%STUL>> <FT-8_<%DATUM.D>.<%DATUM.M>.<%DATUM.R>>  <FT-2_<%CAS.H>>:<%CAS.M0><CR>--------------------------<P>"_s,
        u"<FT-11_<%JIDLO>><FN<%JIDLO.CELKEM>_-9_2>......<P>"_s,
        u"--------------------------<CR>T O T A L:       <FN <%CELKEM>_-9_2><P>--------------------------<CR>"_s,
        {}};
}

namespace {

void printSections(DrawSurface &surface, PrintJob *printer, const DocumentTemplate &documentTemplate,
                   const DocumentContent &content, bool withDiscount, bool keepDiacritics)
{
    NameValueList variables;
    // A missing callback leaves the list as it is; the discount section, when drawn, is filled
    // with the last line's values.
    if (content.setHeaderVariables)
        content.setHeaderVariables(variables);
    printMarkup(surface, printer, fillTemplate(documentTemplate.header, variables), keepDiacritics);
    for (qsizetype line = 0; line < content.lineCount; ++line) {
        if (content.setLineVariables)
            content.setLineVariables(variables, line);
        printMarkup(surface, printer, fillTemplate(documentTemplate.body, variables), keepDiacritics);
    }
    if (withDiscount)
        printMarkup(surface, printer, fillTemplate(documentTemplate.discount, variables), keepDiacritics);
    if (content.setFooterVariables)
        content.setFooterVariables(variables);
    printMarkup(surface, printer, fillTemplate(documentTemplate.footer, variables), keepDiacritics);
}

} // namespace

void printDocument(DrawSurface &surface, PrintJob *printer, const DocumentTemplate &documentTemplate,
                   const DocumentContent &content, bool keepDiacritics)
{
    printSections(surface, printer, documentTemplate, content, false, keepDiacritics);
}

void printDocuments(DrawSurface &surface, PrintJob *printer, const DocumentTemplate &jobTemplate,
                    const QList<JobDocument> &documents, bool keepDiacritics)
{
    // Both are taken before the first document, so each later document starts from the job's
    // initial state rather than what the previous one left behind.
    const SurfaceFont startFont = surface.font();
    const BackgroundMode startBackground = surface.backgroundMode();
    for (qsizetype i = 0; i < documents.size(); ++i) {
        if (i > 0) {
            // The interpreter's own line break, page break included.
            if (surface.penPosition().x() != surface.clipRect().left())
                printMarkup(surface, printer, u"<P>"_s, true);
            surface.setFont(startFont);
            surface.setBackgroundMode(startBackground);
        }
        const JobDocument &document = documents.at(i);
        // A document's own template replaces the job's for that document only.
        printSections(surface, printer, document.ownTemplate.value_or(jobTemplate), document.content,
                      document.withDiscountSection, keepDiacritics);
    }
}

} // namespace Talirex
