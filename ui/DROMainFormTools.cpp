// The window's tools: the screen kept awake, the exit button's hold and the hidden panel dump.

#include "DROMainForm.h"

#include "LongPress.h"
#include "MainPage.h"
#include "SleepInhibitor.h"

#include <QEvent>
#include <QFrame>
#include <QGestureEvent>

namespace {
// The hold time TLongPress waits for before closing the window.
constexpr std::uint32_t kExitHoldMs = 2000;

// A long tap on the exit button closes the window, as the touch screen reports it.
class TExitGesture : public QObject {
public:
    // The filter is parented to the button, so it is deleted with it. Grabbing the gesture is what
    // makes the button receive Gesture events.
    TExitGesture(QWidget* button, std::function<void()> onLongTap)
        : QObject(button), FOnLongTap(std::move(onLongTap)) {
        button->grabGesture(Qt::TapAndHoldGesture);
        button->installEventFilter(this);
    }

protected:
    // Only a finished tap-and-hold calls back. It always returns false, so the button still
    // handles every event itself, its click included.
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::Gesture)
            return false;
        QGesture* tap = static_cast<QGestureEvent*>(event)->gesture(Qt::TapAndHoldGesture);
        if (tap && tap->state() == Qt::GestureFinished)
            FOnLongTap();
        return false;
    }

private:
    std::function<void()> FOnLongTap;
};
} // namespace

// The inhibitor is made on the first call, on the options' session bus if one is given, else on
// the default session bus. A refusal is only logged.
void TmDROMainForm::SetSleep(bool aEnable) {
    if (!FSleepInhibitor)
        FSleepInhibitor = std::make_unique<TSleepInhibitor>(
            FOptions.sessionBus ? *FOptions.sessionBus : QDBusConnection::sessionBus());
    std::string problem;
    if (!FSleepInhibitor->SetSleep(aEnable, problem))
        FDebugPane->AppendLine("The screen may still sleep: " + problem);
}

// A click, the two-second hold and the touch tap-and-hold all close the window through one Guarded
// callback. The hidden dump button shows PanelDump.
void TmDROMainForm::ConnectExitButton() {
    QPushButton* exit = MainPage->ExitButton();
    const std::function<void()> closeWindow = Guarded([this] { close(); });
    connect(exit, &QPushButton::clicked, this, closeWindow);
    new TLongPress(exit, kExitHoldMs, closeWindow); // the hold: two seconds close it too
    new TExitGesture(exit, closeWindow);
    connect(MainPage->PanelDumpButton(), &QPushButton::clicked, this,
            Guarded([this] { Button4Click(); }));
    // Button1 ("Test single view") has no action.
}

// For each axis panel, lists its direct children with index, name, parent's name, layout alignment
// and visibility. Lines end in CRLF, with a blank line between panels.
QString TmDROMainForm::PanelDump() const {
    QString text;
    for (const QFrame* panel : mAxisPanel) {
        const QObjectList& children = panel->children();
        text += QStringLiteral("Panel: %1\r\n").arg(panel->objectName());
        text += QStringLiteral("ChildrenCount: %1\r\n").arg(children.size());
        for (qsizetype j = 0; j < children.size(); ++j) {
            const QObject* child = children[j];
            const auto* widget = qobject_cast<const QWidget*>(child);
            // the number of the child's alignment in its parent's layout (0: none)
            int align = 0;
            // A widget outside the layout gets index -1, for which itemAt gives no item, so its
            // alignment stays 0.
            if (widget && panel->layout())
                if (QLayoutItem* item = panel->layout()->itemAt(
                        panel->layout()->indexOf(const_cast<QWidget*>(widget))))
                    align = static_cast<int>(item->alignment());
            text += QStringLiteral("Index %1: %2, Parent=%3, Align=%4, Visible=%5\r\n")
                        .arg(j)
                        .arg(child->objectName(), child->parent()->objectName())
                        .arg(align)
                        .arg(widget && !widget->isHidden() ? QStringLiteral("True")
                                                           : QStringLiteral("False"));
        }
        text += QStringLiteral("\r\n");
    }
    return text;
}

// Shows the panel dump in the message area.
void TmDROMainForm::Button4Click() {
    FMessages.Show(PanelDump());
}
