#include "RegisterEntry.h"

#include "SampleDatabase.h"
#include "controls/DbGridQDL.h"
#include "controls/GridModel.h"
#include "controls/IBComboBox.h"
#include "controls/IBEdit.h"
#include "controls/QDLBtn.h"
#include "fb/Query.h"
#include "framework/AppContext.h"
#include "framework/DbOperation.h"
#include "register/fEPrekladyUhrady.h"

#include <algorithm>

RegisterEntry::RegisterEntry(SampleDatabase& database) : db(database)
{
    RunInTransaction(*AppContext::application(), [](fb::Transaction& t) {
        fb::Query q(t);
        q.setSql(QStringLiteral("update preklady set pre_faktura=null where pre_faktura is not null"));
        q.execute();
    });
    window.eOdoslanie->FindIt(0);
    refresh();
}

int RegisterEntry::listed() const
{
    return window.gr1->gridModel()->rowCount();
}

void RegisterEntry::mark(int rows)
{
    GridModel* model = window.gr1->gridModel();
    for (int row = 0, n = std::min(rows, listed()); row < n; ++row)
        model->setRowChecked(row, true);
}

void RegisterEntry::refresh()
{
    window.gr1->DisplayGrid();
}

void RegisterEntry::clearMarks()
{
    window.gr1->ClearChecked();
}

QList<int> RegisterEntry::keys(int rows) const
{
    QList<int> k;
    for (int row = 0, n = std::min(rows, listed()); row < n; ++row)
        k << window.gr1->gridModel()->keyOfRow(row).toInt();
    return k;
}

int PayTranslators(const QString& text)
{
    TfrmEPrekladyUhrady d;
    d.ClearControls();
    d.eAdresarTyp->FindIt(1);
    d.eFaktura->setText(text);
    d.btnZapis->click();
    return d.result();
}

bool RunPaymentEntry(RegisterEntry& reg, const QString& text)
{
    return RunUhrady(reg.window.gr1, [&text] { return PayTranslators(text); });
}
