#include "codelists/fCMerneJednotkyPridaj.h"

#include "codelists/CodeList.h"
#include "controls/IBEdit.h"
#include "controls/QDLBtn.h"

TfrmCMerneJednotkyPridaj::TfrmCMerneJednotkyPridaj(QWidget* parent) : TFormEditor(NextButton::Yes, parent)
{
    eSkratka =
        AddEditorEdit(this, QStringLiteral("eSkratka"), QStringLiteral("Skratka:"), 8, 72, 8, 130, 15, true);
    LayOutEditor(this, 322, 76);
    bindings().text("SKRATKA", QStringLiteral("Skratka"), eSkratka);
    SetTabOrder({eSkratka, btnDalsi, btnZapis, btnNezapis});
}

QString TfrmCMerneJednotkyPridaj::captionFor(std::uint8_t mode) const
{
    return mode == TFormDetails::Insert ? QStringLiteral("Pridanie mernej jednotky")
                                        : QStringLiteral("Oprava mernej jednotky");
}

RecordStatements TfrmCMerneJednotkyPridaj::recordStatements() const
{
    const QStringList store{QStringLiteral("UPDATE OR INSERT INTO MERNE_JEDNOTKY (JEDIN, SKRATKA)"),
                            QStringLiteral("VALUES (:JEDIN, :SKRATKA)"), QStringLiteral("MATCHING (JEDIN)")};
    return {{QStringLiteral("SELECT FIRST 1 SKRATKA FROM MERNE_JEDNOTKY WHERE JEDIN=:JEDIN")}, store, store};
}
