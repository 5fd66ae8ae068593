// One register panel under every list window: the same delete, copy loop and
// select-mode choice in a code list, on both tabs of the address book and in
// the translation register.
#include "TestDatabase.h"
#include "codelists/fCAdresar.h"
#include "codelists/fCMerneJednotky.h"
#include "controls/DbGridQDL.h"
#include "controls/ToolbarImages.h"
#include "forms/RegisterPanel.h"
#include "support/TestContext.h"
#include "framework/TextHelpers.h"
#include "register/fEPreklady.h"
#include "support/DialogTranscript.h"
#include "support/TempSettings.h"

#include <QAction>
#include <QApplication>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>

namespace {

// A window opened on three records of `table`, and the panel they are in.
struct Opened {
    std::unique_ptr<TFormViewer> window;
    RegisterPanel* panel = nullptr;
};

struct Case {
    const char* name;
    const char* table;
    QList<int> keys;  // the records listed, in the list's order
    QVariant parent;  // the Parent the editor gets
    std::function<Opened()> open;
};

class RegisterPanels : public ::testing::Test {
protected:
    RegisterPanels()
    {
        UseTestConnection(&db.connection());
        db.exec({"delete from merne_jednotky",
                 "insert into merne_jednotky (jedin, skratka) values (1, 'ZZ')",
                 "insert into merne_jednotky (jedin, skratka) values (11, 'A1')",
                 "insert into merne_jednotky (jedin, skratka) values (12, 'B1')",
                 "insert into merne_jednotky (jedin, skratka) values (13, 'C1')",
                 "insert into jazykove_kombinacie (jedin, skratka) values (1, 'EN-SK')",
                 "insert into jazykove_kombinacie (jedin, skratka) values (2, 'DE-SK')",
                 "insert into jazykove_kombinacie (jedin, skratka) values (3, 'FR-SK')",
                 // Customers without jobs; the jobs' customer and translator
                 // is kept among the translators.
                 "insert into adresar (jedin, typ, meno) values (21, 0, 'Alfa')",
                 "insert into adresar (jedin, typ, meno) values (22, 0, 'Beta')",
                 "insert into adresar (jedin, typ, meno) values (23, 0, 'Gama')",
                 "insert into adresar (jedin, typ, meno) values (29, 1, 'Prekladateľ')"});
        for (int combination : {1, 2, 3})
            db.exec({QStringLiteral("insert into kombinacie (jedin, adresar, jazykova_kombinacia, cena, mena, mj) "
                                    "values (%1, 21, %2, 10, 'EUR', 1)")
                         .arg(30 + combination)
                         .arg(combination)});
        // Unsent jobs, by their deadlines in the order of their numbers.
        for (int job : {41, 42, 43})
            db.exec({QStringLiteral("insert into preklady (jedin, znacka, objednavatel, prekladatel, "
                                    "jazykova_kombinacia, termin) values (%1, 'Z%1', 29, 29, 1, '2026-05-%2')")
                         .arg(job)
                         .arg(job - 30)});
    }
    ~RegisterPanels() override { UseTestConnection(nullptr); }

    static std::vector<Case> cases()
    {
        const auto addressBook = [](bool ratesTab) {
            auto w = std::make_unique<TfrmCAdresar>();
            w->Open();
            w->gr1->Locate("JEDIN", 21);
            if (ratesTab)
                w->pc1->setCurrentWidget(w->tabKombinacie);
            RegisterPanel* panel = ratesTab ? w->rates : w->contacts;
            return Opened{std::move(w), panel};
        };
        return {
            {"code list", "merne_jednotky", {11, 12, 13, 1}, {},
             [] {
                 auto w = std::make_unique<TfrmCMerneJednotky>();
                 w->gr1->DisplayGrid();
                 RegisterPanel* panel = w->panel;
                 return Opened{std::move(w), panel};
             }},
            {"address book, contacts", "adresar", {21, 22, 23}, {}, [=] { return addressBook(false); }},
            {"address book, rates", "kombinacie", {32, 31, 33}, 21, [=] { return addressBook(true); }},
            {"translation register", "preklady", {41, 42, 43}, {},
             [] {
                 auto w = std::make_unique<TfrmEPreklady>();
                 RegisterPanel* panel = w->panel;
                 return Opened{std::move(w), panel};
             }},
        };
    }

    static QList<int> listed(TDbGridQDL* grid)
    {
        QList<int> keys;
        for (int row = 0; row < grid->CountRecords(); ++row)
            keys << grid->gridModel()->keyOfRow(row).toInt();
        return keys;
    }
    static void show(TFormViewer& w, RegisterPanel* panel)
    {
        w.show();
        QApplication::setActiveWindow(&w);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
        panel->grid->setFocus();
    }

    TempSettings settings;
    TestDatabase db{TestDatabase::Migrated};
};

}  // namespace

