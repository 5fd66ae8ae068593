#pragma once

#include "forms/FormEditor.h"

#include <QVariant>

#include <functional>
#include <memory>

class QGroupBox;
class TDbGridQDL;
class TIBComboBox;
class TIBCurrencyEdit;
class TIBMemo;
class RegisterRefresh;

// The editor of one rate of a contact (a row of KOMBINACIE): the price per
// unit, currency and unit for one language combination. Parent is the
// contact; Flag its type (true: translator), which chooses the side of the
// jobs shown in the price history beside the rate. The contact of a row is
// never changed here.
class TfrmCKombinaciePridaj : public TFormEditor {
    Q_OBJECT
public:
    explicit TfrmCKombinaciePridaj(QWidget* parent = nullptr);
    ~TfrmCKombinaciePridaj() override;

    TIBComboBox* eDBNazov;
    TIBCurrencyEdit* eDBCena;
    TIBComboBox* eDBMena;
    TIBComboBox* eDBMJ;
    QGroupBox* gbPoznamka;
    TIBMemo* eDBPoznamka;
    QGroupBox* gbCeny;
    TDbGridQDL* grCeny;

    void ClearControls() override;
    RecordStatements recordStatements() const override;
    // Re-queries the price history for the combination shown.
    void ShowPriceHistory();

protected:
    QString captionFor(std::uint8_t mode) const override;
    bool LoadRecord(fb::Transaction& transaction) override;
    void addInsertValues(QVariantMap& values) const override;
    QString sequenceName() const override { return QStringLiteral("kombinacie_id"); }
    QString recordTable() const override { return QStringLiteral("KOMBINACIE"); }
    void showEvent(QShowEvent* event) override;

private:
    void buildControls();
    void pickLanguageCombination();

    std::unique_ptr<RegisterRefresh> m_history;
    int m_quietSearch = 0;  // > 0: a search of eDBNazov does not re-query the history
};

enum class AddressSide;
// A new rate of `contact` for `combination` (the job editor's offer when the
// contact has none); without the save-and-next button. True when saved.
bool DefineRate(const QVariant& contact, AddressSide side, const QVariant& combination);
