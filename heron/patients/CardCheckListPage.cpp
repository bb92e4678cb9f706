/*
 * Builds the settings and card objects for programming a device's memory card, lets the user
 * change them group by group, and writes or formats the card. PreparePatientCard or
 * PrepareMaintenanceCard puts a fresh pair into the document and opens the page; Settings and Card
 * then fetch that pair for the other steps. EditGroup stores new values in the pair and marks the
 * group in the card's mask, from which Refresh takes the ticks. Since the pair lives in the
 * document and not in the page, Enter fails until both objects are there.
 */
#include "heron/patients/CardCheckListPage.h"

#include "common/base/HeronMessages.h"
#include "common/dialogs/MsgDlg.h"
#include "heron/document/CHeronMainDoc.h"
#include "heron/document/ModuleClasses.h"
#include "heron/patients/PatientListModel.h"
#include "heron/patients/PatientMgrView.h"
#include "heron/patients/PatientPageIds.h"
#include "platform/ui/CWinApp.h"
#include "plover/card/CardSettingsMask.h"
#include "plover/dialogs/CSetLanguageDlg.h"
#include "plover/dialogs/CSetPressureUnitsDlg.h"
#include "plover/dialogs/CSetReferenceDlg.h"
#include "plover/dialogs/CSetReminderScDlg.h"
#include "plover/dialogs/CSetTimeShiftDlg.h"
#include "plover/dialogs/CTargetDlg.h"

using namespace heron::patients;

namespace {

constexpr UINT kTextWarning = 2628;
constexpr UINT kTextContinue = 2128;
constexpr UINT kTextNoPatient = 2005;
constexpr WORD kAllBits = 0xFFFF;

CString ModelText(int code) {
    CPUIDIdentity identity;
    identity.SetDeviceType(code);
    return PatientListModel::ColumnText(identity, PatientListModel::kDevice);
}

CString Load(UINT id) {
    CString s;
    s.LoadString(id);
    return s;
}

// The name of the first practitioner of the record whose speciality is one of those given.
CString Practitioner(const CQLDataPatient& record, std::initializer_list<int> specialities) {
    // The record's order of practitioners wins over the order of the specialities: with {2, 3}, a
    // first physician of speciality 3 is taken before a second one of speciality 2. A match with
    // an empty name is passed over.
    for (const CQLDataPhysician* p : {&record.m_Physician1, &record.m_Physician2, &record.m_Physician3})
        for (int s : specialities)
            if (p->m_nSpeciality == s && !p->m_sName.IsEmpty()) return p->m_sName;
    return CString();
}

}  // namespace

CardCheckListPage::CardCheckListPage(PatientMgrView& view) : PatientPage(view) {}

// Makes a new pair for one model; on false both output pointers are left as they were and whatever
// was made is freed.
bool CardCheckListPage::MakeCardObjects(int code, std::unique_ptr<CTernBaseSettings>& settings,
                                        std::unique_ptr<CTernDeviceSCard>& card) {
    // Only the models whose card class the program holds can have a card programmed, and the
    // page programs the Tern platform's cards only.
    std::unique_ptr<CPPCSettings> anySettings;
    std::unique_ptr<CDeviceSCard> anyCard;
    if (!heron::MakeCardClasses(code, anySettings, anyCard)) return false;
    auto* ternSettings = dynamic_cast<CTernBaseSettings*>(anySettings.get());
    auto* ternCard = dynamic_cast<CTernDeviceSCard*>(anyCard.get());
    if (!ternSettings || !ternCard) return false;
    // Released only once both casts have succeeded: earlier, a failed cast would leak an object,
    // and without the release two owners would delete the same one.
    anySettings.release();
    anyCard.release();
    settings.reset(ternSettings);
    card.reset(ternCard);
    return true;
}

// The settings' lines, asked for with the card's mask, come first and the card's own follow, so
// both calls must append. The page's list and the notes kept after a write share this text.
void CardCheckListPage::CardLines(CTernBaseSettings& settings, const CTernDeviceSCard& card, CStringArray& lines) {
    lines.RemoveAll();
    settings.GetStrSettings(lines, card.GetMask());
    card.GetStrSettings(lines);
}

