#include "registerprinting.h"

#include "core/text/datetimeformat.h"
#include "core/records/dishlookup.h"
#include "core/text/numbertext.h"
#include "core/printing/templatevariables.h"

#include <memory>

namespace Talirex {

namespace {

QString rateText(float rate)
{
    return GeneralNumberText(rate) + u'%';
}

QString nowText()
{
    const QDateTime now = QDateTime::currentDateTime();
    return CzechShortDate(now.date()) + u' ' + CzechLongTime(now.time());
}

void setTableVariables(NameValueList &list, const QString &tableName)
{
    list.setValue(QStringLiteral("STUL"), tableName);
    list.setValue(QStringLiteral("STUL.NAZEV"), tableName);
}

} // namespace

DocumentContent ReceiptContent(const RegisterPrintContext &context, const AccountRecord &account,
                               const QDateTime &printedAt)
{
    // Running totals live as long as the content that fills the lines.
    struct Totals {
        std::array<float, 3> vatSums{0, 0, 0};
        float running = 0;
    };
    const auto totals = std::make_shared<Totals>();
    const QString workplace = context.store.ReadWorkplaceName();

    DocumentContent content;
    content.setHeaderVariables = [=, &account](NameValueList &list) {
        const QString number = QString::number(account.header.receiptNumber);
        list.setValue(QStringLiteral("CISLO"), number);
        list.setValue(QStringLiteral("UCET"), number);
        setTableVariables(list, account.header.tableName);
        SetDateVariables(list, printedAt, workplace);
    };
    content.lineCount = account.items.size();
    content.setLineVariables = [=, &context, &account](NameValueList &list, qsizetype i) {
        const ItemRecord &item = account.items.at(i);
        const DishInfo dish = LookupDish(context.menu, item.code);
        const float lineTotal = item.price * float(item.count);
        totals->running += lineTotal;
        list.setValue(QStringLiteral("CELKEM"), GeneralNumberText(totals->running));
        if (context.useVat && dish.vatClass >= 1 && dish.vatClass <= 3) {
            SetItemVariablesWithVat(list, item, dish.name, rateText(context.vatRates[dish.vatClass - 1]));
            totals->vatSums[dish.vatClass - 1] += lineTotal;
        } else {
            SetItemVariables(list, item, dish.name);
            list.setValue(QStringLiteral("JIDLO.DPH"), QString());
        }
    };
    content.setFooterVariables = [=, &context](NameValueList &list) {
        if (context.useVat)
            SetVatVariables(list, context.vatRates, totals->vatSums);
    };
    return content;
}

SlotPrintResult PrintReceipt(const RegisterPrintContext &context, const AccountRecord &account)
{
    return PrintDocumentOnSlot(context.store, 1, u"Účet "_qs + account.header.tableName,
                               ReceiptContent(context, account, QDateTime::currentDateTime()));
}

SlotPrintResult PrintKitchenTicket(const RegisterPrintContext &context, const QString &tableName,
                                   const QList<TOPolozka> &items, bool storno)
{
    const QString workplace = context.store.ReadWorkplaceName();
    SlotPrintOptions options;
    options.skipUnusedSlot = true;
    if (storno) {
        DocumentTemplate ticket = LoadDocumentTemplate(context.store, 2);
        ticket.header = u"***************<BR>***STORNOBON***<BR>***************<BR>"_qs + ticket.header;
        options.fixedTemplate = ticket;
    }
    DocumentContent content;
    content.setHeaderVariables = [&](NameValueList &list) {
        SetDateVariables(list, QDateTime::currentDateTime(), workplace);
        setTableVariables(list, tableName);
    };
    content.lineCount = items.size();
    content.setLineVariables = [&](NameValueList &list, qsizetype i) {
        ItemRecord item = items.at(i).record;
        if (storno)
            item.count = -item.count;
        SetItemVariables(list, item, items.at(i).name);
    };
    const QString title = (storno ? u"Oprava Bonu:"_qs : u"Bon:"_qs) + nowText();
    return PrintDocumentOnSlot(context.store, 2, title, content, options);
}

SlotPrintResult PrintSplitOverview(const RegisterPrintContext &context, const QString &sourcePath,
                                   const QString &targetName, const QList<ItemRecord> &pieces)
{
    const QString workplace = context.store.ReadWorkplaceName();
    float running = 0;
    SlotPrintOptions options;
    options.fixedTemplate = SplitOverviewTemplate();
    options.skipUnusedSlot = true;
    DocumentContent content;
    content.setHeaderVariables = [&](NameValueList &list) {
        setTableVariables(list, targetName);
        SetDateVariables(list, QDateTime::currentDateTime(), workplace);
    };
    content.lineCount = pieces.size();
    content.setLineVariables = [&](NameValueList &list, qsizetype i) {
        const ItemRecord &piece = pieces.at(i);
        running += piece.price * float(piece.count);
        list.setValue(QStringLiteral("CELKEM"), GeneralNumberText(running));
        SetItemVariables(list, piece, LookupDish(context.menu, piece.code).name);
    };
    content.setFooterVariables = [&](NameValueList &list) {
        list.setValue(QStringLiteral("STUL.CELKEM"), GeneralNumberText(running));
        list.setValue(QStringLiteral("CELKEM"), GeneralNumberText(running));
    };
    return PrintDocumentOnSlot(context.store, 1, u"Přehled účtu "_qs + sourcePath, content, options);
}

} // namespace Talirex
