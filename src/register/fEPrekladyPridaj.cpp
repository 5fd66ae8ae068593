// The job editor as a window: its controls, their events, showing and the
// history button. The record (bindings, reading, clearing) is in
// fEPrekladyPridajRecord.cpp, the rules while typing (totals, visibility,
// checks before saving) in fEPrekladyPridajRules.cpp, the help with prices,
// balances and code lists in fEPrekladyPridajAssist.cpp.
#include "register/fEPrekladyPridaj.h"

#include "controls/DataControl.h"
#include "controls/IBCheckBox.h"
#include "controls/IBComboBox.h"
#include "controls/IBCurrencyEdit.h"
#include "controls/IBDate.h"
#include "controls/IBEdit.h"
#include "controls/IBMemo.h"
#include "controls/IBTime.h"
#include "controls/LookupBindings.h"
#include "controls/QDLBtn.h"
#include "framework/Clock.h"
#include "framework/SlotGuard.h"
#include "framework/TextHelpers.h"
#include "framework/UiHelpers.h"
#include "register/fHistoriaPrekladu.h"

#include <QEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QToolButton>

#include <deque>
#include <functional>

namespace {

const QString kLoadPriceCaption = QStringLiteral("Načítaj cenu jazykovej kombinácie a kurz meny");

// The edits of this window write in a 13-pixel Courier.
QFont editFont()
{
    QFont font(QStringLiteral("Courier"));
    font.setStyleHint(QFont::TypeWriter);
    font.setPixelSize(13);
    return font;
}

void place(QWidget* w, int x, int y, int width, int height = 21)
{
    w->setMinimumWidth(0);
    w->setGeometry(x, y, width, height);
}

QLabel* addLabel(QWidget* parent, const QString& text, int x, int y, QWidget* buddy = nullptr)
{
    auto* label = new QLabel(text, parent);
    label->move(x, y + 3);
    label->adjustSize();
    if (buddy)
        label->setBuddy(buddy);
    return label;
}

// A label that ends just before its control, on the control's row.
QLabel* labelBefore(QWidget* parent, const QString& text, QWidget* control)
{
    auto* label = new QLabel(text, parent);
    label->adjustSize();
    label->move(control->x() - 4 - label->width(), control->y() + 3);
    label->setBuddy(control);
    return label;
}

QToolButton* dotsButton(QWidget* parent, const char* name, int x, int y)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setText(QStringLiteral("..."));
    b->setFocusPolicy(Qt::NoFocus);
    b->setGeometry(x, y, 21, 21);
    return b;
}

void makeGrey(DataControl* control)
{
    control->setReadOnly(true);
}

// Number fields of the price groups: any sign, zero allowed, at most 14 characters.
TIBCurrencyEdit* priceEdit(QWidget* parent, const char* name, int decimals)
{
    auto* e = new TIBCurrencyEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    e->setDecimals(decimals);
    e->setAllowZero(true);
    e->setAllowNegative(true);
    e->setMaxLength(14);
    return e;
}

TIBEdit* textEdit(QWidget* parent, const char* name, int maxLength)
{
    auto* e = new TIBEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    e->setMaxLength(maxLength);
    return e;
}

// Letters typed into an upper-case field are shown in upper case.
void upperCase(TIBEdit* edit)
{
    QObject::connect(edit, &QLineEdit::textEdited, edit, [edit](const QString& text) {
        const QString upper = text.toUpper();
        if (upper == text)
            return;
        const int cursor = edit->cursorPosition();
        edit->setText(upper);
        edit->setCursorPosition(cursor);
    });
}

}  // namespace

TfrmEPrekladyPridaj::TfrmEPrekladyPridaj(const QString& userAbbreviation, QWidget* parent)
    : TfrmEPrekladyPridaj(userAbbreviation, Windows{}, parent)
{
}