// Null when there is no document, no settings, or settings of another device family, so one test
// covers all three. Fetch it anew for each action, because a prepare or a reset replaces the
// object.
CTernBaseSettings* CardCheckListPage::Settings() const {
    CHeronMainDoc* doc = m_view.Document();
    return doc ? dynamic_cast<CTernBaseSettings*>(doc->GetSettings()) : nullptr;
}

CTernDeviceSCard* CardCheckListPage::Card() const {
    CHeronMainDoc* doc = m_view.Document();
    return doc ? dynamic_cast<CTernDeviceSCard*>(doc->GetCard()) : nullptr;
}

void CardCheckListPage::Create() {
    CRect titleRect(20, 4, 600, 50);
    m_titleCtrl.Create(WS_CHILD, titleRect, &m_view, IDC_CL_TITLE, 0);
    Track(m_titleCtrl);
    m_target.Create(CString(), WS_CHILD | SS_LEFT | SS_NOPREFIX, CRect(20, 56, 600, 74), &m_view);
    m_target.SetFont(&m_boldFont, FALSE);
    Track(m_target);
    m_lines.Create(WS_CHILD | WS_BORDER | WS_VSCROLL | LBS_NOINTEGRALHEIGHT | LBS_NOSEL, CRect(20, 80, 380, 374),
                   &m_view, IDC_CL_LINES);
    m_lines.SetFont(&m_font, FALSE);
    Track(m_lines);
    m_groupsTitle.Create(Load(kTextGroups), WS_CHILD | SS_LEFT | SS_NOPREFIX, CRect(396, 80, 910, 98), &m_view);
    m_groupsTitle.SetFont(&m_boldFont, FALSE);
    Track(m_groupsTitle);
    // The lines, and each group with its state and button, fit the pane at the main window's default
    // size.
    for (size_t g = 0; g < kGroups.size(); ++g) {
        // Rows are 30 pixels apart: index 0 starts at 104 and index 8 at 344, where its button
        // ends at 370, just above the list's lower edge at 374.
        const int y = 104 + static_cast<int>(g) * 30;
        m_labels[g].Create(Load(kGroups[g].label), WS_CHILD | SS_LEFT | SS_NOPREFIX | SS_LEFTNOWORDWRAP,
                           CRect(396, y + 4, 718, y + 22), &m_view);
        m_labels[g].SetFont(&m_font, FALSE);
        Track(m_labels[g]);
        m_states[g].Create(CString(), WS_CHILD | SS_LEFT | SS_NOPREFIX, CRect(722, y + 4, 852, y + 22), &m_view);
        m_states[g].SetFont(&m_font, FALSE);
        Track(m_states[g]);
        // The button's identifier carries the row index, which OnCommand turns back into a Group,
        // so kGroups must stand in the order of that enumeration.
        m_edit[g].Create(Load(kTextEdit), WS_CHILD | WS_TABSTOP | BS_PUSHBUTTON, CRect(856, y, 910, y + 26), &m_view,
                         IDC_CL_EDIT_FIRST + static_cast<UINT>(g));
        m_edit[g].SetFont(&m_font, FALSE);
        Track(m_edit[g]);
    }
    const auto button = [&](CButton& b, UINT text, const CRect& r, UINT id) {
        b.Create(Load(text), WS_CHILD | WS_TABSTOP | BS_PUSHBUTTON, r, &m_view, id);
        b.SetFont(&m_font, FALSE);
        Track(b);
    };
    button(m_reset, kTextReset, CRect(20, 394, 200, 428), IDC_CL_RESET);
    button(m_write, kTextWrite, CRect(210, 394, 400, 428), IDC_CL_WRITE);
    button(m_format, kTextFormat, CRect(410, 394, 600, 428), IDC_CL_FORMAT);
    button(m_return, kTextReturn, CRect(20, 444, 300, 478), IDC_CL_RETURN);
    ShowControls(false);
}

// Without both objects of the Tern kind the page stays closed and nothing is shown or changed.
bool CardCheckListPage::Enter() {
    if (!Settings() || !Card()) return false;
    ShowControls(true);
    m_shown = true;
    Refresh();
    return true;
}

