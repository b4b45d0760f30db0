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
#include <QPalette>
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
    app.setPalette(palette);
    // Fields a finger can hit on the settings pages.
    app.setStyleSheet(QStringLiteral("QLineEdit, QComboBox, QSpinBox { min-height: 36px; }"
                                     "QScrollArea QPushButton { min-height: 36px; }"
                                     "QCheckBox::indicator { width: 28px; height: 28px; }"));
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
void GrabWhenLive(TmDROMainForm& form, const QString& file, const QString& page) {
    auto* timer = new QTimer(&form);
    auto livePolls = std::make_shared<int>(0);
    auto waited = std::make_shared<int>(0);
    auto sinceOpened = std::make_shared<int>(-1);
    QObject::connect(timer, &QTimer::timeout, &form,
                     [&form, file, page, timer, livePolls, waited, sinceOpened] {
                         if (form.Row(0).Value->text() != QStringLiteral("XXX.XX"))
                             ++*livePolls;
                         if (*sinceOpened < 0) {
                             if (*livePolls < 10 && ++*waited < 150)
                                 return;
                             if (!page.isEmpty())
                                 form.OpenPage(page);
                             *sinceOpened = 0;
                         }
                         if (!page.isEmpty() && ++*sinceOpened < 5)
                             return;
                         timer->stop();
                         if (!form.grab().save(file))
                             std::fprintf(stderr, "Cannot save %s\n", qPrintable(file));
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
        TmDROMainForm form(*bluetooth, windowOptions);
        form.setAttribute(Qt::WA_DeleteOnClose, false);
        if (shutdownSignals.Attach(form)) {
            form.close(); // asked to end while the window was being built
            return 0;
        }
        if (!options.grabFile.isEmpty())
            GrabWhenLive(form, options.grabFile, options.page);
        if (options.fullscreen)
            form.showFullScreen();
        else
            form.ShowAtSize(options.size);
        result = QApplication::exec();
    } // the window, and with it the controller link, goes before the Bluetooth back end
    return result;
}
