// Message maps: each class lists the messages and commands it handles, and
// a message not in a class's map is looked up in its base class's map.
//
// A map is a static table built by BEGIN_MESSAGE_MAP ... END_MESSAGE_MAP in
// the class's source file; each entry holds a small function that calls the
// class's handler with the message's arguments unpacked.
#pragma once

#include "platform/win_types.h"

class CCmdTarget;

namespace afx {

using MessageHandler = LRESULT (*)(CCmdTarget* target, WPARAM wParam, LPARAM lParam);

struct MessageMapEntry {
  UINT message;  // 0 ends the table
  UINT code;     // for WM_COMMAND: the notification code
  UINT id;       // for WM_COMMAND: the command or control id
  MessageHandler handler;
};

struct MessageMap {
  const MessageMap* (*base)();  // nullptr for the root class
  const MessageMapEntry* entries;
};

}  // namespace afx

// clang-format off

// In the class body.
#define DECLARE_MESSAGE_MAP()                               \
 protected:                                                 \
  static const ::afx::MessageMap* GetThisMessageMap();      \
  const ::afx::MessageMap* GetMessageMap() const override;

#define BEGIN_MESSAGE_MAP(theClass, baseClass)                                  \
  const ::afx::MessageMap* theClass::GetMessageMap() const {                   \
    return GetThisMessageMap();                                                \
  }                                                                            \
  const ::afx::MessageMap* theClass::GetThisMessageMap() {                     \
    using ThisClass [[maybe_unused]] = theClass;                               \
    using TheBaseClass = baseClass;                                            \
    static const ::afx::MessageMapEntry entries[] = {

#define END_MESSAGE_MAP()                                                       \
      {0, 0, 0, nullptr}};                                                     \
    static const ::afx::MessageMap map = {&TheBaseClass::GetThisMessageMap,    \
                                          entries};                            \
    return &map;                                                               \
  }

// Entries, one per message or command.

#define ON_COMMAND(id, memberFxn)                                \
  {WM_COMMAND, BN_CLICKED, static_cast<UINT>(id),                \
   [](::CCmdTarget* target, WPARAM, LPARAM) -> LRESULT {         \
     static_cast<ThisClass*>(target)->memberFxn();               \
     return 0;                                                   \
   }},

#define ON_BN_CLICKED(id, memberFxn) ON_COMMAND(id, memberFxn)

#define ON_WM_SYSCOMMAND()                                                      \
  {WM_SYSCOMMAND, 0, 0,                                                         \
   [](::CCmdTarget* target, WPARAM w, LPARAM l) -> LRESULT {                    \
     static_cast<ThisClass*>(target)->OnSysCommand(static_cast<UINT>(w), l);   \
     return 0;                                                                  \
   }},

#define ON_WM_PAINT()                                            \
  {WM_PAINT, 0, 0,                                               \
   [](::CCmdTarget* target, WPARAM, LPARAM) -> LRESULT {         \
     static_cast<ThisClass*>(target)->OnPaint();                 \
     return 0;                                                   \
   }},

#define ON_WM_QUERYDRAGICON()                                    \
  {WM_QUERYDRAGICON, 0, 0,                                       \
   [](::CCmdTarget* target, WPARAM, LPARAM) -> LRESULT {         \
     return reinterpret_cast<LRESULT>(                           \
         static_cast<ThisClass*>(target)->OnQueryDragIcon());    \
   }},

// clang-format on
