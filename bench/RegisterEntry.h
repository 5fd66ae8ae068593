#pragma once

#include "register/fEPreklady.h"

#include <QList>
#include <QString>

struct SampleDatabase;

// The job register listing every job of a sample database, as a user opens
// it before a bulk payment entry. No job is paid by a translator yet: one paid
// job in the batch would stop every entry at the settled check.
struct RegisterEntry {
    explicit RegisterEntry(SampleDatabase& db);

    // Marks the first `rows` jobs of the list (all when fewer are listed).
    void mark(int rows);
    void clearMarks();
    // Reads the list again, as after a change made behind the window.
    void refresh();
    int listed() const;
    QList<int> keys(int rows) const;

    SampleDatabase& db;
    TfrmEPreklady window;
};

// The payment dialog as a user fills it: the translator side, the payment
// text, OK. Returns the dialog's result.
int PayTranslators(const QString& text);

// The whole entry as the register runs it on its marked jobs: the marks
// handed over, the dialog, the settled check, the count and the update.
bool RunPaymentEntry(RegisterEntry& reg, const QString& text);
