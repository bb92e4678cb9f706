#pragma once
// The device command layer: builds the link from "Wren.ini", sends '@' command frames, reads and
// checks the answers, turns error answers and link failures into ProtocolException, and records
// for every failure the text id of the message the user is to see. The commands every device
// family understands are here; each device module derives its own command set from this class,
// gives the answer lengths of its own letters in Answer and sends its commands with SendCommand.

#include <array>
#include <atomic>

#include "platform/core/CObject.h"
#include "platform/core/COleDateTime.h"
#include "platform/core/COleDateTimeSpan.h"
#include "platform/core/CString.h"
#include "platform/core/Collections.h"
#include "platform/core/WinTypes.h"
#include "wren/link/CSerialLink.h"
#include "wren/protocol/ProtocolException.h"

class NewProtocol : public CObject {
public:
    static constexpr DWORD kBufferSize = 65536;
    static constexpr BYTE kTerminator = 13;
    static constexpr DWORD kCommandTimeout = 2000;   // ms, SendCommand
    static constexpr DWORD kFindTimeout = 1000;      // ms, the "@g" answer of a detection
    static constexpr DWORD kSpeedChangePause = 200;  // ms between the "@E" answer and our switch
    static constexpr UINT kRamBlock = 28672;         // memory read in blocks of this many units
    static constexpr UINT kMaxRamLength = 32767;     // units that fit one answer in the buffer

    NewProtocol();
    // Builds and opens an RS232 link with echo on the COM port; a failure is thrown as
    // ProtocolException 111.
    NewProtocol(RS232::RS232Port port, DWORD speed);
    // Builds nothing.
    NewProtocol(CSerialLink::SerialPortType type, DWORD speed);
    // A link this object built and still holds is closed and deleted with it; a link it was
    // only given is left alone.
    ~NewProtocol() override;
    NewProtocol(const NewProtocol&) = delete;
    NewProtocol& operator=(const NewProtocol&) = delete;

    // The link, from the settings file: port type 1 an RS232 link with echo, 3 the external port
    // without echo, any other the USB bridge. Failures are thrown as ProtocolException 111.
    int Build();
    int Build(RS232::RS232Port port, DWORD speed, bool unused);
    int BuildUSBLink(DWORD unused);
    void Close();
    // Takes the port settings (speeds, ports, echo, terminator, message id, port type) of
    // another command set, not its link.
    void CopyPortParam(const NewProtocol* other);
    // Uses a link without owning it.
    void SetSerialLink(CSerialLink* link);
    CSerialLink* GetSerialLink() const { return m_link; }
    int GetSettingsFromCfgFile();
    int SetSettingsInCfgFile() { return 0; }

    // Sends the first `length` bytes of `bytes` as one frame (the text up to its first zero byte)
    // and reads the answer within 2000 ms.
    void SendCommand(const BYTE* bytes, DWORD length);
    void SendToDevice(DWORD timeout);
    // An answer of `length` bytes, '@' to carriage return, then its checksum byte.
    void ReadFormatCommand(DWORD timeout, DWORD length, BYTE& checksum);
    // Appends the last answer, without its carriage return.
    void GetDataReceived(CByteArray& out) const;
    // A failure that may leave bytes of an answer on the line: a spoiled or late answer, not a
    // lost link.
    static bool IsReadFailure(const ProtocolException& e);
    [[noreturn]] void ThrowProtocolException(int error, int link);
    // Records the message for the exception's codes and throws the same object again.
    [[noreturn]] void ThrowProtocolException(ProtocolException* e);
    UINT GetMessageErrorID(int error, int link);

    // Shared commands.
    void Echo(DWORD timeout);
    // The device type byte, or -1 when no speed answered.
    int FindDevice();
    void ChangeDeviceSpeed(DWORD baudRate);
    void SetLinkSpeed(DWORD baudRate);
    void GetFlowBuffer(CByteArray& out);
    // The byte written in hexadecimal and read back as a decimal number: 0x25 gives 25.
    static BYTE ConvertBCDbytetoHexa(BYTE value);

