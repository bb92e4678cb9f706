// Writes the seed corpus of every fuzz target: a valid input of each kind, made where the
// system has one by its own writers (a record's Save, a pack's writer, a card's format), so
// that a run starts from real structure. Usage: fuzz_seeds <folder>; each target's seeds go to
// <folder>/<target>/.

#include <QBuffer>
#include <QImage>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "common/records/CQLDataPatient.h"
#include "common/records/RecordFiles.h"
#include "common/reports/CPDFOptions.h"
#include "heron/data/CPUIDIdentity.h"
#include "heron/data/DataFileFormat.h"
#include "heron/data/PUIDListFormat.h"
#include "heron/resources/ProgramResources.h"
#include "modules/bilevel/card/CBilevelSCard.h"
#include "modules/bilevel/data/CBilevelData.h"
#include "modules/finch/card/CFinchSCard.h"
#include "modules/finch/data/CFinchData.h"
#include "modules/kit/tern/analysis/ReportTemplates.h"
#include "modules/osprey/card/COspreySCard.h"
#include "modules/osprey/data/COspreyData.h"
#include "modules/petrel/data/CTernBilData.h"
#include "modules/shrike/card/CTernStdSCard.h"
#include "modules/shrike/data/CTernStdData.h"
#include "platform/core/CArchive.h"
#include "platform/core/CFile.h"
#include "platform/core/Collections.h"
#include "platform/core/LanguagePack.h"
#include "platform/core/Profile.h"
#include "platform/ui/Application.h"
#include "platform/ui/DialogTemplate.h"
#include "plover/card/CTernDeviceSCard.h"
#include "plover/morvane/CBaseData.h"
#include "plover/patient/PatientInformations.h"
#include "plover/tern/CTernBaseData.h"
#include "tests/modules/bilevel/data/CardImages.h"
#include "tests/modules/bilevel/data/DeviceImages.h"
#include "tests/modules/finch/data/CardImages.h"
#include "tests/modules/gannet/data/SessionFixtures.h"
#include "tests/modules/osprey/data/CardImages.h"
#include "tests/modules/osprey/data/DeviceImages.h"
#include "tests/modules/petrel/data/NightImages.h"
#include "tests/modules/shrike/data/CardImages.h"

namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<BYTE>;

fs::path g_root;

void Seed(const std::string& target, const std::string& name, const Bytes& bytes) {
    const fs::path folder = g_root / target;
    fs::create_directories(folder);
    std::ofstream out(folder / name, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + (folder / name).string());
}

void Seed(const std::string& target, const std::string& name, const std::string& text) {
    Seed(target, name, Bytes(text.begin(), text.end()));
}

Bytes Cat(BYTE first, const Bytes& rest) {
    Bytes all{first};
    all.insert(all.end(), rest.begin(), rest.end());
    return all;
}

Bytes ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

template <class Body>
Bytes Archived(Body body) {
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        body(ar);
    }
    const ULONGLONG n = file.GetLength();
    Bytes bytes(static_cast<std::size_t>(n));
    file.SeekToBegin();
    file.Read(bytes.data(), static_cast<UINT>(n));
    return bytes;
}

// --- Resources: texts, templates, menus and pictures, as packs and scripts bring them.

const char kDialog[] =
    "13421 DIALOGEX 0, 0, 224, 256\n"
    "STYLE DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU\n"
    "CAPTION \"Set date and time\"\n"
    "FONT 8, \"MS Shell Dlg\"\n"
    "BEGIN\n"
    "    GROUPBOX        \"\", 13417, 14, 20, 196, 208\n"
    "    EDITTEXT        13415, 60, 234, 16, 14, ES_NUMBER\n"
    "    DEFPUSHBUTTON   \"OK\", IDOK, 30, 236, 50, 14\n"
    "    CONTROL         \"\", 13420, \"msctls_trackbar32\", TBS_BOTH | WS_TABSTOP, 10, 10, 100, 15\n"
    "    LTEXT           \"Hour\", IDC_HOUR, (10 + 4) - 2, 40, 40, 8, NOT WS_GROUP\n"
    "END\n";

