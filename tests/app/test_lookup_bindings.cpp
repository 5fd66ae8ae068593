// The customer look-up is one binding: the register's filter, the job editor
// and the report dialog find and refuse the same names the same way.
#include "TestDatabase.h"
#include "support/DialogTranscript.h"
#include "support/TestContext.h"
#include "support/Typing.h"

#include "controls/IBComboBox.h"
#include "register/fEPreklady.h"
#include "register/fEPrekladyPridaj.h"
#include "reports/fEPrekladyTlacZoznam.h"

#include <QApplication>
#include <QLineEdit>
#include <QMetaObject>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

#include <gtest/gtest.h>

namespace {

class LookupBindings : public ::testing::Test {
protected:
    LookupBindings()
    {
        db.exec({"insert into ADRESAR (JEDIN, TYP, MENO) values (11, 0, 'Novák Peter')",
                 "insert into ADRESAR (JEDIN, TYP, MENO) values (12, 1, 'Nováková Jana')",
                 "insert into ADRESAR (JEDIN, TYP, MENO) values (13, 0, 'Ďurčeková Ľubica')"});
        UseTestConnection(&db.connection());
    }
    ~LookupBindings() override { UseTestConnection(nullptr); }

    TestDatabase db{TestDatabase::Migrated};
};

struct Opened {
    std::unique_ptr<QWidget> window;
    TIBComboBox* customer;
};

}  // namespace

TEST_F(LookupBindings, TheCustomerLookupBehavesTheSameInEveryWindow)
{
    const std::function<Opened()> windows[] = {
        [] {
            auto w = std::make_unique<TfrmEPreklady>();
            TIBComboBox* c = w->eObjednavatel;
            return Opened{std::move(w), c};
        },
        [] {
            auto w = std::make_unique<TfrmEPrekladyPridaj>();
            TIBComboBox* c = w->eDBObjednavatel;
            return Opened{std::move(w), c};
        },
        [] {
            auto w = std::make_unique<TfrmEPrekladyTlacZoznam>();
            TIBComboBox* c = w->eAdresar;
            return Opened{std::move(w), c};
        },
    };
    struct Case {
        QString typed;
        QVariant key;   // the customer found; invalid: none
        QString shown;  // after leaving
        int message;    // 1019: refused; 0: found
    };
    const Case cases[] = {
        {"novak p", 11, "Novák Peter", 0},
        {"durcek", 13, "Ďurčeková Ľubica", 0},
        {"novakova", {}, "novakova", 1019},  // a translator, not a customer
    };
    for (const auto& open : windows) {
        for (const Case& c : cases) {
            Opened o = open();
            SCOPED_TRACE(o.window->metaObject()->className() + (": " + c.typed.toStdString()));
            DialogTranscript transcript;
            o.window->show();
            QApplication::setActiveWindow(o.window.get());
            ASSERT_TRUE(QTest::qWaitForWindowActive(o.window.get()));
            focusOn(o.customer);
            typeText(o.customer, c.typed);
            // the pause in typing is over
            if (o.customer->searchTimer()->isActive())
                QMetaObject::invokeMethod(o.customer->searchTimer(), "timeout", Qt::DirectConnection);
            QTest::keyClick(o.customer, Qt::Key_Tab);
            EXPECT_EQ(o.customer->SKeyValue(), c.key);
            EXPECT_EQ(o.customer->currentText(), c.shown);
            EXPECT_EQ(QApplication::focusWidget() == o.customer, c.message != 0)
                << "a refused name keeps the focus";
            // What a window does with the chosen customer is its own (the
            // editor asks for the language combination of the rate).
            int refusals = 0;
            for (const auto& dialog : transcript.requests())
                refusals += dialog.text.startsWith(QStringLiteral("Hlásenie #1019")) ? 1 : 0;
            EXPECT_EQ(refusals, c.message == 1019 ? 1 : 0);
            o.window->hide();
        }
    }
}
