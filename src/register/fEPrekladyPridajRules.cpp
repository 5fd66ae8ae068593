// The job editor's rules while a job is typed: the totals of both price
// groups, which controls show, and the checks before a save.
#include "register/fEPrekladyPridaj.h"

#include "controls/DataControl.h"
#include "controls/IBCheckBox.h"
#include "controls/IBComboBox.h"
#include "controls/IBCurrencyEdit.h"
#include "controls/IBDate.h"
#include "controls/IBTime.h"
#include "framework/Clock.h"
#include "framework/Messages.h"
#include "framework/SlotGuard.h"
#include "framework/TextHelpers.h"
#include "framework/UiHelpers.h"

#include <QLabel>
#include <QPushButton>

// ---- totals --------------------------------------------------------------------------

TfrmEPrekladyPridaj::PriceGroup TfrmEPrekladyPridaj::objGroup() const
{
    return {eDBObjCenaMJ, eDBObjKurz, eDBObjKoeficient, eDBObjRozsah, eObjCenaSpolu, eObjCenaSpoluSKK,
            eDBObjMena, eDBObjMJ, eDBObjFaktura};
}

TfrmEPrekladyPridaj::PriceGroup TfrmEPrekladyPridaj::preGroup() const
{
    return {eDBPreCenaMJ, eDBPreKurz, eDBPreKoeficient, eDBPreRozsah, ePreCenaSpolu, ePreCenaSpoluSKK,
            eDBPreMena, eDBPreMJ, eDBPreFaktura};
}

PriceTotals TfrmEPrekladyPridaj::totalsOf(const PriceGroup& g)
{
    return ComputePriceTotals(EditDecimal(g.cenaMJ), EditDecimal(g.kurz), EditDecimal(g.koeficient), EditDecimal(g.rozsah));
}

void TfrmEPrekladyPridaj::showTotals(const PriceGroup& g)
{
    const PriceTotals t = totalsOf(g);
    g.spolu->setValue(t.total.toDouble());
    if (t.totalEur) {
        g.spoluEur->setValue(t.totalEur->toDouble());
    } else {
        g.spoluEur->Clear();
        g.spoluEur->setText(QString());  // no figure at all rather than 0,00 €
    }
}

PriceTotals TfrmEPrekladyPridaj::objTotals() const
{
    return totalsOf(objGroup());
}

PriceTotals TfrmEPrekladyPridaj::preTotals() const
{
    return totalsOf(preGroup());
}

void TfrmEPrekladyPridaj::RecomputeObjTotals()
{
    if (m_created)
        showTotals(objGroup());
}

void TfrmEPrekladyPridaj::RecomputePreTotals()
{
    if (m_created)
        showTotals(preGroup());
}

// ---- visibility --------------------------------------------------------------------------

bool TfrmEPrekladyPridaj::prekladatelChosen() const
{
    return IsSetValue(eDBPrekladatel->keyValue(1)) && !eDBPrekladatel->IsEmpty();
}

void TfrmEPrekladyPridaj::ApplyVisibility()
{
    if (!m_created || m_filling > 0)
        return;
    // A date counts from its first typed character: the controls it reveals
    // must be visible before Tab leaves the date, or Tab would skip them.
    const auto hasDate = [](const TIBDate* date) { return !date->text().trimmed().isEmpty(); };
    const bool delivered = hasDate(eDBDatumDodaniaPrekladu);
    eDBDatumOdoslaniaPrekladu->setVisible(delivered);
    lblDatumOdoslaniaPrekladu->setVisible(delivered);

    const bool rated = delivered && IsSetValue(eDBJazykovaKombinacia->keyValue(1))
                       && eDBJazykovaKombinacia->keyValue(2).toInt() == 1;
    eHodnoteny->setVisible(rated);
    const bool rating = rated && eHodnoteny->isChecked();
    eHodnotenie->setVisible(rating);
    lblHodnotenie->setVisible(rating);

    const bool assigned = hasDate(eDBDatumZadaniaPrekladatelovi);
    eDBDatumDodaniaPrekladu->setVisible(assigned);
    lblDatumDodaniaPrekladu->setVisible(assigned);

    btnPreKombinacie->setVisible(prekladatelChosen());
    loadObjBalance();
}