const char kMenu[] =
    "MENU\n"
    "BEGIN\n"
    "    POPUP \"Report\"\n"
    "    BEGIN\n"
    "        MENUITEM \"Print\", 6113\n"
    "        MENUITEM SEPARATOR\n"
    "        MENUITEM \"Preview\", 6114, CHECKED, GRAYED\n"
    "        POPUP \"More\"\n"
    "        BEGIN\n"
    "            MENUITEM \"&Export\", 6115\n"
    "        END\n"
    "    END\n"
    "END\n";

Bytes Picture(const char* format, int width, int height) {
    QImage image(width, height, QImage::Format_ARGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) image.setPixel(x, y, qRgba(x * 40, y * 60, 128, x == 0 ? 0 : 255));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, format)) return {};
    return Bytes(bytes.begin(), bytes.end());
}

void Resources() {
    const std::string dialog = kDialog;
    const std::string script =
        "#define IDC_HOUR 13422\n"
        "STRINGTABLE\n"
        "BEGIN\n"
        "    2001, \"Port\"\n"
        "    2172  \"Management of devices \\r\\n designed for \"\"sleep\"\" apnea\"\n"
        "END\n" +
        dialog + "6112 " + kMenu;
    Seed("ResourceScript", "script.rc", script);

    Seed("DialogTemplate", "dialog.rc", "#define IDC_HOUR 13422\n" + dialog);
    std::string error;
    if (const auto parsed = platform::ui::DialogTemplate::Parse("#define IDC_HOUR 13422\n" + dialog, &error))
        Seed("DialogTemplate", "written.rc", parsed->ToText());
    else
        throw std::runtime_error("seed template: " + error);
    Seed("Menu", "menu.rc", std::string(kMenu));

    const Bytes bmp = Picture("BMP", 5, 3);
    Seed("Picture", "picture.bmp", bmp);
    Seed("Picture", "picture.png", Picture("PNG", 5, 3));
    Seed("Picture", "picture.jpg", Picture("JPEG", 5, 3));
    if (const Bytes gif = Picture("GIF", 5, 3); !gif.empty()) Seed("Picture", "picture.gif", gif);
    if (const Bytes ico = Picture("ICO", 16, 16); !ico.empty()) Seed("Picture", "picture.ico", ico);
    // The packed form of bitmap resources: the file header left off.
    const Bytes dib(bmp.begin() + 14, bmp.end());
    Seed("Picture", "packed.dib", dib);

    platform::ResourceTable pack("MarlinFRA.lang");
    pack.AddString(2028, u"Accueil");
    pack.AddString(2172, u"Gestion \r\n des appareils");
    pack.AddData(platform::ResourceType::Dialog, 13421, Bytes(dialog.begin(), dialog.end()));
    pack.AddData(platform::ResourceType::Menu, 6112, Bytes(kMenu, kMenu + sizeof kMenu - 1));
    pack.AddData(platform::ResourceType::Bitmap, 6150, dib);
    Seed("LanguagePack", "MarlinFRA.lang", platform::WriteLanguagePack(pack));
}

// --- Patient records, saved by the records themselves.

