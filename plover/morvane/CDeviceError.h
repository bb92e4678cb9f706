#pragma once
// A device error of a Morvane-platform device's log; the number is also the index of the
// device error counters.

#include "plover/morvane/MorvaneLogRecord.h"

enum CPAP_ERROR_NUMBER : int {
    ERR_NONE = 0,
    ERR_BAD_PATIENT_SETTINGS = 1,
    ERR_BLOWER_TEMPERATURE = 2,
    ERR_STACK_OVERFLOW = 3,
    ERR_PRESSURE_TOO_HIGH = 4,
    ERR_WATCHDOG_RESET = 5,
    ERR_CHECKSUM = 6,
    ERR_BLOWER_FAILURE = 7,
    ERR_VOLTAGE_LEVEL = 8,
    ERR_LANGUAGE_CHECKSUM = 9,
    ERR_BAD_DEVICE_SETTINGS = 10,
    ERR_CURRENT_OVERCONSUMPTION = 11,
    ERR_BLANK_MEMORY = 12,
    ERR_I2C_BUS = 13,
    ERR_SPI_BUS = 14,
    ERR_PRESSURE_SENSOR_TYPE = 15,
    ERR_OFFSET_CURRENT_PHASE_B = 82,
    ERR_OFFSET_CURRENT_PHASE_A = 83,
    ERR_BLOWER_VOLTAGE = 84,
    ERR_BLOWER_SPEED = 85,
    ERR_BLOWER_OVERCONSUMPTION = 86,
    ERR_3V3_CONTROL = 87,
    ERR_5V_CONTROL = 88,
    ERR_RS232_OVERFLOW = 89,
    ERR_LCD_TIMEOUT = 90,
    ERR_I2C_BUFFER_TIMEOUT = 91,
    ERR_I2C_WRITE = 92,
    ERR_I2C_READ = 93,
    ERR_I2C_LOW_ADDRESS = 94,
    ERR_I2C_HIGH_ADDRESS = 95,
    ERR_I2C_ADDRESS = 96,
    ERR_I2C_USER_EEPROM_ADDRESS = 97,
    ERR_I2C_RTC_ADDRESS = 98,
    ERR_I2C_RESET = 99,
};

class CDeviceError : public plover::MorvaneLogRecord<CPAP_ERROR_NUMBER> {
public:
    using MorvaneLogRecord::MorvaneLogRecord;
    // As CDeviceInfo::GetDescription, with the device error texts.
    CString GetDescription(int withDate, int withNumber) const;
};
