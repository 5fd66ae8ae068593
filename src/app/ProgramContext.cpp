#include "app/ProgramContext.h"

ProgramContext::ProgramContext(const QString& executablePath)
    : m_executablePath(executablePath),
      m_locations(LocateProgramFiles(executablePath)),
      m_previous(application())
{
    setApplication(this);
}

ProgramContext::~ProgramContext()
{
    if (application() == this)
        setApplication(m_previous);
    setConnection(nullptr);
    try {
        if (database.isOpen())
            database.close();
    } catch (const std::exception&) {
        // the server may be gone at the end of the run; nothing is left to save
    }
}
