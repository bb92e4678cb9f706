// Storing incoming data: which patient a download belongs to, the registry and record updates,
// and the new data file.

#include "common/base/HeronMessages.h"
#include "common/records/RecordFiles.h"
#include "heron/app/CHeronMainApp.h"
#include "heron/document/CHeronMainDoc.h"
#include "heron/registry/CPUIDFinder.h"
#include "platform/ui/MessageBox.h"
#include "plover/dialogs/CMgrComplianceDlg.h"
#include "plover/patient/CNewPatientFastDlg.h"

namespace {

// The device patient block: 512 bytes of fixed-width UTF-16 texts, high byte first.
constexpr int kPatientBlockSize = 512;
// The widths are in bytes, so 60 bytes hold 30 UTF-16 units. The texts follow one another without
// gaps: last name at 0, first name at 60, the third text at 100 and the fourth at 160. They end at
// byte 220, and the rest of the block is not read here.
constexpr int kLastNameBytes = 60;
constexpr int kFirstNameBytes = 40;
constexpr int kOtherTextBytes = 60;

// For a code outside this list the block is not asked for, and the names then stay as the caller
// passed them.
bool HasPatientBlock(int code) {
    switch (code) {
        case 2410:
        case 2420:
        case 2430:
        case 2440:
        case 2460:
        case 2470:
        case 2480:
        case 2490:
            return true;
        default:
            return false;
    }
}

// One fixed-width text of the block: its byte pairs taken low byte first, then swapped.
CString BlockText(const CByteArray& block, int offset, int bytes) {
    // The caller has to make sure that offset and width lie inside the block. The text keeps its
    // full width here; UpToZero cuts it later.
    std::u16string text;
    // The bytes 00 41 first give 0x4100, and the swap below turns that into 0x0041, "A". An odd
    // last byte would be left out.
    for (int i = 0; i + 1 < bytes; i += 2)
        text.push_back(static_cast<char16_t>(block[offset + i] | block[offset + i + 1] << 8));
    CString result(text);
    CHeronMainDoc::SwapUtf16Bytes(result);
    return result;
}

// A text ends at its first zero character when it is shown or copied into a field.
CString UpToZero(const CString& text) {
    // A text that fills its whole field has no zero character and is returned uncut.
    const int zero = text.Find(u'\0');
    return zero < 0 ? text : text.Left(zero);
}

}  // namespace

// Works in place and is its own inverse: 0x4100 becomes 0x0041, and a second call gives 0x4100
// again.
void CHeronMainDoc::SwapUtf16Bytes(CString& text) {
    std::u16string swapped = text.str();
    for (char16_t& c : swapped) c = static_cast<char16_t>((c >> 8) | (c << 8));
    text = CString(swapped);
}

// Two independent lookups: the texts come from the device's patient block, the identifier from the
// registry by serial number. The texts may therefore be filled even when the result is -1, and
// StoreIncomingData uses the names then to prefill the dialog for a new patient.
int CHeronMainDoc::IdentifyIncomingData(CPPCData* data, CString& puid, CString& firstName, CString& lastName,
                                        CString& thirdText, CString& fourthText) {
    if (HasPatientBlock(data->GetDeviceType())) {
        CByteArray block;
        data->GetInfosPat(block);
        // The offsets hold for a block of exactly this size; with another size the four texts are
        // left untouched.
        if (block.GetSize() == kPatientBlockSize) {
            lastName = BlockText(block, 0, kLastNameBytes);
            firstName = BlockText(block, kLastNameBytes, kFirstNameBytes);
            thirdText = BlockText(block, kLastNameBytes + kFirstNameBytes, kOtherTextBytes);
            fourthText = BlockText(block, kLastNameBytes + kFirstNameBytes + kOtherTextBytes, kOtherTextBytes);
        }
    }
    CPUIDFinder registry(PatientRoot());
    registry.Load();
    CPUIDIdentity identity;
    if (registry.FindBySerialNumber(identity, data->GetSerialNumber()) != 0) return -1;
    puid = identity.GetPUID();
    return 0;
}

// Loads the registry anew on each call, so a caller sees what was last saved and not an older
// copy. 0 means found.
int CHeronMainDoc::FindIdentity(CPUIDIdentity& out, const CString& puid) {
    CPUIDFinder registry(PatientRoot());
    registry.Load();
    return registry.FindByPUID(out, puid);
}

