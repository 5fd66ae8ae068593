#include "codelists/fCJazykoveKombinaciePridaj.h"

#include "codelists/CodeList.h"
#include "controls/IBCheckBox.h"
#include "controls/IBEdit.h"
#include "controls/QDLBtn.h"

TfrmCJazykoveKombinaciePridaj::TfrmCJazykoveKombinaciePridaj(QWidget* parent)
    : TFormEditor(NextButton::Yes, parent)
{
    eSkratka =
        AddEditorEdit(this, QStringLiteral("eSkratka"), QStringLiteral("Skratka:"), 8, 72, 8, 130, 15, true);
    eSkupina =
        AddEditorEdit(this, QStringLiteral("eSkupina"), QStringLiteral("Skupina:"), 8, 72, 34, 233, 25);
    eHodnoteny = AddEditorCheck(this, QStringLiteral("eHodnoteny"),
                                QStringLiteral("Hodnotená jazyková kombinácia:"), 8, 60, 297);
    LayOutEditor(this, 313, 119);
    bindings()
        .text("SKRATKA", QStringLiteral("Skratka"), eSkratka)
        .text("SKUPINA", QStringLiteral("Skupina"), eSkupina)
        .check("HODNOTENY", QStringLiteral("Hodnotený"), eHodnoteny);
    SetTabOrder({eSkratka, eSkupina, eHodnoteny, btnDalsi, btnZapis, btnNezapis});
}

void TfrmCJazykoveKombinaciePridaj::ClearControls()
{
    TFormEditor::ClearControls();
    // A combination typed in another window and not found starts from that text.
    if (Mode == TFormDetails::Insert)
        eSkratka->setText(Text.left(15));
}

QString TfrmCJazykoveKombinaciePridaj::captionFor(std::uint8_t mode) const
{
    return mode == TFormDetails::Insert ? QStringLiteral("Pridanie jazykovej kombinácie")
                                        : QStringLiteral("Oprava jazykovej kombinácie");
}

RecordStatements TfrmCJazykoveKombinaciePridaj::recordStatements() const
{
    const QStringList store{QStringLiteral("UPDATE OR INSERT INTO JAZYKOVE_KOMBINACIE"),
                            QStringLiteral("(JEDIN, SKRATKA, SKUPINA, HODNOTENY)"),
                            QStringLiteral("VALUES (:JEDIN, :SKRATKA, :SKUPINA, :HODNOTENY)"),
                            QStringLiteral("MATCHING (JEDIN)")};
    return {{QStringLiteral("SELECT FIRST 1 SKRATKA, SKUPINA, HODNOTENY"),
             QStringLiteral("FROM JAZYKOVE_KOMBINACIE WHERE JEDIN=:JEDIN")},
            store,
            store};
}
