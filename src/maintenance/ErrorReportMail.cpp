#include "maintenance/ErrorReportMail.h"

#include "framework/Clock.h"
#include "maintenance/ErrorLog.h"
#include "platform/Mail.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

// A copy of the log for the mail client, which reads it at its own pace:
// private to the user, named by the moment. Empty when it cannot be made.
QString attachmentCopy(const QString& logFile, QString folder)
{
    if (folder.isEmpty())
        folder = QDir(QStandardPaths::writableLocation(QStandardPaths::CacheLocation)).filePath(QStringLiteral("hlasenia"));
    if (!QDir().mkpath(folder))
        return {};
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QString name = ProgramBaseName() + QStringLiteral("_Err_") +
                         Clock::now().toString(QStringLiteral("yyyyMMdd_HHmmss"));
    QFile source(logFile);
    if (!source.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = source.readAll();
    for (int i = 1; i < 100; ++i) {
        const QString path = QDir(folder).filePath(name + (i > 1 ? QStringLiteral("_%1").arg(i) : QString()) +
                                                   QStringLiteral(".log"));
        QFile copy(path);
        if (!copy.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            continue;
        copy.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        if (copy.write(bytes) == bytes.size() && copy.flush())
            return path;
        copy.remove();
        return {};
    }
    return {};
}

}  // namespace

ErrorReportMailOutcome MailErrorReport(const ErrorReportMail& mail)
{
    const QString& logFile = mail.logFile;
    MailMessage m;
    m.toAddress = mail.toAddress;
    m.toName = mail.toName;
    m.subject = QStringLiteral("Lindavo - Chybové hlásenie");
    m.body = mail.body;
    const bool haveLog = QFileInfo(logFile).isFile();
    // The mail client gets a copy: renaming the log below cannot pull the
    // file away from under it. Without a copy the log itself goes and stays.
    const QString copy = haveLog ? attachmentCopy(logFile, mail.attachmentFolder) : QString();
    m.attachment = haveLog ? (copy.isEmpty() ? logFile : copy) : QString();
    if (!SendMail(m))
        return ErrorReportMailOutcome::Failed;
    if (!haveLog)
        return ErrorReportMailOutcome::SentWithoutLog;
    const QFileInfo log(logFile);
    const QString dated = log.dir().filePath(ProgramBaseName() + QStringLiteral("_Err_") +
                                             Clock::today().toString(QStringLiteral("yyyyMMdd")) + QStringLiteral(".log"));
    bool moved = !copy.isEmpty() && QFile::rename(logFile, dated);
    if (!copy.isEmpty() && !moved && QFile::exists(dated) && QFile::exists(logFile)) {
        // A second report on the same day: its entries join the first's.
        QFile from(logFile), to(dated);
        if (from.open(QIODevice::ReadOnly) && to.open(QIODevice::WriteOnly | QIODevice::Append)) {
            const QByteArray entries = from.readAll();
            moved = to.write(QByteArrayLiteral("\r\n") + entries) == entries.size() + 2;
            to.close();
            from.close();
            moved = moved && QFile::remove(logFile);
        }
    }
    return moved || copy.isEmpty() ? ErrorReportMailOutcome::SentLogSetAside : ErrorReportMailOutcome::SentLogKept;
}
