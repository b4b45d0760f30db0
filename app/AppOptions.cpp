/*
 * Reads the command line into a TAppOptions with QCommandLineParser. It registers the program's
 * own options and also Qt's own platform, style and window options, which are hidden from the help
 * and pass through so the application object can read them from argv. The result either carries
 * exitNow, for help, version or any rejected input, or carries the parsed fields; the caller
 * prints and exits before starting when exitNow is set. Checks run in a fixed order: the parse
 * itself, help, version, stray arguments, then --wait and --size, and the first failure wins.
 */
#include "AppOptions.h"

#include "Version.h"

#include <QCommandLineParser>
#include <QRegularExpression>

TAppOptions ParseAppOptions(const QStringList& arguments) {
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(DRO_FILE_DESCRIPTION));
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption version = parser.addVersionOption();
    const QCommandLineOption demo(QStringLiteral("demo"),
                                  QStringLiteral("Use the built-in simulated controller."));
    const QCommandLineOption fullscreen(
        QStringLiteral("fullscreen"),
        QStringLiteral("Start full screen (a kiosk touch screen beside the machine)."));
    const QCommandLineOption grab(
        QStringLiteral("grab"),
        QStringLiteral("Save a PNG of the window once live values show, then close it."),
        QStringLiteral("file"));
    const QCommandLineOption size(QStringLiteral("size"),
                                  QStringLiteral("Window size, for example 1024x600."),
                                  QStringLiteral("WxH"));
    const QCommandLineOption page(
        QStringLiteral("page"),
        QStringLiteral("Open this page once live values show, before --grab saves the window "
                       "(tabWxList, tabRawValues, …)."),
        QStringLiteral("name"));
    const QCommandLineOption touch(
        QStringLiteral("touch"),
        QStringLiteral("Touch this control after --page opens, before --grab saves the window "
                       "(a field shows its keypad); several, separated by commas, a second "
                       "apart."),
        QStringLiteral("names"));
    const QCommandLineOption wait(
        QStringLiteral("wait"),
        QStringLiteral("Seconds to wait after the page opens before --grab saves the window (0 to "
                       "600; the demo's division run fills meanwhile)."),
        QStringLiteral("seconds"));
    parser.addOptions({demo, fullscreen, grab, size, page, touch, wait});
    // Qt's own options (-platform offscreen, -style Fusion, …) are the application object's:
    // accepted here and left to it.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    // Qt's options that take a value are registered so that parse() does not reject them; their
    // values are never read here.
    for (const char* name : {"platform", "platformpluginpath", "platformtheme", "plugin",
                             "qwindowgeometry", "geometry", "qwindowtitle", "title", "qwindowicon",
                             "icon", "style", "stylesheet", "display", "session"}) {
        QCommandLineOption qtOption(QString::fromLatin1(name));
        qtOption.setValueName(QStringLiteral("value"));
        qtOption.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(qtOption);
    }
    // Qt's bare switches are registered without a value name, so they do not take the next
    // argument as their value.
    for (const char* name : {"reverse", "widgetcount", "nograb", "dograb", "sync"}) {
        QCommandLineOption qtFlag(QString::fromLatin1(name));
        qtFlag.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(qtFlag);
    }

    TAppOptions options;
    // Every rejection goes to stderr with status 2: the reason, a blank line, then the full usage.
    // Callers return the options it gives straight away.
    const auto fail = [&](const QString& reason) {
        options.exitNow =
            TAppOptions::TExit{reason + QStringLiteral("\n\n") + parser.helpText(), true, 2};
        return options;
    };
    if (!parser.parse(arguments))
        return fail(parser.errorText());
    // Help is checked before version, so "--help --version" prints only the usage.
    if (parser.isSet(help) || parser.isSet(QStringLiteral("help-all"))) {
        options.exitNow = TAppOptions::TExit{parser.helpText(), false, 0};
        return options;
    }
    if (parser.isSet(version)) {
        options.exitNow =
            TAppOptions::TExit{QStringLiteral("mirvo-dro " DRO_PRODUCT_VERSION "\n"), false, 0};
        return options;
    }
    if (!parser.positionalArguments().isEmpty())
        return fail(QStringLiteral("Unexpected argument: ") + parser.positionalArguments().first());
    options.demo = parser.isSet(demo);
    options.fullscreen = parser.isSet(fullscreen);
    // An option that is not given reads as an empty string; main saves a picture only when
    // grabFile is not empty.
    options.grabFile = parser.value(grab);
    options.page = parser.value(page);
    options.touch = parser.value(touch);
    if (parser.isSet(wait)) {
        bool ok = false;
        const int seconds = parser.value(wait).toInt(&ok);
        // A value such as "5s" or "601" is refused; without --wait, waitSeconds keeps 0.
        if (!ok || seconds < 0 || seconds > 600)
            return fail(QStringLiteral("--wait takes seconds from 0 to 600"));
        options.waitSeconds = seconds;
    }
    if (parser.isSet(size)) {
        // Only digits around a lower-case x match: "1024X600" and "1024 x 600" are refused.
        const auto match =
            QRegularExpression(QStringLiteral("^(\\d+)x(\\d+)$")).match(parser.value(size));
        if (!match.hasMatch())
            return fail(QStringLiteral("--size takes WIDTHxHEIGHT, for example 1024x600"));
        // Beyond these a window is blank or takes gigabytes; digits beyond 32 bits read as 0.
        bool widthOk = false, heightOk = false;
        const qlonglong width = match.captured(1).toLongLong(&widthOk);
        const qlonglong height = match.captured(2).toLongLong(&heightOk);
        const auto usable = [](bool ok, qlonglong side) {
            return ok && side >= cMinWindowSide && side <= cMaxWindowSide;
        };
        // For example "300x600" fails on its width, and "99999999999999999999x600" fails because
        // its conversion reports failure. A side that passes lies within cMaxWindowSide, so the
        // casts below keep it whole.
        if (!usable(widthOk, width) || !usable(heightOk, height))
            return fail(QStringLiteral("--size takes sides from %1 to %2 pixels, for example "
                                       "1024x600")
                            .arg(cMinWindowSide)
                            .arg(cMaxWindowSide));
        options.size = QSize(static_cast<int>(width), static_cast<int>(height));
    }
    return options;
}
