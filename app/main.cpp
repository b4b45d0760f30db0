// The panel's entry point: the application, the Bluetooth back end (BlueZ, or the simulated
// controller with --demo), the main window and the event loop.

#include "AppOptions.h"
#include "DROMainForm.h"
#include "DocumentsFolder.h"
#include "PlatformBluetooth.h"
#include "ShutdownSignals.h"
#include "SimBluetooth.h"
#include "SimDemo.h"
#include "Version.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPalette>
#include <QScreen>
#include <QStyleFactory>
#include <QTimer>

#include <QDir>
#include <QFile>

#include <cstdio>
#include <memory>

namespace {

void UseDarkPanelLook(QApplication& app) {
    app.setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QPalette palette;
    palette.setColor(QPalette::Window, QColor(0x20, 0x20, 0x20));
    palette.setColor(QPalette::WindowText, Qt::white);
    palette.setColor(QPalette::Base, QColor(0x10, 0x10, 0x10));
    palette.setColor(QPalette::Text, Qt::white);
    palette.setColor(QPalette::Button, QColor(0x30, 0x30, 0x30));
    palette.setColor(QPalette::ButtonText, Qt::white);
    palette.setColor(QPalette::Highlight, QColor(0x00, 0x80, 0x00));
    // what cannot be touched now reads as such: a keypad's sign key for a field without
    // negatives, a page's action while the link is down
    for (const QPalette::ColorRole role :
         {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(QPalette::Disabled, role, QColor(0x70, 0x70, 0x70));
    app.setPalette(palette); // sizes for a finger are set by each page as it is placed
}

// The demo keeps its settings apart from those of the real machine, and starts with divider 24
// on axis 0 and 12 on axis 1, where the simulated operator's cranking shows every colour.
std::string DemoSettingsFolder() {
    const QString folder =
        QString::fromStdString(DocumentsFolder()) + QStringLiteral("/MIRVO DRO demo");
    QDir().mkpath(folder);
    QFile settings(folder + QStringLiteral("/DROconfig.ini"));
    if (!settings.exists() && settings.open(QIODevice::WriteOnly))
        settings.write("[DROAxis_0Settings]\nCurrentDividerIndex=8\n[DROAxis_1Settings]"
                       "\nCurrentDividerIndex=7\n");
    return folder.toStdString();
}

// Opens the page asked for once live values show (after a few polls), as the operator would,
// saves the window half a second later (a page that follows the polls has shown them), then
// closes it the normal way.
// A finger's tap on the named control, as the touch screen's driver delivers it to a widget
// that takes no touch events itself.
void Touch(TmDROMainForm& form, const QString& name) {
    QWidget* control = form.findChild<QWidget*>(name);
    if (!control || !control->isVisible()) {
        std::fprintf(stderr, "No control %s to touch\n", qPrintable(name));
        return;
    }
    const QPointF at = QRectF(control->rect()).center();
    const QPointF global = control->mapToGlobal(at);
    for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent event(type, at, at, global, Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                          Qt::NoModifier, Qt::MouseEventSynthesizedBySystem);
        QCoreApplication::sendEvent(control, &event);
    }
}

// Saves the window once ten polls have shown live values (or after 15 s), with the page open
// and each control touched a second after the one before (the last one half a second before
// the picture), and after the seconds asked to wait.
void GrabWhenLive(TmDROMainForm& form, const TAppOptions& options) {
    auto* timer = new QTimer(&form);
    auto livePolls = std::make_shared<int>(0);
    auto waited = std::make_shared<int>(0);
    auto step = std::make_shared<int>(-1);
    QObject::connect(
        timer, &QTimer::timeout, &form, [&form, options, timer, livePolls, waited, step] {
            if (form.Row(0).Value->text() != QStringLiteral("XXX.XX"))
                ++*livePolls;
            if (*step < 0 && *livePolls < 10 && ++*waited < 150)
                return;
            ++*step;
            if (*step == 0 && !options.page.isEmpty())
                form.OpenPage(options.page);
            const QStringList touches = options.touch.split(QLatin1Char(','), Qt::SkipEmptyParts);
            if (*step >= 5 && (*step - 5) % 10 == 0 && (*step - 5) / 10 < touches.size())
                Touch(form, touches[(*step - 5) / 10]);
            const bool opens = !(options.page.isEmpty() && touches.isEmpty());
            const int shown = opens ? 10 * std::max<int>(1, touches.size()) : 0;
            if (*step < shown + 10 * options.waitSeconds)
                return;
            timer->stop();
            if (!form.grab().save(options.grabFile))
                std::fprintf(stderr, "Cannot save %s\n", qPrintable(options.grabFile));
            form.close();
        });
    timer->start(100);
}

} // namespace

int main(int argc, char** argv) {
    TAppOptions options;
    {
        // The command line is read before a window system is needed: --help and --version
        // work in a terminal without a display, as other programs' do.
        const QCoreApplication commandLine(argc, argv);
        options = ParseAppOptions(QCoreApplication::arguments());
    }
    if (options.exitNow) {
        std::fputs(qPrintable(options.exitNow->text), options.exitNow->toStderr ? stderr : stdout);
        return options.exitNow->status;
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("MIRVO DRO"));
    QApplication::setApplicationVersion(QStringLiteral(DRO_PRODUCT_VERSION));
    UseDarkPanelLook(app);

    std::unique_ptr<TBluetoothManager> bluetooth;
    if (options.demo) {
        auto simulated = std::make_unique<sim::SimBluetoothManager>();
        simulated->SetControllerSetup(
            [](sim::ControllerSimulator& board) { sim::ConfigureDemo(board); });
        bluetooth = std::move(simulated);
    } else {
        bluetooth = CreatePlatformBluetoothManager();
    }

    int result = 0;
    TShutdownSignals shutdownSignals; // before the window can open a box at start
    {
        TmDROMainForm::TOptions windowOptions;
        windowOptions.documentsFolder = options.demo ? DemoSettingsFolder() : DocumentsFolder();
        windowOptions.simulated = options.demo;
        windowOptions.demoRun = options.demo;
        TmDROMainForm form(*bluetooth, windowOptions);
        form.setAttribute(Qt::WA_DeleteOnClose, false);
        if (shutdownSignals.Attach(form)) {
            form.close(); // asked to end while the window was being built
            return 0;
        }
        if (!options.grabFile.isEmpty())
            GrabWhenLive(form, options);
        if (options.fullscreen) {
            // A kiosk session has no window manager to honour the full-screen wish: the
            // window takes the screen's size itself first.
            form.ShowAtSize(form.screen()->size());
            form.showFullScreen();
        } else
            form.ShowAtSize(options.size);
        result = QApplication::exec();
    } // the window, and with it the controller link, goes before the Bluetooth back end
    return result;
}