    virtual void RecomputeSensorsOffsets();
    virtual void GetADCSamples(CByteArray& out);
    virtual void GetADCRealCurve(CByteArray& out);
    virtual void GetFlowBufferSizeAdress(UINT& address, UINT& size, UINT& third);
    // Appends the data of `length` units of memory `bank` from `address`: two bytes a unit from
    // bank 0, one from the others.
    virtual void GetRAMdata(BYTE bank, UINT address, UINT length, CByteArray& out);
    virtual void GetDeviceDateTime(COleDateTime& date);
    virtual void SetDeviceDateTime(const COleDateTime& date);
    virtual void GetHumidifierErrorStack(CByteArray& out);
    virtual CString GetEmbeddedSoftwareVersion();
    virtual CString GetSerialNumber();
    virtual CString SetSerialNumber(const CString& number);
    virtual CString GetPatientReference();
    virtual CString SetPatientReference(const CString& reference);
    virtual void GetHourMeter(int& hours, int& minutes);
    virtual void GetHourMeter(COleDateTimeSpan& span);
    virtual void SetHourMeter(int hours, int minutes);
    virtual void SetHourMeter(const COleDateTimeSpan& span);
    virtual BYTE Checksum(const BYTE* bytes, long count);
    // Reads the answer to the command in the send buffer, by its letter.
    virtual void Answer(DWORD timeout, DWORD& bytesRead, BYTE& checksum);
    // Throws the ProtocolException of the error answer in the receive buffer.
    [[noreturn]] virtual void ErrorProtocol();

    // Set from another thread (the worker that owns the transfer), it ends a memory read in
    // progress with a lost-connection failure, and every command fails the same way until it
    // is cleared.
    void CancelTransfer(bool cancel);
    bool IsTransferCancelled() const { return m_cancel.load(); }
    // The data bytes of the memory answer being read, or of the last one, that have arrived so
    // far; any thread may ask.
    DWORD GetTransferProgress() const { return m_received.load(); }
    void ResetTransferProgress() { m_received = 0; }
    // A failed answer left the line talking: bytes kept coming past the drain that follows a
    // broken answer. Cleared by the next answer that checks out, or by a drain that finds the
    // line quiet.
    bool IsLineTalking() const { return m_lineTalking.load(); }
    // Drops what the line brings until it is quiet for `quiet` ms, at most `limit` ms; false
    // (and the line marked talking) when it never was.
    bool DrainLine(DWORD quiet, DWORD limit);

    DWORD GetNumberByteRead() const { return m_bytesRead; }
    DWORD GetSpeed() const { return m_speed; }
    RS232::RS232Port GetCom() const { return m_com; }
    DWORD GetUSBSpeed() const { return m_usbSpeed; }
    DWORD GetExternalSpeed() const { return m_externalSpeed; }
    RS232::RS232Port GetExternalPort() const { return m_externalPort; }
    bool GetEcho() const { return m_echo; }
    UINT GetMsgStrID() const { return m_msgStrID; }
    CSerialLink::SerialPortType GetPortType() const { return m_portType; }
    const BYTE* GetReceiveBuffer() const { return m_receive.data(); }
    const BYTE* GetSendBuffer() const { return m_send.data(); }

protected:
    void InitMembers();
    // Sends a command text made here.
    void SendText(const char* text);
    // The protocol error of the error answer ("@00", "@5A" ...) at the start of the receive
    // buffer, or 0 when it holds none.
    int ErrorAnswerCode() const;
    [[noreturn]] void ThrowLinkFailure(CSerialLinkException* e);
    void Resynchronise(DWORD timeout);
    void ReturnToLinkSpeed();

    BYTE m_terminator;
    DWORD m_bytesRead;
    std::array<BYTE, kBufferSize> m_receive;
    std::array<BYTE, kBufferSize> m_send;
    DWORD m_speed;
    RS232::RS232Port m_com;
    DWORD m_usbSpeed;
    DWORD m_externalSpeed;
    bool m_echo;
    RS232::RS232Port m_externalPort;
    UINT m_msgStrID;
    CSerialLink* m_link;
    CSerialLink::SerialPortType m_portType;
    bool m_ownsLink = false;
    std::atomic<bool> m_cancel{false};
    std::atomic<DWORD> m_received{0};
    std::atomic<bool> m_lineTalking{false};
};
