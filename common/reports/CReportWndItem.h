#pragma once
// One row of a report window: a caption and a text, each with its own style or the report's
// default. Callers reuse one item for a whole build: the report keeps copies.

#include <optional>

#include "common/reports/CTextBox.h"
#include "platform/core/CString.h"
#include "platform/core/WinTypes.h"

class CReportWndItem {
public:
    CReportWndItem() = default;

    // A text that does not load leaves the caption empty.
    void SetCaption(UINT textId);
    void SetCaption(const CString& caption) { m_caption = caption; }
    void SetText(const CString& text) { m_text = text; }
    const CString& GetCaption() const { return m_caption; }
    const CString& GetText() const { return m_text; }

    // The item keeps its own copy; null goes back to the report's default.
    void SetCaptionProperties(const CTextBox* box);
    void SetTextProperties(const CTextBox* box);
    // The item's own styles; null while it uses the report's default.
    CTextBox* GetTextProperties() { return m_textBox ? &*m_textBox : nullptr; }
    const CTextBox* GetTextProperties() const { return m_textBox ? &*m_textBox : nullptr; }
    const CTextBox* GetCaptionProperties() const { return m_captionBox ? &*m_captionBox : nullptr; }

private:
    CString m_caption, m_text;
    std::optional<CTextBox> m_captionBox, m_textBox;
};
