#pragma once

#include "app/AppConfig.h"
#include "app/ProgramLocations.h"
#include "app/Uzivatel.h"
#include "controls/LookupBindings.h"
#include "fb/Connection.h"
#include "framework/AppContext.h"
#include "register/DeadlineSql.h"

#include <functional>

class AutomaticBackup;
class TfrmMain;

// The calls start-up makes into windows that live elsewhere: the migration
// window and the login dialog. main() installs them; tests replace them.
struct StartupCalls {
    std::function<bool(TfrmMain&)> migrate;  // false: the application ends
    std::function<bool(TfrmMain&)> login;
    // After each successful connect and login (the automatic backup starts here).
    std::function<void(TfrmMain&)> connected;
};

// What the buttons of the main window open. The windows live in their own
// modules (InstallWindowTargets); a button without one is disabled. The
// windows that need the settings, the connection or the user get the main
// window that opens them; the lists open for browsing.
struct MainWindowTargets {
    std::function<void(TfrmMain&)> preklady;                   // the translation register
    std::function<void(AddressSide)> adresar;                  // the address book of one side
    std::function<void()> jazykoveKombinacie;                  // language combinations
    std::function<void()> merneJednotky;                       // units of measure
    std::function<void()> uzivatelia;                          // the users list (administrators)
    std::function<void(const QVariant& user)> uzivatelEditor;  // one user's own record
    std::function<void(TfrmMain&)> zalohovanie;             // backup and restore
    // The register with the jobs of one of the deadline counts.
    std::function<void(TfrmMain&, DeadlineFilter)> prekladyPodlaTerminu;
    std::function<void(TfrmMain&)> prehlad;  // the agency overview
};

// The running program's context, made in main() (a test makes its own) and
// handed to the main window: the configuration, the one connection (owned
// here), the logged-in user, and the calls into the windows of the other
// folders. The main window opens and closes the connection and logs the user
// in. It is the application's context (AppContext::application()) while it
// lives, so every window of the program works on this connection.
class ProgramContext : public AppContext {
public:
    // `executablePath` decides the configuration file and the default folders
    // (ProgramLocations.h).
    explicit ProgramContext(const QString& executablePath);
    ~ProgramContext() override;

    const QString& executablePath() const { return m_executablePath; }
    const ProgramLocations& locations() const { return m_locations; }
    const QString& configPath() const { return m_locations.configFile; }

    // Read from the configuration file at every connect.
    ConnectionSettings settings;
    fb::Connection database;
    TUzivatel uzivatel;

    StartupCalls startup;
    MainWindowTargets targets;
    // The automatic backup, which outlives the main window; null without one.
    AutomaticBackup* automaticBackup = nullptr;
    // Run before the last detach when the run ends on a termination signal or
    // the session's end. The program's stops the engine (fb::ShutdownEngine),
    // whose ordinary last detach can loop without end after a signal; empty
    // (tests), the connection is closed as always.
    std::function<void()> shutdownEngine;

private:
    QString m_executablePath;
    ProgramLocations m_locations;
    AppContext* m_previous;  // the application's context before this one (a test's)
};
