#pragma once
// The rewrite of a device's programmed-sets table, so that a failure never leaves the device with
// less than it had: the table is erased, each set written at its slot, then the table is read
// back and compared with what was written; when any of that fails, the previous sets are written
// back the same way, and the caller learns what the device holds.
//
// The module gives its commands (erase the table, write one set, read the table's value image)
// and says whether a slot holds a set, and a given set as written. `Set` has a public
// m_SetNumber: the slot it goes to, from 1. Slot 0 is the set the device runs; it is neither
// written nor compared.

#include <list>
#include <vector>

#include "platform/core/WinTypes.h"
#include "wren/protocol/ProtocolException.h"

namespace modkit {

template <class Set>
class ProgrammedSetRewrite {
public:
    enum class Outcome {
        Written,      // the device holds the new sets
        Restored,     // the new sets could not be written; the device holds its previous sets again
        NotRestored,  // neither: `held` says how many of the previous sets the device holds
    };
    struct Result {
        Outcome outcome = Outcome::Written;
        // The writing stopped on a link failure, whose text is `failureText`; otherwise the
        // device answered every command but did not hold the sets as written.
        bool linkFailed = false;
        UINT failureText = 0;
        // The link failed again while the previous sets were written back.
        bool linkLost = false;
        // After NotRestored: the previous sets found on the device as they were; -1 when its
        // table could not be read.
        int held = -1;
    };

    virtual ~ProgrammedSetRewrite() = default;

    Result Rewrite(const std::list<Set>& sets, const std::list<Set>& previous) {
        Result result;
        if (Attempt(sets, result.linkFailed, result.failureText)) return result;
        bool lost = false;
        UINT text = 0;
        if (Attempt(previous, lost, text)) {
            result.outcome = Outcome::Restored;
            return result;
        }
        result.outcome = Outcome::NotRestored;
        result.linkLost = lost;
        if (!lost) result.held = Held(previous, result.linkLost);
        return result;
    }

protected:
    virtual void EraseSets() = 0;
    virtual void WriteSet(const Set& set) = 0;
    // The table's value image as the device holds it now, `recordSize` bytes a slot; false when
    // the answer does not fit the table's description.
    virtual bool ReadImage(std::vector<BYTE>& values, UINT& recordSize, UINT& slotCount) = 0;
    virtual bool SlotInUse(const BYTE* slot) const = 0;
    virtual bool SlotHolds(const BYTE* slot, const Set& set) const = 0;
    // The text of the command set's last failure.
    virtual UINT FailureText() const = 0;

private:
    // True when the device holds exactly `sets` afterwards.
    bool Attempt(const std::list<Set>& sets, bool& linkFailed, UINT& text) {
        try {
            EraseSets();
            for (const Set& s : sets) WriteSet(s);
            return Holds(sets);
        } catch (ProtocolException* e) {
            e->Delete();
            linkFailed = true;
            text = FailureText();
            return false;
        }
    }

    bool Read(std::vector<BYTE>& values, UINT& recordSize, UINT& slotCount) {
        return ReadImage(values, recordSize, slotCount) && recordSize > 0 &&
               values.size() == static_cast<std::size_t>(recordSize) * slotCount;
    }

    bool Holds(const std::list<Set>& sets) {
        std::vector<BYTE> values;
        UINT size = 0, slotCount = 0;
        if (!Read(values, size, slotCount)) return false;
        for (const Set& s : sets)
            if (s.m_SetNumber == 0 || s.m_SetNumber >= slotCount) return false;
        for (UINT h = 1; h < slotCount; ++h) {
            const BYTE* slot = values.data() + static_cast<std::size_t>(size) * h;
            const Set* wanted = nullptr;
            for (const Set& s : sets)
                if (s.m_SetNumber == h) wanted = &s;
            if (wanted ? !SlotHolds(slot, *wanted) : SlotInUse(slot)) return false;
        }
        return true;
    }

    int Held(const std::list<Set>& sets, bool& linkLost) {
        try {
            std::vector<BYTE> values;
            UINT size = 0, slotCount = 0;
            if (!Read(values, size, slotCount)) return -1;
            int held = 0;
            for (const Set& s : sets)
                if (s.m_SetNumber < slotCount &&
                    SlotHolds(values.data() + static_cast<std::size_t>(size) * s.m_SetNumber, s))
                    ++held;
            return held;
        } catch (ProtocolException* e) {
            e->Delete();
            linkLost = true;
            return -1;
        }
    }
};

}  // namespace modkit
