#include "codelists/fCKombinaciePridaj.h"

#include "codelists/AddressBookSql.h"
#include "codelists/fCJazykoveKombinacie.h"
#include "controls/DbGridQDL.h"
#include "controls/IBComboBox.h"
#include "controls/IBCurrencyEdit.h"
#include "controls/IBMemo.h"
#include "controls/LookupBindings.h"
#include "controls/QDLBtn.h"
#include "forms/RegisterPanel.h"
#include "framework/Messages.h"
#include "framework/SlotGuard.h"
#include "framework/TextHelpers.h"

#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QShowEvent>

namespace {

constexpr int kWidth = 660, kHeight = 243;  // 642 cut "Merná jednotka:" and the history's titles

QLabel* label(QWidget* parent, const QString& text, QWidget* buddy)
{
    auto* l = new QLabel(text, parent);
    l->move(8, buddy->y() + 3);
    l->adjustSize();
    l->setBuddy(buddy);
    return l;
}

TIBComboBox* combo(QWidget* parent, const char* name)
{
    auto* c = new TIBComboBox(parent);
    c->setObjectName(QString::fromLatin1(name));
    return c;
}

TQDLColumn column(const char* field, const QString& title, int width, Qt::Alignment alignment, const char* format)
{
    TQDLColumn c;
    c.FieldName = QString::fromLatin1(field);
    c.TitleCaption = title;
    if (width > 0)
        c.Width = width;
    c.Alignment = alignment;
    c.DisplayFormat = QString::fromLatin1(format);
    c.Order = osNone;
    return c;
}

}  // namespace

TfrmCKombinaciePridaj::TfrmCKombinaciePridaj(QWidget* parent)
    : TFormEditor(NextButton::Yes, parent)
{
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(kWidth, kHeight);
    buildControls();
    bindings()
        .key("JAZYKOVA_KOMBINACIA", QStringLiteral("Jazyková kombinácia"), eDBNazov)
        .decimal("CENA", QStringLiteral("Cena za MJ"), eDBCena)  // to its three decimals, no binary rounding
        .text("MENA", QStringLiteral("Mena"), eDBMena)
        .key("MJ", QStringLiteral("Merná jednotka"), eDBMJ)
        .text("POZNAMKA", QStringLiteral("Poznámka"), eDBPoznamka);

    m_history = std::make_unique<RegisterRefresh>(grCeny, QStringList(), QStringLiteral("preklady"));
    m_history->statement = [this](const QString&, const QString&, QVariantMap& params) {
        const fb::Statement s = PriceHistoryStatement(Flag, Parent, eDBNazov->SKeyValue());
        params.insert(s.params);
        return s.lines;
    };
    grCeny->OnDisplayGrid = [this] { m_history->Refresh(); };
    connect(eDBNazov, &TIBComboBox::OnAfterSearch, this, guarded([this] {
                if (m_quietSearch == 0)
                    ShowPriceHistory();
            }));
    connect(eDBNazov, &TIBComboBox::OnCtrlEnter, this, guarded([this] { pickLanguageCombination(); }));
    OnDoubleClick(eDBNazov, [this] { pickLanguageCombination(); });
}

TfrmCKombinaciePridaj::~TfrmCKombinaciePridaj() = default;

