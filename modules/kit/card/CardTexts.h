#pragma once
// The texts a card layer tells the user while it reads or parses a card ("Could not read the
// memory card", "Invalid data written on the memory card" ...). The layer runs in the card
// thread, where no box is shown: it tells each text here, and the read that opened a gathering on
// that thread hands them to the view, which shows them in the order they were told. With no
// gathering open (a stored image parsed again, a test of the parser) a text goes nowhere.

#include <vector>

#include "platform/core/WinTypes.h"

namespace modkit {

class CardTextGathering {
public:
    CardTextGathering();
    ~CardTextGathering();
    CardTextGathering(const CardTextGathering&) = delete;
    CardTextGathering& operator=(const CardTextGathering&) = delete;

    const std::vector<UINT>& Texts() const { return m_texts; }

private:
    friend void TellCardText(UINT text);
    std::vector<UINT> m_texts;
    CardTextGathering* m_outer;
};

// To the gathering open on this thread, the innermost one.
void TellCardText(UINT text);

}  // namespace modkit
