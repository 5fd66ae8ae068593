#include "platform/WholeFile.h"

#include <QSaveFile>

namespace {

// QSaveFile commits a file the disk took only part of (full, or over a quota):
// a short write is no error to it, and writers such as Qt's PDF, SVG and PNG
// writers do not look at what a write returns. Counted here.
class CountingSaveFile : public QSaveFile {
public:
    using QSaveFile::QSaveFile;
    bool cutShort = false;

protected:
    qint64 writeData(const char* data, qint64 len) override
    {
        const qint64 written = QSaveFile::writeData(data, len);
        if (written != len)
            cutShort = true;
        return written;
    }
};

}  // namespace

std::optional<QString> WriteWhole(const QString& fileName, const std::function<void(QIODevice&)>& write,
                                  std::optional<QFileDevice::Permissions> permissions)
{
    CountingSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        return file.errorString();
    if (permissions)
        file.setPermissions(*permissions);
    write(file);  // a throw leaves the temporary file to QSaveFile, which removes it
    // What is still buffered goes to the disk here: commit() would not tell it failed.
    if (!file.flush() || file.cutShort) {
        // A short write leaves no error of its own to tell.
        const QString reason =
            file.error() == QFileDevice::NoError ? QString() : QStringLiteral(" (%1)").arg(file.errorString());
        return QStringLiteral("disk neprijal celý súbor%1.").arg(reason);
    }
    if (!file.commit())
        return file.errorString();
    return std::nullopt;
}

std::optional<QString> WriteWhole(const QString& fileName, const QByteArray& bytes,
                                  std::optional<QFileDevice::Permissions> permissions)
{
    return WriteWhole(fileName, [&](QIODevice& file) { file.write(bytes); }, permissions);
}
