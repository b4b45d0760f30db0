// The shown window on the screens the panel runs on: it keeps the size it is given, takes the
// documented arrangement, and every row button lies inside it; read-outs fit their buttons
// whatever the text and the configured size; letters are drawn in a face that has them; the
// pictures show.

#include "ElidedLabel.h"
#include "FitButton.h"
#include "MainPage.h"
#include "ReadoutButton.h"
#include "SettingsListPage.h"
#include "WindowFixture.h"

#include <QFontInfo>
#include <QFontMetricsF>

namespace {

struct ScreenCase {
    int width, height;
    bool landscape;
};

class ShownWindow : public WindowTest, public testing::WithParamInterface<ScreenCase> {};

bool Inside(const QWidget* window, const QWidget* widget) {
    const QRect placed(widget->mapTo(window, QPoint(0, 0)), widget->size());
    return widget->isVisible() && !placed.isEmpty() && window->rect().contains(placed);
}

TEST_P(ShownWindow, KeepsItsSizeAndShowsEveryRowButtonWhole) {
    const ScreenCase c = GetParam();
    Create();
    form->ShowAtSize(QSize(c.width, c.height));
    QCoreApplication::processEvents();
    Poll([](sim::Board& b, double now) { b.SetPosition(0, 123456789, now); });
    QCoreApplication::processEvents();
    EXPECT_EQ(form->size(), QSize(c.width, c.height));
    EXPECT_EQ(form->LandScape(), c.landscape);
    for (int row = 0; row < 3; ++row) {
        const TAxisItem& item = Row(row);
        EXPECT_EQ(item.W->parentWidget() == SecondLine(row), !c.landscape) << row;
        for (QPushButton* button : {item.Name, item.Value, item.Buzzer, item.UnitVal, item.W,
                                    item.Divider, item.ShiftEnable})
            EXPECT_TRUE(Inside(form.get(), button)) << button->objectName().toStdString();
        const auto* value = static_cast<const TReadoutButton*>(item.Value);
        EXPECT_LE(QFontMetricsF(value->FittedTextFont()).horizontalAdvance(value->text()),
                  value->TextBox().width())
            << value->text().toStdString();
        // the digits stay the biggest thing on the panel
        for (QPushButton* button : {item.Name, item.W, item.Divider})
            EXPECT_LT(static_cast<TFitButton*>(button)
                          ->DrawnTextFont(button->text(), button->size())
                          .pixelSize(),
                      value->FittedTextFont().pixelSize())
                << button->objectName().toStdString();
    }
    EXPECT_TRUE(Inside(form.get(), Button("btnExit")));
    EXPECT_TRUE(Inside(form.get(), Button("btnSettings")));
}

INSTANTIATE_TEST_SUITE_P(Screens, ShownWindow,
                         testing::Values(ScreenCase{800, 480, true}, ScreenCase{1024, 600, true},
                                         ScreenCase{1280, 800, true}, ScreenCase{480, 800, false},
                                         ScreenCase{800, 800, false}, ScreenCase{480, 320, true},
                                         ScreenCase{320, 480, false}));

// Long values and big configured sizes are drawn smaller, never clipped, and never widen the
// window.
TEST_F(WindowTest, ReadOutsFitTheirButtonsWhateverTheTextAndSize) {
    Create();
    form->ShowAtSize(QSize(800, 480));
    QCoreApplication::processEvents();
    const auto* value = static_cast<TReadoutButton*>(Row(1).Value);
    for (const int size : {60, 150, 500})
        for (const char* text : {"0.00", "1234.567", "-1234567.890", "359,95", "XXX.XX"}) {
            form->SetLcdLandscapeFontSize(size, 60, 60, 120);
            Row(1).Value->setText(QString::fromLatin1(text));
            QCoreApplication::processEvents();
            const QFont drawn = value->FittedTextFont();
            const QFontMetricsF metrics(drawn);
            const QString shown = SegmentText(drawn, value->text());
            EXPECT_LE(metrics.horizontalAdvance(shown), value->TextBox().width())
                << text << " at " << size;
            EXPECT_LE(metrics.tightBoundingRect(shown).height(), value->TextBox().height())
                << text << " at " << size;
            EXPECT_LE(drawn.pixelSize(), size);
            EXPECT_EQ(form->size(), QSize(800, 480)) << text << " at " << size;
        }
}

// The room the counts need, wrapped at the width they have.
QRect CountsNeed(const QLabel* counts) {
    return counts->fontMetrics().boundingRect(QRect(0, 0, counts->width(), QWIDGETSIZE_MAX),
                                              Qt::TextWordWrap, counts->text());
}

// The link line on the tool bar: a long state (a BlueZ reason can be any length) is cut short
// and marked, the buttons beside it keep their place and size, the counts are always whole
// (on one line where there is room), and the status pane gets what is left.
TEST_F(WindowTest, LinkLineFitsTheToolBar) {
    struct Case {
        QSize size;
        bool demo;
        const char* words;
        bool cut;
    };
    const char* longWords =
        "Reconnecting\u2026 (attempt 2), last: The controller is switched off or out of range";
    Create();
    // only this test writes the line (on a slow machine a poll or the label timer would)
    Timer("TMRDROLabelChange")->stop();
    Link().mDROTimer().stop();
    for (const Case c :
         {Case{{800, 480}, false, longWords, true}, Case{{480, 800}, false, longWords, true},
          Case{{480, 800}, true, "Live", false}, Case{{800, 480}, true, "Live", false}}) {
        const std::string at = std::to_string(c.size.width()) + (c.demo ? " demo" : "");
        form->ShowAtSize(c.size);
        Control<QLabel>("lblSimulation")->setVisible(c.demo);
        Control<QLabel>("lblLinkState")->setText(QString::fromUtf8(c.words));
        Control<QLabel>("lblLinkCounts")
            ->setText(
                QStringLiteral("time-outs 12 \u00b7 CRC 3 \u00b7 refused 1 \u00b7 reconnects 144"));
        QCoreApplication::processEvents(); // the labels' new size hints
        QCoreApplication::processEvents(); // the tool bar's new layout
        EXPECT_EQ(form->size(), c.size);
        EXPECT_EQ(Button("btnExit")->width(), 64) << at;
        EXPECT_EQ(Button("btnSettings")->width(), 80) << at;
        for (const QWidget* w : std::initializer_list<const QWidget*>{
                 Button("btnExit"), Button("btnSettings"), Control<QLabel>("lblLinkState"),
                 Control<QLabel>("lblLinkCounts")})
            EXPECT_TRUE(Inside(form.get(), w)) << w->objectName().toStdString() << " at " << at;

        const auto* state = static_cast<const TElidedLabel*>(Control<QLabel>("lblLinkState"));
        const QString shown = state->ShownText();
        EXPECT_LE(state->fontMetrics().horizontalAdvance(shown), state->width()) << at;
        if (c.cut) {
            EXPECT_TRUE(shown.startsWith(QStringLiteral("Reconnecting\u2026 (attempt 2)")))
                << shown.toStdString();
            EXPECT_TRUE(shown.endsWith(QStringLiteral("\u2026"))) << at;
        } else {
            EXPECT_EQ(shown, state->text()) << at;
        }

        const QRect counts = CountsNeed(Control<QLabel>("lblLinkCounts"));
        EXPECT_LE(counts.width(), Control<QLabel>("lblLinkCounts")->width()) << at;
        EXPECT_LE(counts.height(), Control<QLabel>("lblLinkCounts")->height()) << at;
        const QWidget* status = Control<QPlainTextEdit>("meDebug");
        EXPECT_TRUE(!status->isVisible() || status->width() == 0 || status->width() >= 100)
            << "no unreadable sliver of the status pane at " << at << ": " << status->width();
        if (c.size.width() >= 800 && !c.cut) {
            EXPECT_EQ(counts.height(), Control<QLabel>("lblLinkCounts")->fontMetrics().height())
                << "one line where there is room";
            EXPECT_GT(Control<QPlainTextEdit>("meDebug")->width(), 200)
                << "the rest for the status pane";
        }
    }
}

TEST_F(WindowTest, NamesAndThePlaceholderAreDrawnInAFaceWithLetters) {
    Create();
    for (int row = 0; row < 3; ++row) {
        EXPECT_EQ(QFontInfo(Row(row).Name->font()).family(), QStringLiteral("DSEG14 Classic"));
        EXPECT_EQ(QFontInfo(Row(row).W->font()).family(), QStringLiteral("DSEG7 Classic"));
    }
    EXPECT_EQ(Text(Row(2).Name), QStringLiteral("Z"));
    auto* value = static_cast<TReadoutButton*>(Row(0).Value);
    form->ShowDisconnected();
    EXPECT_EQ(QFontInfo(value->DrawnFont()).family(), QStringLiteral("DSEG14 Classic"));
    value->setText(QStringLiteral("16,25"));
    EXPECT_EQ(QFontInfo(value->DrawnFont()).family(), QStringLiteral("DSEG7 Classic"));
    EXPECT_EQ(SegmentText(value->DrawnFont(), value->text()), QStringLiteral("16.25"))
        << "the comma takes the narrow point's place";
}

TEST_F(WindowTest, ButtonsShowTheirPictures) {
    Create();
    const auto picture = [](const QPushButton* b) {
        return std::make_pair(b->property("imageIndex").toInt(), !b->icon().isNull());
    };
    for (int row = 0; row < 3; ++row) {
        const TAxisItem item = Row(row);
        EXPECT_EQ(picture(item.Buzzer), std::make_pair(2, true));
        EXPECT_EQ(picture(item.ShiftEnable), std::make_pair(0, true));
    }
    EXPECT_EQ(picture(Button("btnExit")), std::make_pair(0, true));
    EXPECT_EQ(picture(Button("btnSettings")), std::make_pair(1, true));
}

} // namespace
