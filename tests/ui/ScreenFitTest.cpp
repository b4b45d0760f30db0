// The shown window on the screens the panel runs on: it keeps the size it is given, takes the
// documented arrangement, and every row button lies inside it; read-outs fit their buttons
// whatever the text and the configured size; letters are drawn in a face that has them; the
// pictures show.

#include "FitButton.h"
#include "MainPage.h"
#include "ReadoutButton.h"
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
        const TAxisItem& item = form->mAxisItem[row];
        EXPECT_EQ(item.W->parentWidget() == form->mAxisSecondLine[row], !c.landscape) << row;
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
    EXPECT_TRUE(Inside(form.get(), form->MainPage->ui.btnExit));
    EXPECT_TRUE(Inside(form.get(), form->MainPage->ui.btnSettings));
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
    const auto* value = static_cast<TReadoutButton*>(form->mAxisItem[1].Value);
    for (const int size : {60, 150, 500})
        for (const char* text : {"0.00", "1234.567", "-1234567.890", "359,95", "XXX.XX"}) {
            form->SetLcdLandscapeFontSize(size, 60, 60, 120);
            form->mAxisItem[1].Value->setText(QString::fromLatin1(text));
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

TEST_F(WindowTest, NamesAndThePlaceholderAreDrawnInAFaceWithLetters) {
    Create();
    for (int row = 0; row < 3; ++row) {
        EXPECT_EQ(QFontInfo(form->mAxisItem[row].Name->font()).family(),
                  QStringLiteral("DSEG14 Classic"));
        EXPECT_EQ(QFontInfo(form->mAxisItem[row].W->font()).family(),
                  QStringLiteral("DSEG7 Classic"));
    }
    EXPECT_EQ(Text(form->mAxisItem[2].Name), QStringLiteral("Z"));
    auto* value = static_cast<TReadoutButton*>(form->mAxisItem[0].Value);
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
    for (const TAxisItem& item : form->mAxisItem) {
        EXPECT_EQ(picture(item.Buzzer), std::make_pair(2, true));
        EXPECT_EQ(picture(item.ShiftEnable), std::make_pair(0, true));
    }
    EXPECT_EQ(picture(form->MainPage->ui.btnExit), std::make_pair(0, true));
    EXPECT_EQ(picture(form->MainPage->ui.btnSettings), std::make_pair(1, true));
}

} // namespace
