#pragma once
// The window at 800×480 (or upright at 480×800), operated as on the panel's touch screen: taps,
// double taps and swipes of a finger (touch events through the window system), numbers and
// names entered on the in-window keypad.

#include "WindowFixture.h"

#include <QAbstractScrollArea>
#include <QElapsedTimer>
#include <QListWidget>
#include <QPointingDevice>
#include <QScroller>
#include <QTest>

class TouchTest : public WindowTest {
protected:
    void Show(QSize size = QSize(800, 480)) {
        Create();
        form->ShowAtSize(size);
        QCoreApplication::processEvents();
    }
    // A finger down and up on the middle of `target` (or at `at`, in its coordinates).
    void Tap(QWidget* target, std::optional<QPoint> at = {}) {
        ASSERT_NE(target, nullptr);
        ASSERT_TRUE(target->isVisible()) << target->objectName().toStdString() << " not shown";
        const QPoint point = at ? *at : target->rect().center();
        QTest::touchEvent(target, Finger()).press(0, point, target);
        QTest::touchEvent(target, Finger()).release(0, point, target);
        Settle();
    }
    void Tap(const QString& name) { Tap(Control<QWidget>(name)); }
    // A finger put down on the middle of `target`, and lifted later: whatever happens between
    // (a poll, say) happens while the finger is down.
    void PutFingerOn(QWidget* target) {
        QTest::touchEvent(target, Finger()).press(0, target->rect().center(), target);
        Settle();
    }
    void LiftFingerFrom(QWidget* target) {
        QTest::touchEvent(target, Finger()).release(0, target->rect().center(), target);
        Settle();
    }
    void DoubleTap(QWidget* target, QPoint at) {
        Tap(target, at);
        Tap(target, at);
    }
    // An entry of a list, by its text.
    void TapItem(QListWidget* list, const QString& text, bool twice = false) {
        const QList<QListWidgetItem*> found = list->findItems(text, Qt::MatchExactly);
        ASSERT_FALSE(found.isEmpty()) << text.toStdString();
        list->scrollToItem(found.first());
        const QPoint at = list->visualItemRect(found.first()).center();
        twice ? DoubleTap(list->viewport(), at) : Tap(list->viewport(), at);
    }
    // A finger drawn across `area` by dy pixels (negative: upwards, to see what lies below),
    // then the kinetic scrolling left to come to rest.
    void Swipe(QAbstractScrollArea* area, int dy) {
        QWidget* viewport = area->viewport();
        const QPoint start(viewport->width() / 2, dy < 0 ? viewport->height() - 10 : 10);
        QTest::touchEvent(viewport, Finger()).press(0, start, viewport);
        for (int step = 1; step <= 10; ++step) {
            QTest::qWait(15);
            QTest::touchEvent(viewport, Finger())
                .move(0, start + QPoint(0, dy * step / 10), viewport);
        }
        QTest::touchEvent(viewport, Finger()).release(0, start + QPoint(0, dy), viewport);
        QElapsedTimer clock;
        clock.start();
        while (QScroller::scroller(viewport)->state() != QScroller::Inactive &&
               clock.elapsed() < 5000)
            QTest::qWait(20);
        Settle();
    }
    // The gear, then the entry of the settings list.
    void OpenSetting(const char* entry) {
        Tap(QStringLiteral("btnSettings"));
        QListWidget* list = Control<QListWidget>("lbSettings");
        for (int i = 0; i < list->count(); ++i)
            if (list->item(i)->data(Qt::UserRole).toString() == QLatin1String(entry)) {
                TapItem(list, list->item(i)->text());
                return;
            }
        ADD_FAILURE() << "no entry " << entry;
    }
    // The requests of the operator's actions since the last call (the polls left out).
    std::vector<TBytes> Sent() {
        std::vector<TBytes> sent;
        for (TBytes& frame : TakeRequests())
            if (frame[1] != 0x01)
                sent.push_back(std::move(frame));
        return sent;
    }
    // Swipes `area` a little at a time, either way, until `target` stands whole in its view.
    void SwipeTo(QAbstractScrollArea* area, QWidget* target) {
        QWidget* viewport = area->viewport();
        for (int attempt = 0; attempt < 12; ++attempt) {
            const QRect at(target->mapTo(viewport, QPoint(0, 0)), target->size());
            if (viewport->rect().contains(at))
                return;
            Swipe(area, at.top() < 0 ? 120 : -120);
        }
        ADD_FAILURE() << "no swipe brings " << target->objectName().toStdString() << " into view";
    }
    // Opens the keypad with a tap on `field`, taps the keys of `keys` and OK.
    void Enter(QWidget* field, const QString& keys) {
        Tap(field);
        ASSERT_TRUE(Control<QWidget>("keypad")->isVisible()) << "the keypad opens";
        Tap(Key(QStringLiteral("clear")));
        for (const QChar c : keys) {
            if (c.isUpper())
                Tap(Key(QStringLiteral("shift")));
            Tap(Key(KeyName(c)));
            if (c.isUpper())
                Tap(Key(QStringLiteral("shift")));
        }
        Tap(Key(QStringLiteral("ok")));
    }
    // A key of the keypad that shows now (the number or the text keys).
    QPushButton* Key(const QString& name) const {
        for (QPushButton* key :
             Control<QWidget>("keypad")->findChildren<QPushButton*>(QStringLiteral("key_") + name))
            if (key->isVisible())
                return key;
        ADD_FAILURE() << "no key " << name.toStdString();
        return nullptr;
    }
    bool KeypadOpen() const { return Control<QWidget>("keypad")->isVisible(); }
    QString KeypadReason() const { return Control<QLabel>("keypadReason")->text(); }

private:
    static QString KeyName(QChar c) {
        if (c == QLatin1Char('-'))
            return QStringLiteral("sign");
        if (c == QLatin1Char('.') || c == QLatin1Char(','))
            return QStringLiteral("point");
        if (c == QLatin1Char(' '))
            return QStringLiteral("space");
        return QString(c).toLower();
    }
    static void Settle() {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }
    // One touch screen for the whole program, as Qt expects of a test's touch device.
    static QPointingDevice* Finger() {
        static QPointingDevice* const finger = QTest::createTouchDevice();
        return finger;
    }
};
