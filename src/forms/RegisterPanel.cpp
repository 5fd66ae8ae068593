#include "forms/RegisterPanel.h"

#include "controls/DbGridQDL.h"
#include "fb/Query.h"
#include "fb/Transaction.h"
#include "forms/FormUni.h"
#include "forms/FormViewer.h"
#include "framework/DbOperation.h"
#include "framework/AppContext.h"
#include "framework/Messages.h"
#include "framework/Session.h"
#include "framework/SlotGuard.h"
#include "framework/TextHelpers.h"
#include "framework/TransactionHelpers.h"
#include "framework/UiHelpers.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QStatusBar>
#include <QToolBar>
#include <QVBoxLayout>

#include <exception>

namespace {

const QString kJedin = QStringLiteral("JEDIN");

}  // namespace

// --- the query ------------------------------------------------------------------

RegisterRefresh::RegisterRefresh(TDbGridQDL* grid, QStringList selectList, QString mainTable)
    : m_grid(grid), m_selectList(std::move(selectList)), m_mainTable(std::move(mainTable)),
      m_transaction(NewTransaction(AppContext::of(grid).connection(), true, true)), m_query(NewQuery(*m_transaction))
{
}

RegisterRefresh::~RegisterRefresh() = default;

QString RegisterRefresh::markedCondition(QVariantMap& params)
{
    if (!btnOznacene || !btnOznacene->isChecked())
        return {};
    if (m_grid->CheckedCount() == 0) {
        // Released without a notice and without a nested refresh.
        if (!releaseMarkedOnlyInFocus || m_grid->hasFocus()) {
            btnOznacene->setChecked(false);
            MarkedOnlyAction(true);
        }
        return {};
    }
    return m_grid->CheckedFilter(QStringLiteral("a."), QString(), &params);
}

QString RegisterRefresh::orderBy()
{
    if (m_grid->ActiveTitleIndex() != 0)
        return m_grid->OrderByClause(direction);
    return QStringLiteral("a.jedin") + direction;
}

QStringList RegisterRefresh::BuildSql(QVariantMap* params)
{
    QVariantMap values;
    const QString marked = markedCondition(values);
    QStringList sql;
    if (statement) {
        sql = statement(marked, orderBy(), values);
    } else {
        sql = m_selectList;
        sql << QStringLiteral("from ") + m_mainTable + QStringLiteral(" a") << QStringLiteral("where 1=1");
        if (!marked.isEmpty())
            sql << QStringLiteral("and ") + marked;
        if (filters && pnlFilter && !pnlFilter->isHidden())
            filters(sql, values);
        sql << QStringLiteral("order by") << orderBy();
    }
    if (params)
        *params = values;
    return sql;
}

bool RegisterRefresh::Refresh()
{
    QVariant remembered;
    if (m_grid->isOpen() && !m_grid->isEmpty())
        remembered = m_grid->fieldValue(kJedin);
    return RunInKeptTransaction(AppContext::of(m_grid), *m_transaction, [&] {
        // The list only reads and its transaction stays open while it is
        // shown, often all day. It starts read-only as it was made: a
        // read-write one would pin the server's oldest active transaction
        // and stop garbage collection for every workstation until the window
        // closes (jobs written meanwhile leave their old versions behind, and
        // every scan of them gets slower).
        if (!m_transaction->isActive())
            m_transaction->start();
        QVariantMap params;
        m_query->setSql(BuildSql(&params));
        m_query->setParams(params);
        m_grid->OpenQuery(*m_query);
        if (afterOpen)
            afterOpen();
        if (remembered.isValid())
            m_grid->Locate(kJedin, remembered);
    }) == TransactionOutcome::Committed;
}

void RegisterRefresh::MarkedOnlyAction(bool byWindow)
{
    if (!btnOznacene)
        return;
    UpdateMarkedOnlyButton(m_grid, btnOznacene);
    if (!byWindow)
        m_grid->DisplayGrid();
}

void RegisterRefresh::ToggleDirection()
{
    const bool showsAscending = direction.isEmpty() || direction == QStringLiteral(" ASC");
    direction = showsAscending ? QStringLiteral(" DESC") : QStringLiteral(" ASC");
    if (btnSmer)
        SetActionImage(btnSmer, showsAscending ? 6 : 5);
    m_grid->DisplayGrid();
}