// Makes both halves of a new patient, the registry entry and the patient record, with the device
// already assigned. The right to write the list is checked before anything is made, and the record
// is saved before the list.
int CHeronMainDoc::CreatePatientForDownload(int deviceCode, const CString& serial, const CString& puid,
                                            const CString& lastName, const CString& maidenName,
                                            const CString& middleName, const CString& firstName) {
    CPUIDFinder registry(PatientRoot());
    if (!registry.CanWriteList(false)) return -1;
    registry.Load();
    // No birth date yet: the empty date of a new record, so that the list and the identity band
    // show none (the zero date of the framework would read as 30 December 1899).
    CMyOleDateTime noBirthDate(0.0);
    noBirthDate.SetStatus(COleDateTime::null);
    const CPUIDIdentity identity(lastName, firstName, noBirthDate, CString(), puid, serial, deviceCode);
    CQLDataPatient record(puid, PatientRoot());
    // An identity refused with -2 returns here, before either of the two saves below.
    if (registry.AddIdentity(identity) == -2) {
        AfxMessageBox(2250u, MB_OK | MB_ICONERROR);
        return -1;
    }
    record.m_PatientInfo.m_sFirstName = UpToZero(firstName);
    record.m_PatientInfo.m_sMiddleName = UpToZero(middleName);
    record.m_PatientInfo.m_sLastName = UpToZero(lastName);
    record.m_PatientInfo.m_sMaidenName = UpToZero(maidenName);
    record.SetCurrentDevice(static_cast<DeviceType>(deviceCode), serial);
    record.Save(true);
    registry.Save();
    return 0;
}

namespace {

constexpr UINT kTextIdentifierAssigned = 2007;
constexpr UINT kTextNewPatientProposal = 2185;
constexpr UINT kTextFolder = 2177;
constexpr UINT kTextChangingPatient = 2140;
constexpr UINT kTextSameCompliance = 2168;
constexpr UINT kTextNotSaved = 2169;
constexpr UINT kTextDeviceRemoved = 2208;
constexpr UINT kTextForbidden = 2296;
constexpr UINT kTextPuidCharacters = 2297;
constexpr UINT kTextPuidEmpty = 2298;
constexpr UINT kTextNumberExists = 2627;

// A question that could not be asked (the program is ending): the store goes no further, and
// nothing has been written yet.
bool Unanswered(INT_PTR result) {
    return result != IDOK && result != IDCANCEL;
}

// SendMessage returns only after the message has been handled, so callers may pass a local or
// temporary identity. The receiver must not keep that address. Without a main window nothing is
// shown.
void ShowIdentity(const CPUIDIdentity& identity, CQLDataPatient* patient) {
    if (CWnd* main = AfxGetMainWnd())
        main->SendMessage(UM_SET_IDENTITY, reinterpret_cast<WPARAM>(&identity), reinterpret_cast<LPARAM>(patient));
}

}  // namespace