// Loads the captions again, for they were copied into the controls at creation. Title, target,
// lines and states come from Refresh, which is needed only once the page has been entered.
void CardCheckListPage::ReloadTexts() {
    m_groupsTitle.SetWindowText(Load(kTextGroups));
    for (size_t g = 0; g < kGroups.size(); ++g) {
        m_labels[g].SetWindowText(Load(kGroups[g].label));
        m_edit[g].SetWindowText(Load(kTextEdit));
    }
    m_reset.SetWindowText(Load(kTextReset));
    m_write.SetWindowText(Load(kTextWrite));
    m_format.SetWindowText(Load(kTextFormat));
    m_return.SetWindowText(Load(kTextReturn));
    if (m_shown) Refresh();
}

CString CardCheckListPage::GroupState(Group g) const {
    CString text;
    m_states[static_cast<size_t>(g)].GetWindowText(text);
    return text;
}

// Rebuilds what is shown from the document's objects, so it has to run after a change to them.
// Without a pair it leaves the old contents standing.
void CardCheckListPage::Refresh() {
    CTernBaseSettings* settings = Settings();
    CTernDeviceSCard* card = Card();
    if (!settings || !card) return;
    m_title = Load(card->GetCardType() == SCARD_MAINTENANCE_CARD ? 2700 : 2247);
    m_titleCtrl.SetTitle(m_title);
    m_target.SetWindowText(Load(kTextTarget) + u" : " + ModelText(settings->GetDeviceType()));
    CStringArray lines;
    CardLines(*settings, *card, lines);
    m_lines.ResetContent();
    for (int i = 0; i < lines.GetSize(); ++i) m_lines.AddString(lines[i]);
    // One shared bit is enough for the tick: a group with bits 0x0006 would be ticked by a mask of
    // 0x0002.
    const WORD mask = card->GetMask();
    for (size_t g = 0; g < kGroups.size(); ++g)
        m_states[g].SetWindowText((mask & kGroups[g].bits) ? CString(u"\u2713") : Load(kTextUnchanged));
    m_view.Invalidate();
}

LRESULT CardCheckListPage::Refuse(UINT text) {
    if (CHeronMainDoc* doc = m_view.Document())
        doc->MessageBoxByID(static_cast<int>(text), 0, CHeronMainDoc::kPictureError, false);
    return -1;
}

bool CardCheckListPage::Warn(UINT text) {
    MsgDlg box(&m_view);
    return box.DoModal(kTextWarning, Load(text), Load(kTextContinue), CString(), 1) == IDOK;
}

// The document's pair is not replaced until all checks have passed, so a refusal leaves an earlier
// pair in place.
LRESULT CardCheckListPage::PreparePatientCard() {
    CHeronMainDoc* doc = m_view.Document();
    CQLDataPatient* record = doc ? doc->GetPatient() : nullptr;
    if (!record || doc->GetPUID().IsEmpty()) return Refuse(kTextNoPatient);
    DeviceType type = DEVICE_TYPE_NONE;
    CString serial;
    if (record->GetCurrentDevice(type, serial) != 0 || type == DEVICE_TYPE_NONE) return Refuse(kTextNoDevice);
    std::unique_ptr<CTernBaseSettings> settings;
    std::unique_ptr<CTernDeviceSCard> card;
    if (!MakeCardObjects(type, settings, card)) return Refuse(kTextNotAvailable);
    if (serial.IsEmpty()) return Refuse(kTextNoSerial);
    settings->SetDeviceType(type);
    settings->SetSerialNumber(serial);
    // The newest download's settings; without one the defaults stay.
    if (!doc->LoadLastDownloadSettings(settings.get()))
        doc->MessageBoxByID(static_cast<int>(kTextNoSettings), 0, CHeronMainDoc::kPictureError, false);
    // Set once more because the load may have put in another serial number; the card must be meant
    // for the device the record names.
    settings->SetSerialNumber(serial);
    card->SetCardType(SCARD_PATIENT_CARD);
    // With an empty mask no group is marked yet: the loaded values are starting points for the
    // dialogs, not changes.
    card->ClearMask(kAllBits);
    // The pair must be in the document before GotoPage, since Enter looks for it there. The
    // release calls let the objects outlive this function.
    doc->SetSettings(settings.release(), 1);
    doc->SetCard(card.release(), 1);
    return m_view.GotoPage(kPageCheckList) == 0 ? 0 : -1;
}

