// The Media Player control's dispatch members, one table for the control's Invoke: each
// member's id, its type, how it is reached and where the saved state keeps it. Plain C++:
// the accessors name the control's own functions, which the table's source sees.
#pragma once

#include "mediactl/mediaplayerdispids.h"
#include "mediactl/mediaplayerstate.h"

#include <span>

class CMediaPlayerCtrl;

struct MediaPlayerMember {
    using Method = HRESULT (CMediaPlayerCtrl::*)(EXCEPINFO* excepInfo);
    using MethodWithArgument = HRESULT (CMediaPlayerCtrl::*)(const COleVariant& argument, EXCEPINFO* excepInfo);
    using Getter = COleVariant (CMediaPlayerCtrl::*)(const MediaPlayerMember& member) const;
    using Putter = HRESULT (CMediaPlayerCtrl::*)(const MediaPlayerMember& member, const COleVariant& value,
                                                 EXCEPINFO* excepInfo);

    DISPID dispid;
    VARTYPE type;          // of the property; VT_EMPTY for a method
    Method call = nullptr; // a method's
    // A method's that takes one argument, of this type.
    MethodWithArgument callWith = nullptr;
    VARTYPE argument = VT_EMPTY;
    Getter get = nullptr; // a property's
    Putter put = nullptr;
    // Where MediaPlayerState keeps the property: the saved state carries it. Null for a
    // method and for what the control does not keep there (the file, the position).
    bool MediaPlayerState::*stateFlag = nullptr;
};

std::span<const MediaPlayerMember> MediaPlayerMembers();
// Null for an id the control does not have.
const MediaPlayerMember* FindMediaPlayerMember(DISPID dispid);
