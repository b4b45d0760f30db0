#pragma once
// BlueZ's errors in words an operator can act on.

#include <QDBusError>
#include <QDBusMessage>

#include <string>

std::string ReadableBlueZError(const QDBusMessage& errorReply);
