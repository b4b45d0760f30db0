#include "AppOptions.h"

#include <QCommandLineParser>
#include <QRegularExpression>

TAppOptions ParseAppOptions(const QStringList& arguments) {
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Operator panel of the MIRVO electronic dividing head"));
    parser.addHelpOption();
    const QCommandLineOption demo(QStringLiteral("demo"),
                                  QStringLiteral("Use the built-in simulated controller."));
    const QCommandLineOption grab(
        QStringLiteral("grab"),
        QStringLiteral("Save a PNG of the window once live values show, then close it."),
        QStringLiteral("file"));
    const QCommandLineOption size(QStringLiteral("size"),
                                  QStringLiteral("Window size, for example 1024x600."),
                                  QStringLiteral("WxH"));
    const QCommandLineOption page(
        QStringLiteral("page"),
        QStringLiteral("Show this page once live values show, before --grab saves the window "
                       "(tabWxList, tabSetR0, …)."),
        QStringLiteral("name"));
    parser.addOptions({demo, grab, size, page});
    TAppOptions options;
    if (!parser.parse(arguments)) {
        options.error = parser.errorText();
        return options;
    }
    if (parser.isSet(QStringLiteral("help"))) {
        options.error = parser.helpText();
        return options;
    }
    options.demo = parser.isSet(demo);
    options.grabFile = parser.value(grab);
    options.page = parser.value(page);
    if (parser.isSet(size)) {
        const auto match =
            QRegularExpression(QStringLiteral("^(\\d+)x(\\d+)$")).match(parser.value(size));
        if (!match.hasMatch())
            options.error = QStringLiteral("--size takes WIDTHxHEIGHT, for example 1024x600");
        else
            options.size = QSize(match.captured(1).toInt(), match.captured(2).toInt());
    }
    return options;
}
