/*
 * Runs the clean-up passes one after another on a worker thread and adds up what they removed.
 * Stop raises a shared flag that Run tests between passes, then joins; the destructor does the
 * same, so the thread cannot outlive the members it uses.
 */
#include "heron/app/StartupSweep.h"

#include <utility>

#include "common/reports/CPDFPrintFile.h"
#include "heron/patients/PatientFolderCopier.h"
#include "platform/core/FileSystem.h"

StartupSweep::StartupSweep(CString dataFolder, CString patientRoot)
    : m_dataFolder(std::move(dataFolder)), m_patientRoot(std::move(patientRoot)) {}

StartupSweep::~StartupSweep() {
    Stop();
}

CString StartupSweep::JournalPath(const CString& dataFolder) {
    CString path = dataFolder;
    if (!path.IsEmpty() && path.Right(1) != u"/" && path.Right(1) != u"\\") path += u"/";
    return path + u".heron-save-folders";
}

void StartupSweep::Start() {
    if (m_thread.joinable()) return;
    m_thread = std::thread([this] {
        // The count is stored before the flag, so whoever sees Done() true reads the final number.
        m_removed = Run();
        m_done = true;
    });
}

void StartupSweep::Stop() {
    m_stop = true;
    if (m_thread.joinable()) m_thread.join();
}

int StartupSweep::Run() {
    int removed = 0;
    removed += platform::SweepOrphanedTemporaries(m_dataFolder, 1, kOlderThanSeconds, &m_stop);
    removed += platform::SweepOrphanedTemporaries(m_patientRoot, 1, kOlderThanSeconds, &m_stop);
    // This pass is not given the flag, so a Stop during it waits for its end.
    if (!m_stop) removed += PatientFolderCopier::SweepInterruptedCopies(m_patientRoot, kOlderThanSeconds);
    if (!m_stop) removed += CPDFPrintFile::SweepOrphaned(kOlderThanSeconds, &m_stop);
    if (!m_stop) removed += platform::SweepJournalledFolders(kOlderThanSeconds, &m_stop);
    return removed;
}
