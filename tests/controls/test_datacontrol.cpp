// The behaviour every data control shares: state colours, the exit
// check that keeps the focus, the cancel button, the red of a shown message,
// CheckControls.
#include "ControlsTestWindow.h"
#include "controls/DataControl.h"
#include "controls/IBEdit.h"
#include "framework/Messages.h"
#include "support/DialogTranscript.h"
#include "support/Modal.h"
#include "support/QtPrinters.h"

#include <QLabel>
#include <QSignalSpy>

namespace {

QColor background(QWidget* w)
{
    return w->palette().color(QPalette::Active, QPalette::Base);
}

}  // namespace

TEST(DataControl, StateColoursFollowRequiredReadOnlyAndFocus)
{
    ControlsTestWindow win;
    auto* e = win.add<TIBEdit>("eMeno");
    win.open();
    EXPECT_EQ(background(e), DataControl::windowColour());
    e->setRequired(true);
    EXPECT_EQ(background(e), QColor(255, 255, 0));
    ControlsTestWindow::focus(e);
    EXPECT_EQ(background(e), QColor(0, 217, 255));
    e->setRequired(false);
    EXPECT_EQ(background(e), QColor(0, 255, 255));
    e->setReadOnly(true);
    EXPECT_EQ(background(e), DataControl::buttonFaceColour());
    EXPECT_TRUE(e->isReadOnly());
    EXPECT_FALSE(e->focusPolicy() & Qt::TabFocus);
    e->setReadOnly(false);
    EXPECT_TRUE(e->focusPolicy() & Qt::TabFocus);
    EXPECT_EQ(background(e), QColor(0, 255, 255));
    ControlsTestWindow::focus(win.other);
    EXPECT_EQ(background(e), DataControl::windowColour());
}

TEST(DataControl, CourierTen)
{
    TIBEdit e;
    EXPECT_EQ(e.font().pointSize(), 10);
    EXPECT_EQ(e.font().family(), QStringLiteral("Courier"));
    EXPECT_EQ(e.height(), 21);
}

TEST(DataControl, RequiredBlankIsRedWhileMessageShownAndKeepsFocus)
{
    ControlsTestWindow win;
    auto* e = win.add<TIBEdit>("eMeno");
    win.open();
    e->setRequired(true);
    QSignalSpy exits(e, &TIBEdit::OnExit);
    ControlsTestWindow::focus(e);

    QColor during, textDuring;
    DialogTranscript transcript;
    setDialogResponder([&](const DialogRequest& r) {
        during = background(e);
        textDuring = e->palette().color(QPalette::Active, QPalette::Text);
        EXPECT_TRUE(r.text.startsWith(QStringLiteral("Hlásenie #1001\r\n\r\nPovinný údaj.")));
        return msg::OK;
    });
    QTest::keyClick(e, Qt::Key_Tab);
    setDialogResponder({});
    EXPECT_EQ(during, QColor(255, 0, 0));
    EXPECT_EQ(textDuring, QColor(255, 255, 255));
    EXPECT_EQ(QApplication::focusWidget(), e);
    EXPECT_TRUE(e->stayInControl());
    EXPECT_EQ(background(e), QColor(0, 217, 255));  // focused + required again
    EXPECT_EQ(exits.count(), 0);
}

// The real message window, answered with Enter, whether Tab left the control
// or the window's save checked it while another widget had the focus: the
// closing message handed the keyboard to the widget Tab was moving to (Qt
// already counts it as focused) or to the one focused before the save.
TEST(DataControl, ARefusalKeepsTheFocusOnceTheRealMessageCloses)
{
    for (const bool bySave : {false, true}) {
        SCOPED_TRACE(bySave ? "save" : "Tab");
        ControlsTestWindow win;
        auto* e = win.add<TIBEdit>("eSkratka");
        win.open();
        e->setRequired(true);
        if (!bySave)
            ControlsTestWindow::focus(e);

        QString shown;
        onNextModal([&](QWidget* message) {
            shown = message->windowTitle();
            QTest::keyClick(message, Qt::Key_Return);
        });
        if (bySave)
            EXPECT_TRUE(CheckControls(&win));
        else
            QTest::keyClick(e, Qt::Key_Tab);
        QTest::qWait(50);  // the message's hand-back of the keyboard runs after it closed
        EXPECT_EQ(shown, QStringLiteral("Upozornenie..."));
        EXPECT_EQ(QApplication::focusWidget(), e);
        QTest::keyClicks(QApplication::focusWidget(), "jt");
        EXPECT_EQ(e->text(), QStringLiteral("jt"));
        EXPECT_TRUE(win.other->text().isEmpty());
    }
}

