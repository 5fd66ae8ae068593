#include "app/WindowTargets.h"

#include "app/AppConfig.h"
#include "app/Version.h"
#include "app/fMain.h"
#include "framework/Clock.h"
#include "framework/Messages.h"
#include "framework/UserSettings.h"
#include "maintenance/AutomaticBackup.h"
#include "maintenance/BackupState.h"
#include "maintenance/BackupStatusLabel.h"
#include "maintenance/fExceptionDialog.h"
#include "codelists/fCAdresar.h"
#include "codelists/fCAdresarPridaj.h"
#include "codelists/fCJazykoveKombinacie.h"
#include "codelists/fCKombinaciePridaj.h"
#include "codelists/fCMerneJednotky.h"
#include "codelists/fCUzivatelia.h"
#include "codelists/fCUzivateliaPridaj.h"
#include "register/fEPrekladyPridaj.h"
#include "reports/fEPrekladyTlac.h"
#include "reports/fPrehladAgentury.h"
#include "reports/fTlac.h"

#include <QDir>
#include <QSysInfo>

namespace {

// The code lists the job editor opens: pickers, the offers to add and the
// rate definition.
TfrmEPrekladyPridaj::Windows JobEditorWindows()
{
    TfrmEPrekladyPridaj::Windows w;
    const auto sideOf = [](bool translator) { return translator ? AddressSide::Translator : AddressSide::Customer; };
    w.defineRate = [sideOf](const QVariant& contact, bool translator, const QVariant& combination) {
        return DefineRate(contact, sideOf(translator), combination);
    };
    w.pickContact = [sideOf](bool translator, const QVariant& current, const QVariant& combination) {
        return PickContact(sideOf(translator), current, combination);
    };
    w.pickCombination = [](const QVariant& current) { return PickJazykovaKombinacia(current); };
    w.addContact = [sideOf](bool translator, const QString& name) { return AddContact(sideOf(translator), name); };
    w.addCombination = [](const QString& skratka) { return PridajJazykovuKombinaciu(skratka); };
    return w;
}

// A list the main window opens: for browsing, under no parent record.
std::function<void()> Browse(void (*run)(TFormDetails&))
{
    return [run] {
        TFormDetails d;
        InitDetails(d, TFormDetails::Browse);
        run(d);
    };
}

}  // namespace

ReportRun ReportRunFor(TfrmMain& main)
{
    // The folders are read when the report runs: a reconnect re-reads the settings.
    return [&main](const ReportRequest& request) {
        RunReport(request, main.settings().reports, main.locations().shippedReports);
    };
}

TfrmEPreklady::Windows RegisterWindowsFor(TfrmMain& main)
{
    TfrmEPreklady::Windows windows;
    windows.userAbbreviation = main.Uzivatel().Skratka;
    windows.editorWindows = JobEditorWindows();
    windows.reportMenu = [run = ReportRunFor(main)] {
        ReportDialogCalls calls;
        calls.run = run;
        calls.pickAddress = [](int typ, const QVariant& current) {
            return PickContact(typ == 1 ? AddressSide::Translator : AddressSide::Customer, current);
        };
        RunEPrekladyTlac(std::move(calls));
    };
    return windows;
}

ZalohovanieEnvironment BackupEnvironmentFor(TfrmMain& main)
{
    ZalohovanieEnvironment env;
    env.connection = &main.IBDatabase();
    env.databasePath = main.settings().database;
    env.userName = main.settings().userName;
    env.password = main.settings().password;
    env.backupsFolder = main.settings().backups;
    env.keepCopies = ReadBackupCopies(main.configPath());
    env.supportedVersion = SupportedVersion();
    env.loggedInUser = [&main] { return main.Uzivatel().Jedin; };
    env.stateFile = main.locations().backupState;
    env.logProblem = LogBackupProblem;
    env.closeConnection = [&main] { main.CloseConnection(); };
    env.reopenConnection = [&main] { main.Reconnect(); };
    env.automaticBackup = main.context().automaticBackup;
    return env;
}

