/*
 * Shows an eight-bit channel mask as check boxes. OnInitDialog ticks the boxes from m_ChannelMask
 * and OnOK rebuilds the mask from them, so 0x05 means channels 0 and 2.
 */
#include "plover/dialogs/CBDDChannelDisplaySelect.h"

#include "platform/ui/CDC.h"

IMPLEMENT_DYNAMIC(CBDDChannelDisplaySelect, CNTRDialog)

CBDDChannelDisplaySelect::CBDDChannelDisplaySelect(CWnd* parent) : CNTRDialog(kTemplate, parent) {}

CBDDChannelDisplaySelect::~CBDDChannelDisplaySelect() = default;

BOOL CBDDChannelDisplaySelect::OnInitDialog() {
    CNTRDialog::OnInitDialog();
    for (int i = 0; i < kChannels; ++i)
        CheckDlgButton(IDC_FIRST_CHANNEL + i, (m_ChannelMask & (1 << i)) ? BST_CHECKED : BST_UNCHECKED);
    return TRUE;
}

void CBDDChannelDisplaySelect::OnOK() {
    if (!UpdateData(TRUE)) return;
    m_ChannelMask = 0;
    for (int i = 0; i < kChannels; ++i)
        if (IsDlgButtonChecked(IDC_FIRST_CHANNEL + i) == BST_CHECKED) m_ChannelMask |= 1 << i;
    EndDialog(IDOK);
}

// Runs as each control is about to paint; ids outside the eight boxes, and a null control, keep
// the base brush and get no frame.
HBRUSH CBDDChannelDisplaySelect::OnCtlColor(CDC* dc, CWnd* control, UINT kind) {
    HBRUSH brush = CNTRDialog::OnCtlColor(dc, control, kind);
    const int channel = control ? control->GetDlgCtrlID() - IDC_FIRST_CHANNEL : -1;
    if (channel < 0 || channel >= kChannels) return brush;
    CRect frame;
    control->GetWindowRect(&frame);
    ScreenToClient(&frame);
    // The frame lies one pixel outside the box, hence it is drawn on the dialog's own client area.
    frame.InflateRect(1, 1);
    CClientDC client(this);
    CBrush colour(kChannelColours[channel]);
    client.FrameRect(&frame, &colour);
    return brush;
}