// Needs a document but no patient: only a model is chosen, no serial number is set and no earlier
// settings are loaded. An open record merely preselects its device's model.
LRESULT CardCheckListPage::PrepareMaintenanceCard() {
    CHeronMainDoc* doc = m_view.Document();
    if (!doc) return -1;
    CTargetDlg target(&m_view);
    DeviceType type = DEVICE_TYPE_NONE;
    CString serial;
    if (CQLDataPatient* record = doc->GetPatient(); record && record->GetCurrentDevice(type, serial) == 0)
        target.SetDeviceType(type);
    if (target.DoModal() != IDOK || target.GetDeviceType() == -1) return Refuse(kTextNoType);
    const int code = target.GetDeviceType();
    std::unique_ptr<CTernBaseSettings> settings;
    std::unique_ptr<CTernDeviceSCard> card;
    if (!MakeCardObjects(code, settings, card)) return Refuse(kTextNotAvailable);
    settings->SetDeviceType(static_cast<DeviceType>(code));
    card->SetCardType(SCARD_MAINTENANCE_CARD);
    card->ClearMask(kAllBits);
    doc->SetSettings(settings.release(), 1);
    doc->SetCard(card.release(), 1);
    return m_view.GotoPage(kPageCheckList) == 0 ? 0 : -1;
}

// Replaces the pair by new objects that keep just the model, serial number and card type. Values
// from the last download are dropped too, as they are not loaded again.
void CardCheckListPage::ResetSettings() {
    CHeronMainDoc* doc = m_view.Document();
    CTernBaseSettings* old = Settings();
    CTernDeviceSCard* oldCard = Card();
    if (!doc || !old || !oldCard) return;
    std::unique_ptr<CTernBaseSettings> settings;
    std::unique_ptr<CTernDeviceSCard> card;
    if (!MakeCardObjects(old->GetDeviceType(), settings, card)) return;
    // The old objects are read before the document receives the new ones, because old and oldCard
    // may be gone afterwards.
    settings->SetDeviceType(old->GetDeviceType());
    settings->SetSerialNumber(old->GetSerialNumber());
    card->SetCardType(oldCard->GetCardType());
    card->ClearMask(kAllBits);
    doc->SetSettings(settings.release(), 1);
    doc->SetCard(card.release(), 1);
    Refresh();
}

// Works through the base card class, so it needs neither a model nor a prepared pair. A declined
// warning returns 0 just as a finished format does; -1 is kept for a failure.
LRESULT CardCheckListPage::FormatCard() {
    if (!Warn(kTextEraseWarning)) return 0;
    CDeviceSCard card;
    CHeronMainDoc* doc = m_view.Document();
    int result = 0;
    {
        CWaitCursor wait;
        result = card.FormatCard();
    }
    if (doc) {
        if (result == 0)
            doc->MessageBoxByID(static_cast<int>(kTextFormatDone), static_cast<int>(kTextRemoveCard),
                                CHeronMainDoc::kPictureCardEmpty, false);
        else
            doc->MessageBoxByID(static_cast<int>(kTextFailed), 0, CHeronMainDoc::kPictureError, false);
    }
    return result == 0 ? 0 : -1;
}

