#pragma once

#include "controls/ListToolbar.h"
#include "controls/QDLColumn.h"
#include "forms/FormEditor.h"

#include <QStringList>
#include <QVariantMap>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class QAction;
class QKeyEvent;
class QStatusBar;
class QVBoxLayout;
class TDbGridQDL;
namespace fb {
class Query;
class Transaction;
}  // namespace fb

// The query of a register's grid: the window gives its grid, select list, main
// table and filter lines and sets Refresh() as the grid's OnDisplayGrid. The
// read-only query stays open between refreshes.
//
// The statement, one piece a line: the select list, "from <table> a",
// "where 1=1", the marked-records condition while btnOznacene is down, the
// filter lines while the filter panel is shown, "order by" and the grid's
// ORDER BY list (or "a.jedin" when no column is active) in `direction`.
class RegisterRefresh {
public:
    RegisterRefresh(TDbGridQDL* grid, QStringList selectList, QString mainTable);
    ~RegisterRefresh();

    QAction* btnOznacene = nullptr;  // show marked records only
    QAction* btnSmer = nullptr;      // sort direction
    QAction* btnFilter = nullptr;    // filter panel
    QWidget* pnlFilter = nullptr;
    QString direction;               // "", " DESC" or " ASC"
    // The filter lines ("AND UPPERQDL2(A.MENO) CONTAINING :MENO") and their values,
    // used while the filter panel is shown.
    std::function<void(QStringList& lines, QVariantMap& params)> filters;
    // A register with a statement of its own builds it here from the
    // marked-records condition ("" when there is none) and the ORDER BY text;
    // the standard statement and `filters` are not used then.
    std::function<QStringList(const QString& marked, const QString& orderBy, QVariantMap& params)> statement;
    // Runs once the query is open, before the record held before is located
    // (the translation register sums its prices and stands on the last row).
    std::function<void()> afterOpen;
    // With no marks while btnOznacene is down the view is released silently;
    // set, only while the grid has the focus (a grid on a tab the user is not
    // working in just adds no condition).
    bool releaseMarkedOnlyInFocus = false;

    const QString& mainTable() const { return m_mainTable; }

    QStringList BuildSql(QVariantMap* params = nullptr);
    // Re-queries and returns to the record held before. A database error is
    // rolled back and reported (one the error translation does not know is
    // raised again); false then.
    bool Refresh();
    // btnOznacene's action; a refresh follows unless the window itself ran it.
    void MarkedOnlyAction(bool byWindow = false);
    void ToggleDirection();
    // btnFilter's action. While the panel is shown, leaving it for another
    // control of the same window refreshes (not the focus going to another
    // window, or nowhere).
    void SetFilterPanel(bool down);

    fb::Transaction& transaction() { return *m_transaction; }

    // Starts watching the filter panel: leaving it for another control of the
    // same window refreshes. SetFilterPanel starts it; a window whose panel is
    // always shown calls it once.
    void watchPanel();

private:
    QString markedCondition(QVariantMap& params);
    QString orderBy();

    TDbGridQDL* m_grid;
    QStringList m_selectList;
    QString m_mainTable;
    std::unique_ptr<fb::Transaction> m_transaction;
    std::unique_ptr<fb::Query> m_query;
    std::unique_ptr<QObject> m_panelWatch;  // ends the focus watch with this object
};

// A window that must check what a delete leaves behind runs the delete itself
// (`runDelete`) inside the delete's transaction and refuses by throwing: the
// transaction is then rolled back and the exception goes on to the window.
using DeleteWrap = std::function<void(fb::Transaction& transaction, const std::function<void()>& runDelete)>;
// Asks, deletes in one statement, drops the marks only after a successful
// delete, re-queries and returns to the row held before. True only when a
// delete ran and committed.
bool DeleteRecords(TDbGridQDL* grid, const QString& table, const QString& extra = {}, const DeleteWrap& wrap = {});

// One list of records: the grid, its query, the standard toolbar with its keys
// and the add / copy / edit / delete loops. A window names the table, select
// list and columns and hooks in what is its own: a statement, a filter panel,
// extra buttons and keys, a status bar, what follows a refresh.
//
// The first panel of a window builds the toolbar and serves its buttons
// (`Setup::buttons`). A further panel (the address book's second tab) shares
// that toolbar: the buttons and keys act on the panel shown (`shownPanel`),
// while marking all, unmarking all and the marked-only test stay with the
// first panel's grid, and the sort direction is one for all of them.
//
//   keys      in the grid, without Shift, Ctrl or Alt: the buttons' keys (only
//             while the button is enabled), a window's extra keys first; in
//             select mode Enter and a double click choose (close with OK when
//             the first panel's list has records), otherwise they edit
//   add       the editor in insert mode under the window's Parent, again after
//             "saved and next"; the list stands on the saved record
//   edit      the current row, then the next one after "saved and next"
//   copy      as edit, with the editor in copy mode
//   delete    the current or the marked records of the main table; after a
//             delete the marked-only view is released and the list shown again
class RegisterPanel : public QWidget, public ListToolbar {
    Q_OBJECT
public:
    struct Setup {
        QString table;           // the main table, alias "a" in the statement
        QStringList selectList;  // "select a.jedin, a.skratka"
        std::vector<TQDLColumn> columns;
        QString title;           // the grid's printout heading (a code list's caption)
        ListButtons buttons;     // the toolbar this panel builds
        int activeTitle = 1;     // the column ordered first (0: none, by a.jedin)
        QString gridName = QStringLiteral("gr1");
        bool toolbarOnTop = true;  // lay the toolbar out at the panel's top
        bool okOnF12 = false;    // F12 closes the window with OK (the code lists)
    };
    using EditorRun = std::function<void(TFormDetails&)>;

