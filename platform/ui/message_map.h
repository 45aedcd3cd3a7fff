#pragma once

#include "platform/ui/message.h"

#include <functional>
#include <string>
#include <vector>

class CWnd;

// One line of a window's handler table: a window message, a WM_COMMAND notification or a
// WM_NOTIFY notification from the control with the given id and code, bound to a member
// function of the window.
struct MessageMapEntry {
    enum class Kind { Message, Command, Notify };
    Kind kind;
    UINT message = 0;
    int id = 0;
    int code = 0;
    std::function<LRESULT(CWnd&, WPARAM, LPARAM)> handler;
};

// A window's handler table; a derived window's table falls back to its base's.
class MessageMap {
public:
    MessageMap(const MessageMap* base, std::vector<MessageMapEntry> entries)
        : m_base(base), m_entries(std::move(entries)) {}

    const MessageMapEntry* FindMessage(UINT message) const;
    const MessageMapEntry* FindCommand(int id, int code) const;
    const MessageMapEntry* FindNotify(int id, int code) const;

private:
    const MessageMapEntry* Find(MessageMapEntry::Kind kind, int id, int code) const;

    const MessageMap* m_base;
    std::vector<MessageMapEntry> m_entries;
};

// Control `id` sent notification `code` (BN_CLICKED for OnCommand).
template <class T> MessageMapEntry OnNotify(int id, int code, void (T::*fn)()) {
    return {MessageMapEntry::Kind::Command, WM_COMMAND, id, code,
            [fn](CWnd& wnd, WPARAM, LPARAM) -> LRESULT {
                (static_cast<T&>(wnd).*fn)();
                return 0;
            }};
}

template <class T> MessageMapEntry OnCommand(int id, void (T::*fn)()) {
    return OnNotify(id, BN_CLICKED, fn);
}

// Control `id` sent WM_NOTIFY with `code` (NM_CLICK, ...). The handler gets the notification
// header and may set the result the sender receives.
template <class T>
MessageMapEntry OnNotifyMessage(int id, int code, void (T::*fn)(NMHDR*, LRESULT*)) {
    return {MessageMapEntry::Kind::Notify, WM_NOTIFY, id, code,
            [fn](CWnd& wnd, WPARAM, LPARAM l) -> LRESULT {
                LRESULT result = 0;
                (static_cast<T&>(wnd).*fn)(reinterpret_cast<NMHDR*>(l), &result);
                return result;
            }};
}

template <class T> MessageMapEntry OnMessage(UINT message, LRESULT (T::*fn)(WPARAM, LPARAM)) {
    return {MessageMapEntry::Kind::Message, message, 0, 0,
            [fn](CWnd& wnd, WPARAM w, LPARAM l) { return (static_cast<T&>(wnd).*fn)(w, l); }};
}

template <class T>
MessageMapEntry OnRegisteredMessage(const std::string& name, LRESULT (T::*fn)(WPARAM, LPARAM)) {
    return OnMessage(RegisterWindowMessage(name), fn);
}