TfrmEPrekladyPridaj::TfrmEPrekladyPridaj(const QString& userAbbreviation, Windows windows, QWidget* parent)
    : TFormEditor(NextButton::Yes, parent), m_userAbbreviation(userAbbreviation), m_windows(std::move(windows))
{
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    buildControls();
    bindRecord();
    connectEvents();
    applyWindows();

    // Nothing after today: a job is not assigned, delivered or sent in the future.
    const QDate today = Clock::today();
    for (TIBDate* d : {eDBDatumZadaniaPrekladatelovi, eDBDatumDodaniaPrekladu, eDBDatumOdoslaniaPrekladu})
        d->setMaxDate(today);
    m_created = true;
}

namespace {

// Rows and columns inside the two price groups.
constexpr int rowAddress = 20, rowButton = 46, rowDates = 76, rowRating = 102;
constexpr int rowPrice = 126, rowRate = 162, rowTotals = 198, rowInvoice = 238, rowBalance = 263;
constexpr int col1 = 8, col2 = 137, col3 = 266, numberWidth = 121;

// The price panel of one group, laid out alike for the customer ("Obj") and
// the translator ("Pre"): the button that loads the price; price per unit,
// currency and unit; the rate with its button, the coefficient and the scope;
// the two totals; the invoice (or payment) and the open balance.
struct PriceRows {
    QPushButton* btnKombinacie = nullptr;
    TIBCurrencyEdit* cenaMJ = nullptr;
    TIBEdit* mena = nullptr;
    TIBComboBox* mj = nullptr;
    TIBCurrencyEdit* kurz = nullptr;
    QToolButton* btnKurz = nullptr;
    TIBCurrencyEdit* koeficient = nullptr;
    TIBCurrencyEdit* rozsah = nullptr;
    TIBCurrencyEdit* spolu = nullptr;
    TIBCurrencyEdit* spoluEur = nullptr;
    TIBEdit* faktura = nullptr;
    TIBCurrencyEdit* neuhradene = nullptr;
};

PriceRows buildPriceRows(QGroupBox* box, const char* side, const QString& invoiceCaption)
{
    // "eDB" + "Obj" + "CenaMJ" and so on: the component names of either group.
    std::deque<QByteArray> names;  // each name lives as long as the build
    const auto name = [&](const char* pattern) {
        QByteArray n(pattern);
        const int at = n.startsWith("eDB") ? 3 : n.startsWith("btn") ? 3 : 1;
        n.insert(at, side);
        names.push_back(n);
        return names.back().constData();
    };
    PriceRows r;
    r.btnKombinacie = new QPushButton(kLoadPriceCaption, box);
    r.btnKombinacie->setObjectName(QString::fromLatin1(name("btnKombinacie")));
    r.btnKombinacie->setFocusPolicy(Qt::ClickFocus);
    r.btnKombinacie->setAutoDefault(false);
    place(r.btnKombinacie, col1, rowButton, 391, 25);

    r.cenaMJ = priceEdit(box, name("eDBCenaMJ"), 3);
    makeGrey(r.cenaMJ);
    place(r.cenaMJ, col1, rowPrice + 15, numberWidth);
    addLabel(box, QStringLiteral("Cena za MJ"), col1, rowPrice - 3);
    r.mena = textEdit(box, name("eDBMena"), 5);
    upperCase(r.mena);
    makeGrey(r.mena);
    place(r.mena, col2, rowPrice + 15, numberWidth);
    addLabel(box, QStringLiteral("Mena"), col2, rowPrice - 3);
    r.mj = new TIBComboBox(box);
    r.mj->setObjectName(QString::fromLatin1(name("eDBMJ")));
    BindCodeListLookup(r.mj, CodeListTable::Units);
    makeGrey(r.mj);
    place(r.mj, col3, rowPrice + 15, numberWidth);
    addLabel(box, QStringLiteral("Merná jednotka"), col3, rowPrice - 3);

    r.kurz = priceEdit(box, name("eDBKurz"), 3);
    place(r.kurz, col1, rowRate + 15, numberWidth - 23);
    addLabel(box, QStringLiteral("Kurz CM"), col1, rowRate - 3, r.kurz);
    r.btnKurz = dotsButton(box, name("btnKurz"), col1 + numberWidth - 21, rowRate + 15);
    r.btnKurz->setToolTip(QStringLiteral("Načítaj posledný zadaný kurz"));
    r.koeficient = priceEdit(box, name("eDBKoeficient"), 2);
    place(r.koeficient, col2, rowRate + 15, numberWidth);
    addLabel(box, QStringLiteral("Koeficient %"), col2, rowRate - 3, r.koeficient);
    r.rozsah = priceEdit(box, name("eDBRozsah"), 2);
    place(r.rozsah, col3, rowRate + 15, numberWidth);
    addLabel(box, QStringLiteral("Rozsah"), col3, rowRate - 3, r.rozsah);

    r.spolu = priceEdit(box, name("eCenaSpolu"), 2);
    makeGrey(r.spolu);
    place(r.spolu, col2, rowTotals + 15, numberWidth);
    addLabel(box, QStringLiteral("Cena spolu"), col2, rowTotals - 3);
    r.spoluEur = priceEdit(box, name("eCenaSpoluSKK"), 2);
    makeGrey(r.spoluEur);
    place(r.spoluEur, col3, rowTotals + 15, numberWidth);
    addLabel(box, QStringLiteral("Cena spolu v €"), col3, rowTotals - 3);

    r.faktura = textEdit(box, name("eDBFaktura"), 15);
    place(r.faktura, col2, rowInvoice, numberWidth);
    addLabel(box, invoiceCaption, col1, rowInvoice, r.faktura);
    r.neuhradene = priceEdit(box, name("eNeuhradene"), 2);
    makeGrey(r.neuhradene);
    place(r.neuhradene, col2, rowBalance, numberWidth);
    addLabel(box, QStringLiteral("Neuhradené v €:"), col1, rowBalance);
    return r;
}

}  // namespace