    RegisterPanel(TFormUni* window, const Setup& setup, QWidget* parent = nullptr);
    // A further panel served by `first`'s toolbar.
    RegisterPanel(RegisterPanel& first, const Setup& setup, QWidget* parent = nullptr);
    ~RegisterPanel() override;

    TDbGridQDL* grid = nullptr;
    QWidget* filterPanel = nullptr;  // the window's, once set
    QStatusBar* statusBar = nullptr;

    RegisterRefresh& refresh() const { return *m_refresh; }
    const ListToolbar& toolbar() const { return *this; }
    RegisterPanel& first() { return *m_first; }

    // --- hooks ---------------------------------------------------------------
    // The editor of the add, copy and edit loops.
    template <class Editor>
    void SetEditor();
    void SetEditor(EditorRun run);
    // One editor made for a whole loop (the job editor keeps values from one
    // job for the next); `make` gives the run for that loop.
    void SetEditorLoop(std::function<EditorRun()> make) { m_makeEditor = std::move(make); }
    // Further parameters of the editor's call record before each run.
    std::function<void(TFormDetails&)> beforeEditor;
    // Before each refresh; false: no query now (the window is not ready).
    std::function<bool()> beforeRefresh;
    // After each refresh and delete (status lines).
    std::function<void()> afterRefresh;
    // After the marks changed, one call a record (mark all: one a row).
    std::function<void()> marksChanged;
    // The window's own keys in the grid, before the standard ones.
    std::function<bool(QKeyEvent*)> extraKeys;
    // Runs the delete inside its transaction (DeleteRecords).
    DeleteWrap deleteWrap;
    // btnVymaz and its keys, when the window wraps Delete() (it may call it).
    std::function<bool()> deleteAction;
    // btnTlac; btnFilterZrus empties the filter (a refresh follows).
    std::function<void()> print, clearFilter;
    // The list whose current record this one's records belong to (the rates
    // of the current contact): it gives the editor's Parent, and without a
    // current record there nothing is added or edited.
    RegisterPanel* master = nullptr;
    // The panel the toolbar's buttons act on; this one when not set.
    std::function<RegisterPanel*()> shownPanel;

    // The filter panel above the grid. Always shown: leaving it for another
    // control of the window applies it; else btnFilter shows and hides it.
    void SetFilterPanel(QWidget* panel, bool alwaysShown);
    // A status bar below the grid, without size grip.
    QStatusBar* AddStatusBar(const QString& name);
    // A further toolbar button at the end; its key (no modifier) in the grid
    // runs it while it is visible and enabled.
    QAction* AddButton(const QString& name, int image, int key = 0);

    // --- actions -------------------------------------------------------------
    void Add();
    void Copy();
    void Edit();
    bool Delete();
    // Select mode: closes the window with OK when the first panel has records.
    void Choose();
    // btnOznacene's action: the test on the first panel's marks, the panel
    // shown refreshed.
    void MarkedOnly();
    void ToggleDirection();
    // Re-queries this panel's grid.
    void Refresh();
    // The JEDIN of the current row; null on an empty list.
    QVariant currentKey() const;

    // The keys of the window (its key preview): Esc closes with Cancel, F12
    // with OK where the window wants it.
    bool WindowKey(QKeyEvent* event);
    // The keys in the grid.
    bool GridKey(QKeyEvent* event);

private:
    void build(const Setup& setup);
    void connectButtons();
    RegisterPanel& shown();
    void editLoop(std::uint8_t mode);
    bool editorParent(QVariant& parent) const;
    void notify();
    void notifyMarks();

    TFormUni* m_window = nullptr;
    RegisterPanel* m_first = this;
    std::vector<RegisterPanel*> m_further;  // panels served by this one's toolbar
    QVBoxLayout* m_layout = nullptr;
    std::unique_ptr<RegisterRefresh> m_refresh;
    std::function<EditorRun()> m_makeEditor;
    std::vector<std::pair<QAction*, int>> m_buttonKeys;
    bool m_okOnF12 = false;
};

template <class Editor>
void RegisterPanel::SetEditor()
{
    SetEditor([](TFormDetails& d) { RunEditor<Editor>(d); });
}
