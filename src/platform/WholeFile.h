#pragma once

#include <QFileDevice>
#include <QString>

#include <functional>
#include <optional>

class QIODevice;

// Writes a file whole or not at all: `write` fills a temporary file beside
// it, which takes the file's name only once everything reached the disk. A
// failed or interrupted write leaves the file of that name as it was, and a
// full disk is a failure, not a short file. Returns the reason of a failure
// (in Slovak, with the system's words where it gave any), or nothing.
// `permissions` are the file's from its first byte on (a file with a password
// is never readable by others, not even for a moment).
std::optional<QString> WriteWhole(const QString& fileName, const std::function<void(QIODevice&)>& write,
                                  std::optional<QFileDevice::Permissions> permissions = std::nullopt);

// The same for bytes ready in memory.
std::optional<QString> WriteWhole(const QString& fileName, const QByteArray& bytes,
                                  std::optional<QFileDevice::Permissions> permissions = std::nullopt);