void RegisterRefresh::watchPanel()
{
    if (!pnlFilter || m_panelWatch)
        return;
    m_panelWatch = std::make_unique<QObject>();
    QObject::connect(qApp, &QApplication::focusChanged, m_panelWatch.get(), [this](QWidget* from, QWidget* to) {
        const auto inside = [this](QWidget* w) { return w && (w == pnlFilter || pnlFilter->isAncestorOf(w)); };
        // Only a move to another control of this window leaves the panel: a
        // dialog opened from the panel, another program or the focus going
        // nowhere come back to it.
        if (inside(from) && to && !inside(to) && to->window() == pnlFilter->window() && !pnlFilter->isHidden())
            runReportingUnexpected([this] { m_grid->DisplayGrid(); });
    });
}

void RegisterRefresh::SetFilterPanel(bool down)
{
    watchPanel();
    if (btnFilter)
        SetActionImage(btnFilter, down ? 18 : 17);
    if (pnlFilter) {
        if (down) {
            pnlFilter->show();
            if (pnlFilter->window()->isVisible())
                for (QWidget* w : pnlFilter->findChildren<QWidget*>())
                    if (w->isEnabled() && (w->focusPolicy() & Qt::TabFocus)) {
                        w->setFocus();
                        break;
                    }
        } else {
            m_grid->setFocus();
            pnlFilter->hide();
        }
    }
    m_grid->DisplayGrid();
}

// --- deleting -----------------------------------------------------------------

namespace {

// Whether the current record can be named in a delete statement.
bool currentKeyReadable(TDbGridQDL* grid)
{
    if (grid->KeyFieldType() == gktInteger)
        return grid->gridModel()->intKeyOfRow(grid->currentRow()).has_value();
    return !grid->gridModel()->keyOfRow(grid->currentRow()).isNull();
}

}  // namespace

bool DeleteRecords(TDbGridQDL* grid, const QString& table, const QString& extra, const DeleteWrap& wrap)
{
    const int remembered = grid->currentRow();
    grid->SetOznacNaCerveno(true);
    bool deleted = false;
    std::exception_ptr failure;
    try {
        const bool marked = grid->CheckedCount() > 0;
        if (!grid->isEmpty() && (marked || currentKeyReadable(grid))) {
            const QString question = marked ? QStringLiteral("Naozaj vymazať všetky označené záznamy?")
                                            : QStringLiteral("Naozaj vymazať označený záznam?");
            if (RedMessageDlg(question, msg::Confirmation, {msg::Yes, msg::No}, 0, msg::Yes) == msg::Yes) {
                // The statement is built first: beyond 500 marks it fills
                // TEMP_SPRACUJ (committed), which the delete must see.
                AppContext& context = AppContext::of(grid);
                fb::Transaction transaction(context.connection(), TransactionParams(false, false));
                RunInKeptTransaction(context, transaction, [&] {
                    QVariantMap params;
                    const QString sql = DeleteStatement(grid, table, extra, &params);
                    if (sql.isEmpty())
                        return;
                    transaction.start();
                    CheckSessionUser(context, transaction);
                    const auto runDelete = [&] {
                        fb::Query query(transaction);
                        query.setSql(sql);
                        query.setParams(params);
                        query.execute();
                    };
                    if (wrap)
                        wrap(transaction, runDelete);
                    else
                        runDelete();
                    transaction.commit();
                    deleted = true;
                });
                if (deleted && marked)
                    grid->ClearChecked();
            }
        }
    } catch (...) {
        failure = std::current_exception();
    }
    grid->SetOznacNaCerveno(false);
    grid->DisplayGrid();
    if (!grid->isEmpty() && remembered >= 0)
        grid->setCurrentRow(std::min(remembered, grid->gridModel()->rowCount() - 1));
    if (failure)
        std::rethrow_exception(failure);
    return deleted;
}

// --- the panel ------------------------------------------------------------------