// Returns 0 for a written card and for a declined warning, -1 for a missing pair or a failed
// write. The pair is checked first, so the user is not asked about a write that cannot start.
LRESULT CardCheckListPage::WriteCard() {
    CHeronMainDoc* doc = m_view.Document();
    CTernBaseSettings* settings = Settings();
    CTernDeviceSCard* card = Card();
    if (!doc || !settings || !card) return -1;
    if (!Warn(kTextWriteWarning)) return 0;
    CString last, first, specialist, general;
    CQLDataPatient* record = doc->GetPatient();
    // Any type but maintenance counts as a patient card. A maintenance card, or a patient card
    // without an open record, is written with four empty names.
    const bool patientCard = card->GetCardType() != SCARD_MAINTENANCE_CARD;
    if (patientCard && record) {
        last = record->m_PatientInfo.m_sLastName.Left(kLastNameLimit);
        first = record->m_PatientInfo.m_sFirstName.Left(kFirstNameLimit);
        // Specialities 2 and 3 share the specialist's place, and the first named match in the
        // record fills it; speciality 1 fills the general one.
        specialist = Practitioner(*record, {2, 3}).Left(kDoctorLimit);
        general = Practitioner(*record, {1}).Left(kDoctorLimit);
    }
    int written = 0;
    {
        CWaitCursor wait;
        written = card->UploadData(settings, last, first, specialist, general);
    }
    // UploadData reports success as 1, unlike FormatCard of the card class, where 0 is success.
    if (written != 1) {
        doc->MessageBoxByID(static_cast<int>(kTextFailed), 0, CHeronMainDoc::kPictureError, false);
        return -1;
    }
    doc->MessageBoxByID(static_cast<int>(kTextWriteDone), static_cast<int>(kTextRemoveCard),
                        CHeronMainDoc::kPictureSave, false);
    if (patientCard && record &&
        doc->MessageBoxByID(static_cast<int>(kTextKeepSettings), 0, CHeronMainDoc::kPictureSave, true, 2060,
                            CHeronMainDoc::kTextCancel) == IDOK) {
        CStringArray lines;
        CardLines(*settings, *card, lines);
        CString notes = CMyOleDateTime(COleDateTime::GetCurrentTime()).FormatDateTime();
        for (int i = 0; i < lines.GetSize(); ++i) notes += u"\r\n" + lines[i];
        record->AddTechNotes(notes);
        // A failed save is reported with the patient's folder, yet the result stays 0 because the
        // card itself has been written.
        if (record->Save(true) != 0) {
            CString folder;
            record->GetPatientFolder(folder);
            doc->ShowAccessDenied(folder);
        }
    }
    return 0;
}

