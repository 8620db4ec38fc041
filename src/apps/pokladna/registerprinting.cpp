#include "registerprinting.h"

#include "core/printing/templatevariables.h"
#include "core/records/dishlookup.h"
#include "core/text/datetimeformat.h"
#include "core/text/numbertext.h"

#include <memory>

using namespace Qt::StringLiterals;

namespace Talirex {

namespace {

QString rateText(float rate)
{
    return generalNumberText(rate) + u'%';
}

QString nowText()
{
    const QDateTime now = QDateTime::currentDateTime();
    return czechShortDate(now.date()) + u' ' + czechLongTime(now.time());
}

void setTableVariables(NameValueList &list, const QString &tableName)
{
    list.setValue(u"STUL"_s, tableName);
    list.setValue(u"STUL.NAZEV"_s, tableName);
}

} // namespace

DocumentContent receiptContent(const RegisterPrintContext &context, const AccountRecord &account,
                               const QDateTime &printedAt)
{
    // Running totals live as long as the content that fills the lines.
    struct Totals {
        std::array<float, 3> vatSums{0, 0, 0};
        float running = 0;
    };
    const auto totals = std::make_shared<Totals>();
    const QString workplace = context.store.readWorkplaceName();

    DocumentContent content;
    content.setHeaderVariables = [=, &account](NameValueList &list) {
        const QString number = QString::number(account.header.receiptNumber);
        list.setValue(u"CISLO"_s, number);
        list.setValue(u"UCET"_s, number);
        setTableVariables(list, account.header.tableName.padded());
        setDateVariables(list, printedAt, workplace);
    };
    content.lineCount = account.items.size();
    content.setLineVariables = [=, &context, &account](NameValueList &list, qsizetype i) {
        const ItemRecord &item = account.items.at(i);
        const DishInfo dish = lookupDish(context.menu, item.code);
        const float lineTotal = item.price * float(item.count);
        totals->running += lineTotal;
        list.setValue(u"CELKEM"_s, generalNumberText(totals->running));
        if (context.useVat && dish.vatClass >= 1 && dish.vatClass <= 3) {
            setItemVariablesWithVat(list, item, dish.name, rateText(context.vatRates[dish.vatClass - 1]));
            totals->vatSums[dish.vatClass - 1] += lineTotal;
        } else {
            setItemVariables(list, item, dish.name);
            list.setValue(u"JIDLO.DPH"_s, QString());
        }
    };
    content.setFooterVariables = [=, &context](NameValueList &list) {
        if (context.useVat)
            setVatVariables(list, context.vatRates, totals->vatSums);
    };
    return content;
}

SlotPrintResult printReceipt(const RegisterPrintContext &context, const AccountRecord &account)
{
    return printDocumentOnSlot(context.store, 1, u"Účet "_s + account.header.tableName.padded(),
                               receiptContent(context, account, QDateTime::currentDateTime()));
}

SlotPrintResult printKitchenTicket(const RegisterPrintContext &context, const QString &tableName,
                                   const QList<KitchenLine> &items, bool cancellation)
{
    const QString workplace = context.store.readWorkplaceName();
    SlotPrintOptions options;
    options.skipUnusedSlot = true;
    if (cancellation) {
        DocumentTemplate ticket = loadDocumentTemplate(context.store, 2);
        ticket.header = u"***************<BR>***STORNOBON***<BR>***************<BR>"_s + ticket.header;
        options.fixedTemplate = ticket;
    }
    DocumentContent content;
    content.setHeaderVariables = [&](NameValueList &list) {
        setDateVariables(list, QDateTime::currentDateTime(), workplace);
        setTableVariables(list, tableName);
    };
    content.lineCount = items.size();
    content.setLineVariables = [&](NameValueList &list, qsizetype i) {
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
