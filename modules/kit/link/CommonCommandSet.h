#pragma once
// The '@' commands the Tern and Morvane command sets share (memory description and writes, the
// ten-second buffer, the channel stream, erasure, start-up flags, inventory number, sensors, motor
// block, programmed-sets descriptor), written once over NewProtocol. What differs from module to
// module is given by the module: its answer lengths by letter, its model bytes, its mode-bit order
// (the two hooks) and its reboot word.
//
// Every answer field is checked before anything is stored: an answer too short for the bytes a
// command reads, or a hexadecimal field with another character in it, is ProtocolException 105.

#include <span>

#include "common/base/CMyOleDateTime.h"
#include "modules/kit/data/PARAM_MOTEUR.h"
#include "modules/kit/link/DeviceVariables.h"
#include "platform/core/CString.h"
#include "platform/core/Collections.h"
#include "platform/core/WinTypes.h"
#include "plover/model/DeviceType.h"
#include "wren/protocol/NewProtocol.h"

namespace modkit {

// The answer length of one command letter: every byte up to and including the carriage return.
struct AnswerLength {
    BYTE letter;
    DWORD length;
};

// What the "@g" model byte says.
struct ModelByte {
    BYTE byte;
    DeviceType code;
};

class CommonCommandSet : public NewProtocol {
public:
    struct Config {
        std::span<const AnswerLength> answerLengths;
        std::span<const ModelByte> models;
        const char* rebootWord = "55AA";
        // The stream frame: its bytes up to the carriage return, their time-out and the sample
        // bytes from byte 2.
        DWORD channelFrameLength = 25;
        DWORD channelFrameTimeout = 1000;  // ms
        DWORD channelSampleSize = 22;
    };

    static constexpr BYTE kRealTimeBufferLetter = 'p';
    static constexpr int kRealTimeBufferRequests = 3;
    static constexpr DWORD kRealTimeBufferAnswer = 3009;  // up to its carriage return
    static constexpr int kRealTimeBufferSize = 1502;
    static constexpr int kChannelAttempts = 3;
    static constexpr double kMotorCurrentFactor = 1.414213562;
    static constexpr DWORD kStopStreamingTimeout = 2000;  // ms
    static constexpr UINT kWordsPerWrite = 12;
    static constexpr DWORD kCalibrationWait = 3000;  // ms
    static constexpr int kInventoryLength = 10;
    static constexpr int kMaxComplianceDelay = 5;
    static constexpr int kInfoErrorStackSize = 60;

    enum EraseCode : BYTE {
        ERASE_SESSIONS = 0x01,
        ERASE_GLOBAL_COMPLIANCE = 0x02,
        ERASE_DEFAULT_SETTINGS = 0x04,
        ERASE_INFO_ERROR_STACK = 0x08,
        ERASE_REMINDERS = 0x10,
        ERASE_PATIENT_INFO = 0x20,
        ERASE_PRIVATE_SETTINGS = 0x40,
        ERASE_SETTINGS_CONFIG = 0x80,
        ERASE_ALL = 0xFF,
    };

    // The letter's length from the module's table, the ten-second buffer by its own receiver,
    // any other letter by the base.
    void Answer(DWORD timeout, DWORD& bytesRead, BYTE& checksum) override;

    // The model of a "@g" byte, or DEVICE_TYPE_NONE.
    DeviceType ModelFromByte(BYTE byte) const;
    // The device's mode bits in the host's order and back; the base keeps them as they are.
    virtual int ModeFromDevice(int deviceBits) const { return deviceBits; }
    virtual int ModeToDevice(int hostBits) const { return hostBits; }

    // Start-up flags.
    void SetFirstBootAndBlueToothFlags(BYTE firstBoot, BYTE bluetooth);
    BYTE GetFirstPowerOnFlag();
    BYTE GetBlueToothFlag();
    // Inventory number: ten characters, cut or padded with spaces.
    void SetInventoryNumber(const CString& number);
    void GetInventoryNumber(CString& number);
    void GetSessionSize(int& size);
    void GetCardType(int& type);
    // 0 to 5; any other delay is refused before anything is sent (106).
    void SetComplianceStartDelay(const int& delay);
    void ReBootDevice();

