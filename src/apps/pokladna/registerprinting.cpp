#include "registerprinting.h"

#include "core/datetimeformat.h"
#include "core/dishlookup.h"
#include "core/numbertext.h"
#include "core/templatevariables.h"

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

SlotPrintResult PrintReceipt(const RegisterPrintContext &context, const AccountRecord &account)
{
    const QString tableName = account.header.tableName;
    const QString workplace = context.store.ReadWorkplaceName();
    std::array<float, 3> vatSums{0, 0, 0};
    float running = 0;

    DocumentContent content;
    content.setHeaderVariables = [&](NameValueList &list) {
        const QString number = QString::number(account.header.receiptNumber);
        list.setValue(QStringLiteral("CISLO"), number);
        list.setValue(QStringLiteral("UCET"), number);
        setTableVariables(list, tableName);
        SetDateVariables(list, QDateTime::currentDateTime(), workplace);
    };
    content.lineCount = account.items.size();
    content.setLineVariables = [&](NameValueList &list, qsizetype i) {
        const ItemRecord &item = account.items.at(i);
        const DishInfo dish = LookupDish(context.menu, item.code);
        const float lineTotal = item.price * float(item.count);
        running += lineTotal;
        list.setValue(QStringLiteral("CELKEM"), GeneralNumberText(running));
        if (context.useVat && dish.vatClass >= 1 && dish.vatClass <= 3) {
            SetItemVariablesWithVat(list, item, dish.name, rateText(context.vatRates[dish.vatClass - 1]));
            vatSums[dish.vatClass - 1] += lineTotal;
        } else {
            SetItemVariables(list, item, dish.name);
            list.setValue(QStringLiteral("JIDLO.DPH"), QString());
        }
    };
    content.setFooterVariables = [&](NameValueList &list) {
        if (context.useVat)
            SetVatVariables(list, context.vatRates, vatSums);
    };
    return PrintDocumentOnSlot(context.store, 1, u"Účet "_qs + tableName, content);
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
