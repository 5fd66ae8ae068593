#pragma once

#include "forms/FormRegister.h"

class TIBEdit;
class TQDLBtn;

// The code list of the program's users (UZIVATELIA), for administrators: an
// administrator's row in bold, a user without valid access struck out.
class TfrmCUzivatelia : public FormRegister {
    Q_OBJECT
public:
    explicit TfrmCUzivatelia(QWidget* parent = nullptr);

    TIBEdit* eMeno = nullptr;
    TIBEdit* eSkratka = nullptr;
    TQDLBtn* btnRefreshFilter = nullptr;
};

// Runs the code list with the call record (the main window: browse mode).
void RunCUzivatelia(TFormDetails& details);
