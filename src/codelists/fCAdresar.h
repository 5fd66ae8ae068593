#pragma once

#include "controls/ListToolbar.h"
#include "controls/LookupBindings.h"
#include "forms/FormViewer.h"

#include <functional>
#include <memory>

class QLabel;
class QStatusBar;
class QTabWidget;
class TDbGridQDL;
class TIBComboBox;
class TIBEdit;
class TQDLBtn;
class RegisterPanel;

// The address book: the contacts of one type (Flag false: customers, true:
// translators) on the first tab, the rates of the current contact per
// language combination on the second. Opened from the main window to keep
// the contacts, and from the job editor to pick one (Mode 2; Value: the job's
// combination, by which translators are then ranked). Each tab is a register
// panel (forms/RegisterPanel.h); the contacts' toolbar serves both.
class TfrmCAdresar : public TFormViewer, public ListToolbar {
    Q_OBJECT
public:
    // The editors run by the add and edit loops; the contact editor and the
    // rate editor of this folder when not given.
    struct Editors {
        std::function<void(TFormDetails&)> contact;
        std::function<void(TFormDetails&)> rate;
    };

    explicit TfrmCAdresar(Editors editors = {}, QWidget* parent = nullptr);
    ~TfrmCAdresar() override;

    RegisterPanel* contacts = nullptr;
    RegisterPanel* rates = nullptr;
    QTabWidget* pc1 = nullptr;
    QWidget* tabAdresar = nullptr;
    QWidget* tabKombinacie = nullptr;
    QWidget* pFilter = nullptr;
    TIBComboBox* eJazykovaKombinacia = nullptr;
    TIBEdit* eJazykovaKombinaciaText = nullptr;
    TQDLBtn* btnRefresh2 = nullptr;
    TDbGridQDL* gr1 = nullptr;
    QStatusBar* sb1 = nullptr;
    QLabel* sb1Panel = nullptr;
    TDbGridQDL* gr2 = nullptr;

    // Fills the list (with Value: the combination chosen, translators
    // ranked), goes to Current, runs modally; a pick returns the contact.
    void SetDetails(TFormDetails& details) override;
    // The opening steps of the run without the modal show, on the values
    // taken over from the call record: the combination and the ranking, the
    // caption, the first query, the position on Current.
    void Open();

    const QString& baseCaption() const { return m_baseCaption; }
    const QString& direction() const;
    bool onRatesTab() const;
    // Re-queries the grid of the tab shown, with the caption for it.
    void RefreshShown();
    // The contact query as it runs now.
    QStringList contactStatement(QVariantMap* params = nullptr);

    // The buttons' actions, on the tab shown.
    void AddAction();
    void EditAction();
    bool DeleteAction();
    void ClearFilter();

protected:
    bool keyPreview(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void buildFilterStrip();
    void buildPanels();
    RegisterPanel* shownPanel() const;
    void clearStrip();
    void contactsShown();
    void updateCaption();
    void rank();

    Editors m_editors;
    QString m_baseCaption;
    bool m_opening = true;  // no query before the call record is known
};

// The main window's customer and translator buttons: the address book in
// browse mode for the type the call record's Flag names.
void RunCAdresar(TFormDetails& details);

// The address book browsed on one side (customers or translators).
void BrowseAddressBook(AddressSide side);
// The address book in select mode on one side; translators ranked for
// `combination` when given. The picked record number, or null.
QVariant PickContact(AddressSide side, const QVariant& current, const QVariant& combination = {});
