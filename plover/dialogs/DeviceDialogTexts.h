/*
 * Gives names to the string-table numbers that dialogs hand to LoadString or SetDlgItemTextIDS.
 * Each number must match the resource table, since a wrong one still compiles but loads another
 * text or none. Several names also exist in plover::dialogs, so using both namespaces wholesale
 * makes an unqualified IDS_MONTHS ambiguous.
 */
#pragma once
// Numbers of the string-table texts that the device dialogs show.

#include "platform/core/WinTypes.h"

namespace plover::texts {

constexpr UINT IDS_PORT = 2001;
constexpr UINT IDS_SPEED = 2002;
constexpr UINT IDS_LANGUAGE = 2032;
constexpr UINT IDS_CONTRAST = 2061;
constexpr UINT IDS_DEVICE_TYPE = 2076;
constexpr UINT IDS_FILTER = 2092;
constexpr UINT IDS_FRENCH = 2097;  // the language names of slots 1 to 18, below
constexpr UINT IDS_SERVICE = 2093;
constexpr UINT IDS_MEMORY_CARD = 2094;
// The name of slot 2, although its number comes after 2098 to 2110, which belong to slots 3 to 15.
// A slot's text therefore has to be looked up in a table, not calculated from the slot.
constexpr UINT IDS_ENGLISH_US = 2111;
constexpr UINT IDS_TURKISH = 2112;
constexpr UINT IDS_GREEK = 2113;
constexpr UINT IDS_JAPANESE = 2114;
constexpr UINT IDS_TIME_SHIFT = 2118;
constexpr UINT IDS_VALID_VALUE = 2129;  // "Please enter a valid value."
constexpr UINT IDS_HPA = 2214;
constexpr UINT IDS_ACTIVATED = 2224;
constexpr UINT IDS_PATIENT_CARD = 2247;
constexpr UINT IDS_REMINDER = 2249;
constexpr UINT IDS_SERIAL_LINK_SETUP = 2269;
constexpr UINT IDS_DATE_SET_BY_DEVICE = 2272;
constexpr UINT IDS_ERASING_DATA = 2276;
constexpr UINT IDS_STACK_DATE_FORMAT = 2351;  // "%m/%d/%Y %H:%M"
constexpr UINT IDS_MONTHS = 2429;
constexpr UINT IDS_HUMIDIFIER = 2461;
constexpr UINT IDS_MASK = 2462;
constexpr UINT IDS_CMH2O = 2477;
constexpr UINT IDS_TIME = 2492;
constexpr UINT IDS_DISPLAY = 2507;
constexpr UINT IDS_PRESSURES = 2511;
constexpr UINT IDS_PC_DATE_HOUR = 2530;
constexpr UINT IDS_NEW_PATIENT = 2531;
constexpr UINT IDS_ERASE_SESSIONS = 2532;
constexpr UINT IDS_ERASE_SESSIONS_AND_GLOBAL = 2533;
constexpr UINT IDS_SAME_PATIENT = 2534;
constexpr UINT IDS_INCORRECT_DATE_HOUR = 2551;
constexpr UINT IDS_NEW_PATIENT_RECONFIGURATION = 2555;
constexpr UINT IDS_ERASE_SESSIONS_EXPLAINED = 2562;
constexpr UINT IDS_ERASE_SESSIONS_AND_GLOBAL_EXPLAINED = 2563;
constexpr UINT IDS_NO_MESSAGE = 2567;
constexpr UINT IDS_NO_ERROR_MESSAGE = 2569;
constexpr UINT IDS_UNITS = 2608;
// Starts a run of five consecutive numbers, 2694 to 2698, of which only the first has a name here.
constexpr UINT IDS_FIRST_MODEL = 2694;  // "Somnivale™ Alder" ... 2698 "Somnivale™ MapleST"
constexpr UINT IDS_MAINTENANCE_CARD = 2700;
constexpr UINT IDS_PATIENT_CIRCUIT = 2720;
constexpr UINT IDS_COMFORT_CALIBRATION = 2721;
constexpr UINT IDS_SETTINGS_GROUPS = 2766;

}  // namespace plover::texts
