/*
 * Takes messages off the front, copying each before pop_front destroys it.
 */
#include "platform/window/MessageQueue.h"

std::optional<QUEUED_MESSAGE> CMessageQueue::Pop() {
    if (m_messages.empty()) return std::nullopt;
    QUEUED_MESSAGE message = m_messages.front();
    m_messages.pop_front();
    return message;
}
