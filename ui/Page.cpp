/*
 * Builds each page's frame and adapts widgets for touch. The TPage constructor stacks a title bar
 * with Back, then the content (inside a scroll area unless the page scrolls its own content), then
 * an action bar kept hidden until it has a button; a page without a title gets only the content.
 * AddAction moves buttons into that bar and shows it, and SetBackAction links Back to a
 * page-change action. FitForTouch walks a built page's widgets and layouts and only ever raises
 * font sizes, heights and spacings. FollowTheFinger gives scroll areas kinetic drag scrolling with
 * no overshoot.
 */
#include "Page.h"

#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QScroller>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int kBarHeight = 60;
constexpr int kTargetHeight = 48;
constexpr int kGap = 8;
constexpr int kTextPixels = 16;
constexpr int kValuePixels = 20;

int PixelSize(const QWidget* widget) {
    const QFont& font = widget->font();
    // pixelSize() is -1 for a font set in points, so QFontInfo gives the pixel size actually used.
    return font.pixelSize() > 0 ? font.pixelSize() : QFontInfo(font).pixelSize();
}

void AtLeast(QWidget* widget, int pixels) {
    // Fonts are only enlarged, never shrunk, so text a page already made larger keeps its size.
    if (PixelSize(widget) >= pixels)
        return;
    QFont font = widget->font();
    font.setPixelSize(pixels);
    widget->setFont(font);
}

// Part of another control (a spin box's or combo box's own line edit, a scroll area's bars).
bool InsideAControl(const QWidget* widget) {
    // Any widget that has a spin box or combo box among its ancestors is left to that control;
    // only the control itself gets sized.
    for (const QObject* up = widget->parent(); up; up = up->parent())
        if (qobject_cast<const QAbstractSpinBox*>(up) || qobject_cast<const QComboBox*>(up))
            return true;
    return false;
}

} // namespace

TPage::TPage(const QString& objectName, const QString& title, QWidget* parent, TScrolling scrolling)
    : QWidget(parent), FContent(new QWidget) {
    setObjectName(objectName);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    if (title.isEmpty()) {
        // Returning here leaves FBack, FActions and FActionLayout null, so SetBackAction and
        // AddAction do nothing on such a page.
        layout->addWidget(FContent, 1); // the main page fits itself to the window
        return;
    }
    auto* bar = new QWidget(this);
    bar->setObjectName(objectName + QStringLiteral("ToolBar"));
    bar->setFixedHeight(kBarHeight);
    auto* barLayout = new QHBoxLayout(bar);
    barLayout->setContentsMargins(4, 4, 4, 4);
    FBack = new QPushButton(QStringLiteral("Back"), bar);
    FBack->setObjectName(QStringLiteral("btnBack_") + objectName);
    FBack->setMinimumSize(96, kTargetHeight); // a finger's press on a touch screen
    auto* caption = new QLabel(title, bar);
    caption->setObjectName(QStringLiteral("lblTitle_") + objectName);
    caption->setAlignment(Qt::AlignCenter);
    QFont bold = caption->font();
    bold.setPixelSize(20);
    bold.setBold(true);
    caption->setFont(bold);
    barLayout->addWidget(FBack);
    barLayout->addWidget(caption, 1);
    layout->addWidget(bar);
    if (scrolling == TScrolling::Content) {
        layout->addWidget(FContent, 1);
    } else {
        // The other pages scroll on a small screen instead of making the window grow.
        auto* scroll = new QScrollArea(this);
        scroll->setObjectName(objectName + QStringLiteral("Scroll"));
        // A resizable widget lets the content fill the viewport and scroll only once its size hint
        // is larger than the view.
        scroll->setWidgetResizable(true);
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setWidget(FContent);
        layout->addWidget(scroll, 1);
    }
    FActions = new QWidget(this);
    FActions->setObjectName(objectName + QStringLiteral("Actions"));
    // The bar is 68 px high with 8 px margins on each side, which leaves 52 px inside for the 48
    // px buttons.
    FActions->setFixedHeight(kBarHeight + kGap);
    FActionLayout = new QHBoxLayout(FActions);
    FActionLayout->setContentsMargins(kGap, kGap, kGap, kGap); // a gap from the content above
    FActionLayout->setSpacing(kGap);
    // While hidden, the bar takes no room, so a page without actions keeps those 68 px for its
    // content.
    FActions->hide(); // until the page has an action
    layout->addWidget(FActions);
}

void TPage::SetBackAction(QAction* action) {
    // Each call adds a further connection, so a second call makes one press trigger both actions.
    if (FBack)
        QObject::connect(FBack, &QPushButton::clicked, action, &QAction::trigger);
}

void TPage::AddAction(QPushButton* button) {
    if (!FActions)
        return;
    // Reparenting takes the button out of the scrolling content so it stays in view. An Expanding
    // policy makes the buttons share the bar's width.
    button->setParent(FActions);
    button->setMinimumHeight(kTargetHeight);
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    FActionLayout->addWidget(button);
    // In Qt, setParent hides a widget, so the button has to be shown again.
    button->show();
    FActions->show();
}

