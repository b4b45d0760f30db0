/*
 * Returns the documents location as a local path, falling back to the home folder when none is
 * defined.
 */
#include "DocumentsFolder.h"

#include <QDir>
#include <QStandardPaths>

std::string DocumentsFolder() {
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (folder.isEmpty())
        folder = QDir::homePath();
    // The result of mkpath is not checked; the path is returned either way.
    QDir().mkpath(folder);
    return folder.toStdString();
}
