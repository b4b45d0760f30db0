#include "Pictures.h"

#include <QAbstractButton>
#include <QHash>
#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>

// The pictures are compiled into the ui library; a static library's resources are registered
// by hand.
static void RegisterPictures() {
    Q_INIT_RESOURCE(pictures);
}

namespace {

QString ResourceName(TImageList list, int index) {
    if (list == TImageList::Shift)
        return index == img::ShiftOn ? QStringLiteral("shift-on") : QStringLiteral("shift-off");
    switch (index) {
    case img::Exit:
        return QStringLiteral("power");
    case img::Settings:
        return QStringLiteral("gear");
    case img::BuzzerOff:
        return QStringLiteral("speaker-off");
    case img::BuzzerOn:
        return QStringLiteral("speaker-on");
    case img::SetR0:
        return QStringLiteral("set-r0");
    case img::TriggerIdle:
        return QStringLiteral("trigger-idle");
    case img::TriggerArmed:
        return QStringLiteral("trigger-armed");
    default:
        return {};
    }
}

// Rendered once at twice the largest size a button draws it, then scaled down by the style.
QIcon Render(const QString& name) {
    QSvgRenderer renderer(QStringLiteral(":/pictures/%1.svg").arg(name));
    if (!renderer.isValid())
        return {};
    QPixmap pixmap(256, 256);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    renderer.render(&painter);
    painter.end();
    return QIcon(pixmap);
}

} // namespace

QIcon Picture(TImageList list, int index) {
    static const bool registered = (RegisterPictures(), true);
    static QHash<QString, QIcon> cache;
    (void)registered;
    const QString name = ResourceName(list, index);
    if (name.isEmpty())
        return {};
    auto found = cache.find(name);
    if (found == cache.end())
        found = cache.insert(name, Render(name));
    return *found;
}

void ShowPicture(QAbstractButton* button, TImageList list, int index) {
    button->setIcon(Picture(list, index));
    button->setProperty("imageIndex", index);
}