void TfrmEPrekladyPridaj::ShowPaymentMethod()
{
    const QString text = prekladatelChosen() ? VariantToText(eDBPrekladatel->keyValue(2)) : QString();
    if (text.isEmpty())
        eDBPreSposobPlatby->Clear();
    else
        eDBPreSposobPlatby->setEditText(text);
}

void TfrmEPrekladyPridaj::zadanieEntered()
{
    if (eDBDatumZadaniaPrekladatelovi->IsEmpty() && prekladatelChosen()) {
        eDBDatumZadaniaPrekladatelovi->setDate(Clock::today());
        eDBDatumZadaniaPrekladatelovi->selectAll();
    }
}

void TfrmEPrekladyPridaj::objednavatelLeft()
{
    ApplyVisibility();
    if (eDBObjednavatel->keyValue(1) != m_objednavatelAtEntry)
        onObjednavatelChanged();
}

void TfrmEPrekladyPridaj::prekladatelLeft()
{
    checkPrekladatelWorkload();
    loadPreBalance();
    ShowPaymentMethod();
    if (eDBPrekladatel->keyValue(1) != m_prekladatelAtEntry)
        onPrekladatelChanged();
}

// ---- save --------------------------------------------------------------------------------

bool TfrmEPrekladyPridaj::refuseZeroRate(const PriceGroup& g)
{
    // The server divides the price by the rate: with no price there is nothing
    // to divide (SaveRecord sends no price then), with a price a rate of 0 fails.
    if (EditDecimal(g.kurz).units() != 0 || EditDecimal(g.cenaMJ).units() == 0)
        return false;
    DataControl::of(g.kurz)->whileRed([] {
        return RedMessageDlg(QStringLiteral("Kurz meny nesmie byť nula."), msg::Error, {msg::OK}, 0, msg::OK);
    });
    g.kurz->setFocus(Qt::OtherFocusReason);
    g.kurz->selectAll();
    return true;
}

void TfrmEPrekladyPridaj::Zapis(QPushButton* originator)
{
    // An error the error translation does not know goes to the program's
    // handler; the editor stays open.
    runReportingUnexpected([&] { save(originator); });
}

void TfrmEPrekladyPridaj::save(QPushButton* originator)
{
    if (CheckControls(this))
        return;
    // The time edit takes no part in CheckControls; the deadline needs it, and
    // a time typed without leaving the field counts.
    if (eDBTerminTime->isVisible() && eDBTerminTime->runExitCheck())
        return;
    if (refuseZeroRate(objGroup()) || refuseZeroRate(preGroup()))
        return;
    // Both rates are set by now, or the group has no price at all.
    const auto eur = [](const PriceTotals& t) { return t.totalEur.value_or(t.total); };
    const bool pricesTouched = Mode == TFormDetails::Insert || priceSignature() != m_pricesAtShow;
    if (pricesTouched && eur(objTotals()) < eur(preTotals())) {
        const int answer = RedMessageDlg(QStringLiteral("Cena za preklad prevyšuje cenu pre objednávateľa!\r\n\r\n"
                                                        "Želáte si uložiť preklad aj napriek tomu?"),
                                         msg::Confirmation, {msg::Yes, msg::No}, 0, msg::No);
        if (answer != msg::Yes)
            return;
    }
    Save(originator);
}

QString TfrmEPrekladyPridaj::priceSignature() const
{
    const auto text = [](const PriceTotals& t) {
        return t.total.toString() + QLatin1Char('/') + (t.totalEur ? t.totalEur->toString() : QString());
    };
    return text(objTotals()) + QLatin1Char(';') + text(preTotals());
}
