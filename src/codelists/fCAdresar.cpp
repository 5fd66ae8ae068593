#include "codelists/fCAdresar.h"

#include "codelists/AddressBookSql.h"
#include "codelists/fCAdresarPridaj.h"
#include "codelists/fCKombinaciePridaj.h"
#include "controls/DbGridQDL.h"
#include "controls/IBComboBox.h"
#include "controls/IBEdit.h"
#include "controls/LookupBindings.h"
#include "controls/QDLBtn.h"
#include "forms/FormEditor.h"
#include "forms/RegisterPanel.h"
#include "framework/SlotGuard.h"
#include "framework/TextHelpers.h"
#include "framework/UiHelpers.h"

#include <QAction>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QStatusBar>
#include <QTabWidget>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

const QString kJedin = QStringLiteral("JEDIN");

TQDLColumn column(const char* field, const QString& title, int width, const char* orderBy,
                  Qt::Alignment alignment = Qt::AlignLeft, const char* format = "", bool autoSize = true)
{
    TQDLColumn c;
    c.FieldName = QString::fromLatin1(field);
    c.TitleCaption = title;
    if (width > 0)
        c.Width = width;
    c.OrderBy = QString::fromLatin1(orderBy);
    c.Alignment = alignment;
    c.DisplayFormat = QString::fromLatin1(format);
    c.AutoSizeAlignment = autoSize;
    return c;
}

std::vector<TQDLColumn> contactColumns()
{
    return {
        column("MENO", QStringLiteral("Priezvisko a meno"), 232, "a.meno"),
        column("EMAIL", QStringLiteral("e-mail"), 177, "a.email"),
        column("TEL1", QStringLiteral("Telefón 1"), 166, "a.tel1"),
        column("TEL2", QStringLiteral("Telefón 2"), 154, "a.tel2"),
        column("CENA", QStringLiteral("Cena"), 59, "6", Qt::AlignRight, ",0.00"),
        column("MENA", QStringLiteral("Mena"), 0, "7"),
        column("MJ", QStringLiteral("MJ"), 69, "8"),
        // Wide enough for their title and a whole date in this platform's font.
        column("HODNOTENIE", QStringLiteral("Hodn.%"), 56, "9", Qt::AlignRight, ",0.00", false),
        column("DATUM_DODANIA_PREKLADU", QStringLiteral("Posl. preklad"), 86, "10", Qt::AlignHCenter, "dd.mm.yyyy",
               false),
    };
}

std::vector<TQDLColumn> rateColumns()
{
    return {
        column("NAZOV", QStringLiteral("Jazyk. kombinácia"), 0, "B.SKRATKA"),
        column("CENA", QStringLiteral("Cena za MJ"), 76, "a.cena", Qt::AlignRight, ",0.000"),
        column("MENA", QStringLiteral("Mena"), 40, "a.mena"),
        column("MJ", QStringLiteral("Merná jednotka"), 98, "5"),
    };
}

}  // namespace

TfrmCAdresar::TfrmCAdresar(Editors editors, QWidget* parent)
    : TFormViewer(parent), m_editors(std::move(editors))
{
    if (!m_editors.contact)
        m_editors.contact = [](TFormDetails& d) { RunEditor<TfrmCAdresarPridaj>(d); };
    if (!m_editors.rate)
        m_editors.rate = [](TFormDetails& d) { RunEditor<TfrmCKombinaciePridaj>(d); };

    resize(1061, 431);
    setMinimumSize(1061, 431);

    buildFilterStrip();
    buildPanels();

    pc1 = new QTabWidget(this);
    pc1->setObjectName(QStringLiteral("pc1"));
    tabAdresar = contacts;
    tabAdresar->setObjectName(QStringLiteral("tabAdresar"));
    tabKombinacie = rates;
    tabKombinacie->setObjectName(QStringLiteral("tabKombinacie"));
    pc1->addTab(tabAdresar, QStringLiteral("&1. Adresár"));
    pc1->addTab(tabKombinacie, QStringLiteral("&2. Jazykové kombinácie"));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(tb);
    layout->addWidget(pc1, 1);

    connect(pc1, &QTabWidget::currentChanged, this, guarded([this] {
                RefreshShown();
                (onRatesTab() ? gr2 : gr1)->setFocus();
            }));
    gr1->Loaded();
    gr2->Loaded();
    eJazykovaKombinacia->Clear();
    pc1->setCurrentIndex(0);
}

TfrmCAdresar::~TfrmCAdresar() = default;

