#pragma once
// The program's command line.
//   --demo          the built-in simulated controller instead of Bluetooth
//   --grab FILE     save a PNG of the window once live values show, then close it normally
//   --size WxH      the window's size (for example 600x1024 for portrait)
//   --page NAME     the page to show before --grab saves the window

#include <QSize>
#include <QString>
#include <QStringList>

struct TAppOptions {
    bool demo = false;
    QString grabFile;
    QString page; // shown once live values show (for screenshots)
    QSize size{1024, 600};
    QString error; // not empty: the command line could not be read
};

TAppOptions ParseAppOptions(const QStringList& arguments);