void Records(const fs::path& scratch) {
    const CString root = CString::FromUtf8(scratch.string() + "/");
    records::SetRecordsFolder(root);

    CQLDataPatient patient(u"P0001", root);
    patient.m_PatientInfo.m_sFirstName = u"Anne";
    patient.m_PatientInfo.m_sLastName = u"Marchal";
    patient.m_PatientInfo.m_sHomeTown = u"Nantes";
    patient.m_PatientInfo.m_sFreeNotes = u"Mask changed.";
    CQLDataFollowUp followUp;
    followUp.m_sPhysID = u"PHY00000001";
    patient.AddFollowUp(followUp);
    CQLDataEquipmentChange change;
    change.m_sSerialNumber = u"SN0000000000000001";
    patient.m_lstEquipmentChange.AddTail(change);
    CQLDataObservance observance;
    observance.m_sFileName = u"P0001_0001.dld";
    patient.AddDownload(observance);
    patient.m_Physician1.m_sName = u"Leroy";
    patient.m_InsuranceInfo.m_sName = u"Mutuelle";
    if (patient.Save(false) != 0) throw std::runtime_error("seed patient not saved");
    CString path;
    patient.GetRecordFilePath(path);
    Seed("PatientRecord", "patient", Cat(0, ReadAll(path.ToUtf8())));
    // The body as the archive holds it after the version.
    const Bytes body = Archived([&](CArchive& ar) { patient.Serialize(ar, CQLDataPatient::kVersion); });
    Seed("PatientRecord", "body", Cat(3, Bytes(body.begin() + 4, body.end())));

    CQLDataPhysician physician(u"PHY00000001");
    physician.m_sName = u"Leroy";
    physician.m_nTitle = 1;
    physician.m_nSpeciality = 3;
    physician.m_sCity = u"Rennes";
    if (physician.Save() != 0) throw std::runtime_error("seed practitioner not saved");
    CQLDataPhysician::FilePath(u"PHY00000001", path);
    Seed("PatientRecord", "physician", Cat(1, ReadAll(path.ToUtf8())));

    CQLDataInsuranceInfo insurance(u"INS00000001", root);
    insurance.m_sName = u"Mutuelle";
    insurance.m_sTown = u"Angers";
    if (insurance.Save() != 0) throw std::runtime_error("seed insurance not saved");
    Seed("PatientRecord", "insurance", Cat(2, ReadAll(scratch / "INS" / "INS00000001.dat")));

    // The print options, plain and protected.
    for (int encrypt : {0, 1}) {
        const fs::path file = scratch / ("GraphicNTR" + std::to_string(encrypt) + ".ini");
        CPDFOptions options(CString::FromUtf8(file.string()));
        options.ENCRYPT = encrypt;
        options.WF_SCALE = 12;
        options.SetPassword(encrypt ? u"secret" : u"");
        options.Write();
        Seed("PDFOptions", encrypt ? "protected.ini" : "plain.ini", ReadAll(file));
    }
}

// --- Device data: Morvane and Tern downloads, the patient block, cards, sessions, answers.

class MorvaneData : public CBaseData {
public:
    void ASCIIExport(CString&) override {}
    int GetApparentSettingsCount() override { return GetSettingsCount(); }
    CPPCSession* GetSession(int) override { return nullptr; }
    CPPCSettings* GetCurrentSettings() override { return nullptr; }
    int AddSession(const CBaseSession&) override { return 0; }
    int AddSettings(const CBaseSettings&) override { return 0; }
};

class TernData : public CTernBaseData {
public:
    void ASCIIExport(CString&) override {}
    int GetApparentSettingsCount() override { return GetSettingsCount(); }
    CPPCSettings* GetCurrentSettings() override { return nullptr; }
};

class MemoryCard : public scard::CardMedium {
public:
    explicit MemoryCard(std::shared_ptr<Bytes> bytes) : m_bytes(std::move(bytes)) {}
    std::unique_ptr<scard::CardMedium> Clone() const override { return std::make_unique<MemoryCard>(m_bytes); }
    LONG Establish() override { return 0; }
    LONG Connect() override { return 0; }
    LONG Read(std::size_t wanted, std::vector<BYTE>& out, const std::atomic<bool>&) override {
        const std::size_t n = wanted == 0 || wanted > m_bytes->size() ? m_bytes->size() : wanted;
        out.assign(m_bytes->begin(), m_bytes->begin() + static_cast<std::ptrdiff_t>(n));
        return 0;
    }
    LONG Write(const BYTE* bytes, std::size_t count) override {
        if (count > m_bytes->size()) return scard::kBadParameter;
        std::copy(bytes, bytes + count, m_bytes->begin());
        return 0;
    }
    void Cancel() override {}

private:
    std::shared_ptr<Bytes> m_bytes;
};

Bytes Word(DWORD v) {
    return {static_cast<BYTE>(v >> 24), static_cast<BYTE>(v >> 16), static_cast<BYTE>(v >> 8), static_cast<BYTE>(v)};
}

void Append(Bytes& to, const Bytes& more) {
    to.insert(to.end(), more.begin(), more.end());
}