void TfrmEPrekladyPridaj::buildControls()
{
    setFixedSize(839, 500);
    const QFont font = editFont();

    // The controls are created in the order in which CheckControls checks them.
    // ---- top: mark, combination, PM, dates -------------------------------------
    eDBZnacka = textEdit(this, "eDBZnacka", 25);
    place(eDBZnacka, 140, 8, 206);
    addLabel(this, QStringLiteral("Značka:"), 8, 8, eDBZnacka);

    eDBJazykovaKombinacia = newOfferingCombo(this);
    eDBJazykovaKombinacia->setObjectName(QStringLiteral("eDBJazykovaKombinacia"));
    BindCodeListLookup(eDBJazykovaKombinacia, CodeListTable::LanguageCombinations);
    eDBJazykovaKombinacia->setSKeyField2(QStringLiteral("hodnoteny"));
    eDBJazykovaKombinacia->setSDistinct(true);
    eDBJazykovaKombinacia->setRequired(true);
    place(eDBJazykovaKombinacia, 140, 34, 183);
    addLabel(this, QStringLiteral("Jazyková kombinácia:"), 8, 34, eDBJazykovaKombinacia);
    btnDBJazykovaKombinacia = dotsButton(this, "btnDBJazykovaKombinacia", 325, 34);

    eDBPM = textEdit(this, "eDBPM", 2);
    eDBPM->setToolTip(QStringLiteral("Projektový manažér"));
    upperCase(eDBPM);
    place(eDBPM, 392, 8, 40);
    labelBefore(this, QStringLiteral("PM:"), eDBPM);

    eDBDatumPrijatia = new TIBDate(this);
    eDBDatumPrijatia->setObjectName(QStringLiteral("eDBDatumPrijatia"));
    makeGrey(eDBDatumPrijatia);
    place(eDBDatumPrijatia, 140, 60, 105);
    eDBDatumPrijatiaTime = new TIBTime(this);
    eDBDatumPrijatiaTime->setObjectName(QStringLiteral("eDBDatumPrijatiaTime"));
    makeGrey(eDBDatumPrijatiaTime);
    place(eDBDatumPrijatiaTime, 245, 60, 65);
    addLabel(this, QStringLiteral("Preklad prijatý:"), 8, 60);

    auto* nazov = new QGroupBox(QStringLiteral("Názov:"), this);
    nazov->setObjectName(QStringLiteral("gbNazov"));
    nazov->setGeometry(562, 2, 269, 108);
    eDBNazov = new TIBMemo(nazov);
    eDBNazov->setObjectName(QStringLiteral("eDBNazov"));
    eDBNazov->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    place(eDBNazov, 8, 20, 253, 80);

    eDBTerminDate = new TIBDate(this);
    eDBTerminDate->setObjectName(QStringLiteral("eDBTerminDate"));
    eDBTerminDate->setRequired(true);
    place(eDBTerminDate, 140, 86, 105);
    eDBTerminTime = new TIBTime(this);
    eDBTerminTime->setObjectName(QStringLiteral("eDBTerminTime"));
    eDBTerminTime->setRequired(true);
    place(eDBTerminTime, 245, 86, 65);
    addLabel(this, QStringLiteral("Termín:"), 8, 86, eDBTerminDate);

    eDBDatumOdoslaniaPrekladu = new TIBDate(this);
    eDBDatumOdoslaniaPrekladu->setObjectName(QStringLiteral("eDBDatumOdoslaniaPrekladu"));
    place(eDBDatumOdoslaniaPrekladu, 449, 86, 105);
    lblDatumOdoslaniaPrekladu = labelBefore(this, QStringLiteral("Odoslanie prekladu:"), eDBDatumOdoslaniaPrekladu);

    // ---- the two price groups ----------------------------------------------------
    // Rows inside a group; the price rows of both groups line up.
    const int groupTop = 114, groupHeight = 292;

    auto* obj = new QGroupBox(QStringLiteral("Objednávateľ:"), this);
    obj->setObjectName(QStringLiteral("gbObjednavatel"));
    obj->setGeometry(8, groupTop, 407, groupHeight);

    eDBObjednavatel = newOfferingCombo(obj);
    eDBObjednavatel->setObjectName(QStringLiteral("eDBObjednavatel"));
    BindAddressLookup(eDBObjednavatel, AddressSide::Customer);
    eDBObjednavatel->setRequired(true);
    place(eDBObjednavatel, 104, rowAddress, 272);
    addLabel(obj, QStringLiteral("Objednávateľ:"), col1, rowAddress, eDBObjednavatel);
    btnObjednavatel = dotsButton(obj, "btnObjednavatel", 378, rowAddress);

    const PriceRows objRows = buildPriceRows(obj, "Obj", QStringLiteral("Faktúra:"));
    btnObjKombinacie = objRows.btnKombinacie;
    eDBObjCenaMJ = objRows.cenaMJ;
    eDBObjMena = objRows.mena;
    eDBObjMJ = objRows.mj;
    eDBObjKurz = objRows.kurz;
    btnObjKurz = objRows.btnKurz;
    eDBObjKoeficient = objRows.koeficient;
    eDBObjRozsah = objRows.rozsah;
    eObjCenaSpolu = objRows.spolu;
    eObjCenaSpoluSKK = objRows.spoluEur;
    eDBObjFaktura = objRows.faktura;
    eObjNeuhradene = objRows.neuhradene;

    auto* pre = new QGroupBox(QStringLiteral("Prekladateľ:"), this);
    pre->setObjectName(QStringLiteral("gbPrekladatel"));
    pre->setGeometry(424, groupTop, 407, groupHeight);

    eDBPrekladatel = newOfferingCombo(pre);
    eDBPrekladatel->setObjectName(QStringLiteral("eDBPrekladatel"));
    BindAddressLookup(eDBPrekladatel, AddressSide::Translator);
    eDBPrekladatel->setSKeyField2(QStringLiteral("sposob_platby"));
    place(eDBPrekladatel, 104, rowAddress, 272);
    addLabel(pre, QStringLiteral("Prekladateľ:"), col1, rowAddress, eDBPrekladatel);
    btnPrekladatel = dotsButton(pre, "btnPrekladatel", 378, rowAddress);

    eDBDatumZadaniaPrekladatelovi = new TIBDate(pre);
    eDBDatumZadaniaPrekladatelovi->setObjectName(QStringLiteral("eDBDatumZadaniaPrekladatelovi"));
    place(eDBDatumZadaniaPrekladatelovi, 64, rowDates, 105);
    addLabel(pre, QStringLiteral("Zadanie:"), col1, rowDates, eDBDatumZadaniaPrekladatelovi);
    eDBDatumDodaniaPrekladu = new TIBDate(pre);
    eDBDatumDodaniaPrekladu->setObjectName(QStringLiteral("eDBDatumDodaniaPrekladu"));
    place(eDBDatumDodaniaPrekladu, 294, rowDates, 105);
    lblDatumDodaniaPrekladu = labelBefore(pre, QStringLiteral("Dodanie prekladu:"), eDBDatumDodaniaPrekladu);

    eHodnoteny = new TIBCheckBox(QStringLiteral("Hodnotený:"), pre);
    eHodnoteny->setObjectName(QStringLiteral("eHodnoteny"));
    place(eHodnoteny, col1, rowRating, 90);
    eHodnotenie = priceEdit(pre, "eHodnotenie", 0);
    eHodnotenie->setMaxLength(3);
    eHodnotenie->setMaxValue(100);
    // A rating is 0 to 100: a negative one is refused on leaving, with its message.
    eHodnotenie->setAllowNegative(false);
    eHodnotenie->setAllowNegativeErrorText(1036);
    place(eHodnotenie, 100, rowRating, 44);
    lblHodnotenie = addLabel(pre, QStringLiteral("%"), 148, rowRating);
    eHodnoteniePriemerne = priceEdit(pre, "eHodnoteniePriemerne", 2);
    makeGrey(eHodnoteniePriemerne);
    place(eHodnoteniePriemerne, 318, rowRating, 66);
    labelBefore(pre, QStringLiteral("Priemerné hodnotenie:"), eHodnoteniePriemerne);
    addLabel(pre, QStringLiteral("%"), 388, rowRating);

    const PriceRows preRows = buildPriceRows(pre, "Pre", QStringLiteral("Vyplatené:"));
    btnPreKombinacie = preRows.btnKombinacie;
    eDBPreCenaMJ = preRows.cenaMJ;
    eDBPreMena = preRows.mena;
    eDBPreMJ = preRows.mj;
    eDBPreKurz = preRows.kurz;
    btnPreKurz = preRows.btnKurz;
    eDBPreKoeficient = preRows.koeficient;
    eDBPreRozsah = preRows.rozsah;
    ePreCenaSpolu = preRows.spolu;
    ePreCenaSpoluSKK = preRows.spoluEur;
    eDBPreFaktura = preRows.faktura;
    ePreNeuhradene = preRows.neuhradene;
    eDBPreSposobPlatby = new TIBComboBox(pre);
    eDBPreSposobPlatby->setObjectName(QStringLiteral("eDBPreSposobPlatby"));
    BindChoiceListLookup(eDBPreSposobPlatby, QStringLiteral("sposob_platby"), ChoiceOrder::ByPosition);
    makeGrey(eDBPreSposobPlatby);
    place(eDBPreSposobPlatby, col3, rowBalance, numberWidth);
    addLabel(pre, QStringLiteral("Spôsob platby:"), col3, rowInvoice);

    // ---- notes and buttons -------------------------------------------------------
    auto* notes = new QGroupBox(QStringLiteral("&Poznámky k prekladu:"), this);
    notes->setObjectName(QStringLiteral("gbPoznamka"));
    notes->setGeometry(8, groupTop + groupHeight + 2, 823, 500 - 40 - (groupTop + groupHeight + 2));
    eDBPoznamka = new TIBMemo(notes);
    eDBPoznamka->setObjectName(QStringLiteral("eDBPoznamka"));
    eDBPoznamka->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    place(eDBPoznamka, 8, 18, 807, notes->height() - 24);

    for (QWidget* w : findChildren<QWidget*>()) {
        if (DataControl::of(w) && !qobject_cast<TIBCheckBox*>(w))
            w->setFont(font);
    }
    // The notes are reached with the mouse or Alt+P, not with Tab; set after the
    // font so nothing resets it.
    eDBPoznamka->setFocusPolicy(Qt::ClickFocus);

    const int buttonsTop = 500 - 33;
    btnHistoria = new QPushButton(QStringLiteral("&História"), this);
    btnHistoria->setObjectName(QStringLiteral("btnHistoria"));
    btnHistoria->setToolTip(QStringLiteral("Zmeny prekladu (F9)"));
    btnHistoria->setAutoDefault(false);
    btnHistoria->setFocusPolicy(Qt::ClickFocus);
    btnHistoria->setGeometry(8, buttonsTop, 100, 27);
    connect(btnHistoria, &QPushButton::clicked, this, guarded([this] { ShowHistory(); }));
    btnDalsi->setGeometry(519, buttonsTop, 100, 27);
    btnZapis->setGeometry(625, buttonsTop, 100, 27);
    btnNezapis->setGeometry(731, buttonsTop, 100, 27);

    SetTabOrder({eDBZnacka, eDBJazykovaKombinacia, eDBPM, eDBNazov, eDBTerminDate, eDBTerminTime,
                 eDBDatumOdoslaniaPrekladu, eDBObjednavatel, eDBObjKurz, eDBObjKoeficient, eDBObjRozsah,
                 eDBObjFaktura, eDBPrekladatel, eDBDatumZadaniaPrekladatelovi, eDBDatumDodaniaPrekladu, eHodnoteny,
                 eHodnotenie, eDBPreKurz, eDBPreKoeficient, eDBPreRozsah, eDBPreFaktura, btnDalsi, btnZapis,
                 btnNezapis});
}

