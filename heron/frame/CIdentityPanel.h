#pragma once
// The identity band's panel: the current patient's name, address, identifier, age, body-mass
// index, phone, up to three practitioners and picture, with four buttons for that patient
// (modify, delete, notes, treatment history). It reads the patient's record, reloaded from its
// file, and never writes it.

#include <array>

#include "common/base/CMyOleDateTime.h"
#include "common/controls/CCustWnd.h"
#include "common/controls/MyButton.h"
#include "platform/ui/CBitmap.h"
#include "platform/ui/CStatic.h"

class CPUIDIdentity;
class CQLDataPatient;

class CIdentityPanel : public CCustWnd {
    DECLARE_DYNAMIC(CIdentityPanel)
public:
    static constexpr int kWidth = 906;
    static constexpr int kHeight = 130;
    static constexpr UINT ID_MODIFY = 431;
    static constexpr UINT ID_DELETE = 432;
    static constexpr UINT ID_NOTES = 433;
    static constexpr UINT ID_HISTORY = 434;
    static constexpr int kButtonCount = 4;
    // The picture's square, before it is fitted to the picture's shape.
    static constexpr RECT kPictureSquare{7, 7, 103, 103};

    CIdentityPanel();
    ~CIdentityPanel() override;

    // At `topLeft` of `parent`, 906 x 130, which it keeps whenever it is resized.
    BOOL Create(CPoint topLeft, CWnd* parent, UINT id);

    // The patient of `identity` and its record (none clears the panel), labels in `language`.
    // 0 shown; -1 the record did not load or is another patient's: the identity alone is shown.
    int SetIdentity(const CPUIDIdentity& identity, CQLDataPatient* patient, LANGID language);
    // Page 1 (the patient list) shows the patient buttons, any other hides them; kept.
    void SetPage(int page);
    // Modify, Delete and Treatment History as asked; Notes whenever a patient is shown.
    void ShowButtons(bool show);
    void SetViewClassName(const CString& name) { m_strViewClassName = name; }
    void SetPhotoHidden(bool hidden) { m_bPhotoHidden = hidden; }

    bool IsPhotoHidden() const { return m_bPhotoHidden; }
    bool IsPictureLoaded() const { return m_bPictureLoaded; }
    const CRect& GetPictureRect() const { return m_rcPicture; }
    int GetPage() const { return m_nPage; }
    const CString& GetViewClassName() const { return m_strViewClassName; }
    const CString& GetLastName() const { return m_strLastName; }
    const CString& GetPUID() const { return m_strPUID; }
    int GetAge() const { return m_nAge; }
    double GetBMI() const { return m_dBMI; }
    MyButton& Button(int index) { return m_buttons[index]; }
    CStatic& Label(int index) { return m_labels[index]; }

    // The text cut, last character first, until x plus its width is at most limit - 10, and
    // ".." appended when anything was cut.
    static CString FitText(CDC& dc, CString text, int x, int limit);
    // The square fitted to a picture of width w and height h.
    static CRect FitPicture(int w, int h);

protected:
    int OnCreate(LPCREATESTRUCT cs) override;
    void OnSize(UINT type, int cx, int cy) override;
    void OnPaint() override;
    HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor) override;

private:
    struct Practitioner {
        CString mark;  // "00", "01", "02"; empty when the slot has none
        CString speciality;
        CString titleAndName;
        CString phone;
    };

    void OnModify();
    void OnDelete();
    void OnNotes();
    void OnHistory();
    void ReleasePicture();
    // Decoded at the size it is shown, never at the file's own.
    bool LoadPicture(const CString& path);
    void ShowIdentityAlone(const CPUIDIdentity& identity);
    void LoadLabels(LANGID language);

    CRect m_rcCreate;
    CString m_strPUID;
    CString m_strFirstName;
    CString m_strMiddleName;
    CString m_strLastName;
    CString m_strMaidenName;
    CMyOleDateTime m_dtBirthDate;
    CString m_strAddress1;
    CString m_strAddress2;
    CString m_strZipCode;
    CString m_strTown;
    CString m_strState;
    CString m_strPhone;
    int m_nAge = -1;
    double m_dBMI = -1.0;
    std::array<Practitioner, 3> m_practitioners;
    CBitmap m_picture;
    bool m_bPictureLoaded = false;
    CRect m_rcPicture{kPictureSquare};
    bool m_bPhotoHidden = true;
    int m_nPage = 0;
    LANGID m_nLabelLanguage = 0;
    CString m_strViewClassName;
    std::array<MyButton, kButtonCount> m_buttons;
    std::array<CStatic, kButtonCount> m_labels;
};