void Devices() {
    MorvaneData morvane;
    morvane.SetDateTimeDownload(CMyOleDateTime(2014, 6, 1, 9, 30, 0));
    morvane.SetDeviceType(MORVANE_MAPLE);
    morvane.SetSerialNumber(u"S1");
    morvane.SetNotes(u"N");
    morvane.SetTotalSessionsCount(9);
    morvane.AddInfoToStack(CDeviceInfo(INFO_MASK_DISCONNECTED, 5, 3, 13, 14, 8));
    morvane.AddErrorToStack(CDeviceError(ERR_BLOWER_FAILURE, 5, 3, 13, 14, 8));
    morvane.SetDeviceErrorStackCounter(3, 2);
    CByteArray raw;
    for (BYTE b : {0xAA, 0xBB, 0xCC}) raw.Add(b);
    morvane.SetRawData(raw);
    CBaseSession session;
    session.SetState(SESSION_VALID);
    session.SetNumber(4);
    session.SetDateTime(CMyOleDateTime(2014, 5, 30, 22, 15, 0));
    session.SetGlobalDuration(CMyOleDateTimeSpan(0, 7, 30, 0));
    session.SetUsingDuration(CMyOleDateTimeSpan(0, 7, 0, 0));
    CBaseSettings settings;
    settings.SetDeviceType(MORVANE_MAPLE);
    settings.SetPatientReference(u"REF00001");
    Seed("MorvaneData", "data", Cat(0, Archived([&](CArchive& ar) {
                                        morvane.Serialize(ar);
                                        morvane.SerializeErrorsCounter(ar);
                                        ar << BYTE{0};
                                        session.Serialize(ar);
                                        ar << BYTE{1};
                                        settings.Serialize(ar);
                                    })));
    // Five information records, five error records, then five humidifier records: number,
    // day, month, year, hour, minute.
    Bytes logs;
    for (int i = 0; i < 15; ++i) Append(logs, {static_cast<BYTE>(i % 5 + 1), 5, 3, 13, 14, static_cast<BYTE>(i)});
    Seed("MorvaneData", "logs", Cat(1, logs));

    TernData tern;
    tern.SetSerialNumber(u"T1");
    tern.SetSoftwareVersion(u"1.02");
    tern.SetTotalSessionsCount(3);
    tern.SetRawData(raw);
    Seed("TernData", "data", Archived([&](CArchive& ar) { tern.Serialize(ar); }));

    PatientInformations patient;
    patient.SetLastName(u"Marchal");
    patient.SetFirstName(u"Anne");
    patient.SetAge(u"54");
    patient.SetWeight(u"72");
    patient.SetSize(u"168");
    patient.SetComment(u"Nasal mask");
    patient.SetSex(u"F");
    patient.SetUnitWeight(u"kg");
    patient.SetUnitSize(u"cm");
    Bytes block(PatientInformations::kBlockSize);
    patient.SetBuffer(block.data());
    Seed("PatientInformations", "block", block);

    // A card formatted by the card class; the three bytes in front steer the fuzzer's card.
    auto card = std::make_shared<Bytes>(512, BYTE{0});
    CTernDeviceSCard(std::make_unique<MemoryCard>(card)).FormatCard();
    Seed("Card", "formatted", Cat(0, Cat(0, Cat(0, *card))));

    Seed("ShrikeCard", "card", shrike_test::ToBytes(shrike_test::BuildCard(shrike_test::CardSpec{})));
    // The Morvane fixed-pressure card, with its error area and without.
    for (const auto& [version, name] : {std::pair{"VER:1S010600", "card"}, std::pair{"VER:1S010500", "card-1.05"}}) {
        finch_test::CardSpec finch;
        finch.softVersion = version;
        finch.errorArea[3] = 2;
        finch.errorArea[25] = 100;
        Seed("FinchCard", name, finch_test::ToBytes(finch_test::BuildCard(finch)));
    }

    // The Morvane auto-CPAP card of both versions, and a download image of three nights, one of
    // them across the ring's end (its first byte the total session count).
    for (BYTE version : {BYTE{0}, BYTE{1}}) {
        osprey::test::CardSpec plan;
        plan.version = version;
        Seed("OspreyCard", "card-v" + std::to_string(version), osprey::test::ToBytes(osprey::test::BuildCard(plan)));
    }
    {
        osprey::test::DeviceImageSpec plan;
        plan.ringUnits = 400;
        plan.firstUnit = 300;
        for (BYTE day : {BYTE{0x10}, BYTE{0x11}, BYTE{0x12}}) {
            osprey::test::DeviceNight night;
            night.header.day = day;
            night.minutes = osprey::test::Minutes(5);
            plan.nights.push_back(night);
        }
        const CByteArray image = osprey::test::BuildDeviceImage(plan).image;
        Seed("OspreyImage", "three-nights", Cat(3, Bytes(image.GetData(), image.GetData() + image.GetSize())));
    }

    // The Morvane bilevel card, and a download image of three nights, one of them across the
    // ring's end (its first byte the total session count).
    Seed("BilevelCard", "card", bilevel::test::ToBytes(bilevel::test::BuildCard(bilevel::test::CardSpec{})));
    {
        bilevel::test::DeviceImageSpec plan;
        plan.ringUnits = 400;
        plan.firstUnit = 300;
        for (BYTE day : {BYTE{0x10}, BYTE{0x11}, BYTE{0x12}})
            plan.nights.push_back({.header = {.day = day}, .minutes = bilevel::test::Minutes(5)});
        const CByteArray image = bilevel::test::BuildDeviceImage(plan).image;
        Seed("BilevelImage", "three-nights", Cat(3, Bytes(image.GetData(), image.GetData() + image.GetSize())));
    }

    Seed("GannetSession", "v0", Cat(0, gannet_test::kSessionV0));
    Seed("GannetSession", "v1", Cat(1, gannet_test::kSessionV1));
    Seed("GannetSession", "v2", Cat(2, gannet_test::kSessionV2));

    // An image holding two sessions of the fuzzer's module: each a header of four words (the
    // previous session's address, day, month, year and hour), then data.
    Bytes image;
    Append(image, Word(0));
    Append(image, {0x01, 14, 3, 21, 0xAA, 0xBB, 0xCC, 0xDD});
    Append(image, Word(0));
    Append(image, {0x01, 15, 3, 21, 0x11, 0x22, 0x33, 0x44});
    Bytes memory{0};
    Append(memory, Word(0));   // base
    Append(memory, Word(0));   // offset
    Append(memory, Word(0));   // ring start
    Append(memory, Word(12));  // ring words
    Append(memory, Word(6));   // newest
    Append(memory, Word(12));  // write
    Append(memory, {4, 2});    // header words, sessions
    Append(memory, Word(0));   // log offset
    Append(memory, Word(0));   // flow start
    Append(memory, Word(12));  // flow words
    Append(memory, image);
    Seed("RawMemory", "two-sessions", memory);

    // Answers as the device sends them: "@", the letter, the fields, a carriage return and
    // the checksum; the second byte turns the checksum check off.
    const auto answer = [](BYTE command, const std::string& body, const Bytes& raw = {}) {
        Bytes b{command, 1};
        Append(b, Bytes(body.begin(), body.end()));
        Append(b, raw);
        Append(b, {'\r', 0x00});
        return b;
    };
    Seed("AnswerReader", "serial", answer(2, "@&SN0000000000000001  "));
    Seed("AnswerReader", "reference", answer(3, "@%REF00001"));
    Seed("AnswerReader", "hours", answer(4, "@+", {0x01, 0x2C, 0x1E}));
    Seed("AnswerReader", "adc", answer(5, "@F", {1, 2, 3, 4, 5, 6, 7, 8}));
    Seed("AnswerReader", "humidifier", answer(6, "@e", Bytes(30, 0x05)));
    Seed("AnswerReader", "version", answer(7, "@iSIM 1.00.00 "));
    Seed("AnswerReader", "clock", answer(8, "@b07;03;03;24;14;05;09"));
    Seed("AnswerReader", "flow-area", answer(9, "@J001000002000000010"));
    Seed("AnswerReader", "memory", answer(11, "@U", Bytes(32, 0x5A)));
    // The Morvane auto-CPAP commands follow the 18 shared and 30 Tern ones.
    Seed("AnswerReader", "osprey-layout", answer(48 + 5, "@Y028100100007FFF101234"));
    Seed("AnswerReader", "osprey-configuration", answer(48 + 0, "@!", Bytes(31, 0x57)));

    // The bilevel and fixed-pressure command sets: their own commands first, then the shared
    // ones (serial number, patient reference, hour meter, software version...).
    Seed("PetrelAnswer", "configuration", answer(0, "@!", Bytes(40, 0x57)));
    Seed("PetrelAnswer", "user-settings", answer(3, "@d", Bytes(30, 0x03)));
    Seed("PetrelAnswer", "serial", answer(9, "@&SN0000000000000001  "));
    Seed("PetrelAnswer", "hours", answer(11, "@+", {0x01, 0x2C, 0x1E}));
    Seed("ShrikeAnswer", "prescription", answer(0, "@!", Bytes(11, 0x32)));
    Seed("ShrikeAnswer", "user-settings", answer(1, "@d", Bytes(20, 0x03)));
    Seed("ShrikeAnswer", "sample", answer(2, "@F", Bytes(8, 0x10)));
    Seed("ShrikeAnswer", "error-page", answer(4, "@n0", Bytes(20, 0x01)));
    Seed("ShrikeAnswer", "serial", answer(9, "@&SN0000000000000001  "));
    Seed("ShrikeAnswer", "hours", answer(11, "@+", {0x01, 0x2C, 0x1E}));

    // The reads of the archive fuzzer, each an operation byte and what it reads.
    Seed("ArchiveReader", "script", Archived([](CArchive& ar) {
             ar << BYTE{0} << 42;
             ar << BYTE{1} << CString(u"Zoë");
             ar << BYTE{2} << COleDateTime(2024, 3, 3, 14, 5, 9) << COleDateTimeSpan(1, 2, 3, 4);
             CByteArray bytes;
             bytes.Add(7);
             ar << BYTE{5};
             bytes.Serialize(ar);
             CStringArray texts;
             texts.Add(u"a");
             ar << BYTE{6};
             texts.Serialize(ar);
             CList<int> list;
             list.AddTail(3);
             ar << BYTE{7};
             list.Serialize(ar);
         }));

    Seed("ProfileReader", "options.ini",
         std::string("; settings\r\n[PDF]\r\nWF_SCALE=16\r\nCOMPAT = 1.7 \r\n\r\n[Link]\r\nPort type=1\r\nID=COM1\r\n"
                     "BaudRate=38400\r\n[Empty]\r\n"));
}