void TfrmEPrekladyPridaj::connectEvents()
{
    // Totals follow every change of their inputs.
    for (TIBCurrencyEdit* e : {eDBObjCenaMJ, eDBObjKurz, eDBObjKoeficient, eDBObjRozsah, eHodnotenie,
                               eHodnoteniePriemerne})
        connect(e, &QLineEdit::textChanged, this, guarded([this] { RecomputeObjTotals(); }));
    for (TIBCurrencyEdit* e : {eDBPreCenaMJ, eDBPreKurz, eDBPreKoeficient, eDBPreRozsah})
        connect(e, &QLineEdit::textChanged, this, guarded([this] { RecomputePreTotals(); }));

    // The visibility rules.
    connect(eDBPrekladatel, &TIBComboBox::OnChange, this, guarded([this] { ApplyVisibility(); }));
    connect(eDBDatumZadaniaPrekladatelovi, &TIBDate::OnChange, this, guarded([this] { ApplyVisibility(); }));
    connect(eDBDatumDodaniaPrekladu, &TIBDate::OnChange, this, guarded([this] { ApplyVisibility(); }));
    connect(eHodnoteny, &QCheckBox::toggled, this, guarded([this] { ApplyVisibility(); }));
    connect(eDBDatumZadaniaPrekladatelovi, &TIBDate::OnEnter, this, guarded([this] { zadanieEntered(); }));

    // The customer and the translator: remembered on entry, compared on leaving.
    connect(eDBObjednavatel, &TIBComboBox::OnEnter, this,
            [this] { m_objednavatelAtEntry = eDBObjednavatel->keyValue(1); });
    connect(eDBObjednavatel, &TIBComboBox::OnExit, this, guarded([this] { objednavatelLeft(); }));
    connect(eDBPrekladatel, &TIBComboBox::OnEnter, this,
            [this] { m_prekladatelAtEntry = eDBPrekladatel->keyValue(1); });
    connect(eDBPrekladatel, &TIBComboBox::OnExit, this, guarded([this] { prekladatelLeft(); }));

    // The assistance.
    connect(btnObjKombinacie, &QPushButton::clicked, this, guarded([this] { loadObjPrice(); }));
    connect(btnPreKombinacie, &QPushButton::clicked, this, guarded([this] { loadPrePrice(); }));
    connect(btnObjKurz, &QToolButton::clicked, this, guarded([this] { loadObjRate(); }));
    connect(btnPreKurz, &QToolButton::clicked, this, guarded([this] { loadPreRate(); }));
    connect(eDBZnacka, &TIBEdit::OnExit, this, guarded([this] { checkDuplicateZnacka(); }));

    connect(btnObjednavatel, &QToolButton::clicked, this, guarded([this] { pickObjednavatel(); }));
    connect(eDBObjednavatel, &TIBComboBox::OnCtrlEnter, this, guarded([this] { pickObjednavatel(); }));
    connect(btnPrekladatel, &QToolButton::clicked, this, guarded([this] { pickPrekladatel(); }));
    connect(eDBPrekladatel, &TIBComboBox::OnCtrlEnter, this, guarded([this] { pickPrekladatel(); }));
    connect(btnDBJazykovaKombinacia, &QToolButton::clicked, this, guarded([this] { pickJazykovaKombinacia(); }));
    connect(eDBJazykovaKombinacia, &TIBComboBox::OnCtrlEnter, this, guarded([this] { pickJazykovaKombinacia(); }));
    OnDoubleClick(eDBObjednavatel, [this] { pickObjednavatel(); });
    OnDoubleClick(eDBPrekladatel, [this] { pickPrekladatel(); });
    OnDoubleClick(eDBJazykovaKombinacia, [this] { pickJazykovaKombinacia(); });

    // A value set from outside shows the start of its text, not its end.
    for (TIBComboBox* c : findChildren<TIBComboBox*>())
        connect(c, &TIBComboBox::OnChange, this, [c] {
            if (!c->hasFocus())
                c->lineEdit()->setCursorPosition(0);
        });

    connect(eDBObjednavatel, &TIBComboBox::OnNotFound, this, guarded([this] { addObjednavatel(); }));
    connect(eDBPrekladatel, &TIBComboBox::OnNotFound, this, guarded([this] { addPrekladatel(); }));
    connect(eDBJazykovaKombinacia, &TIBComboBox::OnNotFound, this, guarded([this] { addJazykovaKombinacia(); }));
}

