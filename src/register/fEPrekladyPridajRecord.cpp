// The job editor's record: the table that binds the columns of PREKLADY to
// the controls, the statements it reads and writes a job with, and clearing.
#include "register/fEPrekladyPridaj.h"

#include "controls/IBCheckBox.h"
#include "controls/IBComboBox.h"
#include "controls/IBCurrencyEdit.h"
#include "controls/IBDate.h"
#include "controls/IBEdit.h"
#include "controls/IBMemo.h"
#include "controls/IBTime.h"
#include "fb/Query.h"
#include "fb/Transaction.h"
#include "framework/AppContext.h"
#include "framework/Clock.h"
#include "framework/DbOperation.h"
#include "framework/TextHelpers.h"

#include <QHash>

namespace {

const QStringList kSelectJob = {
    QStringLiteral("SELECT A.ZNACKA,A.NAZOV,A.PM,A.DATUM_PRIJATIA,"),
    QStringLiteral("A.DATUM_ZADANIA_PREKLADATELOVI,A.DATUM_DODANIA_PREKLADU,"),
    QStringLiteral("A.DATUM_ODOSLANIA_PREKLADU,A.TERMIN,A.JAZYKOVA_KOMBINACIA,"),
    QStringLiteral("A.OBJEDNAVATEL,A.OBJ_CENA_MJ,A.OBJ_MJ,A.OBJ_MENA,A.OBJ_KURZ,"),
    QStringLiteral("A.OBJ_KOEFICIENT,A.OBJ_ROZSAH,A.OBJ_FAKTURA,"),
    QStringLiteral("A.PREKLADATEL,A.PRE_CENA_MJ,A.PRE_MJ,A.PRE_MENA,A.PRE_KURZ,"),
    QStringLiteral("A.PRE_KOEFICIENT,A.PRE_ROZSAH,A.PRE_FAKTURA,A.POZNAMKA,"),
    QStringLiteral("A.HODNOTENY,A.HODNOTENIE"),
    QStringLiteral("FROM PREKLADY A"),
    QStringLiteral("WHERE A.JEDIN=:JEDIN"),
};

const QStringList kInsertJob = {
    QStringLiteral("INSERT INTO PREKLADY (JEDIN,ZNACKA,NAZOV,DATUM_PRIJATIA,"),
    QStringLiteral("DATUM_ZADANIA_PREKLADATELOVI,DATUM_DODANIA_PREKLADU,"),
    QStringLiteral("DATUM_ODOSLANIA_PREKLADU,TERMIN,JAZYKOVA_KOMBINACIA,"),
    QStringLiteral("OBJEDNAVATEL,OBJ_CENA_MJ,OBJ_MJ,OBJ_MENA,OBJ_KURZ,"),
    QStringLiteral("OBJ_KOEFICIENT,OBJ_ROZSAH,OBJ_FAKTURA,"),
    QStringLiteral("PREKLADATEL,PRE_CENA_MJ,PRE_MJ,PRE_MENA,"),
    QStringLiteral("PRE_KURZ,PRE_KOEFICIENT,PRE_ROZSAH,PRE_FAKTURA,"),
    QStringLiteral("POZNAMKA,PM,HODNOTENY,HODNOTENIE)"),
    QStringLiteral("VALUES (:JEDIN,:ZNACKA,:NAZOV,current_timestamp,"),
    QStringLiteral(":DATUM_ZADANIA_PREKLADATELOVI,:DATUM_DODANIA_PREKLADU,"),
    QStringLiteral(":DATUM_ODOSLANIA_PREKLADU,:TERMIN,:JAZYKOVA_KOMBINACIA,"),
    QStringLiteral(":OBJEDNAVATEL,:OBJ_CENA_MJ,:OBJ_MJ,:OBJ_MENA,:OBJ_KURZ,"),
    QStringLiteral(":OBJ_KOEFICIENT,:OBJ_ROZSAH,:OBJ_FAKTURA,"),
    QStringLiteral(":PREKLADATEL,:PRE_CENA_MJ,:PRE_MJ,:PRE_MENA,"),
    QStringLiteral(":PRE_KURZ,:PRE_KOEFICIENT,:PRE_ROZSAH,:PRE_FAKTURA,"),
    QStringLiteral(":POZNAMKA,:PM,:HODNOTENY,:HODNOTENIE)"),
};

const QStringList kUpdateJob = {
    QStringLiteral("UPDATE PREKLADY SET ZNACKA=:ZNACKA,NAZOV=:NAZOV,"),
    QStringLiteral("DATUM_ZADANIA_PREKLADATELOVI=:DATUM_ZADANIA_PREKLADATELOVI,"),
    QStringLiteral("DATUM_DODANIA_PREKLADU=:DATUM_DODANIA_PREKLADU,"),
    QStringLiteral("DATUM_ODOSLANIA_PREKLADU=:DATUM_ODOSLANIA_PREKLADU,"),
    QStringLiteral("TERMIN=:TERMIN,JAZYKOVA_KOMBINACIA=:JAZYKOVA_KOMBINACIA,"),
    QStringLiteral("OBJEDNAVATEL=:OBJEDNAVATEL,OBJ_CENA_MJ=:OBJ_CENA_MJ,"),
    QStringLiteral("OBJ_MJ=:OBJ_MJ,OBJ_MENA=:OBJ_MENA,OBJ_KURZ=:OBJ_KURZ,"),
    QStringLiteral("OBJ_KOEFICIENT=:OBJ_KOEFICIENT,OBJ_ROZSAH=:OBJ_ROZSAH,"),
    QStringLiteral("OBJ_FAKTURA=:OBJ_FAKTURA,PREKLADATEL=:PREKLADATEL,"),
    QStringLiteral("PRE_CENA_MJ=:PRE_CENA_MJ,PRE_MJ=:PRE_MJ,PRE_MENA=:PRE_MENA,"),
    QStringLiteral("PRE_KURZ=:PRE_KURZ,PRE_KOEFICIENT=:PRE_KOEFICIENT,"),
    QStringLiteral("PRE_ROZSAH=:PRE_ROZSAH,PRE_FAKTURA=:PRE_FAKTURA,"),
    QStringLiteral("POZNAMKA=:POZNAMKA,PM=:PM,HODNOTENY=:HODNOTENY,"),
    QStringLiteral("HODNOTENIE=:HODNOTENIE"),
    QStringLiteral("WHERE JEDIN=:JEDIN"),
};

// Saving with "Ďalší" keeps these for the next job.
const QStringList kKeptForNext = {QStringLiteral("ZNACKA"), QStringLiteral("NAZOV"), QStringLiteral("PM"),
                                  QStringLiteral("TERMIN"), QStringLiteral("OBJEDNAVATEL")};

}  // namespace