void LogBackupProblem(const QString& text)
{
    TSimpleExceptionLog log(TExceptionDialog::Settings().logFile);
    log.WriteStamp();
    log.Write(text);
    log.Close();
}

void AutomaticBackupOnConnect(TfrmMain& main, AutomaticBackup& runner)
{
    const ConnectionSettings& settings = main.settings();
    const bool on = ReadAutomaticBackup(main.configPath(), settings.database);
    main.lblZaloha->setVisible(on);
    if (!on)
        return;
    const QString stateFile = main.locations().backupState;
    const auto showStatus = [&main, stateFile] {
        main.lblZaloha->showStatus(BackupStateFile(stateFile, main.settings().database).status(), Clock::today());
    };
    QObject::disconnect(&runner, nullptr, &main, nullptr);
    QObject::connect(&runner, &AutomaticBackup::finished, &main, [&main, showStatus](const VerifiedBackup& result) {
        showStatus();
        if (result.verified)
            return;
        const QString text = QStringLiteral("Automatická záloha databázy zo dňa %1 nie je overená.\r\n%2\r\n\r\n"
                                            "Záložný súbor: %3")
                                 .arg(result.moment.toString(QStringLiteral("dd.MM.yyyy hh:mm")), result.problem,
                                      QDir::toNativeSeparators(result.file));
        LogBackupProblem(text);
        RedMessageDlg(text, msg::Error, {msg::OK}, 0, msg::OK);
    });
    if (runner.running()) {
        main.lblZaloha->showRunning();
        return;
    }
    showStatus();

    // The backup window's file in the configured folder; a stored name it
    // would refuse falls back to its default.
    QString name = readUserString(TfrmZalohovanie::settingsSection(), QStringLiteral("VevavivaviBackup"),
                                  QStringLiteral("Lindavo.fbk"))
                       .trimmed();
    if (!BackupFileNameProblem(name, settings.backups, settings.database).isEmpty())
        name = QStringLiteral("Lindavo.fbk");
    const fb::DatabaseInfo info = main.IBDatabase().info();
    AutomaticBackupSettings a;
    a.job.login = {ChooseServiceSite(settings.database, info.siteName, QSysInfo::machineHostName()),
                   settings.userName, settings.password};
    a.job.databasePath = settings.database;
    a.job.databaseFile = info.fileName;
    a.job.params = ConnectionParams(settings);
    a.job.supportedVersion = SupportedVersion();
    a.target = BackupFilePath(settings.backups, name);
    a.keepCopies = ReadBackupCopies(main.configPath());
    a.stateFile = stateFile;
    if (runner.startIfDue(a, Clock::today(), Clock::now()))
        main.lblZaloha->showRunning();
}

void InstallWindowTargets(MainWindowTargets& t)
{
    t.preklady = [](TfrmMain& main) { RunEPreklady(RegisterWindowsFor(main)); };
    t.prekladyPodlaTerminu = [](TfrmMain& main, DeadlineFilter filter) {
        TfrmEPreklady::Windows windows = RegisterWindowsFor(main);
        windows.termin = filter;
        RunEPreklady(std::move(windows));
    };
    t.prehlad = [](TfrmMain&) { RunPrehladAgentury(); };
    t.zalohovanie = [](TfrmMain& main) {
        RunZalohovanie(BackupEnvironmentFor(main));
        // a check in the window may have found the newest backup damaged
        const AutomaticBackup* automatic = main.context().automaticBackup;
        if (!main.lblZaloha->isHidden() && !(automatic && automatic->running()))
            main.lblZaloha->showStatus(
                BackupStateFile(main.locations().backupState, main.settings().database).status(), Clock::today());
    };
    t.jazykoveKombinacie = Browse(RunCJazykoveKombinacie);
    t.merneJednotky = Browse(RunCMerneJednotky);
    t.uzivatelia = Browse(RunCUzivatelia);
    // The main window gives everyone but an administrator his own record only.
    t.uzivatelEditor = EditOwnUser;
    t.adresar = BrowseAddressBook;
}
