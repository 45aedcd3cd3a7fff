/*
 * Looks up a handler in a window's own entries in order and then down its base chain. The first
 * match wins, so a derived table overrides its base for the same message, or for the same id and
 * code.
 */
#include "platform/ui/message_map.h"

const MessageMapEntry* MessageMap::FindMessage(UINT message) const {
    for (const auto& entry : m_entries) {
        if (entry.kind == MessageMapEntry::Kind::Message && entry.message == message)
            return &entry;
    }
    return m_base ? m_base->FindMessage(message) : nullptr;
}

const MessageMapEntry* MessageMap::FindCommand(int id, int code) const {
    return Find(MessageMapEntry::Kind::Command, id, code);
}

const MessageMapEntry* MessageMap::FindNotify(int id, int code) const {
    return Find(MessageMapEntry::Kind::Notify, id, code);
}

const MessageMapEntry* MessageMap::Find(MessageMapEntry::Kind kind, int id, int code) const {
    for (const auto& entry : m_entries) {
        if (entry.kind == kind && entry.id == id && entry.code == code)
            return &entry;
    }
    return m_base ? m_base->Find(kind, id, code) : nullptr;
}
