#pragma once
// The bits of a Tern-platform card's 16-bit mask: which setting groups and options a card
// carries to the device. The device modules use further bits (0x80, 0x400, 0x800, 0x4000,
// 0x8000) for groups of their own.

#include "platform/core/WinTypes.h"

enum : WORD {
    CARD_MASK_REMINDER_1 = 0x0001,  // the three reminder bits travel together
    CARD_MASK_REMINDER_2 = 0x0002,
    CARD_MASK_REMINDER_3 = 0x0004,
    CARD_MASK_TIME_SHIFT = 0x0010,
    CARD_MASK_PRESSURE_UNIT = 0x0020,
    CARD_MASK_LANGUAGE = 0x0040,
    CARD_MASK_NEW_PATIENT = 0x0100,   // new patient and complete reconfiguration
    CARD_MASK_PATIENT_INFO = 0x0200,  // modification of patient information
    CARD_MASK_POWER_ON = 0x1000,      // first initialisation
    CARD_MASK_COM_EXT = 0x2000,       // extended mode of the serial port
};
