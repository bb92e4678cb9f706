#pragma once
// Numbers of the value dialogs' templates and controls (Plover's resources), and the texts they
// show (the program's text table).

#include "platform/core/WinTypes.h"

namespace plover::dialogs {

// Shared by several templates.
constexpr UINT IDC_VALUE_GROUP = 13005;
constexpr UINT IDC_VALUE_NOTE = 13009;

// Compliance manager.
constexpr UINT IDD_MGR_COMPLIANCE = 13291;
constexpr UINT IDC_MGR_NEW_PATIENT = 13292;
constexpr UINT IDC_MGR_EXISTING_PATIENT = 13294;
constexpr UINT IDC_MGR_PATIENT_LIST = 13295;
constexpr UINT IDB_PATIENT_EXCHANGE = 6370;  // a Common bitmap

// Units of height and weight, pressure unit, device language, humidifier.
constexpr UINT IDD_SIZE_WEIGHT_UNITS = 13279;
constexpr UINT IDC_UNITS_STANDARD = 13362;
constexpr UINT IDC_UNITS_US = 13363;
constexpr UINT IDD_PRESSURE_UNITS = 13000;
constexpr UINT IDC_UNIT_CMH2O = 13137;
constexpr UINT IDC_UNIT_HPA = 13138;
constexpr UINT IDD_LANGUAGE = 13001;
constexpr UINT IDC_LANGUAGE_ACTIVATION_FIRST = 13073;  // 32 check boxes, one a slot
constexpr UINT IDC_LANGUAGE_RADIO_FIRST = 13105;       // 32 radio buttons, one a slot
constexpr UINT IDC_LANGUAGE_LABEL_FIRST = 13233;       // the 18 named slots
constexpr int kLanguageSlots = 32;
constexpr int kNamedLanguageSlots = 18;
constexpr UINT IDD_HUMIDIFIER = 13028;
constexpr UINT IDC_HEATING_BLOCKED = 13003;
constexpr UINT IDC_HUMIDIFIER_LEVEL_FIRST = 13046;  // "0 (OFF)", then 1 to 10
constexpr int kHumidifierLevels = 11;

// Patient reference.
constexpr UINT IDD_REFERENCE = 13015;
constexpr UINT IDC_REF_EDIT = 13004;
constexpr UINT IDC_REF_LABEL = 13017;
constexpr UINT IDC_REF_GROUP = 13252;
constexpr UINT IDC_REF_ERASED = 13300;
constexpr UINT IDC_REF_CARD = 13301;
constexpr int kReferenceLength = 8;

// Serial number and time counter.
constexpr UINT IDD_SERIAL_NUMBER = 13027;
constexpr UINT IDC_SN_SERIAL = 13041;
constexpr UINT IDC_SN_HOURS = 13044;
constexpr UINT IDC_SN_MINUTES = 13045;
constexpr int kSerialNumberLength = 20;
constexpr int kHoursLength = 5;
constexpr int kMinutesLength = 2;

// Reminders: filter, mask, service, memory card; per reminder its label, list, check box,
// months field, "months" text and range note.
constexpr UINT IDD_REMINDERS = 13022;
struct ReminderControls {
    UINT label, list, check, months, monthsText, range, labelText;
};
constexpr ReminderControls kReminderControls[4] = {
    {13016, 13029, 13060, 13069, 13175, 13059, 2092},  // "Filter"
    {13021, 13032, 13062, 13070, 13177, 13061, 2462},  // "Mask"
    {13024, 13033, 13064, 13071, 13178, 13063, 2093},  // "Service"
    {13026, 13034, 13066, 13072, 13179, 13065, 2094},  // "Memory Card"
};

// Provider data.
constexpr UINT IDD_PROVIDER_DATA = 13391;
constexpr UINT IDC_PD_NAME = 13392;
constexpr UINT IDC_PD_FREE_TEXT = 13393;
constexpr UINT IDC_PD_BROWSE = 13394;
constexpr UINT IDC_PD_LOGO_LABEL = 13395;
constexpr UINT IDC_PD_NAME_LABEL = 13396;
constexpr UINT IDC_PD_ADDRESS_LABEL = 13397;
constexpr UINT IDC_PD_GROUP = 13398;
constexpr UINT IDC_PD_DESCRIPTION = 13399;
constexpr UINT IDC_PD_FRAME = 13400;
constexpr UINT IDC_PD_ERASE = 13401;

// Analysis criteria.
constexpr UINT IDD_COMPLIANCE_VALUES = 13374;
constexpr UINT IDC_CV_HOURS = 13375;
constexpr UINT IDC_CV_HOURS_LABEL = 13376;
constexpr UINT IDC_CV_PERCENT = 13377;
constexpr UINT IDC_CV_PERCENT_AFTER = 13378;
constexpr UINT IDC_CV_DAYS_LABEL = 13379;
constexpr UINT IDC_CV_PERCENT_BEFORE = 13380;
constexpr UINT IDC_CV_EVENTS_GROUP = 13479;
constexpr UINT IDC_CV_GRAPH_GROUP = 13480;
constexpr UINT IDC_CV_RAMP_EXCLUDED = 13481;
constexpr UINT IDC_CV_RAMP_INCLUDED = 13482;
constexpr UINT IDC_CV_ALL_EVENTS = 13483;
constexpr UINT IDC_CV_NO_HYPOPNEA_CNT = 13496;
constexpr UINT IDC_CV_CNT_GROUP = 13497;
constexpr UINT IDC_CV_NO_APNEA_CNT = 13498;

// General preferences.
constexpr UINT IDD_GENERAL_VALUES = 13381;
constexpr UINT IDC_GV_PRINT = 13278;
constexpr UINT IDC_GV_SCREEN_GROUP = 13382;
constexpr UINT IDC_GV_DEVICE_GROUP = 13383;
constexpr UINT IDC_GV_DEVICE_NEVER = 13384;
constexpr UINT IDC_GV_DEVICE_ASK = 13385;
constexpr UINT IDC_GV_DEVICE_ALWAYS = 13386;
constexpr UINT IDC_GV_CARD_GROUP = 13387;
constexpr UINT IDC_GV_CARD_NEVER = 13388;
constexpr UINT IDC_GV_CARD_ASK = 13389;
constexpr UINT IDC_GV_CARD_ALWAYS = 13390;
constexpr UINT IDI_PLOVER_WARNING = 13264;

// Texts.
constexpr UINT IDS_ACCESS_DENIED = 2004;  // "Access file %s denied!"
constexpr UINT IDS_ADDRESS = 2025;
constexpr UINT IDS_MODIFY = 2069;
constexpr UINT IDS_NAME = 2193;
constexpr UINT IDS_ALL_PICTURES = 2228;  // "All pictures files"
constexpr UINT IDS_PROVIDER_LOGO = 2277;
constexpr UINT IDS_PROVIDER_DESCRIPTION = 2278;
constexpr UINT IDS_PROVIDER_MENTION = 2279;
constexpr UINT IDS_ERASE = 2294;
constexpr UINT IDS_BROWSE = 2648;
constexpr UINT IDS_MODIFY_REMINDER = 2050;
constexpr UINT IDS_UNCHANGED = 2095;
constexpr UINT IDS_NEW_SETTING = 2096;
constexpr UINT IDS_EIGHT_CHARACTERS = 2115;  // "maximum height characters"
constexpr UINT IDS_ACTIVATED = 2224;
constexpr UINT IDS_MONTHS = 2429;
constexpr UINT IDS_PATIENT_REFERENCE = 2482;
constexpr UINT IDS_DATA_ERASED = 2554;
constexpr UINT IDS_NEW_PATIENT_RECONFIGURATION = 2555;
constexpr UINT IDS_CARD_SETTINGS_AFTER = 2756;
constexpr UINT IDS_UNITS_QUESTION = 2178;  // "Please choose units for size and weight"
constexpr UINT IDS_UNITS_STANDARD = 2179;  // "cm / kg"
constexpr UINT IDS_UNITS_US = 2180;        // "in / lb"
constexpr UINT IDS_MODIFY_HUMIDIFIER = 2215;
constexpr UINT IDS_PRESSURE_UNIT = 2730;
constexpr UINT IDS_VALID_VALUE = 2129;  // "Please enter a valid value."
constexpr UINT IDS_NEW_PATIENT_PROFILE = 2166;
constexpr UINT IDS_SELECT_EXISTING = 2173;  // "Select an existing patient in list"
constexpr UINT IDS_SELECT_PATIENT = 2210;
constexpr UINT IDS_DIRECT_LINK = 2222;
constexpr UINT IDS_ANALYSIS_PARAMETERS = 2261;
constexpr UINT IDS_ASK_ERASE_DEVICE = 2280;
constexpr UINT IDS_NEVER_ERASE_DEVICE = 2281;
constexpr UINT IDS_ALWAYS_ERASE_DEVICE = 2282;
constexpr UINT IDS_NEVER_ERASE_CARD = 2283;
constexpr UINT IDS_ASK_ERASE_CARD = 2284;
constexpr UINT IDS_ALWAYS_ERASE_CARD = 2285;
constexpr UINT IDS_SETTINGS_SCREEN = 2290;
constexpr UINT IDS_ACTIONS_AFTER_DOWNLOAD = 2293;
constexpr UINT IDS_PROPOSE_PRINT = 2139;
constexpr UINT IDS_MEMORY_CARD = 2094;
constexpr UINT IDS_DAYS_OF_USAGE = 2446;
constexpr UINT IDS_PRESSURE_EFFICIENT = 2471;  // "Pressure efficient more than %02d %% of time"
constexpr UINT IDS_HOURS = 2472;
constexpr UINT IDS_INCORRECT_FORMAT = 2549;
constexpr UINT IDS_EVENTS_AND_AHI = 2815;
constexpr UINT IDS_EXCLUDING_RAMP = 2816;
constexpr UINT IDS_INCLUDING_RAMP = 2817;
constexpr UINT IDS_VIEWING_SNORINGS = 2830;
constexpr UINT IDS_EVENTS_BY_PRESSURE = 2831;
constexpr UINT IDS_EXCLUDE_HYPOPNEAS = 2847;
constexpr UINT IDS_EXCLUDE_APNEAS = 2848;
constexpr UINT IDS_EVENTS_IN_REPORTS = 2849;

}  // namespace plover::dialogs
