#pragma once
// The machine-state view of a bilevel device, on template 9003, as the device screen opens it from
// its hidden command with its worker paused: the echo and "@k" every 40 ms, the timer re-armed
// after each exchange so that a slow device never piles up polls, and the eighteen texts of the
// state. After a few failed polls in a row the link is taken as lost: the view says so once, stops
// polling and ends with 1024 so that the opener disconnects.
//
// A module gives its command set (`DebugViewOf`) and, when its reading differs, its own "@k" reader.

#include <array>

#include "modules/kit/link/DeviceVariables.h"
#include "platform/core/CString.h"
#include "platform/ui/CDialog.h"

namespace modkit {

class CommonCommandSet;

class DebugView : public CDialog {
    DECLARE_DYNAMIC(DebugView)

public:
    static constexpr UINT kTemplate = 9003;
    static constexpr int kLostDevice = 1024;
    static constexpr UINT kPollTimer = 1;
    static constexpr UINT kPollPeriod = 40;      // ms
    static constexpr DWORD kEchoTimeout = 2000;  // ms
    // Failed polls in a row after which the link is taken as lost.
    static constexpr int kFailuresToStop = 3;
    static constexpr std::size_t kTextCount = 18;
    // The value controls, in the order of the texts.
    static constexpr std::array<int, kTextCount> kValueIds = {9032, 9035, 9037, 9046, 9047, 9048, 9049, 9050, 9051,
                                                              9052, 9053, 9054, 9055, 9056, 9057, 9058, 9059, 9061};

    explicit DebugView(CWnd* parent = nullptr);
    ~DebugView() override;

    // The eighteen texts of one reading, in the order of kValueIds.
    static std::array<CString, kTextCount> Texts(const DEBUG_VAR& state);

    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    void OnTimer(UINT_PTR id) override;

    int m_TimerId = -1;
    UINT m_Period = kPollPeriod;
    bool m_bTimerRunning = false;
    std::array<CString, kTextCount> m_Text;

protected:
    // The module's command set; null polls nothing.
    virtual CommonCommandSet* Link() const = 0;
    // One "@k" reading; a link failure is a ProtocolException.
    virtual void ReadState(DEBUG_VAR& state);

    void DoDataExchange(CDataExchange* dx) override;

private:
    void StartPoll();
    void StopPoll();

    int m_Failures = 0;
};

// The view on a module's command set, which the opener sets before running it.
template <class Protocol>
class DebugViewOf : public DebugView {
public:
    explicit DebugViewOf(CWnd* parent = nullptr) : DebugView(parent) {}

    Protocol* m_pProtocol = nullptr;  // not owned

protected:
    CommonCommandSet* Link() const override { return m_pProtocol; }
};

}  // namespace modkit