// Settles the patient first, by registry or by asking, and then moves the device, selects the
// patient and stores the file. Returns 0 when stored, 1 when the patient already has this
// download, kStoreDeclined when the user cancels the choice of patient, and -1 when a step fails
// or a question stays unanswered. The data object is not freed here.
int CHeronMainDoc::StoreIncomingData(CPPCData* data) {
    if (!data) return -1;
    CString target;
    CString earlier;
    CString earlierName;
    CString firstName;
    CString lastName;
    CString thirdText;
    CString fourthText;
    bool askUser = false;
    bool refused = false;
    const CString serial = data->GetSerialNumber();
    const int code = data->GetDeviceType();
    if (IdentifyIncomingData(data, target, firstName, lastName, thirdText, fourthText) != 0) {
        askUser = true;
    } else {
        CPUIDIdentity identity;
        CString name;
        if (FindIdentity(identity, target) == 0) {
            // No record is passed, because the proposed patient is not selected yet.
            ShowIdentity(identity, nullptr);
            identity.GetDisplayName(name);
        }
        CString line1;
        line1.Format(u"%s : %s (%s = %s)", LoadText(kTextIdentifierAssigned), name, LoadText(kTextFolder), target);
        const int answer = ConfirmBox(line1, LoadText(kTextNewPatientProposal), kPictureSave, true);
        if (Unanswered(answer)) return -1;
        if (answer != IDOK) {
            // An unknown serial number also sets askUser, but not refused: only a refused proposal
            // has an earlier patient from whom the device must be taken.
            askUser = true;
            refused = true;
            earlier = target;
            earlierName = name;
        }
    }

    if (askUser) {
        CMgrComplianceDlg manager(nullptr);
        {
            CPUIDFinder registry(PatientRoot());
            if (registry.Load() == 0) {
                CPUIDIdentity identity;
                for (int i = 0; i < registry.GetCount(); ++i) {
                    registry.GetIdentity(identity, i);
                    CString name;
                    identity.GetDisplayName(name);
                    manager.AddPuid(identity.GetPUID(), name);
                }
            }
        }
        // Left with a target once an existing patient is chosen or a new one has been created.
        // Cancelling the new-patient dialog comes back to this choice.
        for (;;) {
            const INT_PTR choice = manager.DoModal();
            if (Unanswered(choice)) return -1;
            if (choice == IDCANCEL) {
                // Declined: the band shows the current patient again, not the one proposed.
                CPUIDIdentity current;
                if (m_pPatient && FindIdentity(current, m_strPUID) == 0)
                    ShowIdentity(current, m_pPatient.get());
                else
                    ShowIdentity(CPUIDIdentity(), nullptr);
                return kStoreDeclined;
            }
            if (manager.GetMode() == CMgrComplianceDlg::kExistingPatient) {
                target = manager.GetExistingPuid();
                break;
            }
            CNewPatientFastDlg newPatient(nullptr);
            newPatient.SetLastName(UpToZero(lastName));
            newPatient.SetFirstName(UpToZero(firstName));
            // The identifier check below holds references to this registry and to the proposal, so
            // both must live as long as the dialog is run.
            CPUIDFinder registry(PatientRoot());
            registry.Load();
            CString proposal;
            if (registry.GenerateNewPUID(proposal) != 0) return -1;
            // Checked while the dialog is open, before it asks for a missing name: an identifier
            // taken meanwhile (another program on the same patient root) gets the next free one.
            newPatient.SetIdentifierCheck([&](CString& typed) {
                CPUIDIdentity existing;
                if (typed.IsEmpty()) {
                    MessageBoxByID(kTextPuidEmpty, 0, kPictureError, false);
                } else if (!CPUIDFinder::IsValidPUID(typed)) {
                    MessageBoxByID(kTextPuidCharacters, kTextForbidden, kPictureError, false);
                } else {
                    // Loaded again so that an identifier saved since the dialog opened is found.
                    registry.Load();
                    if (registry.FindByPUID(existing, typed) != 0) return true;
                    CString next;
                    if (registry.GenerateNewPUID(next) == 0) proposal = next;
                    CString offer;
                    offer.Format(u"%s is taken. The next free identifier, %s, is proposed.", typed, proposal);
                    ConfirmBox(LoadText(kTextNumberExists), offer, kPictureError, false);
                }
                // Each refusal replaces the typed text with the current proposal. That is the old
                // one if no new identifier could be generated.
                typed = proposal;
                return false;
            });
            bool accepted = false;
            for (;;) {
                // Set on every pass, since the check may have moved the proposal on to a later
                // identifier.
                newPatient.SetPatientID(proposal);
                const INT_PTR answer = newPatient.DoModal();
                if (Unanswered(answer)) return -1;
                if (answer != IDOK) break;
                const CString typed = newPatient.GetPatientID();
                CPUIDIdentity existing;
                // The same three rules are applied to the identifier the dialog finally returns,
                // here against the registry as it was last loaded.
                if (typed.IsEmpty()) {
                    MessageBoxByID(kTextPuidEmpty, 0, kPictureError, false);
                } else if (!CPUIDFinder::IsValidPUID(typed)) {
                    MessageBoxByID(kTextPuidCharacters, kTextForbidden, kPictureError, false);
                } else if (registry.FindByPUID(existing, typed) == 0) {
                    MessageBoxByID(kTextNumberExists, 0, kPictureError, false);
                } else {
                    accepted = true;
                    target = typed;
                    break;
                }
            }
            if (!accepted) continue;  // back to the compliance manager; nothing was made yet
            if (CreatePatientForDownload(code, serial, target, newPatient.GetLastName(), newPatient.GetMaidenName(),
                                         newPatient.GetMiddleName(), newPatient.GetFirstName()) != 0)
                return -1;
            break;
        }
    }

    // The patient refused and then chosen again keeps the device: nothing is taken from it.
    if (refused && target.CompareNoCase(earlier) == 0) {
        // The comparison ignores case, so "ab12" and "AB12" are one patient. Emptying earlier
        // makes both removal steps below skip; otherwise they would clear the device of the
        // patient who is to keep it.
        refused = false;
        earlier.Empty();
        earlierName.Empty();
    }

    // An identifier that cannot name a folder inside the patient root gets nothing stored.
    CString folder;
    if (!GetPatientFolder(target, folder)) return -1;

    {
        CPUIDFinder registry(PatientRoot());
        if (registry.Load() == 0) {
            CPUIDIdentity identity;
            // The serial number is cleared from the earlier patient before the target gets it, and
            // one save writes both changes. If the earlier entry kept it, a later lookup by serial
            // number could propose the wrong patient.
            if (!earlier.IsEmpty() && registry.FindByPUID(identity, earlier) == 0) {
                identity.SetSerialNumber(CString());
                registry.ReplaceIdentity(identity);
            }
            if (registry.FindByPUID(identity, target) == 0) {
                identity.SetSerialNumber(serial);
                identity.SetDeviceType(code);
                registry.ReplaceIdentity(identity);
            }
            registry.Save();
        }
    }
    if (!earlier.IsEmpty()) {
        CQLDataPatient record(earlier, PatientRoot());
        if (record.Load() == 0) record.SetCurrentDevice(DEVICE_TYPE_NONE, CString());
    }
    if (refused) {
        // Trimmed for the message only; the registry and the record get the serial number as the
        // device gave it.
        CString trimmed = serial;
        trimmed.TrimRight();
        CString note;
        note.Format(kTextDeviceRemoved, trimmed);
        ConfirmBox(note + u" :", earlierName, 0, false);
    }

    // The steps below work on m_pPatient and m_strPUID, so the target has to be the selected
    // patient from here on. A patient who is already selected is not loaded again.
    if (!m_pPatient) {
        SelectPatient(target);
    } else if (m_strPUID != target) {
        MessageBoxByID(kTextChangingPatient, 0, kPicturePatientChange, false);
        SelectPatient(target);
    }
    {
        // Looked up again after the registry was saved, so that the band shows the new device
        // assignment.
        CPUIDIdentity identity;
        if (FindIdentity(identity, target) == 0) ShowIdentity(identity, m_pPatient.get());
    }
    FreeSettings();
    FreeCard();
    // Must follow the selection, because it lists the folder of m_strPUID and refills the history
    // of m_pPatient. The check for a repeated download below relies on that history.
    RebuildDownloadHistory();

    CQLDataObservance summary;
    SummariseDownload(data, summary);
    CString earlierFile;
    // Asked before a file name is made, so a repeated download leaves no second file. The device
    // has already been assigned to the target by now; only the file and the history entry are left
    // out, and the document's file name points to the earlier file.
    if (!m_pPatient->CheckIfNewCompliance(summary, earlierFile)) {
        MessageBoxByID(kTextSameCompliance, kTextNotSaved, kPictureNotSaved, false);
        m_strDataFileName = earlierFile;
        return 1;
    }
    // The naming sets m_strDataFilePath, which SaveDataFile uses because it is given an empty
    // path. The date in the name comes from m_pData, so the document must already hold the
    // download. If the name for that minute exists, "_0" is tried next, then "_1".
    if (MakeDownloadFileName() != 0 || !records::EnsureFolder(folder)) return -1;
    // The file first, then the record: a record never lists a download that has no file.
    if (SaveDataFile(data, CString(), target) != 0) return -1;
    // Known only now: the summary was made before the file had a name, and the history entry needs
    // it to refer to the file.
    summary.m_sFileName = m_strDataFileName;
    m_pPatient->AddDownload(summary);
    m_pPatient->SetCurrentDevice(static_cast<DeviceType>(code), serial);
    m_pPatient->Save(true);
    return 0;
}