// Delete with two marked records under the marked-only view: one question,
// both gone, the marks dropped, the view released and the whole list again.
TEST_F(RegisterPanels, DeleteKeyDeletesTheMarkedRecordsAndReleasesTheMarkedOnlyView)
{
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.name);
        Opened o = c.open();
        show(*o.window, o.panel);
        TDbGridQDL* grid = o.panel->grid;
        ASSERT_EQ(listed(grid), c.keys);
        // The marked-only test looks at the first list (the contacts of the
        // address book): its current record is marked too.
        RegisterPanel& first = o.panel->first();
        if (&first != o.panel)
            first.grid->CheckCurrent();
        for (int key : {c.keys[1], c.keys[2]}) {
            grid->Locate("JEDIN", key);
            grid->CheckCurrent();
        }
        o.panel->btnOznacene->trigger();
        ASSERT_EQ(grid->CountRecords(), 2);

        DialogTranscript yes(msg::Yes);
        QTest::keyClick(grid, Qt::Key_Delete);
        ASSERT_EQ(yes.count(), 1) << "no notice about missing marks";
        EXPECT_EQ(yes.last().text, QStringLiteral("Naozaj vymazať všetky označené záznamy?"));
        EXPECT_EQ(db.scalar(QStringLiteral("select count(*) from %1 where jedin in (%2, %3)")
                                .arg(c.table)
                                .arg(c.keys[1])
                                .arg(c.keys[2]))
                      .toInt(),
                  0);
        EXPECT_EQ(grid->CheckedCount(), 0);
        EXPECT_FALSE(o.panel->btnOznacene->isChecked());
        EXPECT_EQ(ActionImage(o.panel->btnOznacene), 7);
        EXPECT_EQ(listed(grid), (QList<int>{c.keys[0]} + c.keys.mid(3)));
    }
}

// Copy is the edit loop with the editor in copy mode: "saved and next" goes on
// with the next row and the loop ends after the last one.
TEST_F(RegisterPanels, CopyRunsTheEditLoopInCopyMode)
{
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.name);
        Opened o = c.open();
        QList<TFormDetails> calls;
        o.panel->SetEditor([&](TFormDetails& d) {
            calls << d;
            d.Result = TFormDetails::ResultNext;
        });
        o.panel->grid->setCurrentRow(1);
        o.panel->Copy();
        ASSERT_EQ(calls.size(), c.keys.size() - 1);
        for (int i = 0; i < calls.size(); ++i) {
            EXPECT_EQ(calls[i].Mode, TFormDetails::Copy) << i;
            EXPECT_EQ(calls[i].Current.toInt(), c.keys[i + 1]) << i;
            EXPECT_EQ(IsSetValue(calls[i].Parent), c.parent.isValid()) << i;
            if (c.parent.isValid())
                EXPECT_EQ(calls[i].Parent.toInt(), c.parent.toInt()) << i;
        }
    }
}

// Select mode: Enter and a double click close the window with OK from a list
// with records; an empty list keeps the window open.
TEST_F(RegisterPanels, SelectModeChoosesOnlyFromAListWithRecords)
{
    const std::pair<const char*, std::function<void(TDbGridQDL*)>> gestures[] = {
        {"Enter", [](TDbGridQDL* grid) { QTest::keyClick(grid, Qt::Key_Return); }},
        // What the view reports for a double click on a row.
        {"double click",
         [](TDbGridQDL* grid) { emit grid->doubleClicked(grid->model()->index(grid->currentRow(), 0)); }},
    };
    for (const bool empty : {false, true}) {
        if (empty)
            db.exec({"delete from preklady", "delete from kombinacie", "delete from adresar",
                     "delete from merne_jednotky"});
        for (const Case& c : cases()) {
            // An empty contact list hides the rates tab.
            if (empty && c.parent.isValid())
                continue;
            for (const auto& [gestureName, gesture] : gestures) {
                SCOPED_TRACE(std::string(c.name) + (empty ? ", empty, " : ", ") + gestureName);
                Opened o = c.open();
                o.window->Mode = TFormDetails::Select;
                show(*o.window, o.panel);
                gesture(o.panel->grid);
                EXPECT_EQ(o.window->isVisible(), empty);
                if (!empty)
                    EXPECT_EQ(o.window->result(), TFormDetails::ResultOk);
            }
        }
    }
}

// A list stays open while the agency works, often all day: its reading
// transaction is read-only, because a read-write one pins the server's
// oldest active transaction and stops garbage collection for every
// workstation until the window closes.
TEST_F(RegisterPanels, AnOpenListHoldsNoWriteTransaction)
{
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.name);
        Opened opened = c.open();
        opened.panel->refresh().Refresh();
        EXPECT_EQ(listed(opened.panel->grid), c.keys);
        EXPECT_EQ(db.scalar("select count(*) from mon$transactions where mon$attachment_id = current_connection "
                            "and mon$read_only = 0 and mon$transaction_id <> current_transaction")
                      .toInt(),
                  0);
    }
}