// Edits one group and keeps value and mask together: the dialog cases touch the mask only after
// the new value is stored, and a cancelled dialog returns before either changes.
void CardCheckListPage::EditGroup(Group group) {
    CTernBaseSettings* settings = Settings();
    CTernDeviceSCard* card = Card();
    CHeronMainDoc* doc = m_view.Document();
    if (!settings || !card || !doc) return;
    const WORD bits = kGroups[static_cast<size_t>(group)].bits;
    switch (group) {
        case kNewPatient: {
            CSetReferenceDlg dialog(&m_view);
            dialog.SetReference(settings->GetPatientReference());
            if (dialog.DoModal() != IDOK) return;
            settings->SetPatientReference(dialog.GetReference().Left(kReferenceLimit));
            card->SetMask(bits);
            break;
        }
        // No value in the settings changes here; the answer is kept in the mask bits alone, and
        // anything but Enable clears them.
        case kPatientInfo:
            if (doc->MessageBoxByID(2463, 0, CHeronMainDoc::kPictureSave, true, kTextEnable, kTextDisable) == IDOK)
                card->SetMask(bits);
            else
                card->ClearMask(bits);
            break;
        case kTimeShift: {
            CSetTimeShiftDlg dialog(&m_view);
            // The device's byte: -1 is 255.
            dialog.SetTimeShift(static_cast<BYTE>(settings->GetTimeShift()));
            if (dialog.DoModal() != IDOK) return;
            const int shift = dialog.GetTimeShift();
            // Both ends are allowed, so -kSteps and kSteps pass; a value beyond them leaves the
            // old shift and the mask as they were. The check comes before the narrowing to signed
            // char, which would turn 256 into 0.
            if (shift < -CSetTimeShiftDlg::kSteps || shift > CSetTimeShiftDlg::kSteps) return;
            settings->SetTimeShift(static_cast<signed char>(shift));
            card->SetMask(bits);
            break;
        }
        case kPressureUnit: {
            CSetPressureUnitsDlg dialog(&m_view);
            dialog.SetUnits(settings->GetPressureUnit());
            if (dialog.DoModal() != IDOK) return;
            settings->SetPressureUnit(dialog.GetUnits());
            card->SetMask(bits);
            break;
        }
        case kLanguage: {
            CSetLanguageDlg dialog(&m_view);
            dialog.SetLanguage(settings->GetLanguage());
            dialog.SetEnableActivation(false);
            if (dialog.DoModal() != IDOK) return;
            settings->SetLanguage(dialog.GetLanguage());
            card->SetMask(bits);
            break;
        }
        case kReminders: {
            CSetReminderScDlg dialog(&m_view);
            dialog.SetReminderFilter(static_cast<BYTE>(settings->GetReminderFilter()));
            dialog.SetReminderMask(static_cast<BYTE>(settings->GetReminderMask()));
            dialog.SetReminderService(static_cast<BYTE>(settings->GetReminderService()));
            dialog.SetReminderMemoryCard(static_cast<BYTE>(settings->GetReminderMemoryCard()));
            // Flags from an earlier edit are handed to the dialog again; otherwise opening it a
            // second time and pressing OK could lose them.
            if (settings->IsReminderFilter()) dialog.SetFilterModified();
            if (settings->IsReminderMask()) dialog.SetMaskModified();
            if (settings->IsReminderService()) dialog.SetServiceModified();
            if (settings->IsReminderMemoryCard()) dialog.SetMemoryCardModified();
            if (dialog.DoModal() != IDOK) return;
            settings->SetReminderFilter(dialog.GetFilterSet());
            settings->SetReminderMask(dialog.GetMaskSet());
            settings->SetReminderService(dialog.GetServiceSet());
            settings->SetReminderMemoryCard(dialog.GetMemoryCardSet());
            // The flags come back with the values. One of the four is enough to set the group's
            // bits, and with none set the bits are cleared, so the group can return to unchanged.
            settings->SetReminderFilterFlag(dialog.IsFilterModified());
            settings->SetReminderMaskFlag(dialog.IsMaskModified());
            settings->SetReminderServiceFlag(dialog.IsServiceModified());
            settings->SetReminderMemoryCardFlag(dialog.IsMemoryCardModified());
            // Which bit stands for which reminder is not known: the three travel together.
            if (dialog.IsFilterModified() || dialog.IsMaskModified() || dialog.IsServiceModified() ||
                dialog.IsMemoryCardModified())
                card->SetMask(bits);
            else
                card->ClearMask(bits);
            break;
        }
        case kSettings:
            // The module's settings view writes the mask; the frame replaces this view, so this
            // is the last act.
            m_view.SendMessage(UM_EDIT_CARD_SETTINGS, 0, 0);
            return;
        case kPowerOn:
        case kComExt: {
            // Off is a value to be stored too, so both answers set the mask bits, unlike the
            // patient information group, where a refusal clears them.
            const int answer = doc->MessageBoxByID(group == kPowerOn ? 2712 : 2709, 0, CHeronMainDoc::kPictureSave,
                                                   true, kTextEnable, kTextDisable);
            const BYTE on = answer == IDOK ? 1 : 0;
            if (group == kPowerOn)
                card->SetPowerON(on);
            else
                card->SetCOM_EXT(on);
            card->SetMask(bits);
            break;
        }
        default:
            return;
    }
    Refresh();
}

// Returns true only for the clicks handled here; other notifications and identifiers give false,
// so that the caller can tell them apart.
bool CardCheckListPage::OnCommand(UINT id, UINT code) {
    if (code != BN_CLICKED) return false;
    if (id >= IDC_CL_EDIT_FIRST && id < IDC_CL_EDIT_FIRST + kGroupCount) {
        EditGroup(static_cast<Group>(id - IDC_CL_EDIT_FIRST));
        return true;
    }
    switch (id) {
        case IDC_CL_RESET:
            ResetSettings();
            return true;
        case IDC_CL_WRITE:
            m_view.SendMessage(UM_WRITE_CARD, 0, 0);
            return true;
        case IDC_CL_FORMAT:
            m_view.SendMessage(UM_FORMAT_CARD, 0, 0);
            return true;
        case IDC_CL_RETURN:
            m_view.GotoPage(kPageCardUtilities);
            return true;
        default:
            return false;
    }
}