void TfrmCAdresar::buildFilterStrip()
{
    pFilter = new QWidget(this);
    pFilter->setObjectName(QStringLiteral("pFilter"));
    pFilter->setFixedHeight(25);

    eJazykovaKombinacia = new TIBComboBox(pFilter);
    eJazykovaKombinacia->setObjectName(QStringLiteral("eJazykovaKombinacia"));
    // Only the combinations that some contact has a rate for; an unknown one
    // simply filters nothing out, without a message.
    BindCodeListLookup(eJazykovaKombinacia, CodeListTable::LanguageCombinations,
                       QStringLiteral("jedin in (select jazykova_kombinacia from kombinacie)"));
    eJazykovaKombinacia->setSNotFoundErrorText(0);
    eJazykovaKombinacia->setDropDownCount(30);
    eJazykovaKombinacia->setSTimerInterval(500);
    eJazykovaKombinacia->setFixedWidth(150);

    eJazykovaKombinaciaText = new TIBEdit(pFilter);
    eJazykovaKombinaciaText->setObjectName(QStringLiteral("eJazykovaKombinaciaText"));
    eJazykovaKombinaciaText->setMaxLength(15);
    eJazykovaKombinaciaText->setFixedWidth(130);

    btnRefresh2 = new TQDLBtn(QStringLiteral("Obnov"), pFilter);
    btnRefresh2->setObjectName(QStringLiteral("btnRefresh2"));
    QFont bold = btnRefresh2->font();
    bold.setBold(true);
    btnRefresh2->setFont(bold);
    btnRefresh2->setIcon(ToolbarImage(4, 16));
    btnRefresh2->setAutoDefault(false);
    btnRefresh2->setFixedHeight(23);
    // "Obnov" only leaves the strip, which applies it.
    connect(btnRefresh2, &QPushButton::clicked, this, [this] { gr1->setFocus(); });

    auto* row = new QHBoxLayout(pFilter);
    row->setContentsMargins(4, 1, 4, 1);
    row->setSpacing(4);
    const auto label = [&](const QString& text, QWidget* buddy) {
        auto* l = new QLabel(text, pFilter);
        l->setBuddy(buddy);
        row->addWidget(l);
        row->addWidget(buddy);
    };
    label(QStringLiteral("Jazyková kombinácia:"), eJazykovaKombinacia);
    row->addSpacing(12);
    label(QStringLiteral("Jazyková kombinácia obsahuje text:"), eJazykovaKombinaciaText);
    row->addSpacing(12);
    row->addWidget(btnRefresh2);
    row->addStretch(1);
}

void TfrmCAdresar::buildPanels()
{
    // One toolbar over both tabs: it acts on the tab shown.
    RegisterPanel::Setup contactList;
    contactList.table = QStringLiteral("adresar");
    contactList.columns = contactColumns();
    contactList.title = QStringLiteral("Adresár");
    contactList.buttons = ListButtons(ListButton::Pridaj) | ListButton::Oprav | ListButton::Vymaz |
                          ListButton::Smer | ListButton::FilterZrus | ListButton::Hladaj | ListButton::Oznacene |
                          ListButton::Oznac | ListButton::Odznac | ListButton::Refresh;
    contactList.toolbarOnTop = false;
    contacts = new RegisterPanel(this, contactList, this);
    RegisterPanel::Setup rateList;
    rateList.table = QStringLiteral("kombinacie");
    rateList.columns = rateColumns();
    rateList.title = QStringLiteral("Jazykové kombinácie");
    rateList.gridName = QStringLiteral("gr2");
    rates = new RegisterPanel(*contacts, rateList, this);
    // The toolbar's buttons are this window's members tb, btnPridaj, ...
    static_cast<ListToolbar&>(*this) = contacts->toolbar();
    gr1 = contacts->grid;
    gr2 = rates->grid;
    contacts->shownPanel = [this] { return onRatesTab() ? rates : contacts; };
    rates->master = contacts;

    // Leaving the strip for another control of the window applies it.
    contacts->SetFilterPanel(pFilter, true);
    sb1 = contacts->AddStatusBar(QStringLiteral("sb1"));
    sb1Panel = new QLabel(sb1);
    sb1Panel->setObjectName(QStringLiteral("sb1Panel0"));
    sb1->addWidget(sb1Panel);

    contacts->refresh().statement = [this](const QString& marked, const QString& orderBy, QVariantMap& params) {
        AddressBookFilter f;
        f.translators = Flag;
        f.combination = eJazykovaKombinacia->IsEmpty() ? QVariant() : eJazykovaKombinacia->SKeyValue();
        f.text = eJazykovaKombinaciaText->text();
        f.marked = marked;
        const fb::Statement s = ContactListStatement(f, orderBy);
        params.insert(s.params);
        return s.lines;
    };
    contacts->refresh().afterOpen = [this] { contactsShown(); };
    rates->refresh().statement = [this](const QString& marked, const QString& orderBy, QVariantMap& params) {
        const fb::Statement s = RateListStatement(contacts->currentKey(), marked, orderBy);
        params.insert(s.params);
        return s.lines;
    };
    contacts->SetEditor(m_editors.contact);
    rates->SetEditor(m_editors.rate);
    contacts->clearFilter = [this] { clearStrip(); };
    for (RegisterPanel* p : {contacts, rates}) {
        // Nothing marked in the grid the user works in: the view is released
        // without a notice; an unseen grid adds no condition.
        p->refresh().releaseMarkedOnlyInFocus = true;
        p->beforeRefresh = [this] {
            if (m_opening)
                return false;  // no query before the call record is known
            updateCaption();
            return true;
        };
        // The editors learn whether they work on a customer or a translator.
        p->beforeEditor = [this](TFormDetails& d) { d.Flag = Flag; };
        p->extraKeys = [this](QKeyEvent* e) {
            if (ShiftCtrlAlt(e) != Qt::NoModifier || (e->key() != Qt::Key_Left && e->key() != Qt::Key_Right))
                return false;
            const int other = onRatesTab() ? pc1->indexOf(tabAdresar) : pc1->indexOf(tabKombinacie);
            if (pc1->isTabVisible(other))
                pc1->setCurrentIndex(other);
            return true;
        };
    }
}

