// The program's resource ids.
#pragma once

#define IDD_ABOUT 100
#define IDS_ABOUT_ITEM 101
#define IDD_MAIN 102
#define IDR_MAINICON 128

// The window menu's About entry: a system command, so its low four bits are free.
#define IDM_ABOUT 0x0010

#define IDC_STATIC (-1)
#define IDC_PLAY 1000
#define IDC_STOP 1001
#define IDC_MUTE 1002
#define IDC_SOUND_ON 1003
#define IDC_PAUSE 1004
#define IDC_CONTINUOUS 1005
#define IDC_AUTOPLAY 1006
#define IDC_TOPMOST 1007
#define IDC_HOMEPAGE_LINK 1008
#define IDC_PANE0 2000
#define IDC_PANE1 2001
#define IDC_PANE2 2002
#define IDC_PANE3 2003

// The class id that the main template names for its four media panes.
#include "win32/mediaplayer.h"
