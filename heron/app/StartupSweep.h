#pragma once
// What writes cut short by a crash leave behind, removed once the main window shows, on a thread
// of its own, so that the start costs nothing that grows with the files a clinic keeps: the
// replacement files in the data folder, the patient root and each patient's folder, and in the
// folders outside them where the last runs saved reports; the print files of the temporary
// folder; the copies of an interrupted import. Only names the program makes, only files that
// have not changed for longer than any write of the program takes.

#include <atomic>
#include <thread>

#include "platform/core/CString.h"

class StartupSweep {
public:
    static constexpr int kOlderThanSeconds = 3600;

    StartupSweep(CString dataFolder, CString patientRoot);
    // Stops the sweep and waits for it.
    ~StartupSweep();
    StartupSweep(const StartupSweep&) = delete;
    StartupSweep& operator=(const StartupSweep&) = delete;

    // On a thread of its own.
    void Start();
    // Asks a running sweep to stop after the folder it is in, and waits for it.
    void Stop();
    // Whether a started sweep has ended.
    bool Done() const { return m_done.load(); }
    // The number of files and folders removed, once done.
    int Removed() const { return m_removed.load(); }
    // The whole sweep, on the caller's thread.
    int Run();

    // The journal of the folders outside the two swept ones where reports were saved.
    static CString JournalPath(const CString& dataFolder);

private:
    CString m_dataFolder, m_patientRoot;
    std::thread m_thread;
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_done{false};
    std::atomic<int> m_removed{0};
};