RegisterPanel::RegisterPanel(TFormUni* window, const Setup& setup, QWidget* parent)
    : QWidget(parent), m_window(window), m_okOnF12(setup.okOnF12)
{
    // The toolbar's buttons are this panel's members tb, btnPridaj, ...
    static_cast<ListToolbar&>(*this) = BuildListToolbar(this, setup.buttons);
    build(setup);
    // Else the window places it (over the tabs of its panels).
    if (setup.toolbarOnTop)
        m_layout->insertWidget(0, tb);
    connectButtons();
}

RegisterPanel::RegisterPanel(RegisterPanel& first, const Setup& setup, QWidget* parent)
    : QWidget(parent), m_window(first.m_window), m_first(&first)
{
    static_cast<ListToolbar&>(*this) = first.toolbar();
    build(setup);
    first.m_further.push_back(this);
}

RegisterPanel::~RegisterPanel() = default;

void RegisterPanel::build(const Setup& setup)
{
    grid = new TDbGridQDL(this);
    grid->setObjectName(setup.gridName);
    grid->Title = setup.title;
    grid->SetColumns(setup.columns);
    grid->SetActiveTitleIndex(setup.activeTitle);

    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    m_layout->addWidget(grid, 1);

    m_refresh = std::make_unique<RegisterRefresh>(grid, setup.selectList, setup.table);
    m_refresh->btnOznacene = btnOznacene;
    m_refresh->btnSmer = btnSmer;
    m_refresh->btnFilter = btnFilter;

    // The grid's own events (title clicks, column moves) re-query too; an
    // error there must not leave the event handler.
    grid->OnDisplayGrid = [this] {
        if (beforeRefresh && !beforeRefresh())
            return;
        runReportingUnexpected([this] { m_refresh->Refresh(); });
        notify();
    };
    grid->OnCheckRow = [this] { notifyMarks(); };
    grid->OnKeyDown = [this](QKeyEvent* e) { return GridKey(e); };
    connect(grid, &QAbstractItemView::doubleClicked, this, guarded([this] {
                if (m_window->Mode == TFormDetails::Select)
                    m_first->Choose();
                else if (btnOprav && btnOprav->isEnabled())
                    btnOprav->trigger();
            }));
}

void RegisterPanel::connectButtons()
{
    const auto on = [this](QAction* action, auto body) {
        if (action)
            connect(action, &QAction::triggered, this, guarded(std::move(body)));
    };
    on(btnPridaj, [this] { shown().Add(); });
    on(btnKopia, [this] { shown().Copy(); });
    on(btnOprav, [this] { shown().Edit(); });
    on(btnVymaz, [this] {
        RegisterPanel& p = shown();
        p.deleteAction ? p.deleteAction() : p.Delete();
    });
    on(btnTlac, [this] {
        if (print)
            print();
    });
    on(btnFilterZrus, [this] {
        if (clearFilter)
            clearFilter();
        shown().Refresh();
    });
    on(btnSmer, [this] { ToggleDirection(); });
    on(btnFilter, [this](bool down) { shown().refresh().SetFilterPanel(down); });
    on(btnOznacene, [this] { MarkedOnly(); });
    // The find works in the grid the user sees.
    on(btnHladaj, [this] { shown().grid->FindInColumn(); });
    on(btnOznac, [this] {
        grid->CheckAll();
        notifyMarks();
    });
    on(btnOdznac, [this] {
        grid->UncheckAll();
        notifyMarks();
    });
    on(btnRefresh, [this] { shown().Refresh(); });
}

RegisterPanel& RegisterPanel::shown()
{
    RegisterPanel& first = *m_first;
    return first.shownPanel ? *first.shownPanel() : first;
}

void RegisterPanel::notify()
{
    if (afterRefresh)
        afterRefresh();
}

void RegisterPanel::notifyMarks()
{
    if (marksChanged)
        marksChanged();
}

void RegisterPanel::SetEditor(EditorRun run)
{
    m_makeEditor = [run = std::move(run)] { return run; };
}

void RegisterPanel::SetFilterPanel(QWidget* panel, bool alwaysShown)
{
    filterPanel = panel;
    m_layout->insertWidget(m_layout->indexOf(grid), panel);
    m_refresh->pnlFilter = panel;
    if (alwaysShown)
        m_refresh->watchPanel();
    else
        panel->hide();
}

QStatusBar* RegisterPanel::AddStatusBar(const QString& name)
{
    statusBar = new QStatusBar(this);
    statusBar->setObjectName(name);
    statusBar->setSizeGripEnabled(false);
    m_layout->addWidget(statusBar);
    return statusBar;
}

