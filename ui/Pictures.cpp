/*
 * Maps an image list and index to an SVG resource, draws it lazily through an icon engine and
 * hands out icons from a cache kept per resource name. Picture registers the compiled-in resources
 * once, on its first call. It then resolves the name and stores whatever Render returns, so a file
 * that is missing or broken stays cached as an empty icon. TSvgIconEngine renders at whatever size
 * a button asks for and keeps each result in the process-wide QPixmapCache. ShowPicture also tags
 * the button with the index.
 */
#include "Pictures.h"

#include <QAbstractButton>
#include <QHash>
#include <QIconEngine>
#include <QPainter>
#include <QPixmap>
#include <QPixmapCache>
#include <QSvgRenderer>

// The pictures are compiled into the ui library; a static library's resources are registered
// by hand.
static void RegisterPictures() {
    Q_INIT_RESOURCE(pictures);
}

namespace {

QString ResourceName(TImageList list, int index) {
    // In the Shift list only ShiftOn selects "shift-on"; every other index gives "shift-off".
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
    // Menu indexes with no picture, such as 4 to 7, give an empty name, which Picture turns into
    // an empty icon.
    default:
        return {};
    }
}

// Draws the picture at the size a button asks for, when it asks: nothing is rendered for a
// page nobody opens, and no large master image is kept.
class TSvgIconEngine : public QIconEngine {
public:
    explicit TSvgIconEngine(const QString& file) : FFile(file) {}
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode, QIcon::State) override {
        // A renderer is parsed from the file on every paint; the cached pixmaps below limit that
        // to once per size.
        QSvgRenderer renderer(FFile);
        renderer.render(painter, rect);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        // Keyed by file and size, so one picture at 32×32 and at 48×48 is cached as two pixmaps,
        // e.g. "dro-picture::/pictures/gear.svg:32x32".
        const QString key =
            QStringLiteral("dro-picture:%1:%2x%3").arg(FFile).arg(size.width()).arg(size.height());
        QPixmap pixmap;
        if (QPixmapCache::find(key, &pixmap))
            return pixmap;
        pixmap = QPixmap(size);
        // A new QPixmap has undefined content, and the drawing need not cover every pixel.
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        paint(&painter, QRect(QPoint(), size), mode, state);
        // The painter is ended before the pixmap is stored and returned, so the drawing is
        // complete in the copy.
        painter.end();
        QPixmapCache::insert(key, pixmap);
        return pixmap;
    }
    QIconEngine* clone() const override { return new TSvgIconEngine(FFile); }

private:
    QString FFile;
};

QIcon Render(const QString& name) {
    const QString file = QStringLiteral(":/pictures/%1.svg").arg(name);
    // An unreadable file gives an empty icon here, rather than an icon that paints nothing.
    if (!QSvgRenderer(file).isValid())
        return {};
    return QIcon(new TSvgIconEngine(file));
}

} // namespace

QIcon Picture(TImageList list, int index) {
    // The static's initializer calls RegisterPictures exactly once, on the first call to Picture.
    static const bool registered = (RegisterPictures(), true);
    // Keyed by resource name, so every Shift index other than ShiftOn shares the "shift-off"
    // entry.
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
    // The index is stored even when the icon is empty.
    button->setProperty("imageIndex", index);
}
