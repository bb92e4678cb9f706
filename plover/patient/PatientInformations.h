#pragma once
// The patient texts that a device can carry, each with its width in bytes in the device's
// 484-byte patient block, and the body-mass index computed from the weight and size texts.
//
// Block form: the eighteen fields one after another in the order of Field, each as single-byte
// characters of the system code page, zero-padded to its width; a field that fills its width has
// no terminating zero.

#include <array>
#include <cstddef>

#include "platform/core/CString.h"
#include "platform/core/WinTypes.h"

class PatientInformations {
public:
    static constexpr int kBlockSize = 484;

    PatientInformations();
    // Reads the first `size` bytes of a block; fields that lie past them stay empty (a device
    // whose patient area is smaller than the block).
    explicit PatientInformations(const BYTE* block, int size = kBlockSize);
    PatientInformations(const PatientInformations& other);
    PatientInformations& operator=(const PatientInformations& other);
    virtual ~PatientInformations() = default;

    // The eighteen texts only; the index takes no part.
    bool operator==(const PatientInformations& other) const { return m_fields == other.m_fields; }
    bool operator!=(const PatientInformations& other) const { return !(*this == other); }

    // Writes the block form into kBlockSize bytes.
    void SetBuffer(BYTE* block) const;

    // The setters store the text as given; the index is not recomputed.
    void SetLastName(const CString& s) { Set(LastName, s); }
    void SetFirstName(const CString& s) { Set(FirstName, s); }
    void SetAge(const CString& s) { Set(Age, s); }
    void SetWeight(const CString& s) { Set(Weight, s); }
    void SetSize(const CString& s) { Set(Size, s); }
    void SetAdress(const CString& s) { Set(Adress, s); }
    void SetAdressCode(const CString& s) { Set(AdressCode, s); }
    void SetTown(const CString& s) { Set(Town, s); }
    void SetPhone(const CString& s) { Set(Phone, s); }
    void SetSpeDoctor(const CString& s) { Set(SpeDoctor, s); }
    void SetGenDoctor(const CString& s) { Set(GenDoctor, s); }
    void SetOrganism(const CString& s) { Set(Organism, s); }
    void SetHumid(const CString& s) { Set(Humid, s); }
    void SetMask(const CString& s) { Set(Mask, s); }
    void SetComment(const CString& s) { Set(Comment, s); }
    void SetSex(const CString& s) { Set(Sex, s); }
    void SetUnitWeight(const CString& s) { Set(UnitWeight, s); }
    void SetUnitSize(const CString& s) { Set(UnitSize, s); }

    CString GetLastName() const { return Get(LastName); }
    CString GetFirstName() const { return Get(FirstName); }
    CString GetAge() const { return Get(Age); }
    CString GetWeight() const { return Get(Weight); }
    CString GetSize() const { return Get(Size); }
    CString GetAdress() const { return Get(Adress); }
    CString GetAdressCode() const { return Get(AdressCode); }
    CString GetTown() const { return Get(Town); }
    CString GetPhone() const { return Get(Phone); }
    CString GetSpeDoctor() const { return Get(SpeDoctor); }
    CString GetGenDoctor() const { return Get(GenDoctor); }
    CString GetOrganism() const { return Get(Organism); }
    CString GetHumid() const { return Get(Humid); }
    CString GetMask() const { return Get(Mask); }
    CString GetComment() const { return Get(Comment); }
    CString GetSex() const { return Get(Sex); }
    CString GetUnitWeight() const { return Get(UnitWeight); }
    CString GetUnitSize() const { return Get(UnitSize); }
    CString GetBMI() const { return m_bmiText; }
    CString GetBMIUnit() const { return m_bmiUnit; }
    float GetBMIValue() const { return m_bmiValue; }

    static int GetMaxByteLastName() { return Width(LastName); }
    static int GetMaxByteFirstName() { return Width(FirstName); }
    static int GetMaxByteAge() { return Width(Age); }
    static int GetMaxByteWeight() { return Width(Weight); }
    static int GetMaxByteSize() { return Width(Size); }
    static int GetMaxByteAdress() { return Width(Adress); }
    static int GetMaxByteAdressCode() { return Width(AdressCode); }
    static int GetMaxByteTown() { return Width(Town); }
    static int GetMaxBytePhone() { return Width(Phone); }
    static int GetMaxByteSpeDoctor() { return Width(SpeDoctor); }
    static int GetMaxByteGenDoctor() { return Width(GenDoctor); }
    static int GetMaxByteOrganism() { return Width(Organism); }
    static int GetMaxByteHumid() { return Width(Humid); }
    static int GetMaxByteMask() { return Width(Mask); }
    static int GetMaxByteComment() { return Width(Comment); }
    static int GetMaxByteSex() { return Width(Sex); }
    static int GetMaxByteUnitWeight() { return Width(UnitWeight); }
    static int GetMaxByteUnitSize() { return Width(UnitSize); }
    static int GetMaxByteString() { return Width(Comment); }

protected:
    void SetBMI();

private:
    enum Field : int {
        LastName,
        FirstName,
        Age,
        Weight,
        Size,
        Adress,
        AdressCode,
        Town,
        Phone,
        SpeDoctor,
        GenDoctor,
        Organism,
        Humid,
        Mask,
        Comment,
        Sex,
        UnitWeight,
        UnitSize,
        FieldCount,
    };
    static constexpr std::array<int, FieldCount> kWidths{30, 20, 3,  3,  3,  50,  10, 20, 20,
                                                         30, 30, 30, 15, 15, 200, 1,  2,  2};
    static constexpr int Width(Field f) { return kWidths[f]; }
    void Set(Field f, const CString& s) { m_fields[f] = s; }
    const CString& Get(Field f) const { return m_fields[f]; }

    std::array<CString, FieldCount> m_fields;
    CString m_bmiText;
    float m_bmiValue = 0.0f;
    CString m_bmiUnit;
};
