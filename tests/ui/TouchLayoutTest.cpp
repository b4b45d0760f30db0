// Every page measured on the 7-inch screen, held across (800×480) and upright (480×800): every
// action in view without scrolling, page text of at least 16 px, values in fields of at least
// 20 px, touch targets at least 40 px high with 8 px between neighbours, and every scrolling
// area following the finger. The keypad is measured the same way.

#include "TouchFixture.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QGroupBox>

namespace {

// QFontInfo gives the pixel size the font actually resolved to, so a font set in points is still
// compared in pixels.
int Pixels(const QWidget* widget) {
    return QFontInfo(widget->font()).pixelSize();
}

// One window size with the object name of one page; AllPages pairs every size with every page.
struct LayoutCase {
    QSize size;
    const char* page;
};

// Each instance shows the window at its case's size, opens its page and runs Measure on it.
class TouchLayout : public TouchTest, public testing::WithParamInterface<LayoutCase> {
protected:
    // What the operator can touch or read on the page: shown, in the page, not a part of
    // another control.
    static QList<QWidget*> Shown(QWidget* page) {
        // Only the direct parent is checked: a spin box's or combo box's inner editor would
        // otherwise count as a second target lying on its own box and fail the spacing check.
        QList<QWidget*> shown;
        for (QWidget* widget : page->findChildren<QWidget*>())
            if (widget->isVisible() && !qobject_cast<QAbstractSpinBox*>(widget->parentWidget()) &&
                !qobject_cast<QComboBox*>(widget->parentWidget()))
                shown << widget;
        return shown;
    }
    // Buttons, line edits, spin boxes and combo boxes are the touch targets; list rows are checked
    // separately, row by row.
    static bool IsTarget(const QWidget* widget) {
        return qobject_cast<const QAbstractButton*>(widget) ||
               qobject_cast<const QLineEdit*>(widget) ||
               qobject_cast<const QAbstractSpinBox*>(widget) ||
               qobject_cast<const QComboBox*>(widget);
    }
    // Maps the widget into the form's coordinates, so rectangles from any nesting depth compare
    // directly with form->rect().
    QRect InWindow(const QWidget* widget) const {
        return QRect(widget->mapTo(form.get(), QPoint(0, 0)), widget->size());
    }
    // where prefixes every failure message, for example "800 tabConnection".
    void Measure(QWidget* page, const std::string& where) {
        const QRect window = form->rect();
        // the actions: the bars stay in view, whatever the page's content
        for (const char* bar : {"ToolBar", "Actions"})
            if (auto* actions =
                    page->findChild<QWidget*>(page->objectName() + QString::fromLatin1(bar)))
                for (QAbstractButton* action : actions->findChildren<QAbstractButton*>()) {
                    // A hidden action needs no room, and a page without a bar named page name plus
                    // "ToolBar" or "Actions" is skipped; a visible action must lie wholly inside
                    // the window.
                    if (action->isVisible()) {
                        EXPECT_TRUE(window.contains(InWindow(action)))
                            << where << ": " << action->objectName().toStdString() << " at "
                            << InWindow(action).y() << ".." << InWindow(action).bottom();
                    }
                }
        // Visible parts of the targets in form coordinates, collected for the pairwise spacing
        // check below.
        QList<QRect> targets;
        for (QWidget* widget : Shown(page)) {
            const std::string name = where + ": " + widget->objectName().toStdString();
            // Fields that show a value need 20 px, controls that are only read or pressed need 16;
            // other widgets get no font check.
            if (qobject_cast<QLineEdit*>(widget) || qobject_cast<QAbstractSpinBox*>(widget) ||
                qobject_cast<QComboBox*>(widget)) {
                EXPECT_GE(Pixels(widget), 20) << name;
            } else if (qobject_cast<QLabel*>(widget) || qobject_cast<QAbstractButton*>(widget) ||
                       qobject_cast<QGroupBox*>(widget)) {
                EXPECT_GE(Pixels(widget), 16) << name;
            }
            // Only enabled rows have to be 40 px high.
            if (auto* list = qobject_cast<QListWidget*>(widget)) {
                for (int i = 0; i < list->count(); ++i) {
                    if (list->item(i)->flags() & Qt::ItemIsEnabled) {
                        EXPECT_GE(list->visualItemRect(list->item(i)).height(), 40) << name;
                    }
                }
            }
            // QListWidget is itself a QAbstractScrollArea, so lists must follow the finger as well
            // as scroll areas.
            if (auto* area = qobject_cast<QAbstractScrollArea*>(widget)) {
                EXPECT_TRUE(QScroller::hasScroller(area->viewport()))
                    << name << " follows the finger";
            }
            // The height check uses the whole widget even when part of it is scrolled away; a
            // target scrolled fully out has an empty region and is left out of the spacing check.
            if (IsTarget(widget)) {
                EXPECT_GE(widget->height(), 40) << name;
                // only the part not scrolled out of view can be touched
                const QRect seen = widget->visibleRegion().boundingRect();
                if (!seen.isEmpty())
                    targets << seen.translated(widget->mapTo(form.get(), QPoint(0, 0)));
            }
        }
        // Each pair is checked once, since intersection is symmetric; with 7 px added on every
        // side, a target ending at x 100 fails against a neighbour starting at 107 and passes
        // against one starting at 108.
        for (int i = 0; i < targets.size(); ++i)
            for (int j = i + 1; j < targets.size(); ++j)
                EXPECT_FALSE(targets[i].adjusted(-7, -7, 7, 7).intersects(targets[j]))
                    << where << ": targets closer than 8 px at " << targets[i].x() << ","
                    << targets[i].y() << " and " << targets[j].x() << "," << targets[j].y();
    }
};

TEST_P(TouchLayout, EverythingInReachAndReadable) {
    const LayoutCase c = GetParam();
    Show(c.size);
    const QString page = QString::fromLatin1(c.page);
    // The two editor pages are reached by taps through their lists rather than by OpenPage.
    if (page == QLatin1String("tabWxItemEdit")) {
        Tap(Row(0).W);
        Tap(QStringLiteral("btnEditW0"));
    } else if (page == QLatin1String("tabCustomDivEdit")) {
        Tap(Row(0).Divider);
        Tap(QStringLiteral("btnEditCustomDivValue"));
    } else {
        form->OpenPage(page);
    }
    // Lets posted events run so the page and its layout are in place before geometry is read.
    QCoreApplication::processEvents();
    // Stops the case if the page did not open, so Measure never runs on another page.
    ASSERT_EQ(CurrentPage(), Tab(page));
    Measure(CurrentPage(), std::to_string(c.size.width()) + " " + c.page);
}

// Two sizes times sixteen pages: thirty-two cases.
std::vector<LayoutCase> AllPages() {
    std::vector<LayoutCase> cases;
    for (const QSize size : {QSize(800, 480), QSize(480, 800)})
        for (const char* page :
             {"tabMainSettings", "tabConnection", "tabTransmission", "tabPositionMonitor",
              "tabDeviceInformation", "tabDivSel", "tabInfo", "tabANDROID", "tabDebugwin",
              "tabSetR0", "tabRawValues", "tabWxItemEdit", "tabWxList", "tabCustomDivEdit",
              "tabDivisionRun", "tabCalibration"})
            cases.push_back({size, page});
    return cases;
}

// Names such as "tabInfo_800"; the two sizes have different widths, so every name is distinct.
INSTANTIATE_TEST_SUITE_P(Pages, TouchLayout, testing::ValuesIn(AllPages()),
                         [](const testing::TestParamInfo<LayoutCase>& info) {
                             return std::string(info.param.page) + "_" +
                                    std::to_string(info.param.size.width());
                         });

// The keypad at both sizes, with number and with text keys: every key in the window, high
// enough for a finger, its caption readable.
TEST_F(TouchTest, KeypadFitsBothShapes) {
    for (const QSize size : {QSize(800, 480), QSize(480, 800)}) {
        // Drops the window from the previous size before Show.
        form.reset();
        Show(size);
        form->OpenPage(QStringLiteral("tabTransmission"));
        // One number field and one text field, so both key sets are measured.
        for (const char* field : {"nbEncoderResolution", "edAx0TransmUnit"}) {
            SCOPED_TRACE(testing::Message() << size.width() << " " << field);
            Tap(Control<QWidget>(field));
            ASSERT_TRUE(KeypadOpen());
            QWidget* keypad = Control<QWidget>("keypad");
            // The keypad covers exactly the whole window.
            EXPECT_EQ(keypad->geometry(), form->rect());
            for (QPushButton* key : keypad->findChildren<QPushButton*>())
                if (key->isVisible()) {
                    // Computed inline because InWindow is a member of TouchLayout, not of this
                    // fixture.
                    const QRect at(key->mapTo(form.get(), QPoint()), key->size());
                    EXPECT_TRUE(form->rect().contains(at)) << key->objectName().toStdString();
                    EXPECT_GE(key->height(), 40) << key->objectName().toStdString();
                    EXPECT_GE(Pixels(key), 16);
                }
            // Closes the keypad before the next field is tapped.
            Tap(Key(QStringLiteral("cancel")));
        }
    }
}

} // namespace
