/*
 * Guards the numbering of the application's window messages, where two messages with one number
 * would be mistaken for each other. A table pairs each listed number with its name, and one loop
 * checks its range and then files it in a map, which exposes duplicates. Failed checks don't stop
 * the loop, so one run reports every clash in the table.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "common/base/HeronMessages.h"

namespace {

// Stringizing takes the argument's spelling before macro expansion, so the text stays the
// message's name even where that name is itself a macro for a number.
#define MESSAGE(name) \
    { name, #name }

TEST(HeronMessages, EveryMessageHasItsOwnNumberInThePrivateRanges) {
    const std::pair<UINT, const char*> all[] = {
        MESSAGE(UM_SET_PROTOCOL_THREAD),
        MESSAGE(UM_SHOW_PAGE),
        MESSAGE(UM_SET_BASE_SETTING),
        MESSAGE(UM_SET_ANALYSIS_DATA),
        MESSAGE(UM_SET_MEMORY_CARD),
        MESSAGE(UM_EDIT_NOTE_PAT),
        MESSAGE(UM_GO_BACK),
        MESSAGE(UM_TASK_DEVICE),
        MESSAGE(UM_SET_DEVICE_TASKS),
        MESSAGE(UM_DOWNLOAD_SCARD_DATA),
        MESSAGE(UM_ANALYSE_SETTINGS),
        MESSAGE(UM_STOP_DOWNLOAD),
        MESSAGE(UM_OPEN_PATIENT_FILE),
        MESSAGE(UM_LOAD_PATIENT_FILE),
        MESSAGE(UM_SCARD_ERROR),
        MESSAGE(UM_CLOSE_INFO),
        MESSAGE(UM_COMPLIANCE_CRITERIA),
        MESSAGE(UM_SHOW_IDENTITY_BAND),
        MESSAGE(UM_SET_IDENTITY),
        MESSAGE(UM_TRACE_PAGE_ID),
        MESSAGE(UM_FRAME_TEXT),
        MESSAGE(UM_REQUEST_FRAME_TEXT),
        MESSAGE(UM_SET_LANGUAGE),
        MESSAGE(UM_ANALYSE_DATA),
        MESSAGE(UM_NEW_PATIENT),
        MESSAGE(UM_REMOVE_PATIENT),
        MESSAGE(UM_TASK_CONFIGURATION),
        MESSAGE(UM_TASK_PATIENTS),
        MESSAGE(UM_TASK_MEMORY_CARD),
        MESSAGE(UM_EDIT_CARD_SETTINGS),
        MESSAGE(UM_OPEN_DATA_FILE),
        MESSAGE(UM_SAVE_DATA),
        MESSAGE(UM_GOTO_PAGE),
        MESSAGE(UM_LIST_SEL_CHANGED),
        MESSAGE(UM_GFX_BUTTON_CLICKED),
        MESSAGE(UM_EDIT_FOCUS),
        MESSAGE(UM_CONTACT_ITEM_COUNT),
        MESSAGE(UM_SELECT_PRACTITIONER),
        MESSAGE(UM_LIST_SORT_CLICKED),
        MESSAGE(UM_PANEL_ACTION),
        MESSAGE(UM_LIST_ITEM_CLICKED),
        MESSAGE(UM_LIST_DBLCLK),
        MESSAGE(UM_WRITE_CARD),
        MESSAGE(UM_REFRESH_CHECKLIST),
        MESSAGE(UM_LIST_CLICK),
        MESSAGE(UM_EDIT_KEYDOWN),
        MESSAGE(UM_CARD_DOWNLOAD),
        MESSAGE(UM_CARD_PATIENT),
        MESSAGE(UM_CARD_MAINTENANCE),
        MESSAGE(UM_FORMAT_CARD),
        MESSAGE(UM_CONTACT_CHANGED),
        MESSAGE(UM_REPORT_UPDATE),
        MESSAGE(UM_REPORT_ERASEBKGND),
        MESSAGE(UM_REFRESH_CONFIGURATION),
        MESSAGE(UM_EXPORT_WAVEFORMS_PDF),
        MESSAGE(UM_PRINT_WAVEFORMS),
        MESSAGE(UM_WAVEFORMS_REFRESH),
        MESSAGE(UM_ACTION_EDITION),
        MESSAGE(UM_ACTION_EDITION_WAVEFORM),
    };
    std::map<UINT, std::string> seen;
    for (const auto& [id, name] : all) {
        // The lower bound is exclusive and the upper inclusive: 0x401 and 0x487 pass, 0x400 and
        // 0x488 fail. The two high numbers are accepted singly, so a new one up there has to be
        // added here.
        const bool inRange = (id > 0x400 && id <= 0x487) || id == 0x8064 || id == 0x8065;
        EXPECT_TRUE(inRange) << name;
        // On a duplicate, emplace keeps the earlier entry and returns its position, so `at` names
        // the message that took the number first.
        const auto [at, added] = seen.emplace(id, name);
        EXPECT_TRUE(added) << name << " shares its number with " << at->second;
    }
    // Holds only if all 59 rows have distinct numbers; a row added to the table must raise this
    // count too.
    EXPECT_EQ(seen.size(), 59u);
}

}  // namespace
