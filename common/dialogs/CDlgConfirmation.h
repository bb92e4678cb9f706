#pragma once
// A self-painted confirmation box: two message lines and any further lines on a pale teal
// ground, a picture at the right, OK and (optionally) Cancel with captions from the string
// table. The box grows by 15 pixels per further line.

#include <vector>

#include "platform/ui/CBitmap.h"
#include "platform/ui/CDialog.h"
#include "platform/ui/CFont.h"

class CDlgConfirmation : public CDialog {
    DECLARE_DYNAMIC(CDlgConfirmation)
public:
    static constexpr UINT kTemplate = 6099;

    explicit CDlgConfirmation(CWnd* parent = nullptr);
    ~CDlgConfirmation() override;

    // Ids of 0 take the texts given by SetTextStr instead.
    void SetTextID(int firstId, int secondId);
    void SetTextStr(CString first, CString second);
    // Appended to the further lines.
    void SetStrings(const std::vector<CString>& lines);
    void SetBitmapID(int id) { m_bitmapId = id; }
    void SetCancelState(bool withCancel) { m_withCancel = withCancel; }
    void SetButtonTextID(int okId, int cancelId);

    // What the box shows: its two message lines, its picture and whether Cancel is offered.
    CString GetFirstLine() const { return Line(m_firstId, m_first); }
    CString GetSecondLine() const { return Line(m_secondId, m_second); }
    int GetBitmapID() const { return m_bitmapId; }
    bool GetCancelState() const { return m_withCancel; }

    BOOL OnInitDialog() override;

protected:
    int OnCreate(LPCREATESTRUCT cs) override;
    void OnSize(UINT type, int cx, int cy) override;
    void OnPaint() override;

private:
    CString Line(int id, const CString& text) const;
    int m_firstId = 0;
    int m_secondId = 0;
    CString m_first;
    CString m_second;
    std::vector<CString> m_lines;
    int m_bitmapId = 0;
    bool m_withCancel = true;
    int m_okTextId = 2528;
    int m_cancelTextId = 2464;
    CFont m_font;
    CBitmap m_bitmap;
    int m_okX = 0;
    int m_cancelX = 0;
};