RecordStatements TfrmEPrekladyPridaj::recordStatements() const
{
    return {kSelectJob, kInsertJob, kUpdateJob};
}

void TfrmEPrekladyPridaj::bindPriceGroup(const QString& prefix, const PriceGroup& g)
{
    const auto column = [&prefix](const char* name) { return prefix + QLatin1String(name); };
    FieldBindings& b = bindings();
    // A group without a price and with a rate of 0 sends no price: the
    // server's trigger gives empty totals for it instead of dividing 0 by 0.
    b.decimal(column("CENA_MJ"), {}, g.cenaMJ).writes([g]() -> QVariant {
        if (EditDecimal(g.cenaMJ).units() == 0 && EditDecimal(g.kurz).units() == 0)
            return {};
        return QVariant::fromValue(EditDecimal(g.cenaMJ));
    });
    b.key(column("MJ"), {}, g.mj);
    b.text(column("MENA"), {}, g.mena);
    b.decimal(column("KURZ"), {}, g.kurz).preset(1);
    b.decimal(column("KOEFICIENT"), {}, g.koeficient).preset(100);
    b.decimal(column("ROZSAH"), {}, g.rozsah);
    b.text(column("FAKTURA"), {}, g.faktura);
}

void TfrmEPrekladyPridaj::bindRecord()
{
    FieldBindings& b = bindings();
    b.setCaptions(&JobColumnCaption);
    b.text("ZNACKA", {}, eDBZnacka);
    b.text("NAZOV", {}, eDBNazov);
    b.text("PM", {}, eDBPM);
    // Shown only: the server stamps a new job's receipt.
    b.dateTime("DATUM_PRIJATIA", {}, eDBDatumPrijatia, eDBDatumPrijatiaTime).loadOnly().onClear([this] {
        eDBDatumPrijatia->setDate(Clock::today());
    });
    b.date("DATUM_ZADANIA_PREKLADATELOVI", {}, eDBDatumZadaniaPrekladatelovi);
    b.date("DATUM_DODANIA_PREKLADU", {}, eDBDatumDodaniaPrekladu);
    b.date("DATUM_ODOSLANIA_PREKLADU", {}, eDBDatumOdoslaniaPrekladu);
    b.dateTime("TERMIN", {}, eDBTerminDate, eDBTerminTime).onClear([this] {
        eDBTerminDate->setDate(Clock::today().addDays(1));
        eDBTerminTime->setTime(QTime(12, 0));
    });
    b.key("JAZYKOVA_KOMBINACIA", {}, eDBJazykovaKombinacia);
    b.key("OBJEDNAVATEL", {}, eDBObjednavatel);
    bindPriceGroup(QStringLiteral("OBJ_"), objGroup());
    b.key("PREKLADATEL", {}, eDBPrekladatel);
    bindPriceGroup(QStringLiteral("PRE_"), preGroup());
    b.text("POZNAMKA", {}, eDBPoznamka);

    // A rating belongs to a delivered job (a copy has none yet): otherwise the
    // preset stays. A hidden rating (no delivery, a combination that is not
    // rated) is not saved.
    const auto ratingLoads = [this] {
        return Mode != TFormDetails::Copy && !eDBDatumDodaniaPrekladu->IsEmpty();
    };
    const auto rated = [this] { return !eHodnoteny->isHidden() && eHodnoteny->isChecked(); };
    b.custom(
        "HODNOTENY", {},
        [this, ratingLoads](const QVariant& v) {
            if (ratingLoads())
                eHodnoteny->setChecked(v.toInt() == 1);
        },
        [rated] { return QVariant(rated() ? 1 : 0); }, [this] { eHodnoteny->setChecked(true); });
    b.custom(
        "HODNOTENIE", {},
        [this, ratingLoads](const QVariant& v) {
            if (ratingLoads() && eHodnoteny->isChecked() && IsSetValue(v))
                eHodnotenie->setValue(v.toInt());
        },
        [this, rated] { return rated() ? QVariant(int(eHodnotenie->Value())) : QVariant(); },
        [this] { eHodnotenie->setValue(100); });
}

