#pragma once
// The three practitioner slots of the record editor: title and speciality, and the contact
// fields as blue edits, through which Tab and Down step forward and Up back, across the slots.
// Each slot's "Choose in list" button asks the owner for a practitioner by UM_SELECT_PRACTITIONER.

#include <array>
#include <memory>
#include <vector>

#include "common/controls/CBlueEdit.h"
#include "common/records/CQLDataPhysician.h"
#include "platform/ui/CButton.h"
#include "platform/ui/CComboBox.h"
#include "platform/ui/CFont.h"
#include "platform/ui/CStatic.h"

class ContactEditor {
public:
    static constexpr int kSlots = 3;
    static constexpr int kFields = 8;
    static constexpr int kSlotWidth = 300;

    ContactEditor() = default;
    ContactEditor(const ContactEditor&) = delete;
    ContactEditor& operator=(const ContactEditor&) = delete;

    // The slots side by side from `origin`, on `owner`; every control made is added to `made`.
    void Create(CWnd* owner, CFont* font, CFont* bold, CPoint origin, std::vector<CWnd*>& made);
    int Height() const;

    void Load(const std::array<CQLDataPhysician, kSlots>& practitioners);
    // The slots as edited; what the editor does not show is kept from the last Load or Set.
    std::array<CQLDataPhysician, kSlots> Collect() const;
    void SetPractitioner(int slot, const CQLDataPhysician& practitioner);

    // UM_EDIT_FOCUS and UM_EDIT_KEYDOWN of the blue edits.
    void OnEditFocus(UINT id);
    void OnEditKeyDown(UINT key, UINT id);
    // The field the owner is asked to focus (kMsgFocusField).
    void FocusField(UINT id);
    // The slot of a "Choose in list" button, -1 for another control.
    static int SlotOfChooseButton(UINT id);
    UINT GetFocusedField() const { return m_focused; }
    CBlueEdit& Field(int slot, int field) { return *m_edits[slot][field]; }
    CComboBox& TitleBox(int slot) { return *m_title[slot]; }
    CComboBox& SpecialityBox(int slot) { return *m_speciality[slot]; }
    static UINT FieldId(int slot, int field);

private:
    std::array<std::array<std::unique_ptr<CBlueEdit>, kFields>, kSlots> m_edits;
    std::array<std::unique_ptr<CComboBox>, kSlots> m_title;
    std::array<std::unique_ptr<CComboBox>, kSlots> m_speciality;
    std::array<std::unique_ptr<CButton>, kSlots> m_choose;
    std::vector<std::unique_ptr<CStatic>> m_labels;
    std::array<CQLDataPhysician, kSlots> m_loaded;
    CWnd* m_owner = nullptr;
    UINT m_focused = 0;
};