QAction* RegisterPanel::AddButton(const QString& name, int image, int key)
{
    QAction* action = AddToolbarButton(tb, name, image);
    if (key)
        m_buttonKeys.emplace_back(action, key);
    return action;
}

// --- actions --------------------------------------------------------------------

bool RegisterPanel::editorParent(QVariant& parent) const
{
    if (!master) {
        parent = m_window->Parent;
        return true;
    }
    // The records of this list belong to the master's current one.
    parent = master->currentKey();
    return IsSetValue(parent);
}

void RegisterPanel::Add()
{
    QVariant parent;
    if (!m_makeEditor || !editorParent(parent))
        return;
    const EditorRun run = m_makeEditor();
    AddRecords(*m_window, grid, run, [&](TFormDetails& d) {
        d.Parent = parent;
        if (beforeEditor)
            beforeEditor(d);
    });
}

void RegisterPanel::editLoop(std::uint8_t mode)
{
    QVariant parent;
    if (!m_makeEditor || !grid->isOpen() || grid->isEmpty() || !editorParent(parent))
        return;
    const EditorRun run = m_makeEditor();
    EditRecords(*m_window, grid, run, [&](TFormDetails& d) {
        d.Mode = mode;
        d.Parent = parent;
        if (beforeEditor)
            beforeEditor(d);
    });
}

void RegisterPanel::Edit()
{
    editLoop(TFormDetails::Edit);
}

void RegisterPanel::Copy()
{
    editLoop(TFormDetails::Copy);
}

bool RegisterPanel::Delete()
{
    const bool deleted = DeleteRecords(grid, m_refresh->mainTable(), {}, deleteWrap);
    if (deleted && btnOznacene && btnOznacene->isChecked()) {
        btnOznacene->setChecked(false);
        UpdateMarkedOnlyButton(m_first->grid, btnOznacene);
        Refresh();
    }
    notify();
    return deleted;
}

void RegisterPanel::Choose()
{
    if (m_first != this) {
        m_first->Choose();
        return;
    }
    if (grid->isOpen() && !grid->isEmpty())
        m_window->done(TFormDetails::ResultOk);
}

void RegisterPanel::MarkedOnly()
{
    RegisterPanel& first = *m_first;
    if (!first.btnOznacene)
        return;
    UpdateMarkedOnlyButton(first.grid, first.btnOznacene);
    first.shown().Refresh();
}

void RegisterPanel::ToggleDirection()
{
    RegisterPanel& first = *m_first;
    RegisterPanel& on = first.shown();
    on.m_refresh->ToggleDirection();
    // One direction for every list of the window.
    for (RegisterPanel* p : first.m_further)
        p->m_refresh->direction = on.m_refresh->direction;
    first.m_refresh->direction = on.m_refresh->direction;
}

void RegisterPanel::Refresh()
{
    grid->DisplayGrid();
}

QVariant RegisterPanel::currentKey() const
{
    return grid->isOpen() && !grid->isEmpty() ? grid->fieldValue(kJedin) : QVariant();
}

// --- keys ---------------------------------------------------------------------

bool RegisterPanel::WindowKey(QKeyEvent* e)
{
    if (ShiftCtrlAlt(e) != Qt::NoModifier)
        return false;
    if (e->key() == Qt::Key_Escape) {
        m_window->done(TFormDetails::ResultCancel);
        return true;
    }
    if (e->key() == Qt::Key_F12 && m_first->m_okOnF12) {
        m_window->done(TFormDetails::ResultOk);
        return true;
    }
    return false;
}

bool RegisterPanel::GridKey(QKeyEvent* e)
{
    if (extraKeys && extraKeys(e))
        return true;
    if (ShiftCtrlAlt(e) == Qt::NoModifier) {
        if (m_window->Mode == TFormDetails::Select && isEnterKey(e)) {
            Choose();
            return true;
        }
        for (const auto& [action, key] : m_first->m_buttonKeys)
            if (e->key() == key && action->isVisible() && action->isEnabled()) {
                action->trigger();
                return true;
            }
    }
    return HandleListToolbarKey(*this, e);
}