void TfrmEPrekladyPridaj::ClearControls()
{
    ++m_filling;
    bindings().clear(m_previousResult == TFormDetails::ResultNext ? kKeptForNext : QStringList{});
    eHodnoteniePriemerne->Clear();
    for (TIBCurrencyEdit* e : {eObjCenaSpolu, eObjCenaSpoluSKK, eObjNeuhradene, ePreCenaSpolu, ePreCenaSpoluSKK,
                               ePreNeuhradene})
        e->Clear();
    eDBPreSposobPlatby->Clear();
    m_reportedZnacka.clear();
    --m_filling;
}

bool TfrmEPrekladyPridaj::LoadRecord(fb::Transaction& transaction)
{
    struct Filling {
        int& n;
        explicit Filling(int& count) : n(count) { ++n; }
        ~Filling() { --n; }
    };
    {
        Filling filling(m_filling);
        if (!TFormEditor::LoadRecord(transaction))
            return false;
        // A copy is a new job: what happened to the original after its receipt
        // (assignment, delivery, dispatch, rating, invoices and payments) is not
        // the copy's, or it would count as invoiced and sent under another job's
        // number.
        if (Mode == TFormDetails::Copy) {
            eDBDatumZadaniaPrekladatelovi->Clear();
            eDBDatumDodaniaPrekladu->Clear();
            eDBDatumOdoslaniaPrekladu->Clear();
            eDBObjFaktura->clear();
            eDBPreFaktura->clear();
        }
        ShowPaymentMethod();
    }
    loadObjBalance();
    loadPreBalance();
    loadAverageRating();
    return true;
}

