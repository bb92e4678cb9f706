#pragma once
// Numbers of the patient dialogs' templates and controls, and the texts they show.

#include "platform/core/WinTypes.h"

namespace plover::patient {

// Patient-information dialog.
constexpr UINT IDD_PATIENT_INFORMATIONS = 13421;
constexpr UINT IDC_PI_LAST_NAME = 13422;
constexpr UINT IDC_PI_FIRST_NAME = 13423;
constexpr UINT IDC_PI_SPE_DOCTOR = 13424;
constexpr UINT IDC_PI_GEN_DOCTOR = 13425;
constexpr UINT IDC_PI_GROUP = 13426;
constexpr UINT IDC_PI_FIRST_NAME_LABEL = 13427;
constexpr UINT IDC_PI_GEN_DOCTOR_LABEL = 13428;
constexpr UINT IDC_PI_LAST_NAME_LABEL = 13429;
constexpr UINT IDC_PI_SPE_DOCTOR_LABEL = 13430;

// Quick new-patient dialog.
constexpr UINT IDD_NEW_PATIENT_FAST = 13282;
constexpr UINT IDC_NP_TITLE = 13282;
constexpr UINT IDC_NP_LAST_NAME = 13283;
constexpr UINT IDC_NP_MAIDEN_NAME = 13284;
constexpr UINT IDC_NP_MIDDLE_NAME = 13285;
constexpr UINT IDC_NP_FIRST_NAME = 13286;
constexpr UINT IDC_NP_LAST_NAME_LABEL = 13287;
constexpr UINT IDC_NP_MAIDEN_NAME_LABEL = 13288;
constexpr UINT IDC_NP_MIDDLE_NAME_LABEL = 13289;
constexpr UINT IDC_NP_FIRST_NAME_LABEL = 13290;
constexpr UINT IDC_NP_PATIENT_ID = 13367;
constexpr UINT IDC_NP_PATIENT_ID_LABEL = 13368;
constexpr UINT IDB_NEW_PATIENT = 6371;  // a Common bitmap

// Texts.
constexpr UINT IDS_PATIENT_ID = 2024;  // "Patient ID"
constexpr UINT IDS_GENERAL_PRACTITIONER = 2065;
constexpr UINT IDS_SLEEP_SPECIALIST = 2067;
constexpr UINT IDS_MAIDEN_NAME = 2083;
constexpr UINT IDS_NEW_PATIENT_PROFILE = 2166;
constexpr UINT IDS_MIDDLE_NAME = 2167;
constexpr UINT IDS_PATIENT_INFORMATION = 2422;
constexpr UINT IDS_LAST_NAME = 2449;
constexpr UINT IDS_FIRST_NAME = 2450;
constexpr UINT IDS_WARNING = 2628;
constexpr UINT IDS_NAME_NOT_ENTERED = 2688;     // "Caution! Patient name not entered."
constexpr UINT IDS_STRING_USED_AS_NAME = 2689;  // "Following string will be used as name:"

}  // namespace plover::patient
