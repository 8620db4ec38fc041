#pragma once

#include "core/records/vatrenumbering.h"
#include "core/settings/settingsstore.h"

#include <QString>

#include <array>

namespace Talirex {

// The three VAT rates of the workplace ("DPHA", "DPHB", "DPHC"). 99 marks a
// free place; the rates in use stay packed at the front, because a dish's
// VAT class is its rate's position among them.
using VatRates = std::array<float, 3>;
inline constexpr float FreeVatRate = 99;

VatRates readVatRates(const SettingsStore &store);
bool writeVatRates(SettingsStore &store, const VatRates &rates);

// What the VAT page does with the text of a rate field (0 = A, 1 = B, 2 = C)
// when the rates are saved.
struct VatFieldCheck {
    enum class Step {
        Nothing, // the field keeps its rate
        AskCancel, // the text is no number: cancel the rate in use?
        AskChange, // another rate for the class?
        AskCreate, // a new rate in a free place?
        Exists, // the rate is one of the three already: "Toto DPH již existuje !"
        Zero, // a rate of 0 is refused
    };
    Step step = Step::Nothing;
    QString question; // titled "Kontrola DPH"
    float newRate = FreeVatRate;
};
VatFieldCheck checkVatField(const VatRates &rates, int field, const QString &text);

// After cancelling the rate of a field the rates behind it move up one
// place and the last place becomes free.
VatRates ratesAfterCancel(const VatRates &rates, int field);

// Cancels the rate of a field in use: jidla.nrm and suroviny.nrm of the
// Normy folder get their classes renumbered and the closed-up rates are
// written, all or nothing (see renumberVatClasses). A Normy folder that is
// not set, not absolute or missing is refused (NoFolder) before anything is
// touched; a missing file inside an existing folder has nothing to
// renumber. `rates` changes only when everything was written.
VatRenumbering cancelVatRate(SettingsStore &store, const QString &normsFolder, VatRates &rates, int field);

// The message for a failed cancellation.
QString vatCancelFailureText(const VatRenumbering &outcome);

} // namespace Talirex