// --- The settings an auto-CPAP device keeps, and the buffers of its device screen's pages.

// Words of bank 0 as the device sends them: the value in each word's second byte.
void AppendWords(Bytes& to, const Bytes& values) {
    for (BYTE v : values) Append(to, {0, v});
}

void DeviceScreens() {
    // A table of three slots of 55 words: the set in force (no pressures of its own), a set
    // dated 27/12/2026 19:30, and a slot without a date.
    constexpr BYTE kRecordWords = 55;
    Bytes table{0, kRecordWords, 3};
    Bytes slot(kRecordWords, 0);
    AppendWords(table, slot);
    slot = Bytes(kRecordWords, 0);
    const BYTE date[] = {0x27, 0x12, 0x26, 0x19, 0x30};
    std::copy(std::begin(date), std::end(date), slot.begin());
    for (BYTE offset = 5; offset < 54; ++offset) slot[offset] = static_cast<BYTE>(offset * 3);
    slot[13] = 0x10;  // the mode, in the device's bit order
    AppendWords(table, slot);
    slot = Bytes(kRecordWords, 0xFF);
    AppendWords(table, slot);
    Seed("GannetSettings", "programmed-sets", table);
    // A stack of six entries of 24 bytes, the newest the third; each value in an entry's odd bytes.
    Bytes stack{1, 6, 2};
    for (int entry = 0; entry < 6; ++entry)
        for (int b = 0; b < 24; ++b) stack.push_back(static_cast<BYTE>(b % 2 ? 40 + entry * 10 + b : 0));
    Seed("GannetSettings", "settings-stack", stack);

    // Real-time buffers: counters 1, 2 and 5 (two lost), each frame's six bytes a breath's curve,
    // the last one drawn; then the timer, a wrap of the counter and a buffer too short.
    Bytes realTime;
    for (int counter : {1, 2, 5}) {
        if (counter == 5) realTime.push_back(0xC0);
        Append(realTime, {0, 0, static_cast<BYTE>(counter), 12});
        for (int i = 0; i < 12; ++i) realTime.push_back(static_cast<BYTE>(100 + 10 * (i % 6) + counter));
    }
    realTime.push_back(0xE0);
    Append(realTime, {0, 0xFF, 0xFF, 6, 1, 2, 3, 4, 5, 6, 0, 0, 0, 6, 9, 9, 9, 9, 9, 9, 0x80, 2, 1, 2});
    Seed("RealTimePage", "buffers", realTime);

    // Streamed frames: counter, pressure, set pressure, flow (16 bits), leak, speed, events,
    // commands, the settings block and the flags; one frame lost after the second.
    Bytes streamed{0x80, 0xFF};
    for (int counter : {1, 2, 4, 255, 0}) {
        streamed.push_back(22);
        Append(streamed, {static_cast<BYTE>(counter),
                          104,
                          100,
                          0x01,
                          0x2C,
                          32,
                          64,
                          0,
                          0,
                          100,
                          90,
                          150,
                          40,
                          50,
                          15,
                          30,
                          0x14,
                          0x00,
                          120,
                          0x08,
                          0,
                          0x43});
    }
    Seed("SamplingPage", "streamed", streamed);
    // Converter reads: eight raw values each, all channels shown; a short read.
    Bytes converter{0x00, 0xFF};
    for (int read = 0; read < 6; ++read) {
        converter.push_back(8);
        for (int c = 0; c < 8; ++c) converter.push_back(static_cast<BYTE>(30 * c + read * 4));
    }
    Append(converter, {3, 1, 2, 3});
    Seed("SamplingPage", "converter", converter);
}