    // Memory description.
    void GetDeviceTernPtr(int& a, int& b, int& c, int& d);
    void GetRAMFlashDateBufferInfo(CByteArray& out);
    void GetAllDataAddress(CByteArray& out);
    void GetSizeAdrInfosPatient(UINT& size, UINT& address);
    void GetSizeAdrCurrentSession(UINT& size, UINT& address);
    void GetGlobalOBS(UINT& hours, UINT& minutes, UINT& sessions);
    void GetConfigData(CMyOleDateTime& date, UINT& hours, UINT& minutes);
    void GetSettingsStackData(int& address, int& entryCount, int& entrySize, int& newest);
    void GetSettingsStackInfoBuffer(CByteArray& out);
    void GetFlowBufferInfo(CByteArray& out);
    void GetSRAMSizeAdr(UINT& size, UINT& a2, UINT& a3, UINT& a4, UINT& a5);
    // size bytes as size / 2 words, twelve a command; the chunks answered before a failure stay
    // written.
    void WriteDataInDeviceMemory(BYTE memory, UINT address, UINT size, BYTE* data);

    // Ten-second buffer and channel stream.
    void Reset10secondRealTimeBufferCounter();
    // The last of three buffers asked for; busy answers leave `out` as it was.
    void Get10secondRealTimeBuffer(CByteArray& out);
    void StartStreaming();
    // Appends one stream frame's sample bytes; three attempts.
    void GetChannelSample(CByteArray& out);
    void StopStreaming();

    // Live variables and machine state; `variables` changes only once the whole answer is read.
    void GetDeviceVariable(DEVICE_VAR& variables);
    void GetDeviceDebugInfo(DEBUG_VAR& state);

    void GetInfoErrorStack(CByteArray& out);
    void EraseCommand(BYTE code);
    void EraseSession() { EraseCommand(ERASE_SESSIONS); }
    void EraseGlobalCompliance() { EraseCommand(ERASE_GLOBAL_COMPLIANCE); }
    void ResetToDefaultSettings() { EraseCommand(ERASE_DEFAULT_SETTINGS); }
    void EraseInfoErrorStack() { EraseCommand(ERASE_INFO_ERROR_STACK); }
    void EraseReminders() { EraseCommand(ERASE_REMINDERS); }
    void ErasePatientInfo() { EraseCommand(ERASE_PATIENT_INFO); }
    void EraseDevicePrivateSettings() { EraseCommand(ERASE_PRIVATE_SETTINGS); }
    void EraseSettingsConfig() { EraseCommand(ERASE_SETTINGS_CONFIG); }
    void EraseAll() { EraseCommand(ERASE_ALL); }

    // Service: voltages in millivolts, sensors, motor block, calibration, programmed sets.
    void ReadDeviceVoltageReference(int& refVoltage, int& supply3V3, int& supply5V, int& extBattery, int& ref1V5,
                                    int& busVoltage);
    void GetPressureSensorType_GainAndOffset(int& type, int& gain, int& offset);
    void GetFlowSensorType_GainAndOffset(int& type, int& gain, int& offset);
    void GetMotorParam(PARAM_MOTEUR& motor);
    void SetMotorParam(PARAM_MOTEUR& motor);
    // Starts the offset calibration, then waits 3000 ms.
    void AutoCalibration();
    void GetConfigReglageProgrammee(UINT& entrySize, UINT& address, UINT& entryCount, UINT& fourth);

protected:
    explicit CommonCommandSet(const Config& config);

    // Sends a command text built with printf's formats.
    void SendFormatted(const char* format, ...) __attribute__((format(printf, 2, 3)));
    // 105 unless the last answer holds bytes 0 to end - 1.
    void RequireAnswer(DWORD end);
    // Fields of the last answer, each checked against its length (and its digits): 105.
    UINT HexAt(DWORD at, int digits);
    BYTE RawAt(DWORD at);
    WORD WordAt(DWORD at);
    // "@p": byte by byte, as the answer says how long it is.
    void Answer10secondRealTimeBuffer(DWORD timeout, DWORD& bytesRead, BYTE& checksum);

private:
    // The (size, address) pair of the "@w" table at answer bytes `sizeAt` and `addressAt`.
    void DataAddressPair(DWORD sizeAt, DWORD addressAt, UINT& size, UINT& address);
    void ReadSensors(DWORD typeAt, int& type, PARAM_MOTEUR& motor);

    Config m_config;
};

}  // namespace modkit
