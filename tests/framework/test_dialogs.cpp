// The real dialogs, driven on the offscreen platform.
#include "framework/Messages.h"
#include "framework/UserSettings.h"
#include "support/QtPrinters.h"
#include "support/Modal.h"
#include "support/TempSettings.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

QPushButton* button(QWidget* dialog, const char* name)
{
    return dialog->findChild<QPushButton*>(name);
}

}  // namespace

TEST(MessageDialogs, DefaultResultPicksTheFocusedDefaultButton)
{
    struct Case {
        QList<int> buttons;
        int defaultResult;
        const char* focused;
        const char* press;
        int result;
    };
    const Case cases[] = {
        {{msg::Yes, msg::No}, msg::No, "No", "No", msg::No},
        {{msg::Yes, msg::No}, msg::Yes, "Yes", "No", msg::No},
        {{msg::OK}, msg::OK, "OK", "OK", msg::OK},
    };
    TempSettings settings;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.focused);
        QString focused, other;
        QString caption;
        onNextModal([&](QWidget* dialog) {
            caption = dialog->windowTitle();
            focused = dialog->focusWidget() ? dialog->focusWidget()->objectName() : QString();
            for (QPushButton* b : dialog->findChildren<QPushButton*>())
                if (b->isDefault())
                    other += b->objectName();
            button(dialog, c.press)->click();
        });
        EXPECT_EQ(RedMessageDlg("Naozaj?", msg::Confirmation, c.buttons, 0, c.defaultResult), c.result);
        EXPECT_EQ(focused, c.focused);
        EXPECT_EQ(other, c.focused);  // the only default button
        EXPECT_EQ(caption, "Potvrdenie...");
    }
}

TEST(MessageDialogs, ButtonsTextAndColours)
{
    TempSettings settings;
    QStringList captions;
    QString text;
    QColor background, foreground;
    onNextModal([&](QWidget* dialog) {
        for (const char* name : {"Yes", "No"})
            captions << button(dialog, name)->text();
        text = dialog->findChild<QLabel*>("Message")->text();
        background = dialog->palette().color(QPalette::Window);
        foreground = dialog->palette().color(QPalette::WindowText);
        QTest::keyClick(dialog, Qt::Key_Escape);
    });
    // Escape answers No when there is no Cancel button.
    EXPECT_EQ(RedMessageDlg("Prvý\r\nDruhý", msg::Warning, {msg::Yes, msg::No}, 0, msg::Yes), msg::No);
    EXPECT_EQ(captions, (QStringList{"&Ano", "&Nie"}));
    EXPECT_EQ(text, "Prvý\nDruhý");
    EXPECT_EQ(background, QColor(Qt::red));
    EXPECT_EQ(foreground, QColor(Qt::black));

    onNextModal([&](QWidget* dialog) {
        background = dialog->palette().color(QPalette::Window);
        QTest::keyClick(dialog, Qt::Key_Escape);
    });
    EXPECT_EQ(GrayMessageDlg("Oznam", msg::Information, {msg::OK}, 0, msg::OK), msg::OK);
    EXPECT_NE(background, QColor(Qt::red));
}

TEST(MessageDialogs, EachKindReopensWhereTheUserLeftIt)
{
    TempSettings settings;
    const QPoint moved(137, 91);
    onNextModal([&](QWidget* dialog) {
        dialog->move(moved);
        button(dialog, "OK")->click();
    });
    ErrorBox("Chyba");

    // A new settings object reads the file again, as after a restart.
    {
        auto store = userSettings();
        store->beginGroup("Software/Kovra/TRedMessageDlg");
        EXPECT_EQ(store->value("Left").toInt(), moved.x());
        EXPECT_EQ(store->value("Top").toInt(), moved.y());
        EXPECT_FALSE(userSettings()->childGroups().isEmpty());
        EXPECT_FALSE(userSettings()->contains("Software/Kovra/TGrayMessageDlg/Left"));
    }

    QPoint redAgain, gray;
    onNextModal([&](QWidget* dialog) {
        redAgain = dialog->pos();
        button(dialog, "OK")->click();
    });
    ErrorBox("Chyba znova");
    EXPECT_EQ(redAgain, moved);

    onNextModal([&](QWidget* dialog) {
        gray = dialog->pos();
        button(dialog, "OK")->click();
    });
    NoPrintData();
    EXPECT_NE(gray, moved);  // the grey kind keeps its own place
    EXPECT_TRUE(userSettings()->contains("Software/Kovra/TGrayMessageDlg/Left"));
}

// A place remembered near the screen's corner: the dialog opens there. It
// was fitted to the screen with the size an unshown dialog has before its
// layout runs (640 × 480), so it was centred instead; and a window manager
// put its client area where its frame belonged, one title bar higher at
// every showing, until it sat in the screen's top left corner.
TEST(MessageDialogs, AMessageLeftNearTheCornerOpensThere)
{
    TempSettings settings;
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    const QPoint left(screen.width() - 200, screen.height() - 150);
    {
        auto store = userSettings();
        store->beginGroup("Software/Kovra/TRedMessageDlg");
        store->setValue("Left", left.x());
        store->setValue("Top", left.y());
    }
    QPoint shown;
    onNextModal([&](QWidget* dialog) {
        shown = dialog->pos();
        button(dialog, "OK")->click();
    });
    ErrorBox("Chyba");
    EXPECT_EQ(shown, left);
}

TEST(MessageDialogs, QuestionAskedFromAnOpenDialog)
{
    TempSettings settings;
    QString innerCaption;
    int innerResult = 0;
    onNextModal([&](QWidget* outer) {
        onNextModal([&](QWidget* inner) {
            innerCaption = inner->windowTitle();
            button(inner, "OK")->click();
        });
        innerResult = ErrorBox("Vnútri");
        button(outer, "Yes")->click();
    });
    EXPECT_EQ(GrayMessageDlg("Vonku", msg::Confirmation, {msg::Yes, msg::No}, 0, msg::No), msg::Yes);
    EXPECT_EQ(innerCaption, "C H Y B A ...");
    EXPECT_EQ(innerResult, msg::OK);
}

// Where the keyboard goes once a real message closes: back to the control
// focused when it opened, unless the code that showed it then moved the focus
// on purpose (a mismatched password's first field).
TEST(MessageDialogs, TheKeyboardGoesBackUnlessMovedOnPurpose)
{
    TempSettings settings;
    for (const bool moved : {false, true}) {
        SCOPED_TRACE(moved ? "moved" : "back");
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        auto* first = new QLineEdit(&window);
        auto* second = new QLineEdit(&window);
        layout->addWidget(first);
        layout->addWidget(second);
        window.show();
        QApplication::setActiveWindow(&window);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        second->setFocus();

        onNextModal([](QWidget* message) { QTest::keyClick(message, Qt::Key_Return); });
        RedMessageDlg("Overenie hesla sa nezhoduje.", msg::Error, {msg::OK}, 0, msg::OK);
        if (moved)
            first->setFocus();
        QTest::qWait(50);
        EXPECT_EQ(QApplication::focusWidget(), moved ? first : second);
    }
}