// --- The report templates of the analysis views in the main settings file, written by them.

void Templates() {
    const modkit::tern::ReportTemplates store(u"Auto_",
                                              {{PRINT_INFO, u"Info", 1},
                                               {PRINT_SYNTHESIS, u"Synthesis", 1},
                                               {PRINT_CALENDAR, u"Calendar", 0},
                                               {PRINT_PRESSURE, u"Pressure", 1},
                                               {PRINT_SETTINGS, u"Settings", 0}},
                                              2639);
    ReportModelMap models;
    models[u"Monthly"] = {{PRINT_SYNTHESIS, 1, u"M1"}, {PRINT_INFO, 1, CString()}, {PRINT_CALENDAR, 0, u"*0"}};
    models[u"Default"] = {{PRINT_INFO, 1, CString()}, {PRINT_PRESSURE, 1, u"S0"}, {PRINT_SETTINGS, 0, CString()}};
    platform::ProfileDocument file(std::string("[UI]\r\nLang=1033\r\n[Display]\r\nShowCmd=5\r\n"));
    store.WriteTo(file, models, u"Monthly");
    Seed("ReportTemplates", "cfmain.ini", file.Bytes());
}

// --- The program's own files: the identifier registry and a device data file, as the fuzzer of
// their readers takes them (its first byte picks the reader).