void TfrmCKombinaciePridaj::buildControls()
{
    // The label column fits "Merná jednotka:"; the amount edit is 121 wide at
    // least, the currency sits after it.
    constexpr int x = 112, w = 180, amountWidth = 121;
    eDBNazov = combo(this, "eDBNazov");
    BindCodeListLookup(eDBNazov, CodeListTable::LanguageCombinations);
    eDBNazov->setRequired(true);
    eDBNazov->setGeometry(x, 8, w, 21);
    label(this, QStringLiteral("Jaz. komb.:"), eDBNazov);

    eDBCena = new TIBCurrencyEdit(this);
    eDBCena->setObjectName(QStringLiteral("eDBCena"));
    eDBCena->setDecimals(3);
    eDBCena->setMaxLength(14);
    eDBCena->setAllowZero(true);
    eDBCena->setAllowNegative(true);
    eDBCena->setRequired(true);  // the yellow of a value that must be there; empty counts as 0
    eDBCena->setGeometry(x, 34, amountWidth, 21);
    label(this, QStringLiteral("Cena za MJ:"), eDBCena);

    eDBMena = combo(this, "eDBMena");
    BindUsedValuesLookup(eDBMena, QStringLiteral("kombinacie"), QStringLiteral("mena"));
    eDBMena->setMaxLength(5);
    eDBMena->setCharCase(TIBComboBox::ecUpperCase);
    eDBMena->setRequired(true);
    eDBMena->setGeometry(x + amountWidth + 4, 34, w - amountWidth - 4, 21);

    eDBMJ = combo(this, "eDBMJ");
    BindCodeListLookup(eDBMJ, CodeListTable::Units);
    eDBMJ->setRequired(true);
    eDBMJ->setGeometry(x, 60, w, 21);
    label(this, QStringLiteral("Merná jednotka:"), eDBMJ);

    const int buttonsTop = kHeight - 33;
    gbPoznamka = new QGroupBox(QStringLiteral(" &Poznámka: "), this);
    gbPoznamka->setObjectName(QStringLiteral("gbPoznamka"));
    gbPoznamka->setGeometry(8, 88, x + w - 8, buttonsTop - 6 - 88);
    eDBPoznamka = new TIBMemo(gbPoznamka);
    eDBPoznamka->setObjectName(QStringLiteral("eDBPoznamka"));
    eDBPoznamka->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    eDBPoznamka->setEnterKeyMovesFocus(true);
    eDBPoznamka->setGeometry(8, 18, gbPoznamka->width() - 16, gbPoznamka->height() - 26);

    gbCeny = new QGroupBox(QStringLiteral("História ceny prekladov:"), this);
    gbCeny->setObjectName(QStringLiteral("gbCeny"));
    gbCeny->setGeometry(x + w + 8, 2, kWidth - (x + w + 8) - 8, buttonsTop - 8);
    grCeny = new TDbGridQDL(gbCeny);
    grCeny->setObjectName(QStringLiteral("grCeny"));
    grCeny->setGeometry(8, 18, gbCeny->width() - 16, gbCeny->height() - 26);
    grCeny->SetKeyField(QStringLiteral("jedin"));
    grCeny->SetKeyFieldType(gktInteger);
    grCeny->SetCheckEnabled(true);
    grCeny->ReadOnly = true;
    grCeny->SetColumns({
        column("DATUM_PRIJATIA", QStringLiteral("Prijatý"), 68, Qt::AlignHCenter, "dd.mm.yyyy"),
        column("OBJ_CENA_MJ", QStringLiteral("Cena MJ v CM"), 82, Qt::AlignRight, ",0.000"),
        column("OBJ_MENA", QStringLiteral("CM"), 0, Qt::AlignLeft, ""),
        column("OBJ_MJ", QStringLiteral("MJ"), 25, Qt::AlignLeft, ""),
        column("OBJ_CENA_MJ_EUR", QStringLiteral("Cena MJ v €"), 71, Qt::AlignRight, ",0.000"),
    });
    grCeny->SetActiveTitleIndex(0);
    grCeny->setFocusPolicy(Qt::ClickFocus);
    grCeny->Loaded();

    btnDalsi->setGeometry(kWidth - 8 - 3 * 100 - 2 * 6, buttonsTop, 100, 27);
    btnZapis->setGeometry(kWidth - 8 - 2 * 100 - 6, buttonsTop, 100, 27);
    btnNezapis->setGeometry(kWidth - 8 - 100, buttonsTop, 100, 27);

    SetTabOrder({eDBNazov, eDBCena, eDBMena, eDBMJ, eDBPoznamka, btnDalsi, btnZapis, btnNezapis});
}

QString TfrmCKombinaciePridaj::captionFor(std::uint8_t mode) const
{
    return mode == TFormDetails::Insert ? QStringLiteral("Pridanie ceny") : QStringLiteral("Oprava ceny");
}

void TfrmCKombinaciePridaj::ClearControls()
{
    ++m_quietSearch;
    TFormEditor::ClearControls();
    grCeny->CloseData();
    if (Mode == TFormDetails::Insert && IsSetValue(Value))
        eDBNazov->FindIt(Value);
    --m_quietSearch;
}

RecordStatements TfrmCKombinaciePridaj::recordStatements() const
{
    return {kSelectKombinacie, kInsertKombinacie, kUpdateKombinacie};
}

bool TfrmCKombinaciePridaj::LoadRecord(fb::Transaction& transaction)
{
    ++m_quietSearch;  // the history follows once, when the window shows
    const bool found = TFormEditor::LoadRecord(transaction);
    --m_quietSearch;
    return found;
}

void TfrmCKombinaciePridaj::addInsertValues(QVariantMap& values) const
{
    values[QStringLiteral("ADRESAR")] = Parent;  // the contact of a rate is never changed
}

void TfrmCKombinaciePridaj::showEvent(QShowEvent* event)
{
    TFormEditor::showEvent(event);
    if (!event->spontaneous() && !eDBNazov->IsEmpty())
        runReportingUnexpected([this] { ShowPriceHistory(); });
}

void TfrmCKombinaciePridaj::ShowPriceHistory()
{
    grCeny->DisplayGrid();
}

void TfrmCKombinaciePridaj::pickLanguageCombination()
{
    // The language combinations' own window (Ctrl+Enter or a double click on
    // eDBNazov), in select mode on the combination shown.
    TFormDetails d;
    InitDetails(d, TFormDetails::Select, {}, eDBNazov->SKeyValue());
    RunCJazykoveKombinacie(d);
    if (d.result() == TFormDetails::ResultOk && IsSetValue(d.Current)) {
        eDBNazov->FindIt(d.Current);
        ShowPriceHistory();
        SelectNextFrom(eDBNazov);
    }
}

bool DefineRate(const QVariant& contact, AddressSide side, const QVariant& combination)
{
    TFormDetails d;
    InitDetails(d, TFormDetails::Insert, contact);
    d.Flag = side == AddressSide::Translator;
    d.Value = combination;
    d.ShowNext = false;
    RunEditor<TfrmCKombinaciePridaj>(d);
    return d.result() == TFormDetails::ResultOk;
}
