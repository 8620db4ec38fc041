/*
 * Builds the register's printed documents, which are the receipt, kitchen tickets and the split
 * overview, and sends them to numbered print slots. The kitchen ticket and the overview fill a
 * DocumentContent whose header, line and footer callbacks set name/value pairs for the template;
 * the receipt passes content from receiptContent to printDocumentsOnSlot instead.
 * RegisterPrintContext supplies the settings store, menu and VAT data. Kitchen tickets and
 * overviews set skipUnusedSlot, while the receipt passes no such option.
 */
#include "registerprinting.h"

#include "core/printing/templatevariables.h"
#include "core/records/dishlookup.h"
#include "core/text/datetimeformat.h"
#include "core/text/numbertext.h"

using namespace Qt::StringLiterals;

namespace Talirex {

namespace {

// Date and time of the call as text; it ends the job titles of kitchen tickets.
QString nowText()
{
    const QDateTime now = QDateTime::currentDateTime();
    return czechShortDate(now.date()) + u' ' + czechLongTime(now.time());
}

// Both variable names get the same table name, so a template may use either one.
void setTableVariables(NameValueList &list, const QString &tableName)
{
    list.setValue(u"STUL"_s, tableName);
    list.setValue(u"STUL.NAZEV"_s, tableName);
}

} // namespace

ReceiptContext receiptContext(const RegisterPrintContext &context)
{
    // The workplace name is read from the store on every call, so a changed setting shows on the
    // next receipt.
    return {context.menu, context.useVat, context.vatRates, context.store.readWorkplaceName()};
}

SlotPrintResult printReceipt(const RegisterPrintContext &context, const AccountRecord &account)
{
    const JobDocument receipt{
        .content = receiptContent(receiptContext(context), account, QDateTime::currentDateTime())};
    // One job on slot 1, titled with the padded table name from the account header; the document's
    // time is taken when it is built.
    return printDocumentsOnSlot(context.store, 1, u"Účet "_s + account.header.tableName.padded(), {receipt});
}

SlotPrintResult printKitchenTicket(const RegisterPrintContext &context, const QString &tableName,
                                   const QList<KitchenLine> &items, bool cancellation)
{
    const QString workplace = context.store.readWorkplaceName();
    SlotPrintOptions options;
    options.skipUnusedSlot = true;
    if (cancellation) {
        // A cancellation uses slot 2's own template with a banner put before its header and passes
        // it as the fixed template; new-dish tickets leave fixedTemplate unset.
        DocumentTemplate ticket = loadDocumentTemplate(context.store, 2);
        ticket.header = u"***************<BR>***STORNOBON***<BR>***************<BR>"_s + ticket.header;
        options.fixedTemplate = ticket;
    }
    DocumentContent content;
    // The callbacks capture locals by reference, which is only sound because printDocumentOnSlot
    // runs and returns inside this function.
    content.setHeaderVariables = [&](NameValueList &list) {
        setDateVariables(list, QDateTime::currentDateTime(), workplace);
        setTableVariables(list, tableName);
    };
    content.lineCount = items.size();
    content.setLineVariables = [&](NameValueList &list, qsizetype i) {
        // The record is copied, so negating its count for a cancellation leaves the caller's list
        // alone; a cancelled count of 2 prints as -2.
        ItemRecord item = items.at(i).record;
        if (cancellation)
            item.count = -item.count;
        setItemVariables(list, item, items.at(i).name);
    };
    const QString title = (cancellation ? u"Oprava Bonu:"_s : u"Bon:"_s) + nowText();
    return printDocumentOnSlot(context.store, 2, title, content, options);
}

SlotPrintResult printSplitOverview(const RegisterPrintContext &context, const QString &sourcePath,
                                   const QString &targetName, const QList<ItemRecord> &pieces)
{
    const QString workplace = context.store.readWorkplaceName();
    // Shared by the line and footer callbacks as a running sum of the pieces.
    float running = 0;
    SlotPrintOptions options;
    options.fixedTemplate = splitOverviewTemplate();
    options.skipUnusedSlot = true;
    DocumentContent content;
    content.setHeaderVariables = [&](NameValueList &list) {
        setTableVariables(list, targetName);
        setDateVariables(list, QDateTime::currentDateTime(), workplace);
    };
    content.lineCount = pieces.size();
    content.setLineVariables = [&](NameValueList &list, qsizetype i) {
        const ItemRecord &piece = pieces.at(i);
        // With pieces 2×45 and 1×30 filled in order, CELKEM reads 90 on the first line and 120 on
        // the second; the footer shows whatever running holds when it is filled.
        running += piece.price * float(piece.count);
        list.setValue(u"CELKEM"_s, generalNumberText(running));
        setItemVariables(list, piece, lookupDish(context.menu, piece.code).name);
    };
    content.setFooterVariables = [&](NameValueList &list) {
        list.setValue(u"STUL.CELKEM"_s, generalNumberText(running));
        list.setValue(u"CELKEM"_s, generalNumberText(running));
    };
    return printDocumentOnSlot(context.store, 1, u"Přehled účtu "_s + sourcePath, content, options);
}

} // namespace Talirex