// A save's message, after which the window's code sends the focus to another
// field (a mismatched password) while the window is not active again yet: the
// control left that way is left as by Tab, its check and OnExit included.
TEST(DataControl, FocusMovedUnderAClosingMessageLeavesTheControl)
{
    for (const bool blank : {false, true}) {
        SCOPED_TRACE(blank ? "blank: refused" : "filled: accepted");
        ControlsTestWindow win;
        auto* e = win.add<TIBEdit>("eSkratka");
        win.open();
        e->setRequired(true);
        ControlsTestWindow::focus(e);
        if (!blank)
            QTest::keyClicks(e, "JH");
        QSignalSpy exits(e, &TIBEdit::OnExit);

        QStringList shown;
        const auto answer = [&](QWidget* message) {
            shown << message->findChild<QLabel*>(QStringLiteral("Message"))->text();
            QTest::keyClick(message, Qt::Key_Return);
        };
        onNextModal([&](QWidget* message) {
            if (blank)
                onNextModal(answer);
            answer(message);
        });
        RedMessageDlg(QStringLiteral("Overenie hesla sa nezhoduje."), msg::Error, {msg::OK}, 0, msg::OK);
        win.other->setFocus();
        QTest::qWait(100);
        EXPECT_EQ(shown.size(), blank ? 2 : 1);
        EXPECT_EQ(QApplication::focusWidget(), blank ? static_cast<QWidget*>(e) : win.other);
        EXPECT_EQ(exits.count(), blank ? 0 : 1);
        EXPECT_EQ(background(e), blank ? QColor(0, 217, 255) : QColor(255, 255, 0));
    }
}

TEST(DataControl, LeavingForTheCancelButtonSkipsTheCheck)
{
    ControlsTestWindow win;
    auto* e = win.add<TIBEdit>("eMeno");
    win.open();
    e->setRequired(true);
    QSignalSpy exits(e, &TIBEdit::OnExit);
    ControlsTestWindow::focus(e);
    DialogTranscript transcript;
    ControlsTestWindow::focus(win.cancel);
    EXPECT_EQ(transcript.count(), 0);
    EXPECT_EQ(QApplication::focusWidget(), win.cancel);
    EXPECT_EQ(exits.count(), 0);
    EXPECT_EQ(background(e), QColor(255, 255, 0));
}

TEST(DataControl, AcceptedValueFiresEnterAndExit)
{
    ControlsTestWindow win;
    auto* e = win.add<TIBEdit>("eMeno");
    win.open();
    e->setRequired(true);
    QSignalSpy enters(e, &TIBEdit::OnEnter);
    QSignalSpy exits(e, &TIBEdit::OnExit);
    ControlsTestWindow::focus(e);
    QTest::keyClicks(e, "Novak");
    DialogTranscript transcript;
    QTest::keyClick(e, Qt::Key_Return);  // Enter moves on
    EXPECT_EQ(transcript.count(), 0);
    EXPECT_EQ(QApplication::focusWidget(), win.other);
    EXPECT_EQ(enters.count(), 1);
    EXPECT_EQ(exits.count(), 1);
}

TEST(DataControl, CheckControlsWalksInCreationOrderAndStopsAtTheFirstRefusal)
{
    ControlsTestWindow win;
    auto* a = win.add<TIBEdit>("eA");
    auto* b = win.add<TIBEdit>("eB");
    auto* c = win.add<TIBEdit>("eC");
    win.open();
    b->setRequired(true);
    c->setRequired(true);
    a->setText("x");
    ControlsTestWindow::focus(win.other);
    DialogTranscript transcript;
    EXPECT_TRUE(CheckControls(&win));
    ASSERT_EQ(transcript.count(), 1);
    EXPECT_EQ(QApplication::focusWidget(), b);
    b->setText("y");
    c->setText("z");
    transcript.clear();
    EXPECT_FALSE(CheckControls(&win));
    EXPECT_EQ(transcript.count(), 0);
}

TEST(DataControl, ReadOnlyControlsAreNotChecked)
{
    ControlsTestWindow win;
    auto* a = win.add<TIBEdit>("eA");
    win.open();
    a->setRequired(true);
    a->setReadOnly(true);
    DialogTranscript transcript;
    EXPECT_FALSE(CheckControls(&win));
}

TEST(DataControl, ShowOwnMessageByWidget)
{
    ControlsTestWindow win;
    auto* a = win.add<TIBEdit>("eA");
    win.open();
    QColor during;
    const QColor before = background(a);
    DialogTranscript transcript;
    setDialogResponder([&](const DialogRequest&) {
        during = background(a);
        return msg::OK;
    });
    showOwnMessage(a, 1036, msg::Error);
    setDialogResponder({});
    EXPECT_EQ(during, QColor(255, 0, 0));
    EXPECT_EQ(background(a), before);
}
