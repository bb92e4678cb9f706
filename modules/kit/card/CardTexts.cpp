/*
 * The open gatherings of a thread form a stack: each new one remembers its predecessor and
 * restores it when destroyed.
 */
#include "modules/kit/card/CardTexts.h"

namespace modkit {

namespace {
thread_local CardTextGathering* t_open = nullptr;
}

CardTextGathering::CardTextGathering() : m_outer(t_open) {
    t_open = this;
}

CardTextGathering::~CardTextGathering() {
    t_open = m_outer;
}

void TellCardText(UINT text) {
    if (t_open && text != 0) t_open->m_texts.push_back(text);
}

}  // namespace modkit
