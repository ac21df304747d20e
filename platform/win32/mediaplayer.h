// Stands in for the Media Player control's face as the system publishes it: its class id,
// which dialog templates name it by and under which the layer's control registers.
#pragma once

#define CLSID_MEDIAPLAYER "{22D6F312-B0F6-11D0-94AB-0080C74C7E95}"
