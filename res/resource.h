// The program's resource ids.
#pragma once

#define IDD_ABOUT 100
#define IDS_ABOUT_ITEM 101
#define IDD_MAIN 102
#define IDR_MAINICON 128
#define IDR_MAINACCEL 129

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

// The main window's keys (IDR_MAINACCEL): each range is one handler's, in the order of
// its table.
#define ID_SEEK_BACK_1 32771
#define ID_SEEK_FORWARD_1 32772
#define ID_SEEK_BACK_5 32773
#define ID_SEEK_FORWARD_5 32774
#define ID_SEEK_BACK_60 32775
#define ID_SEEK_FORWARD_60 32776
#define ID_STEP_BACK 32777
#define ID_STEP_FORWARD 32778
#define ID_SPEED_SLOWER 32779
#define ID_SPEED_FASTER 32780
#define ID_SPEED_HALF 32781
#define ID_SPEED_DOUBLE 32782
#define ID_SPEED_NORMAL 32783
#define ID_HEAR_ALL 32784
#define ID_HEAR_PANE0 32785
#define ID_HEAR_PANE1 32786
#define ID_HEAR_PANE2 32787
#define ID_HEAR_PANE3 32788
#define ID_SHIFT_BACK_FRAME 32789
#define ID_SHIFT_FORWARD_FRAME 32790
#define ID_SHIFT_BACK_1 32791
#define ID_SHIFT_FORWARD_1 32792
#define ID_CLEAR_OFFSETS 32793

// The class id that the main template names for its four media panes.
#include "win32/mediaplayer.h"
