#pragma once
// The patient manager's page numbers, the identifiers of the controls its pages put on the view
// (children of the view only) and the codes its panels and buttons send.

#include "platform/core/WinTypes.h"

namespace heron::patients {

// Posted by the contact editor to its owner: focus the field wParam once the key that moved
// there has had its default handling.
constexpr UINT kMsgFocusField = 0x8100;

// Pages.
constexpr int kPageNone = -1;
constexpr int kPageHome = 0;
constexpr int kPageList = 1;
constexpr int kPageEditor = 2;
constexpr int kPageNewPatient = 5;
constexpr int kPageData = 21;
constexpr int kPageCardUtilities = 30;
constexpr int kPageCheckList = 35;
constexpr int kPageExport = 38;
constexpr int kPageImport = 39;
constexpr int kPageConfiguration = 49;
constexpr int kPageLanguage = 52;

// The list identifiers the smart lists give in their messages.
constexpr int kListPatients = 1;
constexpr int kListHistory = 21;
constexpr int kListExport = 38;
constexpr int kListImport = 39;

// UM_PANEL_ACTION (1, action) of the search panel.
constexpr int kPanelList = 1;
constexpr int kActionSearch = 1;
constexpr int kActionDisplayAll = 2;
constexpr int kActionReturnToList = 3;

// UM_GFX_BUTTON_CLICKED (1, data) of the list page's buttons.
constexpr int kButtonNewPatient = 1;
constexpr int kButtonPrintList = 2;
constexpr int kButtonDeletedList = 3;

// Controls of the home page.
constexpr UINT IDC_HOME_NAVIGATION = 990;

// Controls of the list page.
constexpr UINT IDC_PL_TITLE = 1001;
constexpr UINT IDC_PL_LIST = 1002;
constexpr UINT IDC_PL_LETTERS = 1003;
constexpr UINT IDC_PL_SEARCH_LABEL = 1004;
constexpr UINT IDC_PL_SEARCH_EDIT = 1005;
constexpr UINT IDC_PL_SEARCH = 1006;
constexpr UINT IDC_PL_DISPLAY_ALL = 1007;
constexpr UINT IDC_PL_RETURN = 1008;
constexpr UINT IDC_PL_PRACTITIONER = 1009;
constexpr UINT IDC_PL_PRACTITIONER_LABEL = 1010;

// Controls of the editor and the new-patient page: fields from 1100, practitioner slots from
// 1300 (40 a slot), buttons from 1500.
constexpr UINT IDC_PE_FIELD_FIRST = 1100;
constexpr UINT IDC_PE_SLOT_FIRST = 1300;
constexpr UINT kSlotStride = 40;
constexpr UINT IDC_PE_SAVE = 1500;
constexpr UINT IDC_PE_CHOOSE_FIRST = 1501;  // 1501 to 1503, one a slot
constexpr UINT IDC_PE_TITLE = 1510;
constexpr UINT IDC_NP_PUID = 1600;
constexpr UINT IDC_NP_CREATE = 1601;
constexpr UINT IDC_NP_SIMILAR_LIST = 1602;
constexpr UINT IDC_NP_CHOOSE = 1603;
constexpr UINT IDC_NP_GO_ON = 1604;
constexpr UINT IDC_NP_TITLE = 1605;
constexpr UINT IDC_NP_LAST = 1606;
constexpr UINT IDC_NP_FIRST = 1607;
constexpr UINT IDC_NP_BIRTH = 1608;
constexpr UINT IDC_NP_SIMILAR_TEXT = 1609;

// UM_GFX_BUTTON_CLICKED (21, data) of the period selector.
constexpr int kButtonSeeData = 1;

// Controls of the patient data page.
constexpr UINT IDC_PD_TITLE = 1700;
constexpr UINT IDC_PD_LIST = 1701;
constexpr UINT IDC_PD_AUTOMATIC = 1702;
constexpr UINT IDC_PD_MANUAL = 1703;
constexpr UINT IDC_PD_PERIOD = 1704;
constexpr UINT IDC_PD_FROM = 1705;
constexpr UINT IDC_PD_TO = 1706;
constexpr UINT IDC_PD_SEE_DATA = 1707;

// Controls of the memory-card utilities and the check list.
constexpr UINT IDC_CU_TITLE = 1800;
constexpr UINT IDC_CU_DOWNLOAD = 1801;
constexpr UINT IDC_CU_FORMAT = 1802;
constexpr UINT IDC_CU_PATIENT = 1803;
constexpr UINT IDC_CU_MAINTENANCE = 1804;
constexpr UINT IDC_CL_TITLE = 1820;
constexpr UINT IDC_CL_LINES = 1821;
constexpr UINT IDC_CL_RESET = 1822;
constexpr UINT IDC_CL_WRITE = 1823;
constexpr UINT IDC_CL_FORMAT = 1824;
constexpr UINT IDC_CL_RETURN = 1825;
constexpr UINT IDC_CL_EDIT_FIRST = 1830;  // one a group

// Controls of the language page: one button a language from here.
constexpr UINT IDC_LANG_TITLE = 1990;
constexpr UINT IDC_LANG_FIRST = 2000;

// Controls of the copy pages: the export's from 1940, the import's from 1960.
constexpr UINT IDC_CP_EXPORT_FIRST = 1940;
constexpr UINT IDC_CP_IMPORT_FIRST = 1960;
constexpr UINT kCopyTitle = 0;
constexpr UINT kCopyList = 1;
constexpr UINT kCopyFolder = 2;
constexpr UINT kCopySelectAll = 3;
constexpr UINT kCopySelection = 4;
constexpr UINT kCopyAll = 5;
constexpr UINT kCopyBrowse = 6;

// Controls of the configuration page.
constexpr UINT IDC_CFG_TITLE = 1900;
constexpr UINT IDC_CFG_FIRST = 1901;  // one button an entry

}  // namespace heron::patients