const QString& TfrmCAdresar::direction() const
{
    return contacts->refresh().direction;
}

bool TfrmCAdresar::onRatesTab() const
{
    return pc1->currentWidget() == tabKombinacie;
}

QStringList TfrmCAdresar::contactStatement(QVariantMap* params)
{
    return contacts->refresh().BuildSql(params);
}

void TfrmCAdresar::contactsShown()
{
    const int rows = gr1->CountRecords();
    sb1Panel->setText(QStringLiteral("Počet záznamov: %1").arg(rows));
    FitStatusPanels(sb1);
    pc1->setTabVisible(pc1->indexOf(tabKombinacie), rows > 0);
}

void TfrmCAdresar::updateCaption()
{
    QString caption = m_baseCaption;
    if (onRatesTab() && gr1->isOpen() && !gr1->isEmpty())
        caption += QStringLiteral(" - ") + gr1->fieldValue(QStringLiteral("MENO")).toString();
    setWindowTitle(caption);
}

void TfrmCAdresar::RefreshShown()
{
    (onRatesTab() ? gr2 : gr1)->DisplayGrid();
}

void TfrmCAdresar::clearStrip()
{
    eJazykovaKombinacia->Clear();
    eJazykovaKombinaciaText->clear();
}

void TfrmCAdresar::ClearFilter()
{
    clearStrip();
    RefreshShown();
}

void TfrmCAdresar::rank()
{
    const auto moveTo = [this](const char* field, int to) {
        const int from = gr1->ColumnIndexByField(QString::fromLatin1(field));
        if (from >= 0 && from != to)
            gr1->MoveColumn(from, to);
    };
    moveTo("HODNOTENIE", 0);
    moveTo("DATUM_DODANIA_PREKLADU", 1);
    gr1->SetActiveTitleIndex(1);
    SetActionImage(btnSmer, 6);
    contacts->refresh().direction = rates->refresh().direction = QStringLiteral(" DESC ");
}

void TfrmCAdresar::Open()
{
    if (IsSetValue(Value)) {
        eJazykovaKombinacia->FindIt(Value);
        if (Flag)
            rank();
    }
    m_baseCaption = Text.trimmed().isEmpty()
                        ? (Flag ? QStringLiteral("Zoznam prekladateľov") : QStringLiteral("Zoznam objednávateľov"))
                        : Text;
    setWindowTitle(m_baseCaption);
    m_opening = false;
    gr1->DisplayGrid();
    if (IsSetValue(Current))
        gr1->Locate(kJedin, Current);
}

void TfrmCAdresar::SetDetails(TFormDetails& details)
{
    RunModal(details, [this] { Open(); }, [this] { return contacts->currentKey(); });
}

RegisterPanel* TfrmCAdresar::shownPanel() const
{
    return onRatesTab() ? rates : contacts;
}

void TfrmCAdresar::AddAction()
{
    shownPanel()->Add();
}

void TfrmCAdresar::EditAction()
{
    shownPanel()->Edit();
}

bool TfrmCAdresar::DeleteAction()
{
    return shownPanel()->Delete();
}

bool TfrmCAdresar::keyPreview(QKeyEvent* e)
{
    return contacts->WindowKey(e) || TFormViewer::keyPreview(e);
}

void TfrmCAdresar::showEvent(QShowEvent* event)
{
    TFormViewer::showEvent(event);
    if (!m_opening && !gr1->isOpen())
        RefreshShown();
    (onRatesTab() ? gr2 : gr1)->setFocus();
}

void RunCAdresar(TFormDetails& details)
{
    RunViewer<TfrmCAdresar>(details);
}

void BrowseAddressBook(AddressSide side)
{
    TFormDetails d;
    InitDetails(d, TFormDetails::Browse);
    d.Flag = side == AddressSide::Translator;
    RunCAdresar(d);
}

QVariant PickContact(AddressSide side, const QVariant& current, const QVariant& combination)
{
    TFormDetails d;
    InitDetails(d, TFormDetails::Select, {}, current);
    d.Flag = side == AddressSide::Translator;
    d.Value = combination;
    RunCAdresar(d);
    return d.result() == TFormDetails::ResultOk ? d.Current : QVariant();
}
