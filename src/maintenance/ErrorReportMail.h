#pragma once

#include <QString>

// An error report handed to the user's mail client with the error log
// attached, without the dialog that offers it.

struct ErrorReportMail {
    QString toAddress;
    QString toName;
    QString body;
    QString logFile;           // attached when it exists
    QString attachmentFolder;  // where the copy for the mail client goes; empty: the user's cache
};

enum class ErrorReportMailOutcome {
    Failed,          // the mail client did not take it
    SentWithoutLog,  // taken, but there was no log to attach
    SentLogSetAside, // taken; the log moved to its dated name (or went itself)
    SentLogKept,     // taken with a copy; the log could not be set aside
};

// The mail client gets a copy of the log, private to the user and named by
// the moment, since it reads the file at its own pace; once it has the mail,
// the log moves to "<program>_Err_<yyyyMMdd>.log" (a second report of the
// day joins the first), so the next report starts a new log. Without a copy
// the log itself goes and stays.
ErrorReportMailOutcome MailErrorReport(const ErrorReportMail& mail);