QString TfrmEPrekladyPridaj::captionFor(std::uint8_t mode) const
{
    return mode == TFormDetails::Insert ? QStringLiteral("Pridanie prekladu") : QStringLiteral("Oprava prekladu");
}

void TfrmEPrekladyPridaj::SetDetails(TFormDetails& details)
{
    TFormEditor::SetDetails(details);
    m_previousResult = details.result();
}


void TfrmEPrekladyPridaj::showEvent(QShowEvent* event)
{
    if (!event->spontaneous()) {
        runReportingUnexpected([this] {
            if (Mode == TFormDetails::Insert) {
                eDBPM->setText(m_userAbbreviation);
            } else if (Mode == TFormDetails::Copy) {
                // Saved as a new job from here on.
                Mode = TFormDetails::Insert;
                setWindowTitle(QStringLiteral("Kópia prekladu"));
            }
            RecomputeObjTotals();
            RecomputePreTotals();
            ApplyVisibility();
            m_pricesAtShow = priceSignature();
            // A new job (a copy too) has no history yet.
            btnHistoria->setEnabled(Mode == TFormDetails::Edit && IsSetValue(Current));
        });
    }
    TFormEditor::showEvent(event);
}

bool TfrmEPrekladyPridaj::keyPreview(QKeyEvent* event)
{
    if (event->key() == Qt::Key_F9 && ShiftCtrlAlt(event) == Qt::NoModifier) {
        runReportingUnexpected([this] { ShowHistory(); });
        return true;
    }
    return TFormEditor::keyPreview(event);
}

void TfrmEPrekladyPridaj::ShowHistory()
{
    if (!btnHistoria->isEnabled())
        return;
    const QString znacka = eDBZnacka->text().trimmed();
    QString title = QStringLiteral("História prekladu č. %1").arg(Current.toString());
    if (!znacka.isEmpty())
        title += QStringLiteral(" (%1)").arg(znacka);
    ShowJobHistory(Current, title, this);
}

