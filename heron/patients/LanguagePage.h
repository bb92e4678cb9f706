#pragma once
// Page 52: one button a language whose language pack is beside the program (US English always),
// each under the language's own name; the language in force is marked. A press tells the frame
// and the pages take their texts again. The buttons are framed language buttons drawn from the
// program's frame pictures; where those are missing, plain push buttons take their place.

#include <memory>
#include <vector>

#include "common/controls/CLanguageButton.h"
#include "common/controls/CTitleCtrl.h"
#include "heron/patients/PatientPage.h"
#include "platform/ui/CButton.h"

class LanguagePage : public PatientPage {
public:
    static constexpr UINT kTextTitle = 2032;  // "Language"
    struct Language {
        WORD id;
        UINT nativeName;  // the language's own name
    };
    static constexpr Language kLanguages[18] = {
        {2057, 2229}, {1036, 2230}, {1031, 2231}, {1040, 2232}, {1034, 2233}, {2070, 2234},
        {1035, 2235}, {1053, 2236}, {1044, 2237}, {1030, 2238}, {1043, 2239}, {1033, 2240},
        {1045, 2241}, {1055, 2242}, {1029, 2243}, {1038, 2244}, {1032, 2245}, {1041, 2246},
    };

    explicit LanguagePage(PatientMgrView& view);

    void Create() override;
    bool Enter() override;
    void Leave() override;
    bool OnCommand(UINT id, UINT code) override;
    void ReloadTexts() override;

    // The languages offered, in the table's order.
    std::vector<WORD> Offered() const;
    // The button of a language, or null when it is not offered.
    CButton* Button(WORD language) const;
    // Its framed language button; null when it is not offered or is a plain button.
    CLanguageButton* FramedButton(WORD language) const;
    // Whether the language's button is marked as the one in force.
    bool IsMarked(WORD language) const;
    // As a press of that language's button.
    bool Choose(WORD language);

private:
    void Rebuild();
    // The labels and the mark again, on the buttons there are.
    void Relabel();

    CTitleCtrl m_titleCtrl;
    struct Entry {
        WORD language;
        UINT id;
        UINT nativeName;
        std::unique_ptr<CButton> button;
        CLanguageButton* framed = nullptr;  // the same button, when it is a framed one
    };
    std::vector<Entry> m_entries;
};