// The fuzzer's data object: a serial number, a counted run of numbers and a date.
// --- Patient data files of each module, as the program stores a download or a card.

template <class Data>
void SeedDataFile(const std::string& target, const std::string& name, int code, Data& data) {
    Seed(target, name, Archived([&](CArchive& ar) { heron::data::StoreDataFileContent(ar, code, u"P0001", data); }));
}

void DataFiles() {
    {
        osprey::test::DeviceImageSpec plan;
        for (BYTE day : {BYTE{0x10}, BYTE{0x11}}) {
            osprey::test::DeviceNight night;
            night.header.day = day;
            night.minutes = osprey::test::Minutes(5);
            plan.nights.push_back(night);
        }
        osprey::COspreyData data;
        data.SetDeviceType(MORVANE_CEDAR);
        data.SetRawData(osprey::test::BuildDeviceImage(plan).image);
        data.SetTotalSessionsCount(2);
        if (data.SortSessionFromDLD() != 0) throw std::runtime_error("the Morvane auto-CPAP image does not parse");
        SeedDataFile("OspreyDataFile", "download", MORVANE_CEDAR, data);
        osprey::COspreyData card;
        if (osprey::COspreySCard::ParseData(card, osprey::test::BuildCard(osprey::test::CardSpec{})) != 0)
            throw std::runtime_error("the Morvane auto-CPAP card does not parse");
        SeedDataFile("OspreyDataFile", "card", MORVANE_CEDAR, card);
    }
    {
        const Bytes image = petrel_test::DeviceImage();
        CByteArray raw;
        for (BYTE b : image) raw.Add(b);
        petrel::CTernBilData data;
        data.SetDeviceType(SOMNIVALE_MAPLEST);
        data.SetTotalSessionsCount(2);
        data.SetRawData(raw);
        if (data.SortSessionFromDLD() != 0) throw std::runtime_error("the bilevel image does not parse");
        SeedDataFile("PetrelDataFile", "download", SOMNIVALE_MAPLEST, data);
    }
    {
        const CByteArray image = shrike_test::BuildCard(shrike_test::CardSpec{});
        shrike::CTernStdData data;
        data.SetRawData(image);
        if (shrike::CTernStdSCard::ParseData(data, image) != 0)
            throw std::runtime_error("the fixed-pressure card does not parse");
        SeedDataFile("ShrikeDataFile", "card", SOMNIVALE_ALDER, data);
    }
    {
        const CByteArray image = finch_test::BuildCard(finch_test::CardSpec{});
        finch::CFinchData data;
        data.SetDeviceType(MORVANE_ALDER);
        data.SetRawData(image);
        if (finch::CFinchSCard::ParseData(data, image) != 0)
            throw std::runtime_error("the Morvane fixed-pressure card does not parse");
        SeedDataFile("FinchDataFile", "card", MORVANE_ALDER, data);
    }
    {
        bilevel::CBilevelData data;
        data.SetDeviceType(MORVANE_MAPLEST);
        if (bilevel::CBilevelSCard::ParseData(data, bilevel::test::BuildCard(bilevel::test::CardSpec{})) != 0)
            throw std::runtime_error("the Morvane bilevel card does not parse");
        SeedDataFile("BilevelDataFile", "card", MORVANE_MAPLEST, data);
    }
}