QLabel* TextLine(QWidget* parent, const char* name, int pixels, bool bold) {
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    QFont font = label->font();
    font.setPixelSize(pixels);
    font.setBold(bold);
    label->setFont(font);
    label->setWordWrap(true);
    return label;
}

void FollowTheFinger(QAbstractScrollArea* area) {
    // LeftMouseButtonGesture makes both a finger and a left-button mouse drag scroll the area.
    QScroller::grabGesture(area->viewport(), QScroller::LeftMouseButtonGesture);
    QScrollerProperties properties = QScroller::scroller(area->viewport())->scrollerProperties();
    // no rubber band: the lists stop at their ends, as a machinist expects of a panel
    properties.setScrollMetric(QScrollerProperties::OvershootDragResistanceFactor, 0.0);
    properties.setScrollMetric(QScrollerProperties::OvershootScrollDistanceFactor, 0.0);
    properties.setScrollMetric(QScrollerProperties::VerticalOvershootPolicy,
                               QScrollerProperties::OvershootAlwaysOff);
    properties.setScrollMetric(QScrollerProperties::HorizontalOvershootPolicy,
                               QScrollerProperties::OvershootAlwaysOff);
    QScroller::scroller(area->viewport())->setScrollerProperties(properties);
    // Item views scroll item by item by default; scrolling per pixel lets the kinetic scroller
    // move them smoothly.
    if (auto* view = qobject_cast<QAbstractItemView*>(area))
        view->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
}

void FitForTouch(QWidget* page) {
    // findChildren searches all descendants, including the page's own scroll area, but only
    // widgets that already exist; anything added after the call is not adjusted.
    for (QWidget* widget : page->findChildren<QWidget*>()) {
        if (InsideAControl(widget))
            continue;
        // For value fields, std::max keeps any larger minimum height a page has already set.
        if (qobject_cast<QLineEdit*>(widget) || qobject_cast<QAbstractSpinBox*>(widget) ||
            qobject_cast<QComboBox*>(widget)) {
            AtLeast(widget, kValuePixels);
            widget->setMinimumHeight(std::max(widget->minimumHeight(), kTargetHeight));
        } else if (qobject_cast<QAbstractButton*>(widget)) {
            AtLeast(widget, kTextPixels);
            widget->setMinimumHeight(std::max(widget->minimumHeight(), kTargetHeight));
        } else if (qobject_cast<QLabel*>(widget) || qobject_cast<QGroupBox*>(widget) ||
                   qobject_cast<QPlainTextEdit*>(widget)) {
            AtLeast(widget, kTextPixels);
        }
        // These tests are separate ifs, not else-branches, because one widget can match several.
        // For example, a checkable push button gets both the button sizing and the choice style.
        if (auto* spin = qobject_cast<QAbstractSpinBox*>(widget))
            spin->setButtonSymbols(QAbstractSpinBox::NoButtons); // the keypad replaces them
        if (auto* check = qobject_cast<QCheckBox*>(widget)) {
            // as wide as the switch and its text: a touch beside it is no touch on it
            check->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
            check->setStyleSheet(QStringLiteral(
                "QCheckBox::indicator { width: 72px; height: 40px; }"
                "QCheckBox::indicator:unchecked { image: url(:/pictures/switch-off.svg); }"
                "QCheckBox::indicator:checked { image: url(:/pictures/switch-on.svg); }"));
        }
        if (auto* choice = qobject_cast<QPushButton*>(widget); choice && choice->isCheckable())
            // one of a set of choices: the chosen one must read as chosen from a metre away
            choice->setStyleSheet(QStringLiteral(
                "QPushButton { background: #3c3c3c; border: 1px solid #5a5a5a;"
                " border-radius: 4px; padding: 4px 8px; }"
                "QPushButton:checked { background: #1f5fa8; border: 2px solid #9ccaff;"
                " font-weight: bold; }"));
        if (auto* list = qobject_cast<QListWidget*>(widget)) {
            AtLeast(list, kValuePixels);
            // Enabled items get rows of at least 56 px (48 + 8); items that are not enabled keep
            // their own height.
            for (int i = 0; i < list->count(); ++i)
                if (list->item(i)->flags() & Qt::ItemIsEnabled) // not a group header
                    list->item(i)->setSizeHint(QSize(
                        0, std::max(list->item(i)->sizeHint().height(), kTargetHeight + kGap)));
        }
        // QListWidget, QPlainTextEdit and the page's QScrollArea are all scroll areas, so each one
        // follows the finger.
        if (auto* area = qobject_cast<QAbstractScrollArea*>(widget))
            FollowTheFinger(area);
    }
    for (QLayout* layout : page->findChildren<QLayout*>()) {
        if (auto* grid = qobject_cast<QGridLayout*>(layout)) {
            grid->setHorizontalSpacing(std::max(grid->horizontalSpacing(), kGap));
            grid->setVerticalSpacing(std::max(grid->verticalSpacing(), kGap));
        } else if (auto* box = qobject_cast<QBoxLayout*>(layout); box && box->spacing() > 0) {
            box->setSpacing(std::max(box->spacing(), kGap));
        }
    }
}
