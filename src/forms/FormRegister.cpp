#include "forms/FormRegister.h"

#include "controls/DbGridQDL.h"
#include "controls/IBComboBox.h"
#include "controls/IBEdit.h"
#include "controls/QDLBtn.h"
#include "framework/SlotGuard.h"
#include "framework/TextHelpers.h"
#include "framework/UiHelpers.h"

#include <QAbstractSpinBox>
#include <QAction>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QStatusBar>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>

namespace {

const QString kJedin = QStringLiteral("JEDIN");
const QString kFilterDown = QStringLiteral("btnFilter.Down");

// The panel's own line edits (not the inner edit of a combo or spin box) that
// have a name to be remembered by.
QList<QLineEdit*> namedFilterEdits(QWidget* panel)
{
    QList<QLineEdit*> out;
    for (QLineEdit* e : panel->findChildren<QLineEdit*>()) {
        const QWidget* parent = e->parentWidget();
        if (!e->objectName().isEmpty() && !qobject_cast<const QComboBox*>(parent)
            && !qobject_cast<const QAbstractSpinBox*>(parent))
            out << e;
    }
    return out;
}

}  // namespace

FormRegister::FormRegister(const Setup& setup, QWidget* parent)
    : TFormViewer(parent)
{
    if (!setup.title.isEmpty())
        setWindowTitle(setup.title);
    RegisterPanel::Setup list = setup;
    if (!list.buttons)
        list.buttons = DefaultButtons;
    list.okOnF12 = true;
    panel = new RegisterPanel(this, list, this);
    // The toolbar's buttons are this window's members tb, btnPridaj, ...
    static_cast<ListToolbar&>(*this) = panel->toolbar();
    gr1 = panel->grid;

    pnlFilter = new QWidget(this);
    pnlFilter->setObjectName(QStringLiteral("pnlFilter"));
    new QHBoxLayout(pnlFilter);
    panel->SetFilterPanel(pnlFilter, false);
    sbStatus = panel->AddStatusBar(QStringLiteral("sbStatus"));
    m_count = new QLabel(sbStatus);
    sbStatus->addWidget(m_count);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(panel);

    panel->refresh().filters = [this](QStringList& lines, QVariantMap& params) { FilterLines(lines, params); };
    panel->afterRefresh = panel->marksChanged = [this] { showCounts(); };
    panel->beforeEditor = [this](TFormDetails& d) { BeforeEditor(d); };
    panel->print = [this] { Print(); };
    panel->clearFilter = [this] { ClearFilter(); };
    panel->deleteAction = [this] { return DeleteAction(); };
}

FormRegister::~FormRegister() = default;

// --- running ------------------------------------------------------------------

void FormRegister::loaded()
{
    // The stored column order is looked up by the window's class, known only
    // once the derived window is complete.
    if (m_loaded)
        return;
    m_loaded = true;
    gr1->Loaded();
}

void FormRegister::setVisible(bool visible)
{
    if (visible)
        loaded();
    TFormViewer::setVisible(visible);
}

void FormRegister::Prepare()
{
    loaded();
}

void FormRegister::LoadSettings()
{
    if (btnFilter) {
        const bool down = ReadSetting(kFilterDown, 0) != 0;
        btnFilter->setChecked(down);
        SetActionImage(btnFilter, down ? 18 : 17);
        pnlFilter->setVisible(down);
    }
    for (QLineEdit* e : namedFilterEdits(pnlFilter))
        e->setText(ReadSetting(e->objectName(), e->text()));
}

void FormRegister::SaveSettings()
{
    if (btnFilter)
        WriteSetting(kFilterDown, btnFilter->isChecked() ? 1 : 0);
    for (QLineEdit* e : namedFilterEdits(pnlFilter))
        WriteSetting(e->objectName(), e->text());
}

void FormRegister::SetDetails(TFormDetails& details)
{
    loaded();
    RunModal(
        details,
        [this] {
            gr1->DisplayGrid();
            if (Current.isValid())
                gr1->Locate(kJedin, Current);
        },
        [this] { return panel->currentKey(); });
}

// --- actions --------------------------------------------------------------------

void FormRegister::AddAction()
{
    panel->Add();
}

void FormRegister::EditAction()
{
    panel->Edit();
}

void FormRegister::CopyAction()
{
    panel->Copy();
}

bool FormRegister::DeleteAction()
{
    return panel->Delete();
}

TIBEdit* FormRegister::AddTextFilter(const QString& label, const QString& name, int maxLength, const QString& column,
                                     int row)
{
    if (!m_textFilterGrid) {
        m_textFilterGrid = new QGridLayout;
        m_textFilterGrid->setContentsMargins(0, 0, 0, 0);
        m_textFilterGrid->setVerticalSpacing(2);
        if (auto* line = qobject_cast<QBoxLayout*>(pnlFilter->layout())) {
            line->setContentsMargins(6, 3, 6, 3);
            line->addLayout(m_textFilterGrid);
        }
    }
    auto* caption = new QLabel(label, pnlFilter);
    auto* edit = new TIBEdit(pnlFilter);
    edit->setObjectName(name);
    edit->setMaxLength(maxLength);
    // Wide enough for a usual text, within reason.
    const int chars = std::clamp(maxLength, 3, 16);
    edit->setFixedWidth(edit->fontMetrics().averageCharWidth() * chars + 12);
    caption->setBuddy(edit);
    int column0 = 0;
    while (m_textFilterGrid->itemAtPosition(row, column0))
        column0 += 2;
    m_textFilterGrid->addWidget(caption, row, column0);
    m_textFilterGrid->addWidget(edit, row, column0 + 1, Qt::AlignLeft);
    m_textFilters.emplace_back(edit, column);
    return edit;
}

TQDLBtn* FormRegister::AddRefreshFilterButton()
{
    auto* button = new TQDLBtn(QStringLiteral("Obnov"), pnlFilter);
    button->setObjectName(QStringLiteral("btnRefreshFilter"));
    QFont bold = button->font();
    bold.setBold(true);
    button->setFont(bold);
    button->setAutoDefault(false);
    if (auto* row = qobject_cast<QHBoxLayout*>(pnlFilter->layout()))
        row->addStretch();
    pnlFilter->layout()->addWidget(button);
    connect(button, &QPushButton::clicked, this, [this] { gr1->setFocus(); });
    return button;
}

void FormRegister::FilterLines(QStringList& lines, QVariantMap& params)
{
    for (const auto& [edit, column] : m_textFilters) {
        if (IsBlank(edit->text(), true))
            continue;
        lines << QStringLiteral("AND UPPERQDL2(A.%1) CONTAINING :%1").arg(column);
        params.insert(column, ToPlainUpper(edit->text()));
    }
}

void FormRegister::ClearFilter()
{
    for (QWidget* w : pnlFilter->findChildren<QWidget*>()) {
        if (auto* combo = qobject_cast<TIBComboBox*>(w))
            combo->Clear();
        else if (auto* edit = qobject_cast<QLineEdit*>(w); edit && namedFilterEdits(pnlFilter).contains(edit))
            edit->clear();
    }
}

// --- keys ---------------------------------------------------------------------

bool FormRegister::keyPreview(QKeyEvent* e)
{
    return panel->WindowKey(e);
}

// --- status -------------------------------------------------------------------

QString FormRegister::statusText() const
{
    return QStringLiteral("Záznamov: %1   Označených: %2").arg(gr1->CountRecords()).arg(gr1->CheckedCount());
}

void FormRegister::showCounts()
{
    m_count->setText(statusText());
}