class FileData : public MorvaneData {
public:
    void Serialize(CArchive& ar) override {
        ar << CString(u"S1") << 2 << 7 << 9 << CMyOleDateTime(2024, 3, 3, 14, 5, 9);
    }
};

void ProgramFiles() {
    std::vector<CPUIDIdentity> list{
        CPUIDIdentity(u"Marchal", u"Anne", CMyOleDateTime(1970, 2, 1, 0, 0, 0), u"", u"P0001", u"SN01", MORVANE_MAPLE),
        CPUIDIdentity(u"Leroy", u"Paul", CMyOleDateTime(1965, 9, 30, 0, 0, 0), u"B", u"P0002", u"", -1)};
    Bytes registry = Archived([&](CArchive& ar) { heron::data::StorePUIDList(ar, list); });
    BYTE sum = 0;
    for (BYTE b : registry) sum = static_cast<BYTE>(sum + b);
    registry.push_back(sum);
    Seed("HeronFiles", "registry", Cat(0, registry));
    FileData data;
    Seed("HeronFiles", "data-file",
         Cat(1, Archived([&](CArchive& ar) { heron::data::StoreDataFileContent(ar, MORVANE_MAPLE, u"P0001", data); })));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: fuzz_seeds <folder>\n";
        return 2;
    }
    g_root = argv[1];
    platform::ui::EnsureApplication();
    heron::RegisterStringTable();
    SetExceptionReporter([](const CString& text, UINT) {
        std::cerr << text << '\n';
        return 1;
    });
    const fs::path scratch = fs::temp_directory_path() / ("heron-seeds-" + std::to_string(::getpid()));
    try {
        fs::create_directories(scratch);
        Resources();
        Records(scratch);
        Devices();
        ProgramFiles();
        DataFiles();
        DeviceScreens();
        Templates();
    } catch (const std::exception& e) {
        std::cerr << "fuzz_seeds: " << e.what() << '\n';
        fs::remove_all(scratch);
        return 1;
    }
    fs::remove_all(scratch);
    return 0;
}
