/*
 * Handles the three VAT rate slots, read and written one by one as classes 1 to 3. checkVatField
 * decides how the form reacts to text typed into a slot. Cancelling a rate shifts the later rates
 * down and has renumberVatClasses renumber the classes in the food and ingredient norm files. The
 * closed-up rates are saved from inside its callback, and the caller's rates change only on a
 * successful outcome.
 */
#include "core/settings/vatsetup.h"

#include "core/settings/computersetup.h"
#include "core/settings/workplacesettings.h"
#include "core/text/numbertext.h"

using namespace Qt::StringLiterals;

namespace Talirex {

VatRates readVatRates(const SettingsStore &store)
{
    return {readVatRate(store, 1), readVatRate(store, 2), readVatRate(store, 3)};
}

bool writeVatRates(SettingsStore &store, const VatRates &rates)
{
    // Writing stops at the first failure, leaving earlier slots already written; cancelVatRate's
    // callback writes the old rates back for that case.
    for (int i = 0; i < 3; ++i)
        if (!writeVatRate(store, i + 1, rates[i]))
            return false;
    return true;
}

VatFieldCheck checkVatField(const VatRates &rates, int field, const QString &text)
{
    using Step = VatFieldCheck::Step;
    // `field` is a slot index from 0 to 2.
    const float current = rates[field];
    const std::optional<double> parsed = parseDecimal(text);
    // Empty or unreadable text on a free slot changes nothing; on a used slot it means the user
    // wants the rate cancelled.
    if (!parsed) {
        if (current == FreeVatRate)
            return {};
        return {Step::AskCancel, u"Určitě chcete zrušit "_s + vatRateText(current) + u"% DPH ?"_s};
    }
    const float typed = float(*parsed);
    if (typed == current)
        return {};
    // A rate of 0 would be skipped by every list of rates and shift the
    // classes behind it; goods without VAT have class 0 instead.
    if (typed == 0)
        return {Step::Zero, {}, typed};
    // A typed rate equal to any slot, or to the free marker, is refused rather than creating a
    // duplicate class.
    const bool exists = typed == FreeVatRate || typed == rates[0] || typed == rates[1] || typed == rates[2];
    if (exists)
        return {Step::Exists, {}, typed};
    // A used slot asks to change its rate, a free one asks to create it.
    if (current != FreeVatRate)
        return {Step::AskChange,
                u"Změnit DPH z "_s + vatRateText(current) + u"% na "_s + vatRateText(typed) + u"% ?"_s,
                typed};
    return {Step::AskCreate, u"Založit DPH "_s + vatRateText(typed) + u"% ?"_s, typed};
}

VatRates ratesAfterCancel(const VatRates &rates, int field)
{
    VatRates result = rates;
    // Example: {21, 12, 10} with field 0 becomes {12, 10, free}; with field 2 it becomes {21, 12,
    // free}.
    for (int i = field; i < 2; ++i)
        result[i] = result[i + 1];
    result[2] = FreeVatRate;
    return result;
}

VatRenumbering cancelVatRate(SettingsStore &store, const QString &normsFolder, VatRates &rates, int field)
{
    if (const QString problem = normsFolderProblem(normsFolder); !problem.isEmpty())
        return {VatRenumbering::Outcome::NoFolder, {}, problem};
    const QString folder = withTrailingSeparator(normsFolder);
    const VatRates closedUp = ratesAfterCancel(rates, field);
    // Classes are numbered from 1, so slot `field` is class field + 1.
    const VatRenumbering outcome = renumberVatClasses(folder + u"jidla.nrm"_s, folder + u"suroviny.nrm"_s,
                                                      field + 1, [&](QString *error) {
                                                          if (writeVatRates(store, closedUp))
                                                              return true;
                                                          *error = store.errorText();
                                                          // Rates written before the failure are put back as
                                                          // well.
                                                          writeVatRates(store, rates);
                                                          return false;
                                                      });
    // The caller's rates change only when the renumbering reports success, so on failure they
    // still match what was put back.
    if (outcome.ok())
        rates = closedUp;
    return outcome;
}

QString vatCancelFailureText(const VatRenumbering &outcome)
{
    // An empty path means the failure lay in writing the settings, not a norm file.
    const QString file = outcome.path.isEmpty() ? u"nastavení"_s : outcome.path;
    switch (outcome.outcome) {
    case VatRenumbering::Outcome::Done:
        return {};
    case VatRenumbering::Outcome::InUse:
        return u"Soubor %1 používá jiný program.\r\nDPH nebylo zrušeno, soubory jídel a surovin ani sazby se nezměnily."_s
            .arg(file);
    case VatRenumbering::Outcome::Failed:
        return u"Nelze zapsat %1: %2\r\nDPH nebylo zrušeno, soubory jídel a surovin ani sazby se nezměnily."_s
            .arg(file, outcome.error);
    case VatRenumbering::Outcome::NoFolder:
        return outcome.error + u"\r\nDPH nebylo zrušeno, soubory jídel a surovin ani sazby se nezměnily."_s;
    case VatRenumbering::Outcome::NotRestored:
        return u"Nelze vrátit do původního stavu:\r\n%1\r\nPředchozí obsah je v záložním souboru .bkp vedle každého z nich."_s
            .arg(outcome.error);
    }
    // Reached only for a value outside the listed outcomes.
    return {};
}

} // namespace Talirex
