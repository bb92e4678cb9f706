#pragma once
// Which of eight curve channels are displayed; each check box is framed in its channel's colour.

#include "common/dialogs/CNTRDialog.h"

class CBDDChannelDisplaySelect : public CNTRDialog {
    DECLARE_DYNAMIC(CBDDChannelDisplaySelect)
public:
    static constexpr UINT kTemplate = 13443;
    static constexpr int IDC_FIRST_CHANNEL = 13444;  // 13444 + i: channel i, 0 to 7
    static constexpr int kChannels = 8;
    static constexpr COLORREF kChannelColours[kChannels] = {
        RGB(0, 0, 0),       RGB(128, 128, 128), RGB(0, 0, 255),   RGB(0, 255, 255),
        RGB(192, 192, 192), RGB(0, 255, 0),     RGB(255, 0, 255), RGB(255, 0, 0),
    };

    explicit CBDDChannelDisplaySelect(CWnd* parent = nullptr);
    ~CBDDChannelDisplaySelect() override;

    // Bit i: channel i displayed.
    int m_ChannelMask = 0;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    HBRUSH OnCtlColor(CDC* dc, CWnd* control, UINT kind) override;
};
