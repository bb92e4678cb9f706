// The device screen's commands of the session display: the session in progress, the stored
// sessions walked with "<" and ">" (the kit's session feed reads them), and their export.

#include "modules/gannet/device/CTernAutoDevice.h"
#include "modules/gannet/screens/CDisplaySessionView.h"
#include "modules/kit/export/TextExportCommand.h"

namespace gannet {

void CTernAutoDevice::OnCurrentSession() {
    CDisplaySessionView* display = m_Pages.SessionView();
    if (!display) return;
    RunPaused([&] { m_Sessions.ShowCurrentSession(*display); });
}

void CTernAutoDevice::OnAllSessions() {
    CDisplaySessionView* display = m_Pages.SessionView();
    if (!display) return;
    RunPaused([&] { m_Sessions.ShowStoredSessions(*display); });
}

void CTernAutoDevice::OnPreviousSession() {
    CDisplaySessionView* display = m_Pages.SessionView();
    if (!display) return;
    if (!PauseOrDisconnect()) return;
    m_Sessions.PreviousSession(*display);
    ResumeOrDisconnect();
}

void CTernAutoDevice::OnNextSession() {
    CDisplaySessionView* display = m_Pages.SessionView();
    if (!display) return;
    RunPaused([&] { m_Sessions.NextSession(*display); });
}

// The sessions read so far, with the browsed ones the display added, as a text table.
void CTernAutoDevice::OnExportSessions() {
    modkit::SaveTextExport(m_Data, m_Data.CurrentSettings().GetPatientReference(), this);
}

}  // namespace gannet