QString TfrmEPrekladyPridaj::JobColumnCaption(const QString& column)
{
    static const QHash<QString, QString> captions = {
        {QStringLiteral("ZNACKA"), QStringLiteral("Značka")},
        {QStringLiteral("DATUM_PRIJATIA"), QStringLiteral("Preklad prijatý")},
        {QStringLiteral("NAZOV"), QStringLiteral("Názov")},
        {QStringLiteral("PM"), QStringLiteral("PM")},
        {QStringLiteral("DATUM_ZADANIA_PREKLADATELOVI"), QStringLiteral("Zadanie")},
        {QStringLiteral("DATUM_DODANIA_PREKLADU"), QStringLiteral("Dodanie prekladu")},
        {QStringLiteral("DATUM_ODOSLANIA_PREKLADU"), QStringLiteral("Odoslanie prekladu")},
        {QStringLiteral("TERMIN"), QStringLiteral("Termín")},
        {QStringLiteral("JAZYKOVA_KOMBINACIA"), QStringLiteral("Jazyková kombinácia")},
        {QStringLiteral("OBJEDNAVATEL"), QStringLiteral("Objednávateľ")},
        {QStringLiteral("OBJ_CENA_MJ"), QStringLiteral("Objednávateľ: cena za MJ")},
        {QStringLiteral("OBJ_MJ"), QStringLiteral("Objednávateľ: merná jednotka")},
        {QStringLiteral("OBJ_MENA"), QStringLiteral("Objednávateľ: mena")},
        {QStringLiteral("OBJ_KURZ"), QStringLiteral("Objednávateľ: kurz")},
        {QStringLiteral("OBJ_KOEFICIENT"), QStringLiteral("Objednávateľ: koeficient")},
        {QStringLiteral("OBJ_ROZSAH"), QStringLiteral("Objednávateľ: rozsah")},
        {QStringLiteral("OBJ_FAKTURA"), QStringLiteral("Faktúra")},
        {QStringLiteral("PREKLADATEL"), QStringLiteral("Prekladateľ")},
        {QStringLiteral("PRE_CENA_MJ"), QStringLiteral("Prekladateľ: cena za MJ")},
        {QStringLiteral("PRE_MJ"), QStringLiteral("Prekladateľ: merná jednotka")},
        {QStringLiteral("PRE_MENA"), QStringLiteral("Prekladateľ: mena")},
        {QStringLiteral("PRE_KURZ"), QStringLiteral("Prekladateľ: kurz")},
        {QStringLiteral("PRE_KOEFICIENT"), QStringLiteral("Prekladateľ: koeficient")},
        {QStringLiteral("PRE_ROZSAH"), QStringLiteral("Prekladateľ: rozsah")},
        {QStringLiteral("PRE_FAKTURA"), QStringLiteral("Vyplatené")},
        {QStringLiteral("POZNAMKA"), QStringLiteral("Poznámka")},
        {QStringLiteral("HODNOTENY"), QStringLiteral("Hodnotený")},
        {QStringLiteral("HODNOTENIE"), QStringLiteral("Hodnotenie")},
    };
    return captions.value(column, column);
}

QString TfrmEPrekladyPridaj::columnText(const QString& column, const QVariant& value) const
{
    // A record number means nothing to the user: the name it stands for.
    static const QHash<QString, QString> names = {
        {QStringLiteral("OBJEDNAVATEL"), QStringLiteral("select nazov_uplny from adresar where jedin = :K")},
        {QStringLiteral("PREKLADATEL"), QStringLiteral("select nazov_uplny from adresar where jedin = :K")},
        {QStringLiteral("JAZYKOVA_KOMBINACIA"), QStringLiteral("select skratka from jazykove_kombinacie where jedin = :K")},
        {QStringLiteral("OBJ_MJ"), QStringLiteral("select skratka from merne_jednotky where jedin = :K")},
        {QStringLiteral("PRE_MJ"), QStringLiteral("select skratka from merne_jednotky where jedin = :K")},
    };
    const QString sql = names.value(column);
    if (sql.isEmpty() || !IsSetValue(value))
        return TFormEditor::columnText(column, value);
    QVariant name;
    RunInTransaction(
        AppContext::of(this),
        [&](fb::Transaction& tr) {
            fb::Query q(tr);
            q.setSql(sql);
            q.setParam(QStringLiteral("K"), value);
            name = q.executeScalar();
        },
        true);
    return TFormEditor::columnText(column, IsSetValue(name) ? name : value);
}
